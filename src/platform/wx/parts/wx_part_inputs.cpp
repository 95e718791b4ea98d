// Buttons, labels, check boxes, edit boxes, lists, combo boxes, bars and radio groups on wx controls.
#include <algorithm>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/generic/stattextg.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include "platform/platform.hpp"
#include "platform/wx/parts/wx_part_controls.hpp"
#include "platform/wx/parts/wx_part_toolkit.hpp"
#include "platform/wx/parts/wx_part_text.hpp"
#include "platform/wx/parts/wx_part_windows.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

wxArrayString ToWxItems(const std::vector<std::string>& items) {
  wxArrayString list;
  for (const std::string& item : items) list.Add(ToWx(item));
  return list;
}

// Shows a picture on a button.
class ButtonWidget final : public WxPartWidget {
 public:
  ButtonWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Button, toolkit, owner) {
    auto* button = new wxButton(container, wxID_ANY, wxString());
    Attach(button, kNoticeMouse);
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Report(WidgetNotice::Click); });
  }
  void SetPicture(int width, int height, const std::uint32_t* argb) override {
    auto* button = static_cast<wxButton*>(Window());
    if (!button) return;
    button->SetBitmap(ToWxBitmap(width, height, argb));
  }
};

class LabelWidget final : public WxPartWidget {
 public:
  LabelWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Label, toolkit, owner) {
    Attach(new wxGenericStaticText(container, wxID_ANY, wxString()), kNoticeClick | kNoticeDoubleClick | kNoticeMouse);
  }
};

class CheckWidget final : public WxPartWidget {
 public:
  CheckWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Check, toolkit, owner) {
    auto* box = new wxCheckBox(container, wxID_ANY, wxString());
    Attach(box, kNoticeMouse | kNoticeKeys);
    box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Report(WidgetNotice::Click); });
  }
  bool Checked() const override { return Box() && Box()->GetValue(); }
  void SetChecked(bool checked) override {
    if (Box()) Box()->SetValue(checked);
  }

 private:
  wxCheckBox* Box() const { return static_cast<wxCheckBox*>(Window()); }
};

// Edit boxes on wx text entries (single and multi-line text controls, rich
// editors, editable combo boxes): the text with CR LF lines, the selection
// in Shift-JIS bytes, read-only state.
class EntryWidget : public WxPartWidget {
 public:
  using WxPartWidget::WxPartWidget;

  std::string Text() const override {
    const wxTextEntryBase* entry = Entry();
    return entry ? FromWxLines(entry->GetValue()) : std::string();
  }
  void SetText(std::string_view text) override {
    if (wxTextEntryBase* entry = Entry()) entry->ChangeValue(ToWxLines(text));
    Forget();
  }
  // Reads the entry's selection as character indices and turns the start into a byte offset in
  // Text(). For example, with "aあb" (where あ is two bytes) and the caret after あ, character 2
  // becomes byte 3.
  int SelectionStart() const override {
    long from = 0;
    long to = 0;
    if (!Entry()) return 0;
    Entry()->GetSelection(&from, &to);
    return ByteOfCharIndex(Text(), from);
  }
  // The length is the difference of the two byte offsets. For example, selecting only あ in "aあb"
  // gives characters 1 to 2, bytes 1 to 3, so the length is 2.
  int SelectionLength() const override {
    long from = 0;
    long to = 0;
    if (!Entry()) return 0;
    Entry()->GetSelection(&from, &to);
    const std::string text = Text();
    return ByteOfCharIndex(text, to) - ByteOfCharIndex(text, from);
  }
  // Byte offsets are turned into character indices, and a negative length is taken as 0, which
  // leaves only a caret at start. For example, start 1 and length 2 on "aあb" selects characters 1
  // to 2, which is あ.
  void SetSelectionRange(int start, int length) override {
    if (!Entry()) return;
    const std::string text = Text();
    Entry()->SetSelection(CharIndexOfByte(text, start), CharIndexOfByte(text, start + std::max(length, 0)));
  }
  // With nothing selected, from equals to, so the text is inserted at the caret.
  void ReplaceSelection(std::string_view text) override {
    if (!Entry()) return;
    long from = 0;
    long to = 0;
    Entry()->GetSelection(&from, &to);
    Entry()->Replace(from, to, ToWxLines(text));
  }
  bool Editable() const override { return Entry() && Entry()->IsEditable(); }
  void SetEditable(bool editable) override {
    if (Entry()) Entry()->SetEditable(editable);
  }
  // Goes through SetText, so the cleared text is forgotten for undo as well.
  void ClearContent() override { SetText(""); }

