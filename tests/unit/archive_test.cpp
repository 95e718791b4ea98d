// The archive commands: option texts, the base folder, round trips per format, hostile and damaged archives.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <locale.h>

#include <filesystem>

#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "files_test_support.hpp"
#include "lib/archive/archive_options.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

// Get returns -1 for any switch that was not read. In the table, a switch without digits ("-jp")
// stays -1 and so does the "-w1" after it. "c1" and "gw4" count without a dash, while "--m2" and
// "-gya1" are skipped.
TEST(ArchiverOptions, ReadsSwitchesAndIgnoresMalformedPieces) {
  struct Case {
    const char* text;
    std::vector<std::pair<const char*, int>> expected;
  };
  const Case cases[] = {
      {"-a1 -r2 -x1 -l1 -jp1 -o2 -ji0", {{"a", 1}, {"r", 2}, {"x", 1}, {"l", 1}, {"jp", 1}, {"o", 2}, {"ji", 0}, {"c", -1}}},
      {"-jp -w1", {{"jp", -1}, {"w", -1}}},
      {"  c1   -jsv3 --m2 gw4 -gya1", {{"c", 1}, {"jsv", 3}, {"m", -1}, {"gw", 4}, {"gya", -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TArchiverOptions options;
    options.Read(c.text);
    for (const auto& [name, value] : c.expected) {
      SCOPED_TRACE(name);
      EXPECT_EQ(options.Get(name), value);
    }
  }
}

// Switches come out in a fixed order (a, r, x, jso), not the order they were read. They follow the
// command and -+, then come the quoted archive, the base folder with a trailing backslash, and the
// file names relative to that folder.
TEST(ArchiverOptions, CommandLineWritesGivenSwitchesInTheirOrder) {
  TArchiverOptions options;
  options.Read("-x1 -a1 -jso1 -r2");
  EXPECT_EQ(options.CommandLine("a", "C:\\out.lzh", "C:\\a", {"b\\x.txt"}),
            "a -+ -a1 -r2 -x1 -jso1 \"C:\\out.lzh\" \"C:\\a\\\" \"b\\x.txt\"");
}

// The result is the longest folder every file shares, ending in its separator. Different drives,
// sharing only the root ("/x" and "/y"), or a bare file name all give an empty string.
TEST(ArchiverOptions, CommonBaseFolder) {
  struct Case {
    std::vector<std::string> files;
    std::string base;
  };
  const Case cases[] = {
      {{"C:\\a\\b\\x.txt", "C:\\a\\c\\y.txt"}, "C:\\a\\"},
      {{"C:\\a\\x.txt", "D:\\a\\y.txt"}, ""},
      {{"/tmp/w/x", "/tmp/w/sub/y"}, "/tmp/w/"},
      {{"/x", "/y"}, ""},
      // 0x5C trail bytes are no separators.
      {{Sj("/d/表/a"_sj), Sj("/d/表/b"_sj)}, Sj("/d/表/"_sj)},
      {{"x.txt"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files.front());
    EXPECT_EQ(CommonBaseFolder(c.files), c.base);
  }
}

class ArchiveCommands : public ::testing::Test {
 protected:
  // Members are built in declaration order, so made_ creates the "prog" and "work" folders before
  // cwd_ moves into "work", which must already exist.
  ArchiveCommands() : made_(MakeFolders(scratch_)), cwd_(scratch_.Native("work")) {
    Base().ProgramPath = scratch_.Sjis("prog/main.smk");
    Base().ProgramFolder = scratch_.Sjis("prog/");
    // The low security level lets the commands write files in the scratch folders.
    Base().SecurityLevel = kSecurityLow;
  }
  static bool MakeFolders(const ScratchFolder& scratch) {
    scratch.MakeFolder("prog");
    scratch.MakeFolder("work");
    return true;
  }
  TSoraBase& Base() { return runner_.Base(); }
  std::string Path(const std::string& relative) { return scratch_.Sjis(relative); }
  // The message of a command's error, without the error line's position.
  std::string MessageOf(std::string_view command, const std::vector<std::string>& tokens) {
    // An error line starts with '[' and a position ending in "): "; only the text after that is
    // kept. Success gives an empty string, which the tests compare against.
    const std::string error = runner_.ErrorOf(command, tokens);
    const std::size_t position_end = error.find("): ");
    return error.starts_with('[') && position_end != std::string::npos ? error.substr(position_end + 3) : error;
  }
  std::string Compress(const std::vector<std::string>& files, const std::string& archive) {
    std::string list;
    for (const std::string& file : files) list += Path(file) + "\r\n";
    // The files go to the command as one text, each path followed by CR LF.
    return MessageOf("圧縮"_sj, {Text(list), Text(archive)});
  }
  std::string Extract(const std::string& archive, const std::string& destination) {
    return MessageOf("解凍"_sj, {Text(archive), Text(destination)});
  }

  ScratchFolder scratch_;
  bool made_;
  CurrentFolderGuard cwd_;
  CommandRunner runner_;
};

// Names whose Shift-JIS trail byte is 0x5C (表, ソ) and bytes no text has.
const std::string kSjisFolder = Sj("src/表示"_sj);
const std::string kSjisFile = Sj("ソフト.bin"_sj);
// The explicit length keeps the leading NUL; a constructor given only the pointer would stop at
// it.
const std::string kBinary("\0\x5C\xFF\r\n\x81", 6);

TEST_F(ArchiveCommands, EveryWritableFormatRoundTrips) {
  const std::string nested = ToNativePath(kSjisFolder + "/" + kSjisFile);
  scratch_.Write(nested, kBinary);
  // A 100,000-byte run with a distinct tail checks both long repeats and that the end of the file
  // survives.
  scratch_.Write("src/plain.txt", std::string(100000, 'a') + "end");
  scratch_.Write(ToNativePath(kSjisFolder) + "/deeper/z.txt", "z");
  // The extension alone picks the archive format.
  for (const char* extension : {".zip", ".tar", ".tgz", ".bz2", ".7z", ".taz", ".cpio", ".jar", ".lzh"}) {
    SCOPED_TRACE(extension);
    const std::string archive = Path(std::string("work/out") + extension);
    // The common base of the two sources is "src/", so members are stored below it, and the folder
    // comes back as into/表示, not into/src/表示.
    ASSERT_EQ(Compress({ToNativePath(kSjisFolder), "src/plain.txt"}, archive), "");
    const std::string into = std::string("work/into") + extension;
    ASSERT_EQ(Extract(archive, Path(into)), "");
    EXPECT_EQ(scratch_.Read(into + "/" + ToNativePath("表示"_sj) + "/" + ToNativePath(kSjisFile)), kBinary);
    EXPECT_EQ(scratch_.Read(into + "/" + ToNativePath("表示"_sj) + "/deeper/z.txt"), "z");
    EXPECT_EQ(scratch_.Read(into + "/plain.txt"), std::string(100000, 'a') + "end");
  }
}

// Contents that exercise every path of the LZH compressor: nothing stored,
// one symbol only, no matches, long matches, and more codes than one block
// holds.
TEST_F(ArchiveCommands, LzhMembersOfEveryShapeRoundTrip) {
  std::string noise;
  // A fixed-seed linear congruential sequence gives the same pseudo-random bytes on every run.
  // seed >> 23 keeps the high bits, and the cast keeps the low eight of those.
  std::uint32_t seed = 12345;
  for (int i = 0; i < 300000; ++i) {
    seed = seed * 1103515245U + 12345U;
    noise.push_back(static_cast<char>(seed >> 23));
  }
  std::string text;
  // Only 977 distinct line numbers occur, so the 20,000 lines repeat and offer long matches.
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i % 977) + " of the text\r\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"one symbol", std::string(70000, 'a')},
      {"two symbols", std::string(1000, 'a') + std::string(1000, 'b')},
      {"noise", noise},
      {"text", text},
      {"noisy text", noise.substr(0, 40000) + text + noise.substr(0, 40000)},
  };
  std::vector<std::string> files;
  for (const auto& c : cases) {
    scratch_.Write(std::string("lzh/") + c.name, c.bytes);
    files.push_back(std::string("lzh/") + c.name);
  }
  // Names without an extension become LZH archives.
  ASSERT_EQ(Compress(files, Path("work/shapes")), "");
  ASSERT_TRUE(scratch_.Exists("work/shapes.lzh"));
  // The noise (380,000 bytes in all) cannot shrink; the two copies of the
  // text must.
  EXPECT_LT(scratch_.Read("work/shapes.lzh")->size(), noise.size() + 80000 + text.size() / 4);
  // The archive is named without its extension, and the destination folder takes that same name.
  ASSERT_EQ(Extract(Path("work/shapes"), Path("work/shapes")), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scratch_.Read(std::string("work/shapes/") + c.name), c.bytes);
  }
}

TEST_F(ArchiveCommands, FolderSwitchOffKeepsFileNamesOnly) {
  scratch_.Write("src/a/one.txt", "1");
  scratch_.Write("src/b/two.txt", "2");
  ASSERT_EQ(Compress({"src/a/one.txt", "src/b/two.txt"}, Path("work/flat.zip")), "");
  // The extraction options are read from this script word, so -x0 applies to the next extraction.
  Base().Words.Find("解凍オプション"_sj)->SetValue("-x0");
  ASSERT_EQ(Extract(Path("work/flat.zip"), Path("work/flat")), "");
  EXPECT_EQ(scratch_.Read("work/flat/one.txt"), "1");
  EXPECT_EQ(scratch_.Read("work/flat/two.txt"), "2");
  EXPECT_FALSE(scratch_.Exists("work/flat/a"));
}

// A self-extracting archive is a program with the archive inside: its type
// comes from what is found in it.
TEST_F(ArchiveCommands, ExecutablesAreTypedByContent) {
  scratch_.Write("src/f.txt", "inside");
  ASSERT_EQ(Compress({"src/f.txt"}, Path("work/packed.zip")), "");
  // The ZIP's bytes are copied under a .exe name, so only the content can reveal the format.
  scratch_.Write("work/packed.exe", *scratch_.Read("work/packed.zip"));
  ASSERT_EQ(Extract(Path("work/packed.exe"), Path("work/exe")), "");
  EXPECT_EQ(scratch_.Read("work/exe/f.txt"), "inside");

  scratch_.Write("work/plain.exe", "\x7F" "ELF and nothing else");
  // With no option word set, the failure message reports the default extraction switches "-a1 -r2
  // -x1 -jp1 -c0 -m1".
  EXPECT_EQ(Extract(Path("work/plain.exe"), Path("work/exe")),
            Format(msg::kArchiveExtractFailed, Path("work/exe"), Path("work/plain.exe"), "-a1 -r2 -x1 -jp1 -c0 -m1") +
                std::string(msg::kArchiveUnknownType));
}

TEST_F(ArchiveCommands, ExistingNewerFilesStayUnlessOverwriting) {
  scratch_.Write("src/f.txt", "archived");
  ASSERT_EQ(Compress({"src/f.txt"}, Path("work/f.zip")), "");
  // This file is written after compression, so it is newer than the archive's member. The default
  // -c0 keeps it, and -c1 later overwrites it.
  scratch_.Write("work/out/f.txt", "newer");  // written after the archive's member
  ASSERT_EQ(Extract(Path("work/f.zip"), Path("work/out")), "");
  EXPECT_EQ(scratch_.Read("work/out/f.txt"), "newer");
  Base().Words.Find("解凍オプション"_sj)->SetValue("-c1");
  ASSERT_EQ(Extract(Path("work/f.zip"), Path("work/out")), "");
  EXPECT_EQ(scratch_.Read("work/out/f.txt"), "archived");
}

TEST_F(ArchiveCommands, CommandErrorsCarryTheLayersMessage) {
  scratch_.Write("src/f.txt", "x");
  // The message quotes the options as they were read, while the command line shows the switches in
  // fixed order, with -jso1 added.
  const std::string options = "-a1 -r2 -x1 -l1 -jp1 -o2 -ji0";
  struct Case {
    const char* archive;
    std::string message;
  };
  const Case cases[] = {
      {"work/a.rar", Format(msg::kArchiveLibraryMissing, msg::kArchiveDescriptionRar, "UNRAR32.DLL")},
      {"work/a.cab", Format(msg::kArchiveLibraryMissing, msg::kArchiveDescriptionCab, "CAB32.DLL")},
      {"work/a.gza", Format(msg::kArchiveLibraryMissing, msg::kArchiveDescriptionBga, "BGA32.DLL")},
      {"work/a.yz1", std::string(msg::kArchiveYz1LibraryMissing)},
      {"work/a.gca", std::string(msg::kArchiveUnidentifiedType)},
      {"work/a.xyz", std::string(msg::kArchiveUnknownType)},
      {"work/a.deb", std::string(msg::kArchivePackUnsupported)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    const std::string archive = Path(c.archive);
    const std::string command_line =
        "a -+ -a1 -l1 -o2 -r2 -x1 -ji0 -jp1 -jso1 \"" + archive + "\" \"" + Path("src/") + "\" \"f.txt\"";
    EXPECT_EQ(Compress({"src/f.txt"}, archive), Format(msg::kArchiveCompressFailed, command_line, options) + c.message);
    // Every case fails before any archive is created.
    EXPECT_FALSE(scratch_.Exists(c.archive));
  }
  // An empty file list is an argument error, reported without the failure wrapper.
  EXPECT_EQ(MessageOf("圧縮"_sj, {Text(""), Text(Path("work/x.zip"))}), msg::kArchiveArgumentError);
  EXPECT_EQ(Extract(Path("work/x.gca"), Path("work/out")),
            Format(msg::kArchiveExtractFailed, Path("work/out"), Path("work/x.gca"), "-a1 -r2 -x1 -jp1 -c0 -m1") +
                std::string(msg::kArchiveUnidentifiedType));
}

// An archive written member by member, for archives no command would make.
struct Member {
  std::string name;  // UTF-8
  mode_t type;
  std::string data;  // contents, or the link target
};

// libarchive writes the tar member by member, so names and links that the compress command would
// never produce can be put in. The results of the header and data writes are not checked.
void WriteTar(const std::string& native, const std::vector<Member>& members) {
  archive* w = archive_write_new();
  archive_write_set_format_pax_restricted(w);
  ASSERT_EQ(archive_write_open_filename(w, native.c_str()), ARCHIVE_OK);
  for (const Member& m : members) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, m.name.c_str());
    archive_entry_set_filetype(entry, m.type);
    archive_entry_set_perm(entry, 0644);
    // Only links carry a target and only regular files carry a size and data; the type decides
    // which of these fields is set.
    if (m.type == AE_IFLNK) archive_entry_set_symlink(entry, m.data.c_str());
    if (m.type == AE_IFREG) archive_entry_set_size(entry, static_cast<la_int64_t>(m.data.size()));
    archive_write_header(w, entry);
    if (m.type == AE_IFREG) archive_write_data(w, m.data.data(), m.data.size());
    archive_entry_free(entry);
  }
  archive_write_close(w);
  archive_write_free(w);
}

