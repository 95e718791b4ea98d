// Animation boxes (アニメ): frames loaded from picture files and shown one after another by a timer of the event loop.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gui/graphics/bitmap.hpp"
#include "platform/event_loop.hpp"

namespace sora {

class TfrmSora;
struct TObjNode;

// One box: its frames, the one shown, and how it runs.
struct AnimeBox {
  std::vector<Bitmap> frames;
  std::size_t shown = 0;
  int interval_ms = 100;  // 値
  int repeat = -1;        // 繰り返し回数: further runs of the sequence; −1 runs for ever
  EventLoop::TimerId timer = 0;
};

// The boxes of the program by part number; the running timers are
// cancelled when the interpreter state goes.
struct AnimeBoxes {
  AnimeBoxes() = default;
  AnimeBoxes(const AnimeBoxes&) = delete;
  AnimeBoxes& operator=(const AnimeBoxes&) = delete;
  ~AnimeBoxes();
  std::map<int, AnimeBox> boxes;
  EventLoop* events = nullptr;
};

AnimeBox& AnimeBoxOf(TfrmSora& form, const TObjNode& node);

// 画像 (replace) and 追加画像 (append): one picture file per line; the box
// takes the size of each frame in turn (the last wins) and the animation
// starts again from the first frame.  An empty text with replace removes
// every frame.
void SetAnimeFrames(TfrmSora& form, const TObjNode& node, std::string_view lines, bool append);

// 値: the frame interval; a running animation goes on at the new pace.
void SetAnimeInterval(TfrmSora& form, const TObjNode& node, int milliseconds);

}  // namespace sora
