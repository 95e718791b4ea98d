// The MAG codec: flag A marks which flag bytes change, flag B holds the changes, and each nibble of a flag
// byte says where its 2-byte unit of pixels comes from.
#include "gui/graphics/mag_codec.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "gui/graphics/image_codecs.hpp"

namespace sora {

namespace {

// The first 8 bytes of every MAG file. DecodeMag checks them and EncodeMag writes them first.
constexpr std::string_view kSignature = "MAKI02  ";

// Where each nibble value copies its unit from: dx units to the left, dy
// lines up.  Nibble 0 takes new pixel bytes.
constexpr std::array<std::array<int, 2>, 16> kCopyFrom = {{{0, 0},
                                                            {1, 0},
                                                            {2, 0},
                                                            {4, 0},
                                                            {0, 1},
                                                            {1, 1},
                                                            {0, 2},
                                                            {1, 2},
                                                            {2, 2},
                                                            {0, 4},
                                                            {1, 4},
                                                            {2, 4},
                                                            {0, 8},
                                                            {1, 8},
                                                            {2, 8},
                                                            {0, 16}}};

// Every decode failure goes through here, e.g. "MAG image error:file is truncated.".
[[noreturn]] void Broken(const char* what) { throw ImageFormatError(std::string("MAG image error:") + what); }

// Little-endian and bounds-checked. The loop runs from the last byte down, so the first byte ends
// lowest: bytes 34 12 with size 2 give 0x1234.
std::uint32_t ReadLe(std::string_view bytes, std::size_t at, int size) {
  if (at + static_cast<std::size_t>(size) > bytes.size()) Broken("file is truncated.");
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Lowest byte first: 0x1234 with size 2 writes 34 then 12.
void WriteLe(std::string& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Units are 2 bytes, kept as one 16-bit value (first byte high).
using Units = std::vector<std::uint16_t>;

}  // namespace

Bitmap DecodeMag(std::string_view bytes, MagInfo* info) {
  if (bytes.size() < 8 || bytes.substr(0, 8) != kSignature) Broken("is not MAG.");
  // The comment starts at byte 32, after the signature (8), 4 bytes, the user field (18) and 2
  // bytes. It ends at the first 0x1A.
  const std::size_t comment_end = bytes.find('\x1A', 32);
  if (bytes.size() < 32 || comment_end == bytes.npos) Broken("file is truncated.");
  // Every header offset below, including the positions of flag A, flag B and the pixel data,
  // counts from the byte after the 0x1A.
  const std::string_view header = bytes.substr(comment_end + 1);
  // Bit 7 of the mode byte means 256 colours; bit 0 means a 200-line screen, the same bits
  // EncodeMag writes.
  const int mode = static_cast<int>(ReadLe(header, 3, 1));
  const bool colours256 = mode & 0x80;
  const int start_x = static_cast<int>(ReadLe(header, 4, 2)), start_y = static_cast<int>(ReadLe(header, 6, 2));
  const int end_x = static_cast<int>(ReadLe(header, 8, 2)), end_y = static_cast<int>(ReadLe(header, 10, 2));
  const std::uint32_t flag_a_at = ReadLe(header, 12, 4), flag_b_at = ReadLe(header, 16, 4);
  const std::uint32_t flag_b_size = ReadLe(header, 20, 4), pixels_at = ReadLe(header, 24, 4);
  const std::uint32_t pixels_size = ReadLe(header, 28, 4);
  // Pixels per flag byte. A flag byte has two nibbles, each for one 2-byte unit. A unit holds 2
  // pixels at 256 colours (4 per flag byte) and 4 pixels at 16 colours (8 per flag byte).
  const int group = colours256 ? 4 : 8;
  // Widens start_x down and end_x up to whole groups. At 16 colours, start 3 and end 20 give
  // (20|7)=23, (3&~7)=0 and a width of 24.
  const int width = (end_x | (group - 1)) - (start_x & ~(group - 1)) + 1;
  const int height = end_y - start_y + 1;
  if (end_x < start_x || height <= 0) Broken("image size is not valid.");
  CheckImageSize(width, height);
  if (info) {
    // The user field is bytes 12 to 29 of the file; the comment runs from byte 32 up to the 0x1A.
    info->user = std::string(bytes.substr(12, 18));
    info->comment = std::string(bytes.substr(32, comment_end - 32));
    info->lines200 = mode & 1;
    info->start_x = start_x;
    info->start_y = start_y;
  }
  const int colours = colours256 ? 256 : 16;
  std::vector<Rgb> palette;
  // Three bytes per entry from header offset 32, stored green, red, blue. Hence at+1 is passed
  // first as red.
  for (int i = 0; i < colours; ++i) {
    const std::size_t at = 32 + 3 * static_cast<std::size_t>(i);
    palette.push_back(MakeRgb(static_cast<int>(ReadLe(header, at + 1, 1)), static_cast<int>(ReadLe(header, at, 1)),
                              static_cast<int>(ReadLe(header, at + 2, 1))));
  }
  // The offset must lie inside the header. substr shortens a size that runs past the end, and the
  // loops below check each read against the shortened view.
  auto section = [&](std::uint32_t at, std::size_t size) {
    if (at > header.size()) Broken("file is truncated.");
    return header.substr(at, size);
  };
  // Flag A has no stored length: the view runs to the end and is consumed one bit per flag byte.
  const std::string_view flag_a = section(flag_a_at, header.size());
  const std::string_view flag_b = section(flag_b_at, flag_b_size);
  const std::string_view pixel_data = section(pixels_at, pixels_size);
  const int flag_bytes = width / group;
  const int units_per_line = 2 * flag_bytes;
  // Flags start at zero and carry down from line to line. Each set flag-A bit XORs one flag-B byte
  // into the value from the line above.
  std::vector<unsigned char> flags(static_cast<std::size_t>(flag_bytes), 0);
  Units units(static_cast<std::size_t>(units_per_line) * static_cast<std::size_t>(height));
  // a_bit counts flag-A bits across all lines, most significant bit of each byte first. b_at and
  // pixel_at are read positions in flag B and the pixel data.
  std::size_t a_bit = 0, b_at = 0, pixel_at = 0;
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < flag_bytes; ++i) {
      if (a_bit / 8 >= flag_a.size()) Broken("flag A is truncated.");
      if ((static_cast<unsigned char>(flag_a[a_bit / 8]) >> (7 - a_bit % 8)) & 1) {
        if (b_at >= flag_b.size()) Broken("flag B is truncated.");
        flags[i] ^= static_cast<unsigned char>(flag_b[b_at++]);
      }
      ++a_bit;
      for (int half = 0; half < 2; ++half) {
        // The high nibble describes the even unit, the low nibble the odd one.
        const int nibble = half == 0 ? flags[i] >> 4 : flags[i] & 15;
        const int u = 2 * i + half;
        std::uint16_t& unit = units[static_cast<std::size_t>(y) * units_per_line + u];
        // Nibble 0 takes two new bytes from the pixel data, the first byte becoming the high one.
        if (nibble == 0) {
          if (pixel_at + 2 > pixel_data.size()) Broken("pixel data is truncated.");
          unit = static_cast<std::uint16_t>((static_cast<unsigned char>(pixel_data[pixel_at]) << 8) |
                                            static_cast<unsigned char>(pixel_data[pixel_at + 1]));
          pixel_at += 2;
        } else {
          // Every nonzero nibble points left, up or both, so its source is already decoded. Nibble
          // 5 is {1,1}: one unit left and one line up.
          const int from_u = u - kCopyFrom[nibble][0], from_y = y - kCopyFrom[nibble][1];
          if (from_u < 0 || from_y < 0) Broken("flag points outside the image.");
          unit = units[static_cast<std::size_t>(from_y) * units_per_line + from_u];
        }
      }
    }
  }
  // The cells hold palette indices, not colours.
  Bitmap picture(width, height, colours256 ? 8 : 4, 0);
  picture.SetPalette(std::move(palette));
  for (int y = 0; y < height; ++y) {
    std::uint32_t* cells = picture.Row(y);
    for (int u = 0; u < units_per_line; ++u) {
      const std::uint16_t unit = units[static_cast<std::size_t>(y) * units_per_line + u];
      if (colours256) {
        // At 256 colours a unit is two pixels, the high byte on the left.
        cells[2 * u] = unit >> 8;
        cells[2 * u + 1] = unit & 0xFF;
      } else {
        // At 16 colours a unit is four pixels, highest nibble first: 0x12AB gives 1, 2, 10, 11.
        for (int p = 0; p < 4; ++p) cells[4 * u + p] = (unit >> (12 - 4 * p)) & 15;
      }
    }
  }
  return picture;
}

std::string EncodeMag(const Bitmap& source, const MagInfo& info) {
  if (source.Empty()) throw ImageFormatError("MAG invaild operation:not have DIB");
  // A 1-bit picture becomes 4-bit, and any depth other than 4 or 8 becomes 8-bit. 4- and 8-bit
  // pictures are copied as they are.
  const Bitmap picture = source.Bits() == 4 || source.Bits() == 8 ? source : source.ConvertedTo(source.Bits() == 1 ? 4 : 8);
  const bool colours256 = picture.Bits() == 8;
  const int group = colours256 ? 4 : 8;
  // Rounded up to whole groups: 21 pixels at 16 colours become 24.
  const int width = (picture.Width() + group - 1) / group * group, height = picture.Height();
  const int flag_bytes = width / group, units_per_line = 2 * flag_bytes;
  // The picture as units, padded on the right with index 0.
  Units units(static_cast<std::size_t>(units_per_line) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y)
    for (int u = 0; u < units_per_line; ++u) {
      std::uint16_t unit = 0;
      const int per_unit = colours256 ? 2 : 4, bits = colours256 ? 8 : 4;
      // Packs pixels high first, the inverse of the decoder's split.
      for (int p = 0; p < per_unit; ++p) {
        const int x = u * per_unit + p;
        // Padding columns past the picture's width take index 0.
        const std::uint32_t index = x < picture.Width() ? picture.Row(y)[x] : 0;
        unit = static_cast<std::uint16_t>((unit << bits) | index);
      }
      units[static_cast<std::size_t>(y) * units_per_line + u] = unit;
    }
  auto unit_at = [&](int u, int y) { return units[static_cast<std::size_t>(y) * units_per_line + u]; };
  // A nibble can be used only when its source unit is inside the picture and equal to this one.
  auto matches = [&](int nibble, int u, int y) {
    const int from_u = u - kCopyFrom[nibble][0], from_y = y - kCopyFrom[nibble][1];
    return from_u >= 0 && from_y >= 0 && unit_at(from_u, from_y) == unit_at(u, y);
  };
  // The nibbles chosen on the line above. Reusing one keeps the flag byte unchanged, so the unit
  // costs no flag-B byte.
  std::vector<int> previous_nibbles(static_cast<std::size_t>(units_per_line), 0);
  std::vector<unsigned char> previous_flags(static_cast<std::size_t>(flag_bytes), 0);
  const std::size_t flag_a_bits = static_cast<std::size_t>(flag_bytes) * static_cast<std::size_t>(height);
  // One flag-A bit per flag byte per line, rounded up to bytes and then to an even count. 15 bits
  // give 2 bytes; 17 bits give 3, padded to 4.
  std::size_t flag_a_size = (flag_a_bits + 7) / 8;
  flag_a_size += flag_a_size % 2;
  std::string flag_a(flag_a_size, '\0'), flag_b, pixels;
  std::size_t a_bit = 0;
  for (int y = 0; y < height; ++y) {
    std::vector<int> nibbles(static_cast<std::size_t>(units_per_line), 0);
    for (int u = 0; u < units_per_line; ++u) {
      // The previous nibble is tried first, then the first of 1 to 15 that matches. 0 means the
      // unit is stored as new pixel bytes.
      int chosen = previous_nibbles[u] != 0 && matches(previous_nibbles[u], u, y) ? previous_nibbles[u] : 0;
      for (int k = 1; k < 16 && chosen == 0; ++k)
        if (matches(k, u, y)) chosen = k;
      if (chosen == 0) {
        // Only unmatched units add pixel data, high byte first, as the decoder reads them.
        pixels += static_cast<char>(unit_at(u, y) >> 8);
        pixels += static_cast<char>(unit_at(u, y) & 0xFF);
      }
      nibbles[u] = chosen;
    }
    for (int i = 0; i < flag_bytes; ++i) {
      const auto flag = static_cast<unsigned char>((nibbles[2 * i] << 4) | nibbles[2 * i + 1]);
      // The XOR with the line above is what the decoder XORs back. Only a nonzero change sets a
      // flag-A bit and adds a flag-B byte.
      const auto change = static_cast<unsigned char>(flag ^ previous_flags[i]);
      if (change) {
        // The bit is placed most significant first, matching the decoder's 7 - a_bit % 8.
        flag_a[a_bit / 8] = static_cast<char>(flag_a[a_bit / 8] | (0x80 >> (a_bit % 8)));
        flag_b += static_cast<char>(change);
      }
      ++a_bit;
      previous_flags[i] = flag;
    }
    previous_nibbles = std::move(nibbles);
  }
  const int colours = colours256 ? 256 : 16;
  // The file starts with 32 fixed bytes: signature (8), 4 bytes, user field (18, cut or padded
  // with spaces) and 2 spaces. The comment and the 0x1A follow.
  std::string out(kSignature);
  out += "Tnwq";
  std::string user = info.user.substr(0, 18);
  user.resize(18, ' ');
  out += user;
  out += "  ";
  std::string comment = info.comment;
  // The comment is padded to an even length.
  if (comment.size() % 2) comment += ' ';
  out += comment;
  out += '\x1A';
  // Counted from the byte after the 0x1A: 32 header bytes, then 3 palette bytes per colour. Flag A
  // therefore starts at 80 for 16 colours and 800 for 256.
  const std::uint32_t flag_a_at = 32 + 3 * colours;
  const auto flag_b_at = static_cast<std::uint32_t>(flag_a_at + flag_a.size());
  const auto pixels_at = static_cast<std::uint32_t>(flag_b_at + flag_b.size());
  // Three zero bytes put the mode byte at header offset 3, where the decoder reads it.
  out += '\0';
  out += '\0';
  out += '\0';
  out += static_cast<char>((colours256 ? 0x80 : 0) | (info.lines200 ? 1 : 0));
  WriteLe(out, static_cast<std::uint32_t>(info.start_x), 2);
  WriteLe(out, static_cast<std::uint32_t>(info.start_y), 2);
  // End coordinates are start + size - 1, the inverse of the decoder's height and width.
  WriteLe(out, static_cast<std::uint32_t>(info.start_x + width - 1), 2);
  WriteLe(out, static_cast<std::uint32_t>(info.start_y + height - 1), 2);
  WriteLe(out, flag_a_at, 4);
  WriteLe(out, flag_b_at, 4);
  WriteLe(out, static_cast<std::uint32_t>(flag_b.size()), 4);
  WriteLe(out, pixels_at, 4);
  WriteLe(out, static_cast<std::uint32_t>(pixels.size()), 4);
  for (int i = 0; i < colours; ++i) {
    // Palette slots past the picture's own palette are written as 0, in green, red, blue order.
    const Rgb colour = i < static_cast<int>(picture.Palette().size()) ? picture.Palette()[i] : 0;
    out += static_cast<char>(GreenOf(colour));
    out += static_cast<char>(RedOf(colour));
    out += static_cast<char>(BlueOf(colour));
  }
  // The order matches the offsets written above: palette, then flag A, flag B and pixels.
  return out + flag_a + flag_b + pixels;
}

}  // namespace sora
