// The part model: kind table, object list, finding parts, the coordinate pair, destruction and release.
#include "gui/parts/part_model.hpp"

#include <cmath>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/expression.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"
#include "core/words/word_table.hpp"
#include "gui/parts/dialog_settings.hpp"
#include "gui/parts/part_events.hpp"
#include "gui/parts/part_pictures.hpp"

namespace sora {

namespace {

// Kind is read both as an index into this table (KindWord, KindOfWord) and as a WidgetKind by
// TObjNode::ControlKind, so the order here and the enumeration's order must agree.
constexpr std::array<std::string_view, kWidgetKindCount> kKindWords = {
    "ボタン"_sj,     "エディタ"_sj,     "イメージ"_sj,       "バー"_sj,       "コンボ"_sj,       "リスト"_sj,
    "メモ"_sj,       "フォーム"_sj,     "グリッド"_sj,       "ラベル"_sj,     "チェック"_sj,     "トラック"_sj,
    "アニメ"_sj,     "メニュー"_sj,     "ブラウザ"_sj,       "パネル"_sj,     "Tエディタ"_sj,    "ラジオ"_sj,
    "スクロール"_sj, "タブページ"_sj,   "ツリー"_sj,         "リッチエディタ"_sj, "スプリッター"_sj, "ポップアップ"_sj,
};

// Splits at the commas outside parentheses and quotes, at character starts.
std::vector<std::string_view> SplitList(std::string_view text) {
  std::vector<std::string_view> parts;
  int depth = 0;
  char quote = 0;
  std::size_t start = 0;
  // Stepping by CharLengthAt tests only single-byte characters and lead bytes, so a Shift-JIS
  // trail byte is never taken for a back quote.
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    const char c = text[i];
    // Inside a quote, only the same quote character ends it; commas and parentheses there are
    // plain text.
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '`') quote = c;
    else if (c == '(') ++depth;
    else if (c == ')') --depth;
    else if (c == ',' && depth == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The piece after the last comma is always added, so an empty text gives one empty piece and
  // "1," gives "1" and "".
  parts.push_back(text.substr(start));
  return parts;
}

// The position just after the parenthesis that closes the one at text[0].
std::size_t MatchingParenthesisEnd(std::string_view text) {
  // Expects text[0] to be '(' and returns the position after its partner, so "(a)(b)" gives 3;
  // npos when the depth never returns to zero.
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string_view KindWord(int kind) {
  // An out-of-range kind, such as the -1 from KindOfWord, gives an empty view.
  return kind >= 0 && kind < kWidgetKindCount ? kKindWords[static_cast<std::size_t>(kind)] : std::string_view();
}

int KindOfWord(std::string_view word) {
  for (std::size_t i = 0; i < kKindWords.size(); ++i)
    if (kKindWords[i] == word) return static_cast<int>(i);
  return -1;
}

TObjNode* TObjList::FindName(std::string_view name) const {
  for (const auto& entry : entries_)
    if (entry && entry->Name == name) return entry.get();
  return nullptr;
}

TObjNode& TObjList::Append(std::unique_ptr<TObjNode> node) {
  // The number is taken before the push, so it equals the entry's index; Take empties entries
  // instead of erasing them, which keeps every later number equal to its index.
  node->Number = Count();
  // The control carries its part number, so its notices find the record.
  if (node->Control) node->Control->SetTag(node->Number);
  entries_.push_back(std::move(node));
  return *entries_.back();
}

std::unique_ptr<TObjNode> TObjList::Take(int number) {
  if (!At(number)) return nullptr;
  // A number that is out of range or already emptied gives null, so a part cannot be taken twice.
  return std::move(entries_[static_cast<std::size_t>(number)]);
}

PartsState::~PartsState() {
  // Both timers are cancelled because their callbacks hold this state or the form; the notice sink
  // is unhooked so the toolkit keeps no pointer to it.
  if (ReleaseTimer != 0 && Events != nullptr) Events->CancelTimer(ReleaseTimer);
  if (SurfaceTimer != 0 && Events != nullptr) Events->CancelTimer(SurfaceTimer);
  if (Notices && Toolkit != nullptr) Toolkit->SetNoticeSink(nullptr);
}

// Parts queued by DestroyPart are only scheduled for release here, when the interpreter starts to
// wait.
void PartsState::EnterWaiting(TfrmSora&) { ScheduleRelease(*this); }

void PartsState::Attach(TfrmSora& form) {
  // A non-null Toolkit marks the model as attached, so a second call registers no second
  // mothership.
  if (Toolkit != nullptr) return;
  Toolkit = &form.GetPlatform().Parts();
  Events = &form.GetPlatform().Events();
  auto mothership = std::make_unique<TObjNode>();
  mothership->Name = "母艦"_sj;
  mothership->Kind = static_cast<int>(WidgetKind::Form);
  mothership->Control = &Toolkit->Mothership();
  // The mothership is appended before any other part, so it gets number 0 (kMothershipNumber).
  Objects.Append(std::move(mothership));
  // On the desktop the mothership's window shows the drawing surface: it is
  // copied there, when a command has touched it, every 100 ms that the
  // program spends in the event loop.
  if (!form.GetPlatform().IsHeadless())
    SurfaceTimer = Events->AddTimer(kSurfaceRefreshMs, true, [&form] { ShowMainSurface(form); });
  // Part events are installed only once the toolkit, the event loop and the mothership record are
  // in place.
  InstallPartEvents(form);
}

void InstallPartModel(TfrmSora& form) {
  PartsState& parts = form.Base().Library.Get<PartsState>();
  parts.Attach(form);
  form.Parts = &parts;
  InstallPartPictures(form);
}

PartsState& PartsOf(TfrmSora& form) {
  PartsState& parts = form.Base().Library.Get<PartsState>();
  // A null Toolkit means Attach has not run yet, so the first lookup installs the whole model.
  if (parts.Toolkit == nullptr) InstallPartModel(form);
  return parts;
}

TObjNode* RecordOf(TfrmSora& form, const THashNode& word) {
  if (word.Kind != kPartWord) return nullptr;
  // At gives null for a destroyed part or an out-of-range number, so a stale part word yields null
  // too.
  return PartsOf(form).Objects.At(word.Number);
}

TObjNode& FindPartByName(TfrmSora& form, std::string_view name) {
  if (TObjNode* node = PartsOf(form).Objects.FindName(name)) return *node;
  RaiseScriptError(form.Base(), msg::kWordNotCreated, name);
}

void PointSoAt(TfrmSora& form, const THashNode& word) {
  THashNode* so = form.Base().SoWord;
  // Copying a word onto itself is skipped.
  if (so != nullptr && so != &word) so->CopyAttributes(word);
}

std::vector<std::string> SplitLines(std::string_view text, bool skip_empty) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (!(skip_empty && line.empty())) lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    // CR LF is consumed as one line end, so "a\r\n\r\nb" gives "a", "" and "b"; a text ending in
    // "\n" adds no empty last line.
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  return lines;
}

std::vector<std::string> SplitBackslashPath(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); i += CharLengthAt(path, i)) {
    if (path[i] != '\\') continue;
    components.emplace_back(path.substr(start, i - start));
    start = i + 1;
  }
  // The last component is always added, so "a\b" gives "a" and "b", and "a\" gives "a" and "".
  components.emplace_back(path.substr(start));
  return components;
}

