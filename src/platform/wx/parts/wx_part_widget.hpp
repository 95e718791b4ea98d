// WxPartWidget: what every desktop control shares (place, size, colours, font, tooltip, parent, notices).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/part_widget.hpp"
#include "platform/wx/wx_look.hpp"

class wxFont;

namespace sora {

class WxPartToolkit;

// The pointer and key notices a control reports from its own window (the
// native controls' clicks and changes are bound by their kinds).
enum WxNoticeSet : unsigned {
  kNoticeClick = 1u << 0,        // a left press and release on the window
  kNoticeDoubleClick = 1u << 1,  // a left double click on the window
  kNoticeMouse = 1u << 2,        // press, release, move
  kNoticeKeys = 1u << 3,         // key down and up
};

class WxPartWidget : public PartWidget {
 public:
  WxPartWidget(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* parent);
  ~WxPartWidget() override;

  // The control's window; null for menu items and once wx destroyed it.
  wxWindow* Window() const { return window_.get(); }
  // The window that holds the parts placed on this one.
  virtual wxWindow* Container() const { return Window(); }
  // A part placed on this one moved or changed size.
  virtual void ChildMoved() {}
  WxPartToolkit& Toolkit() const { return toolkit_; }
  // False once the widget is gone: handlers bound to windows that outlive
  // it (the main frame's) look here first.
  const std::shared_ptr<bool>& Present() const { return present_; }

  WidgetRect Bounds() const override;
  void SetBounds(const WidgetRect& rect) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientSize(int width, int height) override;

  PartWidget* Parent() const override { return parent_; }
  bool SetParent(PartWidget* parent) override;

  bool Visible() const override;
  void SetVisible(bool shown) override;
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;

  std::string Text() const override;
  void SetText(std::string_view text) override;

  // Kinds without items, a position or a check mark keep these in memory.
  std::vector<std::string> Items() const override { return items_; }
  void SetItems(std::vector<std::string> items) override { items_ = std::move(items); }
  int Selection() const override { return selection_; }
  void SetSelection(int index) override { selection_ = index; }
  int Position() const override { return position_; }
  void SetPosition(int position) override { position_ = position; }
  int Minimum() const override { return minimum_; }
  int Maximum() const override { return maximum_; }
  void SetRange(int minimum, int maximum) override {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  bool Vertical() const override { return vertical_; }
  void SetVertical(bool vertical) override { vertical_ = vertical; }
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }

  std::uint32_t Background() const override { return background_; }
  void SetBackground(std::uint32_t color) override;
  WidgetFont Font() const override { return font_; }
  void SetFont(const WidgetFont& font) override;
  int TextWidth(std::string_view text) const override;

  std::string Hint() const override { return hint_; }
  void SetHint(std::string_view hint) override;

  WidgetDock Dock() const override { return dock_; }
  void SetDock(WidgetDock dock) override;

  void ClearContent() override;
  std::uint64_t Handle() const override;

  void SetAcceptsFiles(bool accept) override;
  void ShowPopupMenu(PartWidget& popup, int x, int y) override;

  bool TakeFocus() override;
  bool Focused() const override;
  void SetStackLevel(int level) override;
  bool SetCornerRadius(int radius) override;

  // Runs a notice through the toolkit.
  void Report(WidgetNotice notice, WidgetNoticeData& data);
  void Report(WidgetNotice notice);

 protected:
  // Takes the control's window and binds the pointer and key notices of the
  // set to it (and to `events`, when the notices come from an inner window).
  void Attach(wxWindow* window, unsigned notices, wxWindow* events = nullptr);
  // The window is not the widget's own (the main frame): it stays when the
  // widget goes.
  void KeepWindow() { keep_window_ = true; }
  // Puts a rebuilt window in the old one's place with the same place, size,
  // visibility, colours, font, tooltip and notices; the old one is destroyed.
  void Replace(wxWindow* window);
  // The window a control's own notices come from.
  wxWindow* EventWindow() const { return events_ ? events_.get() : Window(); }
  // Applies the font and colours to a window (also used on rebuilt ones).
  virtual void ApplyLook(wxWindow& window);
  // Clips the window to the rounded shape of its current size; false when
  // the toolkit cannot shape it.
  virtual bool ApplyShape();

 private:
  WxPartToolkit& toolkit_;
  std::shared_ptr<bool> alive_;  // false once the toolkit has gone
  std::shared_ptr<bool> present_ = std::make_shared<bool>(true);
  wxWeakRef<wxWindow> window_;
  wxWeakRef<wxWindow> events_;
  unsigned notices_ = 0;
  bool keep_window_ = false;
  PartWidget* parent_;
  std::vector<std::string> items_;
  int selection_ = -1;
  int position_ = 0;
  int minimum_ = 0;
  int maximum_ = 100;
  bool vertical_ = false;
  bool checked_ = false;
  std::uint32_t background_ = 0xF0F0F0;
  bool background_set_ = false;
  WidgetFont font_;
  std::string hint_;
  WidgetDock dock_ = WidgetDock::None;
};

}  // namespace sora
