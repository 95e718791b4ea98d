// Archive types by extension and by content, and the messages for types this system cannot handle.
#include "lib/archive/archive_format.hpp"

#include <archive.h>

#include <memory>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

// Lookups compare the whole extension string exactly, so each row must be lower case and keep its
// leading dot, because ArchiverTypeOfName lowercases the name's extension before comparing.
struct ExtensionRow {
  std::string_view extension;  // lower case, with the dot
  TArchiverType type;
};

// Several extensions share one type; for example ".jar", ".ear" and ".war" all give atZip, and
// ".a", ".deb" and ".rpm" all give atTar. ".exe" gives atAutoDetect, so the caller has to look
// inside the file with DetectArchiverType.
constexpr ExtensionRow kExtensions[] = {
    {".lzh", TArchiverType::atLha}, {".zip", TArchiverType::atZip},  {".jar", TArchiverType::atZip},
    {".ear", TArchiverType::atZip}, {".war", TArchiverType::atZip},  {".cab", TArchiverType::atCab},
    {".arj", TArchiverType::atArj}, {".a", TArchiverType::atTar},    {".lib", TArchiverType::atTar},
    {".tar", TArchiverType::atTar}, {".deb", TArchiverType::atTar},  {".rpm", TArchiverType::atTar},
    {".cpio", TArchiverType::atTar}, {".z", TArchiverType::atTgz},   {".gz", TArchiverType::atTgz},
    {".tgz", TArchiverType::atTgz}, {".taz", TArchiverType::atTgz},  {".bz2", TArchiverType::atBZ2},
    {".rar", TArchiverType::atRar}, {".gza", TArchiverType::atBga},  {".bza", TArchiverType::atBga},
    {".yz1", TArchiverType::atYz1}, {".gca", TArchiverType::atGCA},  {".7z", TArchiverType::at7z},
    {".exe", TArchiverType::atAutoDetect},
};

// Only the bytes 'A' to 'Z' change and every other byte is copied as it is; for example ".LZH"
// becomes ".lzh".
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Declared noreturn, so a switch case that ends in this call needs no break and never falls into
// the next case.
[[noreturn]] void RaiseLibraryMissing(std::string_view description, std::string_view library) {
  throw std::runtime_error(Format(msg::kArchiveLibraryMissing, description, library));
}

// The formats whose library the original system used and that no library
// here reads.
void RaiseUnsupported(TArchiverType type) {
  // Each case listed here throws, and only the default case returns; a normal return therefore
  // means the type passed these checks.
  switch (type) {
    // atAutoDetect gets the same message as atNone, so a caller must turn it into a concrete type
    // with DetectArchiverType before checking it.
    case TArchiverType::atNone:
    case TArchiverType::atAutoDetect:
      throw std::runtime_error(std::string(msg::kArchiveUnknownType));
    case TArchiverType::atGCA:
    case TArchiverType::atBel:
      throw std::runtime_error(std::string(msg::kArchiveUnidentifiedType));
    // These messages name the library the format would need.
    case TArchiverType::atArj:
      RaiseLibraryMissing(msg::kArchiveDescriptionArj, "UNARJ32J.DLL");
    case TArchiverType::atBga:
      RaiseLibraryMissing(msg::kArchiveDescriptionBga, "BGA32.DLL");
    case TArchiverType::atYz1:
      throw std::runtime_error(std::string(msg::kArchiveYz1LibraryMissing));
    default:
      return;
  }
}

}  // namespace

// An extension that matches no row gives atNone; for example "DATA.TGZ" gives ".tgz" and then
// atTgz.
TArchiverType ArchiverTypeOfName(std::string_view sjis_name) {
  const std::string extension = LowerAscii(ExtensionOf(sjis_name));
  for (const ExtensionRow& row : kExtensions)
    if (row.extension == extension) return row.type;
  return TArchiverType::atNone;
}

// Only the first header is read, which is enough for libarchive to settle on the format. The
// reader is freed by the unique_ptr on every return.
TArchiverType DetectArchiverType(const std::string& native_path) {
  std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
  archive_read_support_filter_all(reader.get());
  archive_read_support_format_all(reader.get());
  if (archive_read_open_filename(reader.get(), native_path.c_str(), 65536) != ARCHIVE_OK) return TArchiverType::atNone;
  archive_entry* entry = nullptr;
  // Results of ARCHIVE_WARN and above pass, so a header that carries only a warning still
  // identifies the format.
  if (archive_read_next_header(reader.get(), &entry) < ARCHIVE_WARN) return TArchiverType::atNone;
  // The mask drops the variant bits, so every tar variant compares equal to ARCHIVE_FORMAT_TAR.
  const int format = archive_format(reader.get()) & ARCHIVE_FORMAT_BASE_MASK;
  // More than one filter means a decompression filter sits on top of the container format.
  const bool compressed = archive_filter_count(reader.get()) > 1;
  switch (format) {
    case ARCHIVE_FORMAT_LHA: return TArchiverType::atLha;
    case ARCHIVE_FORMAT_CAB: return TArchiverType::atCab;
    case ARCHIVE_FORMAT_ZIP: return TArchiverType::atZip;
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5: return TArchiverType::atRar;
    case ARCHIVE_FORMAT_7ZIP: return TArchiverType::at7z;
    case ARCHIVE_FORMAT_TAR:
    case ARCHIVE_FORMAT_CPIO:
    // Any compressed tar, cpio or ar file maps to atTgz, bzip2 ones included; an uncompressed one
    // maps to atTar.
    case ARCHIVE_FORMAT_AR: return compressed ? TArchiverType::atTgz : TArchiverType::atTar;
    default: return TArchiverType::atNone;
  }
}

// Reading needs only the checks that writing also makes.
void RequireReadable(TArchiverType type) { RaiseUnsupported(type); }

// Runs the read checks first, then rejects the types that can be read but not written here.
void RequireWritable(TArchiverType type, std::string_view sjis_name) {
  RaiseUnsupported(type);
  switch (type) {
    case TArchiverType::atCab:
      RaiseLibraryMissing(msg::kArchiveDescriptionCab, "CAB32.DLL");
    case TArchiverType::atRar:
      RaiseLibraryMissing(msg::kArchiveDescriptionRar, "UNRAR32.DLL");
    // The table also maps ".a", ".lib", ".deb" and ".rpm" to atTar, but only ".tar" and ".cpio"
    // pass here, which matches the formats SetUpWriter can choose for atTar.
    case TArchiverType::atTar: {
      // Only plain tar and cpio are written; ar members, Debian and RPM
      // packages have layouts of their own.
      const std::string extension = LowerAscii(ExtensionOf(sjis_name));
      if (extension != ".tar" && extension != ".cpio")
        throw std::runtime_error(std::string(msg::kArchivePackUnsupported));
      return;
    }
    default:
      return;
  }
}

}  // namespace sora