int IntOr(std::string_view text, int fallback) {
  text = TrimControl(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i == text.size()) return fallback;
  long long value = 0;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return fallback;
    value = value * 10 + (text[j] - '0');
    // The bound 2147483648 lets "-2147483648" through; a positive value that large is refused
    // below. Example: "-2147483648" becomes INT_MIN.
    if (value > 2147483648LL) return fallback;
  }
  // The sign is read from the trimmed text, and "+" or "-" alone has already given the fallback.
  if (text[0] == '-') value = -value;
  if (value > 2147483647LL) return fallback;
  return static_cast<int>(value);
}

int TruncatedInt(std::string_view text) {
  const long double value = std::trunc(StrToValue(text));
  // Values outside the int range are clamped, so "1e10" gives 2147483647; "-3.7" truncates to -3.
  if (!(value > -2147483649.0L && value < 2147483648.0L)) return value > 0 ? 2147483647 : -2147483647 - 1;
  return static_cast<int>(value);
}

int PlacementGap(TfrmSora& form) { return IntOr(GlobalValue(form, "部品配置間隔"_sj), 8); }

std::optional<std::array<int, 2>> ParseCoordinatePair(TfrmSora& form, std::string_view text) {
  std::string resolved(text);
  // A string literal gives its text; a variable its value.
  if (resolved.starts_with('"')) resolved = EvalText(form, resolved);
  else if (const THashNode* word = form.Base().Words.FindScoped(resolved); word && word->Kind == kVariableWord)
    resolved = word->GetValue();
  std::string_view rest = TrimControl(resolved);
  // A literal argument arrives in back quotes, around the script's own.
  while (rest.size() >= 2 && rest.front() == '`' && rest.back() == '`') rest = rest.substr(1, rest.size() - 2);
  // Outer parentheses go only when the first one closes at the very end, so "(1),(2)" keeps them
  // and still splits into two values.
  while (rest.starts_with('(') && MatchingParenthesisEnd(rest) == rest.size())
    rest = TrimControl(rest.substr(1, rest.size() - 2));
  const std::vector<std::string_view> values = SplitList(rest);
  // "1,2,3" or a lone "5" gives nullopt.
  if (values.size() != 2) return std::nullopt;
  std::array<int, 2> pair{};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string_view expression = TrimControl(values[i]);
    if (expression.empty()) return std::nullopt;
    // Each side is evaluated as an expression and truncated, so "3.9" gives 3.
    pair[i] = TruncatedInt(EvaluateExpression(form, expression));
  }
  return pair;
}

