// The part model: part records, the object list, the kind table, the layout cursor, and finding parts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exec/part_access.hpp"
#include "platform/event_loop.hpp"
#include "platform/part_widget.hpp"

namespace sora {

class TfrmSora;
class THashNode;
class TSoraBase;

inline constexpr int kEventSlots = 12;
inline constexpr int kMothershipNumber = 0;

// The kind words in table order; the index is the kind stored in a record.
std::string_view KindWord(int kind);
// The first kind whose word equals word exactly, or -1.
int KindOfWord(std::string_view word);

// One part.
struct TObjNode {
  std::string Name;
  std::array<std::string, kEventSlots> EventCode;
  int Kind = 0;
  // Where the run loop resumes when the event fires (null: unbound).
  std::array<const char*, kEventSlots> EventEntry{};
  int Number = 0;
  // The control; the mothership's belongs to the toolkit, every other one
  // to the record (OwnedControl).
  PartWidget* Control = nullptr;
  std::unique_ptr<PartWidget> OwnedControl;
  std::string Pocket;

  WidgetKind ControlKind() const { return static_cast<WidgetKind>(Kind); }
};

// Records by part number; a destroyed part leaves an empty entry, so numbers
// are never reused.  Entry 0 is the mothership.
class TObjList {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  TObjNode* At(int number) const {
    return number >= 0 && number < Count() ? entries_[static_cast<std::size_t>(number)].get() : nullptr;
  }
  // Scans from the start for the exact name, skipping empty entries.
  TObjNode* FindName(std::string_view name) const;
  TObjNode& Append(std::unique_ptr<TObjNode> node);
  // Empties the entry and hands its record over.
  std::unique_ptr<TObjNode> Take(int number);

 private:
  std::vector<std::unique_ptr<TObjNode>> entries_;
};

// What the part family keeps in the interpreter state; it is also the
// interpreter's way into the parts (PartAccess).
class PartsState final : public PartAccess {
 public:
  PartsState() = default;
  ~PartsState() override;

  // Binds the model to the form's toolkit and registers the mothership.
  void Attach(TfrmSora& form);

  std::string Value(TfrmSora& form, THashNode& part) override;
  void SetValue(TfrmSora& form, THashNode& part, std::string_view value) override;
  std::string Property(TfrmSora& form, THashNode& part, std::string_view property) override;
  void SetProperty(TfrmSora& form, THashNode& part, std::string_view property, std::string_view value_text) override;
  void EnterWaiting(TfrmSora& form) override;

  TObjList Objects;
  // Destroyed parts whose controls wait for the release timer.
  std::vector<std::unique_ptr<TObjNode>> PendingRelease;
  bool Centering = false;
  PartToolkit* Toolkit = nullptr;
  EventLoop* Events = nullptr;
  EventLoop::TimerId ReleaseTimer = 0;
  EventLoop::TimerId SurfaceTimer = 0;
  static constexpr std::uint32_t kSurfaceRefreshMs = 100;
  // The receiver of the controls' notices, installed on the toolkit while
  // this model lives.
  std::unique_ptr<WidgetNoticeSink> Notices;
  // The mothership's 閉じた時 code is running (a close asked from inside it
  // does not run it again).
  bool InClosedEvent = false;
  // The part number of the last item made on the main menu bar (-1: none).
  int LastMainMenu = -1;
};

// Installs the part model into the form (start-up, after registration).
void InstallPartModel(TfrmSora& form);
// The form's part model; installs it when missing.
PartsState& PartsOf(TfrmSora& form);

// The record of a part word, or null when the word has none.
TObjNode* RecordOf(TfrmSora& form, const THashNode& word);
// The record of an exact name, or the "作成されていません" error.
TObjNode& FindPartByName(TfrmSora& form, std::string_view name);

// Points そ at a word.
void PointSoAt(TfrmSora& form, const THashNode& word);

// 部品配置間隔 as an integer (8 when it is not one).
int PlacementGap(TfrmSora& form);

// A decimal integer, the whole text (an optional sign and digits, blanks
// around allowed), or fallback.
int IntOr(std::string_view text, int fallback);
// The numeric value truncated toward zero, clamped to the int range.
int TruncatedInt(std::string_view text);

// The lines of a text (CR LF, CR or LF end a line; a last line without an
// end counts), empty ones left out when skip_empty is set.
std::vector<std::string> SplitLines(std::string_view text, bool skip_empty);
// The components of a path written with "\" between them (menu and tree
// paths); a Shift-JIS trail byte 0x5C does not split.
std::vector<std::string> SplitBackslashPath(std::string_view path);

// The coordinate pair "x,y" (also in parentheses, back quotes, or a
// variable holding it): nullopt when it does not yield exactly two values.
std::optional<std::array<int, 2>> ParseCoordinatePair(TfrmSora& form, std::string_view text);

// Centres a part horizontally in its parent.
void CentreHorizontally(TObjNode& node);

// Destroys one part: content emptied, hidden, queued for release, its
// entry and name freed, its word removed.
void DestroyPart(TfrmSora& form, TObjNode& node);
// Frees the queued controls now (the release timer's work).
void ReleasePendingParts(PartsState& parts);
// Starts the release timer when two or more parts wait for it.
void ScheduleRelease(PartsState& parts);

}  // namespace sora
