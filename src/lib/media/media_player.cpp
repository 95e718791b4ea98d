// The media player: opening, playing, rewinding and closing one stream, and noticing its end.
#include "lib/media/media_player.hpp"

namespace sora {

// The stream is stored only after Play returns, and Close runs first, so a throw from OpenMedia or
// Play leaves stream_ empty, file_name_ empty and the mode NotReady.
void MediaPlayer::Start(SoundOutput& sound, const std::string& file_name, const std::string& native_path,
                        bool repeat) {
  Close();
  std::unique_ptr<MediaStream> stream = sound.OpenMedia(native_path);
  stream->Play(repeat);
  stream_ = std::move(stream);
  file_name_ = file_name;
  repeat_ = repeat;
  mode_ = PlayerMode::Playing;
}

void MediaPlayer::Rewind() {
  if (!stream_) return;
  stream_->Seek(0);
  mode_ = PlayerMode::Stopped;
}

void MediaPlayer::Close() {
  stream_.reset();
  file_name_.clear();
  mode_ = PlayerMode::NotReady;
}

// Only a Playing mode is rechecked: once the stream falls silent, a repeating player keeps its
// stream and turns Stopped, and any other player is closed and reports NotReady.
PlayerMode MediaPlayer::Mode() {
  if (mode_ == PlayerMode::Playing && stream_ && !stream_->Sounding()) {
    if (repeat_)
      mode_ = PlayerMode::Stopped;
    else
      Close();
  }
  return mode_;
}

}  // namespace sora
