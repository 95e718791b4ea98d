// Media command strings: devices opened by name or alias, played, asked about and closed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "lib/media/media_player.hpp"
#include "platform/sound_output.hpp"

namespace sora {

// The devices that command strings opened, beside the main window's player.
// Understood (words in any letter case, a name with blanks in double
// quotes):
//   open FILE [type TYPE] [alias NAME] [shareable] [wait]
//   play DEV [from MS] [repeat] [wait] [notify]
//   stop DEV | pause DEV | resume DEV
//   seek DEV to MS|start|end
//   status DEV mode|length|position|ready
//   set DEV time format milliseconds|ms
//   close DEV|all
// Times are milliseconds.  The answers of status are "playing", "stopped",
// "paused", "not ready", "open", numbers, or "true"/"false".
class MciSession {
 public:
  struct Reply {
    bool ok = true;
    std::string text;  // the answer, or the reason of the failure (Shift-JIS)
  };
  Reply Send(SoundOutput& sound, std::string_view command);
  void CloseAll() { devices_.clear(); }

 private:
  struct Device {
    std::string file;
    std::unique_ptr<MediaStream> stream;
    PlayerMode mode = PlayerMode::Stopped;
    double length = -1;  // milliseconds; -1 unknown
  };
  // Keys are the device names in lower case.
  std::map<std::string, Device> devices_;
};

}  // namespace sora
