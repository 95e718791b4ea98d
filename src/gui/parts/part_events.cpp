// Part events: the part model's receiver of control notices, the event variables, and firing a slot.
#include "gui/parts/part_events.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/sjis_literal.hpp"
#include "core/exec/error_recovery.hpp"
#include "core/exec/events.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/script_error.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/mothership_surface.hpp"
#include "gui/parts/anime_boxes.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/parts/part_pictures.hpp"
#include "gui/parts/tree_paths.hpp"

namespace sora {
namespace {

void SetVariable(TfrmSora& form, std::string_view name, std::string value) {
  if (THashNode* word = form.Base().Words.Find(name)) word->SetValue(std::move(value));
}

std::string VariableText(TfrmSora& form, std::string_view name) {
  const THashNode* word = form.Base().Words.Find(name);
  return word ? word->GetValue() : std::string();
}

// Lines joined with CR LF, without a line end after the last.
std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text.append("\r\n");
    text.append(line);
  }
  return text;
}

// The names of the held modifier keys and mouse buttons, one per line.
std::string ModifierNames(unsigned modifiers) {
  static constexpr std::array<std::string_view, 7> kNames = {"Shift", "Alt", "Ctrl", "Left", "Right", "Middle",
                                                             "Double"};
  std::vector<std::string> held;
  for (std::size_t bit = 0; bit < kNames.size(); ++bit)
    if (modifiers & (1u << bit)) held.emplace_back(kNames[bit]);
  return JoinedLines(held);
}

void FillPointer(TfrmSora& form, const WidgetNoticeData& data) {
  SetVariable(form, "マウスX"_sj, std::to_string(data.x));
  SetVariable(form, "マウスY"_sj, std::to_string(data.y));
  SetVariable(form, "押された特殊キー"_sj, ModifierNames(data.modifiers));
}

void FillKey(TfrmSora& form, const WidgetNoticeData& data) {
  SetVariable(form, "押されたキー"_sj, std::to_string(data.key));
  SetVariable(form, "押された特殊キー"_sj, ModifierNames(data.modifiers));
}

void FillTreePath(TfrmSora& form, const TObjNode& node) {
  if (node.ControlKind() != WidgetKind::Tree) return;
  const PartWidget& control = *node.Control;
  SetVariable(form, "イベントの値"_sj, TreeNodePath(control.TreeNodes(), control.SelectedTreeNode()));
}

// Without a binding of its own, a part shows the dropped paths: an edit box
// takes them as its text, lists and memos add them at their end.
void TakeDroppedFiles(TObjNode& node, const std::vector<std::string>& files) {
  PartWidget& control = *node.Control;
  switch (node.ControlKind()) {
    case WidgetKind::Editor: control.SetText(JoinedLines(files)); return;
    case WidgetKind::List: {
      std::vector<std::string> items = control.Items();
      const int selected = control.Selection();
      items.insert(items.end(), files.begin(), files.end());
      control.SetItems(std::move(items));
      control.SetSelection(selected);
      return;
    }
    case WidgetKind::Memo: {
      std::string text = control.Text();
      if (!text.empty() && !text.ends_with("\r\n")) text.append("\r\n");
      for (const std::string& file : files) text.append(file).append("\r\n");
      control.SetText(text);
      return;
    }
    default: return;
  }
}

// A track box is never smaller than 10 × 10 pixels.
void KeepTrackBoxSize(PartWidget& control) {
  WidgetRect rect = control.Bounds();
  if (rect.width >= 10 && rect.height >= 10) return;
  rect.width = std::max(rect.width, 10);
  rect.height = std::max(rect.height, 10);
  control.SetBounds(rect);
}

TObjNode& RecordOfNumber(TfrmSora& form, int number) {
  TObjNode* node = PartsOf(form).Objects.At(number);
  if (node == nullptr || node->Control == nullptr) RaiseScriptError(form.Base(), msg::kPartNotFound, std::to_string(number));
  return *node;
}

// A navigation is refused when ブラウザURL移動許可 reads 0.
bool NavigationRefused(TfrmSora& form) { return VariableText(form, "ブラウザURL移動許可"_sj) == "0"; }

void BeforeNavigate(TfrmSora& form, const TObjNode& node, WidgetNoticeData& data) {
  if (node.EventEntry[kSlotClick] != nullptr) {
    SetVariable(form, "ブラウザ移動先URL"_sj, data.url);
    FirePartEventNow(form, node.Number, kSlotClick);
  }
  if (NavigationRefused(form)) data.cancel = true;
}

void NewWindow(TfrmSora& form, const TObjNode& node, WidgetNoticeData& data) {
  const int number = node.Number;
  FirePartEventNow(form, number, kSlotOpened);
  const std::string target = VariableText(form, "ブラウザ新規ブラウザ"_sj);
  if (target == "禁止"_sj) {
    data.cancel = true;
    return;
  }
  if (target.empty()) return;
  const THashNode* word = form.Base().Words.FindScoped(target);
  TObjNode* browser = word ? RecordOf(form, *word) : nullptr;
  if (browser == nullptr || browser->Control == nullptr || browser->ControlKind() != WidgetKind::Browser)
    RaiseScriptError(form.Base(), msg::kNewWindowNeedsBrowser);
  data.target = browser->Control;
}

