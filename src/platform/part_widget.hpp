// PartWidget and PartToolkit: the controls behind parts, as the part model drives them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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

// What a control reports to the part model.  Each kind reports only the
// notices its control has (the model's event table says which).
enum class WidgetNotice : std::uint8_t {
  Click, DoubleClick, MouseDown, MouseUp, MouseMove, KeyDown, KeyUp,
  Change,          // content, selection, position or page changed; a track box moved or resized
  FileDrop,        // files dropped from the desktop (only while AcceptsFiles)
  Resized,         // a form's client area changed size
  Closed,          // a form was closed (the receiver may refuse: data.cancel)
  Shown,           // a form was shown
  BeforeNavigate,  // a browser is about to open data.url (data.cancel vetoes)
  NewWindow,       // a browser asks for a new window for data.url (data.cancel refuses)
  NavigateDone,    // a browser finished loading a page
  PointerEnter,    // the pointer came over an animation box
  PointerLeave,    // the pointer left an animation box
};

// Modifier keys and mouse buttons held during a notice, in the order their
// names are listed to scripts.
enum WidgetModifier : unsigned {
  kWidgetShift = 1u << 0,
  kWidgetAlt = 1u << 1,
  kWidgetCtrl = 1u << 2,
  kWidgetLeft = 1u << 3,
  kWidgetRight = 1u << 4,
  kWidgetMiddle = 1u << 5,
  kWidgetDouble = 1u << 6,
};

class ClipboardService;
class PartWidget;

struct WidgetNoticeData {
  int x = 0;  // pointer, in the control's client pixels
  int y = 0;
  int key = 0;             // virtual-key code (VK_ numbering: 'A' 65, Enter 13, F1 112 …)
  unsigned modifiers = 0;  // WidgetModifier bits
  std::vector<std::string> files;  // FileDrop: full paths, Shift-JIS
  std::string url;                 // BeforeNavigate, NewWindow: Shift-JIS
  // Set by the receiver: a navigation, new window or close is refused.
  bool cancel = false;
  // NewWindow: the browser control that should open the page (null: the
  // toolkit's own window).
  PartWidget* target = nullptr;
};

// The receiver of every control's notices (the part model).
class WidgetNoticeSink {
 public:
  virtual ~WidgetNoticeSink() = default;
  virtual void OnNotice(PartWidget& widget, WidgetNotice notice, WidgetNoticeData& data) = 0;
};

// Window states of forms (the mothership included).
enum class WindowState : std::uint8_t { Normal, Maximized, Minimized, FullScreen };
// Frame styles of forms: none, fixed single, sizeable, dialog.
enum class FrameStyle : std::uint8_t { None = 0, Fixed = 1, Sizeable = 2, Dialog = 3 };

// One node of a tree control, listed in tree order (parents before their
// children, siblings in order).
struct TreeNodeInfo {
  std::string text;  // Shift-JIS
  int depth = 0;     // 0 for top-level nodes
  bool expanded = false;
};

// Scroll bars of multi-line edit boxes.
enum class ScrollBars : std::uint8_t { None, Vertical, Horizontal, Both };

