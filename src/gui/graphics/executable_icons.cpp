// Icons of Windows executables: the resource tree of a PE file is walked to its icon groups, and a group's images are put together into an icon file.
#include "gui/graphics/executable_icons.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "gui/graphics/image_codecs.hpp"

namespace sora {

namespace {

constexpr std::uint32_t kIconResource = 3;        // one image of an icon
constexpr std::uint32_t kIconGroupResource = 14;  // the directory of an icon's images
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;
constexpr std::uint32_t kNamedBit = 0x80000000u;

[[noreturn]] void Fail(const char* reason) { throw ImageFormatError(reason); }

std::uint32_t Le(std::string_view bytes, std::size_t at, int size) {
  if (at > bytes.size() || static_cast<std::size_t>(size) > bytes.size() - at) Fail("executable is truncated");
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void PutLe(std::string& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The resource section of a PE file: where its tree starts in the file,
// and the section table to turn the data's virtual addresses into offsets.
class Resources {
 public:
  explicit Resources(std::string_view file) : file_(file) {
    if (Le(file, 0, 2) != 0x5A4D) Fail("not an executable");  // "MZ"
    const std::size_t pe = Le(file, 0x3C, 4);
    if (Le(file, pe, 4) != 0x00004550) Fail("not a Windows executable");  // "PE\0\0"
    sections_ = Le(file, pe + 6, 2);
    const std::size_t optional = pe + 24;
    const std::uint32_t magic = Le(file, optional, 2);
    if (magic != 0x10B && magic != 0x20B) Fail("not a Windows executable");
    const std::size_t directories = optional + (magic == 0x10B ? 96 : 112);
    const std::uint32_t directory_count = Le(file, directories - 4, 4);
    section_table_ = optional + Le(file, pe + 20, 2);
    if (directory_count <= 2) Fail("icon not found");
    const std::uint32_t tree_address = Le(file, directories + 2 * 8, 4);
    if (tree_address == 0) Fail("icon not found");
    const std::optional<std::size_t> tree = Offset(tree_address);
    if (!tree) Fail("executable is damaged");
    tree_ = *tree;
  }

  // The file offset of a virtual address, through the section holding it.
  std::optional<std::size_t> Offset(std::uint32_t address) const {
    for (std::size_t i = 0; i < sections_; ++i) {
      const std::size_t header = section_table_ + 40 * i;
      const std::uint32_t start = Le(file_, header + 12, 4);
      const std::uint32_t size = std::max(Le(file_, header + 8, 4), Le(file_, header + 16, 4));
      if (address >= start && address - start < size) return std::size_t{Le(file_, header + 20, 4)} + (address - start);
    }
    return std::nullopt;
  }

  // The entries of a directory of the tree: (name or number, offset field).
  struct Entry {
    std::uint32_t name;
    std::uint32_t target;
  };
  template <typename Visit>
  void ForEach(std::size_t directory, Visit visit) const {
    const std::size_t count = std::size_t{Le(file_, tree_ + directory + 12, 2)} + Le(file_, tree_ + directory + 14, 2);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t entry = tree_ + directory + 16 + 8 * i;
      if (!visit(Entry{Le(file_, entry, 4), Le(file_, entry + 4, 4)})) return;
    }
  }

  // The first directory below a type or name entry; nullopt for a leaf.
  static std::optional<std::size_t> Below(const Entry& entry) {
    if (!(entry.target & kSubdirectoryBit)) return std::nullopt;
    return entry.target & ~kSubdirectoryBit;
  }

  // The bytes of a resource: the first language's data below a name entry.
  std::string_view Data(const Entry& named) const {
    std::optional<std::size_t> languages = Below(named);
    if (!languages) Fail("executable is damaged");
    std::optional<Entry> first;
    ForEach(*languages, [&](const Entry& language) { return first = language, false; });
    if (!first || Below(*first)) Fail("executable is damaged");
    const std::size_t leaf = tree_ + first->target;
    const std::optional<std::size_t> at = Offset(Le(file_, leaf, 4));
    const std::uint32_t size = Le(file_, leaf + 4, 4);
    if (!at || *at > file_.size() || size > file_.size() - *at) Fail("executable is truncated");
    return file_.substr(*at, size);
  }

  // The directory of names of one resource type.
  std::optional<std::size_t> TypeDirectory(std::uint32_t type) const {
    std::optional<std::size_t> found;
    ForEach(0, [&](const Entry& entry) {
      if (entry.name != type) return true;
      found = Below(entry);
      return false;
    });
    return found;
  }

 private:
  std::string_view file_;
  std::size_t sections_ = 0;
  std::size_t section_table_ = 0;
  std::size_t tree_ = 0;
};

// An icon group's directory (6-byte header, 14-byte entries naming images
// by resource number) rebuilt as an icon file with the images inside.
std::string IconFileOfGroup(const Resources& resources, std::string_view group) {
  const std::uint32_t count = Le(group, 4, 2);
  if (Le(group, 2, 2) != 1 || count == 0) Fail("icon group is damaged");
  const std::optional<std::size_t> images = resources.TypeDirectory(kIconResource);
  if (!images) Fail("icon images are missing");
  std::string header, data;
  PutLe(header, 0, 2);
  PutLe(header, 1, 2);
  PutLe(header, count, 2);
  const std::size_t data_start = 6 + 16 * std::size_t{count};
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 14 * std::size_t{i};
    const std::uint32_t number = Le(group, entry + 12, 2);
    std::string_view image;
    resources.ForEach(*images, [&](const Resources::Entry& candidate) {
      if (candidate.name != number) return true;
      image = resources.Data(candidate);
      return false;
    });
    if (image.empty()) Fail("icon images are missing");
    header.append(group.substr(entry, 8));  // size, colours, planes, bits
    PutLe(header, static_cast<std::uint32_t>(image.size()), 4);
    PutLe(header, static_cast<std::uint32_t>(data_start + data.size()), 4);
    data.append(image);
  }
  return header + data;
}

}  // namespace

std::string IconFileFrom(std::string_view bytes, int index) {
  if (bytes.size() >= 4 && Le(bytes, 0, 2) == 0 && Le(bytes, 2, 2) == 1) {
    if (index != 0) Fail("icon not found");  // an icon file holds one icon
    return std::string(bytes);
  }
  const Resources resources(bytes);
  const std::optional<std::size_t> groups = resources.TypeDirectory(kIconGroupResource);
  if (!groups) Fail("icon not found");
  std::optional<Resources::Entry> chosen;
  int position = 0;
  resources.ForEach(*groups, [&](const Resources::Entry& entry) {
    const bool match = index >= 0 ? position++ == index
                                  : !(entry.name & kNamedBit) && entry.name == static_cast<std::uint32_t>(-static_cast<long long>(index));
    if (match) chosen = entry;
    return !match;
  });
  if (!chosen) Fail("icon not found");
  return IconFileOfGroup(resources, resources.Data(*chosen));
}

}  // namespace sora
