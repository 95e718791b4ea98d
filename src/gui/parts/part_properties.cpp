// Part properties: the property table, and reading and setting a property by kind.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/events.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/words/okurigana.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/output_cursor.hpp"
#include "gui/graphics/picture_files.hpp"
#include "gui/parts/anime_boxes.hpp"
#include "gui/parts/dialog_settings.hpp"
#include "gui/parts/edit_caret.hpp"
#include "gui/parts/grid_table.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/parts/part_pictures.hpp"
#include "gui/parts/part_style.hpp"
#include "gui/parts/tree_paths.hpp"

namespace sora {

namespace {

// The enumerators index kPropertyNames in the same order, and kPropertyCount sizes it. A new
// property needs its name at the matching position and its cases in ReadProperty and SetProperty.
enum Prop {
  kX, kY, kWidth, kHeight, kText, kItems, kValue, kPicture, kStretch, kMaximum, kMinimum, kTitle, kDirection,
  kButtonMode, kVisible, kEvent, kClick, kDoubleClick, kMouseDown, kMouseUp, kKeyDown, kKeyUp, kChange, kEdit,
  kTransparent, kBackground, kSize, kName, kScrollBars, kFontFace, kFontSize, kFontColor, kFileDrop, kResize,
  kShortcut, kIme, kRepeat, kSound, kMouseMove, kAddPicture, kSelectedText, kHandle, kEnabled, kSelStart,
  kSelLength, kUrl, kRightSide, kBelow, kFileDropped, kStyle, kW, kH, kPlace, kColumn, kRow, kSort, kKindName,
  kLayout, kMultiSelect, kPocket, kPopup, kHint, kWrap, kClosed, kOpened, kPropertyCount
};

// kPropertyNames[kWidth] is 幅, kPropertyNames[kPicture] is 画像, and so on in Prop order.
constexpr std::array<std::string_view, kPropertyCount> kPropertyNames = {
    "X"_sj, "Y"_sj, "幅"_sj, "高さ"_sj, "テキスト"_sj, "アイテム"_sj, "値"_sj, "画像"_sj, "拡大機能"_sj,
    "最大値"_sj, "最小値"_sj, "タイトル"_sj, "向き"_sj, "ボタン機能"_sj, "可視"_sj, "イベント"_sj,
    "クリックした時"_sj, "ダブルクリックした時"_sj, "マウス押した時"_sj, "マウス離した時"_sj, "キー押した時"_sj,
    "キー離した時"_sj, "変更した時"_sj, "編集"_sj, "透過処理"_sj, "背景色"_sj, "サイズ"_sj, "名前"_sj,
    "スクロールバー"_sj, "フォント書体"_sj, "フォントサイズ"_sj, "フォント色"_sj, "ファイルドロップ"_sj,
    "リサイズ"_sj, "ショートカットキー"_sj, "IME"_sj, "繰り返し回数"_sj, "効果音"_sj, "マウス動かした時"_sj,
    "追加画像"_sj, "選択文字列"_sj, "ハンドル"_sj, "有効"_sj, "選択位置"_sj, "選択文字数"_sj, "URL"_sj,
    "右側"_sj, "下側"_sj, "ファイルドロップした時"_sj, "スタイル"_sj, "W"_sj, "H"_sj, "位置"_sj, "列"_sj,
    "行"_sj, "ソート"_sj, "種類"_sj, "レイアウト"_sj, "複数選択"_sj, "ポケット"_sj, "ポップアップ"_sj,
    "ヒント"_sj, "折り返し"_sj, "閉じた時"_sj, "開いた時"_sj,
};

// The property index of a name (compared after okurigana are stripped from
// both), or -1.
int PropertyOf(std::string_view name) {
  // Built once, on the first call, so each later lookup strips okurigana only from the asked name.
  static const std::array<std::string, kPropertyCount> normalised = [] {
    std::array<std::string, kPropertyCount> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = StripOkurigana(kPropertyNames[i]);
    return names;
  }();
  const std::string key = StripOkurigana(name);
  // This is a linear scan: the first equal stripped name wins and gives the Prop value.
  for (std::size_t i = 0; i < normalised.size(); ++i)
    if (normalised[i] == key) return static_cast<int>(i);
  return -1;
}

// The event slot a property binds (-1: not an event property).
int EventSlotOf(int property) {
  // A slot indexes a part's EventCode and EventEntry arrays. Slot 0 holds the general イベント
  // binding.
  switch (property) {
    case kEvent: return 0;
    case kClick: return 1;
    case kDoubleClick: return 2;
    case kMouseDown: return 3;
    case kMouseUp: return 4;
    case kKeyDown: return 5;
    case kKeyUp: return 6;
    case kChange: return 7;
    case kMouseMove: return 8;
    case kFileDropped: return 9;
    case kClosed: return 10;
    case kOpened: return 11;
    default: return -1;
  }
}

// The slot イベント also binds, by kind (-1: none).
int DefaultEventSlot(WidgetKind kind) {
  // The numbers are EventSlotOf's: 1 is the クリックした時 slot, 7 the 変更した時 slot and 3 the マウス押した時 slot.
  // Kinds not listed get nothing extra.
  switch (kind) {
    case WidgetKind::Button: case WidgetKind::Combo: case WidgetKind::List: case WidgetKind::Label:
    case WidgetKind::Check: case WidgetKind::Anime: case WidgetKind::Menu: case WidgetKind::Browser:
    case WidgetKind::Panel: case WidgetKind::Radio: case WidgetKind::Tree:
      return 1;
    case WidgetKind::Editor: case WidgetKind::Bar: case WidgetKind::Track: case WidgetKind::TEditor:
    case WidgetKind::TabPage: case WidgetKind::RichEditor: case WidgetKind::Splitter:
      return 7;
    case WidgetKind::Image: case WidgetKind::Form:
      return 3;
    default:
      return -1;
  }
}

// This is a fold over ==, so it is true when kind equals any listed kind.
template <typename... Kinds>
bool IsOneOf(WidgetKind kind, Kinds... kinds) {
  return ((kind == kinds) || ...);
}

// Each item ends with CR LF, the last one too. No items gives empty text.
std::string Lines(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text.append(item).append("\r\n");
  return text;
}

// Point(10, 20) gives "(10,20)".
std::string Point(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// kDockNames is indexed by a WidgetDock's integer value when reading, and matched by position
// against kDocks when setting, so both must follow the enum's order.
constexpr std::array<std::string_view, 6> kDockNames = {"なし"_sj, "上"_sj, "下"_sj, "左"_sj, "右"_sj, "全体"_sj};
constexpr std::array<WidgetDock, 6> kDocks = {WidgetDock::None, WidgetDock::Top,   WidgetDock::Bottom,
                                              WidgetDock::Left, WidgetDock::Right, WidgetDock::Fill};

// Kinds with an edit field whose selection is a byte range of their text.
bool HasEditSelection(WidgetKind kind) {
  // For these kinds, SelectionStart and SelectionLength are byte offsets into Text().
  return IsOneOf(kind, WidgetKind::Editor, WidgetKind::Combo, WidgetKind::Memo, WidgetKind::TEditor,
                 WidgetKind::RichEditor);
}

// Kinds whose caret has a line and a column.
bool HasCaretLines(WidgetKind kind) { return IsOneOf(kind, WidgetKind::Memo, WidgetKind::RichEditor, WidgetKind::TEditor); }

// Items in the order a sorted list keeps them: ASCII letters compare
// without case, everything else byte by byte.
std::vector<std::string> SortedItems(std::vector<std::string> items) {
  // Only single-byte characters are lowered. A character CharLengthAt measures as longer is
  // skipped whole, so its trail bytes are never folded.
  const auto key = [](const std::string& item) {
    std::string folded = item;
    for (std::size_t i = 0; i < folded.size();) {
      const std::size_t length = CharLengthAt(folded, i);
      if (length == 1) folded[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(folded[i])));
      i += length;
    }
    return folded;
  };
  // stable_sort keeps items with equal keys, such as "Abc" and "abc", in their given order. The
  // key is rebuilt for each comparison.
  std::stable_sort(items.begin(), items.end(), [&](const std::string& l, const std::string& r) { return key(l) < key(r); });
  return items;
}

// One property operation on one part.
struct Access {
  // Every member is a reference into the caller's objects, so an Access lives only for one
  // property call.
  TfrmSora& form;
  THashNode& word;
  TObjNode& node;
  int property;
  // Kept as written so that error messages show the script's own spelling.
  std::string_view name;  // the property name as written

