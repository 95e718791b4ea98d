// The silent mixer of a runtime built without sound.
#include "platform/sound_output.hpp"

#include <stdexcept>

#include "core/exec/messages.hpp"

namespace sora {

std::unique_ptr<MediaStream> SoundOutput::OpenMedia(const std::string& /*native_path*/) {
  throw std::runtime_error(std::string(msg::kSoundUnavailable));
}

}  // namespace sora