  // The clipboard is the desktop's clipboard service: GTK's own paste
  // arrives later, from the event loop, and the script reads the text at
  // once.  GTK's text controls keep no undo, so the last change is kept
  // here: typing in a row is one change, each clipboard operation another,
  // and undoing twice restores it, as edit boxes do.
  void PerformEdit(EditAction action, ClipboardService& clipboard) override {
    // typing_ is cleared first, so a change notice raised by this operation starts a new change in
    // Remember instead of joining a run of typing.
    wxTextEntryBase* entry = Entry();
    if (!entry) return;
    typing_ = false;
    // The selection and the text are read before the switch, because Cut, Paste and Clear change
    // both.
    const std::string selected = FromWxLines(entry->GetStringSelection());
    const std::string before = Text();
    switch (action) {
      case EditAction::Undo: Undo(); break;
      case EditAction::SelectAll: entry->SelectAll(); break;
      case EditAction::Copy:
        // An empty selection copies nothing, so the clipboard keeps what it held.
        if (!selected.empty()) clipboard.SetText(selected);
        break;
      case EditAction::Cut:
        // Cut does nothing at all, not even a copy, when nothing is selected or the entry is
        // read-only.
        if (selected.empty() || !entry->IsEditable()) break;
        clipboard.SetText(selected);
        entry->RemoveSelection();
        break;
      case EditAction::Paste:
        // The clipboard text is read at once from the service, so the script sees the pasted text
        // as soon as this returns.
        if (entry->IsEditable()) ReplaceSelection(clipboard.Text());
        break;
      case EditAction::Clear:
        // With no selection there is nothing to remove, and the text stays the same.
        if (entry->IsEditable()) entry->RemoveSelection();
        break;
    }
    // A change the operation made is the one to undo, whether or not the
    // control reported it.
    if (action != EditAction::Undo && Text() != before) {
      // The text from before the operation is recorded directly, in case the change notice's
      // Remember took a different baseline or never ran.
      before_ = before;
      shown_ = Text();
      undoable_ = true;
    }
    // Cleared again because a change notice during the operation sets typing_ through Remember;
    // without this, the next keystroke would join the paste into one change.
    typing_ = false;
  }
  // Undo is offered only while the control still shows the text last recorded. A change that
  // bypassed both the notice and PerformEdit makes this false.
  bool CanUndo() const override { return undoable_ && Text() == shown_; }

 protected:
  // The dynamic cast gives null for windows that are not text entries, and every caller checks for
  // that. ComboWidget narrows it further.
  virtual wxTextEntryBase* Entry() const { return dynamic_cast<wxTextEntryBase*>(Window()); }
  // The control's change notice becomes a Change notice.
  void BindChange(wxWindow& window) {
    // Remember runs before Report, so a script handling the Change notice already finds the undo
    // record up to date. Skip lets wx go on handling the event.
    window.Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
      Remember();
      Report(WidgetNotice::Change);
      event.Skip();
    });
  }
  // The text a script set is not undone.
  void Forget() {
    // The text now shown becomes the baseline, and any earlier change can no longer be undone.
    shown_ = Text();
    undoable_ = false;
    typing_ = false;
  }

 private:
  // Only the first change of a run records the old text. For example, with shown_ "ab", typing c
  // gives before_ "ab" and shown_ "abc"; typing d then gives shown_ "abcd", and Undo returns to
  // "ab".
  void Remember() {
    if (!typing_) {
      before_ = shown_;
      undoable_ = true;
      typing_ = true;
    }
    shown_ = Text();
  }
  // Swaps the two texts, so a second Undo brings the change back. ChangeValue raises no text
  // event, so Remember does not run here.
  void Undo() {
    if (!CanUndo()) return;
    const std::string now = shown_;
    if (wxTextEntryBase* entry = Entry()) entry->ChangeValue(ToWxLines(before_));
    // Read back from the control rather than copied from before_, so that CanUndo compares against
    // exactly what the control shows.
    shown_ = Text();
    before_ = now;
  }
  std::string shown_;
  std::string before_;
  bool undoable_ = false;
  bool typing_ = false;
};

