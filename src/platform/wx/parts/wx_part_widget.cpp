// The common side of every desktop control: geometry, visibility, look, tooltip, parent, dock, drops, notices.
#include "platform/wx/parts/wx_part_widget.hpp"

#include <algorithm>
#include <string>

#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/region.h>
#include <wx/toplevel.h>

#ifdef SORA_HAVE_GTK3
#include <gtk/gtk.h>
#endif

#include "base/sjis_literal.hpp"
#include "platform/parts/rounded_region.hpp"
#include "platform/wx/wx_look.hpp"
#include "platform/wx/parts/wx_part_menus.hpp"
#include "platform/wx/parts/wx_part_toolkit.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {

namespace {

// Files dropped from the desktop become a FileDrop notice of the control.
class PartDropTarget final : public wxFileDropTarget {
 public:
  explicit PartDropTarget(WxPartWidget& widget) : widget_(widget) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override {
    WidgetNoticeData data;
    data.x = x;
    data.y = y;
    for (const wxString& name : names) data.files.push_back(FromWx(name));
    widget_.Report(WidgetNotice::FileDrop, data);
    return true;
  }

 private:
  WxPartWidget& widget_;
};

void ReportMouse(WxPartWidget& widget, WidgetNotice notice, wxMouseEvent& event) {
  WidgetNoticeData data;
  data.x = event.GetX();
  data.y = event.GetY();
  data.modifiers = MouseModifiersOf(event);
  widget.Report(notice, data);
}

void ReportKey(WxPartWidget& widget, WidgetNotice notice, wxKeyEvent& event) {
  WidgetNoticeData data;
  data.key = VirtualKeyOf(event.GetKeyCode());
  data.modifiers = KeyModifiersOf(event);
  widget.Report(notice, data);
}

// Binds the pointer and key notices of the set, and the pop-up menu on a
// right click, to a window.  Every handler lets the control see the event
// too.
void BindNotices(wxWindow& window, WxPartWidget& widget, unsigned notices) {
  if (notices & kNoticeMouse) {
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
      window.Bind(type, [&widget, present = widget.Present()](wxMouseEvent& event) {
      if (!*present) return event.Skip();
        ReportMouse(widget, WidgetNotice::MouseDown, event);
        event.Skip();
      });
    for (const auto type : {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP})
      window.Bind(type, [&widget, present = widget.Present()](wxMouseEvent& event) {
      if (!*present) return event.Skip();
        ReportMouse(widget, WidgetNotice::MouseUp, event);
        event.Skip();
      });
    window.Bind(wxEVT_MOTION, [&widget, present = widget.Present()](wxMouseEvent& event) {
      if (!*present) return event.Skip();
      ReportMouse(widget, WidgetNotice::MouseMove, event);
      event.Skip();
    });
  }
  // A click is a left release over the window after a press on it.
  if (notices & kNoticeClick)
    window.Bind(wxEVT_LEFT_UP, [&widget, &window, present = widget.Present()](wxMouseEvent& event) {
      if (!*present) return event.Skip();
      if (wxRect(window.GetClientSize()).Contains(event.GetPosition())) ReportMouse(widget, WidgetNotice::Click, event);
      event.Skip();
    });
  if (notices & kNoticeDoubleClick)
    window.Bind(wxEVT_LEFT_DCLICK, [&widget, present = widget.Present()](wxMouseEvent& event) {
      if (!*present) return event.Skip();
      ReportMouse(widget, WidgetNotice::DoubleClick, event);
      event.Skip();
    });
  if (notices & kNoticeKeys) {
    window.Bind(wxEVT_KEY_DOWN, [&widget, present = widget.Present()](wxKeyEvent& event) {
      if (!*present) return event.Skip();
      ReportKey(widget, WidgetNotice::KeyDown, event);
      event.Skip();
    });
    window.Bind(wxEVT_KEY_UP, [&widget, present = widget.Present()](wxKeyEvent& event) {
      if (!*present) return event.Skip();
      ReportKey(widget, WidgetNotice::KeyUp, event);
      event.Skip();
    });
  }
  // The right button's release, then the pop-up menu when one is set.
  window.Bind(wxEVT_RIGHT_UP, [&widget, notices, present = widget.Present()](wxMouseEvent& event) {
      if (!*present) return event.Skip();
    if (notices & kNoticeMouse) {
      WidgetNoticeData data;
      data.x = event.GetX();
      data.y = event.GetY();
      data.modifiers = MouseModifiersOf(event) | kWidgetRight;
      widget.Report(WidgetNotice::MouseUp, data);
    }
    if (PartWidget* popup = widget.PopupMenu()) widget.ShowPopupMenu(*popup, event.GetX(), event.GetY());
    event.Skip();
  });
}

}  // namespace

