// File handles: the buffered stream behind a handle variable and the list of open handles.
#include "lib/files/file_handles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/sjis.hpp"
#include "core/words/sora_base.hpp"
#include "lib/files/file_system.hpp"

namespace sora {

std::unique_ptr<TTextFileStream> TTextFileStream::Open(const std::string& native_path, int flags,
                                                       std::string sjis_path) {
  // Mode 0666 matters only when the flags create the file.
  const int fd = open(native_path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info {};
  // Opening a folder read-only can succeed, so folders are refused here.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<TTextFileStream>(new TTextFileStream(fd, std::move(sjis_path)));
}

TTextFileStream::~TTextFileStream() { close(fd_); }

void TTextFileStream::DropBuffer() {
  // Consumed bytes move into logical_, which then names the next unread byte; the unread rest of
  // the block is discarded. Example: logical_ 0, cursor_ 10 gives 10.
  logical_ += static_cast<off_t>(cursor_);
  buffer_.clear();
  cursor_ = 0;
}

bool TTextFileStream::Refill() {
  DropBuffer();
  // After a read the descriptor stands past the block, so it is put back to logical_.
  if (lseek(fd_, logical_, SEEK_SET) < 0) return false;
  buffer_.resize(kBufferSize);
  ssize_t got;
  do {
    got = read(fd_, buffer_.data(), kBufferSize);
  } while (got < 0 && errno == EINTR);
  // A read error and the end of file both leave the buffer empty.
  buffer_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return !buffer_.empty();
}

std::optional<std::string> TTextFileStream::ReadLine() {
  line_access_ = true;
  std::string line;
  // Refilling moves logical_ past the block just consumed.
  auto more = [this] { return cursor_ < buffer_.size() || Refill(); };
  while (more()) {
    const char c = buffer_[cursor_++];
    // A NUL ends the line and is consumed, so that reading always moves on
    // and a loop until the end cannot stall on it.
    if (c == '\n' || c == '\0') break;
    if (c == '\r') {
      // CR LF is taken as one line end; the look-ahead may itself refill.
      if (more() && buffer_[cursor_] == '\n') ++cursor_;
      break;
    }
    line += c;
    // The second byte is copied unchecked and may come from the next block.
    if (IsLeadByte(c) && more()) line += buffer_[cursor_++];
  }
  // At the end an empty line comes back too, so the end is told apart only by AtEnd.
  return line;
}

bool TTextFileStream::WriteLine(std::string_view text) {
  DropBuffer();
  line_access_ = true;
  if (lseek(fd_, logical_, SEEK_SET) < 0) return false;
  std::string bytes(text);
  // Lines are always written with CR LF.
  bytes += "\r\n";
  if (!WriteAll(fd_, bytes)) return false;
  // The next line read refills from just after the written text.
  logical_ += static_cast<off_t>(bytes.size());
  return true;
}

bool TTextFileStream::AtEnd() const {
  struct stat info {};
  if (fstat(fd_, &info) != 0) return true;
  // In line mode the next unread byte is logical_ + cursor_. If fstat fails the stream counts as
  // ended, so reading loops stop.
  const off_t position = line_access_ ? logical_ + static_cast<off_t>(cursor_) : lseek(fd_, 0, SEEK_CUR);
  return position >= info.st_size;
}

bool TTextFileStream::SeekTo(off_t position) {
  buffer_.clear();
  cursor_ = 0;
  line_access_ = true;
  // Negative positions are clamped to the start.
  const off_t reached = lseek(fd_, position < 0 ? 0 : position, SEEK_SET);
  if (reached < 0) return false;
  logical_ = reached;
  return true;
}

bool TTextFileStream::SeekToEnd() {
  const off_t end = lseek(fd_, 0, SEEK_END);
  return end >= 0 && SeekTo(end);
}

std::optional<std::string> TTextFileStream::ReadBinary(std::size_t count) {
  line_access_ = false;
  // Prefilled with zeros, so a short read past the end leaves zero bytes, and count 0 gives an
  // empty string.
  std::string bytes(count, '\0');
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t got = read(fd_, bytes.data() + filled, count - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

bool TTextFileStream::WriteBinary(std::string_view bytes) {
  // The read-ahead block may hold the bytes being overwritten: it is dropped
  // so that the next line read sees the new contents.
  DropBuffer();
  line_access_ = false;
  // Writes at the descriptor's position, not at logical_.
  return WriteAll(fd_, bytes);
}

TTextFileStream* TFileHandles::Find(const THashNode* variable) {
  const auto found = streams_.find(variable);
  return found == streams_.end() ? nullptr : found->second.get();
}

void TFileHandles::Attach(const THashNode* variable, std::unique_ptr<TTextFileStream> stream) {
  // Replacing an entry destroys the old stream, closing its descriptor.
  streams_[variable] = std::move(stream);
}

// Erasing closes the file; a variable with no handle is ignored.
void TFileHandles::Close(const THashNode* variable) { streams_.erase(variable); }

TFileHandles& FileHandlesOf(TSoraBase& base) { return base.Library.Get<TFileHandles>(); }

}  // namespace sora
