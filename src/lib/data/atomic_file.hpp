// Replacing a file's contents all at once, so that a crash or a full disk never leaves half a file.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// Writes the bytes to a temporary file beside the target, flushes it to the
// disk and renames it over the target.  Readers see either the old file or
// the new one.  A symbolic link is followed, so the link stays and the file
// it names gets the new text.  An existing file keeps its permissions; a
// new one gets the usual 0666 less the umask.  False (errno set) on failure,
// with the target unchanged.  The path is native (UTF-8).
bool ReplaceFileAtomically(const std::string& native_path, std::string_view bytes);

}  // namespace sora
