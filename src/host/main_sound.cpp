// soramoku-sound.so: the SDL mixer, loaded by soramoku when a run first
// makes a sound.
#include <type_traits>

#include "host/backend_modules.hpp"
#include "platform/posix/runtime_module.hpp"
#include "platform/sdl/sdl_sound.hpp"

SORA_MODULE_MARK();

extern "C" __attribute__((visibility("default"))) sora::SoundOutput* SoraOpenSound() {
  return sora::CreateSdlSound().release();
}

static_assert(std::is_same_v<decltype(&SoraOpenSound), sora::SoundEntry>);
