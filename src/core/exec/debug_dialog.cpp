// The debug dialog: the program text at the current line, the open control structures and the variables.
#include "core/exec/debug_dialog.hpp"

#include <algorithm>
#include <charconv>
#include <array>
#include <optional>
#include <vector>

#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

// Lines of program text shown before and after the current one.
constexpr int kContextLines = 3;

// A line ends at CR, LF or CRLF, and a final line end adds no empty last line.
std::vector<std::string_view> SourceLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CRLF is skipped as one break, so it does not produce an empty line between CR and LF.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string_view KindName(std::uint8_t kind) {
  switch (kind) {
    case kIfTrueBranch: return msg::kDebugKindIf;
    case kIfFalseBranch: return msg::kDebugKindElse;
    case kCounterLoop: return msg::kDebugKindRepeat;
    case kCountedLoop: return msg::kDebugKindTimes;
    case kCallRecord: return msg::kDebugKindCall;
    case kEventRecord: return msg::kDebugKindEvent;
    case kEachLoop: return msg::kDebugKindEach;
    case 7: return msg::kDebugKindUnknown;
    case kCaseBranch: return msg::kDebugKindCase;
    case kLocalBlock: return msg::kDebugKindLocalBlock;
    default: return msg::kDebugKindOther;
  }
}

// The prepared main script, whose lines after the first begin with their
// line mark ("n:", counting from 0 as CurLine does); the first gets "0:".
void ProgramView(TSoraBase& base, std::string& view) {
  view += std::string(msg::kDebugCurrentLine) + std::to_string(base.CurLine) + "\r\n";
  if (base.PreparedTexts.empty()) return;
  const std::vector<std::string_view> lines = SourceLines(*base.PreparedTexts.front());
  // The window is clipped at both ends, e.g. CurLine 1 with 10 lines shows indexes 0 to 4.
  const int first = std::max(0, base.CurLine - kContextLines);
  // When CurLine lies past the last line, last is below first and no program lines are printed.
  const int last = std::min(static_cast<int>(lines.size()) - 1, base.CurLine + kContextLines);
  for (int index = first; index <= last; ++index) {
    view += index == base.CurLine ? "> " : "  ";
    if (index == 0) view += "0:";
    view += std::string(lines[static_cast<std::size_t>(index)]) + "\r\n";
  }
}

// Records are read with PeekAt from index 0 until it fails, and numbered from 1 in the output.
std::vector<std::string> StructureLines(TSoraBase& base) {
  std::vector<std::string> lines;
  TRunControl record;
  for (std::size_t index = 0; base.ControlStack.PeekAt(index, record); ++index)
    lines.push_back(std::to_string(index + 1) + ":" + std::string(KindName(record.Kind)));
  return lines;
}

void StructureView(TSoraBase& base, std::string& view) {
  view += std::string(msg::kDebugStructures) + "\r\n";
  for (const std::string& line : StructureLines(base)) view += line + "\r\n";
}

// The level box as a number: empty shows every level, and text that is not
// a whole number counts as -1.
std::optional<long> BoxLevel(std::string_view box) {
  while (!box.empty() && box.front() == ' ') box.remove_prefix(1);
  while (!box.empty() && box.back() == ' ') box.remove_suffix(1);
  if (box.empty()) return std::nullopt;
  long level = -1;
  // " 12 " gives 12 and "1x" gives -1, while a blank box gives nullopt and so applies no level
  // filter.
  const auto [end, error] = std::from_chars(box.data(), box.data() + box.size(), level);
  if (error != std::errc() || end != box.data() + box.size()) return -1;
  return level;
}

// The grid as the terminal shows it: the level box at 0 (system variables
// stay out), local variables in, parts out; the first row whose name
// begins with select is marked.
void VariableView(TSoraBase& base, std::string_view select, std::string& view) {
  view += std::string(msg::kDebugVariables) + "\r\n";
  view += std::string(msg::kDebugColumns) + "\r\n";
  bool selected = false;
  for (const DebugVariable& row : DebugVariables(base, DebugFilter{})) {
    // Only the first row whose name starts with select is marked, and an empty select marks none.
    const bool mark = !selected && !select.empty() && std::string_view(row.name).substr(0, select.size()) == select;
    selected = selected || mark;
    view += mark ? "> " : "  ";
    view += row.name + " | " + DebugCellText(row.value) + " | " + row.type + " | " + row.level + "\r\n";
  }
}

}  // namespace

