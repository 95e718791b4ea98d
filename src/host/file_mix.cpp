// The "fMix" container: TFileMixWriter packs files into one file, TFileMixReader reads them back.
#include "host/file_mix.hpp"
#include "host/positioned_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/sjis.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "lib/data/cipher.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/file_system.hpp"

namespace sora {
namespace {

constexpr std::uint8_t kFileMixVersion = 1;
constexpr std::uint8_t kScrambledFlag = 1;

void PutLittleEndian(char* out, std::uint64_t value, std::size_t width) {
  // Writes the lowest byte first. Example: 0x0102 with width 2 becomes 02 01.
  for (std::size_t i = 0; i < width; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLittleEndian(const char* in, std::size_t width) {
  // Reads from the last byte back to the first, so the first byte ends up least significant. The
  // result is 32-bit, so width must be 4 or less.
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(in[i]);
  return value;
}

// The magic fills bytes 0-3, the version byte 4, the count bytes 5-6 and the total size bytes
// 7-10. This is why the count is kept within kFileMixMaxEntries.
std::string HeaderBytes(std::size_t count, std::uint32_t total_size) {
  std::string header(kFileMixHeaderSize, '\0');
  header.replace(0, kFileMixMagic.size(), kFileMixMagic);
  header[4] = static_cast<char>(kFileMixVersion);
  PutLittleEndian(&header[5], count, 2);
  PutLittleEndian(&header[7], total_size, 4);
  return header;
}

std::string EntryBytes(std::string_view name, std::uint32_t offset, std::uint32_t size, std::uint8_t flag) {
  std::string record(kFileMixEntrySize, '\0');
  // The field keeps a NUL after at most 255 bytes of name; the cut may fall
  // inside a double-byte character, as it always has.
  record.replace(0, std::min(name.size(), kFileMixNameField - 1), name.substr(0, kFileMixNameField - 1));
  // Offset, size and flag follow the 256-byte name field at fixed positions 256, 260 and 264.
  PutLittleEndian(&record[256], offset, 4);
  PutLittleEndian(&record[260], size, 4);
  record[264] = static_cast<char>(flag);
  return record;
}

// The flag text of a writer line as a number: blanks around it allowed, a
// text that is not a whole number counts as 0.
long ParseFlag(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars does not accept a leading '+', so it is removed here. "+1" then parses as 1.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An empty text, trailing characters such as "1x", or a value out of range for long all give 0,
  // which means a block stored as is.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

// Splits "a=b=c" at its first two "=": a missing part is empty.
struct WriterLine {
  std::string_view path;
  std::string_view name;
  std::string_view flag;
};
// Example: "a=b=1=2" gives path "a", name "b" and flag "1=2"; that flag is not a number, so it
// parses as 0. "a" alone gives empty name and flag.
WriterLine SplitWriterLine(std::string_view line) {
  WriterLine parts;
  const std::size_t first = line.find('=');
  parts.path = line.substr(0, first);
  if (first == std::string_view::npos) return parts;
  const std::string_view rest = line.substr(first + 1);
  const std::size_t second = rest.find('=');
  parts.name = rest.substr(0, second);
  if (second != std::string_view::npos) parts.flag = rest.substr(second + 1);
  return parts;
}

}  // namespace

std::string FileMixEntryName(std::string_view name) {
  std::string upper(name);
  // Steps by whole characters, so a trail byte is never upper-cased or turned into a backslash.
  for (std::size_t i = 0; i < upper.size(); i += CharLengthAt(upper, i)) {
    char& c = upper[i];
    if (IsLeadByte(c)) continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return upper;
}

// --- Directory ---------------------------------------------------------------

std::size_t TFileMixDirectory::BucketOf(std::string_view name) {
  // Example: "AB" sums to 65 + 66 = 131, which falls in bucket 131. Because the sum does not
  // depend on order, "BA" lands in the same bucket.
  std::size_t sum = 0;
  for (const char c : name) sum += static_cast<unsigned char>(c);
  return sum % kBuckets;
}

void TFileMixDirectory::Add(TFileMixEntry entry) {
  std::vector<TFileMixEntry>& bucket = buckets_[BucketOf(entry.name)];
  for (TFileMixEntry& present : bucket) {
    if (present.name == entry.name) {
      present = std::move(entry);
      return;
    }
  }
  bucket.push_back(std::move(entry));
}

const TFileMixEntry* TFileMixDirectory::Find(std::string_view name) const {
  for (const TFileMixEntry& entry : buckets_[BucketOf(name)])
    if (entry.name == name) return &entry;
  return nullptr;
}

// --- Writer ------------------------------------------------------------------

void TFileMixWriter::AddFile(std::string_view path, std::string_view name, int flag) {
  // Only the low 8 bits of flag are kept, so the line always holds a flag from 0 to 255. Example:
  // 257 is stored as 1.
  Lines.push_back(std::string(path) + "=" + std::string(name) + "=" + std::to_string(flag & 0xFF));
}

bool TFileMixWriter::Fail(std::string reason) {
  failure_ = std::move(reason);
  return false;
}

bool TFileMixWriter::SaveToFile(const std::string& native_path) {
  failure_.clear();
  // The entry count is stored as 16 bits, so more lines cannot be represented.
  if (Lines.size() > kFileMixMaxEntries) return Fail(std::string(msg::kPackTooManyFiles));
  const int fd = open(native_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(Format(msg::kPackCannotWrite, FromNativePath(native_path)));
  // Whatever happens below, the file is closed once.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};

  const std::string cannot_write = Format(msg::kPackCannotWrite, FromNativePath(native_path));
  // The header and a zeroed directory are written first, with total size 0. Each record is filled
  // in as its block is written, and the real total goes in only at the end; a failed save
  // therefore leaves total size 0.
  if (!WriteAt(fd, HeaderBytes(Lines.size(), 0), 0)) return Fail(cannot_write);
  if (!WriteAt(fd, std::string(kFileMixEntrySize * Lines.size(), '\0'), kFileMixHeaderSize))
    return Fail(cannot_write);

  // The first block starts right after the directory. Example: 2 lines put it at 11 + 2 * 265 =
  // 541.
  std::uint64_t position = kFileMixHeaderSize + kFileMixEntrySize * Lines.size();
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const WriterLine line = SplitWriterLine(Lines[i]);
    const std::string name = FileMixEntryName(line.name);
    const long flag = ParseFlag(line.flag);
    // A flag out of range is rejected before the file is read.
    if (flag < 0 || flag > 255) return Fail(Format(msg::kPackBadFlag, line.flag));
    std::optional<std::string> data = ReadFileBytes(ToNativePath(line.path));
    if (!data) return Fail(Format(msg::kPackUnreadable, line.path));
    // Only flag 1 scrambles the data. Other flags, including flags from explicit lines such as 2,
    // store the bytes as they are.
    if (flag == kScrambledFlag) {
      TCipher cipher(std::move(*data));
      cipher.Scramble(kContainerKey);
      data = cipher.TakeBytes();
    }
    // Offsets and sizes are 32-bit: a larger container could not be read.
    if (position + data->size() > 0xFFFFFFFFu) return Fail(std::string(msg::kPackTooLarge));
    const std::string record = EntryBytes(name, static_cast<std::uint32_t>(position),
                                          static_cast<std::uint32_t>(data->size()), static_cast<std::uint8_t>(flag));
    // Each record is written at its slot, found from its index, and its block at the running
    // position. Blocks therefore follow one another in directory order.
    if (!WriteAt(fd, record, kFileMixHeaderSize + kFileMixEntrySize * i) || !WriteAt(fd, *data, position))
      return Fail(cannot_write);
    position += data->size();
  }
  // The final position is the offset just past the last block; the range check above keeps it
  // within 32 bits.
  if (!WriteAt(fd, HeaderBytes(Lines.size(), static_cast<std::uint32_t>(position)), 0)) return Fail(cannot_write);
  return true;
}

// --- Reader ------------------------------------------------------------------

TFileMixReader::TFileMixReader(std::string native_path) : path_(std::move(native_path)) {
  fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error(Format(msg::kContainerOpenFailed, FromNativePath(path_)));
  // From here on a failure must close the file: the destructor does not
  // run for a constructor that throws.
  const auto not_a_container = [this] {
    close(fd_);
    fd_ = -1;
    throw std::runtime_error(Format(msg::kContainerBadFormat, FromNativePath(path_)));
  };
  struct stat info {};
  // If fstat fails, file_size_ stays 0, and ReadToString then refuses every entry whose data would
  // end past offset 0.
  if (fstat(fd_, &info) == 0) file_size_ = static_cast<std::uint64_t>(info.st_size);
  char header[kFileMixHeaderSize];
  // A file shorter than the header, or with a different magic, is not a container. The version
  // byte and the stored total size are not checked.
  if (!ReadAt(fd_, header, sizeof header, 0) || std::string_view(header, 4) != kFileMixMagic) not_a_container();
  // The count is 16-bit, so the directory buffer is at most 65535 * 265 bytes.
  const std::size_t count = GetLittleEndian(header + 5, 2);
  std::string records(kFileMixEntrySize * count, '\0');
  if (!ReadAt(fd_, records.data(), records.size(), kFileMixHeaderSize)) not_a_container();
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = records.data() + kFileMixEntrySize * i;
    TFileMixEntry entry;
    // strnlen stops at 256 bytes, so a name field with no NUL still gives a name of bounded
    // length.
    entry.name.assign(record, strnlen(record, kFileMixNameField));
    entry.offset = GetLittleEndian(record + 256, 4);
    entry.size = GetLittleEndian(record + 260, 4);
    entry.flag = static_cast<std::uint8_t>(record[264]);
    // Records with the same name replace one another, so the last one read wins.
    directory_.Add(std::move(entry));
  }
}

TFileMixReader::~TFileMixReader() {
  if (fd_ >= 0) close(fd_);
}

bool TFileMixReader::Contains(std::string_view name) const {
  return directory_.Find(FileMixEntryName(name)) != nullptr;
}

// The stream is replaced only when the read succeeds; on failure it is left as it was.
bool TFileMixReader::ReadToStream(std::string_view name, TCipher& stream) const {
  std::string bytes;
  if (!ReadToString(name, bytes)) return false;
  stream = TCipher(std::move(bytes));
  return true;
}

bool TFileMixReader::ReadToString(std::string_view name, std::string& bytes) const {
  const TFileMixEntry* entry = directory_.Find(FileMixEntryName(name));
  // A record that points past the end of the file is not read (nor is
  // memory for its claimed size taken).
  if (!entry || std::uint64_t{entry->offset} + entry->size > file_size_) return false;
  std::string data(entry->size, '\0');
  if (!ReadAt(fd_, data.data(), data.size(), entry->offset)) return false;
  // Applies the same Scramble call with the same kContainerKey that SaveToFile used for flag 1.
  if (entry->flag == kScrambledFlag) {
    TCipher cipher(std::move(data));
    cipher.Scramble(kContainerKey);
    data = cipher.TakeBytes();
  }
  bytes = std::move(data);
  return true;
}

bool TFileMixReader::ExtractToFile(std::string_view name, const std::string& native_path) const {
  std::string bytes;
  // When the entry is missing or cannot be read, nothing is written at native_path.
  return ReadToString(name, bytes) && ReplaceFileAtomically(native_path, bytes);
}

// Copies from the open file, so the copy is the container this reader
// indexed even if its path has been replaced since.
bool TFileMixReader::CopyContainerTo(const std::string& native_path) const {
  const int out = open(native_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) return false;
  char block[65536];
  std::uint64_t offset = 0;
  bool copied = true;
  for (;;) {
    // Reads from the reader's own descriptor until pread returns 0, retrying when a signal
    // interrupts. The copy therefore runs to the current end of the open file, whatever the header
    // says.
    const ssize_t got = pread(fd_, block, sizeof block, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    if (!WriteAll(out, std::string_view(block, static_cast<std::size_t>(got)))) {
      copied = false;
      break;
    }
    offset += static_cast<std::uint64_t>(got);
  }
  // The output is closed on every path, and a close error also counts as a failure.
  return close(out) == 0 && copied;
}

}  // namespace sora
