// Replacing a file's contents all at once, so that a crash or a full disk never leaves half a file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sora {

// Writes the bytes to a temporary file beside the target, flushes it to the
// disk when it replaces an existing file, and renames it over the target.
// Readers see either the old file or the new one, a failed write (a full
// disk) leaves the old file as it was, and a crash never costs the old
// contents.  A new file is not flushed: it has no old contents to keep.  Symbolic links are followed, a dangling one included, so a link
// stays and the file it names gets the new text.  An existing file keeps its
// permissions (and its group where we may set it); a new one gets the usual
// 0666 less the umask.  A folder is refused.  Two targets are written in
// place instead, since a rename cannot serve them: one that is not a
// regular file (a device such as /dev/null, a FIFO), and an existing file in
// a folder where the temporary file cannot be made.  False (errno set) on
// failure.  The path is native (UTF-8).
bool ReplaceFileAtomically(const std::string& native_path, std::string_view bytes);

// The same with the contents written by fill into the descriptor it is
// given (the temporary file, or the target itself in the two cases above);
// when fill returns false nothing is renamed and the target keeps its old
// contents (unless it was written in place).  Lets a long download go to the
// disk as it arrives instead of through memory.
using FileFiller = std::function<bool(int fd)>;
bool ReplaceFileAtomically(const std::string& native_path, const FileFiller& fill);

}  // namespace sora
