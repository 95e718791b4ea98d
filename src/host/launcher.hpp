// The process entry shared by both executables: locale, arguments, backend, run.
#pragma once

#include <memory>

#include "platform/platform.hpp"

namespace sora {

enum class Backend { Automatic, Terminal };

// Builds the desktop backend, or returns null when no display can be opened.
// Only the full runtime passes one, so soramoku-mini never links the toolkit.
using DesktopFactory = std::unique_ptr<Platform> (*)(const char* program_name);

// Builds the mixer; only the full runtime passes one, so soramoku-mini
// never links the sound libraries and plays nothing.
using SoundFactory = std::unique_ptr<SoundOutput> (*)();

// "-console" forces the terminal backend; Automatic picks the desktop when
// desktop is given and a display is available.  Either backend gets the
// mixer that sound makes.
int Launch(int argc, char** argv, Backend backend, DesktopFactory desktop = nullptr, SoundFactory sound = nullptr);

}  // namespace sora
