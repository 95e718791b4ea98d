// TRunControl and TRunControlStack: the records that structures leave while they run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sora {

class THashNode;

enum RunControlKind : std::uint8_t {
  kIfTrueBranch = 0,
  kIfFalseBranch = 1,
  kCounterLoop = 2,   // 繰り返す
  kCountedLoop = 3,   // N回
  kCallRecord = 4,
  kEventRecord = 5,
  kEachLoop = 6,      // 反復
  kCaseBranch = 8,
  kWhileLoop = 9,     // ループ
  kLocalBlock = 10,   // ここから … ここまで
};

// A copy of program text that structure bodies run from.  A structure read
// from the program text gets a copy of its body; the structures nested in
// that body share the same copy, so deep nesting costs one copy rather than
// one per level.  A nested body runs as a text of its own because the
// character after it is replaced by NUL while it runs (MarkEnd); the
// character comes back when the last record of that body is gone.
class TBodyText {
 public:
  explicit TBodyText(std::string text) : text_(std::move(text)) {}
  TBodyText(const TBodyText&) = delete;
  TBodyText& operator=(const TBodyText&) = delete;

  const char* Begin() const { return text_.c_str(); }
  const char* End() const { return text_.c_str() + text_.size(); }
  // True for positions inside the text or at its closing NUL.
  bool Holds(const char* position) const { return position >= Begin() && position <= End(); }

  // Puts a NUL at position, counting how many bodies need it there, and
  // brings the character back when the last one releases it.
  void MarkEnd(const char* position) {
    const std::size_t offset = static_cast<std::size_t>(position - Begin());
    Mark& mark = marks_[offset];
    if (mark.users++ == 0) {
      mark.saved = text_[offset];
      text_[offset] = '\0';
    }
  }
  void ReleaseEnd(const char* position) {
    const auto it = marks_.find(static_cast<std::size_t>(position - Begin()));
    if (it == marks_.end() || --it->second.users > 0) return;
    text_[it->first] = it->second.saved;
    marks_.erase(it);
  }
  // True when a body end is marked in [from, to).
  bool MarkedIn(const char* from, const char* to) const {
    const auto it = marks_.lower_bound(static_cast<std::size_t>(from - Begin()));
    return it != marks_.end() && Begin() + it->first < to;
  }

  // ここから … ここまで pairs already matched in this text: the position
  // after ここから to the position after its ここまで.
  std::unordered_map<const char*, const char*> BlockEnds;
  // Every "(" of the text to its ")", found once when the copy is made.
  std::unordered_map<const char*, const char*> GroupEnds;

 private:
  struct Mark {
    int users = 0;
    char saved = 0;
  };
  std::string text_;
  std::map<std::size_t, Mark> marks_;
};

// The NUL that ends a nested body while any record of it lives.
class TBodyEnd {
 public:
  TBodyEnd(std::shared_ptr<TBodyText> text, const char* position) : text_(std::move(text)), position_(position) {
    text_->MarkEnd(position_);
  }
  ~TBodyEnd() { text_->ReleaseEnd(position_); }
  TBodyEnd(const TBodyEnd&) = delete;
  TBodyEnd& operator=(const TBodyEnd&) = delete;

 private:
  std::shared_ptr<TBodyText> text_;
  const char* position_;
};

// A loop or branch body runs from [Start, End) of Body.  Every copy of a
// record shares Body, so positions into it stay valid while any record of
// that structure lives.
struct TRunControl {
  const char* Start = nullptr;
  const char* After = nullptr;
  std::int32_t Count = 0;
  std::int32_t Limit = 0;
  std::uint8_t Kind = 0;
  std::shared_ptr<TBodyText> Body;
  const char* End = nullptr;             // where the body stops: NUL while it runs
  std::shared_ptr<TBodyEnd> EndMark;     // set while a nested body runs
  std::string File;
  std::string Cond;
  THashNode* Counter = nullptr;                          // 繰り返す
  std::shared_ptr<std::vector<std::string>> Items;        // 反復

  const char* BodyStart() const { return Body ? Start : nullptr; }

  // Makes the body a copy of its own of text.
  void CopyBody(std::string text) {
    Body = std::make_shared<TBodyText>(std::move(text));
    Start = Body->Begin();
    End = Body->End();
    EndMark.reset();
  }
  // Makes the body [start, end) of a copy that holds it.
  void ShareBody(std::shared_ptr<TBodyText> text, const char* start, const char* end) {
    Body = std::move(text);
    Start = start;
    End = end;
    EndMark.reset();
  }
  // Ends the body with a NUL unless it already ends the copy.
  void MarkBodyEnd() {
    if (Body && !EndMark && End != Body->End()) EndMark = std::make_shared<TBodyEnd>(Body, End);
  }
};

