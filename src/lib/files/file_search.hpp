// The file search order: where a file name without a folder is looked for.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class TfrmSora;

// The first existing file (a folder of that name does not count) among:
// the current folder, the program's folder, the runtime's folder, the
// system folders the platform has, and the folder of the source file being
// run; else the name as given.  Absolute names, and names with a drive
// (":"), are used as given.  Shift-JIS in and out.
std::string SearchFile(TfrmSora& form, std::string_view name);

}  // namespace sora
