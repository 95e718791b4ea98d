// THashNode.
#include "core/words/word.hpp"

namespace sora {

THashNode::THashNode(std::string name, std::string value, std::string argTemplate, std::string typeTag,
                     std::uint8_t kind, std::int32_t number, WordRef ref, bool reserved)
    : Value(std::move(value)),
      Name(std::move(name)),
      Template(std::move(argTemplate)),
      TypeTag(std::move(typeTag)),
      Kind(kind),
      Number(number),
      Ref(std::move(ref)),
      Reserved(reserved) {}

THashNode::THashNode(std::string name, std::string value, std::int32_t level, bool reserved)
    : Value(std::move(value)), Name(std::move(name)), Kind(kVariableWord), Number(level), Reserved(reserved) {}

THashNode::~THashNode() = default;

std::string THashNode::GetValue() const { return Table ? Table->ToText() : Value; }

void THashNode::SetValue(std::string text) {
  Table.reset();
  Value = std::move(text);
}

void THashNode::CopyAttributes(const THashNode& other) {
  if (&other == this) return;
  SetValue(other.GetValue());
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
  } else if (Value.empty()) {
    TypeTag.clear();
  } else if (Value[0] == '$' || (Value[0] >= '0' && Value[0] <= '9')) {
    TypeTag = "e";
  } else {
    TypeTag = "s";
  }
}

}  // namespace sora