WxPartWidget::WxPartWidget(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* parent)
    : PartWidget(kind), toolkit_(toolkit), alive_(toolkit.Alive()), parent_(parent) {
  font_.face = "ＭＳ ゴシック"_sj;
  font_.size = 9;
}

WxPartWidget::~WxPartWidget() {
  *present_ = false;
  if (!*alive_ || keep_window_) return;
  if (wxWindow* window = Window()) window->Destroy();
}

void WxPartWidget::Attach(wxWindow* window, unsigned notices, wxWindow* events) {
  window_ = window;
  events_ = events;
  notices_ = notices;
  window->SetFont(toolkit_.FontOf(font_));
  if (!background_set_) background_ = FromWxColour(window->GetBackgroundColour());
  BindNotices(events ? *events : *window, *this, notices);
}

void WxPartWidget::Replace(wxWindow* window) {
  wxWindow* old = Window();
  if (old) {
    window->SetSize(old->GetRect());
    window->Show(old->IsShown());
    window->Enable(old->IsEnabled());
    if (old->GetDropTarget()) window->SetDropTarget(new PartDropTarget(*this));
    old->Destroy();
  }
  window_ = window;
  events_ = nullptr;
  BindNotices(*window, *this, notices_);
  ApplyLook(*window);
  if (!hint_.empty()) window->SetToolTip(ToWx(hint_));
}

void WxPartWidget::ApplyLook(wxWindow& window) {
  window.SetFont(toolkit_.FontOf(font_));
  window.SetForegroundColour(ToWxColour(font_.color));
  if (background_set_) window.SetBackgroundColour(ToWxColour(background_));
  window.Refresh();
}

// Windows the toolkit left behind may still send events while wx ends.
void WxPartWidget::Report(WidgetNotice notice, WidgetNoticeData& data) {
  if (*alive_) toolkit_.Notify(*this, notice, data);
}

void WxPartWidget::Report(WidgetNotice notice) {
  WidgetNoticeData data;
  Report(notice, data);
}

WidgetRect WxPartWidget::Bounds() const {
  const wxWindow* window = Window();
  if (!window) return {};
  const wxRect rect = window->GetRect();
  return {rect.x, rect.y, rect.width, rect.height};
}

void WxPartWidget::SetBounds(const WidgetRect& rect) {
  wxWindow* window = Window();
  if (!window) return;
  window->SetSize(rect.left, rect.top, rect.width, rect.height, wxSIZE_ALLOW_MINUS_ONE);
  if (auto* parent = dynamic_cast<WxPartWidget*>(parent_)) parent->ChildMoved();
  // The shape follows the size.
  if (CornerRadius() > 0) ApplyShape();
}

int WxPartWidget::ClientWidth() const { return Window() ? Window()->GetSize().x : 0; }
int WxPartWidget::ClientHeight() const { return Window() ? Window()->GetSize().y : 0; }

void WxPartWidget::SetClientSize(int width, int height) {
  if (wxWindow* window = Window()) window->SetSize(width, height);
}

bool WxPartWidget::SetParent(PartWidget* parent) {
  for (PartWidget* up = parent; up != nullptr; up = up->Parent())
    if (up == this) return false;  // a part cannot be placed inside itself
  auto* owner = dynamic_cast<WxPartWidget*>(parent);
  wxWindow* container = owner ? owner->Container() : nullptr;
  wxWindow* window = Window();
  if (window && !window->IsTopLevel()) {
    if (!container || !window->Reparent(container)) return false;
  }
  parent_ = parent;
  if (owner) owner->ChildMoved();
  return true;
}

