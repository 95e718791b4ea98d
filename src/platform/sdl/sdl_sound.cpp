// The mixer of the full runtime: wave sounds on one channel, the beep on another, media as SDL_mixer music.
#include "platform/sdl/sdl_sound.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "base/encoding.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"

namespace sora {
namespace {

constexpr int kWaveChannel = 0;
constexpr int kBeepChannel = 1;

// General MIDI sound fonts in the places Debian installs them, the system's
// chosen default first.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// The synthesiser reads its font when a MIDI file is opened.  SDL_SOUNDFONTS
// set by the user wins.
void ChooseSoundFont() {
  if (const char* chosen = std::getenv("SDL_SOUNDFONTS"); chosen && *chosen) return;
  for (const char* font : kSoundFonts)
    if (access(font, R_OK) == 0) {
      Mix_SetSoundFonts(font);
      return;
    }
}

class SdlSound;

class SdlMediaStream final : public MediaStream {
 public:
  SdlMediaStream(SdlSound& owner, Mix_Music* music) : owner_(owner), music_(music) {}
  ~SdlMediaStream() override;
  void Play(bool repeat) override;
  void Pause() override;
  void Seek(double milliseconds) override;
  double Position() override;
  double Length() override;
  bool Sounding() override;

 private:
  bool Current() const;
  double ClockPosition() const { return static_cast<double>(SDL_GetTicks64()) - started_at_; }

  SdlSound& owner_;
  Mix_Music* music_;
  bool paused_ = false;
  // Where the stream stands while it does not sound.
  double position_ = 0;
  // For formats the mixer cannot place (MIDI), the position is the time
  // since playing began at this tick count, less the start position.
  double started_at_ = 0;
};

class SdlSound final : public SoundOutput {
 public:
  ~SdlSound() override;
  void PlayWave(const std::string& native_path, bool loop) override;
  void StopWaves() override;
  void Beep() override;
  std::unique_ptr<MediaStream> OpenMedia(const std::string& native_path) override;

  // The stream the mixer's music belongs to (null: none).
  SdlMediaStream* current = nullptr;

 private:
  bool EnsureOpen();
  std::vector<std::int16_t>& BeepSamples();

