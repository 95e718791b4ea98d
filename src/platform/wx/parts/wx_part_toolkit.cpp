// The desktop's part toolkit: the mothership, the controls by kind with their first sizes, menus, text measuring.
#include "platform/wx/parts/wx_part_toolkit.hpp"


#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/wx/main_frame.hpp"
#include "platform/parts/default_sizes.hpp"
#include "platform/wx/parts/wx_part_controls.hpp"
#include "platform/wx/parts/wx_part_forms.hpp"
#include "platform/wx/parts/wx_part_menus.hpp"
#include "platform/wx/wx_look.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {

// The alive flag starts true and is shared by pointer with controls and with the click handler, so
// they can see when the toolkit has gone.
WxPartToolkit::WxPartToolkit(MainFrame& frame) : frame_(frame), alive_(std::make_shared<bool>(true)) {
  mothership_ = std::make_unique<WxMothershipWidget>(*this, frame);
}

WxPartToolkit::~WxPartToolkit() {
  // The mothership is destroyed first, while the flag is still true.
  mothership_.reset();
  *alive_ = false;
  // A weak reference reads as null once its window has been destroyed elsewhere, so only windows
  // that still exist are destroyed.
  for (const wxWeakRef<wxWindow>& window : top_levels_)
    if (window) window->Destroy();
  // The bar is detached from the frame before it is deleted.
  if (wxMenuBar* bar = frame_.GetMenuBar()) {
    frame_.SetMenuBar(nullptr);
    delete bar;
  }
}

PartWidget& WxPartToolkit::Mothership() { return *mothership_; }

// Menus, pop-ups and forms take no container. Every other kind goes into the owner's container if
// it has one, else onto the frame's canvas. Input controls are tried before view controls.
std::unique_ptr<PartWidget> WxPartToolkit::Create(WidgetKind kind, PartWidget* owner) {
  if (kind == WidgetKind::Menu || kind == WidgetKind::Popup)
    return std::make_unique<WxMenuWidget>(kind, *this, owner);
  if (kind == WidgetKind::Form) return std::make_unique<WxFormWidget>(*this);
  auto* holder = dynamic_cast<WxPartWidget*>(owner);
  wxWindow* container = holder && holder->Container() ? holder->Container() : frame_.Canvas();
  std::unique_ptr<WxPartWidget> widget = MakeInputControl(kind, *this, owner, container);
  if (!widget) widget = MakeViewControl(kind, *this, owner, container);
  if (wxWindow* window = widget->Window()) {
    // New controls start hidden, at the origin, with their kind's default size.
    window->Hide();
    const DefaultSize size = DefaultSizeOf(kind);
    window->SetSize(0, 0, size.width, size.height);
  }
  return widget;
}

int WxPartToolkit::TextWidth(const WidgetFont& font, std::string_view text) const {
  int width = 0;
  int height = 0;
  frame_.Canvas()->GetTextExtent(ToWx(text), &width, &height, nullptr, nullptr, &FontOf(font));
  return width;
}

const wxFont& WxPartToolkit::FontOf(const WidgetFont& font) const {
  // The cached wx font is reused only if it is valid and all five fields match. The first call
  // therefore always builds one. The returned reference refers to the cache, so it changes on the
  // next call with a different font.
  const bool same = last_wx_font_.IsOk() && font.face == last_font_.face && font.size == last_font_.size &&
                    font.bold == last_font_.bold && font.italic == last_font_.italic &&
                    font.underline == last_font_.underline;
  if (!same) {
    last_font_ = font;
    last_wx_font_ = ToWxFont(font);
  }
  return last_wx_font_;
}

void WxPartToolkit::AddTopLevel(wxWindow* window) { top_levels_.emplace_back(window); }

// The bar is made anew from the entries; an empty one is taken away.
void WxPartToolkit::RebuildMenuBar() {
  // The new bar is built while the old one is still attached. The old one is deleted only after
  // SetMenuBar, so the frame never holds a deleted bar.
  wxMenuBar* old = frame_.GetMenuBar();
  wxMenuBar* bar = nullptr;
  for (const WxMenuWidget* entry : bar_entries_) {
    if (!entry->Visible()) continue;
    // The bar is created only once a visible entry exists. With none, SetMenuBar(nullptr) takes
    // the bar away.
    if (!bar) bar = new wxMenuBar;
    auto* menu = new wxMenu;
    WxMenuWidget::Fill(*menu, entry->Children());
    bar->Append(menu, entry->Label());
    // Applies the entry's enabled state to the menu just appended, which is the last one in the
    // bar.
    bar->EnableTop(bar->GetMenuCount() - 1, entry->Enabled());
  }
  frame_.SetMenuBar(bar);
  delete old;
}

void WxPartToolkit::BindMenuClicks(wxWindow& frame) {
  // The alive flag is captured by value so the handler can still check it after the toolkit is
  // gone. this is used only while the flag is true.
  frame.Bind(wxEVT_MENU, [this, alive = alive_](wxCommandEvent& event) {
    if (!*alive) return event.Skip();
    const auto found = menu_items_.find(event.GetId());
    if (found == menu_items_.end()) {
      // Ids that no menu widget owns are skipped on, so other handlers still receive them.
      event.Skip();
      return;
    }
    found->second->Report(WidgetNotice::Click);
  });
}

}  // namespace sora
