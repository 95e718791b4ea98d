// The headless backend with its terminal streams chosen by the caller.
#pragma once

#include <memory>

#include "platform/headless/terminal_dialogs.hpp"
#include "platform/platform.hpp"

namespace sora {

// CreateHeadlessPlatform() talks on the process's standard streams; this one
// on the given streams (tests feed answers and read prompts this way).
std::unique_ptr<Platform> CreateHeadlessPlatform(TerminalStreams streams);

}  // namespace sora
