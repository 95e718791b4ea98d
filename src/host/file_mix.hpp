// The "fMix" container: TFileMixWriter packs files into one file, TFileMixReader reads them back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

class TCipher;

// Layout of a container (all integers little-endian):
//   header, 11 bytes: "fMix", version (1 byte), entry count (u16), total size (u32)
//   directory: count records of 265 bytes: name (256 bytes, NUL-terminated,
//              upper case), data offset (u32), data size (u32), flag (1 byte)
//   data blocks, in directory order, without padding.
// Flag 1 means the block is scrambled with kContainerKey; any other value
// means it is stored as is.
inline constexpr std::string_view kFileMixMagic = "fMix";
inline constexpr std::size_t kFileMixHeaderSize = 11;
inline constexpr std::size_t kFileMixEntrySize = 265;
inline constexpr std::size_t kFileMixNameField = 256;
inline constexpr std::size_t kFileMixMaxEntries = 65535;

// The name of the main script of a packed program.
inline constexpr std::string_view kPackedScriptName = "soramoku.smk";

// An entry name as the container stores and looks it up: ASCII letters in
// upper case and "/" written as "\", whole Shift-JIS characters stepped
// over (a trail byte may look like a letter or a backslash).  Windows-made
// containers name folders with "\", so both separators find the same entry.
std::string FileMixEntryName(std::string_view name);

struct TFileMixEntry {
  std::string name;
  std::uint8_t flag = 0;
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
};

// The directory index: 1024 buckets keyed by the byte sum of the name.
// Adding a name already present replaces its record, so of two records with
// the same name the later one is found.  Look-up is exact.
class TFileMixDirectory {
 public:
  void Add(TFileMixEntry entry);
  const TFileMixEntry* Find(std::string_view name) const;

 private:
  static constexpr std::size_t kBuckets = 1024;
  static std::size_t BucketOf(std::string_view name);
  std::array<std::vector<TFileMixEntry>, kBuckets> buckets_;
};

class TFileMixWriter {
 public:
  // Lines "path=name=flag": the file to read (a script path, Shift-JIS),
  // the entry name, the flag in decimal.
  std::vector<std::string> Lines;

  void AddFile(std::string_view path, std::string_view name, int flag);

  // Writes the container to a native path; false when anything failed (a
  // file unreadable, a flag outside 0..255, too many entries, more than
  // 4 GiB of data, a write error), and then FailureReason() says why.  A
  // container cut short keeps what was written, with total size 0.
  bool SaveToFile(const std::string& native_path);
  const std::string& FailureReason() const { return failure_; }

 private:
  bool Fail(std::string reason);
  std::string failure_;
};

// An open container.  Creating one reads the header and the directory;
// the file stays open until the reader is destroyed.
class TFileMixReader {
 public:
  // Throws std::runtime_error with the message a script sees when the file
  // cannot be opened or is not a container.
  explicit TFileMixReader(std::string native_path);
  ~TFileMixReader();
  TFileMixReader(const TFileMixReader&) = delete;
  TFileMixReader& operator=(const TFileMixReader&) = delete;

  const std::string& NativePath() const { return path_; }
  bool Contains(std::string_view name) const;

  // The entry's plain bytes (unscrambled), the stream positioned at 0.
  // False when the name is not in the directory or reading failed.
  bool ReadToStream(std::string_view name, TCipher& stream) const;
  bool ReadToString(std::string_view name, std::string& bytes) const;
  // Creates or replaces the file at a native path with the entry's bytes.
  bool ExtractToFile(std::string_view name, const std::string& native_path) const;
  // Copies the whole container file, byte for byte.
  bool CopyContainerTo(const std::string& native_path) const;

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t file_size_ = 0;
  TFileMixDirectory directory_;
};

}  // namespace sora
