// Building a stand-alone program: a runtime executable with a container of the script and its files appended.
#pragma once

#include <string>
#include <string_view>

#include "host/file_mix.hpp"

namespace sora {

class TfrmSora;

// The executables beside the running one that serve as templates.
inline constexpr std::string_view kFullRuntimeTemplate = "soramoku";
inline constexpr std::string_view kMiniRuntimeTemplate = "soramoku-mini";

// The container's lines for a packed program: the script (a resolved
// Shift-JIS path) as "soramoku.smk", then one line per non-blank line of
// the list.  A list line with "=" is an explicit path=name=flag line and is
// used as given; any other is resolved by the file search order and stored
// scrambled under its file-name part.
TFileMixWriter PackedProgramWriter(TfrmSora& form, const std::string& script, std::string_view list);

// Writes the template executable's ELF image followed by the container
// file's bytes to the output (all native paths), and makes the output
// executable wherever it is readable.  Bytes the template carries after its
// image (a container of its own) are left out.  Throws std::runtime_error
// with the reason when anything fails.
void WritePackedExecutable(const std::string& template_path, const std::string& container_path,
                           const std::string& output_path);

}  // namespace sora
