// Self-extracting archives: building one on the small runtime, and extracting when such a program starts.
#include "host/self_extractor.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/sora_base.hpp"
#include "host/executable_builder.hpp"
#include "host/file_mix.hpp"
#include "host/packed_names.hpp"
#include "host/program_launch.hpp"
#include "lib/archive/archive_io.hpp"
#include "lib/archive/archive_options.hpp"
#include "lib/files/atomic_file.hpp"
#include "platform/platform.hpp"
#include "platform/posix/own_executable.hpp"

namespace sora {
namespace {

// Removes a temporary file when the work ends, however it ends.
struct RemoveAtEnd {
  // An empty path means nothing to remove; BuildSelfExtractor clears it once the file has its
  // final name.
  std::string path;
  ~RemoveAtEnd() {
    if (!path.empty()) unlink(path.c_str());
  }
};

// mkstemp replaces the trailing XXXXXX with a unique part and creates the file, reserving the
// name; the descriptor is closed because callers write by path.
std::string TemporaryFile(const std::string& pattern) {
  std::string path = pattern;
  const int fd = mkstemp(path.data());
  if (fd < 0) throw std::runtime_error(Format(msg::kPackCannotWrite, FromNativePath(pattern)));
  close(fd);
  return path;
}

// Keeps the trailing slash: "/opt/s/soramoku" gives "/opt/s/"; a path with no slash gives an empty
// folder, so a name joined to it is relative to the current folder.
std::string NativeFolderOfPath(const std::string& native_path) {
  const std::size_t slash = native_path.rfind('/');
  return slash == std::string::npos ? std::string() : native_path.substr(0, slash + 1);
}

// The switches that keep a meaning when the program extracts: x (folders
// kept or not) and c (overwrite without comparing times).
std::string ExtractionSwitches(const TArchiverOptions& options) {
  // With x set to 0 and c to 1 the text is "-x0 -c1"; switches not given are left out, and with
  // neither the text is empty.
  std::string text;
  for (std::string_view name : {"x", "c"}) {
    const int value = options.Get(name);
    if (value == TArchiverOptions::kNotGiven) continue;
    if (!text.empty()) text += ' ';
    text += '-' + std::string(name) + std::to_string(value);
  }
  return text;
}

}  // namespace

void BuildSelfExtractor(const std::string& archive, const TArchiverOptions& options, const std::string& output) {
  const std::string temporary = TemporaryFolder();
  RemoveAtEnd marker{TemporaryFile(temporary + "sora_sfx_marker-XXXXXX")};
  // The marker file holds the switch text that RunSelfExtractor later reads back with
  // TArchiverOptions::Read.
  if (!ReplaceFileAtomically(marker.path, ExtractionSwitches(options)))
    throw std::runtime_error(Format(msg::kPackCannotWrite, FromNativePath(marker.path)));
  TFileMixWriter writer;
  // The temporary files are stored under the fixed entry names, which IsSelfExtractor and
  // RunSelfExtractor look up.
  writer.AddFile(FromNativePath(marker.path), kSelfExtractorMarker, 0);
  writer.AddFile(FromNativePath(archive), kSelfExtractorArchive, 0);
  RemoveAtEnd container{TemporaryFile(temporary + "sora_sfx_container-XXXXXX")};
  // The container goes to its own temporary file first; WritePackedExecutable then joins it to the
  // small runtime.
  if (!writer.SaveToFile(container.path)) throw std::runtime_error(writer.FailureReason());

  // The program is written beside its final name and renamed over it, so a
  // failed build leaves an existing file of that name as it was.
  RemoveAtEnd partial{TemporaryFile(output + ".part-XXXXXX")};
  // The small runtime is looked for beside this executable, under the template name.
  const std::string runtime = NativeFolderOfPath(OwnExecutablePath()) + std::string(kMiniRuntimeTemplate);
  WritePackedExecutable(runtime, container.path, partial.path);
  // umask can only be read by setting it, so it is set to 0 and restored at once; with a mask of
  // 022 the program gets mode 0755.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(partial.path.c_str(), 0777 & ~mask);
  if (rename(partial.path.c_str(), output.c_str()) != 0)
    throw std::runtime_error(Format(msg::kPackCannotWrite, FromNativePath(output)));
  // The file now has its final name; clearing the path keeps RemoveAtEnd from deleting it.
  partial.path.clear();
}

bool IsSelfExtractor(TSoraBase& base) {
  const TProgramContainer* container = ProgramContainerOf(base);
  // A program without a container is never a self-extractor.
  return container && container->Reader().Contains(kSelfExtractorMarker);
}

int RunSelfExtractor(Platform& platform, TSoraBase& base, const std::string& executable_path) {
  DialogService& dialogs = platform.Dialogs();
  std::string destination;
  // Argument 0 is the program; more than one argument, or one beginning with '-', is a usage error
  // with exit status 2.
  if (base.Arguments.size() > 2 || (base.Arguments.size() == 2 && base.Arguments[1].starts_with('-'))) {
    dialogs.MessageBox(Format(msg::kSelfExtractorUsage, FileNameOf(FromNativePath(executable_path))),
                       msg::kApplicationTitle, MessageIcon::Error);
    return 2;
  }
  if (base.Arguments.size() == 2) {
    destination = base.Arguments[1];
  } else if (platform.IsHeadless()) {
    // Without a display no folder dialog is offered, so the program's own folder is the
    // destination.
    destination = FolderOf(FromNativePath(executable_path));
  } else {
    FolderRequest request;
    request.startFolder = FolderOf(FromNativePath(executable_path));
    request.prompt = std::string(msg::kSelfExtractorChooseFolder);
    std::optional<std::string> chosen = dialogs.ChooseFolder(request);
    // The folder choice was cancelled: exit status 1 and nothing extracted.
    if (!chosen) return 1;
    destination = *chosen;
  }

  TProgramContainer* container = ProgramContainerOf(base);
  std::string marker;
  // The marker's text is the switch text written when the program was built, such as "-x0 -c1".
  container->Reader().ReadToString(kSelfExtractorMarker, marker);
  TArchiverOptions options;
  options.Read(marker);
  ExtractReport report;
  try {
    ExtractRequest request;
    request.archive = FromNativePath(container->Resolve(base, kSelfExtractorArchive));
    request.destination = destination;
    request.keep_folders = options.Get("x") != 0;
    // Only c1 overwrites without comparing times.
    request.overwrite_always = options.Get("c") == 1;
    // The progress callback always answers true, so the extraction is never stopped part way.
    report = ExtractArchive(request, [](std::string_view, std::int64_t, std::int64_t) { return true; });
  } catch (const std::exception& error) {
    dialogs.MessageBox(Format(msg::kSelfExtractorFailed, destination) + error.what(), msg::kApplicationTitle,
                       MessageIcon::Error);
    return 1;
  }
  // A skipped policy file is only a warning; the run still succeeds unless members were refused.
  if (report.skipped_policy_file) dialogs.MessageBox(msg::kSecurityPolicyFileProtected, msg::kApplicationTitle, MessageIcon::Warning);
  if (!report.refused.empty()) {
    std::string names;
    // Each refused name is quoted after a blank, giving a list such as  "a.txt" "b/c.txt".
    for (const std::string& name : report.refused) names += " \"" + name + '"';
    dialogs.MessageBox(Format(msg::kSelfExtractorFailed, destination) + Format(msg::kArchiveMembersRefused, names),
                       msg::kApplicationTitle, MessageIcon::Error);
    return 1;
  }
  dialogs.MessageBox(Format(msg::kSelfExtractorDone, destination), msg::kApplicationTitle, MessageIcon::Information);
  return 0;
}

}  // namespace sora