// Records removed from the stack may still hold the text the interpreter is
// reading (抜ける or 戻る pop the loop whose body they stand in), so their
// bodies are retired rather than freed, and released once the current
// position has left them.
class TRunControlStack {
 public:
  void Push(const TRunControl& record) { frame_.push_back(record); }
  void Push(TRunControl&& record) { frame_.push_back(std::move(record)); }
  bool Pop(TRunControl& record) {
    if (frame_.empty()) return false;
    record = std::move(frame_.back());
    frame_.pop_back();
    Retire(record);
    return true;
  }
  // Pops the top record without giving it out; false when there is none.
  bool Drop() {
    if (frame_.empty()) return false;
    const std::shared_ptr<TBodyText> body = std::move(frame_.back().Body);
    frame_.pop_back();
    RetireUnheld(body);
    return true;
  }
  bool PeekAt(std::size_t index, TRunControl& record) const {
    if (index >= frame_.size()) return false;
    record = frame_[index];
    return true;
  }
  const TRunControl* Top() const { return frame_.empty() ? nullptr : &frame_.back(); }
  // The top record, to be changed where it stands (a loop going round once
  // more stays on the stack instead of being popped and pushed again).
  TRunControl* MutableTop() { return frame_.empty() ? nullptr : &frame_.back(); }
  std::size_t Depth() const { return frame_.size(); }
  // The body copy that holds position, looked for from the top of the
  // current frame down to the innermost call or event (whose code is
  // program text, not a copy); null when none holds it.
  std::shared_ptr<TBodyText> TextHolding(const char* position) const {
    for (auto it = frame_.rbegin(); it != frame_.rend(); ++it) {
      if (it->Body && it->Body->Holds(position)) return it->Body;
      if (it->Kind == kCallRecord || it->Kind == kEventRecord) break;
    }
    return nullptr;
  }
  void ClearFrame() {
    for (const TRunControl& record : frame_) RetireBody(record.Body);
    frame_.clear();
  }
  // A frame is opened for every function call, so the vectors of frames
  // closed again are kept for the next ones to open: saved_ holds the open
  // frames below the current one in its first saved_count_ places, and
  // empty vectors that kept their room after them.
  void OpenFrame() {
    if (saved_count_ == saved_.size()) saved_.emplace_back();
    frame_.swap(saved_[saved_count_++]);
    frame_.clear();
  }
  void CloseFrame() {
    if (saved_count_ == 0) return;
    ClearFrame();
    frame_.swap(saved_[--saved_count_]);
    // Deep recursion leaves many vectors behind: past the first few, their
    // room is given back.
    if (saved_count_ >= kFramesKept) std::vector<TRunControl>().swap(saved_[saved_count_]);
  }
  std::size_t SavedFrames() const { return saved_count_; }

  // Frees the retired bodies unless position still points into one.  A loop
  // retires its body on every repetition while the position stays inside
  // it, and a loop nested in it retires a new copy of its own body each
  // time, so once the list grows, the bodies the position is not in are
  // freed one by one, and so are those a record on the stack holds again.
  void ReleaseRetired(const char* position) {
    if (retired_.empty()) return;
    const auto holds_position = [position](const std::shared_ptr<TBodyText>& body) { return body->Holds(position); };
    if (std::none_of(retired_.begin(), retired_.end(), holds_position)) retired_.clear();
    else if (retired_.size() > kRetiredKept)
      std::erase_if(retired_, [&](const auto& body) { return body.use_count() > 1 || !holds_position(body); });
  }
  std::size_t RetiredCount() const { return retired_.size(); }

 private:
  static constexpr std::size_t kRetiredKept = 16;
  static constexpr std::size_t kFramesKept = 64;

  // A popped record's body.  One that a record still in the frame holds
  // (a loop nested in another shares the outer body's copy) lives on with
  // that record and is retired when that one goes; so the list stays empty
  // while such loops run, and the run loop's check of it costs nothing.
  void Retire(const TRunControl& record) { RetireUnheld(record.Body); }
  void RetireUnheld(const std::shared_ptr<TBodyText>& body) {
    if (!body) return;
    for (const TRunControl& other : frame_)
      if (other.Body == body) return;
    RetireBody(body);
  }
  // Each body is retired once, so that a use count above one always means
  // a holder outside this list.
  void RetireBody(const std::shared_ptr<TBodyText>& body) {
    if (body && std::find(retired_.begin(), retired_.end(), body) == retired_.end()) retired_.push_back(body);
  }

  std::vector<TRunControl> frame_;
  std::vector<std::vector<TRunControl>> saved_;
  std::size_t saved_count_ = 0;
  std::vector<std::shared_ptr<TBodyText>> retired_;
};

}  // namespace sora
