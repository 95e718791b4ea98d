// The container reader over a temporary file holding the input; every name
// in the directory area is then looked up and read.
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "fuzz_support.hpp"
#include "fuzz_target.hpp"
#include "host/file_mix.hpp"

namespace {

// The input is laid out as the container: an 11-byte header, then 265-byte records whose first 256
// bytes hold a NUL-ended name.
constexpr std::size_t kHeaderSize = 11;
constexpr std::size_t kRecordSize = 265;
constexpr std::size_t kNameSize = 256;

std::string WriteTemporary(const std::uint8_t* data, std::size_t size) {
  char path[] = "/tmp/sora-fuzz-mix-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  std::size_t written = 0;
  // Short writes are retried; on a write error the file holds only what was written so far.
  while (written < size) {
    const ssize_t n = write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  close(fd);
  return path;
}

}  // namespace

SORA_FUZZ_TARGET(file_mix) {
  const std::string path = WriteTemporary(data, size);
  if (path.empty()) return 0;
  try {
    sora::TFileMixReader reader(path);
    const std::string_view input = sora::fuzz::AsText(data, size);
    // Looks at most at eight records, at offsets 11, 276, 541 and on below 2131; substr clips the
    // name of a short last record.
    for (std::size_t at = kHeaderSize; at < input.size() && at < kHeaderSize + 8 * kRecordSize; at += kRecordSize) {
      std::string_view name = input.substr(at, kNameSize);
      name = name.substr(0, name.find('\0'));
      std::string bytes;
      if (reader.Contains(name)) reader.ReadToString(name, bytes);
    }
  } catch (const std::runtime_error&) {
  }
  // Runs once the try block has destroyed the reader.
  unlink(path.c_str());
  return 0;
}
