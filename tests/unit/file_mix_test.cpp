// The "fMix" container format and finding a container appended to an ELF executable.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "files_test_support.hpp"
#include "host/elf_image.hpp"
#include "host/file_mix.hpp"
#include "lib/data/cipher.hpp"
#include "lib/files/file_system.hpp"

namespace sora {
namespace {

using files_test::ScratchFolder;

// Decodes four bytes starting at `at` as a little-endian unsigned value. The loop runs i = 3, 2,
// 1, 0, so the byte at at+3 ends up most significant. For example, bytes 0B 00 00 00 give 11. The
// caller must make sure four bytes exist there.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Builds 512 bytes that cycle through 0..255 twice. Every byte value, including zero and control
// bytes, passes through the writer and the reader, so any text-mode or terminator handling would
// change the result.
std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 512; ++i) bytes += static_cast<char>(i & 0xFF);
  return bytes;
}

// Produces the expected stored form of an entry with flag 1 by running the same TCipher scramble
// with kContainerKey over a copy of the input.
std::string Scrambled(std::string bytes) {
  TCipher cipher(std::move(bytes));
  cipher.Scramble(kContainerKey);
  return cipher.TakeBytes();
}

// Uses EXPECT rather than ASSERT, so a failed lookup is reported with the entry name and the test
// goes on. On failure it returns an empty string.
std::string ReadEntry(const TFileMixReader& reader, std::string_view name) {
  std::string bytes;
  EXPECT_TRUE(reader.ReadToString(name, bytes)) << name;
  return bytes;
}

// Two files, one stored plain and one scrambled, written and read back.
class FileMixRoundTrip : public ::testing::Test {
 protected:
  // Each writer line reads "source=stored name=flag". a.txt goes in as X.TXT with flag 0, and
  // b.bin goes in as Y with flag 1 (scrambled). The ASSERT stops the test if saving fails, so
  // every test body can rely on `stored` holding the raw container bytes.
  void SetUp() override {
    folder.Write("a.txt", text);
    folder.Write("b.bin", binary);
    writer.Lines = {folder.Sjis("a.txt") + "=X.TXT=0", folder.Sjis("b.bin") + "=Y=1"};
    ASSERT_TRUE(writer.SaveToFile(folder.Native("c.dat"))) << writer.FailureReason();
    stored = *folder.Read("c.dat");
  }

  ScratchFolder folder;
  // Mixes a CRLF line end with Shift-JIS double-byte text, so newline conversion or a change of
  // encoding would break the byte-for-byte comparisons.
  const std::string text = files_test::Sj("plain text\r\n二行目"_sj);
  const std::string binary = AllByteValues();
  TFileMixWriter writer;
  std::string stored;
};

// The lookups use lower-case names, so the reader must normalize names the same way the writer
// stored them. ReadToStream must leave the stream rewound to position 0. "a.txt" is a source name,
// not a stored name, so the lookup fails and the output string keeps its old contents.
TEST_F(FileMixRoundTrip, ReadsBothEntriesBackByteForByte) {
  const TFileMixReader reader(folder.Native("c.dat"));
  EXPECT_EQ(ReadEntry(reader, "x.txt"), text);
  EXPECT_EQ(ReadEntry(reader, "y"), binary);
  TCipher stream;
  ASSERT_TRUE(reader.ReadToStream("Y", stream));
  EXPECT_EQ(stream.Bytes(), binary);
  EXPECT_EQ(stream.Position(), 0u);
  std::string missing = "untouched";
  EXPECT_FALSE(reader.ReadToString("a.txt", missing));
  EXPECT_EQ(missing, "untouched");
}

