// File handles: open files that scripts read line by line or byte by byte through a variable.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sora {

class THashNode;
class TSoraBase;

// The value a handle variable shows.
inline constexpr std::string_view kHandleValue = "(TTextFileStream)";

// An open file with a read-ahead buffer for reading lines.  Lines are read
// and written at the logical position (just after the last line read or
// written); the binary operations use the descriptor's own position, which
// after a line read lies at the end of the read-ahead block.
class TTextFileStream {
 public:
  // flags as for open(2); nothing when the file cannot be opened.
  static std::unique_ptr<TTextFileStream> Open(const std::string& native_path, int flags, std::string sjis_path);
  ~TTextFileStream();
  TTextFileStream(const TTextFileStream&) = delete;
  TTextFileStream& operator=(const TTextFileStream&) = delete;

  const std::string& Path() const { return path_; }

  // One line without its end (CR LF, CR, LF or NUL); a double-byte
  // character is never split, even across two buffer fills.
  std::optional<std::string> ReadLine();
  // The text and CR LF at the logical position.
  bool WriteLine(std::string_view text);
  bool AtEnd() const;
  bool SeekTo(off_t position);
  bool SeekToEnd();
  // Exactly count bytes; missing ones (past the end) are zero bytes.
  std::optional<std::string> ReadBinary(std::size_t count);
  bool WriteBinary(std::string_view bytes);

  static constexpr std::size_t kBufferSize = 4096;

 private:
  TTextFileStream(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // Refills the read-ahead buffer from the logical position; false at the end.
  bool Refill();
  void DropBuffer();

  int fd_;
  std::string path_;
  std::string buffer_;
  std::size_t cursor_ = 0;
  off_t logical_ = 0;
  // Whether the end test uses the logical position (after line access and
  // moves) or the descriptor's (after binary access).
  bool line_access_ = false;
};

// The open handles of one interpreter state, keyed by their variable words.
class TFileHandles {
 public:
  TTextFileStream* Find(const THashNode* variable);
  // Gives the variable a stream; a stream it held before is closed.
  void Attach(const THashNode* variable, std::unique_ptr<TTextFileStream> stream);
  void Close(const THashNode* variable);
  void CloseAll() { streams_.clear(); }

 private:
  std::map<const THashNode*, std::unique_ptr<TTextFileStream>> streams_;
};

// The handle list of an interpreter state.  The state owns it: destroying
// the state closes every file still open.
TFileHandles& FileHandlesOf(TSoraBase& base);

}  // namespace sora
