// The debug dialog's buttons: continuing, stepping, breaking and telling the editor the line.
#include "core/exec/debug_dialog.hpp"

#include <gtest/gtest.h>

#include "core/exec/messages.hpp"
#include "files_test_support.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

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
