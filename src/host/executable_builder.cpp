// Building a stand-alone program: a runtime executable with a container of the script and its files appended.
#include "host/executable_builder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/word_table.hpp"
#include "host/elf_image.hpp"
#include "lib/files/file_search.hpp"
#include "lib/files/file_system.hpp"

namespace sora {
namespace {

// Copies length bytes from the start of one open file to the end of another.
bool CopyPrefix(int from, int to, std::uint64_t length) {
  // Copies in 64 KiB blocks through pread, so the read position of from is never moved.
  char block[65536];
  std::uint64_t offset = 0;
  while (offset < length) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block, length - offset));
    const ssize_t got = pread(from, block, want, static_cast<off_t>(offset));
    // A read interrupted by a signal is retried at the same offset.
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 means the source ended before length bytes were copied; this counts as a
    // failure, as a read error does.
    if (got <= 0 || !WriteAll(to, std::string_view(block, static_cast<std::size_t>(got)))) return false;
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

// Owns one descriptor and closes it when destroyed. A negative descriptor, as from a failed open,
// is never closed.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return fd_; }
  // Clears fd_ before closing, so the destructor does not close the descriptor a second time.
  // Returns whether close succeeded, which catches write errors that only show up at close.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

TFileMixWriter PackedProgramWriter(TfrmSora& form, const std::string& script, std::string_view list) {
  TFileMixWriter writer;
  writer.AddFile(script, kPackedScriptName, 1);
  std::size_t start = 0;
  // Splits on CR or LF. A CRLF pair leaves an empty piece between the two characters, and that
  // piece is skipped as a blank line.
  while (start < list.size()) {
    std::size_t end = list.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view line = TrimControl(list.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    // A line holding "=" is taken as a finished writer line; any other line is looked up and added
    // with flag 1.
    if (line.find('=') != std::string_view::npos)
      writer.Lines.emplace_back(line);
    else
      writer.AddFile(SearchFile(form, line), FileNameOf(line), 1);
  }
  return writer;
}

void WritePackedExecutable(const std::string& template_path, const std::string& container_path,
                           const std::string& output_path) {
  // Built before the output is opened, because several failure paths below throw it.
  const std::string cannot_write = Format(msg::kPackCannotWrite, FromNativePath(output_path));
  OpenFile runtime(open(template_path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  std::optional<std::uint64_t> image_end;
  if (runtime.get() >= 0 && fstat(runtime.get(), &info) == 0 && S_ISREG(info.st_mode))
    image_end = ElfImageEnd(runtime.get(), static_cast<std::uint64_t>(info.st_size));
  // The template must be a regular ELF file whose headers stay inside the file; otherwise nothing
  // is created at the output path.
  if (!image_end) throw std::runtime_error(Format(msg::kBuildTemplateUnreadable, FromNativePath(template_path)));
  OpenFile container(open(container_path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat container_info {};
  if (container.get() < 0 || fstat(container.get(), &container_info) != 0)
    throw std::runtime_error(Format(msg::kPackUnreadable, FromNativePath(container_path)));

  // O_TRUNC empties an existing output. The mode 0777, reduced by the umask, applies only when the
  // file is newly created.
  OpenFile output(open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0777));
  if (output.get() < 0) throw std::runtime_error(cannot_write);
  // Copies only the first image_end bytes of the template, so whatever the template already
  // carries after its image is dropped, and the container follows right after.
  if (!CopyPrefix(runtime.get(), output.get(), *image_end) ||
      !CopyPrefix(container.get(), output.get(), static_cast<std::uint64_t>(container_info.st_size)))
    throw std::runtime_error(cannot_write);
  // A file that existed before keeps its mode; it still has to run.
  struct stat output_info {};
  if (fstat(output.get(), &output_info) == 0) {
    const mode_t mode = output_info.st_mode & 07777;
    // Sets an execute bit wherever a read bit is set. Example: 0644 & 0444 = 0444, shifted right
    // by 2 gives 0111, so the mode becomes 0755. A failure here is not reported.
    fchmod(output.get(), mode | ((mode & 0444) >> 2));
  }
  // Close errors count as write failures.
  if (!output.Close()) throw std::runtime_error(cannot_write);
}

}  // namespace sora
