// Archive types: which back-end an archive's name selects, and what each can read and write here.
#pragma once

#include <string>
#include <string_view>

namespace sora {

enum class TArchiverType {
  atLha, atZip, atCab, atArj, atTar, atTgz, atBZ2, atRar, atBga, atYz1, atGCA, atBel, at7z, atNone, atAutoDetect,
};

// The type an archive's extension selects, compared without regard to
// letter case; ".exe" gives atAutoDetect (the type is found by content).
TArchiverType ArchiverTypeOfName(std::string_view sjis_name);

// The type of a self-extracting executable, found by asking libarchive
// which format it recognises inside; atNone when none.
TArchiverType DetectArchiverType(const std::string& native_path);

// Raises the archiver layer's message (std::runtime_error, Shift-JIS text)
// for an archive of this type that cannot be read here: an unknown type,
// an unidentifiable one, or one whose library does not exist on this
// system.  Returns when the type can be read.
void RequireReadable(TArchiverType type);

// The same for writing; a readable type without a writer here gets its
// library's message.
void RequireWritable(TArchiverType type, std::string_view sjis_name);

}  // namespace sora