void Handle(TfrmSora& form, PartWidget& widget, WidgetNotice notice, WidgetNoticeData& data) {
  // A control still being made (a form shown while it is created) has no
  // record yet, so nothing can be bound to it.
  if (widget.Tag() < 0) return;
  TObjNode& node = RecordOfNumber(form, widget.Tag());
  const int number = node.Number;
  switch (notice) {
    case WidgetNotice::Click: FillTreePath(form, node); return FirePartEvent(form, number, kSlotClick);
    case WidgetNotice::DoubleClick: return FirePartEvent(form, number, kSlotDoubleClick);
    case WidgetNotice::MouseDown: FillPointer(form, data); return FirePartEvent(form, number, kSlotMouseDown);
    case WidgetNotice::MouseUp: FillPointer(form, data); return FirePartEvent(form, number, kSlotMouseUp);
    case WidgetNotice::MouseMove: FillPointer(form, data); return FirePartEvent(form, number, kSlotMouseMove);
    case WidgetNotice::KeyDown: FillKey(form, data); return FirePartEvent(form, number, kSlotKeyDown);
    case WidgetNotice::KeyUp: FillKey(form, data); return FirePartEvent(form, number, kSlotKeyUp);
    case WidgetNotice::Change:
      if (node.ControlKind() == WidgetKind::Track) KeepTrackBoxSize(*node.Control);
      FillTreePath(form, node);
      return FirePartEvent(form, number, kSlotChange);
    case WidgetNotice::FileDrop:
      SetVariable(form, "イベントの値"_sj, JoinedLines(data.files));
      if (node.EventEntry[kSlotFileDrop] != nullptr) return FirePartEvent(form, number, kSlotFileDrop);
      return TakeDroppedFiles(node, data.files);
    case WidgetNotice::Resized:
      FitPictureToClient(form, node);
      return FirePartEvent(form, number, kSlotChange);
    case WidgetNotice::Closed:
      if (number == kMothershipNumber) {
        if (!CloseMothership(form)) data.cancel = true;
        return;
      }
      return FirePartEventNow(form, number, kSlotClosed);
    // A form is mostly shown by a command (フォーム表示, ダイアログ表示), whose
    // statement may still be half read: the code runs now, not after it.
    case WidgetNotice::Shown: return FirePartEventNow(form, number, kSlotOpened);
    case WidgetNotice::BeforeNavigate: return BeforeNavigate(form, node, data);
    case WidgetNotice::NewWindow: return NewWindow(form, node, data);
    case WidgetNotice::NavigateDone: return FirePartEvent(form, number, kSlotChange);
    case WidgetNotice::PointerEnter: case WidgetNotice::PointerLeave:
      if (node.ControlKind() == WidgetKind::Anime) AnimePointerOver(form, node, notice == WidgetNotice::PointerEnter);
      return;
  }
}

class PartNoticeReceiver final : public WidgetNoticeSink {
 public:
  explicit PartNoticeReceiver(TfrmSora& form) : form_(form) {}

  // Nothing may escape into the toolkit's loop: an error here is handled
  // like any error of the script (its label, or the error dialog).
  void OnNotice(PartWidget& widget, WidgetNotice notice, WidgetNoticeData& data) override {
    try {
      Handle(form_, widget, notice, data);
    } catch (const std::exception& error) {
      RecoverFromError(form_, error);
    }
  }

 private:
  TfrmSora& form_;
};

void Fire(TfrmSora& form, int number, int slot, bool now) {
  TObjNode& node = RecordOfNumber(form, number);
  const char* entry = node.EventEntry[static_cast<std::size_t>(slot)];
  if (entry == nullptr) return;
  THashNode* word = form.Base().Words.Find(node.Name);
  if (word == nullptr || word->Kind != kPartWord) RaiseScriptError(form.Base(), msg::kPartNotFound, std::to_string(number));
  // While the call lasts, slot 0 holds the entry that fired, so reading
  // イベント inside the code enters it again; slot 0 comes back afterwards
  // (when the part still exists).
  PartsState& parts = PartsOf(form);
  struct Restore {
    PartsState& parts;
    int number;
    const char* slot0;
    TfrmSora& form;
    const THashNode* running;
    ~Restore() {
      if (TObjNode* record = parts.Objects.At(number)) record->EventEntry[0] = slot0;
      form.RunningCommand = running;
    }
  } restore{parts, number, node.EventEntry[0], form, form.RunningCommand};
  node.EventEntry[0] = entry;
  // With no command marked as running the code runs here, to its end.
  if (now) form.RunningCommand = nullptr;
  EnterPartEvent(form, *word, entry);
}

}  // namespace

void InstallPartEvents(TfrmSora& form) {
  PartsState& parts = PartsOf(form);
  if (!parts.Notices) parts.Notices = std::make_unique<PartNoticeReceiver>(form);
  parts.Toolkit->SetNoticeSink(parts.Notices.get());
}

void FirePartEvent(TfrmSora& form, int number, int slot) { Fire(form, number, slot, false); }

void FirePartEventNow(TfrmSora& form, int number, int slot) { Fire(form, number, slot, true); }

bool CloseMothership(TfrmSora& form) {
  if (form.CloseRequested) return true;
  PartsState& parts = PartsOf(form);
  if (!parts.InClosedEvent) {
    parts.InClosedEvent = true;
    struct Reset {
      PartsState& parts;
      ~Reset() { parts.InClosedEvent = false; }
    } reset{parts};
    FirePartEventNow(form, kMothershipNumber, kSlotClosed);
  }
  return CloseProgram(form);
}

}  // namespace sora
