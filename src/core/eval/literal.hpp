// String and number literals: delimiting and expansion.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sora {

class EvalContext;

// Delimits the literal at the cursor (after blanks, commas and "､") and
// returns it with its delimiters; the cursor moves past it.  limit >= 0 caps
// the bytes read.  Not at a literal: empty text, cursor unchanged.  An open
// literal throws std::runtime_error with the delimiting message.
std::string ReadLiteral(const char*& cursor, long limit = -1);
// The same; a delimiting failure becomes a script error.
std::string ReadLiteralStrict(EvalContext& context, const char*& cursor);

// The value of a literal, or of a run of literals and values joined by "&".
std::string ExpandLiteral(EvalContext& context, std::string_view literal);

// Whether the literal's expansion is known to depend on its text alone
// (nothing in it is evaluated): ExpandLiteral gives the same text for it
// whenever it is expanded.
bool IsConstantLiteral(std::string_view literal);
// The template a literal is known to be ("…{X}…"), or null: ExpandLiteral
// evaluates its expressions, and reads nothing else.  Kept, it expands
// again without being found by its text.
class LiteralTemplate;
std::shared_ptr<const LiteralTemplate> LiteralTemplateOf(std::string_view literal);
// What ExpandLiteral gives for the literal of that template.
std::string ExpandTemplate(EvalContext& context, const LiteralTemplate& compiled);

// A number literal as written ("$" hex converted to decimal).
std::string ReadNumber(const char*& cursor);

}  // namespace sora
