// Shift-JIS <-> UTF-8 through glibc iconv, with the few bytes it rejects mapped here.
#include "base/encoding.hpp"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "base/sjis.hpp"

namespace sora {
namespace {

// iconv handles are costly to open; one per direction lives for the process.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of input as possible, appending to out.  Returns the
  // number of input bytes consumed; stops at the first sequence iconv rejects.
  std::size_t Convert(std::string_view input, std::string& out) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char buffer[4096];
    while (in_left > 0) {
      char* dest = buffer;
      std::size_t dest_left = sizeof buffer;
      const std::size_t rc = iconv(handle_, &in, &in_left, &dest, &dest_left);
      out.append(buffer, dest - buffer);
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return input.size() - in_left;
  }

 private:
  iconv_t handle_;
};

Converter& ToUtf8() {
  static Converter converter("UTF-8", "CP932");
  return converter;
}
Converter& ToSjis() {
  static Converter converter("CP932", "UTF-8");
  return converter;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The single bytes iconv's CP932 table leaves out, and their code points.
int SpecialSingleByte(unsigned char byte) {
  switch (byte) {
    case 0x80: return 0x0080;
    case 0xA0: return 0xF8F0;
    case 0xFD: return 0xF8F1;
    case 0xFE: return 0xF8F2;
    case 0xFF: return 0xF8F3;
    default: return -1;
  }
}

constexpr std::uint32_t kUndecodable = 0x30FB;  // KATAKANA MIDDLE DOT

// Length of the well-formed UTF-8 sequence at pos, or 0 when malformed.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t pos, std::uint32_t* cp_out) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    if (cp_out) *cp_out = b0;
    return 1;
  }
  std::size_t length;
  std::uint32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; cp = b0 & 0x1F; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { length = 3; cp = b0 & 0x0F; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { length = 4; cp = b0 & 0x07; }
  else return 0;
  if (pos + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[pos + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (cp_out) *cp_out = cp;
  return length;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 2);
  std::size_t pos = 0;
  while (pos < sjis.size()) {
    // Hand iconv the longest run free of the bytes it cannot take.
    std::size_t run_end = pos;
    while (run_end < sjis.size() && SpecialSingleByte(static_cast<unsigned char>(sjis[run_end])) < 0)
      run_end += CharLengthAt(sjis, run_end);
    if (run_end > sjis.size()) run_end = sjis.size();
    while (pos < run_end) {
      pos += ToUtf8().Convert(sjis.substr(pos, run_end - pos), out);
      if (pos < run_end) {
        AppendUtf8(out, kUndecodable);
        pos += CharLengthAt(sjis, pos);
      }
    }
    if (pos < sjis.size()) {
      AppendUtf8(out, static_cast<std::uint32_t>(SpecialSingleByte(static_cast<unsigned char>(sjis[pos]))));
      ++pos;
    }
  }
  return out;
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    pos += ToSjis().Convert(utf8.substr(pos), out);
    if (pos >= utf8.size()) break;
    // iconv stopped: a private-use stand-in for a single byte, a character
    // code page 932 lacks, or malformed input.
    std::uint32_t cp = 0;
    const std::size_t length = Utf8SequenceAt(utf8, pos, &cp);
    if (length == 0) {
      out += '?';
      ++pos;
      continue;
    }
    switch (cp) {
      case 0x0080: out += '\x80'; break;
      case 0xF8F0: out += '\xA0'; break;
      case 0xF8F1: out += '\xFD'; break;
      case 0xF8F2: out += '\xFE'; break;
      case 0xF8F3: out += '\xFF'; break;
      default: out += '?'; break;
    }
    pos += length;
  }
  return out;
}

bool LooksLikeUtf8(std::string_view bytes) {
  bool multibyte = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t length = Utf8SequenceAt(bytes, pos, nullptr);
    if (length == 0) return false;
    multibyte = multibyte || length > 1;
    pos += length;
  }
  return multibyte;
}

std::string ScriptBytesToSjis(std::string_view bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kBom)) return Utf8ToSjis(bytes.substr(kBom.size()));
  if (LooksLikeUtf8(bytes)) return Utf8ToSjis(bytes);
  return std::string(bytes);
}

}  // namespace sora
