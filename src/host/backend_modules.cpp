// Loading the desktop and the mixer from their modules.
#include "host/backend_modules.hpp"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "base/encoding.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "platform/posix/runtime_module.hpp"

namespace sora {
namespace {

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Stands in for the module's mixer and loads it on first use.  A module
// that does not load leaves the default mixer: silent, and opening media
// fails with the reason.
class ModuleSound final : public SoundOutput {
 public:
  void PlayWave(const std::string& native_path, bool loop) override { Loaded().PlayWave(native_path, loop); }
  void StopWaves() override {
    if (loaded_) loaded_->StopWaves();
  }
  void Beep() override { Loaded().Beep(); }
  std::unique_ptr<MediaStream> OpenMedia(const std::string& native_path) override {
    SoundOutput& sound = Loaded();
    if (!failure_.empty()) throw std::runtime_error(Format(msg::kSoundDeviceFailed, Utf8ToSjis(failure_)));
    return sound.OpenMedia(native_path);
  }

 private:
  SoundOutput& Loaded() {
    if (!loaded_) {
      const auto entry = reinterpret_cast<SoundEntry>(LoadModuleEntry(kSoundModule, kSoundEntry, false, &failure_));
      if (entry) loaded_.reset(entry());
      if (!loaded_) loaded_ = std::make_unique<SoundOutput>();
    }
    return *loaded_;
  }

  std::unique_ptr<SoundOutput> loaded_;
  std::string failure_;
};

}  // namespace

std::unique_ptr<Platform> OpenDesktopModule(const char* program_name) {
  if (!DisplayNamed()) return nullptr;
  std::string failure;
  const auto entry = reinterpret_cast<DesktopEntry>(LoadModuleEntry(kDesktopModule, kDesktopEntry, true, &failure));
  if (entry == nullptr) {
    std::cerr << SjisToUtf8(Format(msg::kDesktopModuleFailed, Utf8ToSjis(failure))) << std::endl;
    return nullptr;
  }
  return std::unique_ptr<Platform>(entry(program_name));
}

std::unique_ptr<SoundOutput> OpenSoundModule() { return std::make_unique<ModuleSound>(); }

}  // namespace sora
