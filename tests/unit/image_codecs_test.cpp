// Image file formats: round trips, hand-made files decoded to known pixels, damaged files refused.
#include <gtest/gtest.h>

#include <string>

#include "gui/graphics/image_codecs.hpp"
#include "gui/graphics/mag_codec.hpp"

namespace sora {
namespace {

// A picture whose every pixel differs from its neighbours: index or colour
// from the position.
Bitmap Pattern(int width, int height, int bits) {
  Bitmap picture(width, height, bits, 0);
  if (picture.Paletted()) {
    std::vector<Rgb> palette;
    for (int i = 0; i < (1 << bits); ++i) palette.push_back(MakeRgb(i * 37 % 256, i * 91 % 256, 255 - i));
    picture.SetPalette(palette);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.Row(y)[x] = picture.Paletted() ? static_cast<std::uint32_t>((x * 3 + y * 5) % (1 << bits))
                                             : MakeRgb(x * 40 % 256, y * 60 % 256, (x + y) * 17 % 256);
  return picture;
}

void ExpectSameColours(const Bitmap& expected, const Bitmap& actual) {
  ASSERT_EQ(expected.Width(), actual.Width());
  ASSERT_EQ(expected.Height(), actual.Height());
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      ASSERT_EQ(expected.ColourAt(x, y), actual.ColourAt(x, y)) << "at " << x << "," << y;
}

TEST(ImageCodecs, LosslessFormatsKeepPixelsAndDepth) {
  struct Case {
    const char* format;
    std::string (*encode)(const Bitmap&);
    Bitmap (*decode)(std::string_view);
  };
  const Case formats[] = {{"bmp", EncodeBmp, DecodeBmp},
                          {"png", EncodePng, DecodePng},
                          {"ico", EncodeIco, DecodeIco}};
  // Odd widths exercise the row padding and the packing of 1- and 4-bit rows.
  const int sizes[][2] = {{1, 1}, {3, 2}, {9, 5}, {13, 7}, {32, 3}};
  for (const Case& format : formats)
    for (int bits : {1, 4, 8, 24, 32})
      for (const auto& size : sizes) {
        SCOPED_TRACE(std::string(format.format) + " " + std::to_string(bits) + " bits " + std::to_string(size[0]) +
                     "x" + std::to_string(size[1]));
        const Bitmap original = Pattern(size[0], size[1], bits);
        const Bitmap loaded = format.decode(format.encode(original));
        ExpectSameColours(original, loaded);
        if (format.encode == EncodeBmp) {
          EXPECT_EQ(loaded.Bits(), bits);
        }
        if (format.encode == EncodePng) {
          EXPECT_EQ(loaded.Paletted(), original.Paletted());
        }
      }
}

TEST(ImageCodecs, JpegKeepsColoursClose) {
  Bitmap original(16, 16, 24, MakeRgb(200, 100, 50));
  for (int quality : {100, 50}) {
    SCOPED_TRACE(quality);
    const Bitmap loaded = DecodeJpeg(EncodeJpeg(original, quality));
    ASSERT_EQ(loaded.Width(), 16);
    const Rgb colour = loaded.ColourAt(8, 8);
    EXPECT_NEAR(RedOf(colour), 200, 4);
    EXPECT_NEAR(GreenOf(colour), 100, 4);
    EXPECT_NEAR(BlueOf(colour), 50, 4);
  }
  // A lower quality makes a smaller file of a detailed picture.
  const Bitmap detailed = Pattern(64, 64, 24);
  EXPECT_LT(EncodeJpeg(detailed, 1).size(), EncodeJpeg(detailed, 100).size());
}

TEST(ImageCodecs, BmpFixtureWithRowPadding) {
  // 3 × 2, 24 bits, bottom-up: each row is 9 bytes of pixels plus 3 of padding.
  std::string file = "BM";
  auto le = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) file += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  le(14 + 40 + 24, 4), le(0, 4), le(54, 4);
  le(40, 4), le(3, 4), le(2, 4), le(1, 2), le(24, 2), le(0, 4), le(24, 4), le(0, 4), le(0, 4), le(0, 4), le(0, 4);
  // Bottom row: blue, green, red pixels (bytes in blue, green, red order).
  file += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00", 12);
  // Top row: white, black, grey.
  file += std::string("\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80\x00\x00\x00", 12);
  const Bitmap picture = DecodeBmp(file);
  const Rgb expected[2][3] = {{0xFFFFFF, 0x000000, 0x808080}, {0x0000FF, 0x00FF00, 0xFF0000}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(picture.ColourAt(x, y), expected[y][x]);
    }
}

// A MAG file laid out by hand: 16 colours, 8 × 2.  Line 0 takes both units
// from the pixel data (flag byte 0x00); line 1 copies both from the line
// above (nibble 4), which flag A marks as a change and flag B holds (0x44).
std::string HandMadeMag() {
  std::string file = "MAKI02  TEST";
  file += std::string(18, 'u') + "  ";
  file += "hi";
  file += '\x1A';
  auto le = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) file += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  file += std::string(4, '\0');        // machine, flags, screen mode 16 colours
  le(0, 2), le(0, 2), le(7, 2), le(1, 2);  // start X, start Y, end X, end Y
  le(80, 4), le(82, 4), le(1, 4), le(83, 4), le(4, 4);
  for (int i = 0; i < 16; ++i) {  // green, red, blue
    file += static_cast<char>(i * 16);
    file += static_cast<char>(i * 8);
    file += static_cast<char>(i);
  }
  file += std::string("\x40\x00", 2);  // flag A: bits 0, 1
  file += '\x44';                      // flag B
  file += "\x12\x34\x56\x78";          // pixels 1 … 8
  return file;
}

TEST(MagCodec, DecodesHandMadeFile) {
  MagInfo info;
  const Bitmap picture = DecodeMag(HandMadeMag(), &info);
  ASSERT_EQ(picture.Width(), 8);
  ASSERT_EQ(picture.Height(), 2);
  EXPECT_EQ(picture.Bits(), 4);
  EXPECT_EQ(info.comment, "hi");
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(picture.Row(y)[x], static_cast<std::uint32_t>(x + 1));
      EXPECT_EQ(picture.ColourAt(x, y), MakeRgb((x + 1) * 8, (x + 1) * 16, x + 1));
    }
}

