// The step budget that lets fuzzing (and any embedder) cut off a runaway script.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/script_file.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/particles.hpp"
#include "core/exec/registry.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "host/command_families.hpp"

namespace sora {
namespace {

int g_said = 0;
void CountSay(TfrmSora& form) {
  PopArg(form);
  ++g_said;
}

// Runs the script with the given budget; the number of 言う that ran.
int SaysRun(std::string_view script, std::size_t budget) {
  std::unique_ptr<Platform> platform = CreateHeadlessPlatform();
  TfrmSora form{*platform};
  TSoraBase& base = form.Base();
  base.ScriptPath = "budget.smk";
  CollectedErrorText().clear();
  RegisterAll(form, AllCommandFamilies());
  form.Handlers[static_cast<std::size_t>(CmdId::Say)] = CountSay;
  base.StepBudget = budget;
  const std::string& text = base.KeepText(Prepare(base, JoinLinesWithCrLf(script)));
  ScanLabels(base, text, base.ScriptPath);
  CollectParticles(base);
  base.CurPos = text.c_str();
  g_said = 0;
  RunLoop(form);
  return g_said;
}

TEST(StepBudget, EndsRunawayLoopsAndLeavesOthersAlone) {
  const std::string counted{"5回(\n「x」と言う。\n)"_sj};
  const std::string endless{"100000000回(\n「x」と言う。\n)"_sj};
  // Repeats without reading a token: only the repetitions spend steps.
  const std::string empty_body{"2000000000回(\n)\n「x」と言う。"_sj};
  struct Case {
    const char* name;
    const std::string& script;
    std::size_t budget;
    int min_said;
    int max_said;
  };
  const Case cases[] = {
      {"no budget runs to the end", counted, 0, 5, 5},
      {"ample budget runs to the end", counted, 1000, 5, 5},
      {"endless loop stops", endless, 200, 1, 199},
      {"budget of one runs nothing", endless, 1, 0, 0},
      {"empty loop body stops", empty_body, 200, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int said = SaysRun(c.script, c.budget);
    EXPECT_GE(said, c.min_said);
    EXPECT_LE(said, c.max_said);
  }
}

// A sentence read again and again is read in one step once it has been
// seen, but each of its tokens still spends a step: the budget a statement
// needs is the same in the first repetitions, read token by token, as in
// the later ones, and a statement runs only once its end's step is spent.
TEST(StepBudget, SentencesReadInOneStepSpendAStepForEachToken) {
  const std::string scripts[] = {
      std::string{"100回(\n「x」と言う。\n)"_sj},
      // Aの reads the next token in its own step.
      std::string{"A=「x」。\n100回(\nAの文字数を言う。\n)"_sj},
      // An assignment's step reads the sentence end after it as well.
      std::string{"A=0。\n100回(\nA=A+1。\n「x」と言う。\n)"_sj},
      std::string{"A=0。\n100回(A=A+1。B=A。「x」と言う。)"_sj},
  };
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    // The smallest budget at which n statements have run, for n = 1, 2, ...
    std::vector<std::size_t> first_budget;
    for (std::size_t budget = 1; first_budget.size() < 6 && budget < 200; ++budget)
      if (SaysRun(script, budget) > static_cast<int>(first_budget.size())) first_budget.push_back(budget);
    ASSERT_EQ(first_budget.size(), 6u);
    for (std::size_t n = 1; n + 1 < first_budget.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(first_budget[n + 1] - first_budget[n], first_budget[1] - first_budget[0]);
    }
  }
}

}  // namespace
}  // namespace sora
