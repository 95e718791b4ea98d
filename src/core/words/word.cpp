// THashNode.
#include "core/words/word.hpp"

#include <stdexcept>

#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/value.hpp"
#include "core/words/word_table.hpp"

namespace sora {

// The value goes through SetValue, so an empty value leaves value_ null and Value returns the
// shared empty text.
THashNode::THashNode(std::string name, std::string value, std::string argTemplate, std::string typeTag,
                     std::uint8_t kind, std::int32_t number, WordRef ref, bool reserved)
    : Name(std::move(name)),
      Template(std::move(argTemplate)),
      TypeTag(std::move(typeTag)),
      Kind(kind),
      Number(number),
      Ref(std::move(ref)),
      Reserved(reserved) {
  SetValue(std::move(value));
}

// Number holds the level for a variable word; Template and TypeTag stay empty.
THashNode::THashNode(std::string name, std::string value, std::int32_t level, bool reserved)
    : Name(std::move(name)), Kind(kVariableWord), Number(level), Reserved(reserved) {
  SetValue(std::move(value));
}

THashNode::~THashNode() = default;

// A table view, when present, is the value and is serialised on each call.
std::string THashNode::GetValue() const { return Table ? Table->ToText() : Value(); }

const std::string& THashNode::Value() const {
  static const std::string empty;
  // A pending whole number is written as digits first, so even this const read may allocate.
  if (number_state_ == NumberState::TextPending) WritePendingText();
  return value_ ? *value_ : empty;
}

std::shared_ptr<const std::string> THashNode::SharedValue() const {
  // The returned pointer raises the use count, so later writes by this word see a shared text and
  // take a copy first.
  if (number_state_ == NumberState::TextPending) WritePendingText();
  if (value_) return value_;
  return std::make_shared<const std::string>();
}

std::string& THashNode::OwnValue() {
  if (number_state_ == NumberState::TextPending) WritePendingText();
  // The caller is about to change the text, so any cached number no longer stands for it.
  number_state_ = NumberState::None;
  if (!value_) value_ = std::make_shared<std::string>();
  else if (value_.use_count() > 1) value_ = std::make_shared<std::string>(*value_);
  return *value_;
}

void THashNode::WritePendingText() const {
  std::string text = WholeToText(number_);
  // A text this word alone owns is reused to keep its buffer; a shared one is replaced.
  if (value_ && value_.use_count() == 1) *value_ = std::move(text);
  else value_ = std::make_shared<std::string>(std::move(text));
  // Known means the text and number_ agree, so WholeInteger returns number_ without parsing.
  number_state_ = NumberState::Known;
}

void THashNode::SetValue(std::string text) {
  // Any table view and cached number are dropped, since both describe the old value.
  Table.reset();
  number_state_ = NumberState::None;
  if (text.empty()) value_.reset();
  else if (value_ && value_.use_count() == 1) *value_ = std::move(text);
  else value_ = std::make_shared<std::string>(std::move(text));
}

void THashNode::CopyValue(std::string_view text) {
  Table.reset();
  number_state_ = NumberState::None;
  if (text.empty()) value_.reset();
  else if (value_ && value_.use_count() == 1) value_->assign(text);
  else value_ = std::make_shared<std::string>(text);
}

void THashNode::SetWholeNumber(std::int64_t number) {
  Table.reset();
  // A shared text stays with the words that share it; a text of our own is
  // kept to be written over.
  if (value_ && value_.use_count() > 1) value_.reset();
  number_ = number;
  number_state_ = NumberState::TextPending;
}

bool THashNode::WholeNumber(long double& number) const {
  std::int64_t whole;
  if (!WholeInteger(whole)) return false;
  number = static_cast<long double>(whole);
  return true;
}

bool THashNode::WholeInteger(std::int64_t& number) const {
  if (Table) return false;
  if (number_state_ == NumberState::None) {
    // Plain digits as NumberToText writes a whole number: an optional
    // minus, no leading zero, at most 15 digits.
    if (!value_) return false;
    const std::string& text = *value_;
    std::size_t pos = text.size() > 1 && text[0] == '-' ? 1 : 0;
    const std::size_t digits = text.size() - pos;
    // Rejects "", "-", "007", "-0" and more than 15 digits, the texts NumberToText never writes
    // for a whole number; "-17" passes and gives -17.
    if (digits == 0 || digits > 15 || (text[pos] == '0' && (digits > 1 || pos == 1))) return false;
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
      const char c = text[pos];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    // Cached as Known until SetValue, CopyValue, OwnValue or SetWholeNumber changes the value.
    number_ = text[0] == '-' ? -value : value;
    number_state_ = NumberState::Known;
  }
  number = number_;
  return true;
}

void THashNode::AppendValue(std::string_view text) {
  // The table view is written out as text first, so the append follows its serialised rows.
  if (Table) SetValue(Table->ToText());
  OwnValue().append(text);
}

void THashNode::ShareValue(const THashNode& other) {
  if (&other == this) return;
  if (other.Table) {
    SetValue(other.Table->ToText());
    return;
  }
  // The pending digits are written first so the shared value_ holds the current text rather than
  // stale digits.
  if (other.number_state_ == NumberState::TextPending) other.WritePendingText();
  Table.reset();
  value_ = other.value_;
  number_ = other.number_;
  // The number state is copied too, so a Known number stays known for both words.
  number_state_ = other.number_state_;
}

void THashNode::CopyAttributes(const THashNode& other) {
  if (&other == this) return;
  // Called before anything changes, since the kind or template copied below can make the word
  // callable or stop it being so.
  WordTablesChanged();  // the word may become callable, or stop being so
  ShareValue(other);
  Template = other.Template;
  TypeTag = other.TypeTag;
  Number = other.Number;
  Kind = other.Kind;
  Ref = other.Ref;
  Reserved = other.Reserved;
}

void THashNode::GuessTypeTag() {
  if (Table) {
    TypeTag = "s";
  } else if (Value().empty()) {
    TypeTag.clear();
  } else if (Value()[0] == '$' || (Value()[0] >= '0' && Value()[0] <= '9')) {
    TypeTag = "e";
  } else {
    TypeTag = "s";
  }
}

TCsvDb& THashNode::TableView() {
  if (!Table) {
    Table = std::make_unique<TCsvDb>();
    // Built once from the text; later writes through the view change only the table, which
    // GetValue then serialises.
    Table->ParseCsv(Value());
  }
  return *Table;
}

void THashNode::SetTable(TCsvDb table) { Table = std::make_unique<TCsvDb>(std::move(table)); }

std::string THashNode::ReadRow(int row) {
  // A negative row returns empty before any table view is built.
  if (row < 0) return {};
  return TableView().RowToCsv(static_cast<std::size_t>(row));
}

std::string THashNode::ReadCell(int column, int row) {
  if (row < 0 || column < 0) return {};
  return std::string(TableView().Cell(static_cast<std::size_t>(column), static_cast<std::size_t>(row)));
}

namespace {

void CheckIndex(int index) {
  if (index < 0) throw std::out_of_range(Format(msg::kListIndexOutOfBounds, index));
}

}  // namespace

void THashNode::WriteRow(int row, std::string_view text) {
  // The index is checked before TableView, so a bad index builds no table view.
  CheckIndex(row);
  TableView().SetRow(static_cast<std::size_t>(row), ParseCsvRow(text));
}

void THashNode::WriteCell(int column, int row, std::string_view text) {
  // The row is checked first, so when both indices are negative the message names the row.
  CheckIndex(row);
  CheckIndex(column);
  TableView().SetCell(static_cast<std::size_t>(column), static_cast<std::size_t>(row), std::string(text));
}

}  // namespace sora
