// The file commands: whole files, copy/move/delete, folders, listings, paths, attributes and handles.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "base/sjis_literal.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "base/text_format.hpp"
#include "files_test_support.hpp"
#include "lib/files/file_glob.hpp"
#include "lib/files/path_names.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

// The program lives in <scratch>/prog/; the current folder is <scratch>/work/;
// deleted files go to the trash under <scratch>/data/.
class FileCommands : public ::testing::Test {
 protected:
  // Members initialize in declaration order. scratch_ comes first; made_ then runs MakeFolders, so
  // prog and work exist before cwd_ moves into work; the trash home and the runner come last.
  FileCommands()
      : made_(MakeFolders(scratch_)), cwd_(scratch_.Native("work")), trash_home_("XDG_DATA_HOME", scratch_.Native("data")) {
    // The program paths are set in Shift-JIS, with a trailing separator on the folders. The low
    // security level lets commands run without questions; tests about the policy raise it
    // themselves.
    Base().ProgramPath = scratch_.Sjis("prog/main.smk");
    Base().ProgramFolder = scratch_.Sjis("prog/");
    Base().RuntimeFolder = scratch_.Sjis("runtime/");
    Base().SecurityLevel = kSecurityLow;
  }
  // Returns true only so that it can initialize made_ in the member list.
  static bool MakeFolders(const ScratchFolder& scratch) {
    scratch.MakeFolder("prog");
    scratch.MakeFolder("work");
    return true;
  }
  TSoraBase& Base() { return runner_.Base(); }
  // In the token lists, a bare token such as "A" names a variable and Text wraps a literal;
  // ErrorOf gives the error text a command produced.
  void Run(std::string_view name, const std::vector<std::string>& tokens) { runner_.Run(name, tokens); }
  std::string ErrorOf(std::string_view name, const std::vector<std::string>& tokens) {
    return runner_.ErrorOf(name, tokens);
  }
  // Gives an absolute scratch path as a literal, for names that must not depend on the current
  // folder.
  std::string Path(const std::string& relative) { return Text(scratch_.Sjis(relative)); }

  ScratchFolder scratch_;
  // Carries no information; its place in the member order makes the folders exist before cwd_ is
  // built.
  bool made_;
  CurrentFolderGuard cwd_;
  EnvironmentGuard trash_home_;
  CommandRunner runner_;
};

// --- Whole files -------------------------------------------------------------

TEST_F(FileCommands, ReadGivesTheBytesUnchanged) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"NUL bytes and line ends", std::string("a\0b\r\nc\n\r", 8)},
      {"Shift-JIS text", Sj("表ソ\\"_sj)},
  };
  // Every case writes the same file over the last one. TypeTag "s" shows the variable holds a
  // string even for empty or NUL-holding data.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_.Write("work/in.txt", c.bytes);
    Run("読む"_sj, {"A", Text("in.txt")});
    EXPECT_EQ(runner_.ValueOf("A"), c.bytes);
    EXPECT_EQ(Base().Words.FindScoped("A")->TypeTag, "s");
  }
}

TEST_F(FileCommands, ReadSearchesTheProgramFolderAfterTheCurrentOne) {
  scratch_.Write("prog/data.txt", "program copy");
  scratch_.MakeFolder("work/data.txt");  // a folder of that name does not stop the search
  // 開く searches like 読む, and それ receives the text.
  Run("開く"_sj, {Sj("それ"_sj), Text("data.txt")});
  EXPECT_EQ(runner_.Result(), "program copy");
  // When both folders hold the file, the current folder's copy wins.
  scratch_.Write("work/other.txt", "current copy");
  scratch_.Write("prog/other.txt", "program copy");
  Run("読む"_sj, {Sj("それ"_sj), Text("other.txt")});
  EXPECT_EQ(runner_.Result(), "current copy");
}

TEST_F(FileCommands, ReadingAMissingFileFails) {
  const std::string error = ErrorOf("読む"_sj, {"A", Text("nothing.txt")});
  // The error names the file as given, not a searched path.
  EXPECT_TRUE(Contains(error, Format(msg::kFileAccessFailed, "nothing.txt"))) << error;
}

TEST_F(FileCommands, WriteCreatesOrReplacesWithExactBytes) {
  // A NUL cannot stand in a literal: the text comes from a variable.
  const std::string bytes = std::string("x\0y\r\n", 5) + Sj("表"_sj);
  Base().Words.Add(std::make_unique<THashNode>("DATA", bytes, 0, false));
  // The first write is longer, so the exact comparison below also proves that the replacement
  // leaves no old tail.
  Run("書く"_sj, {Text("old contents that are longer"), Text("out.txt")});
  Run("保存"_sj, {"DATA", Text("out.txt")});
  EXPECT_EQ(scratch_.Read("work/out.txt"), bytes);
  // A write does not create a missing parent folder.
  const std::string error = ErrorOf("書く"_sj, {Text("x"), Text("nofolder/out.txt")});
  EXPECT_TRUE(Contains(error, Format(msg::kFileAccessFailed, "nofolder/out.txt"))) << error;
}

// Only regular files are read whole: a device would never end and a FIFO
// without a writer would never answer.
TEST_F(FileCommands, ReadingRefusesWhatIsNotARegularFile) {
  ASSERT_EQ(mkfifo(scratch_.Native("work/pipe").c_str(), 0600), 0);
  scratch_.MakeFolder("work/folder");
  struct Case {
    std::string path;
    std::string_view message;
  };
  // A folder is refused with the access message rather than the not-regular one.
  const Case cases[] = {
      {"/dev/zero", msg::kFileNotRegular},
      {scratch_.Sjis("work/pipe"), msg::kFileNotRegular},
      {scratch_.Sjis("work/folder"), msg::kFileAccessFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string error = ErrorOf("読む"_sj, {"A", Text(c.path)});
    EXPECT_TRUE(Contains(error, Format(c.message, c.path))) << error;
  }
}

// A write goes to a temporary file that replaces the old one only when it
// is complete: a write cut short (here by a file size limit, as a full disk
// would) reports the error and leaves the old contents.
TEST_F(FileCommands, AFailedWriteKeepsTheOldContents) {
  scratch_.Write("work/keep.txt", "old");
  // Forking keeps the file size limit and the ignored signal in the child; the parent's test run
  // keeps its own limits.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // child.
    signal(SIGXFSZ, SIG_IGN);
    // A 16-byte limit against 64 bytes of text.
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string error = runner_.ErrorOf("書く"_sj, {Text(std::string(64, 'x')), Text("keep.txt")});
    // _exit leaves without running exit handlers or flushing the state the child copied from the
    // test process; the exit status carries the result to the parent.
    _exit(Contains(error, Format(msg::kFileAccessFailed, "keep.txt")) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with the file error";
  EXPECT_EQ(scratch_.Read("work/keep.txt"), "old");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.Native("work")),
                          std::filesystem::directory_iterator()),
            1);
}