// Editor makes a single-line text control. Memo makes a multi-line one with a horizontal bar and
// no wrapping, which matches the ScrollBars::Both it records.
class TextWidget final : public EntryWidget {
 public:
  TextWidget(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : EntryWidget(kind, toolkit, owner) {
    const bool memo = kind == WidgetKind::Memo;
    auto* text = new wxTextCtrl(container, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                memo ? wxTE_MULTILINE | wxHSCROLL | wxTE_DONTWRAP : 0);
    Attach(text, kNoticeClick | kNoticeDoubleClick | kNoticeMouse | kNoticeKeys);
    BindChange(*text);
    // The base version only records the setting; the window was already made with that style.
    if (memo) PartWidget::SetScrolling(ScrollBars::Both);
  }
  // GTK tells no first visible line: the one asked for is kept and scrolled
  // into view.
  void SetTopLine(int line) override {
    PartWidget::SetTopLine(line);
    auto* text = static_cast<wxTextCtrl*>(Window());
    if (!text) return;
    // XYToPosition gives -1 for a line past the end of the text. In that case nothing scrolls, but
    // the line asked for stays recorded.
    const long position = text->XYToPosition(0, TopLine());
    if (position >= 0) text->ShowPosition(position);
  }
  // A memo with only the vertical bar wraps its lines.
  void SetScrolling(ScrollBars bars) override {
    // The setting is recorded for every kind, but only a Memo is restyled. For example, Vertical
    // gives character wrapping, while None, Horizontal and Both give a horizontal bar with no
    // wrapping.
    PartWidget::SetScrolling(bars);
    wxWindow* window = Window();
    if (!window || Kind() != WidgetKind::Memo) return;
    long style = window->GetWindowStyleFlag() & ~(wxHSCROLL | wxTE_DONTWRAP | wxTE_WORDWRAP | wxTE_CHARWRAP);
    style |= bars == ScrollBars::Vertical ? wxTE_CHARWRAP : wxHSCROLL | wxTE_DONTWRAP;
    window->SetWindowStyleFlag(style);
  }
};

class RichWidget final : public EntryWidget {
 public:
  // A rich editor with both bars, recorded through the base version just as the memo does.
  RichWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : EntryWidget(WidgetKind::RichEditor, toolkit, owner) {
    auto* rich = new wxRichTextCtrl(container, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxRE_MULTILINE | wxVSCROLL | wxHSCROLL);
    Attach(rich, kNoticeMouse | kNoticeKeys);
    BindChange(*rich);
    PartWidget::SetScrolling(ScrollBars::Both);
  }
  // The rich editor keeps its own undo.
  void PerformEdit(EditAction action, ClipboardService& clipboard) override {
    // Undo goes to the control's own history. The other actions still pass through EntryWidget,
    // but its undo record is never consulted, because CanUndo is overridden.
    if (action == EditAction::Undo) {
      if (Rich() && Rich()->CanUndo()) Rich()->Undo();
      return;
    }
    EntryWidget::PerformEdit(action, clipboard);
  }
  bool CanUndo() const override { return Rich() && Rich()->CanUndo(); }
  void SetSelectionStyle(const WidgetFont& font) override {
    // The style is always recorded, but it is applied to the control only when something is
    // selected.
    PartWidget::SetSelectionStyle(font);
    wxRichTextCtrl* rich = Rich();
    if (!rich || !rich->HasSelection()) return;
    wxRichTextAttr style;
    style.SetFont(Toolkit().FontOf(font));
    style.SetTextColour(ToWxColour(font.color));
    rich->SetStyle(rich->GetSelectionRange(), style);
  }
  // The runs as the control shows them, so text typed since a style was
  // given is counted.  A run takes the font the script gave when the
  // control shows that font (faces keep the names the script used);
  // characters in the control's own font belong to no run.
  std::vector<TextStyleRun> StyleRuns() const override {
    // Walks every character index, skips characters shown in the control's own font, and merges
    // neighbours with equal fonts into one run measured in bytes. For example, in "aあb" with あb
    // bold, index 1 gives a run of {1, 2}, and index 2 extends it to {1, 3}.
    wxRichTextCtrl* rich = Rich();
    if (!rich) return PartWidget::StyleRuns();
    const std::vector<TextStyleRun> given = PartWidget::StyleRuns();
    const std::string text = Text();
    std::vector<TextStyleRun> runs;
    for (long index = 0; index < rich->GetLastPosition(); ++index) {
      wxRichTextAttr style;
      // A character whose style cannot be read belongs to no run.
      if (!rich->GetStyle(index, style) || Shows(style, Font())) continue;
      WidgetFont font = FontOf(style);
      for (const TextStyleRun& run : given)
        if (Shows(style, run.font)) font = run.font;
      const int start = ByteOfCharIndex(text, index);
      const int end = ByteOfCharIndex(text, index + 1);
      if (!runs.empty() && runs.back().start + runs.back().length == start && Same(runs.back().font, font))
        runs.back().length += end - start;
      else
        runs.push_back(TextStyleRun{start, end - start, font});
    }
    return runs;
  }
  // The basic and default styles take the window's font and colour, so plain text and newly typed
  // text follow the look.
  void ApplyLook(wxWindow& window) override {
    WxPartWidget::ApplyLook(window);
    auto& rich = static_cast<wxRichTextCtrl&>(window);
    wxRichTextAttr style;
    style.SetFont(window.GetFont());
    style.SetTextColour(window.GetForegroundColour());
    rich.SetBasicStyle(style);
    rich.SetDefaultStyle(style);
  }

