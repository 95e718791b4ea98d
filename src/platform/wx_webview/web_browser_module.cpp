// The web view of the browser part, built as a module of its own and loaded
// with the first browser part (see wx_part_browser.cpp): a WebKit view that
// reports every navigation to the part model, waits for the pages the script
// asks for, and reads pages back as the script named them.
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/webview.h>
#ifdef SORA_HAVE_GTK3
#include <dlfcn.h>
#include <glib-object.h>
#endif

#include "base/paths.hpp"
#include "platform/posix/runtime_module.hpp"
#include "platform/wx/parts/wx_part_controls.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

// ---- The web view -------------------------------------------------------

// How long a navigation asked by the script may hold the script up; a page
// still loading after that goes on loading while the script runs on.
constexpr std::chrono::milliseconds kLoadWait{15000};
// How long a new view may take to show its first, empty page.
constexpr std::chrono::milliseconds kStartWait{5000};

// WebKit composites with OpenGL and runs its web process in a bubblewrap
// sandbox.  Where the GL drivers are poor (Xvfb, remote X, virtual machines)
// compositing and DMA-BUF buffers can leave the view blank, and in a
// container without user namespaces bwrap cannot start the web process at
// all.  Drawing without them works everywhere (and costs little for the
// pages scripts show); the sandbox is kept where bwrap can run.  A setting
// the user made wins.  Runs once, before the first view.
void PrepareWebKit() {
  static const bool prepared = [] {
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    if (std::getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS") == nullptr &&
        std::system("bwrap --ro-bind / / --unshare-all true >/dev/null 2>&1") != 0)
      setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 0);
    return true;
  }();
  (void)prepared;
}

// Pages that do not name their encoding are taken as Shift-JIS, the
// encoding scripts write their files in.  The view's settings are WebKit's
// own object, reached through the library wx has loaded.
void DefaultToShiftJis(wxWebView& view) {
#ifdef SORA_HAVE_GTK3
  using SettingsOf = GObject* (*)(void*);
  const auto settings_of = reinterpret_cast<SettingsOf>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
  if (settings_of == nullptr) return;
  if (GObject* settings = settings_of(view.GetNativeBackend()))
    g_object_set(settings, "default-charset", "Shift_JIS", nullptr);
#else
  (void)view;
#endif
}

// A text as a JavaScript string literal.
wxString ScriptString(const wxString& text) {
  wxString quoted = "\"";
  for (const wxUniChar c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n') quoted += "\\n";
    else if (c == '\r') quoted += "\\r";
    else quoted += c;
  }
  return quoted + "\"";
}

// The URL the view is given for what a script names: a local path becomes a
// file:// URL, anything with a scheme stays as it is.
wxString UrlOf(std::string_view given) {
  const wxString url = ToWx(given);
  if (url.Contains("://") || url.StartsWith("about:") || url.StartsWith("data:")) return url;
  wxFileName path(wxString::FromUTF8(ToNativePath(given)));
  path.MakeAbsolute();
  return wxFileSystem::FileNameToURL(path);
}

// A page the script asked for reads back as the script named it; a page the
// user reached is read as its URL, a local file as its path.
class WebBrowserWidget final : public WxPartWidget {
 public:
  WebBrowserWidget(WxPartToolkit& toolkit, PartWidget* owner, wxPanel* frame, wxWebView* view)
      : WxPartWidget(WidgetKind::Browser, toolkit, owner), view_(view) {
    DefaultToShiftJis(*view);
    view->EnableContextMenu(false);
    view->Bind(wxEVT_WEBVIEW_NAVIGATING, [this, present = Present()](wxWebViewEvent& event) {
      if (*present) OnNavigating(event);
    });
    view->Bind(wxEVT_WEBVIEW_LOADED, [this, present = Present()](wxWebViewEvent& event) {
      if (*present) OnLoaded(event);
    });
    view->Bind(wxEVT_WEBVIEW_ERROR, [this, present = Present()](wxWebViewEvent&) {
      if (*present) loading_ = false;
    });
    view->Bind(wxEVT_WEBVIEW_NEWWINDOW, [this, present = Present()](wxWebViewEvent& event) {
      if (*present) OnNewWindow(event);
    });
    Attach(frame, 0);
    // The empty page the view starts with is no page of the script's.
    writing_ = true;
    written_ = true;
    Load([] {}, kStartWait);
    writing_ = false;
  }

