// TStack: the argument stack of token texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sora {

// Popping or shifting an empty stack yields empty text: handlers rely on this
// for omitted arguments.
class TStack {
 public:
  void Push(std::string text) { items_.push_back(std::move(text)); }
  std::string Pop() {
    if (items_.empty()) return {};
    std::string top = std::move(items_.back());
    items_.pop_back();
    return top;
  }
  std::string Shift() {
    if (items_.empty()) return {};
    std::string bottom = std::move(items_.front());
    items_.erase(items_.begin());
    return bottom;
  }
  std::string PeekAt(std::size_t index) const { return index < items_.size() ? items_[index] : std::string(); }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }
  std::vector<std::string>& Items() { return items_; }
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

}  // namespace sora