 private:
  wxRichTextCtrl* Rich() const { return static_cast<wxRichTextCtrl*>(Window()); }
  // Compares all six fields, and faces by their exact strings.
  static bool Same(const WidgetFont& a, const WidgetFont& b) {
    return a.face == b.face && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.color == b.color;
  }
  // The control shows the style in this font.
  bool Shows(const wxRichTextAttr& style, const WidgetFont& font) const {
    // The script's font is first turned into the font the toolkit really makes, so a face the
    // toolkit replaced still matches what the control reads back.
    return Same(FontOf(style), FontOf(Toolkit().FontOf(font), font.color));
  }
  // Any weight at or above bold counts as bold, and only the exact italic style counts as italic.
  static WidgetFont FontOf(const wxFont& shown, std::uint32_t color) {
    WidgetFont font;
    font.face = FromWx(shown.GetFaceName());
    font.size = shown.GetPointSize();
    font.bold = shown.GetWeight() >= wxFONTWEIGHT_BOLD;
    font.italic = shown.GetStyle() == wxFONTSTYLE_ITALIC;
    font.underline = shown.GetUnderlined();
    font.color = color;
    return font;
  }
  // The same comparison fields, but read from a character's style, with the colour taken from its
  // text colour.
  static WidgetFont FontOf(const wxRichTextAttr& style) {
    WidgetFont font;
    font.face = FromWx(style.GetFontFaceName());
    font.size = style.GetFontSize();
    font.bold = style.GetFontWeight() >= wxFONTWEIGHT_BOLD;
    font.italic = style.GetFontStyle() == wxFONTSTYLE_ITALIC;
    font.underline = style.GetFontUnderlined();
    font.color = FromWxColour(style.GetTextColour());
    return font;
  }
};

// The syntax-colouring editor counts UTF-8 bytes; its positions go through
// characters.
class StyledWidget final : public WxPartWidget {
 public:
  // Lines end in LF inside the editor, and its positions are UTF-8 byte offsets. Change notices
  // are silenced while setting_ is true.
  StyledWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::TEditor, toolkit, owner) {
    auto* editor = new wxStyledTextCtrl(container, wxID_ANY);
    editor->SetEOLMode(wxSTC_EOL_LF);
    editor->SetCodePage(wxSTC_CP_UTF8);
    Attach(editor, kNoticeClick | kNoticeDoubleClick | kNoticeMouse | kNoticeKeys);
    editor->Bind(wxEVT_STC_CHANGE, [this](wxStyledTextEvent& event) {
      if (!setting_) Report(WidgetNotice::Change);
      event.Skip();
    });
    PartWidget::SetScrolling(ScrollBars::Both);
  }
  std::string Text() const override { return Editor() ? FromWxLines(Editor()->GetText()) : std::string(); }
  // The editor raises its change event while SetText runs, and setting_ keeps a text set by the
  // script from being reported as a Change.
  void SetText(std::string_view text) override {
    if (!Editor()) return;
    setting_ = true;
    Editor()->SetText(ToWxLines(text));
    setting_ = false;
  }
  int SelectionStart() const override {
    // For example, in "aあb" the editor puts b at position 4. CharsTo counts 2 characters to it,
    // and ByteOfCharIndex gives byte 3 of the returned text.
    return Editor() ? ByteOfCharIndex(Text(), CharsTo(Editor()->GetSelectionStart())) : 0;
  }
  int SelectionLength() const override {
    if (!Editor()) return 0;
    const std::string text = Text();
    return ByteOfCharIndex(text, CharsTo(Editor()->GetSelectionEnd())) -
           ByteOfCharIndex(text, CharsTo(Editor()->GetSelectionStart()));
  }
  void SetSelectionRange(int start, int length) override {
    if (!Editor()) return;
    const std::string text = Text();
    // Runs the conversion the other way: bytes to characters, then characters to editor positions
    // through PositionOf. A negative length is taken as 0.
    Editor()->SetSelection(PositionOf(CharIndexOfByte(text, start)),
                           PositionOf(CharIndexOfByte(text, start + std::max(length, 0))));
  }
  void ReplaceSelection(std::string_view text) override {
    if (Editor()) Editor()->ReplaceSelection(ToWxLines(text));
  }
  bool Editable() const override { return Editor() && !Editor()->GetReadOnly(); }
  void SetEditable(bool editable) override {
    if (Editor()) Editor()->SetReadOnly(!editable);
  }
  // Vertical alone wraps by character. The horizontal bar shows for Both and Horizontal, and the
  // vertical bar for Vertical and Both.
  void SetScrolling(ScrollBars bars) override {
    PartWidget::SetScrolling(bars);
    if (!Editor()) return;
    Editor()->SetWrapMode(bars == ScrollBars::Vertical ? wxSTC_WRAP_CHAR : wxSTC_WRAP_NONE);
    Editor()->SetUseHorizontalScrollBar(bars == ScrollBars::Both || bars == ScrollBars::Horizontal);
    Editor()->SetUseVerticalScrollBar(bars != ScrollBars::None && bars != ScrollBars::Horizontal);
  }
  void ApplyLook(wxWindow& window) override {
    WxPartWidget::ApplyLook(window);
    auto& editor = static_cast<wxStyledTextCtrl&>(window);
    // StyleClearAll copies the default style into every other style, so it must come after the
    // default style is set.
    editor.StyleSetFont(wxSTC_STYLE_DEFAULT, window.GetFont());
    editor.StyleSetForeground(wxSTC_STYLE_DEFAULT, window.GetForegroundColour());
    editor.StyleSetBackground(wxSTC_STYLE_DEFAULT, ToWxColour(Background()));
    editor.StyleClearAll();
  }
  void SetBackground(std::uint32_t color) override {
    // Applies the look again, because the editor paints its text area with the default style's
    // background, not the window colour.
    WxPartWidget::SetBackground(color);
    if (Window()) ApplyLook(*Window());
  }
  void ClearContent() override { SetText(""); }

