// Icons from Windows executables and pictures from Base64 text: a hand-built executable read by index and by number, damaged files refused, the commands' errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/encoding.hpp"
#include "gui/graphics/executable_icons.hpp"
#include "gui/graphics/image_codecs.hpp"
#include "script_runner.hpp"

namespace sora {
namespace {

// Writes the low `size` bytes of value at offset `at`, least significant byte first, and grows the
// string with NUL bytes when the field lies past its end, so fields can be written in any order.
// For example, value 0x14C with size 2 at 0x44 puts 0x4C at 0x44 and 0x01 at 0x45.
void PutLe(std::string& out, std::size_t at, std::uint64_t value, int size) {
  if (out.size() < at + static_cast<std::size_t>(size)) out.resize(at + static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A node of a resource tree: a directory of numbered children, or data.
struct ResourceNode {
  // Children are written in vector order, with their numbers as entry IDs; a node with no children
  // is written as a data entry holding `data`.
  std::vector<std::pair<std::uint32_t, ResourceNode>> children;
  std::string data;
};

constexpr std::uint32_t kSectionAddress = 0x1000;

// Appends a node to the section and returns its offset field for the
// parent's entry (directories carry the high bit).
std::uint32_t Serialize(std::string& section, const ResourceNode& node) {
  while (section.size() % 4) section += '\0';
  // The padding above keeps each directory and data entry on a 4-byte boundary. `at` is the node's
  // offset inside the section, which is what the parent's entry stores.
  const std::size_t at = section.size();
  if (node.children.empty()) {
    // A data entry is 16 bytes: the data's address, its size, then 8 zero bytes. The bytes follow
    // the entry directly, so a leaf at offset 40 gets address 0x1000 + 40 + 16 = 0x1038.
    PutLe(section, at, static_cast<std::uint32_t>(kSectionAddress + at + 16), 4);
    PutLe(section, at + 4, static_cast<std::uint32_t>(node.data.size()), 4);
    PutLe(section, at + 8, 0, 8);
    section += node.data;
    return static_cast<std::uint32_t>(at);
  }
  // Only the ID-entry count at offset 14 is set; the named-entry count and the other header fields
  // stay zero.
  PutLe(section, at + 14, static_cast<std::uint32_t>(node.children.size()), 2);
  // Writing the last byte of the entry table reserves the 16-byte header and every 8-byte entry
  // before any child is appended; without it the first child would land on its parent's table.
  // With two children the table ends at at + 31, and the first child starts at at + 32.
  PutLe(section, at + 16 + 8 * node.children.size() - 1, 0, 1);
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    // Children are serialized depth first, so each subtree lies after its parent's table and its
    // offset is known before its entry is filled.
    const std::uint32_t target = Serialize(section, node.children[i].second);
    PutLe(section, at + 16 + 8 * i, node.children[i].first, 4);
    PutLe(section, at + 20 + 8 * i, target, 4);
  }
  // The high bit marks the offset as a subdirectory rather than a data entry.
  return static_cast<std::uint32_t>(at) | 0x80000000u;
}

// A named resource with one language below it.
std::pair<std::uint32_t, ResourceNode> Resource(std::uint32_t number, std::string data) {
  // Builds the name level and the language level: number, then language 0x411, then the data leaf.
  return {number, ResourceNode{{{0x411, ResourceNode{{}, std::move(data)}}}, {}}};
}

// A 32-bit PE file whose only section holds the resource tree.
std::string Executable(const ResourceNode& tree) {
  std::string section;
  Serialize(section, tree);
  std::string file;
  // Offset 0x3C holds the PE header's file offset, 0x40, where the signature and then the file
  // header begin.
  PutLe(file, 0, 0x5A4D, 2);
  PutLe(file, 0x3C, 0x40, 4);
  PutLe(file, 0x40, 0x00004550, 4);
  PutLe(file, 0x44, 0x14C, 2);               // machine
  PutLe(file, 0x46, 1, 2);                   // one section
  PutLe(file, 0x54, 224, 2);                 // optional header size
  PutLe(file, 0x58, 0x10B, 2);               // 32-bit
  PutLe(file, 0x58 + 92, 16, 4);             // data directories
  // The resource entry of the data directory table (entry 2, 16 bytes into the table at
  // optional-header offset 96) points at the section.
  PutLe(file, 0x58 + 96 + 16, kSectionAddress, 4);
  PutLe(file, 0x58 + 96 + 20, static_cast<std::uint32_t>(section.size()), 4);
  // The single 40-byte section header follows the 224-byte optional header; the fields at 8, 12,
  // 16 and 20 are the virtual size, virtual address, raw size and raw file offset.
  const std::size_t header = 0x58 + 224;
  file.resize(header + 40, '\0');
  file.replace(header, 8, ".rsrc\0\0\0", 8);
  PutLe(file, header + 8, static_cast<std::uint32_t>(section.size()), 4);
  PutLe(file, header + 12, kSectionAddress, 4);
  PutLe(file, header + 16, static_cast<std::uint32_t>(section.size()), 4);
  PutLe(file, header + 20, 0x200, 4);
  // Padding to 0x200 places the section at the raw offset its header names, while the addresses
  // inside the tree count from kSectionAddress.
  file.resize(0x200, '\0');
  return file + section;
}

Bitmap Filled(int width, int height, Rgb colour) { return Bitmap(width, height, 24, colour); }

// The image inside a one-image icon file (after its 22-byte directory).
std::string IconImage(const Bitmap& picture) { return EncodeIco(picture).substr(22); }

// An icon group naming its images by number.
std::string Group(const std::vector<std::pair<int, std::uint32_t>>& sizes_and_numbers) {
  // Layout: a zero word, type 1 at offset 2, the entry count at 4, then 14-byte entries from
  // offset 6 (the second at 20). Each entry holds width, height, planes, bit count, byte size and
  // the number of the image resource.
  std::string group;
  PutLe(group, 2, 1, 2);
  PutLe(group, 4, static_cast<std::uint32_t>(sizes_and_numbers.size()), 2);
  for (std::size_t i = 0; i < sizes_and_numbers.size(); ++i) {
    const auto [size, number] = sizes_and_numbers[i];
    // Each entry's byte size is measured from a picture of that size filled with 0.
    const Bitmap picture = Filled(size, size, 0);
    const std::size_t entry = 6 + 14 * i;
    // Sizes are stored as single bytes, so they must stay below 256 here.
    PutLe(group, entry, static_cast<std::uint32_t>(size), 1);
    PutLe(group, entry + 1, static_cast<std::uint32_t>(size), 1);
    PutLe(group, entry + 4, 1, 2);
    PutLe(group, entry + 6, 32, 2);
    PutLe(group, entry + 8, static_cast<std::uint32_t>(IconImage(picture).size()), 4);
    PutLe(group, entry + 12, number, 2);
  }
  return group;
}

// Two icons: number 1 with a 16- and a 32-pixel image (red, green), number
// 5 with one 8-pixel blue image.
std::string TwoIconExecutable() {
  // Image resources 1, 2 and 3 hold the pictures; group 1 names images 1 and 2, and group 5 names
  // image 3.
  ResourceNode images{{Resource(1, IconImage(Filled(16, 16, 0xFF0000))), Resource(2, IconImage(Filled(32, 32, 0x00FF00))),
                       Resource(3, IconImage(Filled(8, 8, 0x0000FF)))},
                      {}};
  ResourceNode groups{{Resource(1, Group({{16, 1}, {32, 2}})), Resource(5, Group({{8, 3}}))}, {}};
  // The root lists the images under number 3 and the groups under number 14.
  return Executable(ResourceNode{{{3, images}, {14, groups}}, {}});
}

TEST(ExecutableIcons, IconsAreFoundByPositionAndByNumber) {
  const std::string file = TwoIconExecutable();
  struct Case {
    int index;
    int size;  // the largest image of the icon
    Rgb colour;
  };
  // A non-negative index counts groups by position (0 gives group 1, 1 gives group 5); a negative
  // index names a group by number (-1 gives group 1, -5 gives group 5). Each case expects the
  // group's largest image, so group 1 yields its 32-pixel green image.
  for (const Case& c : {Case{0, 32, 0x00FF00}, Case{1, 8, 0x0000FF}, Case{-1, 32, 0x00FF00}, Case{-5, 8, 0x0000FF}}) {
    SCOPED_TRACE(c.index);
    const Bitmap icon = DecodeIco(IconFileFrom(file, c.index));
    EXPECT_EQ(icon.Width(), c.size);
    EXPECT_EQ(icon.Height(), c.size);
    EXPECT_EQ(icon.ColourAt(c.size / 2, c.size / 2), c.colour);
  }
}

TEST(ExecutableIcons, MissingIconsAndDamagedFilesAreRefused) {
  const std::string file = TwoIconExecutable();
  const std::string icon_file = EncodeIco(Filled(4, 4, 0x123456));
  // A plain icon file comes back unchanged at index 0.
  EXPECT_EQ(IconFileFrom(icon_file, 0), icon_file);
  struct Case {
    const char* name;
    std::string bytes;
    int index;
  };
  // 2 is one past the two groups and -2 names no group. The 0x100-byte prefix stops before the
  // section at 0x200. The groups are serialized last, so dropping 40 bytes damages group 5, which
  // index 1 reaches.
  const Case cases[] = {
      {"index past the last icon", file, 2},
      {"number of no icon", file, -2},
      {"second icon of an icon file", icon_file, 1},
      {"not an executable", std::string(600, 'x'), 0},
      {"header only", file.substr(0, 0x100), 0},
      {"resources cut short", file.substr(0, file.size() - 40), 1},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(IconFileFrom(c.bytes, c.index), ImageFormatError);
  }
}

// Every prefix of a valid file is refused or read, never read past its end.
TEST(ExecutableIcons, TruncationsNeverReadPastTheEnd) {
  const std::string file = TwoIconExecutable();
  // Lengths step by 7 from 0 to just short of the whole file. Any exception other than
  // ImageFormatError escapes and fails the test, and a prefix that still yields an icon must
  // decode too.
  for (std::size_t length = 0; length < file.size(); length += 7) {
    try {
      DecodeIco(IconFileFrom(std::string_view(file).substr(0, length), 1));
    } catch (const ImageFormatError&) {
    }
  }
}

TEST(ExecutableIcons, ExtractedIconBecomesThePartsPicture) {
  const std::string path = ::testing::TempDir() + "two_icons.exe";
  {
    // The block closes the stream, so the bytes are on disk before the script opens the file.
    std::ofstream out(path, std::ios::binary);
    out << TwoIconExecutable();
  }
  // Index 1 picks the second group by position (the 8-pixel icon), and index 0 the first (32
  // pixels); the colour is read only after the first extraction.
  const std::string script = "「甲」をイメージとして作成。「甲」の1を「" + path +
                             "」にアイコン抽出。W=甲の幅。「{W}」と言う。「甲」の(4,4)を座標色取得。それと言う。"
                             "「甲」の0を「" + path + "」にアイコン抽出。W=甲の幅。「{W}」と言う。";
  // RunScript takes Shift-JIS, so the UTF-8 source is converted first.
  const testing::RunResult result = testing::RunScript(Utf8ToSjis(script));
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output, "8\n16711680\n32\n");  // blue reads back as 0xFF0000
  std::remove(path.c_str());
}

// Errors come back in Shift-JIS with CRLF line ends; only the first line is kept, or the whole
// text when there is no CRLF.
std::string FirstError(const std::string& errors) {
  const std::string text = SjisToUtf8(errors);
  return text.substr(0, text.find("\r\n"));
}

TEST(ImageData, PicturesFromBase64TakeTheirSizeAndPixels) {
  // 3 × 2: red, green, blue over white, black, (16,32,48).
  const char* kPng = "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAAGElEQVR4nGP4z8DAAMH///9nYGAQUDAAAEVvBlvIlAz3AAAAAElFTkSuQmCC";
  const char* kBmp = "Qk1OAAAAAAAAADYAAAAoAAAAAwAAAAIAAAABABgAAAAAABgAAADEDgAAxA4AAAAAAAAAAAAA////AAAAMCAQAAAAAAD/AP8A/wAAAAAA";
  // The same 3 × 2 picture is given in two formats; the format name ＢＭＰ is written in full-width
  // letters and must still be accepted.
  for (const auto& [format, data] : {std::pair{"png", kPng}, std::pair{"ＢＭＰ", kBmp}}) {
    SCOPED_TRACE(format);
    const std::string script = std::string("「甲」をイメージとして作成。「") + format + "」形式の「" + data +
                               "」を「甲」にイメージデータ設定。W=甲の幅。H=甲の高さ。「{W}x{H}」と言う。"
                               "「甲」の(0,0)を座標色取得。それと言う。「甲」の(2,1)を座標色取得。それと言う。";
    const testing::RunResult result = testing::RunScript(Utf8ToSjis(script));
    EXPECT_EQ(FirstError(result.errors), "");
    // Colours read back as red + green·256 + blue·65536: red gives 255, and (16,32,48) gives 16 +
    // 8192 + 3145728 = 3153936.
    EXPECT_EQ(result.output, "3x2\n255\n3153936\n");
  }
}

TEST(ImageData, FailuresHaveTheirMessages) {
  struct Case {
    const char* name;
    const char* script;  // UTF-8
    const char* error;
  };
  // Each expected text is the whole first error line. A part that exists but is not an image gets
  // a different message from a plain variable.
  const Case cases[] = {
      {"no part", "「png」形式の「AAAA」を「」にイメージデータ設定。",
       "[エラー] test.smk(1行目): 『イメージデータ設定』命令の実行中にエラー。理由は、イメージ部品が指定されていません。"},
      {"not Base64", "「甲」をイメージとして作成。「png」形式の「!!」を「甲」にイメージデータ設定。",
       "[エラー] test.smk(1行目): 『イメージデータ設定』命令の実行中にエラー。理由は、Base64のデコードに失敗しました。"},
      {"unknown format", "「甲」をイメージとして作成。「gif」形式の「AAAA」を「甲」にイメージデータ設定。",
       "[エラー] test.smk(1行目): 『イメージデータ設定』命令の実行中にエラー。理由は、未対応の画像形式です。"},
      {"icon from a button", "「押」をボタンとして作成。「押」の0を「a.exe」にアイコン抽出。",
       "[エラー] test.smk(1行目): \"押\"は、部品ではありません。イメージを指定します。"},
      {"icon into a variable", "A=1。「A」の0を「a.exe」にアイコン抽出。", "[エラー] test.smk(1行目): \"A\"は、部品ではありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstError(testing::RunScript(Utf8ToSjis(c.script)).errors), c.error);
  }
}

}  // namespace
}  // namespace sora
