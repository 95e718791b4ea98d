// The desktop and the mixer as modules of the full runtime (see
// platform/posix/runtime_module.hpp): the desktop loads only when a run
// opens a window, the mixer only when a run first makes a sound.
#pragma once

#include <memory>

#include "platform/platform.hpp"
#include "platform/sound_output.hpp"

namespace sora {

inline constexpr const char* kDesktopModule = "soramoku-desktop.so";
inline constexpr const char* kDesktopEntry = "SoraOpenDesktop";
inline constexpr const char* kSoundModule = "soramoku-sound.so";
inline constexpr const char* kSoundEntry = "SoraOpenSound";

// The modules' entry points: each returns a new object the caller owns, or
// nullptr when it cannot be made (the desktop: no display to open).
using DesktopEntry = Platform* (*)(const char* program_name);
using SoundEntry = SoundOutput* (*)();

// The desktop from its module when a display is named, else nullptr.  A
// module that cannot be loaded is reported on standard error; the run then
// goes on in the terminal.
std::unique_ptr<Platform> OpenDesktopModule(const char* program_name);

// A mixer that loads its module the first time it is asked to sound.
std::unique_ptr<SoundOutput> OpenSoundModule();

}  // namespace sora
