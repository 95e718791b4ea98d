// Encodings, digests and encryption: Base64, MD5 and CRC values, RC2 under a password, the scrambler and scrambled files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "base/base64.hpp"
#include "lib/data/checksums.hpp"
#include "lib/data/cipher.hpp"
#include "lib/data/password_cipher.hpp"
#include "lib/data/scrambled_file.hpp"
#include "script_runner.hpp"

using namespace sora;
using namespace std::string_literals;
using sora::testing::RunScript;

namespace {

// Turns each pair of hex digits into one byte, so "ff00" gives the bytes 0xFF and 0x00. A last
// lone digit is dropped because the loop needs two characters, and std::stoi throws if a pair is
// not hex.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// Holds every byte value from 0 to 255 once and in order, NUL and the high bytes included, so a
// round trip over it covers any byte an encoder could mishandle.
std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// Describes one script run. errors is compared as a whole, so an empty string asserts that no
// error at all was reported.
struct ScriptCase {
  const char* name;
  std::string script;  // UTF-8
  std::string output;  // UTF-8
  std::string errors;  // UTF-8, the whole collected error text
};

// Scripts and results cross the runner in Shift-JIS. The script is converted on the way in, and
// output and errors on the way out, so every expectation can be written in UTF-8. EXPECT rather
// than ASSERT lets the remaining cases still run after a failure.
void CheckScripts(std::initializer_list<ScriptCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = RunScript(Utf8ToSjis(c.script));
    EXPECT_EQ(SjisToUtf8(result.output), c.output);
    EXPECT_EQ(SjisToUtf8(result.errors), c.errors);
  }
}

}  // namespace