bool WxPartWidget::Visible() const { return Window() && Window()->IsShown(); }

void WxPartWidget::SetVisible(bool shown) {
  if (wxWindow* window = Window()) window->Show(shown);
}

bool WxPartWidget::Enabled() const { return Window() && Window()->IsThisEnabled(); }

void WxPartWidget::SetEnabled(bool enabled) {
  if (wxWindow* window = Window()) window->Enable(enabled);
}

std::string WxPartWidget::Text() const { return Window() ? FromWx(Window()->GetLabel()) : std::string(); }

void WxPartWidget::SetText(std::string_view text) {
  if (wxWindow* window = Window()) {
    window->SetLabel(ToWxLines(text));
    window->Refresh();
  }
}

void WxPartWidget::SetBackground(std::uint32_t color) {
  background_ = color;
  background_set_ = true;
  if (wxWindow* window = Window()) {
    window->SetBackgroundColour(ToWxColour(color));
    window->Refresh();
  }
}

void WxPartWidget::SetFont(const WidgetFont& font) {
  font_ = font;
  if (wxWindow* window = Window()) ApplyLook(*window);
}

int WxPartWidget::TextWidth(std::string_view text) const { return toolkit_.TextWidth(font_, text); }

void WxPartWidget::SetHint(std::string_view hint) {
  hint_ = hint;
  if (wxWindow* window = Window()) {
    if (hint_.empty()) window->UnsetToolTip();
    else window->SetToolTip(ToWx(hint_));
  }
}

// A docked part takes the edge of its parent's client area at the moment
// the layout is set.
void WxPartWidget::SetDock(WidgetDock dock) {
  dock_ = dock;
  auto* owner = dynamic_cast<WxPartWidget*>(parent_);
  wxWindow* window = Window();
  if (!owner || !owner->Container() || !window || dock == WidgetDock::None) return;
  const wxSize area = owner->Container()->GetClientSize();
  const wxSize size = window->GetSize();
  switch (dock) {
    case WidgetDock::Top: window->SetSize(0, 0, area.x, size.y); break;
    case WidgetDock::Bottom: window->SetSize(0, area.y - size.y, area.x, size.y); break;
    case WidgetDock::Left: window->SetSize(0, 0, size.x, area.y); break;
    case WidgetDock::Right: window->SetSize(area.x - size.x, 0, size.x, area.y); break;
    case WidgetDock::Fill: window->SetSize(0, 0, area.x, area.y); break;
    case WidgetDock::None: break;
  }
}

void WxPartWidget::ClearContent() {
  SetText("");
  SetItems({});
}

std::uint64_t WxPartWidget::Handle() const {
  return Window() ? reinterpret_cast<std::uintptr_t>(Window()->GetHandle()) : 0;
}

void WxPartWidget::SetAcceptsFiles(bool accept) {
  PartWidget::SetAcceptsFiles(accept);
  wxWindow* window = Container();
  if (!window) return;
  window->SetDropTarget(accept ? new PartDropTarget(*this) : nullptr);
}

void WxPartWidget::ShowPopupMenu(PartWidget& popup, int x, int y) {
  auto* menu = dynamic_cast<WxMenuWidget*>(&popup);
  wxWindow* window = EventWindow();
  if (menu && menu->Menu() && window) window->PopupMenu(menu->Menu(), x, y);
}

