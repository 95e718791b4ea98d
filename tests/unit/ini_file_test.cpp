// INI files: finding and changing keys in the text, the file on disk, and the INI commands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "files_test_support.hpp"
#include "lib/data/ini_file.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

// --- Reading keys ------------------------------------------------------------------

TEST(IniText, FindsValuesAsTheFormatReadsThem) {
  // The text covers keys before any section, comments, padding, quotes, an empty value, a repeated
  // section and a repeated key. It also has a section named with two double-byte characters whose
  // trail bytes are 5C and 5D; the second of these is the byte of "]".
  const std::string text = Sj(
      "top=before any section\r\n"
      "[Main]\r\n"
      "; name=commented out\r\n"
      "  Name  =  Taro  \r\n"
      "quoted=\"  padded  \"\r\n"
      "single='x'\r\n"
      "half=\"open\r\n"
      "empty=\r\n"
      "eq=a=b\r\n"
      "[ Other ]\r\n"
      "name=other section\r\n"
      "[main]\r\n"
      "late=from the repeated section\r\n"
      "Name=shadowed by the first\r\n"
      "[表ゾ]\r\n"
      "ソ=trail bytes 5C and 5D\r\n"
      "[tail] ; comment\r\n"
      "k=v"_sj);
  struct Case {
    const char* name;
    std::string section;
    std::string key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"keys before the first section belong to none", "", "top", std::nullopt},
      {"blanks around names and values are trimmed", "Main", "Name", "Taro"},
      {"names ignore letter case", "MAIN", "NAME", "Taro"},
      {"a comment line is no key", "Main", "; name", std::nullopt},
      {"one pair of double quotes is removed", "Main", "quoted", "  padded  "},
      {"one pair of single quotes is removed", "Main", "single", "x"},
      {"an unmatched quote stays", "Main", "half", "\"open"},
      {"an empty value is found", "Main", "empty", ""},
      {"the value runs from the first =", "Main", "eq", "a=b"},
      {"a section name is trimmed inside its brackets", "other", "name", "other section"},
      {"a repeated section is read as the first", "Main", "late", "from the repeated section"},
      {"the first of two equal keys wins", "main", "name", "Taro"},
      {"a missing key", "Main", "missing", std::nullopt},
      {"a missing section", "None", "name", std::nullopt},
      {"a double-byte \"]\" does not end a section name", Sj("表ゾ"_sj), Sj("ソ"_sj), "trail bytes 5C and 5D"},
      {"a comment may follow a section name", "tail", "k", "v"},
  };
  // FindValue gives nullopt for a key or section it cannot find, but an empty string for a key
  // with an empty value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ini::FindValue(text, c.section, c.key), c.value);
  }
}

TEST(IniText, IgnoresAUtf8MarkBeforeTheFirstSection) {
  // The file opens with a UTF-8 byte order mark and uses bare LF line ends, and the section must
  // still be found.
  EXPECT_EQ(ini::FindValue("\xEF\xBB\xBF[a]\nk=v\n", "a", "k"), "v");
}

// --- Changing keys -----------------------------------------------------------------

