// JPEG files through libjpeg, its errors turned into exceptions at one jump target.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "gui/graphics/image_codecs.hpp"

namespace sora {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return.  It jumps back to the decoder or encoder function, which then
// cleans up and throws; only libjpeg's own C frames are skipped by the jump.
struct JpegError {
  // manager must stay the first member: libjpeg keeps only the address stored in info->err, and
  // ErrorExit casts that address back to the whole JpegError.
  jpeg_error_mgr manager;
  // Set by setjmp in DecodeJpeg or EncodeJpeg before any libjpeg call that can fail. ErrorExit
  // jumps back to it.
  std::jmp_buf jump;
  // Filled by format_message just before the jump. It becomes the text of the ImageFormatError.
  char message[JMSG_LENGTH_MAX];
};

// Installed as error_exit. It formats libjpeg's message into the JpegError, then longjmps with 1,
// so the caller's setjmp returns nonzero and takes its cleanup branch.
void ErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// Installed as output_message, so libjpeg's warnings and trace messages are dropped instead of
// printed.
void NoOutput(j_common_ptr) {}

// Copies one decoded scanline into the bitmap. One sample per pixel is greyscale and is repeated
// into red, green and blue; otherwise the first three samples are read as RGB. With 3 components,
// pixel x=2 reads row[6..8].
void FillRow(Bitmap& picture, int y, const JSAMPLE* row, int components) {
  std::uint32_t* cells = picture.Row(y);
  for (int x = 0; x < picture.Width(); ++x) {
    const JSAMPLE* pixel = row + x * components;
    cells[x] = components == 1 ? MakeRgb(pixel[0], pixel[0], pixel[0]) : MakeRgb(pixel[0], pixel[1], pixel[2]);
  }
}

}  // namespace

// Order of steps: error handling, header, start, size check, then one scanline at a time through a
// reused buffer into FillRow.
Bitmap DecodeJpeg(std::string_view bytes) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = ErrorExit;
  error.manager.output_message = NoOutput;
  // Declared before setjmp so that they are already in scope at the point the jump returns to.
  Bitmap picture;
  std::vector<JSAMPLE> row;
  // setjmp returns 0 on the first pass. It returns nonzero only when ErrorExit jumps back from one
  // of the libjpeg calls below; the struct is then destroyed and libjpeg's message is thrown.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    throw ImageFormatError(error.message);
  }
  // Created after setjmp, so a failure here also lands in the cleanup branch.
  jpeg_create_decompress(&info);
  // Decodes straight from the caller's bytes, which stay alive for the whole call.
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  // TRUE demands an image; a stream holding only tables fails through ErrorExit.
  jpeg_read_header(&info, TRUE);
  // Every source that is not greyscale is asked for RGB output, so FillRow gets either one sample
  // or RGB triples per pixel.
  if (info.jpeg_color_space != JCS_GRAYSCALE) info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // CheckImageSize reports by C++ exception rather than through ErrorExit, so the decompressor is
  // destroyed here before rethrowing.
  try {
    CheckImageSize(info.output_width, info.output_height);
  } catch (...) {
    jpeg_destroy_decompress(&info);
    throw;
  }
  // The fill value does not matter: FillRow writes every pixel of every row.
  picture = Bitmap(static_cast<int>(info.output_width), static_cast<int>(info.output_height), 24, 0);
  // Sized in size_t so the product cannot overflow int. A 640-pixel RGB row needs 1920 samples.
  row.resize(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(info.output_components));
  while (info.output_scanline < info.output_height) {
    JSAMPLE* rows[] = {row.data()};
    // Taken before the read, because jpeg_read_scanlines advances output_scanline past this row.
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, rows, 1);
    FillRow(picture, y, row.data(), info.output_components);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

// An empty picture is refused before libjpeg is touched. quality goes unchanged to
// jpeg_set_quality.
std::string EncodeJpeg(const Bitmap& picture, int quality) {
  if (picture.Empty()) throw ImageFormatError("JPEG image is empty");
  jpeg_compress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = ErrorExit;
  error.manager.output_message = NoOutput;
  // libjpeg's memory destination allocates and grows this buffer. It is released with std::free on
  // both the error path and the success path.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // One RGB row, reused for every scanline.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.Width()) * 3);
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    throw ImageFormatError(error.message);
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.Width());
  info.image_height = static_cast<JDIMENSION>(picture.Height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Must come after in_color_space is set, because jpeg_set_defaults chooses the JPEG colour space
  // from it.
  jpeg_set_defaults(&info);
  // TRUE keeps the quantisation tables within the baseline range.
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Read before jpeg_write_scanlines advances next_scanline.
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < picture.Width(); ++x) {
      // ColourAt gives the RGB value at any bitmap depth, so paletted pictures are encoded by
      // their colours.
      const Rgb colour = picture.ColourAt(x, y);
      row[3 * x] = static_cast<JSAMPLE>(RedOf(colour));
      row[3 * x + 1] = static_cast<JSAMPLE>(GreenOf(colour));
      row[3 * x + 2] = static_cast<JSAMPLE>(BlueOf(colour));
    }
    JSAMPLE* rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Only after finishing are buffer and size final.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Copied into the string before the libjpeg-allocated buffer is freed.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

}  // namespace sora