// Replacing keeps what the file was: its permissions, and a link stays a
// link whose target gets the text; a device is written in place.
TEST_F(FileCommands, WritingKeepsModeLinksAndDevices) {
  scratch_.Write("work/private.txt", "old");
  std::filesystem::permissions(scratch_.Native("work/private.txt"), std::filesystem::perms(0640));
  scratch_.Write("work/target.txt", "old");
  std::filesystem::create_symlink(scratch_.Native("work/target.txt"), scratch_.Native("work/link.txt"));
  std::filesystem::create_symlink(scratch_.Native("work/later.txt"), scratch_.Native("work/dangling.txt"));
  // /dev/null is written in place; only the regular files and link targets are read back below.
  for (const char* name : {"private.txt", "link.txt", "dangling.txt", "/dev/null"}) {
    SCOPED_TRACE(name);
    Run("書く"_sj, {Text("new"), Text(name)});
  }
  EXPECT_EQ(scratch_.Read("work/private.txt"), "new");
  EXPECT_EQ(std::filesystem::status(scratch_.Native("work/private.txt")).permissions(), std::filesystem::perms(0640));
  EXPECT_TRUE(std::filesystem::is_symlink(scratch_.Native("work/link.txt")));
  EXPECT_EQ(scratch_.Read("work/target.txt"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(scratch_.Native("work/dangling.txt")));
  // Writing through the dangling link creates its missing target with the text.
  EXPECT_EQ(scratch_.Read("work/later.txt"), "new");
}

TEST_F(FileCommands, AppendAddsToAnExistingFileOnly) {
  scratch_.Write("work/log.txt", "one");
  Run("追加保存"_sj, {Text("two"), Text("log.txt")});
  EXPECT_EQ(scratch_.Read("work/log.txt"), "onetwo");
  const std::string error = ErrorOf("追加保存"_sj, {Text("x"), Text("none.txt")});
  // Appending to a missing file gives kFileMissing, not the access error a plain write gives.
  EXPECT_TRUE(Contains(error, Format(msg::kFileMissing, "none.txt"))) << error;
  EXPECT_FALSE(scratch_.Exists("work/none.txt"));
}

// The bare word クリップボード reads, writes and appends the clipboard text
// (no file is touched); a literal of that text is an ordinary file name.
TEST_F(FileCommands, TheClipboardWordMeansTheClipboardText) {
  const std::string clipboard = Sj("クリップボード"_sj);
  // The clipboard word goes in as a bare token; wrapped in Text further down, the same word is a
  // file name.
  Run("書く"_sj, {Text(Sj("表ソ"_sj)), clipboard});
  Run("追加保存"_sj, {Text("x"), clipboard});
  Run("読む"_sj, {"A", clipboard});
  // The append joined onto the written clipboard text.
  EXPECT_EQ(runner_.ValueOf("A"), Sj("表ソx"_sj));
  EXPECT_FALSE(scratch_.Exists("work/クリップボード"));
  Run("書く"_sj, {Text("file"), Text(clipboard)});
  EXPECT_EQ(scratch_.Read("work/クリップボード"), "file");
  Run("開く"_sj, {"B", clipboard});
  EXPECT_EQ(runner_.ValueOf("B"), Sj("表ソx"_sj));
}

TEST_F(FileCommands, NamesWithBackslashTrailBytes) {
  // ソ and 表 end in 0x5C; a byte-wise "\" replacement would split them.
  const std::string folder = Sj("ソフト"_sj);
  const std::string file = Sj("ソフト\\表.txt"_sj);
  Run("フォルダ作成"_sj, {Text(folder)});
  Run("書く"_sj, {Text("data"), Text(file)});
  EXPECT_EQ(scratch_.Read("work/ソフト/表.txt"), "data");
  // The name with the 0x5C trail bytes is found, listed relative to its folder with CRLF after it,
  // and renamed.
  Run("存在するか"_sj, {Text(file)});
  EXPECT_EQ(runner_.Result(), "1");
  Run("ファイル列挙"_sj, {Text(Sj("ソフト\\*"_sj))});
  EXPECT_EQ(runner_.Result(), Sj("表.txt\r\n"_sj));
  Run("ファイル名変更"_sj, {Text(file), Text(Sj("ソフト\\ソ.txt"_sj))});
  EXPECT_EQ(scratch_.Read("work/ソフト/ソ.txt"), "data");
}

// --- Copy, move, rename, delete ------------------------------------------------

TEST_F(FileCommands, CopyPlacesFilesLikeTheShell) {
  scratch_.Write("work/a.txt", "A");
  scratch_.Write("work/b.txt", "B");
  scratch_.Write("work/c.dat", "C");
  scratch_.Write("work/tree/sub/d.txt", "D");
  scratch_.MakeFolder("work/existing");
  struct Case {
    const char* name;
    std::string source;
    std::string destination;
    std::vector<std::string> expected;  // files that must now exist
  };
  // Cases run in order on shared files. Missing destination folders are made, a folder is copied
  // with its subfolders, and a wildcard's matches go into a new folder.
  const Case cases[] = {
      {"to a new name, folders made", "a.txt", "new/deeper/a2.txt", {"new/deeper/a2.txt"}},
      {"into an existing folder", "a.txt", "existing", {"existing/a.txt"}},
      {"wildcard into a new folder", "*.txt", "many", {"many/a.txt", "many/b.txt"}},
      {"a folder with its contents", "tree", "copy", {"copy/sub/d.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run("ファイルコピー"_sj, {Text(c.source), Text(c.destination)});
    for (const std::string& file : c.expected) EXPECT_TRUE(scratch_.Exists("work/" + file)) << file;
  }
  // The wildcard copied only the .txt files.
  EXPECT_FALSE(scratch_.Exists("work/many/c.dat"));
  scratch_.Write("work/a.txt", "changed");
  // Copying onto an existing file replaces its contents.
  Run("ファイルコピー"_sj, {Text("a.txt"), Text("existing")});
  EXPECT_EQ(scratch_.Read("work/existing/a.txt"), "changed");
}

TEST_F(FileCommands, CopyFailuresArePlainErrors) {
  scratch_.Write("work/tree/x.txt", "x");
  struct Case {
    const char* name;
    std::string source;
    std::string destination;
  };
  const Case cases[] = {
      {"missing source", "none.txt", "dest.txt"},
      {"no wildcard match", "*.none", "dest"},
      {"folder into itself", "tree", "tree/inner"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole error is this one message, with both names as given.
    EXPECT_EQ(ErrorOf("ファイルコピー"_sj, {Text(c.source), Text(c.destination)}),
              Format(msg::kFileCopyFailed, c.source, c.destination));
  }
}

TEST_F(FileCommands, MoveTakesTheSearchedSource) {
  // p.txt exists only in prog, so the search finds it there; the destination is resolved against
  // the current folder.
  scratch_.Write("prog/p.txt", "P");
  scratch_.MakeFolder("work/into");
  Run("ファイル移動"_sj, {Text("p.txt"), Text("into")});
  EXPECT_FALSE(scratch_.Exists("prog/p.txt"));
  EXPECT_EQ(scratch_.Read("work/into/p.txt"), "P");
}

TEST_F(FileCommands, RenameNeverReplacesAndGuardsThePolicyFile) {
  scratch_.Write("work/a.txt", "A");
  scratch_.Write("work/b.txt", "B");
  // Rename refuses an existing target and leaves b.txt as it was.
  EXPECT_TRUE(Contains(ErrorOf("ファイル名変更"_sj, {Text("a.txt"), Text("b.txt")}), Format(msg::kRenameFailed, "a.txt")));
  EXPECT_EQ(scratch_.Read("work/b.txt"), "B");
  EXPECT_TRUE(Contains(ErrorOf("ファイル名変更"_sj, {Text("missing"), Text("c.txt")}), Format(msg::kRenameFailed, "missing")));
  // The policy file's name is refused in any letter case and inside any folder.
  for (const char* name : {"SECURITY.INI", "sub/security.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Contains(ErrorOf("ファイル名変更"_sj, {Text("a.txt"), Text(name)}), msg::kRenameToPolicyFile));
  }
  EXPECT_TRUE(scratch_.Exists("work/a.txt"));
  Run("ファイル名変更"_sj, {Text("a.txt"), Text("c.txt")});
  EXPECT_EQ(scratch_.Read("work/c.txt"), "A");
}

TEST_F(FileCommands, DeleteMovesToTheTrashFromTheProgramFolder) {
  scratch_.Write("prog/gone.txt", "G");
  scratch_.Write("work/gone.txt", "stays: relative names mean the program's folder");
  // Only the program folder's gone.txt is deleted, although the current folder holds a file of the
  // same name.
  Run("ファイル削除"_sj, {Text("gone.txt")});
  EXPECT_FALSE(scratch_.Exists("prog/gone.txt"));
  EXPECT_TRUE(scratch_.Exists("work/gone.txt"));
  // The trash lies under XDG_DATA_HOME: the file goes to Trash/files, and a .trashinfo record with
  // its original absolute path goes to Trash/info.
  EXPECT_EQ(scratch_.Read("data/Trash/files/gone.txt"), "G");
  const auto info = scratch_.Read("data/Trash/info/gone.txt.trashinfo");
  ASSERT_TRUE(info);
  EXPECT_TRUE(Contains(*info, "[Trash Info]\nPath=" + scratch_.Native("prog/gone.txt") + "\nDeletionDate="));

  // A second file of the same name gets a name of its own in the trash.
  scratch_.Write("prog/gone.txt", "G2");
  scratch_.Write("prog/x1.log", "1");
  scratch_.Write("prog/x2.log", "2");
  Run("ファイル削除"_sj, {Text("gone.txt")});
  // The absolute wildcard moves each matching file to the trash.
  Run("ファイル削除"_sj, {Path("prog/*.log")});
  EXPECT_EQ(scratch_.Read("data/Trash/files/gone.txt"), "G");
  // The second gone.txt gets ".2" appended, so the first stays.
  EXPECT_EQ(scratch_.Read("data/Trash/files/gone.txt.2"), "G2");
  EXPECT_TRUE(scratch_.Exists("data/Trash/files/x1.log"));
  EXPECT_TRUE(scratch_.Exists("data/Trash/files/x2.log"));
}

TEST_F(FileCommands, PermanentDeleteSearchesThenRemoves) {
  scratch_.Write("work/w.txt", "W");
  scratch_.Write("prog/p.txt", "P");
  // Permanent deletion searches: w.txt is found in the current folder and p.txt in the program
  // folder. Neither goes to the trash, which is never created.
  Run("ファイル完全削除"_sj, {Text("w.txt")});
  Run("ファイル完全削除"_sj, {Text("p.txt")});
  EXPECT_FALSE(scratch_.Exists("work/w.txt"));
  EXPECT_FALSE(scratch_.Exists("prog/p.txt"));
  EXPECT_FALSE(scratch_.Exists("data/Trash"));
}

TEST_F(FileCommands, CreateFolderNeedsAName) {
  // Spaces around the name are trimmed, and every missing level is made.
  Run("フォルダ作成"_sj, {Text("  a/b/c  ")});
  EXPECT_TRUE(std::filesystem::is_directory(scratch_.Native("work/a/b/c")));
  const std::string error = ErrorOf("フォルダ作成"_sj, {Text("  ")});
  EXPECT_TRUE(Contains(error, "\"フォルダ作成\"命令の引数に誤りがあります。引数を指定してください。"_sj)) << error;
}

TEST_F(FileCommands, DeleteFolderByPattern) {
  scratch_.Write("work/keep/tree/a.txt", "a");
  scratch_.Write("work/keep/tree/.hidden/b.txt", "b");
  scratch_.Write("work/outside/precious.txt", "p");
  // A link inside tree to a folder outside it.
  std::filesystem::create_directory_symlink(scratch_.Native("work/outside"), scratch_.Native("work/keep/tree/link"));

  // With a trailing separator: the folder and everything in it, hidden
  // folders included; a linked folder loses only the link.
  Run("フォルダ削除"_sj, {Text("keep/tree/")});
  // Only tree goes; keep stays, and the linked folder's file survives.
  EXPECT_FALSE(scratch_.Exists("work/keep/tree"));
  EXPECT_TRUE(scratch_.Exists("work/keep"));
  EXPECT_EQ(scratch_.Read("work/outside/precious.txt"), "p");

  // Without one: the folder by name, then its parent when left empty.
  scratch_.Write("work/parent/child/c.txt", "c");
  // child goes first, then parent, which it left empty.
  Run("フォルダ削除"_sj, {Text("parent/child")});
  EXPECT_FALSE(scratch_.Exists("work/parent"));

  // An empty name would mean everything in the current folder.
  Run("フォルダ削除"_sj, {Text("")});
  // After the empty name, only outside/precious.txt is checked.
  EXPECT_TRUE(scratch_.Exists("work/outside/precious.txt"));
}

TEST_F(FileCommands, ShortcutIsALinkNamedLnk) {
  scratch_.Write("work/target.txt", "T");
  scratch_.MakeFolder("work/links");
  struct Case {
    const char* link;
    const char* made;
  };
  // A trailing separator names the link after the target; another extension is replaced by .lnk,
  // while .LNK in upper case is kept.
  const Case cases[] = {{"links/", "links/target.lnk"}, {"links/x.url", "links/x.lnk"}, {"links/y.LNK", "links/y.LNK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    Run("ショートカット作成"_sj, {Text("target.txt"), Text(c.link)});
    // The link holds the target's absolute path.
    EXPECT_EQ(std::filesystem::read_symlink(scratch_.Native(std::string("work/") + c.made)),
              scratch_.Native("work/target.txt"));
  }
}

// --- Security decisions of the guarded commands -----------------------------------

// Each guarded command is refused at the high level without changing
// anything, and at the mid level outside the program's folder asks with its
// own message.
TEST_F(FileCommands, GuardedCommandsAskThePolicy) {
  scratch_.Write("other/f.txt", "F");
  scratch_.MakeFolder("other/folder");
  // f, g and folder are absolute paths outside both prog and work; g and l.lnk must never appear.
  const std::string f = scratch_.Sjis("other/f.txt");
  const std::string g = scratch_.Sjis("other/g.txt");
  const std::string folder = scratch_.Sjis("other/folder");
  const std::string src = scratch_.Sjis("work/src/");
  scratch_.Write("work/src/s.txt", "S");
  struct Case {
    const char* name;
    std::string_view command;
    std::vector<std::string> tokens;
    std::string prompt;
  };
  const Case cases[] = {
      {"write", "書く"_sj, {Text("new"), Text(f)}, Format(msg::kConfirmWriteFile, f)},
      {"append", "追加保存"_sj, {Text("new"), Text(f)}, Format(msg::kConfirmAppendFile, f)},
      {"delete", "ファイル削除"_sj, {Text(f)}, Format(msg::kConfirmDeleteFile, f)},
      {"delete for good", "ファイル完全削除"_sj, {Text(f)}, Format(msg::kConfirmDeleteFilePermanently, f)},
      {"rename", "ファイル名変更"_sj, {Text(f), Text(g)}, Format(msg::kConfirmRenameFile, f, g)},
      {"move", "ファイル移動"_sj, {Text(f), Text(g)}, Format(msg::kConfirmMoveFile, f, g)},
      {"copy onto", "ファイルコピー"_sj, {Text("src/s.txt"), Text(f)},
       Format(msg::kConfirmCopyFile, scratch_.Sjis("work/src/s.txt"), f)},
      {"make folder", "フォルダ作成"_sj, {Text(g)}, Format(msg::kConfirmCreateFolder, g)},
      {"delete folder", "フォルダ削除"_sj, {Text(folder)}, Format(msg::kConfirmDeleteFolder, folder)},
      {"attributes", "ファイル属性変更"_sj, {Text(f), Text("1")}, Format(msg::kConfirmSetAttributes, f)},
      {"handle", "ハンドルを開く"_sj, {"H", Text(g)}, Format(msg::kConfirmOpenHandle, g)},
      {"shortcut", "ショートカット作成"_sj, {Text(f), Text(scratch_.Sjis("other/l.lnk"))},
       Format(msg::kConfirmCreateShortcut, scratch_.Sjis("other/l.lnk"))},
      {"backup", "バックアップ"_sj, {Text(src), Text(folder)}, Format(msg::kConfirmBackup, folder + "/")},
  };
  // Checks every effect any case could have: f's contents, g, the folder, l.lnk, an s.txt copied
  // into the folder, and the owner-write bit the attribute case could clear.
  auto unchanged = [&] {
    return scratch_.Read("other/f.txt") == std::optional<std::string>("F") && !scratch_.Exists("other/g.txt") &&
           scratch_.Exists("other/folder") && !scratch_.Exists("other/l.lnk") &&
           !scratch_.Exists("other/folder/s.txt") && (std::filesystem::status(scratch_.Native("other/f.txt")).permissions() &
                                                      std::filesystem::perms::owner_write) != std::filesystem::perms::none;
  };
  // The high level runs first, then the mid level, on the same files. The answers queue one "no"
  // for the single question a command may ask.
  for (const std::int32_t level : {kSecurityHigh, kSecurityMid}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (level == kSecurityHigh ? " at high" : " at mid"));
      Base().SecurityLevel = level;
      runner_.Dialogs().prompts.clear();
      runner_.Dialogs().answers = {Sj(msg::kSecurityAnswerNo)};
      Run(c.command, c.tokens);
      EXPECT_TRUE(unchanged());
      if (level == kSecurityHigh) {
        EXPECT_TRUE(runner_.Dialogs().prompts.empty());
      } else {
        ASSERT_EQ(runner_.Dialogs().prompts.size(), 1u);
        // The copy prompt names the source's absolute path although a relative one was given, and
        // the backup prompt adds a separator to the folder.
        EXPECT_EQ(runner_.Dialogs().prompts[0], c.prompt);
      }
    }
  }
}

// The current folder here lies outside the program's folder (as after
// 作業フォルダ変更), so relative names are outside: each command asks at the
// mid level, and after "no" nothing has changed.
TEST_F(FileCommands, RelativeNamesOutsideTheProgramFolderAreAsked) {
  scratch_.Write("work/f.txt", "F");
  scratch_.Write("work/tree/t.txt", "T");
  struct Case {
    const char* name;
    std::string_view command;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"write", "書く"_sj, {Text("new"), Text("f.txt")}},
      {"rename", "ファイル名変更"_sj, {Text("f.txt"), Text("g.txt")}},
      {"copy", "ファイルコピー"_sj, {Text(scratch_.Sjis("work/f.txt")), Text("g.txt")}},
      {"handle", "ハンドルを開く"_sj, {"H", Text("g.txt")}},
      {"delete folder", "フォルダ削除"_sj, {Text("tree")}},
  };
  Base().SecurityLevel = kSecurityMid;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runner_.Dialogs().prompts.clear();
    runner_.Dialogs().answers = {Sj(msg::kSecurityAnswerNo)};
    Run(c.command, c.tokens);
    // Exactly one question per command; the checks after it cover every file any case could touch.
    EXPECT_EQ(runner_.Dialogs().prompts.size(), 1u);
    EXPECT_EQ(scratch_.Read("work/f.txt"), "F");
    EXPECT_FALSE(scratch_.Exists("work/g.txt"));
    EXPECT_TRUE(scratch_.Exists("work/tree/t.txt"));
  }
}

// Links are judged by where they lead: a link made to a place outside is
// asked like a write there, and a write through a dangling link is judged
// by (and never creates) its target.
TEST_F(FileCommands, LinksAreJudgedByTheirTargets) {
  scratch_.Write("other/f.txt", "F");
  scratch_.Write("prog/inside.txt", "I");
  // dangling.txt in prog leads outside, to a file that does not exist; policy.txt leads to a
  // policy file that does not exist yet.
  std::filesystem::create_symlink(scratch_.Native("other/new.txt"), scratch_.Native("prog/dangling.txt"));
  std::filesystem::create_symlink(scratch_.Native("prog/SECURITY.INI"), scratch_.Native("prog/policy.txt"));
  struct Case {
    const char* name;
    std::string_view command;
    std::vector<std::string> tokens;
    bool warned;  // the policy file's warning instead of a question
  };
  const Case cases[] = {
      {"shortcut to a file outside", "ショートカット作成"_sj, {Path("other/f.txt"), Path("prog/l.lnk")}, false},
      {"shortcut to the policy file", "ショートカット作成"_sj, {Path("prog/SECURITY.INI"), Path("prog/p.lnk")}, true},
      {"write through a dangling link", "書く"_sj, {Text("x"), Path("prog/dangling.txt")}, false},
      {"write through a link to the policy file", "書く"_sj, {Text("[main.smk]\nsecurity=low\n"), Path("prog/policy.txt")},
       true},
      {"copy onto a dangling link", "ファイルコピー"_sj, {Path("prog/inside.txt"), Path("prog/dangling.txt")}, false},
  };
  Base().SecurityLevel = kSecurityMid;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runner_.Dialogs().prompts.clear();
    runner_.Dialogs().messages.clear();
    runner_.Dialogs().answers = {Sj(msg::kSecurityAnswerNo)};
    Run(c.command, c.tokens);
    // Warned cases show one message and ask nothing; the others ask once. After "no", the checks
    // below show nothing was created.
    EXPECT_EQ(runner_.Dialogs().prompts.size(), c.warned ? 0u : 1u);
    EXPECT_EQ(runner_.Dialogs().messages.size(), c.warned ? 1u : 0u);
    EXPECT_FALSE(scratch_.Exists("prog/l.lnk"));
    EXPECT_FALSE(scratch_.Exists("prog/p.lnk"));
    EXPECT_FALSE(scratch_.Exists("other/new.txt"));
    EXPECT_FALSE(scratch_.Exists("prog/SECURITY.INI"));
  }
}

// Copies and backups into the program's folder are not asked; a linked
// folder inside the destination is never written through.
TEST_F(FileCommands, CopiesDoNotWriteThroughLinkedFolders) {
  scratch_.Write("work/src/linked/a.txt", "A");
  scratch_.Write("work/src/plain.txt", "P");
  scratch_.MakeFolder("other");
  scratch_.MakeFolder("prog/dst");
  // Both links inside the destination lead to other; dst/src has the source folder's name, so
  // copying src lands on that link.
  std::filesystem::create_directory_symlink(scratch_.Native("other"), scratch_.Native("prog/dst/linked"));
  std::filesystem::create_directory_symlink(scratch_.Native("other"), scratch_.Native("prog/dst/src"));
  Base().SecurityLevel = kSecurityMid;
  struct Case {
    const char* name;
    std::string source;
    std::string destination;
  };
  const Case cases[] = {
      {"folder contents by wildcard", "src/*", scratch_.Sjis("prog/dst")},
      {"a folder into a folder", "src", scratch_.Sjis("prog/dst")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each copy fails with the copy error, and nothing reaches the folder the links lead to.
    EXPECT_EQ(ErrorOf("ファイルコピー"_sj, {Text(c.source), Text(c.destination)}),
              Format(msg::kFileCopyFailed, c.source, c.destination));
    EXPECT_FALSE(scratch_.Exists("other/a.txt"));
    EXPECT_FALSE(scratch_.Exists("other/plain.txt"));
  }
  EXPECT_EQ(scratch_.Read("prog/dst/plain.txt"), "P");  // the rest of the wildcard copy arrived

  // Removing plain.txt gives the backup one file to copy. Its result lists only that file, the
  // linked folder is skipped, and no question comes up because the destination is inside prog.
  std::filesystem::remove(scratch_.Native("prog/dst/plain.txt"));
  Run("バックアップ"_sj, {Text("src"), Path("prog/dst")});
  EXPECT_EQ(runner_.Result(), scratch_.Sjis("prog/dst/") + "plain.txt\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.Native("other")));
  EXPECT_TRUE(runner_.Dialogs().prompts.empty());
}

// Nothing removes, moves or replaces the policy file, whatever its letter
// case and however deep in a folder: deletions, moves and renames of a
// folder holding one are refused as a whole; copies and backups leave it
// out (and keep an existing one) but copy the rest.  Each says so once.
TEST_F(FileCommands, FolderOperationsLeaveThePolicyFileAlone) {
  // The policy file is spelled in mixed case; the copy destination already holds one in upper
  // case.
  scratch_.Write("work/tree/sub/Security.Ini", "original");
  scratch_.Write("work/tree/sub/t.txt", "T");
  scratch_.Write("work/copy/tree/sub/SECURITY.INI", "kept");
  struct Case {
    const char* name;
    std::string_view command;
    std::vector<std::string> tokens;
    const char* copied;  // a file the operation must have made, or null
  };
  const Case cases[] = {
      {"delete folder", "フォルダ削除"_sj, {Text("tree")}, nullptr},
      {"delete folder contents", "フォルダ削除"_sj, {Text("tree/")}, nullptr},
      {"delete to the trash", "ファイル削除"_sj, {Path("work/tree")}, nullptr},
      {"delete by wildcard", "ファイル削除"_sj, {Path("work/tree/sub/*.Ini")}, nullptr},
      {"move", "ファイル移動"_sj, {Text("tree"), Text("moved")}, nullptr},
      {"rename", "ファイル名変更"_sj, {Text("tree"), Text("renamed")}, nullptr},
      {"copy", "ファイルコピー"_sj, {Text("tree"), Text("copy")}, "copy/tree/sub/t.txt"},
      {"backup", "バックアップ"_sj, {Text("tree"), Text("backup")}, "backup/sub/t.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runner_.Dialogs().messages.clear();
    Run(c.command, c.tokens);
    ASSERT_EQ(runner_.Dialogs().messages.size(), 1u);
    EXPECT_EQ(runner_.Dialogs().messages[0].text, msg::kSecurityPolicyFileProtected);
    EXPECT_EQ(scratch_.Read("work/tree/sub/Security.Ini"), "original");
    EXPECT_TRUE(scratch_.Exists("work/tree/sub/t.txt"));
    // copied names a file the copy or backup must have made in spite of the policy file.
    EXPECT_TRUE(!c.copied || scratch_.Exists(std::string("work/") + c.copied));
  }
  // The copy kept the existing policy file, and the backup made none.
  EXPECT_EQ(scratch_.Read("work/copy/tree/sub/SECURITY.INI"), "kept");
  EXPECT_FALSE(scratch_.Exists("work/backup/sub/Security.Ini"));
  EXPECT_FALSE(scratch_.Exists("work/moved"));
  EXPECT_FALSE(scratch_.Exists("work/renamed"));
}

TEST_F(FileCommands, HandleWritesStopAtTheHighLevel) {
  scratch_.Write("work/h.txt", "");
  // The handle is opened at the low level. Raising the level afterwards still stops the write, so
  // the policy is checked on each write, not only on opening.
  Run("ハンドルを開く"_sj, {"H", Text("h.txt")});
  Base().SecurityLevel = kSecurityHigh;
  Run("ハンドルへ一行書く"_sj, {Text("line"), "H"});
  EXPECT_EQ(scratch_.Read("work/h.txt"), "");
}

// --- Tests on paths -----------------------------------------------------------------

TEST_F(FileCommands, ExistenceTests) {
  scratch_.Write("work/file.txt", "x");
  scratch_.MakeFolder("work/dir");
  struct Case {
    std::string_view command;
    const char* path;
    const char* result;
  };
  // A folder counts for 存在するか only with a trailing / or \, and a file with a trailing separator
  // does not. Spaces around the name are trimmed, and a missing name gives 0 for every test.
  const Case cases[] = {
      {"存在するか"_sj, "file.txt", "1"}, {"存在するか"_sj, "dir", "0"},      {"存在するか"_sj, "dir/", "1"},
      {"存在するか"_sj, "dir\\", "1"},    {"存在するか"_sj, "file.txt/", "0"}, {"存在するか"_sj, " file.txt ", "1"},
      {"存在するか"_sj, "none", "0"},     {"フォルダか"_sj, "dir", "1"},       {"フォルダか"_sj, "file.txt", "0"},
      {"フォルダか"_sj, "none", "0"},     {"ファイルか"_sj, "file.txt", "1"},  {"ファイルか"_sj, "dir", "0"},
      {"ファイルか"_sj, "none", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Run(c.command, {Text(c.path)});
    EXPECT_EQ(runner_.Result(), c.result);
    // These results carry the tag "e", unlike the "s" of text results.
    EXPECT_EQ(runner_.ResultTag(), "e");
  }
}

TEST_F(FileCommands, SizeTimeAndAttributes) {
  scratch_.Write("work/five.bin", "12345");
  Run("ファイルサイズ"_sj, {Text("five.bin")});
  EXPECT_EQ(runner_.Result(), "5");
  // A wildcard is accepted; with a single match it gives that file's size.
  Run("ファイルサイズ"_sj, {Text("f*.bin")});
  EXPECT_EQ(runner_.Result(), "5");
  // The time is moved 400 days back. The result is checked only for its form: 19 characters with /
  // at index 4 and : at index 13.
  std::filesystem::last_write_time(scratch_.Native("work/five.bin"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  Run("ファイル日時"_sj, {Text("five.bin")});
  EXPECT_EQ(runner_.Result().size(), 19u);
  EXPECT_EQ(runner_.Result()[4], '/');
  EXPECT_EQ(runner_.Result()[13], ':');
  for (std::string_view command : {"ファイルサイズ"_sj, "ファイル日時"_sj}) {
    const std::string error = ErrorOf(command, {Text("none*.bin")});
    EXPECT_TRUE(Contains(error, Format(msg::kFileAccessFailed, "none*.bin"))) << error;
  }

  Run("ファイル属性取得"_sj, {Text("five.bin")});
  // Setting 1 raises 32 to 33, a value that is not a number changes nothing, and 128 brings it
  // back to 32.
  EXPECT_EQ(runner_.Result(), "32");
  Run("ファイル属性変更"_sj, {Text("five.bin"), Text("1")});
  Run("ファイル属性取得"_sj, {Text("five.bin")});
  EXPECT_EQ(runner_.Result(), "33");
  Run("ファイル属性変更"_sj, {Text("five.bin"), Text("abc")});  // not a number: nothing
  Run("ファイル属性取得"_sj, {Text("five.bin")});
  EXPECT_EQ(runner_.Result(), "33");
  Run("ファイル属性変更"_sj, {Text("five.bin"), Text("128")});
  Run("ファイル属性取得"_sj, {Text("five.bin")});
  EXPECT_EQ(runner_.Result(), "32");
  // A missing file gives exactly kFileNotFound.
  EXPECT_EQ(ErrorOf("ファイル属性取得"_sj, {Text("none.bin")}), Format(msg::kFileNotFound, "none.bin"));
}

TEST_F(FileCommands, DriveTypes) {
  // A drive letter names no drive on this platform, while the root folder does.
  Run("ドライブ種類判定"_sj, {Text("C")});
  EXPECT_EQ(runner_.Result(), msg::kDriveMissing);
  Run("ドライブ種類判定"_sj, {Text("/")});
  EXPECT_NE(runner_.Result(), msg::kDriveMissing);
}

// --- Path names -----------------------------------------------------------------------

TEST(PathNames, CutAndChange) {
  struct Case {
    std::string path;
    std::string folder;
    std::string name;
    std::string extension;
  };
  // Both separators cut off the folder part, and a drive prefix without a separator counts as
  // folder. The extension comes only from the file name, from its last dot. A Shift-JIS trail byte
  // 0x5C never cuts.
  const Case cases[] = {
      {"C:\\dir\\file.txt", "C:\\dir\\", "file.txt", ".txt"},
      {"/home/a.b/c", "/home/a.b/", "c", ""},
      {"C:name.tar.gz", "C:", "name.tar.gz", ".gz"},
      {"plain", "", "plain", ""},
      {Sj("表\\ソ.txt"_sj), Sj("表\\"_sj), Sj("ソ.txt"_sj), ".txt"},
      {Sj("ソ表"_sj), "", Sj("ソ表"_sj), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathPartOf(c.path), c.folder);
    EXPECT_EQ(FileNamePartOf(c.path), c.name);
    EXPECT_EQ(ExtensionPartOf(c.path), c.extension);
  }
  // The last extension is replaced, or one is appended when the name has none; dots in folder
  // names are ignored.
  EXPECT_EQ(ChangeExtension("a/b.txt", ".csv"), "a/b.csv");
  EXPECT_EQ(ChangeExtension("a.d/b", ".csv"), "a.d/b.csv");
  EXPECT_EQ(ChangeExtension(Sj("表"_sj), ".lnk"), Sj("表.lnk"_sj));
}

TEST(PathNames, ExpandAbsolutePath) {
  struct Case {
    const char* relative;
    const char* base;
    const char* result;
  };
  // Absolute names and other drives come back unchanged; ".." stops at the root, so climbing three
  // levels from /a/b gives /x. The base's separator style is kept, a trailing separator is
  // dropped, and an empty base leaves the name as given.
  const Case cases[] = {
      {"..\\c", "C:\\a\\b", "C:\\a\\c"},
      {"D:\\z", "C:\\a", "D:\\z"},
      {"/abs/x", "/base", "/abs/x"},
      {"./x/y", "/a/b/", "/a/b/x/y"},
      {"../../x", "/a/b", "/x"},
      {"../../../x", "/a/b", "/x"},
      {"..\\..\\..\\x", "C:\\a\\b", "C:\\x"},
      {"x/", "/a", "/a/x"},
      {"x", "", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    EXPECT_EQ(ExpandAbsolutePath(c.relative, c.base), c.result);
  }
}

TEST(FileMask, MatchesWholeCharacters) {
  struct Case {
    std::string mask;
    std::string name;
    bool matches;
  };
  // Matching is case sensitive, and "*.*" and "a.*" also match names without a dot. ? and * take
  // whole Shift-JIS characters, so ソ's trail byte never matches the backslash in "*\\*".
  const Case cases[] = {
      {"*.txt", "a.txt", true},        {"*.txt", "a.TXT", false},      {"*.*", "noext", true},
      {"a.*", "a", true},              {"?.txt", "ab.txt", false},     {"a*b*c", "aXbYbc", true},
      {"*", "", true},                 {"?", "", false},               {Sj("?.txt"_sj), Sj("表.txt"_sj), true},
      {Sj("表*"_sj), Sj("表ソ"_sj), true}, {"*\\*", Sj("ソ"_sj), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask + " " + c.name);
    EXPECT_EQ(MatchesFileMask(c.mask, c.name), c.matches);
  }
}

TEST_F(FileCommands, PathCommands) {
  scratch_.Write("work/sub/f.txt", "x");
  struct Case {
    std::string_view command;
    std::vector<std::string> tokens;
    std::string result;
  };
  // 長いファイル名取得 resolves . and .. into an absolute path from the current folder. 短いファイル名取得 gives the
  // same for an existing file and empty text for a missing one. Special folders 36 and 9999 give
  // empty text.
  const Case cases[] = {
      {"パスを切り出す"_sj, {Text("a\\b\\c.txt")}, "a\\b\\"},
      {"ファイル名を切り出す"_sj, {Text("a\\b\\c.txt")}, "c.txt"},
      {"拡張子を切り出す"_sj, {Text("a\\b\\c.txt")}, ".txt"},
      {"拡張子変更"_sj, {Text("c.txt"), Text(".bak")}, "c.bak"},
      {"絶対パス展開"_sj, {Text("..\\c"), Text("/a/b")}, "/a/c"},
      {"長いファイル名取得"_sj, {Text("sub/../sub/./f.txt")}, scratch_.Sjis("work/sub/f.txt")},
      {"短いファイル名取得"_sj, {Text("sub/f.txt")}, scratch_.Sjis("work/sub/f.txt")},
      {"短いファイル名取得"_sj, {Text("none.txt")}, ""},
      {"特殊フォルダ取得"_sj, {Text("5")}, "/home/user/Documents/"},
      {"特殊フォルダ取得"_sj, {Text("36")}, ""},
      {"特殊フォルダ取得"_sj, {Text("9999")}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command));
    Run(c.command, c.tokens);
    EXPECT_EQ(runner_.Result(), c.result);
    EXPECT_EQ(runner_.ResultTag(), "s");
  }
}

// --- Listings -------------------------------------------------------------------------

TEST_F(FileCommands, ListingsBySemicolonPatterns) {
  scratch_.Write("work/b.txt", "");
  scratch_.Write("work/A.txt", "");
  scratch_.Write("work/c.dat", "");
  scratch_.Write("work/.dot", "");
  scratch_.MakeFolder("work/zdir");
  scratch_.MakeFolder("work/.git");
  struct Case {
    std::string_view command;
    const char* patterns;
    const char* result;
  };
  // Names are sorted by byte value, each followed by CRLF. The file listing includes .dot but no
  // folders. An empty pattern between ;; ends the list, so *.dat is never tried. A missing folder
  // gives empty text. The folder listing shows zdir but not .git, and "./" lists like "*".
  const Case cases[] = {
      {"ファイル列挙"_sj, "*", ".dot\r\nA.txt\r\nb.txt\r\nc.dat\r\n"},
      {"ファイル列挙"_sj, "*.txt;*.dat", "A.txt\r\nb.txt\r\nc.dat\r\n"},
      {"ファイル列挙"_sj, "*.txt;;*.dat", "A.txt\r\nb.txt\r\n"},
      {"ファイル列挙"_sj, "nothing/*", ""},
      {"フォルダ列挙"_sj, "*", "zdir\r\n"},
      {"フォルダ列挙"_sj, "./", "zdir\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.patterns);
    Run(c.command, {Text(c.patterns)});
    EXPECT_EQ(runner_.Result(), c.result);
    EXPECT_EQ(runner_.ResultTag(), "s");
  }
  // An empty pattern leaves the result as it was.
  Base().ResultWord->SetValue("before");
  Run("ファイル列挙"_sj, {Text("")});
  EXPECT_EQ(runner_.Result(), "before");
}

TEST_F(FileCommands, RecursiveListingsGoFolderByFolder) {
  scratch_.Write("work/x/b.txt", "");
  scratch_.Write("work/x/a.txt", "");
  scratch_.Write("work/x/sub/c.txt", "");
  scratch_.Write("work/x/sub/deep/d.txt", "");
  scratch_.Write("work/x/sub/e.dat", "");
  scratch_.MakeFolder("work/x/subway");
  // The loop link inside sub leads back to x.
  std::filesystem::create_directory_symlink(scratch_.Native("work/x"), scratch_.Native("work/x/sub/loop"));
  Run("全ファイル列挙"_sj, {Text(" x\\*.txt ")});
  // Spaces are trimmed, a backslash is accepted and results use /. Each folder's matching files
  // are listed, sorted, before its subfolders', and e.dat does not match.
  EXPECT_EQ(runner_.Result(), "x/a.txt\r\nx/b.txt\r\nx/sub/c.txt\r\nx/sub/deep/d.txt\r\n");
  Run("全フォルダ列挙"_sj, {Text("x/sub*")});
  // Folders under x whose names match sub*; deep does not match the pattern.
  EXPECT_EQ(runner_.Result(), "x/sub\r\nx/subway\r\n");
  Run("全フォルダ列挙"_sj, {Text("x/")});
  // A trailing separator lists all folders, level by level. The loop is listed but not entered, or
  // x would repeat without end.
  EXPECT_EQ(runner_.Result(), "x/sub\r\nx/subway\r\nx/sub/deep\r\nx/sub/loop\r\n");
  Run("全ファイル列挙"_sj, {Text("missing/*")});
  EXPECT_EQ(runner_.Result(), "");
}

// --- Backup --------------------------------------------------------------------------------

TEST_F(FileCommands, BackupCopiesOnlyWhatIsNewer) {
  scratch_.Write("work/src/a.txt", "A");
  scratch_.Write("work/src/src/b.txt", "B");  // the source folder's name again, deeper down
  Run("バックアップ"_sj, {Text("src"), Text("dst")});
  // Each copied file is listed with its destination path; src/b.txt keeps the repeated folder
  // name.
  EXPECT_EQ(runner_.Result(), "dst/a.txt\r\ndst/src/b.txt\r\n");
  EXPECT_EQ(scratch_.Read("work/dst/src/b.txt"), "B");

  Run("バックアップ"_sj, {Text("src"), Text("dst")});
  // Nothing is newer, so nothing is copied or listed.
  EXPECT_EQ(runner_.Result(), "");

  scratch_.Write("work/src/a.txt", "A2");
  // The new time is set 5 seconds past the copy's, so a.txt counts as newer however soon after the
  // copy it was rewritten.
  std::filesystem::last_write_time(scratch_.Native("work/src/a.txt"),
                                   std::filesystem::last_write_time(scratch_.Native("work/dst/a.txt")) +
                                       std::chrono::seconds(5));
  // A wildcard source with a destination ending in a separator copies just the newer matches.
  Run("バックアップ"_sj, {Text("src/*.txt"), Text("dst/")});
  EXPECT_EQ(runner_.Result(), "dst/a.txt\r\n");
  EXPECT_EQ(scratch_.Read("work/dst/a.txt"), "A2");

  const std::string error = ErrorOf("バックアップ"_sj, {Text("src"), Text("d*")});
  // A wildcard in the destination is refused.
  EXPECT_TRUE(Contains(error, msg::kBackupWildcardTarget)) << error;
}

// --- Current folder ------------------------------------------------------------------------

TEST_F(FileCommands, WorkingFolder) {
  scratch_.MakeFolder("work/inner");
  // Spaces around the name are trimmed; the folder reported below ends with a separator.
  Run("作業フォルダ変更"_sj, {Text(" inner ")});
  Run("作業ディレクトリ"_sj, {});
  EXPECT_EQ(runner_.Result(), scratch_.Sjis("work/inner/"));
  Run("作業フォルダ"_sj, {Text("..")});
  // Filled from それ: the argument was not given, so the folder is told.
  Base().ArgStack.Push(Sj("それ"_sj));
  Base().ArgOmitted = true;
  // The handler is called directly, with それ on the argument stack and ArgOmitted set. It must take
  // that argument off the stack and report the folder rather than change to それ.
  THashNode* word = Base().Words.Find("作業フォルダ"_sj, true);
  runner_.Form().RunningCommand = word;
  runner_.Form().HandlerOf(static_cast<CmdId>(word->Number))(runner_.Form());
  EXPECT_TRUE(Base().ArgStack.Empty());
  EXPECT_EQ(runner_.Result(), scratch_.Sjis("work/"));

  const std::string error = ErrorOf("作業ディレクトリ変更"_sj, {Text("missing")});
  // The error names the command as called and begins the reason.
  EXPECT_TRUE(Contains(error, "\"作業ディレクトリ変更\"で作業フォルダの変更に失敗。理由は、"_sj)) << error;
}

// --- File handles ----------------------------------------------------------------------------

TEST_F(FileCommands, HandleReadsLinesWithAnyEnding) {
  scratch_.Write("work/lines.txt", "a\r\nb\nc");
  Run("ハンドルを開く"_sj, {"H", Text("lines.txt")});
  // The handle variable holds kHandleValue.
  EXPECT_EQ(runner_.ValueOf("H"), kHandleValue);
  // CRLF, LF and a final line without an ending each end a line; 最後か stays 0 until the last line
  // has been read.
  for (const char* expected : {"a", "b", "c"}) {
    Run("ハンドル最後か"_sj, {"H"});
    EXPECT_EQ(runner_.Result(), "0");
    Run("ハンドルを一行読む"_sj, {"L", "H"});
    EXPECT_EQ(runner_.ValueOf("L"), expected);
  }
  Run("ハンドル最後か"_sj, {"H"});
  EXPECT_EQ(runner_.Result(), "1");
  // Moving to the start makes the next read begin again at the first line.
  Run("ハンドルを先頭に移動"_sj, {"H"});
  Run("ハンドルを一行読む"_sj, {"L", "H"});
  EXPECT_EQ(runner_.ValueOf("L"), "a");
}

TEST_F(FileCommands, HandleLinesAcrossBufferFills) {
  // A double-byte character and a CR LF pair both straddle the end of the
  // first read-ahead block; a NUL ends a line and is passed.
  const std::size_t block = TTextFileStream::kBufferSize;
  const std::string kanji = Sj("表"_sj);
  // The first line is block - 1 x's followed by 表, whose two bytes sit at block - 1 and block;
  // after its CRLF the text is block + 3 bytes long.
  std::string text(block - 1, 'x');
  text += kanji + "\r\n";
  // That gives block - 3 - 1 = block - 4 y's, so the text then ends at 2·block - 1. The CR is the
  // last byte of the second block and the LF the first byte of the third.
  std::string second(block - text.size() % block - 1, 'y');
  text += second + "\r\n" + "z" + std::string(1, '\0') + "end";
  scratch_.Write("work/long.txt", text);
  Run("ハンドルを開く"_sj, {"H", Text("long.txt")});
  const std::string expected[] = {std::string(block - 1, 'x') + kanji, second, "z", "end"};
  for (const std::string& line : expected) {
    Run("ハンドルを一行読む"_sj, {"L", "H"});
    EXPECT_EQ(runner_.ValueOf("L"), line);
  }
  Run("ハンドル最後か"_sj, {"H"});
  EXPECT_EQ(runner_.Result(), "1");
}

TEST_F(FileCommands, HandleWritesAndBinaryAccess) {
  Run("ハンドルを開く"_sj, {"H", Text("new.bin")});  // created when missing
  // Each line write adds CRLF.
  Run("ハンドルへ一行書く"_sj, {Text("one"), "H"});
  Run("ハンドルへ一行書く"_sj, {Text("two"), "H"});
  EXPECT_EQ(scratch_.Read("work/new.bin"), "one\r\ntwo\r\n");

  // Offset 5 lies just past "one\r\n", at the start of "two".
  Run("ハンドルを移動"_sj, {"H", Text("5")});
  Run("ハンドルにバイナリを読む"_sj, {"B", "H", Text("3")});
  EXPECT_EQ(runner_.ValueOf("B"), "two");
  Run("ハンドルを移動"_sj, {"H", Text("8")});
  // From offset 8 only \r\n remain of the 10 bytes.
  Run("ハンドルにバイナリを読む"_sj, {"B", "H", Text("4")});
  EXPECT_EQ(runner_.ValueOf("B"), std::string("\r\n\0\0", 4));  // padded past the end

  Run("ハンドルを最後に移動"_sj, {"H"});
  // "ab" written with length 4 is padded with two NULs: 10 + 4 = 14 bytes.
  Run("ハンドルにバイナリを書く"_sj, {Text("ab"), "H", Text("4")});
  EXPECT_EQ(scratch_.Read("work/new.bin"), std::string("one\r\ntwo\r\nab\0\0", 14));

  // Overwriting bytes the read-ahead block already holds: the next line read
  // sees the new bytes.
  Run("ハンドルを先頭に移動"_sj, {"H"});
  // Reading the first line fills the read-ahead block, which then also holds bytes 5 to 7.
  Run("ハンドルを一行読む"_sj, {"L", "H"});
  Run("ハンドルを移動"_sj, {"H", Text("5")});
  Run("ハンドルにバイナリを書く"_sj, {Text("TWO"), "H", Text("3")});
  Run("ハンドルを移動"_sj, {"H", Text("5")});
  Run("ハンドルを一行読む"_sj, {"L", "H"});
  EXPECT_EQ(runner_.ValueOf("L"), "TWO");
}

TEST_F(FileCommands, HandleErrorsAndClosing) {
  scratch_.Write("work/f.txt", "x");
  Base().Words.Add(std::make_unique<THashNode>("V", "plain", 0, false));
  for (std::string_view command : {"ハンドルを一行読む"_sj, "ハンドルへ一行書く"_sj}) {
    // V is a plain variable holding "plain" and Missing does not exist; both are reported as a
    // missing file named with the handle prefix.
    for (const char* name : {"V", "Missing"}) {
      SCOPED_TRACE(name);
      const std::string error = ErrorOf(command, {"L", name});
      EXPECT_TRUE(Contains(error, Format(msg::kFileMissing, Sj(msg::kHandlePrefix) + name))) << error;
    }
  }
  // Closing V reports the variable as not found, while closing Missing reports nothing.
  EXPECT_TRUE(Contains(ErrorOf("ハンドルを閉じる"_sj, {"V"}), Format(msg::kVariableNotFound, "V")));
  Run("ハンドルを閉じる"_sj, {"Missing"});  // nothing

  // Mode 0 reads but refuses writes, and closing removes R. Mode 2 on a missing file fails without
  // creating it.
  Run("ハンドルを詳しく開く"_sj, {"R", Text("f.txt"), Text("0")});
  Run("ハンドルを一行読む"_sj, {"L", "R"});
  EXPECT_EQ(runner_.ValueOf("L"), "x");
  EXPECT_TRUE(Contains(ErrorOf("ハンドルへ一行書く"_sj, {Text("y"), "R"}), Format(msg::kFileAccessFailed, "f.txt")));
  Run("ハンドルを閉じる"_sj, {"R"});
  EXPECT_EQ(Base().Words.FindScoped("R"), nullptr);
  EXPECT_TRUE(Contains(ErrorOf("ハンドルを詳しく開く"_sj, {"R", Text("none.txt"), Text("2")}),
                       Format(msg::kFileAccessFailed, "none.txt")));
  EXPECT_FALSE(scratch_.Exists("work/none.txt"));

  // The true argument makes RO read-only, as the expected message shows, so a handle cannot be
  // opened into it.
  Base().Words.Add(std::make_unique<THashNode>("RO", "", 0, true));
  EXPECT_TRUE(Contains(ErrorOf("ハンドルを開く"_sj, {"RO", Text("f.txt")}), Format(msg::kReadOnly, "RO")));
}

}  // namespace