TEST(IniText, ChangesOnlyTheLineConcerned) {
  struct Case {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
  };
  // WithValue returns the whole text with one change. It keeps the text's line-end style, puts new
  // keys after the last key of their section, and adds a blank line before a new section.
  const Case cases[] = {
      {"an existing key keeps its spelling, blanks and comments around it",
       "; settings\r\n[Main]\r\n  Name = old  \r\n; note\r\nx=1\r\n", "main", "NAME", "new",
       "; settings\r\n[Main]\r\n  Name = new\r\n; note\r\nx=1\r\n"},
      {"a new key goes after the last key of its section",
       "[a]\r\nk=1\r\n\r\n; about b\r\n[b]\r\nk=2\r\n", "a", "n", "v",
       "[a]\r\nk=1\r\nn=v\r\n\r\n; about b\r\n[b]\r\nk=2\r\n"},
      {"a new key in an empty section goes under its name", "[a]\r\n[b]\r\n", "a", "k", "v",
       "[a]\r\nk=v\r\n[b]\r\n"},
      {"a new section follows a blank line", "[a]\r\nk=1\r\n", "b", "k", "2", "[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n"},
      {"an empty text gets its first section", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"a file without a last line end gets one", "[a]\r\nk=1", "a", "n", "2", "[a]\r\nk=1\r\nn=2\r\n"},
      {"LF files stay LF", "[a]\nk=1\n", "b", "k", "2", "[a]\nk=1\n\n[b]\nk=2\n"},
      {"a repeated key changes where it is read", "[a]\nk=1\n[a]\nk=2\n", "a", "k", "3", "[a]\nk=3\n[a]\nk=2\n"},
      {"values that reading would trim are quoted", "[a]\r\n", "a", "k", " x ", "[a]\r\nk=\" x \"\r\n"},
      {"values in quotes of their own are quoted again", "", "a", "k", "'q'", "[a]\r\nk=\"'q'\"\r\n"},
      {"Shift-JIS bytes stay as they are", Sj("[表]\r\nソ=古い\r\n"_sj), Sj("表"_sj), Sj("ソ"_sj), Sj("新しい"_sj),
       Sj("[表]\r\nソ=新しい\r\n"_sj)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ini::WithValue(c.before, c.section, c.key, c.value), c.after);
  }
}

TEST(IniText, WrittenValuesReadBackUnchanged) {
  // The string with a NUL byte gets an explicit length of 8; otherwise the string would stop at
  // the NUL.
  const std::string values[] = {"", " ", "\"", "\"\"", "'a'", " lead", "trail\t", "a=b", "; not a comment",
                                "[x]", Sj("ソ表ゾ"_sj), std::string("nul\0byte", 8)};
  std::string text = "[s]\r\nother=1\r\n";
  // Each value overwrites the same key in the text left by the one before, so earlier writes must
  // not disturb later reads or the neighbouring key "other".
  for (const auto& value : values) {
    SCOPED_TRACE(value);
    const std::optional<std::string> changed = ini::WithValue(text, "s", "k", value);
    ASSERT_TRUE(changed);
    EXPECT_EQ(ini::FindValue(*changed, "s", "k"), value);
    EXPECT_EQ(ini::FindValue(*changed, "s", "other"), "1");
    text = *changed;
  }
}