std::vector<DebugVariable> DebugVariables(TSoraBase& base, const DebugFilter& filter) {
  std::vector<THashNode*> words = base.Words.AllWords();
  // Local scopes are appended after the globals, so their words come last in the grid.
  if (filter.locals) {
    for (const auto& scope : base.Words.Scopes) {
      const std::vector<THashNode*> locals = scope->AllWords();
      words.insert(words.end(), locals.begin(), locals.end());
    }
  }
  const std::optional<long> least = BoxLevel(filter.level);
  std::vector<DebugVariable> rows;
  for (const THashNode* word : words) {
    const bool shown_kind = word->Kind == kVariableWord || word->Kind == kDictionaryWord ||
                            (filter.parts && word->Kind == kPartWord);
    if (!shown_kind) continue;
    // The result word always passes; otherwise, when a level is set, only words whose Number is at
    // least that level stay, so the -1 from unreadable text keeps every word numbered -1 or more.
    if (word != base.ResultWord && least && word->Number < *least) continue;
    rows.push_back({word->Name, word->GetValue(), word->TypeTag, std::to_string(word->Number)});
  }
  return rows;
}

// The three sections are appended in a fixed order: program text, structures, variables.
std::string DebugViewText(TfrmSora& form, std::string_view select) {
  TSoraBase& base = form.Base();
  std::string view;
  ProgramView(base, view);
  StructureView(base, view);
  VariableView(base, select, view);
  return view;
}

namespace {

// The link is kept in the interpreter's library storage, found by this slot type.
struct EditorLinkSlot {
  EditorLink link = nullptr;
};

}  // namespace

void SetEditorLink(TSoraBase& base, EditorLink link) { base.Library.Get<EditorLinkSlot>().link = link; }

namespace {

// The dialog as text with its buttons (the terminal's form).
std::optional<DebugChoice> ChooseAsText(TfrmSora& form, std::string_view select, EditorLink editor) {
  TSoraBase& base = form.Base();
  DialogFrame frame;
  frame.caption = std::string(msg::kDebugCaption);
  const std::array<std::string, 4> buttons = {std::string(msg::kDebugContinue), std::string(msg::kDebugStep),
                                               std::string(msg::kDebugBreak), std::string(msg::kDebugSyncEditor)};
  // The sync button is left out when no editor link is installed, so the call to editor below only
  // happens with a link.
  const std::size_t shown = editor ? buttons.size() : buttons.size() - 1;
  // Choosing sync calls the editor and then shows the dialog again with a fresh view.
  for (;;) {
    const std::optional<std::string> choice = form.GetPlatform().Dialogs().ChooseButton(
        frame, DebugViewText(form, select), std::span(buttons.data(), shown));
    if (choice == buttons[3]) {
      editor(form, base.CurLine + 1);
      continue;
    }
    if (choice == buttons[0]) return DebugChoice::Continue;
    if (choice == buttons[1]) return DebugChoice::Step;
    if (choice == buttons[2]) return DebugChoice::Break;
    // Leaving without a button yields nullopt, which ShowDebugDialog treats as continue.
    return std::nullopt;
  }
}

// The dialog as a window of the desktop, with the program text, the
// structures and a variable grid of its own filters.
std::optional<DebugChoice> ChooseInWindow(TfrmSora& form, std::string_view select, EditorLink editor) {
  TSoraBase& base = form.Base();
  DebugView view;
  view.line = base.CurLine;
  // The "0:" prefix gives the first line the same line mark the later lines already carry.
  view.program = "0:";
  if (!base.PreparedTexts.empty()) view.program += *base.PreparedTexts.front();
  view.structures = StructureLines(base);
  view.search = std::string(select);
  // Rows are rebuilt on each call, so the window's own filters apply to the current words.
  view.variables = [&base](const DebugFilter& filter) { return DebugVariables(base, filter); };
  // The editor counts lines from 1 while CurLine counts from 0, hence the + 1.
  if (editor) view.tell_editor = [&form, editor] { editor(form, form.Base().CurLine + 1); };
  return form.GetPlatform().Dialogs().ShowDebugger(view);
}

}  // namespace

void ShowDebugDialog(TfrmSora& form, std::string_view select) {
  TSoraBase& base = form.Base();
  // Find, unlike Get, does not create the slot when no link was ever set.
  const EditorLinkSlot* slot = base.Library.Find<EditorLinkSlot>();
  const EditorLink editor = slot ? slot->link : nullptr;
  DialogService& dialogs = form.GetPlatform().Dialogs();
  const std::optional<DebugChoice> choice =
      dialogs.HasDebugger() ? ChooseInWindow(form, select, editor) : ChooseAsText(form, select, editor);
  if (choice == DebugChoice::Break) {
    base.StopRequest = true;
    base.CurPos = nullptr;
    form.CloseRequested = true;
    return;
  }
  // Step sets the line stop; Continue or no choice clears it.
  base.LineStop = choice == DebugChoice::Step;
}

}  // namespace sora