TEST_F(ArchiveCommands, MembersLeavingTheDestinationAreRefusedAndReported) {
  const std::string outside = scratch_.Native("work/outside.txt");
  // The members include paths that climb out of the destination, an absolute path, a link to the
  // parent, a link to a folder inside, ordinary files, and the policy file's name in two letter
  // cases.
  WriteTar(scratch_.Native("work/hostile.tar"),
           {{"../outside.txt", AE_IFREG, "climbed"},
            {"sub/../../outside.txt", AE_IFREG, "climbed again"},
            {outside, AE_IFREG, "absolute"},
            {"up", AE_IFLNK, ".."},
            {"inner", AE_IFLNK, "sub"},
            {"sub/ok.txt", AE_IFREG, "fine"},
            {"ok.txt", AE_IFREG, "fine"},
            {"SECURITY.INI", AE_IFREG, "[x]"},
            {"sub/security.ini", AE_IFREG, "[x]"}});
  // A link already made inside the destination leads outside.
  std::filesystem::create_directories(scratch_.Native("work/dest"));
  // This link already exists in the destination before extraction and leads to its parent.
  std::filesystem::create_symlink("..", scratch_.Native("work/dest/escape"));
  WriteTar(scratch_.Native("work/through.tar"), {{"escape/outside.txt", AE_IFREG, "through a link"}});

  const std::string error = Extract(Path("work/hostile.tar"), Path("work/dest"));
  EXPECT_TRUE(error.starts_with(Format(msg::kArchiveExtractFailed, Path("work/dest"), Path("work/hostile.tar"),
                                       "-a1 -r2 -x1 -jp1 -c0 -m1")))
      << error;
  // Each refused member is named in quotes in the error text; "inner" points inside the
  // destination and is accepted.
  for (const std::string& name : {std::string("../outside.txt"), std::string("sub/../../outside.txt"),
                                  FromNativePath(outside), std::string("up")}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Contains(error, "\"" + name + "\"")) << error;
  }
  EXPECT_FALSE(Contains(error, "\"ok.txt\""));
  EXPECT_FALSE(Contains(error, "\"inner\""));
  EXPECT_EQ(scratch_.Read("work/dest/ok.txt"), "fine");
  // The accepted link is followed: ok.txt is readable through inner, which points at sub.
  EXPECT_EQ(scratch_.Read("work/dest/inner/ok.txt"), "fine");
  // The policy file is refused in either letter case and leads to a dialog message, not a quoted
  // name in the error.
  EXPECT_FALSE(scratch_.Exists("work/dest/SECURITY.INI"));
  EXPECT_FALSE(scratch_.Exists("work/dest/sub/security.ini"));
  EXPECT_FALSE(runner_.Dialogs().messages.empty()) << "the policy file's warning";

  // A member written through the existing link is refused too, so nothing lands outside the
  // destination.
  EXPECT_TRUE(Contains(Extract(Path("work/through.tar"), Path("work/dest")), "\"escape/outside.txt\""));
  EXPECT_FALSE(scratch_.Exists("work/outside.txt"));
}