// Header layout: "fMix", version byte 1, a 16-bit little-endian record count, and a 32-bit total
// file size (11 bytes). Each record is 265 bytes: a 256-byte zero-padded name, a u32 offset at
// 256, a u32 size at 260 and a flag byte at 264. With two records, data starts at 11 + 2*265 =
// 541, and Y's data starts at 541 + text.size().
TEST_F(FileMixRoundTrip, LaysOutHeaderDirectoryAndData) {
  ASSERT_EQ(stored.size(), 11 + 2 * 265 + text.size() + binary.size());
  EXPECT_EQ(stored.substr(0, 4), "fMix");
  EXPECT_EQ(stored[4], 1);
  EXPECT_EQ(static_cast<unsigned char>(stored[5]) | static_cast<unsigned char>(stored[6]) << 8, 2);
  EXPECT_EQ(U32At(stored, 7), stored.size());

  const std::size_t first = 11, second = 11 + 265, data = 11 + 2 * 265;
  EXPECT_EQ(std::string(stored.c_str() + first), "X.TXT");
  EXPECT_EQ(U32At(stored, first + 256), data);
  EXPECT_EQ(U32At(stored, first + 260), text.size());
  EXPECT_EQ(stored[first + 264], 0);
  EXPECT_EQ(std::string(stored.c_str() + second), "Y");
  EXPECT_EQ(U32At(stored, second + 256), data + text.size());
  EXPECT_EQ(U32At(stored, second + 260), binary.size());
  EXPECT_EQ(stored[second + 264], 1);
  // The name field is zero after the name.
  EXPECT_EQ(stored.substr(first + 5, 251), std::string(251, '\0'));

  EXPECT_EQ(stored.substr(data, text.size()), text);
  // Y has flag 1, so its stored bytes must equal the scrambled input and must differ from the
  // plain bytes. The second check proves the scramble really changed something.
  EXPECT_EQ(stored.substr(data + text.size()), Scrambled(binary));
  EXPECT_NE(stored.substr(data + text.size()), binary);
}

// Overwrites the version byte and zeroes the total-size field. Reading still works, which shows
// the reader trusts only the magic, the count and the records.
TEST_F(FileMixRoundTrip, IgnoresVersionAndTotalSizeWhenReading) {
  stored[4] = 7;
  stored.replace(7, 4, std::string(4, '\0'));
  folder.Write("patched.dat", stored);
  const TFileMixReader reader(folder.Native("patched.dat"));
  EXPECT_EQ(ReadEntry(reader, "X.TXT"), text);
  EXPECT_EQ(ReadEntry(reader, "Y"), binary);
}

// Extracting an absent name returns false and must not leave an empty output file behind.
// CopyContainerTo reproduces the container exactly as stored.
TEST_F(FileMixRoundTrip, ExtractsAndCopies) {
  const TFileMixReader reader(folder.Native("c.dat"));
  ASSERT_TRUE(reader.ExtractToFile("y", folder.Native("out.bin")));
  EXPECT_EQ(folder.Read("out.bin"), binary);
  EXPECT_FALSE(reader.ExtractToFile("nothing", folder.Native("none.bin")));
  EXPECT_FALSE(folder.Exists("none.bin"));
  ASSERT_TRUE(reader.CopyContainerTo(folder.Native("copy.dat")));
  EXPECT_EQ(folder.Read("copy.dat"), stored);
}

// Only ASCII a-z are upper-cased and '/' becomes '\\'. Double-byte Shift-JIS characters, including
// full-width letters, pass through unchanged, and the empty name stays empty.
TEST(FileMixEntryName, UpperCasesAsciiLettersOnlyAndUnifiesSeparators) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"soramoku.smk", "SORAMOKU.SMK"},
      {"data/a.txt", "DATA\\A.TXT"},
      {"Data\\Sub\\b.Txt", "DATA\\SUB\\B.TXT"},
      // Trail bytes 0x7A ("ホ") and 0x5C ("表") stay as they are.
      {"ホ表x.txt"_sj, "ホ表X.TXT"_sj},
      {"ａｂｃ.txt"_sj, "ａｂｃ.TXT"_sj},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SjisToUtf8(c.in));
    EXPECT_EQ(FileMixEntryName(c.in), c.out);
  }
}

// "n" and "N" normalize to the same name, so the directory holds two records for one key, and the
// second record's data is the one read.
TEST(FileMixDirectory, LaterRecordOfTheSameNameWins) {
  ScratchFolder folder;
  folder.Write("first.txt", "first");
  folder.Write("second.txt", "second");
  TFileMixWriter writer;
  writer.Lines = {folder.Sjis("first.txt") + "=n=0", folder.Sjis("second.txt") + "=N=1"};
  ASSERT_TRUE(writer.SaveToFile(folder.Native("c.dat")));
  const TFileMixReader reader(folder.Native("c.dat"));
  EXPECT_EQ(ReadEntry(reader, "n"), "second");
}

// Find matches the name exactly as given, so "ab" finds nothing even though "AB" is present.
// Normalizing is left to the caller.
TEST(FileMixDirectory, KeepsNamesInTheirBucketsApart) {
  // "AB" and "BA" share a bucket (same byte sum); both must be found.
  TFileMixDirectory directory;
  directory.Add({"AB", 0, 1, 100});
  directory.Add({"BA", 1, 2, 200});
  ASSERT_NE(directory.Find("AB"), nullptr);
  ASSERT_NE(directory.Find("BA"), nullptr);
  EXPECT_EQ(directory.Find("AB")->offset, 100u);
  EXPECT_EQ(directory.Find("BA")->offset, 200u);
  EXPECT_EQ(directory.Find("ab"), nullptr);
}

