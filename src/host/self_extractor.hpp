// Self-extracting archives: building one on the small runtime, and extracting when such a program starts.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class Platform;
class TArchiverOptions;
class TSoraBase;

// The container entries of a self-extracting program: the marker (its text
// is the extraction switches, written as an option text) and the archive.
inline constexpr std::string_view kSelfExtractorMarker = "soramoku.sfx";
inline constexpr std::string_view kSelfExtractorArchive = "soramoku.arc";

// Writes the small runtime with a container holding the archive (native
// path) and the marker to the output (native path).  The output is replaced
// only when everything was written.  Throws std::runtime_error (Shift-JIS)
// when anything fails.
void BuildSelfExtractor(const std::string& archive, const TArchiverOptions& options, const std::string& output);

// True when the program's container carries the marker.
bool IsSelfExtractor(TSoraBase& base);

// Extracts the packed archive: into the folder given as the first argument,
// else (in a terminal) the program's own folder, or (on the desktop) the
// folder the user chooses.  Returns the exit status.
int RunSelfExtractor(Platform& platform, TSoraBase& base, const std::string& executable_path);

}  // namespace sora
