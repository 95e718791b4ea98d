// The security policy: levels, inside and outside the program's folder, answers, the policy file.
#include "core/exec/security_policy.hpp"

#include <gtest/gtest.h>

#include "base/sjis_literal.hpp"
#include "core/exec/messages.hpp"
#include "files_test_support.hpp"
#include "host/application.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

// The program lives in <scratch>/prog/, which is the current folder as
// start-up makes it; <scratch>/other/ and <scratch>/prog2/ lie outside it.
class SecurityPolicy : public ::testing::Test {
 protected:
  // The sibling prog2 starts with "prog" to test prefix matching. Paths given to the policy are in
  // Shift-JIS form (Sjis), the current folder guard takes native ones, and ProgramFolder ends in a
  // separator.
  void SetUp() override {
    scratch_.Write("prog/main.smk", "");
    scratch_.Write("prog/inside.txt", "x");
    scratch_.MakeFolder("prog/sub");
    scratch_.Write("other/outside.txt", "x");
    scratch_.MakeFolder("prog2");
    Base().ProgramPath = scratch_.Sjis("prog/main.smk");
    Base().ProgramFolder = scratch_.Sjis("prog/");
    Base().RuntimeFolder = scratch_.Sjis("runtime/");
    cwd_ = std::make_unique<CurrentFolderGuard>(scratch_.Native("prog"));
  }
  TSoraBase& Base() { return runner_.Base(); }
  ScriptedDialogs& Dialogs() { return runner_.Dialogs(); }
  // Returns true when the access is refused; "message" is the prompt text.
  bool Check(std::string_view path) { return SecurityCheck(runner_.Form(), path, "message"); }
  void Link(const std::string& target, const std::string& link) {
    std::filesystem::create_symlink(target, scratch_.Native(link));
  }

  ScratchFolder scratch_;
  CommandRunner runner_;
  std::unique_ptr<CurrentFolderGuard> cwd_;  // left before the scratch folder goes
};

// In these loops every prompt is answered No, so Asked also ends refused.
enum class Outcome { Allowed, Asked, Refused };

// Every path is crossed with every level. Low allows all of them, mid allows inside and asks
// outside, and high refuses both without asking. Wildcards, even inside the folder, and the folder
// named without its separator count as outside. No case names the policy file, so no message may
// appear.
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
      // Reset so each case sees a fresh No and counts only its own prompts.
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

// At mid the single prompt decides. Yes and no settle this path and keep mid, all yes drops the
// level to low and all no raises it to high. With nothing queued the dialog counts as closed and
// refuses. The offered choices are checked once after the loop.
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

// The first check at mid prompts, and all no raises the level, so the inside file and "*" are
// refused without asking. After all yes, "*" passes silently; two prompts in total show each All
// answer was asked once.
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

