// Where an ELF executable's image ends, and the container appended after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sora {

// The first byte after everything the ELF file's headers refer to: the
// program and section header tables and the file data of every segment and
// section.  For a linked executable this is the end of the section header
// table.  Nothing when the file is not ELF (32 or 64 bit, either byte
// order) or its headers point past its end.
std::optional<std::uint64_t> ElfImageEnd(int fd, std::uint64_t file_size);
std::optional<std::uint64_t> ElfImageEndOf(const std::string& native_path);

// Copies the bytes appended to an ELF executable, from the end of its image
// to the end of the file, into container.  False when the file cannot be
// read, is not ELF, or no "f" (the first byte of a container) follows the
// image.  The copy starts at the image's end, not at the "f": filler before
// the container makes it unreadable rather than silently skipped.
bool FindPackedContainer(const std::string& native_executable, std::string& container);

}  // namespace sora
