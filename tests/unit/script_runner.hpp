// Runs script text through the interpreter and captures what 言う shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/exec/frm_sora.hpp"
#include "platform/platform.hpp"

namespace sora::testing {

struct RunResult {
  std::string output;  // each message of 言う followed by "\n"
  std::string errors;  // the collected error text when the run failed
};

// Registers every word, prepares the text (Shift-JIS; its lines are joined
// with CR LF as a script file's are), runs it to its end.
// 言う is replaced by a handler that appends its argument to the output, so
// these tests do not depend on the terminal.
// setup runs once the text is prepared, just before the run loop starts
// (tests arm timers or fire events there); after runs once the top level
// has ended, with the interpreter idle (tests fire part notices there).
RunResult RunScript(std::string_view script, const std::function<void(TfrmSora&)>& setup = {},
                    const std::function<void(TfrmSora&)>& after = {});

// Prepares the text (Shift-JIS; lines joined with CR LF), finds its labels
// and runs it to its end in a form whose words are already registered.
void RunText(TfrmSora& form, std::string_view script);

// A headless form with every word registered and the part model installed;
// Run takes UTF-8 script text.
class PartsTestForm {
 public:
  PartsTestForm();
  void Run(std::string_view script_utf8);

  std::unique_ptr<Platform> platform_;
  TfrmSora form_;
};

}  // namespace sora::testing