  // Every action uses the editor's own undo history and clipboard. The clipboard service is not
  // used here.
  void PerformEdit(EditAction action, ClipboardService& /*clipboard*/) override {
    wxStyledTextCtrl* editor = Editor();
    if (!editor) return;
    switch (action) {
      case EditAction::Undo: editor->Undo(); break;
      case EditAction::SelectAll: editor->SelectAll(); break;
      case EditAction::Cut: editor->Cut(); break;
      case EditAction::Copy: editor->Copy(); break;
      case EditAction::Paste: editor->Paste(); break;
      case EditAction::Clear: editor->Clear(); break;
    }
  }
  bool CanUndo() const override { return Editor() && Editor()->CanUndo(); }
  int TopLine() const override { return Editor() ? Editor()->GetFirstVisibleLine() : 0; }
  void SetTopLine(int line) override {
    // A negative line is clamped to 0, the first line.
    if (Editor()) Editor()->SetFirstVisibleLine(std::max(line, 0));
  }
  int VisibleLines() const override { return Editor() ? std::max(1, Editor()->LinesOnScreen()) : 1; }
  EditorOptions Options() const override { return options_; }
  // The options are stored even when there is no editor. Both this and SetScrolling set the wrap
  // mode, so whichever runs last decides it.
  void SetOptions(const EditorOptions& options) override {
    options_ = options;
    wxStyledTextCtrl* editor = Editor();
    if (!editor) return;
    editor->SetTabWidth(options.tab_width);
    editor->SetMarginType(0, wxSTC_MARGIN_NUMBER);
    // The line-number margin is as wide as "_99999" in the line-number style, and width 0 hides
    // it.
    editor->SetMarginWidth(0, options.line_numbers ? editor->TextWidth(wxSTC_STYLE_LINENUMBER, wxS("_99999")) : 0);
    editor->SetWrapMode(options.wrap ? wxSTC_WRAP_CHAR : wxSTC_WRAP_NONE);
    editor->SetViewWhiteSpace(options.show_spaces ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
  }

 private:
  EditorOptions options_;
  wxStyledTextCtrl* Editor() const { return static_cast<wxStyledTextCtrl*>(Window()); }
  // Counts the characters before a UTF-8 position. Callers must have checked that the editor
  // exists.
  long CharsTo(int position) const { return Editor()->CountCharacters(0, position); }
  int PositionOf(long chars) const {
    wxStyledTextCtrl* editor = Editor();
    // A character count at or past the end maps to the end of the text. For example, asking for 10
    // characters in a 3-character text gives GetLength().
    if (chars >= editor->CountCharacters(0, editor->GetLength())) return editor->GetLength();
    return editor->PositionRelative(0, static_cast<int>(chars));
  }
  bool setting_ = false;
};

// Lists and combo boxes: items (kept sorted when asked) and the selection.
class ItemsWidget : public EntryWidget {
 public:
  using EntryWidget::EntryWidget;

