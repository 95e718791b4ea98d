// The browser part on the desktop: a WebKit web view from its module, or wx's own HTML window where no web view can be made.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <wx/filesys.h>
#include <wx/html/htmlwin.h>

#include "platform/posix/runtime_module.hpp"
#include "platform/wx/parts/wx_part_controls.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {

std::optional<std::string> PageFileBytes(const wxString& location) {
  wxFileSystem files;
  const std::unique_ptr<wxFSFile> file(files.OpenFile(location));
  wxInputStream* stream = file ? file->GetStream() : nullptr;
  if (stream == nullptr) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  while (stream->Read(chunk, sizeof chunk).LastRead() > 0) bytes.append(chunk, stream->LastRead());
  return bytes;
}

namespace {

// ---- wx's HTML window ---------------------------------------------------

// Shows HTML pages itself (local files and documents given as text); every
// page it is about to open is offered to the part model first.
class HtmlView final : public wxHtmlWindow {
 public:
  HtmlView(wxWindow* parent, WxPartWidget& widget)
      : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO | wxBORDER_SIMPLE),
        widget_(widget) {}
  wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const override {
    if (type != wxHTML_URL_PAGE) return wxHtmlWindow::OnOpeningURL(type, url, redirect);
    WidgetNoticeData data;
    data.url = FromWx(url);
    widget_.Report(WidgetNotice::BeforeNavigate, data);
    return data.cancel ? wxHTML_BLOCK : wxHTML_OPEN;
  }

 private:
  WxPartWidget& widget_;
};

class HtmlBrowserWidget final : public WxPartWidget {
 public:
  HtmlBrowserWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Browser, toolkit, owner) {
    auto* view = new HtmlView(container, *this);
    view->Bind(wxEVT_HTML_LINK_CLICKED, [this](wxHtmlLinkEvent& event) {
      Navigate(FromWx(event.GetLinkInfo().GetHref()));
    });
    Attach(view, 0);
  }
  std::string Url() const override {
    const wxString opened = View() ? View()->GetOpenedPage() : wxString();
    return opened.empty() ? PartWidget::Url() : FromWx(opened);
  }
  void Navigate(std::string_view url) override {
    if (!View()) return;
    if (View()->LoadPage(ToWx(url))) {
      PartWidget::Navigate(url);
      Report(WidgetNotice::NavigateDone);
    }
  }
  std::string PageTitle() const override { return View() ? FromWx(View()->GetOpenedPageTitle()) : std::string(); }
  void SetHtml(std::string_view html) override {
    PartWidget::SetHtml(html);
    if (!View()) return;
    View()->SetPage(ToWx(html));
    Report(WidgetNotice::NavigateDone);
  }
  void ClearContent() override { SetHtml(""); }
  bool GoBack() override { return View() && View()->HistoryBack(); }
  bool GoForward() override { return View() && View()->HistoryForward(); }
  // A document given as text is the source the view parsed.
  std::optional<std::string> DocumentHtml() const override {
    if (!View()) return std::nullopt;
    if (const wxString opened = View()->GetOpenedPage(); !opened.empty()) return PageFileBytes(opened);
    wxHtmlWinParser* parser = View()->GetParser();
    const wxString* source = parser ? parser->GetSource() : nullptr;
    if (source == nullptr) return std::nullopt;
    return FromWx(*source);
  }
  // Written text gathers in the model's document, which is shown whole.
  bool WriteDocument(std::string_view html) override {
    if (!View() || !PartWidget::WriteDocument(html)) return false;
    View()->SetPage(ToWx(PartWidget::DocumentHtml().value_or(std::string())));
    Report(WidgetNotice::NavigateDone);
    return true;
  }

 private:
  HtmlView* View() const { return static_cast<HtmlView*>(Window()); }
};

// The web view lives in a module of its own, loaded with the first browser
// part: the web engine's libraries would otherwise be loaded, and cost
// start-up time, in every run.
WebBrowserMaker LoadWebBrowserMaker() {
  static const auto maker =
      reinterpret_cast<WebBrowserMaker>(LoadModuleEntry(kWebViewModule, kWebBrowserMakerName, false));
  return maker;
}

}  // namespace

std::unique_ptr<WxPartWidget> MakeBrowserControl(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container) {
  if (const WebBrowserMaker make = LoadWebBrowserMaker())
    if (WxPartWidget* web = make(toolkit, owner, container)) return std::unique_ptr<WxPartWidget>(web);
  return std::make_unique<HtmlBrowserWidget>(toolkit, owner, container);
}

}  // namespace sora
