// Icons stored in Windows executables and libraries (EXE, DLL): the icon groups of the resource section rebuilt as icon files.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// The icon file (the ICO format) of one icon of a Windows executable or
// library, or of an icon file itself.  A non-negative index counts the icon
// groups in resource order (0 = the first, as Windows numbers them); a
// negative index names the group whose resource number is its absolute
// value.  Raises ImageFormatError when the bytes are not such a file or
// hold no icon at that index.
std::string IconFileFrom(std::string_view bytes, int index);

}  // namespace sora
