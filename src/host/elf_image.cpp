// Where an ELF executable's image ends, and the container appended after it.
#include "host/elf_image.hpp"
#include "host/positioned_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

namespace sora {
namespace {

// Field offsets of the two ELF classes, for the few fields read here.
struct ElfLayout {
  // Byte offsets, counted from the start of the ELF header, of the fields read here; the table
  // entries follow the member order exactly, so a reordered member silently reads the wrong field.
  std::size_t header_size;
  std::size_t word;  // width of addresses and offsets: 4 or 8
  std::size_t phoff, shoff, phentsize, phnum, shentsize, shnum;
  // p_end and sh_end are each one past the last field read from an entry; a table whose entry size
  // is smaller than this is rejected before any entry is read.
  std::size_t p_offset, p_filesz, p_end;         // last byte needed of a program header
  std::size_t sh_type, sh_offset, sh_size, sh_info, sh_end;
};
constexpr ElfLayout kElf32{52, 4, 0x1C, 0x20, 0x2A, 0x2C, 0x2E, 0x30, 0x04, 0x10, 0x14, 0x04, 0x10, 0x14, 0x1C, 0x20};
constexpr ElfLayout kElf64{64, 8, 0x20, 0x28, 0x36, 0x38, 0x3A, 0x3C, 0x08, 0x20, 0x28, 0x04, 0x18, 0x20, 0x2C, 0x30};

constexpr std::uint32_t kSectionNoBits = 8;  // SHT_NOBITS: occupies no file space
constexpr std::uint64_t kExtendedProgramCount = 0xFFFF;  // PN_XNUM

class FieldReader {
 public:
  explicit FieldReader(bool big_endian) : big_endian_(big_endian) {}
  // Builds the value one byte at a time, most significant byte first. For a little-endian file,
  // bytes 34 12 at offset 0 with width 2 are read at index 1 and then index 0, giving 0x1234. The
  // width must be 8 or less, and offset+width must lie inside bytes.
  std::uint64_t Get(std::string_view bytes, std::size_t offset, std::size_t width) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t at = big_endian_ ? offset + i : offset + width - 1 - i;
      value = (value << 8) | static_cast<unsigned char>(bytes[at]);
    }
    return value;
  }

 private:
  bool big_endian_;
};

// A table of count entries of entry_size bytes at offset, read whole; empty
// when it does not lie inside the file.
std::optional<std::string> ReadTable(int fd, std::uint64_t file_size, std::uint64_t offset, std::uint64_t count,
                                     std::uint64_t entry_size) {
  // An empty table is valid and needs no read, whatever its offset.
  if (count == 0) return std::string();
  // Comparing count with file_size / entry_size, rather than multiplying first, keeps count *
  // entry_size from overflowing: a table cannot be larger than the file that holds it.
  if (entry_size == 0 || count > file_size / entry_size) return std::nullopt;
  const std::uint64_t size = count * entry_size;
  // Written as a subtraction so that offset + size cannot wrap around.
  if (offset > file_size || size > file_size - offset) return std::nullopt;
  std::string table(static_cast<std::size_t>(size), '\0');
  if (!ReadAt(fd, table.data(), table.size(), offset)) return std::nullopt;
  return table;
}

}  // namespace

