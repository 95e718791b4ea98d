// The desktop backend: starting wx, the main frame, dialogs, desktop facts and the event loop together.
#include "platform/wx/wx_platform.hpp"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/wx/main_frame.hpp"
#include "platform/wx/wx_clipboard.hpp"
#include "platform/wx/wx_desktop.hpp"
#include "platform/wx/wx_dialogs.hpp"
#include "platform/wx/wx_event_loop.hpp"
#include "platform/wx/parts/wx_part_toolkit.hpp"

namespace sora {
namespace {

// The application object: the program drives the loop itself, so it has no
// start-up work and no command line of its own to parse.
class SoraApp final : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// A failed check inside wx is reported on standard error instead of a
// dialog, which would stop an unattended run.
void ReportAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
  std::fprintf(stderr, "wx: %s:%d %s: %s %s\n", file.utf8_string().c_str(), line, function.utf8_string().c_str(),
               condition.utf8_string().c_str(), message.utf8_string().c_str());
}

// Ends wx after every window and the loop are gone: it is the first member
// of the platform, so it is destroyed last.
struct WxSession {
  WxSession() = default;
  WxSession(const WxSession&) = delete;
  WxSession& operator=(const WxSession&) = delete;
  ~WxSession() { wxEntryCleanup(); }
};

class WxPlatform final : public Platform {
 public:
  WxPlatform() : frame_(new MainFrame), window_(*frame_), dialogs_(*frame_) {}
  ~WxPlatform() override {
    // The controls go first, while the frame that holds them is still there.
    parts_.reset();
    // Destroying a top-level window is deferred to the loop; the pending
    // deletion is carried out here, before wx ends.
    frame_->SetCloseHandler(nullptr);
    frame_->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }

  DialogService& Dialogs() override { return dialogs_; }
  DesktopInfo& Desktop() override { return desktop_; }
  EventLoop& Events() override { return loop_; }
  MainWindow* Window() override { return &window_; }
  ClipboardService& Clipboard() override { return clipboard_; }
  bool IsHeadless() const override { return false; }
  PartToolkit& Parts() override {
    if (!parts_) parts_ = std::make_unique<WxPartToolkit>(*frame_);
    return *parts_;
  }

 private:
  WxSession session_;
  MainFrame* frame_;  // owned by wx
  FrameWindow window_;
  WxDialogs dialogs_;
  WxDesktop desktop_;
  WxEventLoop loop_;
  WxClipboard clipboard_;
};

}  // namespace

std::unique_ptr<Platform> CreateDesktopPlatform(const char* program_name) {
  setenv("GDK_BACKEND", "x11", 1);
  // GTK sets every locale category from the environment when it starts; the
  // program keeps "C" for everything but the character type.
  const std::string ctype = std::setlocale(LC_CTYPE, nullptr);

  static std::string name;
  name = program_name ? program_name : "soramoku";
  static char* argv[] = {name.data(), nullptr};
  int argc = 1;
  wxApp::SetInstance(new SoraApp);
  bool started;
  {
    // A display that cannot be opened is not an error: the terminal takes over.
    wxLogNull quiet;
    started = wxEntryStart(argc, argv);
  }
  std::setlocale(LC_ALL, "C");
  std::setlocale(LC_CTYPE, ctype.c_str());
  if (!started) return nullptr;
  wxSetAssertHandler(ReportAssert);
  if (!wxTheApp->CallOnInit()) {
    wxEntryCleanup();
    return nullptr;
  }
  return std::make_unique<WxPlatform>();
}

}  // namespace sora
