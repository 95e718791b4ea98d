// The sound seam: wave sounds, the beep and media streams of one mixer.
#pragma once

#include <memory>
#include <string>

namespace sora {

// One opened media file (music, MIDI, a wave file played as media).  Only
// one stream sounds at a time: starting one silences the stream that was
// playing, which then reports that it no longer sounds.  Times are
// milliseconds; failures throw std::runtime_error with the mixer's message.
class MediaStream {
 public:
  virtual ~MediaStream() = default;
  // Starts (or restarts) playing from the current position; with repeat the
  // stream starts again from the beginning whenever it reaches its end.
  virtual void Play(bool repeat) = 0;
  // Stops sounding and keeps the position, so Play goes on from there.
  virtual void Pause() = 0;
  virtual void Seek(double milliseconds) = 0;
  // The position from the start; the length, or -1 when the format cannot
  // tell.
  virtual double Position() = 0;
  virtual double Length() = 0;
  // True while the stream plays: false once it was paused, silenced by
  // another stream, or reached its end.
  virtual bool Sounding() = 0;
};

// The mixer.  The default plays to nothing: it has no device, so wave
// sounds and beeps are silent (nothing reports a failure there) and media
// cannot be opened.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Plays a wave file beside the media, in place of the wave sound that was
  // playing; with loop it starts again at its end until stopped.  A file
  // that cannot be played, or no device, plays nothing.
  virtual void PlayWave(const std::string& /*native_path*/, bool /*loop*/) {}
  virtual void StopWaves() {}
  // The short warning tone.
  virtual void Beep() {}
  // Opens a media file (native path); throws when it cannot be played.
  virtual std::unique_ptr<MediaStream> OpenMedia(const std::string& native_path);
};

}  // namespace sora