  // Items come back in the order the control holds them, or as an empty list when there is no
  // window.
  std::vector<std::string> Items() const override {
    std::vector<std::string> items;
    if (const wxItemContainer* list = List())
      for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(FromWx(list->GetString(i)));
    return items;
  }
  void SetItems(std::vector<std::string> items) override {
    // The sort is std::sort on the strings, so the items are ordered by plain byte comparison.
    if (Sorted()) std::sort(items.begin(), items.end());
    if (wxItemContainer* list = List()) {
      // An empty list is handled by Clear, and any other list replaces all items at once through
      // Set.
      if (items.empty()) list->Clear();
      else list->Set(ToWxItems(items));
    }
  }
  int Selection() const override { return List() ? List()->GetSelection() : -1; }
  void SetSelection(int index) override {
    // An index outside the items clears the selection by passing wxNOT_FOUND, instead of being
    // handed on to the control.
    if (wxItemContainer* list = List()) list->SetSelection(index >= 0 && index < static_cast<int>(list->GetCount()) ? index : wxNOT_FOUND);
  }
  void SetSorted(bool sorted) override {
    PartWidget::SetSorted(sorted);
    // Turning sorting on re-sorts the current items. Turning it off leaves the items in their
    // present order.
    if (sorted) SetItems(Items());
  }
  void ClearContent() override { SetItems({}); }

