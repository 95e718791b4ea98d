// Argument helpers shared by the text command handlers.
#pragma once

#include <cstdint>
#include <string_view>

namespace sora {

class TfrmSora;
class THashNode;

// Truncates toward zero, saturating at the int64 range (NaN gives 0).
std::int64_t TruncateToInt64(long double value);

// Pops an argument as a whole number, truncated toward zero; a text that is
// not a number counts as 0.
std::int64_t PopInteger(TfrmSora& form);

// True when the text (blanks around it allowed, full-width digits folded)
// is a decimal number or "$" hexadecimal and nothing else.
bool IsNumberText(std::string_view text);

// The variable a "var" argument token names (one pair of back quotes
// dropped, innermost scope first), or null when there is none.
THashNode* VariableNamed(TfrmSora& form, std::string_view token);

}  // namespace sora