// 150 two-byte characters make a 300-byte name. Only 255 bytes fit before the name field's
// terminating zero, so 127 whole characters plus one lone lead byte are stored. The full name is
// then not found.
TEST(FileMixWriter, StoresTheFirst255BytesOfALongName) {
  ScratchFolder folder;
  folder.Write("a.txt", "x");
  // 150 double-byte characters: the cut at 255 bytes splits the last one.
  std::string name;
  for (int i = 0; i < 150; ++i) name += "名"_sj;
  TFileMixWriter writer;
  writer.AddFile(folder.Sjis("a.txt"), name, 0);
  ASSERT_TRUE(writer.SaveToFile(folder.Native("c.dat")));
  const std::string stored = *folder.Read("c.dat");
  EXPECT_EQ(std::string(stored.c_str() + 11), name.substr(0, 255));
  const TFileMixReader reader(folder.Native("c.dat"));
  EXPECT_TRUE(reader.Contains(name.substr(0, 255)));
  EXPECT_FALSE(reader.Contains(name));
}

// The flag text is read as a number that must fit in one byte (0..255). Empty and non-numeric text
// count as 0, and surrounding spaces are ignored. 256 and -1 fail with kPackBadFlag. Byte 11 + 264
// is the first record's flag.
TEST(FileMixWriter, FlagTextAndItsLimits) {
  struct Case {
    const char* flag;
    bool saved;
    int stored;
  };
  const Case cases[] = {{"1", true, 1}, {"0", true, 0}, {"", true, 0},      {"abc", true, 0},
                        {" 1 ", true, 1}, {"255", true, 255}, {"256", false, 0}, {"-1", false, 0}};
  ScratchFolder folder;
  folder.Write("a.txt", "data");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    TFileMixWriter writer;
    writer.Lines = {folder.Sjis("a.txt") + "=A=" + c.flag};
    EXPECT_EQ(writer.SaveToFile(folder.Native("c.dat")), c.saved);
    if (!c.saved) {
      EXPECT_EQ(writer.FailureReason(), Format(msg::kPackBadFlag, c.flag));
      continue;
    }
    const std::string stored = *folder.Read("c.dat");
    EXPECT_EQ(static_cast<unsigned char>(stored[11 + 264]), c.stored);
    const TFileMixReader reader(folder.Native("c.dat"));
    // Only flag 1 means scrambled; other values are stored as is.
    EXPECT_EQ(ReadEntry(reader, "A"), "data");
  }
}

// Covers three failure paths. An unreadable source is found only after the file was created, so a
// partial file remains with its total-size field still 0. 65536 lines exceed what the 16-bit count
// can hold; this is rejected before any file is made. A missing destination folder reports
// kPackCannotWrite.
TEST(FileMixWriter, ReportsWhatStoppedIt) {
  ScratchFolder folder;
  folder.Write("a.txt", "data");
  TFileMixWriter missing;
  missing.Lines = {folder.Sjis("a.txt") + "=A=0", folder.Sjis("nothing.txt") + "=B=0"};
  EXPECT_FALSE(missing.SaveToFile(folder.Native("c.dat")));
  EXPECT_EQ(missing.FailureReason(), Format(msg::kPackUnreadable, folder.Sjis("nothing.txt")));
  // What was written stays, but the total size is still 0.
  const std::string stored = *folder.Read("c.dat");
  EXPECT_EQ(stored.substr(0, 4), "fMix");
  EXPECT_EQ(U32At(stored, 7), 0u);

  TFileMixWriter too_many;
  too_many.Lines.assign(65536, folder.Sjis("a.txt") + "=A=0");
  EXPECT_FALSE(too_many.SaveToFile(folder.Native("many.dat")));
  EXPECT_EQ(too_many.FailureReason(), msg::kPackTooManyFiles);
  EXPECT_FALSE(folder.Exists("many.dat"));

  TFileMixWriter unwritable;
  unwritable.Lines = {folder.Sjis("a.txt") + "=A=0"};
  EXPECT_FALSE(unwritable.SaveToFile(folder.Native("no/such/folder.dat")));
  EXPECT_EQ(unwritable.FailureReason(), Format(msg::kPackCannotWrite, folder.Sjis("no/such/folder.dat")));
}

