// The program's container: the open container a packed program runs from, and the entries extracted from it for file commands.
#include "host/packed_names.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/sjis.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "lib/files/file_search.hpp"
#include "lib/files/file_system.hpp"
#include "platform/posix/desktop_folders.hpp"

namespace sora {
namespace {

// The interpreter state's slot for its program's container.
struct ProgramContainerSlot {
  // Owned here, so assigning a new container in SetProgramContainer destroys the previous one, and
  // its destructor deletes that container's copied and extracted files.
  std::unique_ptr<TProgramContainer> container;
};

// The extracted copy's file name: the entry name with ":" and "\" written
// as "__", so a name with folders stays one file name.
std::string FlatCopyName(std::string_view entry_name) {
  std::string flat;
  // Advances by whole characters, so the second byte of a two-byte character is never taken for
  // ':' or '\'; for example "data\a.txt" becomes "data__a.txt".
  for (std::size_t i = 0; i < entry_name.size();) {
    const std::size_t length = CharLengthAt(entry_name, i);
    const char c = entry_name[i];
    if (length == 1 && (c == ':' || c == '\\'))
      flat += "__";
    else
      flat.append(entry_name.substr(i, length));
    i += length;
  }
  return flat;
}

// What the file commands see of the container: Shift-JIS paths.
std::string ResolveForFileCommands(TfrmSora& form, std::string_view name) {
  TProgramContainer* container = ProgramContainerOf(form.Base());
  if (!container) return {};
  const std::string native = container->Resolve(form.Base(), name);
  return native.empty() ? std::string() : FromNativePath(native);
}

}  // namespace

TProgramContainer::TProgramContainer(std::unique_ptr<TFileMixReader> reader, bool owns_file)
    : reader_(std::move(reader)), owns_file_(owns_file) {}

TProgramContainer::~TProgramContainer() {
  // The path is read before the reader is reset, because reader_ is null afterwards; the file is
  // closed before it is unlinked.
  const std::string container_path = reader_->NativePath();
  reader_.reset();
  if (owns_file_) unlink(container_path.c_str());
  for (const std::string& path : extracted_) unlink(path.c_str());
  // rmdir only removes an empty folder, so it runs after every extracted file has been unlinked.
  if (!extract_folder_.empty()) rmdir(extract_folder_.c_str());
}

std::string TProgramContainer::Resolve(TSoraBase& base, std::string_view name) {
  const std::string entry = FileMixEntryName(name);
  // Names the container lacks return empty before any folder is made, so a run that never resolves
  // a real entry leaves nothing behind.
  if (!reader_->Contains(entry)) return {};
  if (extract_folder_.empty()) {
    std::string pattern = TemporaryFolder() + "soramoku-packed-XXXXXX";
    // mkdtemp fills in the XXXXXX and creates the folder with owner-only access.
    if (!mkdtemp(pattern.data())) RaiseScriptError(base, msg::kPackedExtractFailed, entry);
    extract_folder_ = pattern + "/";
  }
  const std::string copy = extract_folder_ + ToNativePath(FlatCopyName(entry));
  // The folder is private to this run, so an existing copy is one this object extracted earlier.
  if (IsFileNative(copy)) return copy;
  if (!reader_->ExtractToFile(entry, copy)) {
    // A partial copy is removed so that a later request does not find it through IsFileNative and
    // reuse it.
    unlink(copy.c_str());
    RaiseScriptError(base, msg::kPackedExtractFailed, entry);
  }
  extracted_.push_back(copy);
  return copy;
}

void SetProgramContainer(TSoraBase& base, std::unique_ptr<TFileMixReader> reader, bool owns_file) {
  base.Library.Get<ProgramContainerSlot>().container =
      std::make_unique<TProgramContainer>(std::move(reader), owns_file);
  SetPackedNameResolver(&ResolveForFileCommands);
}

TProgramContainer* ProgramContainerOf(TSoraBase& base) {
  ProgramContainerSlot* slot = base.Library.Find<ProgramContainerSlot>();
  // Null when no container was ever set or it was released.
  return slot ? slot->container.get() : nullptr;
}

void ReleaseProgramContainer(TSoraBase& base) { base.Library.Release<ProgramContainerSlot>(); }

std::string TemporaryFolder() { return PosixFolderPath(SpecialFolder::Temp); }

std::string CreateContainerCopyFile() {
  const std::string folder = TemporaryFolder();
  // O_EXCL makes the open fail with EEXIST when TMP<n>.TMP already exists, so the loop tries the
  // next number; any other error, such as an unwritable folder, ends the search and throws.
  for (unsigned n = 1; n < 100000; ++n) {
    const std::string path = folder + "TMP" + std::to_string(n) + ".TMP";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) break;
  }
  throw std::runtime_error(Format(msg::kContainerCopyFailed, FromNativePath(folder)));
}

bool IsContainerCopyPath(std::string_view native_path) {
  const std::size_t slash = native_path.rfind('/');
  // The folder part must equal TemporaryFolder() exactly, including its closing "/".
  if (slash == std::string_view::npos || native_path.substr(0, slash + 1) != TemporaryFolder()) return false;
  const std::string_view name = native_path.substr(slash + 1);
  // The size above 7 requires at least one digit: "TMP.TMP" is rejected, while "TMP12.TMP" yields
  // the number "12".
  if (!name.starts_with("TMP") || !name.ends_with(".TMP") || name.size() <= 7) return false;
  const std::string_view number = name.substr(3, name.size() - 7);
  return number.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace sora
