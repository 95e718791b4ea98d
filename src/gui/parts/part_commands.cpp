// Part commands: creating, finding, destroying and re-parenting parts, and the layout cursor.
#include <algorithm>
#include <cstring>

#include "base/sjis_literal.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/preparation.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/output_cursor.hpp"
#include "gui/parts/grid_table.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/parts/part_style.hpp"

namespace sora {

namespace {

// Only the first character is checked, so a text that opens with a quote counts as quoted whether
// or not it closes; an empty text never does.
bool IsQuoted(std::string_view text) { return !text.empty() && (text[0] == '"' || text[0] == '`'); }

// A part name as written; a quoted one is a string literal.
std::string NameArgument(TfrmSora& form, std::string raw) { return IsQuoted(raw) ? EvalText(form, raw) : raw; }

// A word named as written, or else by the name's value.
THashNode* WordAsWrittenOrEvaluated(TfrmSora& form, const std::string& raw) {
  // The written name is tried first, after unquoting, and the text is evaluated only when no word
  // has that name, so a word named exactly as written wins over one named by the text's value.
  THashNode* word = form.Base().Words.FindScoped(UnquoteName(raw));
  if (word == nullptr) word = form.Base().Words.FindScoped(EvalText(form, raw));
  return word;
}

// The text a new part starts with: the name without the kind word at its end
// (the kind word itself when nothing is left).
std::string InitialText(const std::string& name, std::string_view kind_word) {
  // A name not ending in the kind word is kept whole; with kind word "Button", the name "OKButton"
  // gives "OK" and the name "Button" gives "Button", since nothing is left.
  if (!name.ends_with(kind_word)) return name;
  std::string rest = name.substr(0, name.size() - kind_word.size());
  return rest.empty() ? std::string(kind_word) : rest;
}

// Kinds that take their font from the canvas settings, and how much of it.
enum class FontUse { None, Font, FontNoColor, SizeAndFace };
// Face and size go to every listed kind; style flags go to all but track boxes; the colour goes
// only to labels; any unlisted kind keeps the toolkit's font.
FontUse CanvasFontUse(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::Editor: case WidgetKind::Combo: case WidgetKind::List: case WidgetKind::Memo:
    case WidgetKind::Grid: case WidgetKind::TEditor: case WidgetKind::Radio: case WidgetKind::RichEditor:
      return FontUse::FontNoColor;
    case WidgetKind::Label:
      return FontUse::Font;
    case WidgetKind::Check:
      return FontUse::FontNoColor;
    case WidgetKind::Track:
      return FontUse::SizeAndFace;
    default:
      return FontUse::None;
  }
}

// Starts from the control's own font and overwrites only the fields its FontUse allows. Labels and
// checks get the initial text here, while buttons get theirs later in CreatePart, where the width
// is fitted to it.
void ApplyCreationSettings(PartWidget& control, const WidgetFont& canvas, const std::string& initial_text) {
  const WidgetKind kind = control.Kind();
  const FontUse use = CanvasFontUse(kind);
  if (use != FontUse::None) {
    WidgetFont font = control.Font();
    font.face = canvas.face;
    font.size = canvas.size;
    if (use != FontUse::SizeAndFace) {
      font.bold = canvas.bold;
      font.italic = canvas.italic;
      font.underline = canvas.underline;
    }
    if (use == FontUse::Font) font.color = canvas.color;
    control.SetFont(font);
  }
  if (kind == WidgetKind::Label || kind == WidgetKind::Check) control.SetText(initial_text);
  if (kind == WidgetKind::Panel) {
    control.SetText("");
    control.SetBorderStyle(2);  // raised
  }
  if (kind == WidgetKind::Memo || kind == WidgetKind::Grid || kind == WidgetKind::TEditor ||
      kind == WidgetKind::RichEditor)
    control.SetScrolling(ScrollBars::Both);
  // Each row is the height of one line of text plus 4 pixels, and each of the five columns is
  // kGridDefaultColumnWidth wide.
  if (kind == WidgetKind::Grid) {
    // Five empty columns and rows under no heading text; cells are edited
    // only once 編集 allows it.
    control.SetGridCells(std::vector<std::vector<std::string>>(5, std::vector<std::string>(5)),
                         std::vector<int>(5, kGridDefaultColumnWidth), control.TextHeight("Z") + 4);
    control.SetEditable(false);
  }
}

// Creates a part; without coordinates it goes to the layout cursor.
void CreatePart(TfrmSora& form, const std::string& name, const std::string& kind_word, const std::string* coordinates) {
  // Every check that can raise an error runs before the control is made, so a failed call leaves
  // no control, record or word behind.
  TSoraBase& base = form.Base();
  const bool at_cursor = coordinates == nullptr;
  // Any visible word of that name blocks creation, not only a part word.
  if (base.Words.FindScoped(name)) RaiseScriptError(base, msg::kPartExists, name);
  OutputCursor& cursor = OutputCursorOf(base);
  // The layout cursor is the default position, and explicit coordinates replace both values.
  int x = cursor.x;
  int y = cursor.y;
  if (!at_cursor) {
    const auto pair = ParseCoordinatePair(form, *coordinates);
    // The error text carries the part name and then the raw coordinates as written.
    if (!pair) RaiseScriptError(base, std::string(Format(msg::kPartBadCoordinates, name)) + *coordinates + "\"");
    x = (*pair)[0];
    y = (*pair)[1];
  }
  const WidgetFont canvas = CanvasFont(form);
  // An unknown kind word gives a negative kind; menus are refused here and are made by メニュー作成
  // instead.
  const int kind = KindOfWord(kind_word);
  if (kind < 0 || kind == static_cast<int>(WidgetKind::Menu)) RaiseScriptError(base, msg::kPartUndefinedKind, kind_word);
  const std::string initial_text = InitialText(name, kind_word);

  PartsState& parts = PartsOf(form);
  PartWidget& mothership = *parts.Objects.At(kMothershipNumber)->Control;
  const auto widget_kind = static_cast<WidgetKind>(kind);
  const bool top_level = widget_kind == WidgetKind::Form || widget_kind == WidgetKind::Popup;
  // Forms and popups are made without a parent; every other kind is placed on the mothership.
  std::unique_ptr<PartWidget> control = parts.Toolkit->Create(widget_kind, top_level ? nullptr : &mothership);
  ApplyCreationSettings(*control, canvas, initial_text);
  WidgetRect rect = control->Bounds();
  if (widget_kind == WidgetKind::Form) {
    DesktopInfo& desktop = form.GetPlatform().Desktop();
    // A form is centred on the screen: with a 1920-pixel-wide screen and a 400-pixel-wide form,
    // left is (1920 − 400) / 2 = 760.
    rect.top = (desktop.ScreenHeight() - rect.height) / 2;
    rect.left = (desktop.ScreenWidth() - rect.width) / 2;
    control->SetBounds(rect);
    control->SetVisible(true);
  } else if (widget_kind != WidgetKind::Popup) {
    // With centring on, x is ignored and only y is used: a 100-pixel part on an 800-pixel client
    // gets left 350.
    rect.left = parts.Centering ? (mothership.ClientWidth() - rect.width) / 2 : x;
    rect.top = y;
    control->SetBounds(rect);
    control->SetVisible(true);
    // The cursor drops below the new part by its height plus the gap, even when coordinates were
    // given, so successive parts stack downward; its x is left as it was, and popups do not move
    // it.
    cursor.y = y + rect.height + PlacementGap(form);
  }
  // The width is at least the width of "W" times the byte count of the text, so a two-byte
  // Shift-JIS character counts twice. The bounds are read again because SetBounds ran above.
  if (widget_kind == WidgetKind::Button) {
    control->SetText(initial_text);
    const int wide = parts.Toolkit->TextWidth(canvas, "W") * static_cast<int>(initial_text.size());
    rect = control->Bounds();
    rect.width = std::max(rect.width, wide);
    control->SetBounds(rect);
  }

  // The record owns the control through OwnedControl, while Control keeps a plain pointer; get()
  // must be taken before the move empties the unique_ptr.
  auto node = std::make_unique<TObjNode>();
  node->Name = name;
  node->Kind = kind;
  node->Control = control.get();
  node->OwnedControl = std::move(control);
  // The record number returned by Append is stored in the word, which is how later lookups go from
  // a part word to its record.
  const int number = parts.Objects.Append(std::move(node)).Number;
  auto word = std::make_unique<THashNode>(name, std::string(), std::string(), std::string(kind_word), kPartWord,
                                          number, WordRef{}, false);
  // The reference is taken before the move; the word stays alive in the table, which then owns it.
  const THashNode& added = *word;
  base.Words.Add(std::move(word));
  // The new part becomes そ.
  PointSoAt(form, added);
}

// 作成: coordinates, name, kind word.
void cmd_create(TfrmSora& form) {
  // Arguments are popped last to first. ArgOmitted is read right after the coordinates are popped,
  // so it reports on that argument.
  const std::string kind_word = PopArg(form);
  const std::string name = NameArgument(form, PopRaw(form));
  const std::string coordinates = PopRaw(form);
  CreatePart(form, name, kind_word, form.Base().ArgOmitted ? nullptr : &coordinates);
}

// 作る: a part whose kind is guessed from the end of its name, made by
// running the 作成 statement for it.
void cmd_make(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string name(TrimControl(PopArg(form)));
  const std::string command(RunningCommandName(form));
  if (name.empty()) RaiseScriptError(base, msg::kMakeNoName, command);
  // An existing variable of that name may be replaced by the part; any other kind of word stops
  // the call.
  if (const THashNode* word = base.Words.FindScoped(name); word && word->Kind != kVariableWord)
    RaiseScriptError(base, msg::kMakeNameUsed, command, name);
  int kind = static_cast<int>(WidgetKind::Button);
  // The first kind, in kind-number order, whose word ends the name wins; when none matches, a
  // button is made.
  for (int i = 0; i < kWidgetKindCount; ++i) {
    if (name.ends_with(KindWord(i))) {
      kind = i;
      break;
    }
  }
  if (kind != static_cast<int>(WidgetKind::Menu)) {
    // The same as running 「name」を、kindとして作成 at the cursor.
    try {
      // Any other std::exception is rethrown as ESora with kMakeSuffix appended. EStackExhausted
      // is caught first so that it passes through unchanged.
      CreatePart(form, name, std::string(KindWord(kind)), nullptr);
    } catch (const EStackExhausted&) {
      throw;
    } catch (const std::exception& error) {
      throw ESora(std::string(error.what()) + std::string(msg::kMakeSuffix));
    }
    return;
  }
  // Menu items are made by メニュー作成, run as a statement.
  const std::string statement = name + std::string("を,メニュー作成;"_sj);
  // CurPos is restored on both the normal and the error path. The prepared text must outlive
  // RunLoop, because CurPos points into it.
  const char* saved_pos = base.CurPos;
  try {
    const std::string prepared = Prepare(base, statement);
    base.CurPos = prepared.c_str();
    base.ControlStack.OpenFrame();
    RunLoop(form);
    base.ControlStack.CloseFrame();
  } catch (...) {
    base.CurPos = saved_pos;
    throw;
  }
  base.CurPos = saved_pos;
}

// 部品破壊: one part; a part word without a record is only removed.
void cmd_destroy(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string raw = PopRaw(form);
  THashNode* word = WordAsWrittenOrEvaluated(form, raw);
  // When the word is missing, the error names the part by its evaluated name if it was quoted.
  if (word == nullptr) RaiseScriptError(base, msg::kPartNotFound, NameArgument(form, raw));
  TObjNode* node = RecordOf(form, *word);
  // A part word without a record has no control to destroy, so only the word is deleted.
  if (node == nullptr) {
    base.Words.Delete(std::string(word->Name));
    return;
  }
  // Asking to destroy the mothership does nothing and raises no error.
  if (node->Number == kMothershipNumber) return;
  DestroyPart(form, *node);
}

// 部品全破壊: every part but the mothership.
void cmd_destroy_all(TfrmSora& form) {
  PartsState& parts = PartsOf(form);
  // Count() is read on each pass. Records without a control are taken out of the list and their
  // words deleted; the others go through DestroyPart.
  for (int number = 1; number < parts.Objects.Count(); ++number) {
    TObjNode* node = parts.Objects.At(number);
    if (node == nullptr) continue;
    if (node->Control == nullptr) {
      const std::string name = node->Name;
      parts.Objects.Take(number);
      form.Base().Words.Delete(name);
      continue;
    }
    DestroyPart(form, *node);
  }
}

// 部品検索: the name when a part of exactly that name exists.
void cmd_find_part(TfrmSora& form) {
  const std::string name = PopArg(form);
  // FindName must match the name exactly; when it does not, the result is the empty text.
  SetTextResult(form, PartsOf(form).Objects.FindName(name) ? name : std::string());
}

// その単語に特定: そ follows the word.
void cmd_point_at_word(TfrmSora& form) {
  const std::string raw = PopRaw(form);
  THashNode* word = WordAsWrittenOrEvaluated(form, raw);
  if (word == nullptr) RaiseScriptError(form.Base(), msg::kWordNotCreated, NameArgument(form, raw));
  PointSoAt(form, *word);
}

// A part argument of 乗せ換える: the part word's record.
TObjNode& ReparentArgument(TfrmSora& form, const std::string& raw) {
  // Unlike 部品破壊, only the written name is looked up here and it is never evaluated. A missing word
  // raises a generic argument error naming the command.
  const std::string name = UnquoteName(raw);
  THashNode* word = form.Base().Words.FindScoped(name);
  if (word == nullptr) RaiseScriptError(form.Base(), msg::kArgumentError, RunningCommandName(form));
  TObjNode* node = RecordOf(form, *word);
  if (node == nullptr || node->Control == nullptr) RaiseScriptError(form.Base(), msg::kNotAPart, name);
  return *node;
}

// 乗せ換える / 乗せる: the part moves onto a form, panel, scroll box or tab page.
void cmd_reparent(TfrmSora& form) {
  TSoraBase& base = form.Base();
  // The parent comes off first because arguments are popped last to first.
  const std::string parent_raw = PopRaw(form);
  const std::string part_raw = PopRaw(form);
  TObjNode& part = ReparentArgument(form, part_raw);
  TObjNode& parent = ReparentArgument(form, parent_raw);
  const WidgetKind kind = parent.ControlKind();
  // Only forms, panels, scroll boxes and tab pages can carry parts.
  if (kind != WidgetKind::Form && kind != WidgetKind::Panel && kind != WidgetKind::Scroll && kind != WidgetKind::TabPage)
    RaiseScriptError(base, std::string(Format(msg::kArgumentError, parent.Name)) + std::string(msg::kCannotCarry));
  if (!part.Control->SetParent(parent.Control)) RaiseScriptError(base, msg::kReparentFailed, part.Name, parent.Name);
}

// 移動: the layout cursor moves to the coordinate pair.
void cmd_move_cursor(TfrmSora& form) {
  // Both cursor values are replaced; a text that is not a coordinate pair raises kCoordinateError
  // and leaves the cursor as it was.
  const auto pair = ParseCoordinatePair(form, PopRaw(form));
  if (!pair) RaiseScriptError(form.Base(), msg::kCoordinateError);
  OutputCursor& cursor = OutputCursorOf(form.Base());
  cursor.x = (*pair)[0];
  cursor.y = (*pair)[1];
}

// CreatePart reads Centering for every part placed on the mothership.
void cmd_centre_on(TfrmSora& form) { PartsOf(form).Centering = true; }
void cmd_centre_off(TfrmSora& form) { PartsOf(form).Centering = false; }

// Each row gives a command name, its particle pattern, an id and a handler. Pairs of names share
// one handler for destroy, destroy all and reparent, and the particle order matches the handlers'
// pops in reverse.
const CommandDef kRows[] = {
    {"移動"_sj, "?へ"_sj, CmdId::MoveCursor, cmd_move_cursor},
    {"センタリング"_sj, ""_sj, CmdId::CenterOn, cmd_centre_on},
    {"センタリング解除"_sj, ""_sj, CmdId::CenterOff, cmd_centre_off},
    {"作成"_sj, "?に,?を,?として"_sj, CmdId::CreatePart, cmd_create},
    {"作る"_sj, "?を"_sj, CmdId::MakePart, cmd_make},
    {"オブジェクト破壊"_sj, "?の"_sj, CmdId::DestroyPart, cmd_destroy},
    {"部品破壊"_sj, "?の"_sj, CmdId::DestroyPart, cmd_destroy},
    {"オブジェクト全破壊"_sj, ""_sj, CmdId::DestroyAllParts, cmd_destroy_all},
    {"部品全破壊"_sj, ""_sj, CmdId::DestroyAllParts, cmd_destroy_all},
    {"部品検索"_sj, "?の"_sj, CmdId::FindPart, cmd_find_part},
    {"その単語に特定"_sj, "?を"_sj, CmdId::PointAtWord, cmd_point_at_word},
    {"乗せ換える"_sj, "?を,?の上へ"_sj, CmdId::Reparent, cmd_reparent},
    {"乗せる"_sj, "?を,?へ"_sj, CmdId::Reparent, cmd_reparent},
};

}  // namespace

// A namespace-scope const has internal linkage by default; the extern declaration gives
// kPartFamily external linkage so other files can refer to it.
extern const CommandFamily kPartFamily;
const CommandFamily kPartFamily{"部品"_sj, kRows};

}  // namespace sora