// With no lines the output is the bare 11-byte header: count 0 and total size 11 (0x0B). The
// reader opens it, and even the empty name is absent.
TEST(FileMixWriter, WritesAnEmptyContainer) {
  ScratchFolder folder;
  TFileMixWriter writer;
  ASSERT_TRUE(writer.SaveToFile(folder.Native("empty.dat")));
  EXPECT_EQ(folder.Read("empty.dat"), std::string("fMix\x01\0\0\x0B\0\0\0", 11));
  const TFileMixReader reader(folder.Native("empty.dat"));
  EXPECT_FALSE(reader.Contains(""));
}

// Each bad file fails differently: wrong magic, fewer bytes than a header, a header promising 2
// records with none following, and one record promised but only 100 of its 265 bytes present. A
// missing file gives the separate open-failed message. Both arrive as runtime_error text formatted
// with the Shift-JIS path.
TEST(FileMixReader, RejectsWhatIsNotAContainer) {
  ScratchFolder folder;
  folder.Write("text.dat", "Mix of nothing");
  folder.Write("short.dat", "fM");
  folder.Write("header_only.dat", std::string("fMix\x01\x02\0\0\0\0\0", 11));
  folder.Write("cut.dat", std::string("fMix\x01\x01\0\0\0\0\0", 11) + std::string(100, '\0'));
  struct Case {
    const char* file;
    std::string_view format;
  };
  const Case cases[] = {{"text.dat", msg::kContainerBadFormat},
                        {"short.dat", msg::kContainerBadFormat},
                        {"header_only.dat", msg::kContainerBadFormat},
                        {"cut.dat", msg::kContainerBadFormat},
                        {"missing.dat", msg::kContainerOpenFailed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      TFileMixReader reader(folder.Native(c.file));
      ADD_FAILURE() << "read as a container";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), Format(c.format, folder.Sjis(c.file)));
    }
  }
}

// The record itself is complete, so the reader opens the file and Contains succeeds. Only the data
// range is out of bounds, so the failure appears when the entry is read.
TEST(FileMixReader, FailsToReadAnEntryThatRunsPastTheEnd) {
  ScratchFolder folder;
  std::string bytes = std::string("fMix\x01\x01\0\0\0\0\0", 11);
  std::string record(265, '\0');
  record.replace(0, 4, "LOST");
  record[257] = 0x01;  // offset 256, size 200: beyond the file's 276 bytes
  record[260] = static_cast<char>(200);
  bytes += record;
  folder.Write("c.dat", bytes);
  const TFileMixReader reader(folder.Native("c.dat"));
  EXPECT_TRUE(reader.Contains("lost"));
  std::string out;
  EXPECT_FALSE(reader.ReadToString("lost", out));
}

// --- ELF images ---------------------------------------------------------------

