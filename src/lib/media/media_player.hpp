// The main window's media player: one media file at a time, its mode and its repeat flag.
#pragma once

#include <memory>
#include <string>

#include "platform/sound_output.hpp"

namespace sora {

// The player's modes, numbered as scripts and the play-state words know them.
enum class PlayerMode { NotReady = 0, Stopped = 1, Playing = 2, Recording = 3, Seeking = 4, Paused = 5, Open = 6 };

class MediaPlayer {
 public:
  // Closes what was open, opens the file and plays it; with repeat it starts
  // again at its end.  Throws std::runtime_error with the mixer's message,
  // leaving the player closed.
  void Start(SoundOutput& sound, const std::string& file_name, const std::string& native_path, bool repeat);
  // Back to the start and stopped.
  void Rewind();
  void Close();
  // The mode now.  A file that has played to its end without repeating has
  // been closed, as when the player reports the end and is shut; one that
  // another stream silenced counts as stopped.
  PlayerMode Mode();
  const std::string& FileName() const { return file_name_; }

 private:
  std::unique_ptr<MediaStream> stream_;
  std::string file_name_;
  PlayerMode mode_ = PlayerMode::NotReady;
  bool repeat_ = false;
};

}  // namespace sora
