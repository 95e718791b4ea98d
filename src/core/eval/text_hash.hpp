// A hash for maps keyed by texts of the program that are looked up by view.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace sora {

// Transparent: a std::string key is found from a string_view without
// building a string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
};

}  // namespace sora