// A minimal ELF file: header, one program header and one section header
// right after it, and a data block both refer to.
std::string SyntheticElf(bool is64, bool big_endian, std::size_t data_size) {
  // Entry sizes for ELF32/ELF64: file header 52/64, program header 32/56, section header 40/64.
  // The file is laid out as header, program header, section header, then data. For example, 64-bit
  // with 40 data bytes gives 64+56+64+40 = 224 bytes.
  const std::size_t header = is64 ? 64 : 52, phent = is64 ? 56 : 32, shent = is64 ? 64 : 40;
  const std::size_t word = is64 ? 8 : 4;
  std::string elf(header + phent + shent + data_size, '\0');
  // Writes the low `width` bytes of `value` at `at`, lowest byte first for little-endian and last
  // for big-endian.
  const auto put = [&](std::size_t at, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
      elf[big_endian ? at + width - 1 - i : at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  elf.replace(0, 4, "\x7F" "ELF");
  // Bytes 4 to 6 are EI_CLASS (1 = 32-bit, 2 = 64-bit), EI_DATA (1 = little-endian, 2 =
  // big-endian) and EI_VERSION.
  elf[4] = is64 ? 2 : 1;
  elf[5] = big_endian ? 2 : 1;
  elf[6] = 1;
  const std::size_t phoff = header, shoff = header + phent, data = header + phent + shent;
  // Sets e_phoff, e_shoff, e_phentsize, e_phnum, e_shentsize and e_shnum at their standard offsets
  // for each class.
  put(is64 ? 0x20 : 0x1C, phoff, word);
  put(is64 ? 0x28 : 0x20, shoff, word);
  put(is64 ? 0x36 : 0x2A, phent, 2);
  put(is64 ? 0x38 : 0x2C, 1, 2);
  put(is64 ? 0x3A : 0x2E, shent, 2);
  put(is64 ? 0x3C : 0x30, 1, 2);
  put(phoff, 1, 4);  // PT_LOAD
  // p_offset and p_filesz, then sh_offset and sh_size below. Both headers cover the same data
  // block, which ends exactly at the end of the image.
  put(phoff + (is64 ? 0x08 : 0x04), data, word);
  put(phoff + (is64 ? 0x20 : 0x10), data_size, word);
  put(shoff + 4, 1, 4);  // SHT_PROGBITS
  put(shoff + (is64 ? 0x18 : 0x10), data, word);
  put(shoff + (is64 ? 0x20 : 0x14), data_size, word);
  return elf;
}

// In all four class and byte-order layouts, the image end must equal the ELF's own length.
// Everything after that end, starting at the 'f', is returned as the packed container.
TEST(ElfImage, EndsAfterTheLastThingItsHeadersNameInEveryLayout) {
  struct Case {
    const char* name;
    bool is64;
    bool big_endian;
  };
  const Case cases[] = {{"64 LE", true, false}, {"64 BE", true, true}, {"32 LE", false, false}, {"32 BE", false, true}};
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string elf = SyntheticElf(c.is64, c.big_endian, 40);
    folder.Write("image", elf + "fMix and more");
    EXPECT_EQ(ElfImageEndOf(folder.Native("image")), elf.size());
    std::string container;
    ASSERT_TRUE(FindPackedContainer(folder.Native("image"), container));
    EXPECT_EQ(container, "fMix and more");
  }
}

TEST(ElfImage, SkipsSectionsWithoutFileData) {
  // A .bss-like section pointing far past the end takes no file space.
  std::string elf = SyntheticElf(true, false, 8);
  // On a little-endian image, byte 4 of the section header is the low byte of sh_type. The next
  // line sets sh_size to 0x7FFFFFFF so that counting it would push the end far past the file.
  elf[64 + 56 + 4] = 8;  // SHT_NOBITS
  elf.replace(64 + 56 + 0x20, 8, std::string("\xFF\xFF\xFF\x7F\0\0\0\0", 8));
  ScratchFolder folder;
  folder.Write("image", elf);
  EXPECT_EQ(ElfImageEndOf(folder.Native("image")), elf.size());
}

// Each case is rejected: no trailing bytes, trailing bytes with no 'f' in them, a non-ELF file, a
// segment whose data runs past the file's end, and an empty file. The output string stays
// untouched each time. A missing file also gives false.
TEST(ElfImage, FindsNoContainerWhereThereIsNone) {
  ScratchFolder folder;
  const std::string elf = SyntheticElf(true, false, 16);
  const std::string truncated = elf.substr(0, elf.size() - 8);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain executable", elf},
      {"appended bytes without an f", elf + "XYZ\r\n"},
      {"not ELF", "MZ" + std::string(200, '\0') + "fMix"},
      {"segment past the end", truncated + "fMix"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("file", c.bytes);
    std::string container = "untouched";
    EXPECT_FALSE(FindPackedContainer(folder.Native("file"), container));
    EXPECT_EQ(container, "untouched");
  }
  std::string container;
  EXPECT_FALSE(FindPackedContainer(folder.Native("missing"), container));
}

// The test binary itself has nothing appended, so the end computed from its real headers must
// equal its size on disk. /proc/self/exe ties this test to Linux.
TEST(ElfImage, ARealExecutableEndsWhereItsFileEnds) {
  const std::optional<std::uint64_t> end = ElfImageEndOf("/proc/self/exe");
  ASSERT_TRUE(end.has_value());
  const std::optional<std::string> bytes = ReadFileBytes("/proc/self/exe");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*end, bytes->size());
}

// FindPackedContainer returns every byte after the image end, including two filler zeros. The
// result then lacks the "fMix" magic at offset 0, and the reader rejects it.
TEST(ElfImage, FillerBeforeTheContainerMakesItUnreadable) {
  ScratchFolder folder;
  folder.Write("inner.txt", "x");
  TFileMixWriter writer;
  writer.AddFile(folder.Sjis("inner.txt"), "soramoku.smk", 1);
  ASSERT_TRUE(writer.SaveToFile(folder.Native("c.dat")));
  folder.Write("image", SyntheticElf(true, false, 8) + std::string(2, '\0') + *folder.Read("c.dat"));
  std::string container;
  ASSERT_TRUE(FindPackedContainer(folder.Native("image"), container));
  EXPECT_EQ(container.substr(0, 2), std::string(2, '\0'));
  folder.Write("found.dat", container);
  EXPECT_THROW(TFileMixReader(folder.Native("found.dat")), std::runtime_error);
}

}  // namespace
}  // namespace sora