  PartWidget& control() const { return *node.Control; }
  WidgetKind kind() const { return node.ControlKind(); }

  // The [[noreturn]] lets a switch case that calls this end without a break or return.
  [[noreturn]] void UndefinedProperty() const {
    RaiseScriptError(form.Base(), msg::kPropertyUndefined, node.Name, word.TypeTag, name);
  }
  [[noreturn]] void UndefinedSetting() const { RaiseScriptError(form.Base(), msg::kPartSettingUndefined, node.Name); }

  // Every property result is text. Number and Text also tag form.LastType: "e" for a number, "s"
  // for text.
  std::string Number(long double value) const {
    SetTag(form.LastType, "e");
    return NumberToText(value);
  }
  std::string Text(std::string value) const {
    SetTag(form.LastType, "s");
    return value;
  }
};

// ---- Reading -------------------------------------------------------------

std::string ReadTextProperty(const Access& a) {
  const WidgetKind kind = a.kind();
  PartWidget& c = a.control();
  if (IsOneOf(kind, WidgetKind::Button, WidgetKind::Editor, WidgetKind::Combo, WidgetKind::Memo, WidgetKind::Form,
              WidgetKind::Label, WidgetKind::Check, WidgetKind::Panel, WidgetKind::RichEditor, WidgetKind::Menu,
              WidgetKind::TEditor))
    return a.Text(c.Text());
  if (IsOneOf(kind, WidgetKind::List, WidgetKind::Radio)) {
    const std::vector<std::string> items = c.Items();
    // A multi-select list gives each selected item followed by CR LF. Indices outside the items
    // are skipped.
    if (kind == WidgetKind::List && c.MultipleSelection()) {
      std::string text;
      for (const int index : c.SelectedItems())
        if (index >= 0 && index < static_cast<int>(items.size())) text.append(items[index]).append("\r\n");
      return a.Text(text);
    }
    const int selected = c.Selection();
    // With no selection, or an index past the items, the text reads as empty.
    return a.Text(selected >= 0 && selected < static_cast<int>(items.size()) ? items[selected] : std::string());
  }
  if (kind == WidgetKind::TabPage) return a.Text(Lines(c.Items()));
  if (kind == WidgetKind::Grid) return a.Text(GridCsv(c.GridCells(), true));
  if (kind == WidgetKind::Browser) return a.Text(c.Url());
  // Kinds with no text of their own read the value the part word keeps, which SetProperty stores
  // when テキスト is set.
  return a.Text(a.word.Value());
}

// The names of the parts placed directly on the part, each with CR LF.
std::string ChildNames(const Access& a) {
  const PartsState& parts = PartsOf(a.form);
  std::string names;
  // Numbers run from 1. A part counts only when its control's direct parent is this control, so
  // parts on nested containers are not listed.
  for (int number = 1; number < parts.Objects.Count(); ++number)
    if (const TObjNode* child = parts.Objects.At(number); child && child->Control && child->Control->Parent() == &a.control())
      names.append(child->Name).append("\r\n");
  return names;
}

// ---- Trees ------------------------------------------------------------------

// The selected node's text (empty when none is selected).
std::string SelectedNodeText(const PartWidget& tree) {
  const std::vector<TreeNodeInfo> nodes = tree.TreeNodes();
  const int selected = tree.SelectedTreeNode();
  // A negative or stale selection index gives empty text rather than an out-of-range read.
  return selected >= 0 && selected < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(selected)].text
                                                                     : std::string();
}

// The properties a tree reads its own way; nullopt for the common ones.
std::optional<std::string> ReadTreeProperty(const Access& a) {
  const PartWidget& c = a.control();
  switch (a.property) {
    // A tree's アイテム is its path index, one line per node.
    case kItems: return a.Text(Lines(TreePathIndex(c.TreeNodes())));
    case kSelectedText: return a.Text(SelectedNodeText(c));
    case kSelStart: return a.Number(c.SelectedTreeNode());
    case kEdit: return a.Number(c.Editable() ? 1 : 0);
    default: return std::nullopt;
  }
}

// Sets the properties a tree takes its own way; false for the common ones.
bool SetTreeProperty(const Access& a, const std::string& value) {
  PartWidget& c = a.control();
  switch (a.property) {
    case kItems:
      // Setting アイテム clears the tree and rebuilds it from the path lines in the value.
      c.ClearTree();
      AddTreePaths(a.form, c, value);
      return true;
    case kSelectedText:
      // With no node selected, the value is dropped.
      if (const int selected = c.SelectedTreeNode(); selected >= 0) c.SetTreeNodeText(selected, value);
      return true;
    case kSelStart: {
      // A value that is not a number gives -1 and is ignored, as is an index past the last node.
      const int index = IntOr(value, -1);
      if (index >= 0 && index < static_cast<int>(c.TreeNodes().size())) c.SelectTreeNode(index);
      return true;
    }
    // 1 or more makes labels editable; 0 or a value that is not a number turns editing off.
    case kEdit: c.SetEditable(IntOr(value, 0) >= 1); return true;
    default: return false;
  }
}

// 編集, スクロールバー, 折り返し, スタイル, リサイズ, IME, ショートカットキー,
// ファイルドロップ, 複数選択 and URL.
std::string ReadControlOption(const Access& a) {
  PartWidget& c = a.control();
  const WidgetKind kind = a.kind();
  switch (a.property) {
    case kEdit:
      if (IsOneOf(kind, WidgetKind::Editor, WidgetKind::Memo, WidgetKind::RichEditor, WidgetKind::TEditor,
                  WidgetKind::Tree, WidgetKind::Combo, WidgetKind::Grid))
        return a.Number(c.Editable() ? 1 : 0);
      // The error never returns, so control never falls into the next case.
      a.UndefinedProperty();
    case kScrollBars: {
      if (!IsOneOf(kind, WidgetKind::Memo, WidgetKind::RichEditor)) a.UndefinedProperty();
      switch (c.Scrolling()) {
        case ScrollBars::Vertical: return a.Text(std::string("縦"_sj));
        case ScrollBars::Horizontal: return a.Text(std::string("横"_sj));
        case ScrollBars::Both: return a.Text(std::string("両方"_sj));
        // None, and any other setting, reads as empty text.
        default: return a.Text({});
      }
    }
    case kWrap:
      // For caret-line kinds, 折り返し is read from the scroll bars. Vertical alone reads 1, which is
      // what the setter writes for wrapping.
      if (HasCaretLines(kind)) return a.Number(c.Scrolling() == ScrollBars::Vertical ? 1 : 0);
      if (kind == WidgetKind::TabPage) return a.Number(c.MultiLineTabs() ? 1 : 0);
      a.UndefinedProperty();
    case kStyle:
      if (IsOneOf(kind, WidgetKind::Editor, WidgetKind::Memo, WidgetKind::Panel)) return a.Number(c.BorderStyle());
      // A form gives its FrameStyle's integer value.
      if (kind == WidgetKind::Form) return a.Number(static_cast<int>(c.Frame()));
      a.UndefinedProperty();
    // Only a form with a frame other than Fixed reads 1. Every other kind reads 0 rather than
    // raising.
    case kResize: return a.Number(kind == WidgetKind::Form && c.Frame() != FrameStyle::Fixed ? 1 : 0);
    case kIme:
      // Kinds without an edit field read 0 instead of raising an error.
      return a.Number(HasEditSelection(kind) ? c.InputMethodMode() : 0);
    case kShortcut: return a.Text(kind == WidgetKind::Menu ? c.Shortcut() : std::string());
    case kMultiSelect:
      if (kind == WidgetKind::List) return a.Number(c.MultipleSelection() ? 1 : 0);
      // Kinds other than a list read empty text, not 0.
      return a.Text({});
    case kUrl: return a.Text(kind == WidgetKind::Browser ? c.Url() : std::string());
    default: return a.Text({});  // ファイルドロップ has nothing to read
  }
}

// 選択文字列, 選択位置, 選択文字数, 列 and 行.
std::string ReadSelection(const Access& a) {
  PartWidget& c = a.control();
  const WidgetKind kind = a.kind();
  switch (a.property) {
    case kSelectedText: {
      if (kind == WidgetKind::List) {
        const std::vector<std::string> items = c.Items();
        const int selected = c.Selection();
        // A list's 選択文字列 is its selected item, or empty text when none is selected.
        return a.Text(selected >= 0 && selected < static_cast<int>(items.size()) ? items[selected] : std::string());
      }
      if (!HasEditSelection(kind)) return a.Text({});
      const std::string text = c.Text();
      // The start is clamped into the text and a negative length is taken as 0. A start of 8 and
      // length 5 on a 10-byte text gives bytes 8 and 9.
      const auto start = static_cast<std::size_t>(std::clamp(c.SelectionStart(), 0, static_cast<int>(text.size())));
      return a.Text(text.substr(start, static_cast<std::size_t>(std::max(c.SelectionLength(), 0))));
    }
    case kSelStart:
      // Kinds without an edit field read 0.
      return a.Number(HasEditSelection(kind) ? c.SelectionStart() : 0);
    case kSelLength: return a.Number(HasEditSelection(kind) ? c.SelectionLength() : 0);
    default: {  // 列, 行
      // A grid reads its cursor cell. Other kinds need caret lines, or the read raises an error.
      if (kind == WidgetKind::Grid) return a.Number(a.property == kColumn ? c.GridColumn() : c.GridRow());
      if (!HasCaretLines(kind)) a.UndefinedProperty();
      // The caret is the selection's start, turned into a line and a column by CaretPlaceAt.
      const CaretPlace place = CaretPlaceAt(c.Text(), c.SelectionStart());
      return a.Number(a.property == kColumn ? place.column : place.line);
    }
  }
}

std::string ReadProperty(const Access& a) {
  // A tree answers its own four properties first; nullopt falls through to the common handling.
  if (a.kind() == WidgetKind::Tree)
    if (std::optional<std::string> tree = ReadTreeProperty(a)) return *tree;
  PartWidget& c = a.control();
  const WidgetKind kind = a.kind();
  const bool menu = kind == WidgetKind::Menu;
  const WidgetRect rect = c.Bounds();
  switch (a.property) {
    // Menus have no position or size, so reading one raises an error.
    case kX: if (menu) a.UndefinedProperty(); return a.Number(rect.left);
    case kY: if (menu) a.UndefinedProperty(); return a.Number(rect.top);
    case kWidth: case kW:
      if (menu) a.UndefinedProperty();
      // A form's width and height are its client area, matching what SetWidth and SetHeight set
      // for a form.
      return a.Number(kind == WidgetKind::Form ? c.ClientWidth() : rect.width);
    case kHeight: case kH:
      if (menu) a.UndefinedProperty();
      return a.Number(kind == WidgetKind::Form ? c.ClientHeight() : rect.height);
    case kText: return ReadTextProperty(a);
    case kTitle:
      if (kind == WidgetKind::Form) return a.Text(c.Text());
      if (kind == WidgetKind::Browser) return a.Text(c.PageTitle());
      // Other kinds read back the value kept in the part word.
      return a.Text(a.word.Value());
    case kItems:
      if (IsOneOf(kind, WidgetKind::Combo, WidgetKind::List, WidgetKind::Radio)) return a.Text(Lines(c.Items()));
      // Container kinds list their direct child parts' names.
      if (IsOneOf(kind, WidgetKind::Form, WidgetKind::Panel, WidgetKind::Scroll, WidgetKind::TabPage))
        return a.Text(ChildNames(a));
      if (kind == WidgetKind::Grid) return a.Text(GridCsv(c.GridCells(), false));
      return a.Text({});
    case kValue:
      if (kind == WidgetKind::Bar) return a.Number(c.Position());
      if (IsOneOf(kind, WidgetKind::Combo, WidgetKind::List, WidgetKind::Radio, WidgetKind::TabPage))
        return a.Number(c.Selection());
      if (IsOneOf(kind, WidgetKind::Check, WidgetKind::Menu)) return a.Number(c.Checked() ? 1 : 0);
      if (kind == WidgetKind::Grid) return a.Number(c.GridRow());
      // An anime part's 値 is its interval in milliseconds.
      if (kind == WidgetKind::Anime) return a.Number(AnimeBoxOf(a.form, a.node).interval_ms);
      // Any other kind reads 0 rather than raising an error.
      return a.Number(0);
    case kMaximum: return a.Number(kind == WidgetKind::Bar ? c.Maximum() : 0);
    case kMinimum: return a.Number(kind == WidgetKind::Bar ? c.Minimum() : 0);
    case kDirection:
      if (kind != WidgetKind::Bar) a.UndefinedProperty();
      return a.Text(std::string(c.Vertical() ? "縦"_sj : "横"_sj));
    case kVisible: return a.Number(c.Visible() ? 1 : 0);
    case kEnabled: return a.Number(c.Enabled() ? 1 : 0);
    case kBackground:
      if (IsOneOf(kind, WidgetKind::Editor, WidgetKind::Combo, WidgetKind::List, WidgetKind::Memo, WidgetKind::Grid,
                  WidgetKind::Label, WidgetKind::Check, WidgetKind::Panel, WidgetKind::TEditor, WidgetKind::Scroll,
                  WidgetKind::RichEditor, WidgetKind::Form, WidgetKind::Track, WidgetKind::Anime))
        return a.Number(c.Background());
      // Kinds without a background read 0.
      return a.Number(0);
    case kSize: {
      if (menu) a.UndefinedProperty();
      const int width = kind == WidgetKind::Form ? c.ClientWidth() : rect.width;
      const int height = kind == WidgetKind::Form ? c.ClientHeight() : rect.height;
      // サイズ is left, top, right, bottom. A part at (10,20) with width 100 and height 30 gives
      // "(10,20,110,50)"; a form uses its client size.
      return a.Text("(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                    std::to_string(rect.left + width) + "," + std::to_string(rect.top + height) + ")");
    }
    case kName: return a.Text(a.node.Name);
    case kHandle: return a.Number(static_cast<long double>(c.Handle()));
    case kRightSide:
      if (menu) a.UndefinedProperty();
      // The point right of the part, one placement gap away. Left 10, width 100 and a gap of 8
      // give (118, top).
      return a.Text(Point(rect.left + rect.width + PlacementGap(a.form), rect.top));
    case kBelow:
      if (menu) a.UndefinedProperty();
      return a.Text(Point(rect.left, rect.top + rect.height + PlacementGap(a.form)));
    // The name comes from the record's Kind, not from the control's kind.
    case kKindName: return a.Text(std::string(KindWord(a.node.Kind)));
    case kPlace:
      if (menu) a.UndefinedProperty();
      return a.Text(Point(rect.left, rect.top));
    case kFontFace: case kFontSize: case kFontColor: {
      const bool has_font = IsOneOf(kind, WidgetKind::Button, WidgetKind::Editor, WidgetKind::Combo, WidgetKind::List,
                                    WidgetKind::Memo, WidgetKind::Grid, WidgetKind::Label, WidgetKind::Check,
                                    WidgetKind::RichEditor);
      const WidgetFont font = c.Font();
      // Kinds without a font read an empty face or 0, though the control's font is still fetched.
      if (a.property == kFontFace) return a.Text(has_font ? font.face : std::string());
      if (a.property == kFontSize) return a.Number(has_font ? font.size : 0);
      return a.Number(has_font ? font.color : 0);
    }
    case kPocket: return a.Text(a.node.Pocket);
    case kHint: return a.Text(c.Hint());
    case kLayout: return a.Text(std::string(kDockNames[static_cast<std::size_t>(c.Dock())]));
    // 画像 and 追加画像 read back the source text the part word kept, not the picture.
    case kPicture: case kAddPicture: return a.Text(a.word.Value());
    case kRepeat: return a.Number(kind == WidgetKind::Anime ? AnimeBoxOf(a.form, a.node).repeat : 0);
    case kButtonMode:
      if (kind != WidgetKind::Anime) a.UndefinedProperty();
      return a.Number(AnimeBoxOf(a.form, a.node).button_mode);
    case kSound: return a.Text(kind == WidgetKind::Anime ? AnimeBoxOf(a.form, a.node).sound : std::string());
    case kStretch:
      if (!IsOneOf(kind, WidgetKind::Image, WidgetKind::Form, WidgetKind::Anime)) return a.Text({});
      // Read as the text "1" or "0"; kinds without the flag read empty text.
      return a.Text(PartPictureStretch(a.form, a.node) ? "1" : "0");
    case kTransparent:
      // Kinds without the flag read "0".
      if (!IsOneOf(kind, WidgetKind::Image, WidgetKind::Form, WidgetKind::Label, WidgetKind::Anime)) return a.Text("0");
      return a.Text(PartPictureTransparent(a.form, a.node) ? "1" : "0");
    case kEvent:
      // Reading イベント runs the code bound to slot 0, when there is any, and yields empty text.
      if (const char* entry = a.node.EventEntry[0]) EnterPartEvent(a.form, a.word, entry);
      return a.Text({});
    case kClick: case kDoubleClick: case kMouseDown: case kMouseUp: case kKeyDown: case kKeyUp: case kChange:
    case kMouseMove: case kFileDropped: case kClosed: case kOpened: case kSort: case kPopup: {
      TSoraBase& base = a.form.Base();
      // Event properties, ソート and ポップアップ cannot be read. A caution line goes into the collected
      // error text and the read yields empty text, without stopping the script.
      CollectedErrorText() += FormatCautionLine(base, Format(msg::kPropertyNoReader, a.node.Name, a.name));
      CollectedErrorText() += "\r\n";
      return a.Text({});
    }
    case kEdit: case kScrollBars: case kWrap: case kStyle: case kResize: case kIme: case kShortcut: case kFileDrop:
    case kMultiSelect: case kUrl:
      return ReadControlOption(a);
    case kSelectedText: case kSelStart: case kSelLength: case kColumn: case kRow:
      return ReadSelection(a);
    default: a.UndefinedProperty();  // every row of the table has its case above
  }
}

// ---- Setting -------------------------------------------------------------

void SetWidth(const Access& a, int width) {
  PartWidget& c = a.control();
  // A form's width sets its client width and keeps its client height. A form is neither centred
  // nor followed by the cursor.
  if (a.kind() == WidgetKind::Form) return c.SetClientSize(width, c.ClientHeight());
  WidgetRect rect = c.Bounds();
  rect.width = width;
  c.SetBounds(rect);
  // Any other part is centred again when centring is on.
  if (PartsOf(a.form).Centering) CentreHorizontally(a.node);
}

void SetHeight(const Access& a, int height) {
  PartWidget& c = a.control();
  if (a.kind() == WidgetKind::Form) return c.SetClientSize(c.ClientWidth(), height);
  WidgetRect rect = c.Bounds();
  rect.height = height;
  c.SetBounds(rect);
  // The output cursor moves under the part, at its left edge and one placement gap below its
  // bottom, so the next placed part goes underneath.
  OutputCursor& cursor = OutputCursorOf(a.form.Base());
  cursor.x = rect.left;
  cursor.y = rect.top + height + PlacementGap(a.form);
}

void SetTextProperty(const Access& a, const std::string& value) {
  PartWidget& c = a.control();
  const WidgetKind kind = a.kind();
  if (kind == WidgetKind::Button) {
    c.SetText(value);
    // A button widens when its caption is wider than it is: a caption needing 90 on a button 75
    // wide makes it 100. It never narrows.
    const int needed = c.TextWidth(value);
    if (WidgetRect rect = c.Bounds(); needed > rect.width) {
      rect.width = needed + 10;
      c.SetBounds(rect);
    }
    return;
  }
  if (IsOneOf(kind, WidgetKind::Editor, WidgetKind::Combo, WidgetKind::Memo, WidgetKind::Label, WidgetKind::Check,
              WidgetKind::Panel, WidgetKind::RichEditor, WidgetKind::Form, WidgetKind::Menu, WidgetKind::TEditor)) {
    c.SetText(value);
    // The mothership's text also becomes the main window's caption when a window exists.
    if (a.node.Number == kMothershipNumber)
      if (MainWindow* window = a.form.GetPlatform().Window()) window->SetCaption(value);
    return;
  }
  if (IsOneOf(kind, WidgetKind::List, WidgetKind::Radio)) {
    std::vector<std::string> items = c.Items();
    const int selected = c.Selection();
    // A list or radio replaces the selected item's text. With no selection the value is dropped,
    // and the selection is set again after SetItems.
    if (selected < 0 || selected >= static_cast<int>(items.size())) return;
    items[static_cast<std::size_t>(selected)] = value;
    c.SetItems(std::move(items));
    c.SetSelection(selected);
    return;
  }
  if (kind == WidgetKind::TabPage) {
    const int selected = c.Selection();
    std::vector<std::string> tabs = SplitLines(value, false);
    const int count = static_cast<int>(tabs.size());
    c.SetItems(std::move(tabs));
    // The tab selection is kept but clamped into the new tabs. Selection 4 with 3 tabs becomes 2,
    // a negative one becomes 0, and no tabs give -1.
    c.SetSelection(count == 0 ? -1 : std::min(std::max(selected, 0), count - 1));
    return;
  }
  if (kind == WidgetKind::Grid) return LoadGridCsv(c, value);
  if (kind == WidgetKind::Browser) return c.SetPageTitle(value);
  // Kinds without settable text raise an error.
  a.UndefinedSetting();
}

void SetItems(const Access& a, const std::string& value) {
  PartWidget& c = a.control();
  const WidgetKind kind = a.kind();
  if (IsOneOf(kind, WidgetKind::Combo, WidgetKind::List, WidgetKind::Radio)) {
    std::vector<std::string> items = SplitLines(value, kind == WidgetKind::Combo);
    // Combos and lists marked as sorted store the items sorted. Radios always keep the given
    // order.
    return c.SetItems(kind != WidgetKind::Radio && c.Sorted() ? SortedItems(std::move(items)) : std::move(items));
  }
  if (IsOneOf(kind, WidgetKind::Form, WidgetKind::Panel, WidgetKind::Scroll, WidgetKind::TabPage)) {
    // Each line names a part to move onto this container. A name that is not a created part, or a
    // failed move, raises an error there, and parts moved by earlier lines stay moved.
    for (const std::string& line : SplitLines(value, true)) {
      THashNode* word = a.form.Base().Words.FindScoped(line);
      TObjNode* child = word ? RecordOf(a.form, *word) : nullptr;
      if (child == nullptr || child->Control == nullptr) RaiseScriptError(a.form.Base(), msg::kNotAPart, line);
      if (!child->Control->SetParent(&c)) RaiseScriptError(a.form.Base(), msg::kReparentFailed, child->Name, a.node.Name);
    }
    return;
  }
  if (kind == WidgetKind::Grid) return LoadGridCsv(c, value);
  a.UndefinedProperty();
}

void SetValueProperty(const Access& a, const std::string& value) {
  PartWidget& c = a.control();
  const WidgetKind kind = a.kind();
  if (kind == WidgetKind::Bar) {
    const int position = IntOr(value, -1);
    // A value that is not a number, or a negative one, is ignored. Others are clamped into the
    // range: with 0..100, 150 sets 100. The lower bound is taken as the smaller of the two ends.
    if (position >= 0) c.SetPosition(std::clamp(position, std::min(c.Minimum(), c.Maximum()), c.Maximum()));
    return;
  }
  if (IsOneOf(kind, WidgetKind::Combo, WidgetKind::List, WidgetKind::Radio)) {
    const int index = IntOr(value, -1);
    // An index outside the items leaves the selection as it is.
    if (index >= 0 && index < static_cast<int>(c.Items().size())) c.SetSelection(index);
    return;
  }
  if (IsOneOf(kind, WidgetKind::Check, WidgetKind::Menu)) return c.SetChecked(IntOr(value, 0) != 0);
  // A tab page takes the index without a range check; a value that is not a number gives 0.
  if (kind == WidgetKind::TabPage) return c.SetSelection(IntOr(value, 0));
  if (kind == WidgetKind::Grid) {
    const int row = IntOr(value, -1);
    // Row 0 is the heading, so 0 moves the cursor to row 1. Rows past the last are ignored, and
    // the column stays.
    if (row >= 0 && row < static_cast<int>(c.GridCells().size())) c.SetGridCursor(std::max(row, 1), c.GridColumn());
    return;
  }
  if (kind == WidgetKind::Anime) return SetAnimeInterval(a.form, a.node, TruncatedInt(value));
  a.UndefinedSetting();
}

// Binds an event slot to a label or to code text, as written.
void BindEvent(const Access& a, int slot, std::string_view written) {
  TSoraBase& base = a.form.Base();
  // The assignment form hands over the rest of the statement, which starts
  // at the comma after は.
  while (!written.empty() && (written.front() == ',' || static_cast<unsigned char>(written.front()) <= ' '))
    written.remove_prefix(1);
  std::string text(TrimControl(written));
  // Empty text, "" or `` unbinds the slot. \NULL-VALUE unbinds only slot 0. EventCode is left as
  // it was.
  if (text.empty() || text == "\"\"" || text == "``" || (slot == 0 && text == "\\NULL-VALUE")) {
    a.node.EventEntry[static_cast<std::size_t>(slot)] = nullptr;
    return;
  }
  // Enclosing backquotes are dropped, leaving the code inside.
  if (text.size() >= 2 && text.front() == '`' && text.back() == '`') text = text.substr(1, text.size() - 2);
  std::string& code = a.node.EventCode[static_cast<std::size_t>(slot)];
  const char*& entry = a.node.EventEntry[static_cast<std::size_t>(slot)];
  // A label may be named with its mark, as it is written where it stands
  // (＊押した).
  for (const std::string_view mark : {std::string_view("*"), "＊"_sj}) {
    // The mark is dropped only when the rest names a label. Otherwise the text stays as written
    // and later counts as code.
    if (!text.starts_with(mark)) continue;
    const THashNode* label = base.Words.FindScoped(std::string_view(text).substr(mark.size()));
    if (label != nullptr && label->Kind == kLabelWord) text.erase(0, mark.size());
  }
  // A label binds to its position. A variable raises an error. Any other known word binds its name
  // as code, kept in EventCode so that entry points into the part's own string.
  if (const THashNode* target = base.Words.FindScoped(text)) {
    if (target->Kind == kLabelWord) {
      entry = target->Ref.position;
    } else if (target->Kind == kVariableWord) {
      RaiseScriptError(base, std::string(msg::kExpressionError) + std::string(msg::kEventVariable));
    } else {
      code = target->Name;
      entry = code.c_str();
    }
  } else {
    // Unknown text is bound as code, with one pair of enclosing parentheses removed: "(表示する)"
    // binds 表示する.
    if (text.starts_with('(') && text.ends_with(')')) text = text.substr(1, text.size() - 2);
    code = text;
    entry = code.c_str();
  }
  // イベント also binds the kind's default slot, so setting it on a button binds クリックした時 as well.
  if (slot == 0) {
    const int default_slot = DefaultEventSlot(a.kind());
    if (default_slot > 0) {
      a.node.EventCode[static_cast<std::size_t>(default_slot)] = a.node.EventCode[0];
      // When slot 0 points into its own code string, the copy points into the default slot's
      // string, so changing slot 0's string later leaves it intact. A label position is shared as
      // it is.
      a.node.EventEntry[static_cast<std::size_t>(default_slot)] =
          a.node.EventEntry[0] == a.node.EventCode[0].c_str() ? a.node.EventCode[static_cast<std::size_t>(default_slot)].c_str()
                                                               : a.node.EventEntry[0];
    }
  }
}

void SetDock(const Access& a, std::string_view value) {
  // Only an exact name after trimming matches. An unknown one throws a runtime error rather than
  // raising a script error.
  const std::string_view trimmed = TrimControl(value);
  for (std::size_t i = 0; i < kDockNames.size(); ++i)
    if (kDockNames[i] == trimmed) return a.control().SetDock(kDocks[i]);
  throw std::runtime_error(std::string(msg::kLayoutFailed));
}

void SetFontProperty(const Access& a, const std::string& value) {
  if (!IsOneOf(a.kind(), WidgetKind::Button, WidgetKind::Editor, WidgetKind::Combo, WidgetKind::List, WidgetKind::Memo,
               WidgetKind::Grid, WidgetKind::Label, WidgetKind::Check, WidgetKind::RichEditor))
    a.UndefinedProperty();
  PartWidget& c = a.control();
  WidgetFont font = c.Font();
  if (a.property == kFontFace) {
    // The face field also gives size, bold, italic and underline. Its size defaults to the global
    // 文字サイズ, or to 12 when that is not a number. The colour is kept.
    const WidgetFont parsed = ParseWidgetFontField(value, IntOr(GlobalValue(a.form, "文字サイズ"_sj), 12));
    font.face = parsed.face;
    font.size = parsed.size;
    font.bold = parsed.bold;
    font.italic = parsed.italic;
    font.underline = parsed.underline;
  } else if (a.property == kFontSize) {
    // A size that is not a number gives 9.
    font.size = IntOr(value, 9);
  } else {
    // A colour that cannot be parsed gives 0.
    font.color = ParseColor(value, 0);
  }
  c.SetFont(font);
}

// 編集, スクロールバー, 折り返し, スタイル, リサイズ, IME, ショートカットキー,
// ファイルドロップ, 複数選択, ソート and URL.
void SetControlOption(const Access& a, const std::string& value) {
  PartWidget& c = a.control();
  const WidgetKind kind = a.kind();
  switch (a.property) {
    case kEdit: {
      // Any non-zero value makes edit kinds editable; grids and trees need 1 or more.
      const int editing = TruncatedInt(value);
      if (IsOneOf(kind, WidgetKind::Editor, WidgetKind::Memo, WidgetKind::RichEditor, WidgetKind::TEditor,
                  WidgetKind::Combo))
        return c.SetEditable(editing != 0);
      // A grid edits its cells (and selects single cells) from 1 on, and
      // selects whole rows below; tree labels are editable from 1 on.
      if (IsOneOf(kind, WidgetKind::Grid, WidgetKind::Tree)) return c.SetEditable(editing >= 1);
      a.UndefinedProperty();
    }
    case kScrollBars: {
      if (!IsOneOf(kind, WidgetKind::Memo, WidgetKind::RichEditor)) a.UndefinedProperty();
      const std::string_view bars = TrimControl(value);
      // Any other value, including empty text, removes both bars.
      return c.SetScrolling(bars == "縦"_sj     ? ScrollBars::Vertical
                            : bars == "横"_sj   ? ScrollBars::Horizontal
                            : bars == "両方"_sj ? ScrollBars::Both
                                                : ScrollBars::None);
    }
    case kWrap: {
      const int wrap = IntOr(value, 0);
      // Wrapping lines is a vertical scroll bar alone: with no horizontal
      // one, long lines have nowhere to go but the next line.
      if (HasCaretLines(kind)) return c.SetScrolling(wrap >= 1 ? ScrollBars::Vertical : ScrollBars::Both);
      // A tab page gets multi-line tabs only for exactly 1.
      if (kind == WidgetKind::TabPage) return c.SetMultiLineTabs(wrap == 1);
      a.UndefinedProperty();
    }
    case kStyle: {
      const int style = TruncatedInt(value);
      // A value outside a kind's styles leaves the style as it is.
      if (IsOneOf(kind, WidgetKind::Editor, WidgetKind::Memo)) {
        if (style == 0 || style == 1) c.SetBorderStyle(style);
        return;
      }
      if (kind == WidgetKind::Panel) {
        if (style >= 0 && style <= 3) c.SetBorderStyle(style);
        return;
      }
      if (kind == WidgetKind::Form) {
        // A form takes style 0 to 3 as the FrameStyle with that value.
        if (style >= 0 && style <= 3) c.SetFrame(static_cast<FrameStyle>(style));
        return;
      }
      a.UndefinedProperty();
    }
    case kResize:
      if (kind != WidgetKind::Form) a.UndefinedProperty();
      // 1 or more makes the frame sizeable; anything else fixes it.
      return c.SetFrame(TruncatedInt(value) >= 1 ? FrameStyle::Sizeable : FrameStyle::Fixed);
    case kIme: {
      if (!HasEditSelection(kind)) a.UndefinedProperty();
      const int mode = TruncatedInt(value);
      // Modes outside 1 to 4 become 0.
      return c.SetInputMethodMode(mode >= 1 && mode <= 4 ? mode : 0);
    }
    case kShortcut:
      if (kind != WidgetKind::Menu) a.UndefinedProperty();
      // A shortcut the control refuses raises a script error naming the part.
      if (!c.SetShortcut(value)) RaiseScriptError(a.form.Base(), msg::kShortcutFailed, a.node.Name);
      return;
    // Any value except "0", after trimming, turns file dropping on, for every kind.
    case kFileDrop: return c.SetAcceptsFiles(TrimControl(value) != "0");
    case kMultiSelect:
      // Only "1" turns multiple selection on. Kinds other than a list accept the value and change
      // nothing.
      if (kind == WidgetKind::List) c.SetMultipleSelection(TrimControl(value) == "1");
      return;
    case kSort: {
      const bool sorted = IntOr(value, 0) != 0;
      // A grid only takes the flag; its items are not reordered here.
      if (kind == WidgetKind::Grid) return c.SetSorted(sorted);
      if (!IsOneOf(kind, WidgetKind::Combo, WidgetKind::List)) a.UndefinedProperty();
      c.SetSorted(sorted);
      if (!sorted) return;
      // The selected item stays selected where sorting puts it.
      std::vector<std::string> items = c.Items();
      const int selected = c.Selection();
      // The selected text is remembered and looked up after sorting. With "b","a" and "b"
      // selected, sorting gives "a","b" and selection 1. When items repeat, the first equal one is
      // selected.
      const std::string chosen = selected >= 0 && selected < static_cast<int>(items.size()) ? items[selected] : "";
      items = SortedItems(std::move(items));
      c.SetItems(items);
      if (selected >= 0)
        c.SetSelection(static_cast<int>(std::find(items.begin(), items.end(), chosen) - items.begin()));
      return;
    }
    case kUrl:
      if (kind != WidgetKind::Browser) a.UndefinedProperty();
      return c.Navigate(value);
    default: a.UndefinedProperty();  // every row of the table has its case above
  }
}

// 選択文字列, 選択位置, 選択文字数, 列 and 行.
void SetSelectionProperty(const Access& a, const std::string& value) {
  PartWidget& c = a.control();
  const WidgetKind kind = a.kind();
  // Only edit kinds fetch their text; for the others size is 0.
  const std::string text = HasEditSelection(kind) ? c.Text() : std::string();
  const int size = static_cast<int>(text.size());
  switch (a.property) {
    case kSelectedText:
      // Edit kinds replace the selected bytes with the value.
      if (HasEditSelection(kind)) return c.ReplaceSelection(value);
      if (kind == WidgetKind::List) {
        std::vector<std::string> items = c.Items();
        const int selected = c.Selection();
        if (selected < 0 || selected >= static_cast<int>(items.size())) return;
        items[static_cast<std::size_t>(selected)] = value;
        c.SetItems(std::move(items));
        return c.SetSelection(selected);
      }
      a.UndefinedProperty();
    case kSelStart:
      // 選択位置 makes the selection an empty caret at the clamped byte offset: -3 becomes 0.
      if (HasEditSelection(kind)) return c.SetSelectionRange(std::clamp(TruncatedInt(value), 0, size), 0);
      a.UndefinedProperty();
    case kSelLength: {
      if (!HasEditSelection(kind)) a.UndefinedProperty();
      const int start = std::clamp(c.SelectionStart(), 0, size);
      // The length is clamped so the selection ends at the text's end at most. A 10-byte text with
      // start 7 takes at most 3.
      return c.SetSelectionRange(start, std::clamp(TruncatedInt(value), 0, size - start));
    }
    default: {  // 列, 行
      const int target = IntOr(value, 0);
      if (kind == WidgetKind::Grid) {
        const std::vector<std::vector<std::string>> cells = c.GridCells();
        const int rows = static_cast<int>(cells.size());
        const int columns = cells.empty() ? 0 : static_cast<int>(cells.front().size());
        // Only a cell under the heading row can be the current one.
        if (a.property == kColumn && target >= 0 && target < columns) c.SetGridCursor(c.GridRow(), target);
        if (a.property == kRow && target >= 1 && target < rows) c.SetGridCursor(target, c.GridColumn());
        return;
      }
      if (!HasCaretLines(kind)) a.UndefinedProperty();
      // The caret is the selection's start, clamped into the text.
      const int caret = std::clamp(c.SelectionStart(), 0, size);
      if (kind == WidgetKind::RichEditor) {
        // The rich editor counts 列 from where the caret is and puts the
        // caret at the start of the 行 it goes to.
        if (a.property == kColumn) return c.SetSelectionRange(StepForward(text, caret, target), 0);
        return c.SetSelectionRange(OffsetOfPlace(text, CaretPlace{std::max(target, 0), 0}), 0);
      }
      CaretPlace place = CaretPlaceAt(text, caret);
      (a.property == kColumn ? place.column : place.line) = std::max(target, 0);
      return c.SetSelectionRange(OffsetOfPlace(text, place), 0);
    }
  }
}

// Makes a pop-up menu part the right-click menu of the part.  The value
// names the part as written (a part word has no plain value to evaluate),
// or else evaluates to its name.
void SetPopup(const Access& a, std::string_view written) {
  TSoraBase& base = a.form.Base();
  // As in BindEvent, the comma and blanks left from the assignment are skipped.
  while (!written.empty() && (written.front() == ',' || static_cast<unsigned char>(written.front()) <= ' '))
    written.remove_prefix(1);
  written = TrimControl(written);
  const THashNode* word = base.Words.FindScoped(written);
  std::string value(written);
  // When the text is not a part word, it is evaluated and the result is looked up as a part name.
  if (word == nullptr || word->Kind != kPartWord) {
    value = EvalText(a.form, written);
    word = base.Words.FindScoped(value);
  }
  const TObjNode* popup = word ? RecordOf(a.form, *word) : nullptr;
  if (popup == nullptr || popup->Control == nullptr || popup->ControlKind() != WidgetKind::Popup)
    throw std::runtime_error(Format(msg::kNotPopupMenu, value));
  // Kinds not in the list accept a valid pop-up menu and attach nothing.
  if (IsOneOf(a.kind(), WidgetKind::Button, WidgetKind::Editor, WidgetKind::Image, WidgetKind::Combo, WidgetKind::List,
              WidgetKind::Memo, WidgetKind::Form, WidgetKind::Grid, WidgetKind::Label, WidgetKind::Panel,
              WidgetKind::TEditor, WidgetKind::TabPage, WidgetKind::Tree))
    a.control().SetPopupMenu(popup->Control);
}

void SetProperty(const Access& a, std::string_view value_text) {
  PartWidget& c = a.control();
  const WidgetKind kind = a.kind();
  const bool menu = kind == WidgetKind::Menu;
  // Event and pop-up properties take the value as written, unevaluated. Every other property is
  // evaluated once, below.
  if (const int slot = EventSlotOf(a.property); slot >= 0) return BindEvent(a, slot, value_text);
  if (a.property == kPopup) return SetPopup(a, value_text);
  const std::string value = EvalText(a.form, value_text);
  switch (a.property) {
    case kText: case kTitle: case kValue: case kPicture: case kMaximum: case kMinimum: case kEdit: case kTransparent:
    case kShortcut: case kIme:
      // The part word keeps the value before the kind is looked at, so even
      // a refused setting changes it.
      a.word.SetValue(value);
      // When the record's own word differs from the word used, it is given the value too, so both
      // read the same.
      if (THashNode* record_word = a.form.Base().Words.Find(a.node.Name); record_word && record_word != &a.word)
        record_word->SetValue(value);
      break;
    default: break;
  }
  // A tree handles its own four properties. The rest go on to the common cases.
  if (kind == WidgetKind::Tree && SetTreeProperty(a, value)) return;
  switch (a.property) {
    case kX: case kY: {
      if (menu) a.UndefinedSetting();
      WidgetRect rect = c.Bounds();
      (a.property == kX ? rect.left : rect.top) = TruncatedInt(value);
      return c.SetBounds(rect);
    }
    case kWidth: case kW: if (menu) a.UndefinedSetting(); return SetWidth(a, TruncatedInt(value));
    case kHeight: case kH: if (menu) a.UndefinedSetting(); return SetHeight(a, TruncatedInt(value));
    case kText: case kTitle: return SetTextProperty(a, value);
    case kItems: return SetItems(a, value);
    case kValue: return SetValueProperty(a, value);
    case kMaximum: case kMinimum:
      if (kind != WidgetKind::Bar) a.UndefinedProperty();
      // Setting 最大値 keeps the minimum, and setting 最小値 keeps the maximum. A value that is not a
      // number gives 0.
      if (a.property == kMaximum) return c.SetRange(c.Minimum(), IntOr(value, 0));
      return c.SetRange(IntOr(value, 0), c.Maximum());
    case kDirection:
      if (kind != WidgetKind::Bar) a.UndefinedProperty();
      // Only exactly 縦 makes the bar vertical; anything else makes it horizontal.
      return c.SetVertical(value == "縦"_sj);
    case kVisible: return c.SetVisible(IntOr(value, 0) != 0);
    case kEnabled: return c.SetEnabled(IntOr(value, 0) != 0);
    case kBackground:
      if (!IsOneOf(kind, WidgetKind::Editor, WidgetKind::Combo, WidgetKind::List, WidgetKind::Memo, WidgetKind::Grid,
                   WidgetKind::Label, WidgetKind::Check, WidgetKind::Panel, WidgetKind::TEditor, WidgetKind::Radio,
                   WidgetKind::Scroll, WidgetKind::RichEditor, WidgetKind::Form, WidgetKind::Track, WidgetKind::Anime))
        a.UndefinedProperty();
      // A form's background also replaces its drawing with a picture filled with the new colour.
      if (kind == WidgetKind::Form) return PaintFormBackground(a.form, a.node, ParseColor(value, 0));
      return c.SetBackground(ParseColor(value, 0));
    case kSize: {
      if (menu) a.UndefinedSetting();
      const DialogRect r = ParseDialogRect(a.form, value);
      // A form takes only the rectangle's width and height as its client size. Its position and
      // the output cursor stay as they are.
      if (kind == WidgetKind::Form) return c.SetClientSize(r.right - r.left, r.bottom - r.top);
      c.SetBounds(WidgetRect{r.left, r.top, r.right - r.left, r.bottom - r.top});
      if (PartsOf(a.form).Centering) CentreHorizontally(a.node);
      OutputCursor& cursor = OutputCursorOf(a.form.Base());
      cursor.x = r.left;
      // The cursor goes to the rectangle's left edge, one placement gap below its bottom.
      cursor.y = r.bottom + PlacementGap(a.form);
      return;
    }
    case kName: case kHandle: case kRightSide: case kBelow: case kKindName:
      // Read-only properties raise an error that never returns.
      RaiseScriptError(a.form.Base(), msg::kReadOnly, a.name);
    case kPlace: {
      const auto pair = ParseCoordinatePair(a.form, value);
      // A value that does not parse as a coordinate pair raises an error.
      if (!pair) a.UndefinedProperty();
      WidgetRect rect = c.Bounds();
      rect.left = (*pair)[0];
      rect.top = (*pair)[1];
      return c.SetBounds(rect);
    }
    case kFontFace: case kFontSize: case kFontColor: return SetFontProperty(a, value);
    case kPocket: a.node.Pocket = value; return;
    case kHint: return c.SetHint(value);
    case kLayout: return SetDock(a, value);
    case kEdit: case kScrollBars: case kWrap: case kStyle: case kResize: case kIme: case kShortcut: case kFileDrop:
    case kMultiSelect: case kSort: case kUrl:
      return SetControlOption(a, value);
    case kSelectedText: case kSelStart: case kSelLength: case kColumn: case kRow:
      return SetSelectionProperty(a, value);
    case kPicture:
      if (IsOneOf(kind, WidgetKind::Image, WidgetKind::Form)) return LoadPartPicture(a.form, a.node, value);
      if (kind == WidgetKind::Anime) return SetAnimeFrames(a.form, a.node, value, false);
      if (IsOneOf(kind, WidgetKind::Button, WidgetKind::Menu))
        return ShowPartPicture(a.form, a.node, value.empty() ? Bitmap() : LoadPicture(a.form, value));
      a.UndefinedProperty();
    case kAddPicture:
      if (kind != WidgetKind::Anime) a.UndefinedProperty();
      return SetAnimeFrames(a.form, a.node, value, true);
    case kRepeat:
      if (kind != WidgetKind::Anime) a.UndefinedProperty();
      AnimeBoxOf(a.form, a.node).repeat = IntOr(value, 0);
      return;
    case kButtonMode:
      if (kind != WidgetKind::Anime) a.UndefinedProperty();
      return SetAnimeButtonMode(a.form, a.node, IntOr(value, 0));
    case kSound:
      if (kind != WidgetKind::Anime) a.UndefinedProperty();
      return SetAnimeSound(a.form, a.node, value);

    case kStretch:
      if (!IsOneOf(kind, WidgetKind::Image, WidgetKind::Form, WidgetKind::Anime)) a.UndefinedProperty();
      // Only a positive number turns stretching on.
      return SetPartPictureStretch(a.form, a.node, IntOr(value, 0) > 0);
    case kTransparent:
      // Other kinds only keep the value in the part word.
      if (IsOneOf(kind, WidgetKind::Image, WidgetKind::Form, WidgetKind::Label, WidgetKind::Anime))
        SetPartPictureTransparent(a.form, a.node, IntOr(value, 0) > 0);
      return;
    default: a.UndefinedProperty();  // every row of the table has its case above
  }
}

// The property a part word's own value stands for, by kind.
int OwnValueProperty(WidgetKind kind) {
  // This choice matches the kinds whose direct value Value reads as a number: bars, lists, checks
  // and radios.
  return IsOneOf(kind, WidgetKind::Bar, WidgetKind::List, WidgetKind::Check, WidgetKind::Radio) ? kValue : kText;
}

TObjNode& RecordOrError(TfrmSora& form, THashNode& part) {
  TObjNode* node = RecordOf(form, part);
  // Words with no record, or a record without a control, raise a script error.
  if (node == nullptr || node->Control == nullptr) RaiseScriptError(form.Base(), msg::kWordNotCreated, part.Name);
  return *node;
}

}  // namespace