namespace {

#ifdef SORA_HAVE_GTK3
// A control GTK draws on its parent's window (a button, an entry) has no
// window of its own to restack or shape: doing it to the window it draws on
// would move or clip the parent instead.
bool OwnsGdkWindow(const wxWindow& window) {
  GtkWidget* widget = window.GetHandle();
  return widget != nullptr && gtk_widget_get_has_window(widget);
}

// A control drawn on its parent's window cannot be clipped; GTK draws its
// background and frame with round corners instead (the style's border
// radius, half the corner ellipse's width).  The previous rounding is
// replaced.
bool RoundDrawnCorners(GtkWidget* widget, int radius) {
  static constexpr char kKey[] = "sora-round-corners";
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  if (auto* old = static_cast<GtkStyleProvider*>(g_object_get_data(G_OBJECT(widget), kKey))) {
    gtk_style_context_remove_provider(style, old);
    g_object_set_data(G_OBJECT(widget), kKey, nullptr);
  }
  if (radius < 2) return true;
  GtkCssProvider* provider = gtk_css_provider_new();
  const std::string css = "* { border-radius: " + std::to_string(radius / 2) + "px; }";
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The widget holds the provider from now on.
  g_object_set_data_full(G_OBJECT(widget), kKey, provider, g_object_unref);
  gtk_widget_queue_draw(widget);
  return true;
}
#else
bool OwnsGdkWindow(const wxWindow&) { return true; }
#endif

}  // namespace

bool WxPartWidget::TakeFocus() {
  wxWindow* window = Window();
  if (!window || !PartWidget::TakeFocus()) return false;
  if (window->IsTopLevel()) window->Raise();
  window->SetFocus();
  return true;
}

bool WxPartWidget::Focused() const {
  const wxWindow* window = Window();
  for (const wxWindow* focus = wxWindow::FindFocus(); focus && window; focus = focus->GetParent()) {
    if (focus == window) return true;
    if (focus->IsTopLevel()) break;
  }
  return false;
}

// Moving in front of or behind the siblings; a control without a window of
// its own keeps its place (the model's level still changes).
void WxPartWidget::SetStackLevel(int level) {
  const int old = StackLevel();
  PartWidget::SetStackLevel(level);
  wxWindow* window = Window();
  if (!window || level == old || (!window->IsTopLevel() && !OwnsGdkWindow(*window))) return;
#ifdef SORA_HAVE_GTK3
  // GTK paints windows that live only inside their parent's X window in the
  // order the parent lists its children, whatever their stacking; X windows
  // of their own are stacked by the X server.  So the window and its
  // siblings become X windows before they are restacked.
  if (!window->IsTopLevel()) {
    if (GdkWindow* own = gtk_widget_get_window(window->GetHandle()); own && gdk_window_get_parent(own)) {
      for (GList* sibling = gdk_window_peek_children(gdk_window_get_parent(own)); sibling; sibling = sibling->next)
        gdk_window_ensure_native(static_cast<GdkWindow*>(sibling->data));
    }
  }
#endif
  if (level > old) window->Raise();
  else window->Lower();
}

bool WxPartWidget::SetCornerRadius(int radius) {
  const int old = CornerRadius();
  if (!PartWidget::SetCornerRadius(radius)) return false;
  if (ApplyShape()) return true;
  PartWidget::SetCornerRadius(old);
  return false;
}

bool WxPartWidget::ApplyShape() {
  wxWindow* window = Window();
  if (!window) return false;
  const wxSize size = window->GetSize();
  wxRegion region;
  for (const WidgetRect& band : RoundedRectangleBands(size.x, size.y, CornerRadius()))
    region.Union(band.left, band.top, band.width, band.height);
  if (auto* top = dynamic_cast<wxNonOwnedWindow*>(window)) {
    // A square corner removes the shape instead of setting a full one.
    const bool shaped = top->SetShape(CornerRadius() < 2 ? wxRegion() : region);
    window->Refresh();
    return shaped;
  }
#ifdef SORA_HAVE_GTK3
  if (!OwnsGdkWindow(*window)) return RoundDrawnCorners(window->GetHandle(), CornerRadius());
  cairo_region_t* area = cairo_region_create();
  for (const WidgetRect& band : RoundedRectangleBands(size.x, size.y, CornerRadius())) {
    const cairo_rectangle_int_t rect{band.left, band.top, band.width, band.height};
    cairo_region_union_rectangle(area, &rect);
  }
  gtk_widget_shape_combine_region(window->GetHandle(), CornerRadius() < 2 ? nullptr : area);
  cairo_region_destroy(area);
  window->Refresh();
  return true;
#else
  return false;
#endif
}

}  // namespace sora
