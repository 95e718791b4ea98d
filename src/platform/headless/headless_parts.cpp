// The terminal's parts: in-memory controls that keep every property, with fixed default sizes.
#include <algorithm>
#include <memory>

#include "base/sjis_literal.hpp"
#include "platform/part_widget.hpp"
#include "platform/parts/default_sizes.hpp"
#include "platform/platform.hpp"

namespace sora {
namespace {


constexpr int kMothershipWidth = 640;
constexpr int kMothershipHeight = 480;
constexpr std::uint32_t kWindowColor = 0xF0F0F0;

// Text is measured as fixed-pitch: each byte is two thirds of the font size
// wide (a double-byte character is a square), so measurements are the same
// on every machine.
int MeasureText(const WidgetFont& font, std::string_view text) {
  const int byte_width = std::max(1, (font.size * 2 + 2) / 3);
  return static_cast<int>(text.size()) * byte_width;
}

// Which control of one toolkit has the keyboard focus.  Shared with every
// control, since controls may outlive their toolkit at shutdown.
struct FocusHolder {
  const PartWidget* focused = nullptr;
};

class HeadlessWidget final : public PartWidget {
 public:
  HeadlessWidget(WidgetKind kind, PartWidget* parent, WidgetRect rect, std::shared_ptr<FocusHolder> focus)
      : PartWidget(kind), focus_(std::move(focus)), parent_(parent), rect_(rect) {
    font_.face = "ＭＳ ゴシック"_sj;
  }
  ~HeadlessWidget() override {
    if (focus_->focused == this) focus_->focused = nullptr;
  }
  HeadlessWidget(const HeadlessWidget&) = delete;
  HeadlessWidget& operator=(const HeadlessWidget&) = delete;

  // One control at a time has the focus; a hidden one loses it.
  bool TakeFocus() override {
    if (!PartWidget::TakeFocus()) return false;
    focus_->focused = this;
    return true;
  }
  bool Focused() const override { return focus_->focused == this; }

  WidgetRect Bounds() const override { return rect_; }
  void SetBounds(const WidgetRect& rect) override { rect_ = rect; }
  // A headless window has no frame: its client area is the whole window.
  int ClientWidth() const override { return rect_.width; }
  int ClientHeight() const override { return rect_.height; }
  void SetClientSize(int width, int height) override {
    rect_.width = width;
    rect_.height = height;
  }

  PartWidget* Parent() const override { return parent_; }
  bool SetParent(PartWidget* parent) override {
    for (PartWidget* up = parent; up != nullptr; up = up->Parent())
      if (up == this) return false;  // a part cannot be placed inside itself
    parent_ = parent;
    return true;
  }

  bool Visible() const override { return visible_; }
  void SetVisible(bool shown) override {
    visible_ = shown;
    if (!shown && focus_->focused == this) focus_->focused = nullptr;
  }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }

  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override { text_ = text; }

  std::vector<std::string> Items() const override { return items_; }
  void SetItems(std::vector<std::string> items) override {
    items_ = std::move(items);
    if (selection_ >= static_cast<int>(items_.size())) selection_ = -1;
  }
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
  void SetBackground(std::uint32_t color) override { background_ = color; }
  WidgetFont Font() const override { return font_; }
  void SetFont(const WidgetFont& font) override { font_ = font; }
  int TextWidth(std::string_view text) const override { return MeasureText(font_, text); }

  std::string Hint() const override { return hint_; }
  void SetHint(std::string_view hint) override { hint_ = hint; }

  WidgetDock Dock() const override { return dock_; }
  void SetDock(WidgetDock dock) override { dock_ = dock; }

  void ClearContent() override {
    text_.clear();
    items_.clear();
    selection_ = -1;
  }

  std::uint64_t Handle() const override { return 0; }

  // Forms report being shown and closed as a desktop window does, so the
  // terminal runs the same 開いた時 and 閉じた時 code; a refused close
  // leaves the form shown.
  void Raise() override { ShowForm(); }
  void ShowModal() override { ShowForm(); }
  void Close() override {
    if (Kind() != WidgetKind::Form || toolkit_ == nullptr) return SetVisible(false);
    WidgetNoticeData data;
    toolkit_->Notify(*this, WidgetNotice::Closed, data);
    if (!data.cancel) SetVisible(false);
  }

  void SetToolkit(const PartToolkit* toolkit) { toolkit_ = toolkit; }

 private:
  void ShowForm() {
    SetVisible(true);
    if (Kind() != WidgetKind::Form || toolkit_ == nullptr) return;
    WidgetNoticeData data;
    toolkit_->Notify(*this, WidgetNotice::Shown, data);
  }

  const PartToolkit* toolkit_ = nullptr;
  std::shared_ptr<FocusHolder> focus_;
  PartWidget* parent_;
  WidgetRect rect_;
  bool visible_ = false;
  bool enabled_ = true;
  std::string text_;
  std::vector<std::string> items_;
  int selection_ = -1;
  int position_ = 0;
  int minimum_ = 0;
  int maximum_ = 100;
  bool vertical_ = false;
  bool checked_ = false;
  std::uint32_t background_ = kWindowColor;
  WidgetFont font_;
  std::string hint_;
  WidgetDock dock_ = WidgetDock::None;
};

class HeadlessPartToolkit final : public PartToolkit {
 public:
  HeadlessPartToolkit(int screen_width, int screen_height)
      : focus_(std::make_shared<FocusHolder>()),
        mothership_(WidgetKind::Form, nullptr,
                    WidgetRect{(screen_width - kMothershipWidth) / 2, (screen_height - kMothershipHeight) / 2,
                               kMothershipWidth, kMothershipHeight},
                    focus_) {
    mothership_.SetToolkit(this);
  }

  PartWidget& Mothership() override { return mothership_; }

  std::unique_ptr<PartWidget> Create(WidgetKind kind, PartWidget* owner) override {
    const DefaultSize size = DefaultSizeOf(kind);
    auto widget = std::make_unique<HeadlessWidget>(kind, owner, WidgetRect{0, 0, size.width, size.height}, focus_);
    widget->SetToolkit(this);
    return widget;
  }

  int TextWidth(const WidgetFont& font, std::string_view text) const override { return MeasureText(font, text); }

 private:
  std::shared_ptr<FocusHolder> focus_;
  HeadlessWidget mothership_;
};

}  // namespace

std::unique_ptr<PartToolkit> CreateHeadlessPartToolkit(int screen_width, int screen_height) {
  return std::make_unique<HeadlessPartToolkit>(screen_width, screen_height);
}

// A backend without controls of its own keeps its parts in memory.
PartToolkit& Platform::Parts() {
  if (!parts_) parts_ = CreateHeadlessPartToolkit(Desktop().ScreenWidth(), Desktop().ScreenHeight());
  return *parts_;
}

}  // namespace sora
