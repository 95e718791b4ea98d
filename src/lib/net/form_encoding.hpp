// The body of a form posting: name=value pairs with every byte but letters and digits escaped.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// A blank becomes "+", ASCII letters and digits stay, every other byte
// (each byte of a double-byte character too) becomes "%" and two upper-case
// hexadecimal digits: "a b&c" gives "a+b%26c".
std::string FormEncode(std::string_view bytes);

// Reads "name=value" lines as the word table does and joins the encoded
// pairs with "&", in the table's order.
std::string FormBodyFromPairs(std::string_view pairs);

}  // namespace sora