void CentreHorizontally(TObjNode& node) {
  PartWidget& control = *node.Control;
  const PartWidget* parent = control.Parent();
  if (parent == nullptr) return;
  const WidgetKind kind = parent->Kind();
  const bool full = kind == WidgetKind::Panel || kind == WidgetKind::Scroll || kind == WidgetKind::TabPage;
  // Panels, scroll boxes and tab pages use their outer width; other parents use their client
  // width. Example: width 300 and a control 100 wide give left 100; a wider control gets a
  // negative left.
  const int width = full ? parent->Bounds().width : parent->ClientWidth();
  WidgetRect rect = control.Bounds();
  rect.left = static_cast<int>(std::trunc((width - rect.width) * 0.5));
  control.SetBounds(rect);
}

void DestroyPart(TfrmSora& form, TObjNode& node) {
  PartsState& parts = PartsOf(form);
  // The name is copied because the record's Name is cleared below but is still needed to delete
  // the word.
  const std::string name = node.Name;
  if (node.Control == nullptr) RaiseScriptError(form.Base(), msg::kDestroyMissingControl, name);
  node.Control->ClearContent();
  node.Control->SetVisible(false);
  // Parts placed on this one stay, on the mothership's list, without a parent.
  for (int number = 1; number < parts.Objects.Count(); ++number)
    if (TObjNode* child = parts.Objects.At(number); child && child->Control && child->Control->Parent() == node.Control)
      child->Control->SetParent(nullptr);
  // The entry is left empty so the number is never reused, and the record is kept in
  // PendingRelease instead of being freed, so its control outlives this call.
  std::unique_ptr<TObjNode> record = parts.Objects.Take(node.Number);
  record->Name.clear();
  parts.PendingRelease.push_back(std::move(record));
  form.Base().Words.Delete(name);
}

void ReleasePendingParts(PartsState& parts) {
  // Resetting the id first lets ScheduleRelease start a new timer for parts destroyed later.
  parts.ReleaseTimer = 0;
  parts.PendingRelease.clear();
}

void ScheduleRelease(PartsState& parts) {
  // Nothing is scheduled for fewer than two waiting parts, while a timer is already pending, or
  // before Attach has set Events.
  if (parts.PendingRelease.size() < 2 || parts.ReleaseTimer != 0 || parts.Events == nullptr) return;
  PartsState* state = &parts;
  // The callback holds a raw pointer to the state; the destructor cancels this timer so the
  // pointer cannot outlive the state.
  parts.ReleaseTimer = parts.Events->AddTimer(1, false, [state] { ReleasePendingParts(*state); });
}

}  // namespace sora