TEST(IniText, RefusesWhatWouldChangeOtherKeys) {
  struct Case {
    const char* name;
    std::string section;
    std::string key;
    std::string value;
  };
  const Case cases[] = {
      {"a line break in the value", "s", "k", "a\r\nevil=1"},
      {"a lone LF in the value", "s", "k", "a\nb"},
      {"a line break in the section", "s]\r\n[t", "k", "v"},
      {"a line break in the key", "s", "k\nx", "v"},
      {"= in the key", "s", "a=b", "v"},
      {"a key that reads as a section", "s", "[t]", "v"},
      {"a key that reads as a comment", "s", ";k", "v"},
      {"a lone lead byte that would swallow the closing bracket", "t\x81", "k", "v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case would add or hide a line, section or key when read back, so WithValue returns
    // nullopt rather than a changed text.
    EXPECT_EQ(ini::WithValue("[s]\r\nk=1\r\n", c.section, c.key, c.value), std::nullopt);
  }
}

// --- The file on disk ----------------------------------------------------------------

TEST(IniFile, ReadsAMissingFileAsEmptyAndFailsOnAFolder) {
  ScratchFolder scratch;
  // A missing file reads as ok with nothing found, but a folder of the same name fails both
  // reading and writing.
  const IniRead missing = TIniFile(scratch.Native("none.ini")).Read("s", "k");
  EXPECT_TRUE(missing.ok);
  EXPECT_FALSE(missing.found);
  scratch.MakeFolder("dir.ini");
  EXPECT_FALSE(TIniFile(scratch.Native("dir.ini")).Read("s", "k").ok);
  EXPECT_FALSE(TIniFile(scratch.Native("dir.ini")).Write("s", "k", "v"));
}

TEST(IniFile, ReplacesTheFileAndKeepsItsPermissionsAndLinks) {
  ScratchFolder scratch;
  scratch.Write("real.ini", "; keep me\n[s]\nk=1\n");
  chmod(scratch.Native("real.ini").c_str(), 0640);
  std::filesystem::create_symlink(scratch.Native("real.ini"), scratch.Native("link.ini"));
  // The write goes through the link: the link stays a link, and the target gets the new text and
  // keeps its 0640 mode.
  ASSERT_TRUE(TIniFile(scratch.Native("link.ini")).Write("s", "k", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(scratch.Native("link.ini")));
  EXPECT_EQ(scratch.Read("real.ini"), "; keep me\n[s]\nk=2\n");
  struct stat info {};
  ASSERT_EQ(stat(scratch.Native("real.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Native()), std::filesystem::directory_iterator()), 2);
}

TEST(IniFile, KeepsTheWindowPlacement) {
  ScratchFolder scratch;
  const TIniFile file(scratch.Native("w.ini"));
  ASSERT_TRUE(SaveWindowPlacement(file, "frmSora", {2, 10, 20, 300, 400}));
  // Keys are written in the order state, top, left, height, width, with CRLF line ends.
  EXPECT_EQ(scratch.Read("w.ini"), "[frmSora]\r\nstate=2\r\ntop=10\r\nleft=20\r\nheight=300\r\nwidth=400\r\n");

  // Missing or broken keys keep the window's current values.
  scratch.Write("partial.ini", "[frmSora]\r\ntop=5\r\nleft=x\r\n");
  const std::optional<WindowPlacement> loaded =
      LoadWindowPlacement(TIniFile(scratch.Native("partial.ini")), "frmsora", {1, 1, 2, 3, 4});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->state, 1);
  EXPECT_EQ(loaded->top, 5);
  EXPECT_EQ(loaded->left, 2);
  EXPECT_EQ(loaded->height, 3);
  EXPECT_EQ(loaded->width, 4);
}

// --- The commands --------------------------------------------------------------------

// The program lives in <scratch>/prog/, the current folder is <scratch>/work/.
class IniCommands : public ::testing::Test {
 protected:
  // Members are initialised in declaration order. The scratch folder exists first, made_ creates
  // prog and work, and only then does cwd_ move into work. Destruction runs in reverse, so the
  // runner goes first, the old folder is restored next, and the scratch folder is removed last.
  IniCommands() : made_(MakeFolders(scratch_)), cwd_(scratch_.Native("work")) {
    Base().ProgramPath = scratch_.Sjis("prog/main.smk");
    Base().ProgramFolder = scratch_.Sjis("prog/");
    Base().SecurityLevel = kSecurityLow;
  }
  // Closes whatever INI file the test left open, before the members are torn down.
  ~IniCommands() override { Run("INIファイル閉じる"_sj, {}); }
  // Returns true only so the folders can be made from the member initialiser list.
  static bool MakeFolders(const ScratchFolder& scratch) {
    scratch.MakeFolder("prog");
    scratch.MakeFolder("work");
    return true;
  }
  TSoraBase& Base() { return runner_.Base(); }
  void Run(std::string_view name, const std::vector<std::string>& tokens) { runner_.Run(name, tokens); }
  std::string ErrorOf(std::string_view name, const std::vector<std::string>& tokens) {
    return runner_.ErrorOf(name, tokens);
  }
  void Open(const std::string& name) { Run("INIファイル開く"_sj, {Text(name)}); }
  void Write(const std::string& value, const std::string& section, const std::string& key) {
    Run("INIファイル書く"_sj, {Text(value), Text(section), Text(key)});
  }
  void Read(const std::string& variable, const std::string& section, const std::string& key) {
    // The variable goes in as a bare name, which the command treats as a word, while section and
    // key are literals.
    Run("INIファイル読む"_sj, {variable, Text(section), Text(key)});
  }

  ScratchFolder scratch_;
  bool made_;
  CurrentFolderGuard cwd_;
  CommandRunner runner_;
};

TEST_F(IniCommands, WritesAndReadsInTheCurrentFolder) {
  // A relative name resolves against the current folder, work, not the program folder, and opening
  // makes the file if it is missing.
  Open("app.ini");
  EXPECT_TRUE(scratch_.Exists("work/app.ini"));
  Write(Sj("値ソ"_sj), Sj("設定"_sj), "name");
  Write("0123", Sj("設定"_sj), "number");
  EXPECT_EQ(scratch_.Read("work/app.ini"), Sj("[設定]\r\nname=値ソ\r\nnumber=0123\r\n"_sj));

  struct Case {
    const char* key;
    std::string value;
    const char* tag;
  };
  // A missing key leaves A empty with an empty type tag.
  const Case cases[] = {{"name", Sj("値ソ"_sj), "s"}, {"number", "0123", "e"}, {"missing", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Read("A", Sj("設定"_sj), c.key);
    EXPECT_EQ(runner_.ValueOf("A"), c.value);
    EXPECT_EQ(Base().Words.FindScoped("A")->TypeTag, c.tag);
  }
}

TEST_F(IniCommands, OpensAbsoluteNamesAsGiven) {
  scratch_.Write("other/x.ini", "[s]\r\nk=there\r\n");
  Open(scratch_.Sjis("other/x.ini"));
  Read("A", "s", "k");
  EXPECT_EQ(runner_.ValueOf("A"), "there");
}

TEST_F(IniCommands, ReportsTheErrorsOfTheFamily) {
  // The message names the absolute Shift-JIS path, which is the relative name joined to work.
  const std::string access_failed = Format(msg::kFileAccessFailed, scratch_.Sjis("work/no/such/folder.ini"));
  struct Case {
    const char* name;
    std::string_view command;
    std::vector<std::string> tokens;
    std::string message;
  };
  // The policy file is refused whatever its letter case and whatever folder it is named in.
  const Case cases[] = {
      {"the policy file in any case", "INIファイル開く"_sj, {Text("sub/Security.Ini")}, Sj(msg::kPolicyFileNotOpenable)},
      {"an empty name", "INIファイル開く"_sj, {Text("")}, Format(msg::kArgumentError, CommandName(runner_, "INIファイル開く"_sj))},
      {"a file that cannot be made", "INIファイル開く"_sj, {Text("no/such/folder.ini")}, access_failed},
      {"writing with nothing open", "INIファイル書く"_sj, {Text("v"), Text("s"), Text("k")},
       Format(msg::kIniNotOpen, CommandName(runner_, "INIファイル書く"_sj))},
      {"reading with nothing open", "INIファイル読む"_sj, {"A", Text("s"), Text("k")},
       Format(msg::kIniNotOpen, CommandName(runner_, "INIファイル読む"_sj))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = ErrorOf(c.command, c.tokens);
    EXPECT_TRUE(Contains(error, c.message)) << error;
  }
}

TEST_F(IniCommands, AFailedOpenLeavesNothingOpen) {
  Open("first.ini");
  // The empty name fails after first.ini was open, and the next write must find nothing open.
  ErrorOf("INIファイル開く"_sj, {Text("")});
  EXPECT_TRUE(Contains(ErrorOf("INIファイル書く"_sj, {Text("v"), Text("s"), Text("k")}),
                       Format(msg::kIniNotOpen, CommandName(runner_, "INIファイル書く"_sj))));
}

TEST_F(IniCommands, AWriteThatWouldAddLinesFails) {
  Open("app.ini");
  Write("1", "s", "k");
  // The line break would add a key, so the write fails with the file, key and section in the
  // message, and the file keeps k=1.
  const std::string error = ErrorOf("INIファイル書く"_sj, {Text("2\r\nevil=1"), Text("s"), Text("k")});
  EXPECT_TRUE(Contains(error, Format(msg::kIniWriteFailed, scratch_.Sjis("work/app.ini"), "k", "s"))) << error;
  EXPECT_EQ(scratch_.Read("work/app.ini"), "[s]\r\nk=1\r\n");
}

TEST_F(IniCommands, AReadThatCannotReadTheFileFails) {
  Open("app.ini");
  std::filesystem::remove(scratch_.Native("work/app.ini"));
  // A folder now stands where the file was, so reading it fails.
  scratch_.MakeFolder("work/app.ini");
  const std::string error = ErrorOf("INIファイル読む"_sj, {"A", Text("s"), Text("k")});
  EXPECT_TRUE(Contains(error, Format(msg::kIniWriteFailed, scratch_.Sjis("work/app.ini"), "k", "s"))) << error;
}

TEST_F(IniCommands, AsksBeforeMakingOrChangingAFileOutsideTheProgramFolder) {
  Base().SecurityLevel = kSecurityMid;
  const std::string path = scratch_.Sjis("work/new.ini");

  // At the middle level, answering No to the creation question leaves no file and nothing open.
  runner_.Dialogs().answers = {Sj(msg::kSecurityAnswerNo)};
  Open("new.ini");
  EXPECT_FALSE(scratch_.Exists("work/new.ini"));
  ASSERT_EQ(runner_.Dialogs().prompts.size(), 1u);
  EXPECT_EQ(runner_.Dialogs().prompts[0], Format(msg::kConfirmCreateIni, path));
  EXPECT_TRUE(Contains(ErrorOf("INIファイル書く"_sj, {Text("v"), Text("s"), Text("k")}),
                       Format(msg::kIniNotOpen, CommandName(runner_, "INIファイル書く"_sj))));

  // The first answer allows creating the file and the second refuses the write. That leaves an
  // empty file and three prompts in all: the refused creation, the allowed one and the write.
  runner_.Dialogs().answers = {Sj(msg::kSecurityAnswerYes), Sj(msg::kSecurityAnswerNo)};
  Open("new.ini");
  Write("v", Sj("節"_sj), "k");
  EXPECT_EQ(scratch_.Read("work/new.ini"), "");
  ASSERT_EQ(runner_.Dialogs().prompts.size(), 3u);
  EXPECT_EQ(runner_.Dialogs().prompts[2], Format(msg::kConfirmWriteIni, path, "節"_sj, "k"));

  // An existing file opens without a question.
  runner_.Dialogs().prompts.clear();
  Open("new.ini");
  EXPECT_TRUE(runner_.Dialogs().prompts.empty());
}

TEST_F(IniCommands, TheHighLevelNeitherReadsNorWrites) {
  scratch_.Write("work/app.ini", "[s]\r\nk=stored\r\n");
  Open("app.ini");
  // At the high level, reading leaves A with its old value and the result empty, and writing
  // leaves the file as it was, all without raising an error.
  Base().SecurityLevel = kSecurityHigh;
  Base().Words.Add(std::make_unique<THashNode>("A", "kept", 0, false));
  Base().ResultWord->SetValue("before");
  Read("A", "s", "k");
  EXPECT_EQ(runner_.ValueOf("A"), "kept");
  EXPECT_EQ(runner_.Result(), "");
  Write("changed", "s", "k");
  EXPECT_EQ(scratch_.Read("work/app.ini"), "[s]\r\nk=stored\r\n");
  // Nothing open: still silent at the high level.
  Run("INIファイル閉じる"_sj, {});
  Write("changed", "s", "k");
}

TEST_F(IniCommands, TheWindowRecordNeedsAWindow) {
  // An empty name does nothing, as on the desktop.
  Run("フォームの位置記録"_sj, {Text("")});
  for (const std::string_view command : {"フォームの位置記録"_sj, "フォームの位置復元"_sj}) {
    SCOPED_TRACE(Sj(command));
    const std::string error = ErrorOf(command, {Text("w.ini")});
    EXPECT_TRUE(Contains(error, Format(msg::kNoMainWindow, CommandName(runner_, command)))) << error;
  }
  EXPECT_FALSE(scratch_.Exists("work/w.ini"));
}

}  // namespace