// The policy file is refused even at low, whatever its case or folder, including through a link to
// it or a dangling link that names it. Each refusal shows exactly one warning.
TEST_F(SecurityPolicy, ThePolicyFileIsNeverTouched) {
  scratch_.Write("prog/SECURITY.INI", "[main.smk]\r\nsecurity=low\r\n");
  std::filesystem::create_symlink(scratch_.Native("prog/SECURITY.INI"), scratch_.Native("prog/innocent.txt"));
  const std::string paths[] = {
      scratch_.Sjis("prog/SECURITY.INI"),
      "security.ini",
      "sub\\Security.Ini",
      scratch_.Sjis("other/SeCuRiTy.InI"),
      scratch_.Sjis("prog/innocent.txt"),
      // A dangling link would create the policy file where it points.
      scratch_.Sjis("prog/dangling.txt"),
      "dangling.txt",
  };
  // The dangling link points at other/Security.ini, which does not exist.
  Link(scratch_.Native("other/Security.ini"), "prog/dangling.txt");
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

// The file system takes a relative name in the current folder, which
// 作業フォルダ変更 may have moved out of the program's folder.
TEST_F(SecurityPolicy, RelativeNamesAreJudgedInTheCurrentFolder) {
  struct Case {
    const char* path;
    bool inside;
  };
  const Case cases[] = {
      {"new.txt", false},
      {"outside.txt", false},
      {"../prog/new.txt", true},
      {"../prog/sub/", true},
      {"../prog2/new.txt", false},
  };
  // With the current folder moved to other, new.txt resolves outside, while ../prog/… climbs back
  // inside.
  const CurrentFolderGuard moved(scratch_.Native("other"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsInsideProgramFolder(Base(), c.path), c.inside);
  }
}

// A path is judged where its links finally lead, dangling links included:
// writing through them reaches (or creates) the target.
TEST_F(SecurityPolicy, LinksAreJudgedByWhereTheyLead) {
  // Relative link targets such as dangling_out.txt and loop_b resolve against the link's own
  // folder, so chain.txt leads through dangling_out.txt to other/new.txt, and loop_a and loop_b
  // form a cycle.
  Link(scratch_.Native("other/outside.txt"), "prog/to_outside.txt");
  Link(scratch_.Native("other/new.txt"), "prog/dangling_out.txt");
  Link(scratch_.Native("prog/sub/later.txt"), "prog/dangling_in.txt");
  Link("dangling_out.txt", "prog/chain.txt");
  Link(scratch_.Native("other"), "prog/outdir");
  Link(scratch_.Native("prog/inside.txt"), "other/to_inside.txt");
  Link("loop_b", "prog/loop_a");
  Link("loop_a", "prog/loop_b");
  struct Case {
    std::string path;
    bool inside;
  };
  const Case cases[] = {
      {scratch_.Sjis("prog/to_outside.txt"), false},
      {scratch_.Sjis("prog/dangling_out.txt"), false},
      {scratch_.Sjis("prog/dangling_in.txt"), true},
      {scratch_.Sjis("prog/chain.txt"), false},
      {scratch_.Sjis("prog/outdir/x.txt"), false},
      {"outdir/x.txt", false},
      {"outdir/../inside.txt", false},  // ".." of the linked folder: other's parent
      {scratch_.Sjis("other/to_inside.txt"), true},
      {"loop_a", true},  // a cycle is never opened: judged by its own place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Base().SecurityLevel = kSecurityMid;
    Dialogs().prompts.clear();
    Dialogs().answers = {std::string(msg::kSecurityAnswerNo)};
    // At mid with a No queued, an outside judgement means one prompt and a refusal, and an inside
    // one passes silently.
    EXPECT_EQ(Check(c.path), !c.inside);
    EXPECT_EQ(Dialogs().prompts.size(), c.inside ? 0u : 1u);
  }
}

TEST_F(SecurityPolicy, FoldersHoldingThePolicyFile) {
  // The policy file sits two levels down and in other case, so the search must descend and ignore
  // case.
  scratch_.Write("prog/tree/deep/Security.Ini", "");
  scratch_.Write("prog/plain/a.txt", "");
  std::filesystem::create_directory_symlink(scratch_.Native("prog/tree"), scratch_.Native("prog/plain/link"));
  struct Case {
    const char* path;
    bool holds;
  };
  const Case cases[] = {
      {"tree", true},
      {"tree/", true},
      {"tree/deep/SECURITY.INI", true},
      {"plain", false},  // a link inside is not followed: deleting it leaves the target
      {"plain/link", true},  // named itself: judged by the folder it leads to
      {"missing", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HoldsPolicyFile(c.path), c.holds);
  }
}

// One prompt covers the whole group: all inside needs none, and one outside path gives one prompt
// whose Yes allows the call. A policy file among the paths is refused even at low.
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

// With no program folder, even an outside path passes at mid without a prompt.
TEST_F(SecurityPolicy, WithoutAProgramFolderEveryPathIsInside) {
  Base().ProgramFolder.clear();
  Base().SecurityLevel = kSecurityMid;
  EXPECT_FALSE(Check(scratch_.Sjis("other/outside.txt")));
  EXPECT_TRUE(Dialogs().prompts.empty());
}

// A runtime started by a script takes the level from the environment; its
// own command line may raise that level but never lower it, and its policy
// file is not consulted.
TEST(SecurityStartUp, AnInheritedLevelIsAFloor) {
  ScratchFolder scratch;
  // The script writes to the wildcard name a*.txt, which counts as outside, so the result shows
  // the level in force: low writes silently, mid asks and, with no answer queued, writes nothing,
  // and high refuses silently.
  scratch.Write("prog/main.smk", "「x」を「a*.txt」へ書く。\n");
  scratch.Write("prog/SECURITY.INI", "[main.smk]\nsecurity=low\n");
  struct Case {
    const char* name;
    const char* inherited;  // empty: none
    const char* option;     // the -security word, or null
    bool asked;
    bool written;
  };
  const Case cases[] = {
      {"nothing inherited: the policy file's low", "", nullptr, false, true},
      {"inherited mid outranks the policy file", "mid", nullptr, true, false},
      {"inherited high is not lowered", "high", "low", false, false},
      {"inherited low may be raised", "low", "high", false, false},
      {"inherited low", "LOW", nullptr, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file from an earlier case so written reflects this run only; on a missing file
    // remove just returns false.
    std::filesystem::remove(scratch.Native("prog/a*.txt"));
    const EnvironmentGuard inherited("SORAMOKU_SECURITY", c.inherited);
    const CurrentFolderGuard current(scratch.Native());
    std::vector<std::string> arguments{"soramoku"};
    if (c.option) arguments.insert(arguments.end(), {"-security", c.option});
    arguments.push_back(scratch.Sjis("prog/main.smk"));
    ScriptedPlatform platform;
    Application application(platform, arguments, scratch.Native("runtime/soramoku"));
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(platform.dialogs.prompts.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(scratch.Exists("prog/a*.txt"), c.written);
  }
}

// Only the first character counts, without case: l gives low, h gives high, and anything else,
// including empty or a leading space, gives mid.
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

// Each case starts without either file and with 99, a level no case expects, so even a load that
// finds nothing must set mid. The program's copy is read under the program's file name, and a copy
// present there wins even when empty. The runtime's copy needs the whole program path as its
// section.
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
      // 7 is the length of "PROGRAM", which is replaced by the program path.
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
  // The section must match the relative path literally.
  scratch_.Write("runtime/SECURITY.INI", "[prog/main.smk]\r\nsecurity=high\r\n");
  LoadSecurityPolicy(Base());
  EXPECT_EQ(Base().SecurityLevel, kSecurityHigh);
}

TEST_F(SecurityPolicy, TheFirstCheckLoadsThePolicy) {
  scratch_.Write("prog/SECURITY.INI", "[main.smk]\r\nsecurity=high\r\n");
  // The level starts unset; the first check loads the policy before deciding, so the inside file
  // is refused under high.
  ASSERT_EQ(Base().SecurityLevel, kSecurityUnset);
  EXPECT_TRUE(Check(scratch_.Sjis("prog/inside.txt")));
  EXPECT_EQ(Base().SecurityLevel, kSecurityHigh);
}

TEST_F(SecurityPolicy, ShiftJisNamesWithBackslashTrailBytes) {
  // ソ and 表 end in the byte 0x5C; they must not split a name in two.
  scratch_.MakeFolder("prog/ソフト");
  scratch_.MakeFolder("other/表");
  Base().SecurityLevel = kSecurityMid;
  // A Shift-JIS trail byte equal to a backslash must not split the name: both forms stay inside
  // without a prompt, and the outside path through 表 prompts once. In "表SECURITY.INI" no separator
  // exists, while a real backslash makes the last part the policy file.
  EXPECT_FALSE(Check(Base().ProgramFolder + Sj("ソフト/表.txt"_sj)));
  EXPECT_FALSE(Check("ソフト\\表.txt"_sj));
  EXPECT_TRUE(Dialogs().prompts.empty());
  EXPECT_TRUE(Check(scratch_.Sjis("other/") + Sj("表/ソ.txt"_sj)));
  EXPECT_EQ(Dialogs().prompts.size(), 1u);
  EXPECT_FALSE(IsSecurityPolicyFile("表SECURITY.INI"_sj));
  EXPECT_TRUE(IsSecurityPolicyFile("表\\security.ini"_sj));
}

}  // namespace
