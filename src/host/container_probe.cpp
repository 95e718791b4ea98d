// Start-up from a container: the one appended to an executable, or the one given with -resource.
#include "host/container_probe.hpp"

#include <unistd.h>

#include <exception>
#include <memory>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/script_file.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/sora_base.hpp"
#include "host/elf_image.hpp"
#include "host/file_mix.hpp"
#include "host/packed_names.hpp"
#include "lib/files/atomic_file.hpp"

namespace sora {
namespace {

// The packed script is a script file's bytes: read like one, so a UTF-8
// script runs the same packed as it did from its file.
void TakePackedScript(TSoraBase& base, std::string_view script, std::string_view name) {
  base.SourceText = JoinLinesWithCrLf(ScriptBytesToSjis(script));
  base.ScriptPath = std::string(name);
  base.FromContainer = true;
}

bool LoadPackedProgram(TSoraBase& base, const std::string& executable_path) {
  std::string container;
  if (!FindPackedContainer(executable_path, container) || container.empty()) return false;
  const std::string copy = CreateContainerCopyFile();
  if (!ReplaceFileAtomically(copy, container)) {
    unlink(copy.c_str());
    throw std::runtime_error(Format(msg::kPackCannotWrite, FromNativePath(copy)));
  }
  std::unique_ptr<TFileMixReader> reader;
  try {
    reader = std::make_unique<TFileMixReader>(copy);
  } catch (...) {
    unlink(copy.c_str());
    throw;
  }
  std::string script;
  const bool found = reader->ReadToString(kPackedScriptName, script);
  SetProgramContainer(base, std::move(reader), true);
  if (!found) return false;
  TakePackedScript(base, script, kPackedScriptName);
  return true;
}

}  // namespace

bool ProbeContainer(TSoraBase& base, const std::string& executable_path) {
  if (base.Arguments.size() > 1 && base.Arguments[1] == "-run") return false;
  try {
    return LoadPackedProgram(base, executable_path);
  } catch (const std::exception& error) {
    throw ESora(std::string(msg::kUnpackFailed) + error.what());
  }
}

bool OpenResourceContainer(TSoraBase& base, const std::string& path) {
  const std::string native = ToNativePath(path);
  try {
    SetProgramContainer(base, std::make_unique<TFileMixReader>(native), IsContainerCopyPath(native));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool LoadHandedOverScript(TSoraBase& base, const std::string& start_file) {
  const TProgramContainer* container = ProgramContainerOf(base);
  std::string script;
  if (start_file.empty() || !container || !container->OwnsFile() ||
      !container->Reader().ReadToString(start_file, script))
    return false;
  TakePackedScript(base, script, start_file);
  return true;
}

}  // namespace sora
