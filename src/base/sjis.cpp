// Shift-JIS character stepping.
#include "base/sjis.hpp"

namespace sora {

std::size_t CountChars(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) ++count;
  return count;
}

}  // namespace sora
