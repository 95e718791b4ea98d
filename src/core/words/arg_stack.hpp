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
  // For an argument kept with its statement (TStack::PushKnown): the text
  // it stands for, which the item does not hold; text_size is then 0, the
  // size of the item's empty text.
  std::string text;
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

  // Whether the text is known's text, not copied yet (TStack::PushKnown):
  // text is empty until the item is read as text.
  bool TextInKnown() const { return text.empty() && known && !known->text.empty(); }
  // The known value when the text is still the one it stands for.
  const KnownValue* Known() const { return known && known->text_size == text.size() ? known.get() : nullptr; }
  // Copies known's text into text, if it is not there yet; the item then
  // goes on without its known value.
  void WriteText() {
    if (TextInKnown()) text = known->text;
  }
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
  // A remembered argument whose text is its known value's text (which is
  // not empty): the text is copied only if the item is read as text.
  void PushKnown(const std::shared_ptr<const KnownValue>& known) {
    items_.emplace_back(std::string(), known);
    texts_in_known_ = true;
  }
  std::string Pop() {
    if (items_.empty()) return {};
    if (texts_in_known_) items_.back().WriteText();
    std::string top = std::move(items_.back().text);
    items_.pop_back();
    return top;
  }
  // The top item with its known value, if any; its text may be left in
  // the known value (StackItem::WriteText).
  StackItem PopItem() {
    if (items_.empty()) return {};
    StackItem top = std::move(items_.back());
    items_.pop_back();
    return top;
  }
  // The top item as PopItem leaves it, in place; null when there is none.
  StackItem* Top() { return items_.empty() ? nullptr : &items_.back(); }
  void DropTop() { items_.pop_back(); }
  std::string Shift() {
    if (items_.empty()) return {};
    if (texts_in_known_) items_.front().WriteText();
    std::string bottom = std::move(items_.front().text);
    items_.erase(items_.begin());
    return bottom;
  }
  std::string PeekAt(std::size_t index) const {
    if (index >= items_.size()) return {};
    const StackItem& item = items_[index];
    return item.TextInKnown() ? item.known->text : item.text;
  }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }
  // Every item with its text written.
  std::vector<StackItem>& Items() {
    if (texts_in_known_) {
      for (StackItem& item : items_) item.WriteText();
      texts_in_known_ = false;
    }
    return items_;
  }

 private:
  std::vector<StackItem> items_;
  // Some item may have its text in its known value.
  bool texts_in_known_ = false;
};

}  // namespace sora