std::string PartsState::Property(TfrmSora& form, THashNode& part, std::string_view property) {
  TObjNode& node = RecordOrError(form, part);
  const int index = PropertyOf(property);
  Access access{form, part, node, index, property};
  // The Access is built before the check so the error can name the part and the property as
  // written.
  if (index < 0) access.UndefinedProperty();
  return ReadProperty(access);
}

void PartsState::SetProperty(TfrmSora& form, THashNode& part, std::string_view property, std::string_view value_text) {
  TObjNode& node = RecordOrError(form, part);
  PointSoAt(form, part);
  const int index = PropertyOf(property);
  Access access{form, part, node, index, property};
  if (index < 0) access.UndefinedProperty();
  sora::SetProperty(access, value_text);
}

std::string PartsState::Value(TfrmSora& form, THashNode& part) {
  TObjNode& node = RecordOrError(form, part);
  const WidgetKind kind = node.ControlKind();
  // The access only serves for tagging the result as text or number.
  Access access{form, part, node, kText, "テキスト"_sj};
  switch (kind) {
    case WidgetKind::Button: case WidgetKind::Editor: case WidgetKind::Combo: case WidgetKind::Memo:
    case WidgetKind::Form: case WidgetKind::Label: case WidgetKind::Panel: case WidgetKind::RichEditor:
    case WidgetKind::Menu: case WidgetKind::TEditor:
      return access.Text(node.Control->Text());
    // An image's value is the source text its part word kept, with control characters trimmed.
    case WidgetKind::Image: return access.Text(std::string(TrimControl(part.Value())));
    case WidgetKind::Bar: return access.Number(node.Control->Position());
    case WidgetKind::List: case WidgetKind::Radio: return access.Number(node.Control->Selection());
    case WidgetKind::Check: return access.Number(node.Control->Checked() ? 1 : 0);
    case WidgetKind::Splitter:
      // A splitter with no dock reads empty text, not なし.
      return access.Text(node.Control->Dock() == WidgetDock::None
                             ? std::string()
                             : std::string(kDockNames[static_cast<std::size_t>(node.Control->Dock())]));
    case WidgetKind::Tree: return access.Text(SelectedNodeText(*node.Control));
    case WidgetKind::Grid: return access.Text(GridCsv(node.Control->GridCells(), false));
    // Kinds without a direct value raise an error.
    default: RaiseScriptError(form.Base(), msg::kNoDirectValue, part.Name);
  }
}

void PartsState::SetValue(TfrmSora& form, THashNode& part, std::string_view value) {
  TObjNode& node = RecordOrError(form, part);
  const int index = OwnValueProperty(node.ControlKind());
  // The table name is passed as the written name, so errors name the property itself.
  Access access{form, part, node, index, kPropertyNames[static_cast<std::size_t>(index)]};
  // The value is already evaluated: it is passed on as a literal.
  sora::SetProperty(access, QuoteLiteral(value));
}

}  // namespace sora