TEST_F(ArchiveCommands, DamagedArchivesFailWithTheirMessage) {
  scratch_.Write("src/big.txt", std::string(200000, 'q'));
  for (int i = 0; i < 50; ++i) scratch_.Write("src/f" + std::to_string(i), std::string(3000, static_cast<char>('a' + i % 26)));
  ASSERT_EQ(Compress({"src/"}, Path("work/good.zip")), "");
  ASSERT_EQ(Compress({"src/"}, Path("work/good.tgz")), "");
  const std::string zip = *scratch_.Read("work/good.zip");
  const std::string tgz = *scratch_.Read("work/good.tgz");
  struct Case {
    const char* name;
    std::string bytes;
    bool unreadable;          // else any failure of the command will do
    bool may_succeed = false;  // damage that can still decode
  };
  // Flipped bytes may hit compressed data (a decoding error), a header that
  // still decodes into a strange member (refused or not writable), or, as
  // the archive's bytes change with the files' times, data that still
  // decodes: what matters is that the command does not crash, and that a
  // failure carries the command's message.
  std::string flipped = tgz;
  // 64 bytes, starting a third of the way into the archive, are inverted.
  for (std::size_t i = tgz.size() / 3; i < tgz.size() / 3 + 64; ++i) flipped[i] = static_cast<char>(~flipped[i]);
  const Case cases[] = {
      {"noise.zip", std::string(5000, '\x5A'), true},
      {"empty.zip", "", true},
      {"cut.zip", zip.substr(0, zip.size() / 2), true},
      {"cut.tgz", tgz.substr(0, tgz.size() / 2), true},
      {"flipped.tgz", flipped, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_.Write(std::string("work/") + c.name, c.bytes);
    const std::string archive = Path(std::string("work/") + c.name);
    const std::string error = Extract(archive, Path("work/damaged"));
    // Flipped data that still decodes may extract without error; that outcome is accepted.
    if (c.may_succeed && error.empty()) continue;
    const std::string wrapper =
        Format(msg::kArchiveExtractFailed, Path("work/damaged"), archive, "-a1 -r2 -x1 -jp1 -c0 -m1");
    // The unreadable message is formatted with an empty detail, and only its text before the first
    // '(' is compared, since the detail differs from case to case.
    const std::string unreadable = Format(msg::kArchiveUnreadable, archive, "");
    EXPECT_TRUE(error.starts_with(c.unreadable ? wrapper + unreadable.substr(0, unreadable.find('(')) : wrapper))
        << error;
  }
}

TEST_F(ArchiveCommands, ZipNamesAreReadAsCp932UnlessFlaggedUtf8) {
  // A ZIP as the original platform's archivers wrote it: CP932 names, no
  // flag.  libarchive converts names through the thread's locale.
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  ASSERT_NE(utf8, static_cast<locale_t>(nullptr));
  const locale_t previous = uselocale(utf8);
  archive* w = archive_write_new();
  archive_write_set_format_zip(w);
  // hdrcharset=CP932 stores the names in that code page without the UTF-8 flag.
  ASSERT_EQ(archive_write_set_options(w, "zip:hdrcharset=CP932"), ARCHIVE_OK);
  ASSERT_EQ(archive_write_open_filename(w, scratch_.Native("work/cp932.zip").c_str()), ARCHIVE_OK);
  archive_entry* entry = archive_entry_new();
  const std::string name = ToNativePath("表示/ソフト.txt"_sj);
  archive_entry_set_pathname_utf8(entry, name.c_str());
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_perm(entry, 0644);
  archive_entry_set_size(entry, 2);
  archive_write_header(w, entry);
  archive_write_data(w, "ok", 2);
  archive_entry_free(entry);
  archive_write_close(w);
  archive_write_free(w);
  uselocale(previous);
  freelocale(utf8);
  // The raw archive must hold the folder name's code page bytes followed by the separator, which
  // shows the name was not stored as UTF-8.
  ASSERT_NE(scratch_.Read("work/cp932.zip")->find("\x95\x5C\x8E\xA6/"), std::string::npos) << "stored as CP932";

  ASSERT_EQ(Extract(Path("work/cp932.zip"), Path("work/names")), "");
  // Extraction reads the unflagged name as CP932 and writes the file under the same native name it
  // was given.
  EXPECT_EQ(scratch_.Read("work/names/" + name), "ok");
}

}  // namespace
