// printf-style filling of message formats with %s and %d, on Shift-JIS text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace sora {

using FormatArg = std::variant<std::string_view, std::int64_t>;

// Replaces each %s or %d of format, in order, by the next argument ("%%"
// gives "%").  Missing arguments leave the placeholder empty.
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  auto to_arg = [](const auto& value) -> FormatArg {
    if constexpr (std::is_integral_v<std::decay_t<decltype(value)>>)
      return static_cast<std::int64_t>(value);
    else
      return std::string_view(value);
  };
  return FormatText(format, {to_arg(args)...});
}

}  // namespace sora
