// The mixer of the full runtime, on SDL2_mixer.
#pragma once

#include <memory>

#include "platform/sound_output.hpp"

namespace sora {

// The audio device is opened on the first sound, not at start-up, so a
// script that plays nothing never touches the sound system.
std::unique_ptr<SoundOutput> CreateSdlSound();

}  // namespace sora
