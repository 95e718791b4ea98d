// TRunControl and TRunControlStack: the records that structures leave while they run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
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

// A loop or branch body runs from its own copy of the text; the copy is
// shared by every copy of the record, so positions into it stay valid while
// any record of that structure lives.
struct TRunControl {
  const char* Start = nullptr;
  const char* After = nullptr;
  std::int32_t Count = 0;
  std::int32_t Limit = 0;
  std::uint8_t Kind = 0;
  std::shared_ptr<const std::string> Body;
  std::string File;
  std::string Cond;
  THashNode* Counter = nullptr;                          // 繰り返す
  std::shared_ptr<std::vector<std::string>> Items;        // 反復

  const char* BodyStart() const { return Body ? Body->c_str() : nullptr; }
};

// Records removed from the stack may still hold the text the interpreter is
// reading (抜ける or 戻る pop the loop whose body they stand in), so their
// bodies are retired rather than freed, and released once the current
// position has left them.
class TRunControlStack {
 public:
  void Push(const TRunControl& record) { frame_.push_back(record); }
  bool Pop(TRunControl& record) {
    if (frame_.empty()) return false;
    record = std::move(frame_.back());
    frame_.pop_back();
    Retire(record);
    return true;
  }
  bool PeekAt(std::size_t index, TRunControl& record) const {
    if (index >= frame_.size()) return false;
    record = frame_[index];
    return true;
  }
  const TRunControl* Top() const { return frame_.empty() ? nullptr : &frame_.back(); }
  std::size_t Depth() const { return frame_.size(); }
  void ClearFrame() {
    for (const TRunControl& record : frame_) Retire(record);
    frame_.clear();
  }
  void OpenFrame() {
    saved_.push_back(std::move(frame_));
    frame_.clear();
  }
  void CloseFrame() {
    if (saved_.empty()) return;
    ClearFrame();
    frame_ = std::move(saved_.back());
    saved_.pop_back();
  }
  std::size_t SavedFrames() const { return saved_.size(); }

  // Frees the retired bodies unless position still points into one.  A loop
  // retires its body on every repetition while the position stays inside
  // it, and a loop nested in it retires a new copy of its own body each
  // time, so once the list grows, the bodies the position is not in are
  // freed one by one, and so are those a record on the stack holds again.
  void ReleaseRetired(const char* position) {
    if (retired_.empty()) return;
    const auto holds_position = [position](const std::shared_ptr<const std::string>& body) {
      return position >= body->data() && position <= body->data() + body->size();
    };
    if (std::none_of(retired_.begin(), retired_.end(), holds_position)) retired_.clear();
    else if (retired_.size() > kRetiredKept)
      std::erase_if(retired_, [&](const auto& body) { return body.use_count() > 1 || !holds_position(body); });
  }
  std::size_t RetiredCount() const { return retired_.size(); }

 private:
  static constexpr std::size_t kRetiredKept = 16;

  // Each body is retired once, so that a use count above one always means
  // a holder outside this list.
  void Retire(const TRunControl& record) {
    if (record.Body && std::find(retired_.begin(), retired_.end(), record.Body) == retired_.end())
      retired_.push_back(record.Body);
  }

  std::vector<TRunControl> frame_;
  std::vector<std::vector<TRunControl>> saved_;
  std::vector<std::shared_ptr<const std::string>> retired_;
};

}  // namespace sora