// A window as it looks on the screen, frame included: 0xAARRGGBB pixels,
// rows from the top.
struct WindowPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The edit operations of text controls; the clipboard ones use the
// platform's clipboard.
enum class EditAction : std::uint8_t { Undo, SelectAll, Cut, Copy, Paste, Clear };
// False for the kinds that are drawn on their parent's window (labels,
// images, splitters, menus): they take no focus and no shape.
bool HasOwnWindow(WidgetKind kind);
// Where a tab page shows its tabs.
enum class TabPlacement : std::uint8_t { Top, Bottom, Left, Right };
// A run of text in a rich editor with its own font: byte offsets into the
// Shift-JIS text.
struct TextStyleRun {
  int start = 0;
  int length = 0;
  WidgetFont font;
};
// What the syntax-colouring editor lets the user set besides its font and
// background.
struct EditorOptions {
  int tab_width = 8;
  bool line_numbers = false;
  bool wrap = false;
  bool show_spaces = false;
  bool operator==(const EditorOptions&) const = default;
};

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

  // A window-system handle as a number; 0 when there is none.
  virtual std::uint64_t Handle() const = 0;

  // The part number the model gave the control; notices carry it back.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // ---- What follows has an in-memory default: the terminal's controls use
  // it as it is, a desktop control overrides what it shows. ----

  // Files dropped from the desktop are accepted (FileDrop notices).
  virtual bool AcceptsFiles() const { return accepts_files_; }
  virtual void SetAcceptsFiles(bool accept) { accepts_files_ = accept; }
  // The pop-up menu (a Popup widget) shown on a right click; null: none.
  virtual PartWidget* PopupMenu() const { return popup_; }
  virtual void SetPopupMenu(PartWidget* popup) { popup_ = popup; }
  // Shows a Popup widget's menu at a point of this control's client area.
  virtual void ShowPopupMenu(PartWidget& /*popup*/, int /*x*/, int /*y*/) {}

  // Forms.  ShowModal returns once the form is closed or hidden.
  virtual WindowState State() const { return window_state_; }
  virtual void SetState(WindowState state) { window_state_ = state; }
  virtual FrameStyle Frame() const { return frame_style_; }
  virtual void SetFrame(FrameStyle style) { frame_style_ = style; }
  virtual void Raise() { SetVisible(true); }
  virtual void ShowModal() { SetVisible(true); }
  virtual void Close() { SetVisible(false); }
  // Copies the window from the screen; false where there is no screen to
  // read (the terminal's controls).
  virtual bool Snapshot(WindowPicture& /*picture*/) const { return false; }

  // Edit boxes (editor, memo, syntax-colouring and rich editors, combo
  // boxes): selection as byte offsets into the Shift-JIS text.
  virtual int SelectionStart() const { return selection_start_; }
  virtual int SelectionLength() const { return selection_length_; }
  virtual void SetSelectionRange(int start, int length) {
    selection_start_ = start;
    selection_length_ = length;
  }
  // Replaces the selected bytes with text and selects nothing after it.
  virtual void ReplaceSelection(std::string_view text);
  virtual bool Editable() const { return editable_; }
  virtual void SetEditable(bool editable) { editable_ = editable; }
  virtual ScrollBars Scrolling() const { return scroll_bars_; }
  virtual void SetScrolling(ScrollBars bars) { scroll_bars_ = bars; }
  // Border of edit boxes, bevel of panels (0 none, 1 single/lowered,
  // 2 raised, 3 space).
  virtual int BorderStyle() const { return border_style_; }
  virtual void SetBorderStyle(int style) { border_style_ = style; }
  virtual int InputMethodMode() const { return ime_mode_; }
  virtual void SetInputMethodMode(int mode) { ime_mode_ = mode; }

  // Lists: several items may be selected; combo boxes and lists keep their
  // items sorted (a grid: clicking a heading cell sorts the rows by it).
  virtual bool MultipleSelection() const { return multiple_; }
  virtual void SetMultipleSelection(bool on) { multiple_ = on; }
  virtual std::vector<int> SelectedItems() const;
  virtual void SetItemSelected(int index, bool selected);
  virtual bool Sorted() const { return sorted_; }
  virtual void SetSorted(bool sorted) { sorted_ = sorted; }

  // Trees: nodes are named by their index in tree order (TreeNodes); -1 is
  // the invisible root or "none".
  virtual std::vector<TreeNodeInfo> TreeNodes() const { return tree_; }
  // Adds a last child under parent (-1: a top-level node); returns the new
  // node's index.
  virtual int AddTreeNode(int parent, std::string_view text);
  // Removes the node and all its descendants.
  virtual void RemoveTreeNode(int index);
  virtual void ClearTree() {
    tree_.clear();
    tree_selection_ = -1;
  }
  virtual void SetTreeNodeExpanded(int index, bool expanded) {
    if (index >= 0 && index < static_cast<int>(tree_.size())) tree_[static_cast<std::size_t>(index)].expanded = expanded;
  }
  virtual void SetTreeNodeText(int index, std::string_view text) {
    if (index >= 0 && index < static_cast<int>(tree_.size())) tree_[static_cast<std::size_t>(index)].text = text;
  }
  virtual int SelectedTreeNode() const { return tree_selection_; }
  virtual void SelectTreeNode(int index) { tree_selection_ = index; }

  // Grids: every row including the fixed heading row 0; cells are
  // Shift-JIS.
  virtual std::vector<std::vector<std::string>> GridCells() const { return grid_; }
  virtual void SetGridCells(std::vector<std::vector<std::string>> rows, std::vector<int> column_widths,
                            int row_height);
  virtual int GridRow() const { return grid_row_; }
  virtual int GridColumn() const { return grid_column_; }
  virtual void SetGridCursor(int row, int column) {
    grid_row_ = row;
    grid_column_ = column;
  }

  // Browsers.  SetHtml shows a document given as text.
  virtual std::string Url() const { return url_; }
  // Records the page in the history as well.
  virtual void Navigate(std::string_view url);
  virtual std::string PageTitle() const { return page_title_; }
  // Gives the displayed document a new title.
  virtual void SetPageTitle(std::string_view title) { page_title_ = title; }
  virtual void SetHtml(std::string_view html) {
    document_ = std::string(html);
    document_open_ = false;
  }

  // The picture shown by image, animation and bitmap-button controls and a
  // form's drawing area: width × height pixels, 0xAARRGGBB, rows top down.
  // The model keeps the picture; a control only shows a copy.
  virtual void SetPicture(int /*width*/, int /*height*/, const std::uint32_t* /*argb*/) {}
  // Stretches the picture to the control (image and animation boxes).
  virtual void SetStretch(bool stretch) { stretch_ = stretch; }
  virtual bool Stretch() const { return stretch_; }

  // Animation boxes: 0 plain, 1 drawn as a button (raised while the pointer
  // is over the box, sunken while pressed), 2 hover mode (drawn plain).
  virtual int ButtonMode() const { return button_mode_; }
  virtual void SetButtonMode(int mode) { button_mode_ = mode; }

  // Tab pages: tabs wrap into several rows instead of scrolling.
  virtual bool MultiLineTabs() const { return multi_line_tabs_; }
  virtual void SetMultiLineTabs(bool on) { multi_line_tabs_ = on; }

  // Height in pixels of a line of text in the widget's font; the default
  // estimates it from the point size (a desktop control measures it).
  virtual int TextHeight(std::string_view /*text*/) const { return (Font().size * 4 + 2) / 3; }

  // Menu items: the keyboard shortcut as text ("Ctrl+S"); false when the
  // toolkit cannot read it.
  virtual std::string Shortcut() const { return shortcut_; }
  virtual bool SetShortcut(std::string_view text) {
    shortcut_ = text;
    return true;
  }

  // ---- Operations on parts (focus, stacking, shape, editing, browsing,
  // tabs, grid rows, rich text, editor options). ----

  // Gives the control the keyboard focus; false when it cannot take it (it
  // or a part it sits on is hidden or disabled).  A form is brought to the
  // front first.
  virtual bool TakeFocus();
  virtual bool Focused() const { return focused_; }
  // Forms: stays above the other windows.
  virtual bool StayOnTop() const { return stay_on_top_; }
  virtual void SetStayOnTop(bool on) { stay_on_top_ = on; }
  // The mothership: the program's icon in the desktop's tray.  A backend
  // without a tray keeps only the setting; one with a tray reports a left
  // press on the icon as a click of the mothership.
  virtual bool TrayIcon() const { return tray_icon_; }
  virtual void SetTrayIcon(bool shown) { tray_icon_ = shown; }
  // Stacking among the siblings; a larger level is nearer the front.
  virtual int StackLevel() const { return stack_level_; }
  virtual void SetStackLevel(int level) { stack_level_ = level; }
  // Clips the window to a rectangle with round corners of r × r ellipses
  // (0: square).  False when the control has no window of its own.
  virtual bool SetCornerRadius(int radius);
  virtual int CornerRadius() const { return corner_radius_; }

  // Text controls.  The default works on Text and the selection: one level
  // of undo, which undoing again reverts, forgotten when the text was
  // changed some other way.
  virtual void PerformEdit(EditAction action, ClipboardService& clipboard);
  virtual bool CanUndo() const;
  // The first line shown, and scrolling by lines (edit boxes, lists).
  virtual int TopLine() const { return top_line_; }
  virtual void SetTopLine(int line) { top_line_ = line < 0 ? 0 : line; }
  // How many lines fit in the control.
  virtual int VisibleLines() const;

  // Browsers: moving in the history (false when there is nowhere to go),
  // the displayed document as HTML text (nullopt when there is none to
  // read), and writing into it: the first write after a page was opened
  // starts a new document, later ones add to it.
  virtual bool GoBack();
  virtual bool GoForward();
  virtual std::optional<std::string> DocumentHtml() const;
  virtual bool WriteDocument(std::string_view html);

  // Tab pages: removes one page with what is on it; where the tabs are.
  virtual void RemoveTab(int index);
  virtual TabPlacement TabSide() const { return tab_side_; }
  virtual void SetTabSide(TabPlacement side) { tab_side_ = side; }

  // Grids: a click selects the whole row.
  virtual bool RowSelect() const { return row_select_; }
  virtual void SetRowSelect(bool on) { row_select_ = on; }

  // Rich editors: the runs of text with a font of their own, in order; the
  // rest of the text has the control's font.
  virtual std::vector<TextStyleRun> StyleRuns() const { return style_runs_; }
  virtual void SetSelectionStyle(const WidgetFont& font);

  // The syntax-colouring editor's options.
  virtual EditorOptions Options() const { return editor_options_; }
  virtual void SetOptions(const EditorOptions& options) { editor_options_ = options; }

 protected:
  explicit PartWidget(WidgetKind kind) : kind_(kind) {}

 private:
  WidgetKind kind_;
  int tag_ = -1;
  bool accepts_files_ = false;
  PartWidget* popup_ = nullptr;
  WindowState window_state_ = WindowState::Normal;
  FrameStyle frame_style_ = FrameStyle::Sizeable;
  int selection_start_ = 0;
  int selection_length_ = 0;
  bool editable_ = true;
  ScrollBars scroll_bars_ = ScrollBars::None;
  int border_style_ = 1;
  int ime_mode_ = 0;
  bool multiple_ = false;
  std::vector<int> selected_items_;
  bool sorted_ = false;
  std::vector<TreeNodeInfo> tree_;
  int tree_selection_ = -1;
  std::vector<std::vector<std::string>> grid_;
  int grid_row_ = 1;
  int grid_column_ = 0;
  std::string url_;
  std::string page_title_;
  bool stretch_ = false;
  int button_mode_ = 0;
  std::string shortcut_;
  bool multi_line_tabs_ = false;
  bool focused_ = false;
  bool stay_on_top_ = false;
  bool tray_icon_ = false;
  int stack_level_ = 0;
  int corner_radius_ = 0;
  int top_line_ = 0;
  // The text before and after the last undoable edit.
  std::string undo_before_;
  std::string undo_after_;
  int undo_selection_ = 0;
  bool undo_valid_ = false;
  std::vector<std::string> history_;
  int history_at_ = -1;
  std::optional<std::string> document_;
  bool document_open_ = false;
  TabPlacement tab_side_ = TabPlacement::Top;
  bool row_select_ = false;
  std::vector<TextStyleRun> style_runs_;
  EditorOptions editor_options_;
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

  // Where controls report their notices (null: nowhere).
  void SetNoticeSink(WidgetNoticeSink* sink) { sink_ = sink; }
  // Reports a notice of one control: a backend calls this from its control's
  // handlers, tests call it to stand in for the user.
  void Notify(PartWidget& widget, WidgetNotice notice, WidgetNoticeData& data) const {
    if (sink_) sink_->OnNotice(widget, notice, data);
  }

 private:
  WidgetNoticeSink* sink_ = nullptr;
};

// The in-memory controls of the terminal: they keep every property.
std::unique_ptr<PartToolkit> CreateHeadlessPartToolkit(int screen_width, int screen_height);

}  // namespace sora