  enum class DeviceState { Unopened, Open, Failed };
  DeviceState state_ = DeviceState::Unopened;
  std::string failure_;
  Mix_Chunk* wave_ = nullptr;
  Mix_Chunk* beep_ = nullptr;
  std::vector<std::int16_t> beep_samples_;
};

// --- Media streams ---------------------------------------------------------

SdlMediaStream::~SdlMediaStream() {
  if (Current()) {
    Mix_HaltMusic();
    owner_.current = nullptr;
  }
  Mix_FreeMusic(music_);
}

bool SdlMediaStream::Current() const { return owner_.current == this; }

void SdlMediaStream::Play(bool repeat) {
  if (Current() && paused_ && Mix_PlayingMusic()) {
    Mix_ResumeMusic();
    paused_ = false;
    started_at_ = static_cast<double>(SDL_GetTicks64()) - position_;
    return;
  }
  // -1 repeats without end; 1 plays once.
  if (Mix_PlayMusic(music_, repeat ? -1 : 1) != 0) throw std::runtime_error(Utf8ToSjis(Mix_GetError()));
  owner_.current = this;
  paused_ = false;
  // Formats that cannot seek start from the beginning.
  if (position_ > 0 && Mix_SetMusicPosition(position_ / 1000.0) != 0) position_ = 0;
  started_at_ = static_cast<double>(SDL_GetTicks64()) - position_;
}

void SdlMediaStream::Pause() {
  if (!Sounding()) return;
  position_ = Position();
  Mix_PauseMusic();
  paused_ = true;
}

void SdlMediaStream::Seek(double milliseconds) {
  // Moving the position stops playing, as a media device does.
  if (Current()) {
    Mix_HaltMusic();
    owner_.current = nullptr;
  }
  paused_ = false;
  const double length = Length();
  position_ = milliseconds < 0 ? 0 : (length >= 0 && milliseconds > length ? length : milliseconds);
}

double SdlMediaStream::Position() {
  if (!Current() || paused_) return position_;
  if (!Mix_PlayingMusic()) {
    // It has reached its end: the position stays there.
    const double length = Length();
    position_ = length >= 0 ? length : ClockPosition();
    owner_.current = nullptr;
    return position_;
  }
  const double seconds = Mix_GetMusicPosition(music_);
  return seconds >= 0 ? seconds * 1000.0 : ClockPosition();
}

double SdlMediaStream::Length() {
  const double seconds = Mix_MusicDuration(music_);
  return seconds >= 0 ? seconds * 1000.0 : -1;
}

bool SdlMediaStream::Sounding() { return Current() && !paused_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

// --- The mixer -------------------------------------------------------------

SdlSound::~SdlSound() {
  if (state_ != DeviceState::Open) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (wave_) Mix_FreeChunk(wave_);
  if (beep_) Mix_FreeChunk(beep_);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::EnsureOpen() {
  if (state_ != DeviceState::Unopened) return state_ == DeviceState::Open;
  state_ = DeviceState::Failed;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = Utf8ToSjis(SDL_GetError());
    return false;
  }
  // A decoder library that is missing only makes its format unplayable.
  Mix_Init(MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MID);
  ChooseSoundFont();
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    failure_ = Utf8ToSjis(Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(8);
  // The wave and beep channels are never picked for other sounds.
  Mix_ReserveChannels(2);
  state_ = DeviceState::Open;
  return true;
}

void SdlSound::PlayWave(const std::string& native_path, bool loop) {
  if (!EnsureOpen()) return;
  Mix_Chunk* chunk = Mix_LoadWAV(native_path.c_str());
  if (!chunk) return;
  StopWaves();
  wave_ = chunk;
  Mix_PlayChannel(kWaveChannel, wave_, loop ? -1 : 0);
}

void SdlSound::StopWaves() {
  if (state_ != DeviceState::Open) return;
  Mix_HaltChannel(kWaveChannel);
  if (wave_) Mix_FreeChunk(wave_);
  wave_ = nullptr;
}

// 150 ms of a 880 Hz tone in the device's format (16-bit samples), with short
// ramps at both ends so that it does not click.
std::vector<std::int16_t>& SdlSound::BeepSamples() {
  if (!beep_samples_.empty()) return beep_samples_;
  int frequency = 44100;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  Mix_QuerySpec(&frequency, &format, &channels);
  const int frames = frequency * 150 / 1000;
  const int ramp = frequency * 5 / 1000;
  beep_samples_.reserve(static_cast<std::size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    const double envelope = std::min({1.0, static_cast<double>(i) / ramp, static_cast<double>(frames - i) / ramp});
    const double wave = std::sin(2 * std::numbers::pi * 880.0 * i / frequency);
    const auto sample = static_cast<std::int16_t>(std::lround(8000 * envelope * wave));
    for (int c = 0; c < channels; ++c) beep_samples_.push_back(sample);
  }
  return beep_samples_;
}

void SdlSound::Beep() {
  if (!EnsureOpen()) return;
  if (!beep_) {
    std::vector<std::int16_t>& samples = BeepSamples();
    beep_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                              static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    if (!beep_) return;
  }
  Mix_PlayChannel(kBeepChannel, beep_, 0);
}

std::unique_ptr<MediaStream> SdlSound::OpenMedia(const std::string& native_path) {
  if (!EnsureOpen()) throw std::runtime_error(Format(msg::kSoundDeviceFailed, failure_));
  Mix_Music* music = Mix_LoadMUS(native_path.c_str());
  if (!music) throw std::runtime_error(Utf8ToSjis(Mix_GetError()));
  return std::make_unique<SdlMediaStream>(*this, music);
}

}  // namespace

std::unique_ptr<SoundOutput> CreateSdlSound() { return std::make_unique<SdlSound>(); }

}  // namespace sora
