// バックアップ: copying a folder tree (or a file pattern) to another folder, only what is newer.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class TfrmSora;

// Copies every file under source (a folder, or a folder and name pattern)
// to the same relative place under destination, skipping files whose copy
// is as new or newer.  Raises the script error for a wildcard destination;
// returns nothing when the security policy refuses.  The result lists the
// copied targets, each followed by CR LF.
bool BackupFiles(TfrmSora& form, std::string_view source, std::string_view destination, std::string& copied);

}  // namespace sora