TEST(MagCodec, RoundTripsPixelsPaletteAndBytes) {
  for (int bits : {1, 4, 8, 24}) {
    SCOPED_TRACE(bits);
    // Repeats give the copy nibbles work; width 24 is a whole number of groups.
    Bitmap original = Pattern(24, 20, bits);
    for (int y = 10; y < 20; ++y)
      for (int x = 0; x < 24; ++x) original.Row(y)[x] = original.Row(y - 10)[x % 8];
    const std::string file = EncodeMag(original);
    MagInfo info;
    const Bitmap loaded = DecodeMag(file, &info);
    ExpectSameColours(original, loaded);
    EXPECT_EQ(EncodeMag(loaded, info), file);
    if (bits == 4) {
      EXPECT_EQ(loaded.Palette(), original.Palette());
      EXPECT_EQ(loaded.Bits(), 4);
    }
  }
}

TEST(MagCodec, PadsOddWidths) {
  const Bitmap original = Pattern(5, 3, 4);
  const Bitmap loaded = DecodeMag(EncodeMag(original));
  ASSERT_EQ(loaded.Width(), 8);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(loaded.ColourAt(x, 2), original.ColourAt(x, 2));
}

TEST(ImageCodecs, DamagedFilesAreRefused) {
  const Bitmap picture = Pattern(17, 9, 8);
  struct Case {
    const char* format;
    std::string file;
    Bitmap (*decode)(std::string_view);
  };
  const Case cases[] = {{"bmp", EncodeBmp(picture), DecodeBmp},
                        {"png", EncodePng(picture), DecodePng},
                        {"ico", EncodeIco(picture), DecodeIco},
                        {"mag", EncodeMag(picture), [](std::string_view bytes) { return DecodeMag(bytes); }}};
  for (const Case& c : cases) {
    // Cut short anywhere before the end: a clear error, never a crash.
    for (std::size_t length : {std::size_t{0}, std::size_t{5}, std::size_t{30}, c.file.size() / 2, c.file.size() * 3 / 4}) {
      SCOPED_TRACE(std::string(c.format) + " cut at " + std::to_string(length));
      EXPECT_THROW(c.decode(c.file.substr(0, length)), ImageFormatError);
    }
  }
  EXPECT_THROW(DecodeJpeg("\xFF\xD8\xFF"), ImageFormatError);
  EXPECT_THROW(DecodeJpeg("not a jpeg"), ImageFormatError);
  try {
    DecodeMag("MAKI01  xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    FAIL() << "no error";
  } catch (const ImageFormatError& error) {
    EXPECT_STREQ(error.what(), "MAG image error:is not MAG.");
  }
  // A copy nibble that points left of the first unit.
  std::string bad = HandMadeMag();
  bad[bad.size() - 6] = '\x80';  // flag A: the first flag byte changes
  bad[bad.size() - 5] = '\x00';
  bad[bad.size() - 4] = '\x10';  // flag B: nibble 1 in the first unit
  EXPECT_THROW(DecodeMag(bad), ImageFormatError);
}

TEST(ImageCodecs, EveryDamagedByteIsSurvived) {
  // Each byte of small files set to 0xFF in turn: decoding may succeed or
  // fail with the format error, but must stay inside its buffers (the
  // sanitizer build checks that).
  const Bitmap picture = Pattern(6, 4, 4);
  const std::pair<std::string, Bitmap (*)(std::string_view)> files[] = {
      {EncodeBmp(picture), DecodeBmp},
      {EncodeIco(picture), DecodeIco},
      {EncodeMag(picture), [](std::string_view bytes) { return DecodeMag(bytes); }}};
  for (const auto& [file, decode] : files)
    for (std::size_t i = 0; i < file.size(); ++i) {
      std::string damaged = file;
      damaged[i] = '\xFF';
      try {
        decode(damaged);
      } catch (const ImageFormatError&) {
      }
    }
}

}  // namespace
}  // namespace sora
