// The security policy: levels, inside and outside the program's folder, answers, the policy file.
#include "core/exec/security_policy.hpp"

#include <gtest/gtest.h>

#include "base/sjis_literal.hpp"
#include "core/exec/messages.hpp"
#include "files_test_support.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

// The program lives in <scratch>/prog/; <scratch>/other/ and
// <scratch>/prog2/ lie outside it.
class SecurityPolicy : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.Write("prog/main.smk", "");
    scratch_.Write("prog/inside.txt", "x");
    scratch_.MakeFolder("prog/sub");
    scratch_.Write("other/outside.txt", "x");
    scratch_.MakeFolder("prog2");
    Base().ProgramPath = scratch_.Sjis("prog/main.smk");
    Base().ProgramFolder = scratch_.Sjis("prog/");
    Base().RuntimeFolder = scratch_.Sjis("runtime/");
  }
  TSoraBase& Base() { return runner_.Base(); }
  ScriptedDialogs& Dialogs() { return runner_.Dialogs(); }
  bool Check(std::string_view path) { return SecurityCheck(runner_.Form(), path, "message"); }

  ScratchFolder scratch_;
  CommandRunner runner_;
};

enum class Outcome { Allowed, Asked, Refused };

TEST_F(SecurityPolicy, DecidesByLevelAndPlace) {
  struct Case {
    const char* name;
    std::string path;
    bool inside;
  };
  const Case cases[] = {
      {"existing file inside", scratch_.Sjis("prog/inside.txt"), true},
      {"new file inside", scratch_.Sjis("prog/new.txt"), true},
      {"file in a subfolder", scratch_.Sjis("prog/sub/deep/new.txt"), true},
      {"the folder itself with its separator", scratch_.Sjis("prog/"), true},
      {"relative name", "new.txt", true},
      {"relative name in a subfolder", "sub\\new.txt", true},
      {"relative name climbing out", "../other/new.txt", false},
      {"dot-dot inside an absolute path", scratch_.Sjis("prog/sub/../../other/x.txt"), false},
      {"existing file outside", scratch_.Sjis("other/outside.txt"), false},
      {"sibling folder sharing the prefix", scratch_.Sjis("prog2/x.txt"), false},
      {"the folder named without its separator", scratch_.Sjis("prog"), false},
      {"wildcard inside", scratch_.Sjis("prog/*.txt"), false},
      {"relative wildcard", "*.txt", false},
      {"no single file", "*", false},
  };
  struct Level {
    std::int32_t level;
    Outcome inside;
    Outcome outside;
  };
  const Level levels[] = {
      {kSecurityLow, Outcome::Allowed, Outcome::Allowed},
      {kSecurityMid, Outcome::Allowed, Outcome::Asked},
      {kSecurityHigh, Outcome::Refused, Outcome::Refused},
  };
  for (const Level& level : levels) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level.level));
      Base().SecurityLevel = level.level;
      Dialogs().prompts.clear();
      Dialogs().answers = {std::string(msg::kSecurityAnswerNo)};
      const Outcome expected = c.inside ? level.inside : level.outside;
      const bool refused = Check(c.path);
      EXPECT_EQ(refused, expected != Outcome::Allowed);
      EXPECT_EQ(Dialogs().prompts.size(), expected == Outcome::Asked ? 1u : 0u);
      EXPECT_TRUE(Dialogs().messages.empty());
    }
  }
}

TEST_F(SecurityPolicy, AnswersOfTheConfirmation) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    bool refused;
    std::int32_t level_after;
  };
  const Case cases[] = {
      {"yes", std::string(msg::kSecurityAnswerYes), false, kSecurityMid},
      {"no", std::string(msg::kSecurityAnswerNo), true, kSecurityMid},
      {"all yes", std::string(msg::kSecurityAnswerAllYes), false, kSecurityLow},
      {"all no", std::string(msg::kSecurityAnswerAllNo), true, kSecurityHigh},
      {"closed without a choice", std::nullopt, true, kSecurityMid},
  };
  const std::string outside = scratch_.Sjis("other/outside.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Base().SecurityLevel = kSecurityMid;
    Dialogs().answers.clear();
    if (c.answer) Dialogs().answers.push_back(*c.answer);
    Dialogs().prompts.clear();
    EXPECT_EQ(SecurityCheck(runner_.Form(), outside, "書き込みます。"_sj), c.refused);
    ASSERT_EQ(Dialogs().prompts.size(), 1u);
    EXPECT_EQ(Dialogs().prompts[0], "書き込みます。"_sj);
    EXPECT_EQ(Base().SecurityLevel, c.level_after);
  }
  EXPECT_EQ(Dialogs().offered, (std::vector<std::string>{Sj("はい"_sj), Sj("いいえ"_sj), Sj("全てはい"_sj), Sj("全ていいえ"_sj)}));
}