 protected:
  wxItemContainer* List() const { return dynamic_cast<wxItemContainer*>(Window()); }
  // The window holds the items, the selection and the notices of the old one.
  void Rebuild(wxWindow* window) {
    // Items and selection must be read before Replace, because afterwards Window() is the new,
    // empty control.
    const std::vector<std::string> items = Items();
    const int selected = Selection();
    Replace(window);
    SetItems(items);
    SetSelection(selected);
  }
};

// A list sits on the entry base, but a list box is not a text entry, so its text goes to the plain
// widget's version instead.
class ListWidget final : public ItemsWidget {
 public:
  ListWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : ItemsWidget(WidgetKind::List, toolkit, owner) {
    Attach(Make(container, wxLB_SINGLE), kNoticeMouse | kNoticeKeys);
  }
  std::string Text() const override { return WxPartWidget::Text(); }
  void SetText(std::string_view text) override { WxPartWidget::SetText(text); }
  void SetMultipleSelection(bool on) override {
    if (on == MultipleSelection()) return;
    PartWidget::SetMultipleSelection(on);
    // Switching between single and extended selection makes a new list box with the other style.
    // Rebuild carries over the items and the one selected index.
    Rebuild(Make(Window()->GetParent(), on ? wxLB_EXTENDED : wxLB_SINGLE));
  }
  // A list with nothing selected gives an empty vector.
  std::vector<int> SelectedItems() const override {
    wxArrayInt selections;
    if (Box()) Box()->GetSelections(selections);
    return std::vector<int>(selections.begin(), selections.end());
  }
  void SetItemSelected(int index, bool selected) override {
    if (Box() && index >= 0 && index < static_cast<int>(Box()->GetCount())) Box()->SetSelection(index, selected);
  }
  // A negative top item from the control is read as 0.
  int TopLine() const override { return Box() ? std::max(0, Box()->GetTopItem()) : 0; }
  void SetTopLine(int line) override {
    if (Box() && line >= 0 && line < static_cast<int>(Box()->GetCount())) Box()->SetFirstItem(line);
  }
  int VisibleLines() const override { return Box() ? std::max(1, Box()->GetCountPerPage()) : 1; }

 private:
  wxListBox* Box() const { return static_cast<wxListBox*>(Window()); }
  // Every list box that is made binds its Click and DoubleClick notices to this widget, so a
  // rebuilt box reports the same way the first one did.
  wxListBox* Make(wxWindow* parent, long style) {
    auto* box = new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, style | wxLB_NEEDED_SB);
    box->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { Report(WidgetNotice::Click); });
    box->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Report(WidgetNotice::DoubleClick); });
    return box;
  }
};

// An editable combo box is a wxComboBox; a fixed one a wxChoice.
class ComboWidget final : public ItemsWidget {
 public:
  // A new combo box starts editable.
  ComboWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : ItemsWidget(WidgetKind::Combo, toolkit, owner) {
    Attach(Make(container, true), kNoticeKeys);
  }
  std::string Text() const override {
    if (Entry()) return EntryWidget::Text();
    const auto* choice = static_cast<const wxChoice*>(Window());
    // A fixed combo box's text is its selected item, or empty when nothing is selected.
    return choice ? FromWx(choice->GetStringSelection()) : std::string();
  }
  void SetText(std::string_view text) override {
    if (Entry()) EntryWidget::SetText(text);
    else if (auto* choice = static_cast<wxChoice*>(Window())) choice->SetStringSelection(ToWx(text));
  }
  int SelectionStart() const override { return Entry() ? EntryWidget::SelectionStart() : 0; }
  int SelectionLength() const override { return Entry() ? EntryWidget::SelectionLength() : 0; }
  // Whether the combo box is editable is judged only by which kind of control it currently is.
  bool Editable() const override { return Entry() != nullptr; }
  void SetEditable(bool editable) override {
    if (editable != Editable()) Rebuild(Make(Window()->GetParent(), editable));
  }

 private:
  // A wxChoice gives null here, so the entry methods inherited from EntryWidget see no entry on a
  // fixed combo box.
  wxTextEntryBase* Entry() const override { return dynamic_cast<wxComboBox*>(Window()); }
  wxWindow* Make(wxWindow* parent, bool editable) {
    wxControl* control;
    if (editable) {
      control = new wxComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
      // Typing here reports Change without going through Remember, so the undo record follows only
      // PerformEdit and SetText.
      control->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        Report(WidgetNotice::Change);
        event.Skip();
      });
      control->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Report(WidgetNotice::Click); });
    } else {
      control = new wxChoice(parent, wxID_ANY);
      // Picking an item in a fixed combo box reports Click and then Change.
      control->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        Report(WidgetNotice::Click);
        Report(WidgetNotice::Change);
      });
    }
    control->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
      Report(WidgetNotice::DoubleClick);
      event.Skip();
    });
    return control;
  }
};

