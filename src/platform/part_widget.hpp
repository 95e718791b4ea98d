// PartWidget and PartToolkit: the controls behind parts, as the part model drives them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// The 24 kinds of part, in the order of the kind table of the part model
// (the index is stored in every part record).
enum class WidgetKind : std::uint8_t {
  Button, Editor, Image, Bar, Combo, List, Memo, Form, Grid, Label, Check, Track,
  Anime, Menu, Browser, Panel, TEditor, Radio, Scroll, TabPage, Tree, RichEditor, Splitter, Popup,
};
inline constexpr int kWidgetKindCount = 24;

// Left and top are relative to the parent's client area (a form's: the
// screen).
struct WidgetRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct WidgetFont {
  std::string face;  // Shift-JIS
  int size = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::uint32_t color = 0;  // red + green * 256 + blue * 65536
};

// Where a part sits inside its parent.
enum class WidgetDock : std::uint8_t { None, Top, Bottom, Left, Right, Fill };

// One control.  All texts are Shift-JIS; lines are separated by CR LF.  The
// model decides which kinds accept which property; a backend only keeps and
// shows what it is given, so every accessor exists for every kind and a
// kind without such a thing keeps the value without showing it.
class PartWidget {
 public:
  virtual ~PartWidget() = default;
  PartWidget(const PartWidget&) = delete;
  PartWidget& operator=(const PartWidget&) = delete;

  WidgetKind Kind() const { return kind_; }

  // Outer rectangle in the parent's client coordinates.
  virtual WidgetRect Bounds() const = 0;
  virtual void SetBounds(const WidgetRect& rect) = 0;
  // The inside of a window (forms); other kinds report their size.
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void SetClientSize(int width, int height) = 0;

  // The part this one is placed on (null: the screen, or a menu).  Returns
  // false when the toolkit refuses the new parent.
  virtual PartWidget* Parent() const = 0;
  virtual bool SetParent(PartWidget* parent) = 0;

  virtual bool Visible() const = 0;
  virtual void SetVisible(bool shown) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;

  // Caption (buttons, labels, forms, menu items …) or contents (edit boxes).
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;

  // Items of lists, combo boxes, radio groups and tab pages.
  virtual std::vector<std::string> Items() const = 0;
  virtual void SetItems(std::vector<std::string> items) = 0;
  // The selected item (−1: none), or the active page of a tab page.
  virtual int Selection() const = 0;
  virtual void SetSelection(int index) = 0;

  // Position and range of bars and track boxes.
  virtual int Position() const = 0;
  virtual void SetPosition(int position) = 0;
  virtual int Minimum() const = 0;
  virtual int Maximum() const = 0;
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual bool Vertical() const = 0;
  virtual void SetVertical(bool vertical) = 0;

  // Check boxes and checked menu items.
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;

  virtual std::uint32_t Background() const = 0;
  virtual void SetBackground(std::uint32_t color) = 0;
  virtual WidgetFont Font() const = 0;
  virtual void SetFont(const WidgetFont& font) = 0;
  // Width in pixels of text drawn in the widget's font.
  virtual int TextWidth(std::string_view text) const = 0;

  virtual std::string Hint() const = 0;
  virtual void SetHint(std::string_view hint) = 0;

  virtual WidgetDock Dock() const = 0;
  virtual void SetDock(WidgetDock dock) = 0;

  // Empties the content before the control is released (text, items,
  // picture, rows …), so nothing shows while it waits to be freed.
  virtual void ClearContent() = 0;

  // The picture an image part (or a form's image) shows: width × height
  // pixels, rows from the top, each 0xAARRGGBB.  The in-memory control keeps
  // nothing: the picture itself stays with the drawing commands.
  virtual void SetPicture(int /*width*/, int /*height*/, const std::uint32_t* /*argb*/) {}

  // A window-system handle as a number; 0 when there is none.
  virtual std::uint64_t Handle() const = 0;

 protected:
  explicit PartWidget(WidgetKind kind) : kind_(kind) {}

 private:
  WidgetKind kind_;
};

// Makes the controls of one backend.
class PartToolkit {
 public:
  virtual ~PartToolkit() = default;
  // The program's main window as a part of kind Form (the mothership).
  virtual PartWidget& Mothership() = 0;
  // A new control of the kind, placed on owner (null: a top-level window or
  // a menu) with the kind's default size at (0, 0), hidden.
  virtual std::unique_ptr<PartWidget> Create(WidgetKind kind, PartWidget* owner) = 0;
  // Width in pixels of text drawn in the font (the mothership's canvas
  // measures button captions this way).
  virtual int TextWidth(const WidgetFont& font, std::string_view text) const = 0;
};

// The in-memory controls of the terminal: they keep every property.
std::unique_ptr<PartToolkit> CreateHeadlessPartToolkit(int screen_width, int screen_height);

}  // namespace sora
