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
  int button_mode = 0;    // ボタン機能: 0 plain, 1 button look, 2 hover mode
  std::string sound;      // 効果音: a wave file looped while the pointer is over the box
  bool pointer_over = false;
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

// ボタン機能: 1 draws the box as a button, 2 runs the animation only while
// the pointer is over the box (from the second frame on) and shows the
// first frame otherwise; any other value is 0, a plain box.
void SetAnimeButtonMode(TfrmSora& form, const TObjNode& node, int mode);

// 効果音: the wave file looped while the pointer is over the box (empty:
// none); a box the pointer is over starts the new sound at once.
void SetAnimeSound(TfrmSora& form, const TObjNode& node, std::string_view file);

// The pointer came over the box or left it: the sound effect plays or stops,
// and a box in hover mode runs or rests.
void AnimePointerOver(TfrmSora& form, const TObjNode& node, bool over);

}  // namespace sora
