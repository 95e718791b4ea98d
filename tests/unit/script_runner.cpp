// The in-process script runner for interpreter tests.
#include "script_runner.hpp"

#include "base/encoding.hpp"
#include "base/script_file.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/particles.hpp"
#include "core/exec/registry.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "gui/parts/part_model.hpp"
#include "host/command_families.hpp"

namespace sora::testing {
namespace {

// Records instead of showing: each message box text plus "\n" goes to output, and error texts go
// to errors. Every error dialog answers Quit, so a failing script ends instead of waiting.
class CapturingDialogs final : public DialogService {
 public:
  void MessageBox(std::string_view text, std::string_view, MessageIcon) override { output.append(text).append("\n"); }
  ErrorChoice ErrorDialog(std::string_view text, bool) override {
    errors.append(text);
    return ErrorChoice::Quit;
  }
  std::string output;
  std::string errors;
};

// Dialogs are captured, while the desktop and the event loop come from the headless platform it
// owns.
class CapturingPlatform final : public Platform {
 public:
  DialogService& Dialogs() override { return dialogs; }
  DesktopInfo& Desktop() override { return headless->Desktop(); }
  EventLoop& Events() override { return headless->Events(); }
  bool IsHeadless() const override { return true; }
  CapturingDialogs dialogs;
  std::unique_ptr<Platform> headless = CreateHeadlessPlatform();
};

// Set only while RunScript runs. CaptureSay is a plain function used as a handler, so it reaches
// the current platform through here.
CapturingPlatform* g_platform = nullptr;

void CaptureSay(TfrmSora& form) { g_platform->dialogs.output.append(PopArg(form)).append("\n"); }

}  // namespace

RunResult RunScript(std::string_view script, const std::function<void(TfrmSora&)>& setup,
                    const std::function<void(TfrmSora&)>& after) {
  CapturingPlatform platform;
  g_platform = &platform;
  TfrmSora form(platform);
  TSoraBase& base = form.Base();
  base.ScriptPath = "test.smk";
  // Scripts here write into temporary folders; the security policy has tests
  // of its own.
  base.SecurityLevel = 0;
  // Cleared so text from an earlier run does not show up in this one.
  CollectedErrorText().clear();
  try {
    RegisterAll(form, AllCommandFamilies());
    InstallPartModel(form);
    // Set after RegisterAll, so this is the Say handler left in the table.
    form.Handlers[static_cast<std::size_t>(CmdId::Say)] = CaptureSay;
    // KeepText holds the prepared text in base, so CurPos can point into it for the whole run.
    const std::string& text = base.KeepText(Prepare(base, JoinLinesWithCrLf(script)));
    ScanLabels(base, text, base.ScriptPath);
    CollectParticles(base);
    base.CurPos = text.c_str();
    if (setup) setup(form);
    RunLoop(form);
    if (after) after(form);
  } catch (const std::exception& error) {
    platform.dialogs.errors.append(error.what());
  }
  // The platform is local and dies on return.
  g_platform = nullptr;
  return {platform.dialogs.output, platform.dialogs.errors};
}

void RunText(TfrmSora& form, std::string_view script) {
  TSoraBase& base = form.Base();
  const std::string& text = base.KeepText(Prepare(base, JoinLinesWithCrLf(script)));
  ScanLabels(base, text, base.ScriptPath);
  CollectParticles(base);
  base.CurPos = text.c_str();
  RunLoop(form);
}

PartsTestForm::PartsTestForm() : platform_(CreateHeadlessPlatform()), form_(*platform_) {
  CollectedErrorText().clear();
  RegisterAll(form_, AllCommandFamilies());
  InstallPartModel(form_);
}

// The UTF-8 text is converted to Shift-JIS, the form RunText takes.
void PartsTestForm::Run(std::string_view script_utf8) { RunText(form_, Utf8ToSjis(script_utf8)); }

}  // namespace sora::testing
