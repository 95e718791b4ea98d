// Loading and saving pictures: the extension chooses the codec; errors carry the codec's reason.
#include "gui/graphics/picture_files.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/half_width.hpp"
#include "core/words/value.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/executable_icons.hpp"
#include "gui/graphics/image_codecs.hpp"
#include "gui/graphics/mag_codec.hpp"
#include "gui/graphics/mothership_surface.hpp"
#include "gui/graphics/pixbuf_codec.hpp"
#include "gui/parts/part_files.hpp"
#include "gui/parts/part_pictures.hpp"

namespace sora {

namespace {

// The extension of a name, lower-cased ASCII, with its dot ("" when none).
std::string LowerExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("/\\");
  if (dot == name.npos || (slash != name.npos && dot < slash)) return {};
  std::string extension(name.substr(dot));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

// No picture file is larger than this; a bigger file is refused rather
// than read into memory whole.
constexpr long kMaxPictureFileBytes = 1L << 30;

// Read straight into one buffer of the file's size (pictures run to tens of
// megabytes, so an extra copy shows).
std::optional<std::string> ReadWholeFile(const std::string& native) {
  std::FILE* file = std::fopen(native.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char chunk[1 << 16];
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long length = std::ftell(file);
    if (length > kMaxPictureFileBytes) {
      std::fclose(file);
      return std::nullopt;
    }
    if (length > 0) bytes.reserve(static_cast<std::size_t>(length));
    std::rewind(file);
  }
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= std::size_t{kMaxPictureFileBytes})
    bytes.append(chunk, got);
  const bool failed = std::ferror(file) != 0 || bytes.size() > std::size_t{kMaxPictureFileBytes};
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

Bitmap DecodeByExtension(std::string_view extension, std::string_view bytes) {
  if (extension == ".bmp") return DecodeBmp(bytes);
  if (extension == ".ico") return DecodeIco(bytes);
  if (extension == ".jpg" || extension == ".jpeg") return DecodeJpeg(bytes);
  if (extension == ".png") return DecodePng(bytes);
  if (extension == ".mag") return DecodeMag(bytes);
  // An executable shows its first icon (a Linux program carries none).
  return DecodeIco(IconFileFrom(bytes, 0));
}

}  // namespace

std::string ReadPictureFile(std::string_view name) {
  std::optional<std::string> bytes = ReadWholeFile(ToNativePath(name));
  if (!bytes) throw std::runtime_error(Format(msg::kImageFileUnreadable, name));
  return std::move(*bytes);
}

Bitmap LoadPicture(TfrmSora& form, std::string_view name) {
  const std::string extension = LowerExtension(name);
  if (extension.empty()) {
    // A part's picture: an image part's or a form's; no such part gives an
    // empty picture, a part of another kind holds none to give.
    const std::string part = TConvToHalf::ToHalfText(name);
    switch (PictureHolderOf(form, part)) {
      case PictureHolder::None: return Bitmap();
      case PictureHolder::Other: throw std::runtime_error(Format(msg::kCannotLoadAsImage, name));
      case PictureHolder::Image: break;
    }
    return PartPicture(form, part);
  }
  static const std::string_view kKnown[] = {".bmp", ".ico", ".jpg", ".jpeg", ".png", ".mag", ".exe"};
  if (std::find(std::begin(kKnown), std::end(kKnown), extension) == std::end(kKnown)) {
    // The further formats, where a reader for them is installed.
    if (!PixbufReads(extension))
      throw std::runtime_error(Format(msg::kImageUnreadable, name) + std::string(msg::kUnsupportedFileFormat));
    const std::string bytes = ReadPictureFile(name);
    try {
      return DecodeWithPixbuf(extension, bytes);
    } catch (const ImageFormatError&) {
      throw std::runtime_error(Format(msg::kImageUnreadable, name) + std::string(msg::kImageDecoderFailed));
    }
  }
  const std::string bytes = ReadPictureFile(name);
  try {
    return DecodeByExtension(extension, bytes);
  } catch (const ImageFormatError& error) {
    throw std::runtime_error(Format(msg::kImageFileUnreadable, name) + error.what());
  }
}

bool SavePicture(TfrmSora& form, std::string_view file, const Bitmap& picture) {
  if (SecurityCheck(form, file, Format(msg::kConfirmSaveImage, file))) return false;  // refused
  const std::string extension = LowerExtension(file);
  std::string bytes;
  try {
    if (extension == ".bmp") {
      bytes = EncodeBmp(picture);
    } else if (extension == ".jpg" || extension == ".jpeg") {
      const long double quality = StrToValue(form.Base().Words.ValueOf("JPEG圧縮率"_sj));
      if (!(quality >= 1 && quality <= 100)) throw ImageFormatError("JPEG quality must be 1 to 100");
      bytes = EncodeJpeg(picture, static_cast<int>(quality));
    } else if (extension == ".png") {
      bytes = EncodePng(picture);
    } else if (extension == ".mag") {
      bytes = EncodeMag(picture);
    } else if (extension == ".ico") {
      bytes = EncodeIco(picture);
    } else {
      throw std::runtime_error(Format(msg::kUnsupportedImageFile, extension));
    }
  } catch (const ImageFormatError& error) {
    throw std::runtime_error(Format(msg::kFileAccessFailed, file) + error.what());
  }
  if (!ReplacePartFile(file, bytes)) throw std::runtime_error(Format(msg::kFileAccessFailed, file));
  return true;
}

}  // namespace sora
