// Start-up from a container: the one appended to an executable, or the one given with -resource.
#pragma once

#include <string>

namespace sora {

class TSoraBase;

// Looks for a container appended to an executable (native path).  When one
// holds the entry soramoku.smk, its text becomes SourceText, ScriptPath
// becomes "soramoku.smk", FromContainer is set, and the answer is true.
// The container, copied to a temporary file deleted at exit, becomes the
// program's container even when it has no script.  With "-run" as the
// first argument nothing is looked for.  A failure while unpacking raises
// ESora "ファイルの展開に失敗しました。" followed by the reason.
bool ProbeContainer(TSoraBase& base, const std::string& executable_path);

// -resource: the container file (Shift-JIS path as given) becomes the
// program's container; false when it cannot be read as one.  A copy made
// by a parent runtime (TMP<n>.TMP in the temporary folder) is taken over
// and deleted at exit; any other file is left alone.
bool OpenResourceContainer(TSoraBase& base, const std::string& path);

// A packed program starts one of its packed scripts in a new runtime by
// handing over a copy of its container and the script's entry name: when
// the program's container is such a copy and holds the start file as an
// entry, the script is read from it (as a packed program's script is) and
// the answer is true.
bool LoadHandedOverScript(TSoraBase& base, const std::string& start_file);

}  // namespace sora
