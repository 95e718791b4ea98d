// THashNode.
#include "core/words/word.hpp"

#include <stdexcept>

#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/word_table.hpp"

namespace sora {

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

THashNode::THashNode(std::string name, std::string value, std::int32_t level, bool reserved)
    : Name(std::move(name)), Kind(kVariableWord), Number(level), Reserved(reserved) {
  SetValue(std::move(value));
}

THashNode::~THashNode() = default;

std::string THashNode::GetValue() const { return Table ? Table->ToText() : Value(); }

const std::string& THashNode::Value() const {
  static const std::string empty;
  return value_ ? *value_ : empty;
}

std::shared_ptr<const std::string> THashNode::SharedValue() const {
  if (value_) return value_;
  return std::make_shared<const std::string>();
}

std::string& THashNode::OwnValue() {
  if (!value_) value_ = std::make_shared<std::string>();
  else if (value_.use_count() > 1) value_ = std::make_shared<std::string>(*value_);
  return *value_;
}

void THashNode::SetValue(std::string text) {
  Table.reset();
  if (text.empty()) value_.reset();
  else if (value_ && value_.use_count() == 1) *value_ = std::move(text);
  else value_ = std::make_shared<std::string>(std::move(text));
}

void THashNode::AppendValue(std::string_view text) {
  if (Table) SetValue(Table->ToText());
  OwnValue().append(text);
}

void THashNode::ShareValue(const THashNode& other) {
  if (&other == this) return;
  if (other.Table) {
    SetValue(other.Table->ToText());
    return;
  }
  Table.reset();
  value_ = other.value_;
}

void THashNode::CopyAttributes(const THashNode& other) {
  if (&other == this) return;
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
    Table->ParseCsv(Value());
  }
  return *Table;
}

void THashNode::SetTable(TCsvDb table) { Table = std::make_unique<TCsvDb>(std::move(table)); }

std::string THashNode::ReadRow(int row) {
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
  CheckIndex(row);
  TableView().SetRow(static_cast<std::size_t>(row), ParseCsvRow(text));
}

void THashNode::WriteCell(int column, int row, std::string_view text) {
  CheckIndex(row);
  CheckIndex(column);
  TableView().SetCell(static_cast<std::size_t>(column), static_cast<std::size_t>(row), std::string(text));
}

}  // namespace sora