// A bar shows its position inside its range; wx gauges start at 0.
class BarWidget final : public WxPartWidget {
 public:
  BarWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Bar, toolkit, owner) {
    Attach(new wxGauge(container, wxID_ANY, 100), kNoticeKeys);
  }
  // The base version records the position, and Show maps it onto the gauge.
  void SetPosition(int position) override {
    WxPartWidget::SetPosition(position);
    Show();
  }
  void SetRange(int minimum, int maximum) override {
    WxPartWidget::SetRange(minimum, maximum);
    Show();
  }
  void SetVertical(bool vertical) override {
    if (vertical == Vertical()) return;
    WxPartWidget::SetVertical(vertical);
    // A gauge's direction is fixed when it is made, so a new gauge replaces the old one and Show
    // then restores its value.
    Replace(new wxGauge(Window()->GetParent(), wxID_ANY, 100, wxDefaultPosition, wxDefaultSize,
                        vertical ? wxGA_VERTICAL : wxGA_HORIZONTAL));
    Show();
  }

 private:
  void Show() {
    auto* gauge = static_cast<wxGauge*>(Window());
    if (!gauge) return;
    // The gauge runs from 0 to the width of the range. For example, minimum 10, maximum 50 and
    // position 30 give range 40 and value 20. An equal minimum and maximum give range 1, and
    // positions outside the range are clamped.
    const int range = std::max(1, Maximum() - Minimum());
    gauge->SetRange(range);
    gauge->SetValue(std::clamp(Position() - Minimum(), 0, range));
  }
};

// A radio group is rebuilt whenever its items change.
class RadioWidget final : public WxPartWidget {
 public:
  RadioWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Radio, toolkit, owner) {
    // The group starts with no items and no label. It is attached with no notice flags, so its
    // only notice is the Click from its own event.
    Attach(Make(container, wxString(), {}), 0);
  }
  std::vector<std::string> Items() const override {
    std::vector<std::string> items;
    if (const wxRadioBox* box = Box())
      for (unsigned i = 0; i < box->GetCount(); ++i) items.push_back(FromWx(box->GetString(i)));
    return items;
  }
  void SetItems(std::vector<std::string> items) override {
    if (!Box()) return;
    const int selected = Selection();
    // The group is remade with the old label, and the items are not sorted. The old selection
    // comes back only if its index still exists.
    Replace(Make(Box()->GetParent(), Box()->GetLabel(), items));
    SetSelection(selected);
  }
  // An empty group reports -1, meaning nothing is selected.
  int Selection() const override { return Box() && Box()->GetCount() > 0 ? Box()->GetSelection() : -1; }
  void SetSelection(int index) override {
    if (Box() && index >= 0 && index < static_cast<int>(Box()->GetCount())) Box()->SetSelection(index);
  }

 private:
  wxRadioBox* Box() const { return static_cast<wxRadioBox*>(Window()); }
  wxRadioBox* Make(wxWindow* parent, const wxString& label, const std::vector<std::string>& items) {
    const wxArrayString choices = ToWxItems(items);
    // A major dimension of 1 lays the items out in a single column.
    auto* box = new wxRadioBox(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, choices, 1);
    box->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { Report(WidgetNotice::Click); });
    return box;
  }
};

}  // namespace

std::unique_ptr<WxPartWidget> MakeInputControl(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* owner,
                                               wxWindow* container) {
  // Editor and Memo share the text widget. Any kind not listed here gives null.
  switch (kind) {
    case WidgetKind::Button: return std::make_unique<ButtonWidget>(toolkit, owner, container);
    case WidgetKind::Label: return std::make_unique<LabelWidget>(toolkit, owner, container);
    case WidgetKind::Check: return std::make_unique<CheckWidget>(toolkit, owner, container);
    case WidgetKind::Editor:
    case WidgetKind::Memo: return std::make_unique<TextWidget>(kind, toolkit, owner, container);
    case WidgetKind::RichEditor: return std::make_unique<RichWidget>(toolkit, owner, container);
    case WidgetKind::TEditor: return std::make_unique<StyledWidget>(toolkit, owner, container);
    case WidgetKind::List: return std::make_unique<ListWidget>(toolkit, owner, container);
    case WidgetKind::Combo: return std::make_unique<ComboWidget>(toolkit, owner, container);
    case WidgetKind::Bar: return std::make_unique<BarWidget>(toolkit, owner, container);
    case WidgetKind::Radio: return std::make_unique<RadioWidget>(toolkit, owner, container);
    default: return nullptr;
  }
}

}  // namespace sora
