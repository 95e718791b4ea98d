// The service that turns an archive into a self-extracting program, installed by the program's host.
#pragma once

#include <string>

namespace sora {

class TArchiverOptions;

// Writes a self-extracting program for the archive (native paths both);
// throws std::runtime_error with a Shift-JIS message when it cannot.  The
// programs are built on the runtime's own executables, which only the host
// knows, so the host installs the builder at start-up; without one the
// command fails with the "cannot make" message.
using SelfExtractorBuilder = void (*)(const std::string& archive, const TArchiverOptions& options,
                                      const std::string& output);
void SetSelfExtractorBuilder(SelfExtractorBuilder builder);

}  // namespace sora
