// Animation boxes: each running box has a repeating timer that shows its next frame; the sequence stops when its repeat count runs out.
#include "gui/parts/anime_boxes.hpp"

#include <algorithm>

#include "base/paths.hpp"
#include "core/exec/frm_sora.hpp"
#include "gui/graphics/picture_files.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/parts/part_pictures.hpp"
#include "platform/platform.hpp"

namespace sora {

namespace {

constexpr int kShortestIntervalMs = 1;
constexpr int kButtonLook = 1;
constexpr int kHoverMode = 2;

// Where the sequence starts over: a box in hover mode leaves its first
// frame, the resting one, out.
std::size_t FirstRunningFrame(const AnimeBox& box) { return box.button_mode == kHoverMode ? 1 : 0; }

void Stop(AnimeBoxes& state, AnimeBox& box) {
  if (box.timer != 0 && state.events != nullptr) state.events->CancelTimer(box.timer);
  box.timer = 0;
}

// Shows the next frame; at the end of the sequence the repeat count decides
// whether it starts over.  A box whose part was destroyed stops for good.
void Advance(TfrmSora& form, int number) {
  AnimeBoxes& state = form.Base().Library.Get<AnimeBoxes>();
  const auto found = state.boxes.find(number);
  if (found == state.boxes.end()) return;
  AnimeBox& box = found->second;
  const TObjNode* node = PartsOf(form).Objects.At(number);
  if (node == nullptr || node->Control == nullptr || box.frames.empty()) {
    Stop(state, box);
    if (node == nullptr) state.boxes.erase(found);
    return;
  }
  if (box.shown + 1 >= box.frames.size()) {
    if (box.repeat == 0) return Stop(state, box);
    if (box.repeat > 0) --box.repeat;
    box.shown = FirstRunningFrame(box);
  } else {
    ++box.shown;
  }
  ShowPartPicture(form, *node, box.frames[box.shown]);
}

// A box in hover mode rests on its first frame while the pointer is away;
// over it, the sequence runs from the second frame on.
void Start(TfrmSora& form, const TObjNode& node, AnimeBox& box) {
  AnimeBoxes& state = form.Base().Library.Get<AnimeBoxes>();
  Stop(state, box);
  const bool resting = box.button_mode == kHoverMode && !box.pointer_over;
  box.shown = resting ? 0 : std::min(FirstRunningFrame(box), box.frames.empty() ? 0 : box.frames.size() - 1);
  if (box.frames.empty()) return ShowPartPicture(form, node, Bitmap());
  ShowPartPicture(form, node, box.frames[box.shown]);
  if (resting || box.frames.size() - FirstRunningFrame(box) < 2) return;
  state.events = &form.GetPlatform().Events();
  const int number = node.Number;
  box.timer = state.events->AddTimer(std::max(box.interval_ms, kShortestIntervalMs), true,
                                     [&form, number] { Advance(form, number); });
}

}  // namespace

AnimeBoxes::~AnimeBoxes() {
  for (auto& [number, box] : boxes) Stop(*this, box);
}

AnimeBox& AnimeBoxOf(TfrmSora& form, const TObjNode& node) {
  return form.Base().Library.Get<AnimeBoxes>().boxes[node.Number];
}

void SetAnimeFrames(TfrmSora& form, const TObjNode& node, std::string_view lines, bool append) {
  // Every file is read before the box changes, so a bad file leaves it as it was.
  std::vector<Bitmap> frames;
  for (const std::string& line : SplitLines(lines, true)) frames.push_back(LoadPicture(form, line));
  AnimeBox& box = AnimeBoxOf(form, node);
  if (!append) box.frames.clear();
  for (Bitmap& frame : frames) {
    if (!frame.Empty() && node.Control) {
      WidgetRect rect = node.Control->Bounds();
      rect.width = frame.Width();
      rect.height = frame.Height();
      node.Control->SetBounds(rect);
    }
    box.frames.push_back(std::move(frame));
  }
  Start(form, node, box);
}

void SetAnimeInterval(TfrmSora& form, const TObjNode& node, int milliseconds) {
  AnimeBox& box = AnimeBoxOf(form, node);
  box.interval_ms = milliseconds;
  if (box.timer == 0) return;
  const std::size_t shown = box.shown;
  Start(form, node, box);
  box.shown = shown;
}

void SetAnimeButtonMode(TfrmSora& form, const TObjNode& node, int mode) {
  AnimeBox& box = AnimeBoxOf(form, node);
  const int old_mode = box.button_mode;
  box.button_mode = mode == kButtonLook || mode == kHoverMode ? mode : 0;
  if (node.Control) node.Control->SetButtonMode(box.button_mode);
  if ((old_mode == kHoverMode) != (box.button_mode == kHoverMode)) Start(form, node, box);
}

void SetAnimeSound(TfrmSora& form, const TObjNode& node, std::string_view file) {
  AnimeBox& box = AnimeBoxOf(form, node);
  const bool was_playing = box.pointer_over && !box.sound.empty();
  box.sound = file;
  if (!box.pointer_over) return;
  SoundOutput& sound = form.GetPlatform().Sound();
  if (!box.sound.empty()) return sound.PlayWave(ToNativePath(box.sound), true);
  if (was_playing) sound.StopWaves();
}

void AnimePointerOver(TfrmSora& form, const TObjNode& node, bool over) {
  AnimeBox& box = AnimeBoxOf(form, node);
  if (box.pointer_over == over) return;
  box.pointer_over = over;
  if (!box.sound.empty()) {
    SoundOutput& sound = form.GetPlatform().Sound();
    if (over) sound.PlayWave(ToNativePath(box.sound), true);
    else sound.StopWaves();
  }
  if (box.button_mode == kHoverMode) Start(form, node, box);
}

}  // namespace sora
