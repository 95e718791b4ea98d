// Our own LZH writer: level-2 headers, members compressed with the -lh5- method (8 KB window, LZSS and Huffman).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace sora {

// The -lh5- data of bytes; the decoder knows the original size from the
// member's header, so the stream carries no end mark.
std::string CompressLh5(std::string_view bytes);

// CRC-16 as LZH headers carry it (polynomial 0xA001, reflected, start 0).
std::uint16_t LzhCrc16(std::string_view bytes);

// Writes one archive into an open descriptor, member by member.  Names are
// Shift-JIS with "/" between folders, relative.
class LzhWriter {
 public:
  explicit LzhWriter(int fd) : fd_(fd) {}
  // False when writing failed.
  bool AddFolder(std::string_view sjis_name, std::time_t mtime, unsigned mode);
  bool AddFile(std::string_view sjis_name, std::string_view bytes, std::time_t mtime, unsigned mode);
  // The archive's end mark.
  bool Finish();

 private:
  bool AddMember(std::string_view sjis_name, bool folder, std::string_view bytes, std::time_t mtime, unsigned mode);
  int fd_;
};

}  // namespace sora