std::optional<std::uint64_t> ElfImageEnd(int fd, std::uint64_t file_size) {
  char ident[16];
  if (file_size < sizeof ident || !ReadAt(fd, ident, sizeof ident, 0)) return std::nullopt;
  if (std::string_view(ident, 4) != "\x7F" "ELF") return std::nullopt;
  // Byte 4 of the identification gives the class (1 for 32-bit, 2 for 64-bit) and byte 5 the byte
  // order (1 for little-endian, 2 for big-endian); any other value means the file is not one this
  // code reads.
  const ElfLayout* layout = ident[4] == 1 ? &kElf32 : ident[4] == 2 ? &kElf64 : nullptr;
  if (!layout || (ident[5] != 1 && ident[5] != 2) || file_size < layout->header_size) return std::nullopt;
  const FieldReader field(ident[5] == 2);
  std::string header(layout->header_size, '\0');
  if (!ReadAt(fd, header.data(), header.size(), 0)) return std::nullopt;

  const std::uint64_t phoff = field.Get(header, layout->phoff, layout->word);
  const std::uint64_t shoff = field.Get(header, layout->shoff, layout->word);
  const std::uint64_t phentsize = field.Get(header, layout->phentsize, 2);
  const std::uint64_t shentsize = field.Get(header, layout->shentsize, 2);
  std::uint64_t phnum = field.Get(header, layout->phnum, 2);
  std::uint64_t shnum = field.Get(header, layout->shnum, 2);
  // Every entry must be wide enough to hold the fields read from it, or the substr calls below
  // would yield entries too short for FieldReader.
  if ((phnum > 0 && phentsize < layout->p_end) || (shoff != 0 && shentsize < layout->sh_end)) return std::nullopt;

  // Files with very many sections or segments keep the real counts in the
  // first section header.
  if (shoff != 0 && (shnum == 0 || phnum == kExtendedProgramCount)) {
    const std::optional<std::string> first = ReadTable(fd, file_size, shoff, 1, shentsize);
    if (!first) return std::nullopt;
    if (shnum == 0) shnum = field.Get(*first, layout->sh_size, layout->word);
    if (phnum == kExtendedProgramCount) phnum = field.Get(*first, layout->sh_info, 4);
  }
  // With no section header table, the count field is ignored, even if it is nonzero.
  if (shoff == 0) shnum = 0;

  // Both tables are read whole and range-checked here. That check is what makes the offset + count
  // * size sums below free of overflow and inside the file.
  const std::optional<std::string> programs = ReadTable(fd, file_size, phoff, phnum, phentsize);
  const std::optional<std::string> sections = ReadTable(fd, file_size, shoff, shnum, shentsize);
  if (!programs || !sections) return std::nullopt;

  std::uint64_t end = layout->header_size;
  if (phnum > 0) end = std::max(end, phoff + phnum * phentsize);
  if (shnum > 0) end = std::max(end, shoff + shnum * shentsize);
  // Records the end of one file range. It fails, which rejects the whole file, when the range runs
  // past file_size. Example: file_size 1000, offset 900, size 200 fails.
  const auto extend = [&](std::uint64_t offset, std::uint64_t size) {
    if (offset > file_size || size > file_size - offset) return false;
    end = std::max(end, offset + size);
    return true;
  };
  for (std::uint64_t i = 0; i < phnum; ++i) {
    const std::string_view entry = std::string_view(*programs).substr(i * phentsize, phentsize);
    if (!extend(field.Get(entry, layout->p_offset, layout->word), field.Get(entry, layout->p_filesz, layout->word)))
      return std::nullopt;
  }
  for (std::uint64_t i = 0; i < shnum; ++i) {
    const std::string_view entry = std::string_view(*sections).substr(i * shentsize, shentsize);
    // A section that takes no file space can give an offset and size past the end of the file, so
    // it is left out rather than rejected.
    if (field.Get(entry, layout->sh_type, 4) == kSectionNoBits) continue;
    if (!extend(field.Get(entry, layout->sh_offset, layout->word), field.Get(entry, layout->sh_size, layout->word)))
      return std::nullopt;
  }
  return end;
}

std::optional<std::uint64_t> ElfImageEndOf(const std::string& native_path) {
  const int fd = open(native_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::uint64_t> end;
  // Only a regular file is measured; for anything else the result stays empty. The descriptor is
  // closed on every path after it is opened.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) end = ElfImageEnd(fd, static_cast<std::uint64_t>(info.st_size));
  close(fd);
  return end;
}

bool FindPackedContainer(const std::string& native_executable, std::string& container) {
  const int fd = open(native_executable.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const auto file_size = static_cast<std::uint64_t>(info.st_size);
  const std::optional<std::uint64_t> end = ElfImageEnd(fd, file_size);
  // A file that ends exactly at its image end has nothing appended.
  if (!end || *end >= file_size) return false;
  std::string appended(static_cast<std::size_t>(file_size - *end), '\0');
  if (!ReadAt(fd, appended.data(), appended.size(), *end)) return false;
  // This only checks that an 'f' appears somewhere in the appended bytes; the bytes are still
  // returned from the image end, as the header describes.
  if (appended.find('f') == std::string::npos) return false;
  container = std::move(appended);
  return true;
}

}  // namespace sora
