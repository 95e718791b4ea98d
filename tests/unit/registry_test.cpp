// Registration of all built-in words.
#include <gtest/gtest.h>

#include <set>

#include "base/sjis_literal.hpp"
#include "core/exec/arg_template.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/registry.hpp"
#include "core/exec/system_variable_table.hpp"
#include "host/command_families.hpp"

using namespace sora;

// CheckCommandTables returns one text per problem, and each becomes a separate non-fatal failure,
// so a single run reports every inconsistency across all families.
TEST(Registry, TablesAreConsistent) {
  const auto problems = CheckCommandTables(AllCommandFamilies());
  for (const auto& problem : problems) ADD_FAILURE() << problem;
}

// Rows are counted one by one, but their ids go into a set, so rows that share a CmdId count once:
// 611 names collapse to 579 ids. The system variable table is pinned at 140 entries.
TEST(Registry, SixHundredElevenNamesLeadToFiveHundredSeventyNineIds) {
  std::size_t names = 0;
  std::set<CmdId> ids;
  for (const CommandFamily* family : AllCommandFamilies()) {
    for (const CommandDef& row : family->commands) {
      ++names;
      ids.insert(row.id);
    }
  }
  EXPECT_EQ(names, 611u);
  EXPECT_EQ(ids.size(), 579u);
  EXPECT_EQ(kSystemVariables.size(), 140u);
}

// insert().second is false on a repeated number, so a duplicate fails and names itself; every
// number must also lie in 0..255.
TEST(Registry, ManagementNumbersAreUnique) {
  std::set<int> numbers;
  for (const SystemVariableDef& def : kSystemVariables) {
    EXPECT_TRUE(numbers.insert(def.managementNumber).second) << def.managementNumber;
    EXPECT_GE(def.managementNumber, 0);
    EXPECT_LE(def.managementNumber, 255);
  }
}

// A slot with no particle, as in "? , ?から", gives an empty string. The empty template gives no
// slots. A template without "?" still gives one particle, and spaces after a comma are dropped.
TEST(ArgTemplate, SplitsSlotsIntoParticles) {
  struct Case { std::string_view text; std::vector<std::string_view> particles; };
  const Case cases[] = {
      {"", {}},
      {"?を,?に"_sj, {"を"_sj, "に"_sj}},
      {"? , ?から"_sj, {"", "から"_sj}},
      {"へ"_sj, {"へ"_sj}},
      {"?を, ?へ"_sj, {"を"_sj, "へ"_sj}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SlotParticles(c.text), c.particles);
  }
  // An empty slot between two commas makes the template malformed.
  EXPECT_FALSE(IsWellFormedTemplate("?を,,?に"_sj));
}

class RegisteredWords : public ::testing::Test {
 protected:
  void SetUp() override {
    // The arguments are set before RegisterAll, because コマンドライン引数 is expected to hold those after
    // the first, joined with CR LF.
    form.Base().Arguments = {"/usr/bin/soramoku", "a.smk", "b.smk"};
    RegisterAll(form, AllCommandFamilies());
  }
  // The platform is declared before the form, so it is built first and the form receives a live
  // reference.
  std::unique_ptr<Platform> platform = CreateHeadlessPlatform();
  TfrmSora form{*platform};
};

TEST_F(RegisteredWords, CommandsAreStoredUnderTheirStems) {
  THashSo& words = form.Base().Words;
  struct Case { std::string_view lookup; bool normalise; };
  // Only 言って is looked up with normalisation, and it must reach the stored stem 言; the others are
  // stored names.
  const Case found[] = {{"言"_sj, false}, {"言って"_sj, true}, {"終"_sj, false}, {"おわり"_sj, false},
                        {"おわる"_sj, false}, {"繰返"_sj, false}};
  for (const auto& c : found) {
    SCOPED_TRACE(c.lookup);
    const THashNode* word = words.Find(c.lookup, c.normalise);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->Kind, kCommandWord);
    EXPECT_TRUE(word->Reserved);
  }
  // Equal Number means 終 and おわり lead to one command id.
  EXPECT_EQ(words.Find("終"_sj)->Number, words.Find("おわり"_sj)->Number);
  EXPECT_EQ(words.Find("言"_sj)->Template, "?と"_sj);
}

// Every system variable is a non-command variable word whose Number is -1, while the value, tag
// and Reserved flag differ per variable; そして has an empty value and tag.
TEST_F(RegisteredWords, SystemVariablesCarryTheirValuesAndAccess) {
  THashSo& words = form.Base().Words;
  struct Case { std::string_view name; std::string_view value; std::string_view tag; bool reserved; };
  const Case cases[] = {
      {"改行"_sj, "\r\n", "s", false},
      {"回数"_sj, "0", "e", true},
      {"そらもくバージョン"_sj, "1.85b", "s", false},
      {"コマンドライン引数"_sj, "a.smk\r\nb.smk", "s", true},
      {"デスクトップの幅"_sj, "1024", "e", false},
      {"文字書体"_sj, "ＭＳ ゴシック"_sj, "s", false},
      {"そして"_sj, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const THashNode* word = words.Find(c.name);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->Kind, kVariableWord);
    EXPECT_EQ(word->Value(), c.value);
    EXPECT_EQ(word->TypeTag, c.tag);
    EXPECT_EQ(word->Reserved, c.reserved);
    EXPECT_EQ(word->Number, -1);
  }
  const THashNode* mothership = words.Find("母艦"_sj);
  ASSERT_NE(mothership, nullptr);
  EXPECT_EQ(mothership->Kind, kPartWord);
  EXPECT_EQ(mothership->TypeTag, "メインフォーム"_sj);
  // The result word must be the very node stored as それ, compared by pointer.
  EXPECT_EQ(form.Base().ResultWord, words.Find("それ"_sj));
  EXPECT_EQ(form.Base().SoWord->Number, -1);
}

// A row without a handler (a command not built yet) raises the
// not-implemented error naming the command, whatever the family.
TEST(Registry, AnUnbuiltCommandFailsHonestly) {
  // The rows are static so the family's view of them stays valid. The last field, the handler, is
  // null, yet registration must still store the word so the lookup below succeeds.
  static const CommandDef kRows[] = {{"試作命令"_sj, ""_sj, CmdId::CaptureWindow, nullptr}};
  static const CommandFamily kFamily{"作りかけの命令"_sj, kRows};
  const CommandFamily* const families[] = {&kFamily};
  const std::unique_ptr<Platform> platform = CreateHeadlessPlatform();
  TfrmSora form{*platform};
  RegisterAll(form, families);
  const THashNode* word = form.Base().Words.Find("試作命令"_sj);
  ASSERT_NE(word, nullptr);
  form.RunningCommand = word;
  try {
    // For a command word Number holds its CmdId. HandlerOf must give something callable even for
    // this row, and calling it must throw.
    form.HandlerOf(static_cast<CmdId>(word->Number))(form);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_EQ(std::string(error.what()), "\"試作命令\"命令は、まだ実装されていません。"_sj);
  }
}
