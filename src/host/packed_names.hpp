// The program's container: the open container a packed program runs from, and the entries extracted from it for file commands.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_mix.hpp"

namespace sora {

class TSoraBase;
class TfrmSora;

class TProgramContainer {
 public:
  // owns_file: the container file is a temporary copy made for this run
  // and is deleted with the container.
  TProgramContainer(std::unique_ptr<TFileMixReader> reader, bool owns_file);
  // Closes the container; deletes its file when owned, every extracted
  // file and the folder they were extracted to.  Failures are ignored.
  ~TProgramContainer();
  TProgramContainer(const TProgramContainer&) = delete;
  TProgramContainer& operator=(const TProgramContainer&) = delete;

  const TFileMixReader& Reader() const { return *reader_; }
  // The container file is this run's own copy (deleted with it).
  bool OwnsFile() const { return owns_file_; }

  // The native path of an entry's extracted copy, or empty when the
  // container holds no entry of that name.  The first request extracts the
  // entry; later ones reuse the copy.  Copies go to a private folder made
  // for this run (never a shared name in the temporary folder, where
  // another program's file of the same name could be taken for ours).
  // Throws ESora with the script error line when extraction fails.
  std::string Resolve(TSoraBase& base, std::string_view name);

 private:
  std::unique_ptr<TFileMixReader> reader_;
  bool owns_file_;
  std::string extract_folder_;  // native, ends with "/"; made on first use
  std::vector<std::string> extracted_;
};

// The program's container of an interpreter state; a new one replaces (and
// releases) the one before.  Also makes the file commands see packed names.
// The state owns the container: it is released with the state, or earlier
// by ReleaseProgramContainer.
void SetProgramContainer(TSoraBase& base, std::unique_ptr<TFileMixReader> reader, bool owns_file);
TProgramContainer* ProgramContainerOf(TSoraBase& base);
void ReleaseProgramContainer(TSoraBase& base);

// The temporary folder (native, ending with "/"): $TMPDIR or /tmp.
std::string TemporaryFolder();

// Creates a new empty file TMP<n>.TMP in the temporary folder, n = 1, 2, …
// the first number free, and returns its native path.  Made exclusively, so
// two programs starting at once never share one.  Throws std::runtime_error
// when no file can be made.
std::string CreateContainerCopyFile();

// True for a path CreateContainerCopyFile could have made: a runtime given
// such a file with -resource takes it over and deletes it at exit.
bool IsContainerCopyPath(std::string_view native_path);

}  // namespace sora
