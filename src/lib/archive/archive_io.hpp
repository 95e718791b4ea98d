// Writing and reading archives through libarchive: packing a file list, extracting safely into a folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/archive/archive_format.hpp"

namespace sora {

// Called before each member with its name (Shift-JIS), the number of
// members handled so far and the total (0 when unknown); returning false
// stops the work after the members already written.
using ArchiveProgress = std::function<bool(std::string_view name, std::int64_t done, std::int64_t total)>;

struct PackRequest {
  std::string archive;             // Shift-JIS path of the archive to write
  TArchiverType type = TArchiverType::atNone;
  std::string base;                // Shift-JIS folder the names are relative to
  std::vector<std::string> names;  // Shift-JIS names, relative to base (or full)
  bool keep_folders = true;        // names keep their folders (off: file names only)
  bool recurse = true;             // a listed folder brings everything inside it
};

// Writes the archive; failures raise std::runtime_error with a Shift-JIS
// message, and a half-written archive is removed.
void PackArchive(const PackRequest& request, const ArchiveProgress& progress);

struct ExtractRequest {
  std::string archive;             // Shift-JIS path of the archive
  std::string destination;         // Shift-JIS folder, made when missing
  bool keep_folders = true;        // members keep their folders (off: file names only)
  bool overwrite_always = false;   // off: an existing file newer than the member is kept
};

struct ExtractReport {
  std::vector<std::string> refused;  // members (Shift-JIS) that would have left the destination
  bool skipped_policy_file = false;  // a member named like the policy file was left out
};

// Extracts every member that stays inside the destination.  A member whose
// path is absolute, climbs out with "..", passes through a symbolic link
// (one extracted earlier included) or is a link pointing outside is not
// written and is listed in the report.  A damaged archive raises
// std::runtime_error with a Shift-JIS message.
ExtractReport ExtractArchive(const ExtractRequest& request, const ArchiveProgress& progress);

}  // namespace sora