TEST_F(SecurityPolicy, AllAnswersHoldForTheRestOfTheRun) {
  Base().SecurityLevel = kSecurityMid;
  Dialogs().answers = {std::string(msg::kSecurityAnswerAllNo)};
  EXPECT_TRUE(Check(scratch_.Sjis("other/a.txt")));
  EXPECT_TRUE(Check(scratch_.Sjis("prog/inside.txt")));
  EXPECT_TRUE(Check("*"));

  Base().SecurityLevel = kSecurityMid;
  Dialogs().answers = {std::string(msg::kSecurityAnswerAllYes)};
  EXPECT_FALSE(Check(scratch_.Sjis("other/a.txt")));
  EXPECT_FALSE(Check("*"));
  EXPECT_EQ(Dialogs().prompts.size(), 2u);
}

TEST_F(SecurityPolicy, ThePolicyFileIsNeverTouched) {
  scratch_.Write("prog/SECURITY.INI", "[main.smk]\r\nsecurity=low\r\n");
  std::filesystem::create_symlink(scratch_.Native("prog/SECURITY.INI"), scratch_.Native("prog/innocent.txt"));
  const std::string paths[] = {
      scratch_.Sjis("prog/SECURITY.INI"),
      "security.ini",
      "sub\\Security.Ini",
      scratch_.Sjis("other/SeCuRiTy.InI"),
      scratch_.Sjis("prog/innocent.txt"),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Base().SecurityLevel = kSecurityLow;
    Dialogs().messages.clear();
    EXPECT_TRUE(Check(path));
    ASSERT_EQ(Dialogs().messages.size(), 1u);
    EXPECT_EQ(Dialogs().messages[0].text, "このプログラムは、\"SECURITY.INI\"を、操作出来ません！"_sj);
    EXPECT_EQ(Dialogs().messages[0].caption, "セキュリティの警告"_sj);
    EXPECT_EQ(Dialogs().messages[0].icon, MessageIcon::Warning);
  }
  // A name that merely contains it is an ordinary file.
  EXPECT_FALSE(Check("SECURITY.INI.bak"));
}

TEST_F(SecurityPolicy, SeveralPathsAreConfirmedOnce) {
  Base().SecurityLevel = kSecurityMid;
  Dialogs().answers = {std::string(msg::kSecurityAnswerYes)};
  const std::string inside_only[] = {scratch_.Sjis("prog/a.txt"), "b.txt"};
  EXPECT_FALSE(SecurityCheckPaths(runner_.Form(), inside_only, "m"));
  EXPECT_TRUE(Dialogs().prompts.empty());
  const std::string leaving[] = {scratch_.Sjis("prog/a.txt"), scratch_.Sjis("other/a.txt")};
  EXPECT_FALSE(SecurityCheckPaths(runner_.Form(), leaving, "m"));
  EXPECT_EQ(Dialogs().prompts.size(), 1u);
  const std::string onto_policy[] = {scratch_.Sjis("prog/a.txt"), scratch_.Sjis("prog/SECURITY.INI")};
  Base().SecurityLevel = kSecurityLow;
  EXPECT_TRUE(SecurityCheckPaths(runner_.Form(), onto_policy, "m"));
}

TEST_F(SecurityPolicy, WithoutAProgramFolderEveryPathIsInside) {
  Base().ProgramFolder.clear();
  Base().SecurityLevel = kSecurityMid;
  EXPECT_FALSE(Check(scratch_.Sjis("other/outside.txt")));
  EXPECT_TRUE(Dialogs().prompts.empty());
}

TEST(SecurityPolicyValue, FirstLetterSelectsTheLevel) {
  struct Case {
    const char* value;
    std::int32_t level;
  };
  const Case cases[] = {{"low", kSecurityLow},   {"Low", kSecurityLow},   {"l", kSecurityLow},
                        {"high", kSecurityHigh}, {"hIgh", kSecurityHigh}, {"mid", kSecurityMid},
                        {"Medium", kSecurityMid}, {"x", kSecurityMid},    {"", kSecurityMid},
                        {" low", kSecurityMid}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SecurityLevelFromPolicyValue(c.value), c.level);
  }
}

