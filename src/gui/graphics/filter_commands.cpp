// Image-filter commands: filters, flips and rotations applied to an image part's picture in place.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "gui/graphics/canvas_settings.hpp"
#include "gui/graphics/filters.hpp"
#include "gui/graphics/mothership_surface.hpp"

namespace sora {

namespace {

// A filter that needs nothing but the picture ("?を").
template <void (*kFilter)(Bitmap&)>
void cmd_filter(TfrmSora& form) {
  kFilter(PartPicture(form, PopArg(form)));
}

// The amount of a "?を,?度" filter truncated to an integer.
int PopAmount(TfrmSora& form) {
  const long double value = std::trunc(PopNumber(form));
  return std::isfinite(static_cast<double>(value)) ? static_cast<int>(std::clamp(value, -1e6L, 1e6L)) : 0;
}

void cmd_brightness(TfrmSora& form) {
  const int amount = PopAmount(form);
  AdjustBrightness(PartPicture(form, PopArg(form)), amount);
}

void cmd_gamma(TfrmSora& form) {
  const double gamma = static_cast<double>(PopNumber(form));
  AdjustGamma(PartPicture(form, PopArg(form)), gamma);
}

void cmd_blur(TfrmSora& form) {
  const int strength = PopAmount(form);
  Blur(PartPicture(form, PopArg(form)), strength);
}

void cmd_sepia(TfrmSora& form) {
  const Rgb colour = ParseColour(PopArg(form));
  Sepia(PartPicture(form, PopArg(form)), colour);
}

// 右回転: the picture turns a quarter clockwise.  FIXME: the part takes the
// new size once the parts model can be resized from here.
void cmd_rotate_right(TfrmSora& form) {
  Bitmap& picture = PartPicture(form, PopArg(form));
  if (picture.Empty()) throw std::runtime_error(std::string(msg::kBitmapInvalid));
  picture = RotatedRight(picture);
}

const CommandDef kRows[] = {
    {"画面フェードアウト"_sj, "?で"_sj, CmdId::FadeOut, nullptr},
    {"画面フェードイン"_sj, "?で"_sj, CmdId::FadeIn, nullptr},
    {"ネガポジ反転"_sj, "?を"_sj, CmdId::Negative, cmd_filter<Negative>},
    {"ソラリゼーション"_sj, "?を"_sj, CmdId::Solarize, cmd_filter<Solarize>},
    {"明るさ補正"_sj, "?を,?度"_sj, CmdId::AdjustBrightness, cmd_brightness},
    {"ガンマ補正"_sj, "?を,?度"_sj, CmdId::AdjustGamma, cmd_gamma},
    {"画像エッジ検出"_sj, "?を"_sj, CmdId::DetectEdges, nullptr},
    {"画像ボカシ"_sj, "?を,?度"_sj, CmdId::Blur, cmd_blur},
    {"画像シャープ"_sj, "?を,?度"_sj, CmdId::Sharpen, nullptr},
    {"画像セピア"_sj, "?を,?で"_sj, CmdId::Sepia, cmd_sepia},
    {"グレイスケール変換"_sj, "?を"_sj, CmdId::Grayscale, cmd_filter<Grayscale>},
    {"画像ビット数変更"_sj, "?を,?ビットに"_sj, CmdId::ChangeBitDepth, nullptr},
    {"イメージ半透明コピー"_sj, "?を,?の,?に,?パーセント"_sj, CmdId::CopyImageTranslucent, nullptr},
    {"垂直反転"_sj, "?を"_sj, CmdId::FlipVertical, cmd_filter<FlipVertical>},
    {"水平反転"_sj, "?を"_sj, CmdId::FlipHorizontal, cmd_filter<FlipHorizontal>},
    {"右回転"_sj, "?を"_sj, CmdId::RotateRight, cmd_rotate_right},
    {"画像回転"_sj, "?を,?度"_sj, CmdId::RotateImage, nullptr},
    {"画像平面回転"_sj, "?を,?度"_sj, CmdId::RotateImagePlane, nullptr},
};

}  // namespace

extern const CommandFamily kFilterFamily;
const CommandFamily kFilterFamily{"画像フィルタ"_sj, kRows};

}  // namespace sora
