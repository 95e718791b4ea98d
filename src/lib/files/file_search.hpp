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
// The commands that read a file's contents (読む, 開く, ファイルコピー)
// first look for the name among the files packed into the program's
// container and then get the path of its extracted copy.
std::string SearchFile(TfrmSora& form, std::string_view name);

// Files packed into the program's container: the Shift-JIS path of the
// entry's extracted copy, or empty when there is no container or it holds
// no such entry (names match in any ASCII letter case).  A failed
// extraction raises its script error.  The host owns the container and
// installs the resolver when it opens one.
using PackedNameResolver = std::string (*)(TfrmSora& form, std::string_view name);
void SetPackedNameResolver(PackedNameResolver resolver);
std::string ResolvePackedName(TfrmSora& form, std::string_view name);

}  // namespace sora
