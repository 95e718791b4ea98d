// TStack: the argument stack of token texts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sora {

// What an argument text evaluates to when that depends on the text alone: a
// literal that evaluates nothing, or a plain number.  It was found when the
// token was read and stands for the token's first text_size bytes (the token
// without its particle), so a handler that evaluates the argument can take it
// instead of reading the text again.
struct KnownValue {
  std::string value;
  bool number = false;  // type tag "e", else "s"
  long double amount = 0;  // StrToValue(value), for a number
  std::size_t text_size = 0;
};

// One argument: its token text and, for a token whose value is known, that
// value.  The text is the token as pushed or that token with its particle cut
// off; code that changes it in any other way drops known.
struct StackItem {
  StackItem() = default;
  StackItem(std::string&& text, std::shared_ptr<const KnownValue>&& known) : text(std::move(text)), known(std::move(known)) {}
  StackItem(const std::string& text, const std::shared_ptr<const KnownValue>& known) : text(text), known(known) {}

  std::string text;
  std::shared_ptr<const KnownValue> known;

  // The known value when the text is still the one it stands for.
  const KnownValue* Known() const { return known && known->text_size == text.size() ? known.get() : nullptr; }
};

// Popping or shifting an empty stack yields empty text: handlers rely on this
// for omitted arguments.
class TStack {
 public:
  void Push(std::string text) { items_.push_back({std::move(text), nullptr}); }
  void Push(std::string text, std::shared_ptr<const KnownValue> known) {
    items_.push_back({std::move(text), std::move(known)});
  }
  // A remembered token: the memory keeps its text and value, so they are
  // copied.
  void PushCopy(const std::string& text, const std::shared_ptr<const KnownValue>& known) {
    items_.emplace_back(text, known);
  }
  std::string Pop() {
    if (items_.empty()) return {};
    std::string top = std::move(items_.back().text);
    items_.pop_back();
    return top;
  }
  // The top item with its known value, if any.
  StackItem PopItem() {
    if (items_.empty()) return {};
    StackItem top = std::move(items_.back());
    items_.pop_back();
    return top;
  }
  std::string Shift() {
    if (items_.empty()) return {};
    std::string bottom = std::move(items_.front().text);
    items_.erase(items_.begin());
    return bottom;
  }
  std::string PeekAt(std::size_t index) const { return index < items_.size() ? items_[index].text : std::string(); }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }
  std::vector<StackItem>& Items() { return items_; }
  const std::vector<StackItem>& Items() const { return items_; }

 private:
  std::vector<StackItem> items_;
};

}  // namespace sora
