// Window commands: the mothership's window state, style and icon, and showing and closing forms.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class TfrmSora;

// Finds the file an icon name refers to (empty when there is none).  The
// host installs the full search (files packed into the program first, then
// the file search order); without it the name is looked for as given, then
// in the program's and the runtime's folders.
using IconFileLocator = std::string (*)(TfrmSora& form, std::string_view name);
void SetIconFileLocator(IconFileLocator locator);

}  // namespace sora