TEST_F(SecurityPolicy, LoadsTheFileBesideTheProgramOrTheRuntime) {
  struct Case {
    const char* name;
    const char* program_file;  // SECURITY.INI beside the program, or null
    const char* runtime_file;  // SECURITY.INI beside the runtime, or null
    std::int32_t level;
  };
  const Case cases[] = {
      {"no file anywhere", nullptr, nullptr, kSecurityMid},
      {"section of the program's file name", "[main.smk]\r\nsecurity=high\r\n", nullptr, kSecurityHigh},
      {"names compare without case", "[MAIN.SMK]\r\nSecurity = Low\r\n", nullptr, kSecurityLow},
      {"another program's section", "[other.smk]\r\nsecurity=low\r\n", nullptr, kSecurityMid},
      {"missing key", "[main.smk]\r\nlevel=low\r\n", nullptr, kSecurityMid},
      {"quoted value", "[main.smk]\nsecurity=\"high\"\n", nullptr, kSecurityHigh},
      {"the program's copy wins", "[main.smk]\r\nsecurity=high\r\n", "[PROGRAM]\r\nsecurity=low\r\n", kSecurityHigh},
      {"an empty program copy still wins", "", "[PROGRAM]\r\nsecurity=low\r\n", kSecurityMid},
      {"runtime copy: section of the whole program path", nullptr, "[PROGRAM]\r\nsecurity=low\r\n", kSecurityLow},
      {"runtime copy: the file name alone is not enough", nullptr, "[main.smk]\r\nsecurity=low\r\n", kSecurityMid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(scratch_.Native("prog/SECURITY.INI"));
    std::filesystem::remove(scratch_.Native("runtime/SECURITY.INI"));
    if (c.program_file) scratch_.Write("prog/SECURITY.INI", c.program_file);
    if (c.runtime_file) {
      std::string text = c.runtime_file;
      if (const std::size_t at = text.find("PROGRAM"); at != std::string::npos) text.replace(at, 7, Base().ProgramPath);
      scratch_.Write("runtime/SECURITY.INI", text);
    }
    Base().SecurityLevel = 99;
    LoadSecurityPolicy(Base());
    EXPECT_EQ(Base().SecurityLevel, c.level);
  }
}

TEST_F(SecurityPolicy, ARelativeProgramPathNamesTheRuntimeSection) {
  // The program path stays exactly as given on the command line.
  Base().ProgramPath = "prog/main.smk";
  scratch_.Write("runtime/SECURITY.INI", "[prog/main.smk]\r\nsecurity=high\r\n");
  LoadSecurityPolicy(Base());
  EXPECT_EQ(Base().SecurityLevel, kSecurityHigh);
}

TEST_F(SecurityPolicy, TheFirstCheckLoadsThePolicy) {
  scratch_.Write("prog/SECURITY.INI", "[main.smk]\r\nsecurity=high\r\n");
  ASSERT_EQ(Base().SecurityLevel, kSecurityUnset);
  EXPECT_TRUE(Check(scratch_.Sjis("prog/inside.txt")));
  EXPECT_EQ(Base().SecurityLevel, kSecurityHigh);
}

TEST_F(SecurityPolicy, ShiftJisNamesWithBackslashTrailBytes) {
  // ソ and 表 end in the byte 0x5C; they must not split a name in two.
  scratch_.MakeFolder("prog/ソフト");
  scratch_.MakeFolder("other/表");
  Base().SecurityLevel = kSecurityMid;
  EXPECT_FALSE(Check(Base().ProgramFolder + Sj("ソフト/表.txt"_sj)));
  EXPECT_FALSE(Check("ソフト\\表.txt"_sj));
  EXPECT_TRUE(Dialogs().prompts.empty());
  EXPECT_TRUE(Check(scratch_.Sjis("other/") + Sj("表/ソ.txt"_sj)));
  EXPECT_EQ(Dialogs().prompts.size(), 1u);
  EXPECT_FALSE(IsSecurityPolicyFile("表SECURITY.INI"_sj));
  EXPECT_TRUE(IsSecurityPolicyFile("表\\security.ini"_sj));
}

}  // namespace
