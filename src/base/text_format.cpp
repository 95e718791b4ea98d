// Message format filling.
#include "base/text_format.hpp"

#include "base/sjis.hpp"

namespace sora {

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  // The 32 extra bytes only leave room for argument text, so a longer result still grows the
  // string as needed.
  out.reserve(format.size() + 32);
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size();) {
    // A '%' as the last byte, or followed by anything but '%', 's' or 'd', falls through and is
    // copied as written.
    if (format[i] == '%' && i + 1 < format.size()) {
      const char kind = format[i + 1];
      if (kind == '%') {
        out += '%';
        i += 2;
        continue;
      }
      if (kind == 's' || kind == 'd') {
        if (next != args.end()) {
          // Either kind of argument fills either placeholder, so Format("%d", "abc") gives "abc".
          if (const auto* text = std::get_if<std::string_view>(&*next)) out += *text;
          else out += std::to_string(std::get<std::int64_t>(*next));
          ++next;
        }
        i += 2;
        continue;
      }
    }
    // Stepping by whole Shift-JIS characters means a trail byte equal to '%' is never taken for a
    // placeholder.
    const std::size_t length = CharLengthAt(format, i);
    out.append(format, i, length);
    i += length;
  }
  return out;
}

}  // namespace sora
