// Text dictionaries: values made of key=value lines.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// Keys are compared without regard to the case of ASCII letters.
bool SameKey(std::string_view a, std::string_view b);

// The value of the first line whose key matches, or empty text.
std::string TextDictionaryItem(std::string_view lines, std::string_view key);

// The lines with key set to value: the matching line replaced, a new key
// appended, an empty value removing the line.  Every line ends in CR LF.
std::string SetTextDictionaryItem(std::string_view lines, std::string_view key, std::string_view value);

}  // namespace sora