  std::string Url() const override {
    if (!View() || written_) return PartWidget::Url();
    const wxString url = View()->GetCurrentURL();
    if (url.empty() || url == "about:blank") return PartWidget::Url();
    return Named(url);
  }
  void Navigate(std::string_view url) override {
    if (!View()) return;
    const wxString location = UrlOf(url);
    names_[location] = std::string(url);
    Load([&] { View()->LoadURL(location); });
  }
  // The page is asked: the title the view keeps can lag behind a page that
  // has just loaded.
  std::string PageTitle() const override {
    if (!View()) return {};
    wxString title;
    if (!View()->RunScript("document.title", &title)) title = View()->GetCurrentTitle();
    return FromWx(title);
  }
  void SetPageTitle(std::string_view title) override {
    PartWidget::SetPageTitle(title);
    if (View()) View()->RunScript("document.title = " + ScriptString(ToWx(title)) + ";");
  }
  void SetHtml(std::string_view html) override {
    PartWidget::SetHtml(html);
    ShowWritten(html);
  }
  void ClearContent() override { SetHtml(""); }
  bool GoBack() override {
    if (!View() || !View()->CanGoBack()) return false;
    Load([&] { View()->GoBack(); });
    return true;
  }
  bool GoForward() override {
    if (!View() || !View()->CanGoForward()) return false;
    Load([&] { View()->GoForward(); });
    return true;
  }
  // A written document is the model's; a file is its bytes; any other page
  // is read from the view as it stands.
  std::optional<std::string> DocumentHtml() const override {
    if (!View()) return std::nullopt;
    if (written_) return PartWidget::DocumentHtml();
    const wxString url = View()->GetCurrentURL();
    if (url.StartsWith("file:")) return PageFileBytes(url);
    wxString html;
    if (!View()->RunScript("document.documentElement.outerHTML", &html)) return std::nullopt;
    return FromWx(html);
  }
  // Written text gathers in the model's document, which is shown whole.
  bool WriteDocument(std::string_view html) override {
    if (!View() || !PartWidget::WriteDocument(html)) return false;
    ShowWritten(PartWidget::DocumentHtml().value_or(std::string()));
    return true;
  }

 private:
  wxWebView* View() const { return view_.get(); }

  std::string Named(const wxString& url) const {
    if (const auto found = names_.find(url); found != names_.end()) return found->second;
    if (url.StartsWith("file:")) return FromNativePath(wxFileSystem::URLToFileName(url).GetFullPath().utf8_string());
    return FromWx(url);
  }

  // Starts a load and runs the view until it is over (loaded, failed or
  // refused), so that the script reads the new page: the events that come
  // meanwhile are the view's own and the script's part events, never the
  // user's input.
  template <typename Start>
  void Load(Start start, std::chrono::milliseconds wait = kLoadWait) {
    const std::shared_ptr<bool> present = Present();
    loading_ = true;
    start();
    // Before the program's loop runs (the script's top level), a loop of
    // its own does the yielding.
    std::unique_ptr<wxEventLoopBase> own_loop;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr) loop = (own_loop = std::make_unique<wxGUIEventLoop>()).get();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (*present && loading_ && std::chrono::steady_clock::now() < deadline) {
      loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
      if (*present && loading_) wxMilliSleep(2);
    }
    if (*present) loading_ = false;
  }

  void ShowWritten(std::string_view html) {
    if (!View()) return;
    const std::shared_ptr<bool> present = Present();
    Load([&] {
      writing_ = true;
      written_ = true;
      View()->SetPage(ToWx(html), "about:blank");
    });
    // The script's events during the load may have destroyed the part.
    if (*present) writing_ = false;
  }

  // Pages the script writes are not offered to it; every other page is, and
  // a refused one ends the wait.
  void OnNavigating(wxWebViewEvent& event) {
    if (writing_) return;
    WidgetNoticeData data;
    data.url = Named(event.GetURL());
    const std::shared_ptr<bool> present = Present();
    Report(WidgetNotice::BeforeNavigate, data);
    if (data.cancel) event.Veto();
    // The script's code may have destroyed the part meanwhile.
    if (!*present) return;
    if (data.cancel) loading_ = false;
    else written_ = false;
  }

  void OnLoaded(wxWebViewEvent&) {
    loading_ = false;
    if (!written_) PartWidget::Navigate(Named(View()->GetCurrentURL()));
    Report(WidgetNotice::NavigateDone);
  }

  // The script may refuse the window, or name a browser part to open the
  // page in; otherwise the page opens in a window of its own.
  void OnNewWindow(wxWebViewEvent& event) {
    WidgetNoticeData data;
    data.url = Named(event.GetURL());
    Report(WidgetNotice::NewWindow, data);
    if (data.cancel) return;
    if (data.target != nullptr) return data.target->Navigate(data.url);
    auto* frame = new wxFrame(nullptr, wxID_ANY, event.GetURL(), wxDefaultPosition, wxSize(800, 600));
    wxWebView::New(frame, wxID_ANY, event.GetURL());
    frame->Show();
  }

  wxWeakRef<wxWebView> view_;
  std::map<wxString, std::string> names_;
  bool loading_ = false;
  bool writing_ = false;
  bool written_ = false;
};


}  // namespace
}  // namespace sora

SORA_MODULE_MARK();

// The maker the runtime looks up: a web view in a framed panel, or null when
// the toolkit has no web engine to make one.
extern "C" sora::WxPartWidget* SoraMakeWebBrowser(sora::WxPartToolkit& toolkit, sora::PartWidget* owner,
                                                  wxWindow* container) {
  using namespace sora;
  if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return nullptr;
  PrepareWebKit();
  // The view sits in a frame whose edge shows where an empty browser is on
  // a white window (the view draws no edge of its own).
  auto* frame = new wxPanel(container, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
  wxWebView* view = wxWebView::New(frame, wxID_ANY, "about:blank");
  if (view == nullptr) {
    frame->Destroy();
    return nullptr;
  }
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(view, 1, wxEXPAND);
  frame->SetSizer(sizer);
  return new WebBrowserWidget(toolkit, owner, frame, view);
}
