// The debug dialog: the program text at the current line, the open control structures and the variables.
#include "core/exec/debug_dialog.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

// Lines of program text shown before and after the current one.
constexpr int kContextLines = 3;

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

// A grid cell on one line: line breaks of a value are shown as "\n".
std::string OneLine(std::string_view value) {
  std::string shown;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
    if (value[i] == '\r' || value[i] == '\n') shown += "\\n";
    else shown += value[i];
  }
  return shown;
}

// The prepared main script, whose lines after the first begin with their
// line mark ("n:", counting from 0 as CurLine does); the first gets "0:".
void ProgramView(TSoraBase& base, std::string& view) {
  view += std::string(msg::kDebugCurrentLine) + std::to_string(base.CurLine) + "\r\n";
  if (base.PreparedTexts.empty()) return;
  const std::vector<std::string_view> lines = SourceLines(*base.PreparedTexts.front());
  const int first = std::max(0, base.CurLine - kContextLines);
  const int last = std::min(static_cast<int>(lines.size()) - 1, base.CurLine + kContextLines);
  for (int index = first; index <= last; ++index) {
    view += index == base.CurLine ? "> " : "  ";
    if (index == 0) view += "0:";
    view += std::string(lines[static_cast<std::size_t>(index)]) + "\r\n";
  }
}

void StructureView(TSoraBase& base, std::string& view) {
  view += std::string(msg::kDebugStructures) + "\r\n";
  TRunControl record;
  for (std::size_t index = 0; base.ControlStack.PeekAt(index, record); ++index)
    view += std::to_string(index + 1) + ":" + std::string(KindName(record.Kind)) + "\r\n";
}

// Variables and dictionaries at level 0 and above (the level box starts at
// 0, so system variables stay out), それ always; parts are left out, as
// with the parts box unticked.
void VariableView(TSoraBase& base, std::string_view select, std::string& view) {
  view += std::string(msg::kDebugVariables) + "\r\n";
  view += std::string(msg::kDebugColumns) + "\r\n";
  std::vector<THashNode*> words = base.Words.AllWords();
  for (const auto& scope : base.Words.Scopes) {
    const std::vector<THashNode*> locals = scope->AllWords();
    words.insert(words.end(), locals.begin(), locals.end());
  }
  bool selected = false;
  for (const THashNode* word : words) {
    if (word->Kind != kVariableWord && word->Kind != kDictionaryWord) continue;
    if (word != base.ResultWord && word->Number < 0) continue;
    const bool mark = !selected && !select.empty() && std::string_view(word->Name).substr(0, select.size()) == select;
    selected = selected || mark;
    view += mark ? "> " : "  ";
    view += word->Name + " | " + OneLine(word->GetValue()) + " | " + word->TypeTag + " | " +
            std::to_string(word->Number) + "\r\n";
  }
}

}  // namespace

std::string DebugViewText(TfrmSora& form, std::string_view select) {
  TSoraBase& base = form.Base();
  std::string view;
  ProgramView(base, view);
  StructureView(base, view);
  VariableView(base, select, view);
  return view;
}

namespace {

struct EditorLinkSlot {
  EditorLink link = nullptr;
};

}  // namespace

void SetEditorLink(TSoraBase& base, EditorLink link) { base.Library.Get<EditorLinkSlot>().link = link; }

void ShowDebugDialog(TfrmSora& form, std::string_view select) {
  TSoraBase& base = form.Base();
  DialogFrame frame;
  frame.caption = std::string(msg::kDebugCaption);
  const std::array<std::string, 4> buttons = {std::string(msg::kDebugContinue), std::string(msg::kDebugStep),
                                               std::string(msg::kDebugBreak), std::string(msg::kDebugSyncEditor)};
  const EditorLinkSlot* editor = base.Library.Find<EditorLinkSlot>();
  const std::size_t shown = editor && editor->link ? buttons.size() : buttons.size() - 1;
  std::optional<std::string> choice;
  for (;;) {
    choice = form.GetPlatform().Dialogs().ChooseButton(frame, DebugViewText(form, select),
                                                       std::span(buttons.data(), shown));
    if (choice != buttons[3]) break;
    editor->link(form, base.CurLine + 1);
  }
  if (choice == buttons[2]) {
    base.StopRequest = true;
    base.CurPos = nullptr;
    form.CloseRequested = true;
    return;
  }
  base.LineStop = choice == buttons[1];
}

}  // namespace sora
