// Image-filter commands: filters, flips, rotations and blends applied to an image part's picture, and the screen fades.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "gui/graphics/canvas_settings.hpp"
#include "base/text_format.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/words/value.hpp"
#include "gui/graphics/coordinates.hpp"
#include "gui/graphics/filters.hpp"
#include "gui/graphics/mothership_surface.hpp"
#include "gui/graphics/resampler.hpp"
#include "gui/graphics/transforms.hpp"
#include "platform/platform.hpp"

namespace sora {

namespace {

// A filter that needs nothing but the picture ("?を").
template <void (*kFilter)(Bitmap&)>
void cmd_filter(TfrmSora& form) {
  const std::string name = PopArg(form);
  kFilter(PartPicture(form, name));
  PartPictureChanged(form, name);
}

// The amount of a "?を,?度" filter truncated to an integer.
int PopAmount(TfrmSora& form) {
  const long double value = std::trunc(PopNumber(form));
  return std::isfinite(static_cast<double>(value)) ? static_cast<int>(std::clamp(value, -1e6L, 1e6L)) : 0;
}

// A filter with an integer amount ("?を,?度").
template <void (*kFilter)(Bitmap&, int)>
void cmd_amount_filter(TfrmSora& form) {
  const int amount = PopAmount(form);
  const std::string name = PopArg(form);
  kFilter(PartPicture(form, name), amount);
  PartPictureChanged(form, name);
}

void cmd_gamma(TfrmSora& form) {
  const double gamma = static_cast<double>(PopNumber(form));
  const std::string name = PopArg(form);
  AdjustGamma(PartPicture(form, name), gamma);
  PartPictureChanged(form, name);
}

void cmd_sepia(TfrmSora& form) {
  const Rgb colour = ParseColour(PopArg(form));
  const std::string name = PopArg(form);
  Sepia(PartPicture(form, name), colour);
  PartPictureChanged(form, name);
}

// 画像シャープ: the strength must lie in 0–255.
void cmd_sharpen(TfrmSora& form) {
  const int strength = PopAmount(form);
  const std::string name = PopArg(form);
  if (strength < 0 || strength > 255) throw std::runtime_error(Format(msg::kArgumentError, RunningCommandName(form)));
  Sharpen(PartPicture(form, name), strength);
  PartPictureChanged(form, name);
}

// 画像ビット数変更: 1, 4, 8, 16, 24 or 32 bits.  Pictures hold no 16-bit
// form, so 16 keeps 24-bit cells with each channel cut to the 5, 6 and 5
// bits a 16-bit picture would keep.
void cmd_change_bits(TfrmSora& form) {
  const long double bits = std::trunc(PopNumber(form));
  const std::string name = PopArg(form);
  Bitmap& picture = PartPicture(form, name);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    throw std::runtime_error(Format(msg::kArgumentError, RunningCommandName(form)) + NumberToText(bits) +
                             std::string(msg::kBitsUnsupported));
  if (bits == 16) {
    picture = picture.ConvertedTo(24);
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) picture.Row(y)[x] &= 0xF8FCF8u;
  } else {
    picture = picture.ConvertedTo(static_cast<int>(bits));
  }
  PartPictureChanged(form, name);
}

// イメージ半透明コピー (source, target, rectangle, percent): the source,
// stretched to the rectangle when its right or bottom is given, blended
// onto the target from the rectangle's top-left.
void cmd_blend_copy(TfrmSora& form) {
  const long double percent = PopNumber(form);
  const std::string rectangle_text = PopCoordinateText(form);
  const std::string target_name = PopArg(form);
  const std::string source_name = PopArg(form);
  const long double scaled = std::trunc(percent / 100 * 256);
  const int alpha = scaled >= 255 ? 255 : scaled <= 0 ? 0 : static_cast<int>(scaled);
  const auto box = Coordinates(form, rectangle_text, 4);
  if (alpha == 0) return;
  Bitmap source = PartPicture(form, source_name);
  if (box[2] != 0 || box[3] != 0) source = Resampled(source, box[2] - box[0], box[3] - box[1]);
  BlendOnto(PartPicture(form, target_name), source, box[0], box[1], alpha);
  PartPictureChanged(form, target_name);
}

// 画像回転 and 画像平面回転: whole degrees.
template <void (*kRotate)(Bitmap&, int)>
void cmd_rotate(TfrmSora& form) {
  const int degrees = PopAmount(form);
  const std::string name = PopArg(form);
  kRotate(PartPicture(form, name), degrees);
  PartPictureChanged(form, name);
}

// The screen fades: 26 steps, each shown at once, with a pause of
// (speed + 1) × 2 ms after it when the speed is positive.  The picture is the
// surface itself; the faded picture stays on it.
template <bool kTowardsWhite>
void cmd_fade(TfrmSora& form) {
  const int speed = PopAmount(form);
  MainSurface& surface = MainSurfaceOf(form.Base());
  EventLoop& events = form.GetPlatform().Events();
  for (int step = 0; step < 26; ++step) {
    FadeStep(surface.picture, kTowardsWhite ? step * 10 : 255 - step * 10, kTowardsWhite);
    if (surface.repaint) surface.repaint();
    if (speed > 0) events.RunUntil(events.NowMs() + 2 * (static_cast<std::int64_t>(speed) + 1), [] { return false; });
    if (events.StopRequested()) break;
  }
}

// 右回転: the picture turns a quarter clockwise and the part takes its size.
void cmd_rotate_right(TfrmSora& form) {
  const std::string name = PopArg(form);
  Bitmap& picture = PartPicture(form, name);
  if (picture.Empty()) throw std::runtime_error(std::string(msg::kBitmapInvalid));
  picture = RotatedRight(picture);
  PartPictureChanged(form, name, true);
}

const CommandDef kRows[] = {
    {"画面フェードアウト"_sj, "?で"_sj, CmdId::FadeOut, cmd_fade<false>},
    {"画面フェードイン"_sj, "?で"_sj, CmdId::FadeIn, cmd_fade<true>},
    {"ネガポジ反転"_sj, "?を"_sj, CmdId::Negative, cmd_filter<Negative>},
    {"ソラリゼーション"_sj, "?を"_sj, CmdId::Solarize, cmd_filter<Solarize>},
    {"明るさ補正"_sj, "?を,?度"_sj, CmdId::AdjustBrightness, cmd_amount_filter<AdjustBrightness>},
    {"ガンマ補正"_sj, "?を,?度"_sj, CmdId::AdjustGamma, cmd_gamma},
    {"画像エッジ検出"_sj, "?を"_sj, CmdId::DetectEdges, cmd_filter<DetectEdges>},
    {"画像ボカシ"_sj, "?を,?度"_sj, CmdId::Blur, cmd_amount_filter<Blur>},
    {"画像シャープ"_sj, "?を,?度"_sj, CmdId::Sharpen, cmd_sharpen},
    {"画像セピア"_sj, "?を,?で"_sj, CmdId::Sepia, cmd_sepia},
    {"グレイスケール変換"_sj, "?を"_sj, CmdId::Grayscale, cmd_filter<Grayscale>},
    {"画像ビット数変更"_sj, "?を,?ビットに"_sj, CmdId::ChangeBitDepth, cmd_change_bits},
    {"イメージ半透明コピー"_sj, "?を,?の,?に,?パーセント"_sj, CmdId::CopyImageTranslucent, cmd_blend_copy},
    {"垂直反転"_sj, "?を"_sj, CmdId::FlipVertical, cmd_filter<FlipVertical>},
    {"水平反転"_sj, "?を"_sj, CmdId::FlipHorizontal, cmd_filter<FlipHorizontal>},
    {"右回転"_sj, "?を"_sj, CmdId::RotateRight, cmd_rotate_right},
    {"画像回転"_sj, "?を,?度"_sj, CmdId::RotateImage, cmd_rotate<RotateAboutCentre>},
    {"画像平面回転"_sj, "?を,?度"_sj, CmdId::RotateImagePlane, cmd_rotate<RotatePlane>},
};

}  // namespace

extern const CommandFamily kFilterFamily;
const CommandFamily kFilterFamily{"画像フィルタ"_sj, kRows};

}  // namespace sora