TEST(Base64, Encodes) {
  struct Case { std::string bytes; const char* text; };
  // Lengths 0 to 4 show the padding: 1 leftover byte gives two '=', 2 leftover bytes give one, and
  // a full group of 3 gives none. The s suffix keeps the leading NUL of the byte case, which a
  // plain literal would cut off. The next case produces '+' and '/'.
  const Case cases[] = {
      {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
      {"\0\xff\xfe"s, "AP/+"}, {"\xfb\xff", "+/8="}, {std::string("あい"_sj), "gqCCog=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64Encode(c.bytes), c.text);
  }
}

TEST(Base64, Decodes) {
  struct Case { const char* text; std::string bytes; };
  // Only CR and LF are skipped, while a space, tab or '*' empties the whole result. Decoding stops
  // at the first '=', so "YWI=YWJj" yields only "ab". A trailing partial group keeps its whole
  // bytes, so three characters give two bytes and one character gives none.
  const Case cases[] = {
      {"YWJj", "abc"},         {"YW\r\nJj", "abc"},  {"YWJj\r\n", "abc"}, {"YQ==", "a"},
      {"YWI=YWJj", "ab"},      {"YWJ", "ab"},        {"Y", ""},           {"AP/+", "\0\xff\xfe"s},
      {"gqCCog==", std::string("あい"_sj)},          {"YW Jj", ""},       {"YW*j", ""},
      {"YW\tJj", ""},          {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64Decode(c.text), c.bytes);
  }
  EXPECT_EQ(Base64Decode(Base64Encode(AllByteValues())), AllByteValues());
}

TEST(Checksums, Md5OfTheRfc1321Suite) {
  struct Case { const char* text; const char* digest; };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Md5Hex returns the digest as 32 lowercase hex digits, as the expected strings show.
    EXPECT_EQ(Md5Hex(c.text), c.digest);
  }
}

TEST(Checksums, CrcCheckValues) {
  struct Case { std::string bytes; std::uint16_t crc16; std::uint32_t crc32; };
  // Empty input gives 0 for both. "123456789" is the usual check string of CRC-16/ARC and CRC-32.
  // The "abc" values are written in decimal because the CRC statements in ThroughStatements print
  // them that way.
  const Case cases[] = {
      {"", 0, 0},
      {"123456789", 0xBB3D, 0xCBF43926},
      {"abc", 38712, 891568578},
      {"\xff", 0x4040, 0xFF000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Crc16Arc(c.bytes), c.crc16);
    EXPECT_EQ(Crc32(c.bytes), c.crc32);
  }
}

// With a zero initial vector the first CBC block is the plain RC2 block, so
// the vectors of RFC 2268 apply; they also show that the effective key
// length reaches the cipher (the last two differ only in it).
TEST(Rc2, PublishedVectors) {
  // bits is the effective key length, passed to Rc2Cbc separately from the key bytes.
  struct Case { const char* key; int bits; const char* plain; const char* cipher; };
  const Case cases[] = {
      {"0000000000000000", 63, "0000000000000000", "ebb773f993278eff"},
      {"ffffffffffffffff", 64, "ffffffffffffffff", "278b27e42e2f0d49"},
      {"3000000000000000", 64, "1000000000000001", "30649edf9be7d2c2"},
      {"88bca90e90875a7f0f79c384627bafb2", 64, "0000000000000000", "1a807d272bbe5db1"},
      {"88bca90e90875a7f0f79c384627bafb2", 128, "0000000000000000", "2269552ab0f85ca6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cipher);
    // The true argument requests encryption here, since the result is compared with the
    // ciphertext.
    const auto encrypted = Rc2Cbc(FromHex(c.plain), FromHex(c.key), c.bits, true);
    ASSERT_TRUE(encrypted.has_value());
    ASSERT_EQ(encrypted->size(), 16u);  // the block and a block of padding
    // Only the first eight bytes are compared, because the second block is padding chained on the
    // first and no published vector covers it.
    EXPECT_EQ(encrypted->substr(0, 8), FromHex(c.cipher));
  }
}

TEST(PasswordCipher, KeyIsFortyBitsOfTheDigestAndZeroSalt) {
  // The expected key is 16 bytes: the first 5 bytes of the MD5 digest of the password, that is 40
  // bits, then 11 zero bytes. std::string(11, '\0') is needed because a literal made of NULs would
  // be empty.
  const std::string key = PasswordKey("pw");
  EXPECT_EQ(key, Md5Digest("pw").substr(0, 5) + std::string(11, '\0'));
}

TEST(PasswordCipher, RoundTripsAnyBytes) {
  // The inputs are empty, one byte, exactly one block of 8, a long run, NULs inside (kept by the s
  // suffix) and Shift-JIS text.
  const std::string texts[] = {"", "a", "12345678", std::string(1000, 'x'), AllByteValues() + AllByteValues() + "\0tail"s,
                               std::string("漢字とかな"_sj)};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    const auto encrypted = EncryptWithPassword(text, "secret");
    ASSERT_TRUE(encrypted.has_value());
    // Padding always adds something: 0 bytes give 8, 1 gives 8, 8 give 16 and 1000 give 1008.
    EXPECT_EQ(encrypted->size(), (text.size() / 8 + 1) * 8);
    EXPECT_NE(*encrypted, text);
    EXPECT_EQ(DecryptWithPassword(*encrypted, "secret"), text);
    // "Secret" differs only in case. A wrong password may fail outright or decrypt to other bytes,
    // and either outcome passes.
    const auto wrong = DecryptWithPassword(*encrypted, "Secret");
    EXPECT_TRUE(!wrong || *wrong != text);
  }
  // Not a whole number of blocks: nothing to decrypt.
  EXPECT_FALSE(DecryptWithPassword("1234567", "secret").has_value());
  // The same text under two passwords must not give the same bytes, which shows the password
  // reaches the key.
  EXPECT_NE(EncryptWithPassword("abc", "a"), EncryptWithPassword("abc", "b"));
}

// The scramble's byte stream is fixed by the files it has written: the
// bytes of an all-key input are exactly the top bytes of an MT19937 whose
// state is seeded by the special rule and then twisted once.
TEST(TCipher, ScrambleStreamIsTheSeededTwister) {
  std::ostringstream state;
  // Builds the twister state as text: 624 words, each the low byte of the one before times 69069.
  // From 1813, whose low byte is 21, the second word is 21 * 69069 = 1450449.
  std::uint32_t word = 1813;
  for (int i = 0; i < 624; ++i) {
    state << word << ' ';
    word = (word & 0xFF) * 69069u;
  }
  std::mt19937 reference;
  // operator>> sets the words as the engine state, and the engine twists them before its first
  // output.
  std::istringstream(state.str()) >> reference;

  const std::string key = "k";
  // 2000 bytes run past the 624 words of one twist, so later twists are checked as well.
  TCipher cipher(std::string(2000, 'k'));
  cipher.Scramble(key);
  for (std::size_t i = 0; i < 2000; ++i) {
    SCOPED_TRACE(i);
    // Each byte is compared with the top 8 bits of the next 32-bit twister output.
    ASSERT_EQ(static_cast<unsigned char>(cipher.Bytes()[i]), reference() >> 24);
  }
}

TEST(TCipher, ScrambleIsItsOwnInverse) {
  const std::string plain = AllByteValues() + std::string("表示"_sj);
  TCipher cipher(plain);
  // Applying the scramble twice with the same key must restore the input, checked over all byte
  // values plus Shift-JIS text.
  cipher.Scramble(kContainerKey);
  EXPECT_NE(cipher.Bytes(), plain);
  cipher.Scramble(kContainerKey);
  EXPECT_EQ(cipher.Bytes(), plain);

  TCipher with_default(plain), with_empty(plain);
  with_default.Scramble(kDefaultScrambleKey);
  // An empty key must give the same bytes as kDefaultScrambleKey.
  with_empty.Scramble("");
  EXPECT_EQ(with_empty.Bytes(), with_default.Bytes());
}

TEST(TCipher, MemoryStream) {
  TCipher stream;
  stream.Write("abcdef");
  stream.Seek(2);
  // Read moves the position past what it read. After reading "cde" from position 2 the position is
  // 5, so "XYZ" overwrites "f" and extends the bytes to 8.
  EXPECT_EQ(stream.Read(3), "cde");
  stream.Write("XYZ");
  EXPECT_EQ(stream.Bytes(), "abcdeXYZ");
  // Seeking to 10, past the end, reads nothing. Writing there fills bytes 8 and 9 with NULs and
  // puts '!' at 10.
  stream.Seek(10);
  EXPECT_EQ(stream.Read(1), "");
  stream.Write("!");
  EXPECT_EQ(stream.Bytes(), "abcdeXYZ\0\0!"s);
}

TEST(ScrambledFile, PacksLengthAndText) {
  // Empty text packs to nothing, and nothing unpacks to empty text rather than to a failure.
  EXPECT_EQ(PackScrambledText(""), "");
  EXPECT_EQ(UnpackScrambledText(""), "");
  const std::string text = "a\0b\r\n"s + std::string("表"_sj);
  const std::string packed = PackScrambledText(text);
  ASSERT_EQ(packed.size(), 4 + text.size());
  TCipher plain(packed);
  // Scrambling the packed bytes again undoes the scramble and uncovers a 4-byte little-endian
  // length before the text: "a\0b\r\n" is 5 bytes and 表 is 2 in Shift-JIS, so the length is 7.
  plain.Scramble(kScrambledFileKey);
  EXPECT_EQ(plain.Bytes(), "\x07\0\0\0"s + text);
  EXPECT_EQ(UnpackScrambledText(packed), text);
  // Bytes after the announced length are ignored.
  TCipher longer(plain.Bytes() + "junk");
  // The unscrambled bytes plus "junk" are scrambled again, making a packed file with trailing
  // data.
  longer.Scramble(kScrambledFileKey);
  EXPECT_EQ(UnpackScrambledText(longer.Bytes()), text);
}

TEST(ScrambledFile, RejectsBrokenFiles) {
  const std::string packed = PackScrambledText("hello");
  struct Case { const char* name; std::string bytes; };
  // 3 bytes cannot hold the 4-byte length. 8 bytes hold the length but only 4 of the 5 text bytes.
  // The third case is a length and text stored without scrambling.
  const Case cases[] = {
      {"shorter than the length field", packed.substr(0, 3)},
      {"shorter than the announced text", packed.substr(0, 8)},
      {"not scrambled", "\x05\0\0\0hello"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(UnpackScrambledText(c.bytes).has_value());
  }
}

TEST(DigestCommands, ThroughStatements) {
  // {改行} puts a line break into the text, which Base64 decoding skips. A failed statement stops
  // the script, so the 言う after a failing 復号化 prints nothing. "abc" is 3 bytes, not whole blocks
  // of 8, so it cannot be decrypted. Error lines end in CR LF.
  CheckScripts({
      {"Base64 both ways", "「abc」をBASE64エンコードして言う。「YW{改行}Jj」をBASE64デコードして言う。", "YWJj\nabc\n", ""},
      {"Base64 of Shift-JIS text", "「あい」をBASE64エンコードして言う。「gqCCog==」をBASE64デコードして言う。", "gqCCog==\nあい\n", ""},
      {"MD5", "「」のMD5取得。それを言う。「abc」のMD5取得。それを言う。",
       "d41d8cd98f00b204e9800998ecf8427e\n900150983cd24fb0d6963f7d28e17f72\n", ""},
      {"CRC values", "「abc」のCRC16取得。それを言う。「abc」のCRC32取得。それを言う。", "38712\n891568578\n", ""},
      {"encrypt and decrypt", "「秘密の話」を「pw」で暗号化。それを「pw」で復号化して言う。", "秘密の話\n", ""},
      {"encrypt and decrypt with an empty password", "「abc」を「」で暗号化。それを「」で復号化して言う。", "abc\n", ""},
      {"decrypt with another password", "「秘密の話」を「pw」で暗号化。それを「px」で復号化して言う。", "",
       "[エラー] test.smk(1行目): 『復号化』命令の実行中にエラー。理由は、『復号化』でエラー。\r\n"},
      {"decrypt bytes that were never encrypted", "「abc」を「pw」で復号化して言う。", "",
       "[エラー] test.smk(1行目): 『復号化』命令の実行中にエラー。理由は、『復号化』でエラー。\r\n"},
  });
}

class ScrambledFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather than a
    // literal. A fresh folder per test keeps one test's files away from another's, and TearDown
    // removes the folder with everything in it.
    char pattern[] = "/tmp/sora-scrambled-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

TEST_F(ScrambledFileCommands, SaveAndLoad) {
  const std::string file = folder + "/a.bin";
  // 表 has 0x5C as its second byte in Shift-JIS: the name must not split there.
  const std::string sjis_name = folder + "/表.bin";
  CheckScripts({
      {"into a variable", "「行1{改行}行2」を「" + file + "」へ暗号化して保存。B=「」。Bに「" + file +
                              "」を暗号解除して読込。Bを言う。",
       "行1\r\n行2\n", ""},
      {"a new variable", "「abc」を「" + file + "」へ暗号化して保存。新変数に「" + file + "」を暗号解除して読込。新変数を言う。",
       "abc\n", ""},
      {"into それ when the variable is left out", "「xyz」を「" + file + "」へ暗号化して保存。「" + file +
                                                     "」を暗号解除して読込。それを言う。",
       "xyz\n", ""},
      {"NUL bytes survive", "「AAEA」をBASE64デコード。それを「" + file + "」へ暗号化して保存。Cに「" + file +
                                "」を暗号解除して読込。CをBASE64エンコードして言う。",
       "AAEA\n", ""},
      {"empty text", "「」を「" + file + "」へ暗号化して保存。D=「x」。Dに「" + file + "」を暗号解除して読込。「[」&D&「]」を言う。",
       "[]\n", ""},
      {"file name with a 0x5C byte", "「abc」を「" + sjis_name + "」へ暗号化して保存。Eに「" + sjis_name +
                                         "」を暗号解除して読込。Eを言う。",
       "abc\n", ""},
  });
  // The file is found under the UTF-8 spelling of its name, so the name from the Shift-JIS script
  // reached the filesystem whole.
  EXPECT_TRUE(std::filesystem::exists(sjis_name));
}

TEST_F(ScrambledFileCommands, Failures) {
  const std::string missing = folder + "/missing.bin";
  const std::string broken = folder + "/broken.bin";
  const std::string unwritable = folder + "/no/such/folder/x.bin";
  { std::ofstream(broken, std::ios::binary) << "abcdefgh"; }
  // A failed load reports two lines: one for the file and one for the 暗号解除読込 statement.
  auto load_error = [](const std::string& file) {
    return "[エラー] test.smk(1行目): ファイル\"" + file + "\"の、読み込みか書き込みに、失敗しました。\r\n"
           "[エラー] test.smk(1行目): 『暗号解除読込』命令の実行中にエラー。\r\n";
  };
  // "abcdefgh" is not a packed file, and a folder given as the file fails the same way a missing
  // file does. Saving does not create missing folders.
  CheckScripts({
      {"missing file", "Bに「" + missing + "」を暗号解除して読込。", "", load_error(missing)},
      {"not a scrambled file", "Bに「" + broken + "」を暗号解除して読込。", "", load_error(broken)},
      {"a folder", "Bに「" + folder + "」を暗号解除して読込。", "", load_error(folder)},
      {"write into a missing folder", "「abc」を「" + unwritable + "」へ暗号化して保存。", "",
       "[エラー] test.smk(1行目): ファイル\"" + unwritable + "\"の、読み込みか書き込みに、失敗しました。\r\n"
       "[エラー] test.smk(1行目): 『暗号化保存』命令の実行中にエラー。\r\n"},
  });
}
