// Templates: a double-quoted literal whose braces evaluate something, read
// apart once into its fixed texts and the expressions between them, so that
// expanding it again only evaluates the expressions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

class EvalContext;

class LiteralTemplate {
 public:
  // The template of a literal that is one closed double-quoted text with at
  // least one expression in braces and nothing after it but blanks, one "&"
  // and separators; null for any other literal.
  static std::shared_ptr<const LiteralTemplate> Read(std::string_view literal);
  // The literal's expansion: the fixed texts with the value of each
  // expression, evaluated in order, between them.
  std::string Expand(EvalContext& context) const;

 private:
  struct Piece {
    std::string fixed;       // the text before the expression
    std::string expression;  // folded to half-width, as it is evaluated
  };
  std::vector<Piece> pieces_;
  std::string tail_;  // the text after the last expression
};

// The template of a literal, read once the literal comes up a second time;
// null while it has not, and for a literal that is no template.
std::shared_ptr<const LiteralTemplate> FindTemplate(std::string_view literal);

}  // namespace sora
