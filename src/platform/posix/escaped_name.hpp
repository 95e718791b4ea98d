// Script texts as file and object names: only safe bytes, bounded length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sora {

// The bytes of name with every byte other than an ASCII letter, digit, "-"
// or "_" written as "%XX" (so no "/", "." or NUL can reach the file
// system); longer than limit, it keeps its first part and ends in "~" and
// 16 hexadecimal digits of a hash of the whole name.
std::string EscapedName(std::string_view name, std::size_t limit);

}  // namespace sora
