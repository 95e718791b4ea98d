// The further formats read through the system's loaders: known pixels, damaged files refused.
#include <gtest/gtest.h>

#include <string>

#include "gui/graphics/image_codecs.hpp"
#include "gui/graphics/pixbuf_codec.hpp"

namespace sora {
namespace {

// Reads two hex digits per byte; because the loop needs i + 1 < size, an odd trailing digit is
// dropped.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// The same 3 × 2 picture in each format: red, green, blue / white, black, grey.
struct Fixture {
  const char* extension;
  const char* hex;
};
// The GIF, WebP and TIFF bytes each encode the same 3 × 2 picture described above.
const Fixture kFixtures[] = {
    {".gif",
     "47494638376103000200820000ffffff80808000ff00ff00000000ff0000000000000000002c00000000030002000008090007082000a0"
     "408080003b"},
    {".webp",
     "5249464638000000574542505650384c2b0000002f024000002f20102048576e43405074dd7202018274e5e63f406c726c152848db80c5dd"
     "53b288fec7d50100"},
    {".tif",
     "49492a00080000000a0000010400010000000300000001010400010000000200000002010300030000008600000003010300010000000100"
     "000006010300010000000200000011010400010000008c0000001501030001000000030000001601040001000000020000001701040001"
     "000000120000001c010300010000000100000000000000080008000800ff000000ff000000ffffffff000000808080"},
};

// Each extension must have a loader, and the decoded picture must be 3 × 2 with ColourAt giving
// 0xRRGGBB values that equal the expected row-by-row colours.
TEST(PixbufCodec, ReadsKnownPixels) {
  const Rgb expected[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};
  for (const Fixture& fixture : kFixtures) {
    SCOPED_TRACE(fixture.extension);
    ASSERT_TRUE(PixbufReads(fixture.extension));
    const Bitmap picture = DecodeWithPixbuf(fixture.extension, FromHex(fixture.hex));
    ASSERT_EQ(picture.Width(), 3);
    ASSERT_EQ(picture.Height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.ColourAt(x, y), expected[y][x]) << x << "," << y;
  }
  EXPECT_FALSE(PixbufReads(".svg"));  // other loaders are not used
  EXPECT_FALSE(PixbufReads(".txt"));
  // The pattern list names extensions in upper case with a ";" after each, so "*.GIF;" is searched
  // for literally.
  EXPECT_NE(PixbufPatterns().find("*.GIF;"), std::string::npos);
}

// Truncating to 0, 4 or 20 bytes, or to half the file, must raise ImageFormatError rather than
// return a partial picture.
TEST(PixbufCodec, DamagedFilesAreRefused) {
  for (const Fixture& fixture : kFixtures) {
    const std::string file = FromHex(fixture.hex);
    for (std::size_t length : {std::size_t{0}, std::size_t{4}, std::size_t{20}, file.size() / 2}) {
      SCOPED_TRACE(std::string(fixture.extension) + " cut at " + std::to_string(length));
      EXPECT_THROW(DecodeWithPixbuf(fixture.extension, file.substr(0, length)), ImageFormatError);
    }
    // The extension chooses the reader, whatever the bytes are.
    const char* other = std::string_view(fixture.extension) == ".gif" ? ".tif" : ".gif";
    SCOPED_TRACE(std::string(fixture.extension) + " read as " + other);
    EXPECT_THROW(DecodeWithPixbuf(other, file), ImageFormatError);
  }
}

}  // namespace
}  // namespace sora
