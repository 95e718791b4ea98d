// Simple HTML text work: dropping tags, cutting out elements, resolving relative URLs.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// The text with its outer blanks trimmed and every "<" … ">" dropped (an
// unclosed "<" drops the rest).
std::string RemoveTags(std::string_view text);

// Every element named tag (compared ignoring case; "<" and ">" around the
// name are ignored), from its opening "<" through the ">" of the closing tag
// that matches it (nested elements of the same name are counted), each
// followed by CR LF.  An element whose closing tag is missing runs to the end.
std::string ExtractTagElements(std::string_view text, std::string_view tag);

// Resolves a relative URL against the folder URL base: "." and ".." at the
// start of the relative part walk the base's folders.  A relative URL that
// holds "//" at its first "/" is already absolute and comes back unchanged.
std::string ExpandUrl(std::string_view relative, std::string_view base);

}  // namespace sora
