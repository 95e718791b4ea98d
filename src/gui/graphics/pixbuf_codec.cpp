// The further formats through gdk-pixbuf: one loader per format, fed from memory, with a size limit.
#include "gui/graphics/pixbuf_codec.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <memory>

#include "gui/graphics/image_codecs.hpp"

namespace sora {

namespace {

// The formats read this way, by the loader's name.  Others that gdk-pixbuf
// may have (SVG, XPM, …) are left out: each loader is more code that reads
// untrusted bytes, and scripts only expect the usual picture formats.
constexpr const char* kFormats[] = {"gif", "tiff", "webp"};

template <class T>
struct GObjectUnref {
  void operator()(T* object) const { g_object_unref(object); }
};

// The installed format whose extensions include the extension (without
// its dot), or nullptr.
GdkPixbufFormat* FormatFor(std::string_view extension) {
  if (extension.starts_with('.')) extension.remove_prefix(1);
  GdkPixbufFormat* found = nullptr;
  GSList* formats = gdk_pixbuf_get_formats();
  for (GSList* item = formats; item && !found; item = item->next) {
    auto* format = static_cast<GdkPixbufFormat*>(item->data);
    gchar* name = gdk_pixbuf_format_get_name(format);
    bool wanted = false;
    for (const char* known : kFormats) wanted = wanted || std::string_view(name) == known;
    g_free(name);
    if (!wanted) continue;
    gchar** extensions = gdk_pixbuf_format_get_extensions(format);
    for (gchar** e = extensions; *e && !found; ++e)
      if (std::string_view(*e) == extension) found = format;
    g_strfreev(extensions);
  }
  g_slist_free(formats);
  return found;
}

// Refuses a picture too large before its pixels are allocated: the loader
// is told to scale it to one pixel and the size is remembered.
void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer too_big) {
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxImagePixels) {
    *static_cast<bool*>(too_big) = true;
    gdk_pixbuf_loader_set_size(loader, 1, 1);
  }
}

std::string TakeMessage(GError* error, const char* fallback) {
  std::string message = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return message;
}

// The WebP loader decodes what it has and keeps quiet about the rest, so a
// cut file is caught by its RIFF length: the bytes after the 8-byte header.
void CheckRiffLength(std::string_view bytes) {
  if (bytes.size() < 12) throw ImageFormatError("damaged file");
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
  const std::uint32_t length = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
  if (bytes.size() - 8 < length) throw ImageFormatError("file cut short");
}

}  // namespace

bool PixbufReads(std::string_view extension) { return FormatFor(extension) != nullptr; }

std::string PixbufPatterns() {
  std::string patterns;
  for (const char* name : kFormats) {
    GSList* formats = gdk_pixbuf_get_formats();
    for (GSList* item = formats; item; item = item->next) {
      auto* format = static_cast<GdkPixbufFormat*>(item->data);
      gchar* format_name = gdk_pixbuf_format_get_name(format);
      const bool same = std::string_view(format_name) == name;
      g_free(format_name);
      if (!same) continue;
      gchar** extensions = gdk_pixbuf_format_get_extensions(format);
      for (gchar** e = extensions; *e; ++e) {
        std::string pattern = std::string("*.") + *e + ";";
        for (char& c : pattern)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        patterns += pattern;
      }
      g_strfreev(extensions);
    }
    g_slist_free(formats);
  }
  return patterns;
}

Bitmap DecodeWithPixbuf(std::string_view extension, std::string_view bytes) {
  GdkPixbufFormat* format = FormatFor(extension);
  if (!format) throw ImageFormatError("no reader for " + std::string(extension));
  gchar* name = gdk_pixbuf_format_get_name(format);
  if (std::string_view(name) == "webp") {
    try {
      CheckRiffLength(bytes);
    } catch (...) {
      g_free(name);
      throw;
    }
  }
  GError* error = nullptr;
  std::unique_ptr<GdkPixbufLoader, GObjectUnref<GdkPixbufLoader>> loader(gdk_pixbuf_loader_new_with_type(name, &error));
  g_free(name);
  if (!loader) throw ImageFormatError(TakeMessage(error, "no loader"));
  bool too_big = false;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(OnSizePrepared), &too_big);
  const bool written = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                                               bytes.size(), &error);
  // The loader must be closed even after a failed write.
  GError* close_error = nullptr;
  const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &close_error : nullptr);
  if (!written) throw ImageFormatError(TakeMessage(error, "damaged file"));
  if (!closed) throw ImageFormatError(TakeMessage(close_error, "damaged file"));
  if (too_big) throw ImageFormatError("picture too large");
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());  // owned by the loader
  if (!pixbuf || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
    throw ImageFormatError("damaged file");
  const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  if (channels < (alpha ? 4 : 3)) throw ImageFormatError("damaged file");
  CheckImageSize(width, height);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  Bitmap picture(width, height, 24, 0);
  for (int y = 0; y < height; ++y) {
    const guchar* in = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint32_t* out = picture.Row(y);
    for (int x = 0; x < width; ++x, in += channels) {
      const int a = alpha ? in[3] : 255;
      auto over_white = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
      out[x] = MakeRgb(over_white(in[0]), over_white(in[1]), over_white(in[2]));
    }
  }
  return picture;
}

}  // namespace sora
