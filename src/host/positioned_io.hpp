// Reading and writing whole byte ranges at a file offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sora {

// Both retry after interruptions and short transfers; false on any failure
// or when the file ends first.
bool ReadAt(int fd, char* out, std::size_t count, std::uint64_t offset);
bool WriteAt(int fd, std::string_view bytes, std::uint64_t offset);

}  // namespace sora
