// The debug dialog: its buttons, the editor link and the variable grid's filters.
#include "core/exec/debug_dialog.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "base/sjis_literal.hpp"
#include "core/exec/messages.hpp"
#include "files_test_support.hpp"
#include "core/words/script_error.hpp"
#include "script_runner.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

// Lines passed to the editor hook, cleared at the start of each case.
std::vector<int> told_lines;

void RecordEditorLine(TfrmSora&, int line) { told_lines.push_back(line); }

TEST(DebugDialog, TheEditorButtonTellsTheLineAndShowsTheDialogAgain) {
  struct Case {
    const char* name;
    bool editor_linked;
    std::vector<std::string_view> answers;
    std::size_t buttons;
    std::vector<int> told;
    bool line_stop;
    bool stopped;
  };
  // CurLine 7 reaches the editor as 8. Each sync answer reopens the dialog, so two of them report
  // 8 twice before continuing. Linking an editor adds a fourth button. Only the step answer leaves
  // LineStop set, and only break sets StopRequest. Running out of answers counts as closing the
  // dialog, which does neither.
  const std::vector<Case> cases = {
      {"no editor: three buttons", false, {msg::kDebugStep}, 3, {}, true, false},
      {"twice to the editor, then on", true, {msg::kDebugSyncEditor, msg::kDebugSyncEditor, msg::kDebugContinue},
       4, {8, 8}, false, false},
      {"to the editor, then break", true, {msg::kDebugSyncEditor, msg::kDebugBreak}, 4, {8}, false, true},
      {"closed without a choice", true, {}, 4, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRunner runner;
    if (c.editor_linked) SetEditorLink(runner.Base(), RecordEditorLine);
    runner.Base().CurLine = 7;
    for (std::string_view answer : c.answers) runner.Dialogs().answers.emplace_back(answer);
    told_lines.clear();
    ShowDebugDialog(runner.Form());
    EXPECT_EQ(runner.Dialogs().offered.size(), c.buttons);
    EXPECT_EQ(told_lines, c.told);
    EXPECT_EQ(runner.Base().LineStop, c.line_stop);
    EXPECT_EQ(runner.Base().StopRequest, c.stopped);
  }
}

}  // namespace

namespace {

bool Lists(const std::vector<DebugVariable>& rows, std::string_view name) {
  return std::any_of(rows.begin(), rows.end(), [&](const DebugVariable& row) { return row.name == name; });
}

TEST(DebugDialog, TheVariableGridFollowsTheLevelBoxAndTheTicks) {
  sora::testing::PartsTestForm parts;
  parts.Run("A=1。「甲ボタン」をボタンとして作成。");
  ASSERT_EQ(CollectedErrorText(), "");
  TSoraBase& base = parts.form_.Base();
  std::string system_variable;
  // Takes a variable word with a negative Number that is not the result word. Any such word
  // serves, and the loop keeps the last one.
  for (const THashNode* word : base.Words.AllWords())
    if (word->Kind == kVariableWord && word->Number < 0 && word != base.ResultWord) system_variable = word->Name;
  ASSERT_FALSE(system_variable.empty());
  struct Case {
    const char* name;
    DebugFilter filter;
    bool variable, system, part;
  };
  // An empty level box, or one that is not a number and so counts as -1, adds system variables to
  // A. Level 1 lies above the script's, hiding everything except それ. The last field adds parts
  // such as 甲ボタン.
  const Case cases[] = {
      {"as the dialog opens", {}, true, false, false},
      {"system variables: an empty box", {"", true, false}, true, true, false},
      {"a box that is not a number counts as -1", {"x", true, false}, true, true, false},
      {"a level above the script's", {"1", true, false}, false, false, false},
      {"parts ticked", {"0", true, true}, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<DebugVariable> rows = DebugVariables(base, c.filter);
    EXPECT_EQ(Lists(rows, "A"), c.variable);
    EXPECT_EQ(Lists(rows, system_variable), c.system);
    EXPECT_EQ(Lists(rows, "甲ボタン"_sj), c.part);
    EXPECT_TRUE(Lists(rows, base.ResultWord->Name)) << "それ is always listed";
  }
}

TEST(DebugDialog, GridCellsShowLineBreaksAsMarks) {
  // CRLF, a lone CR and a lone LF each become one literal backslash-n, so a CRLF yields a single
  // mark.
  EXPECT_EQ(DebugCellText("a\r\nb\rc\nd"), "a\\nb\\nc\\nd");
}

}  // namespace
