// Registration table of the image-filter commands: image filters, fades, flips and rotations.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"画面フェードアウト"_sj, "?で"_sj, CmdId::FadeOut, nullptr},
    {"画面フェードイン"_sj, "?で"_sj, CmdId::FadeIn, nullptr},
    {"ネガポジ反転"_sj, "?を"_sj, CmdId::Negative, nullptr},
    {"ソラリゼーション"_sj, "?を"_sj, CmdId::Solarize, nullptr},
    {"明るさ補正"_sj, "?を,?度"_sj, CmdId::AdjustBrightness, nullptr},
    {"ガンマ補正"_sj, "?を,?度"_sj, CmdId::AdjustGamma, nullptr},
    {"画像エッジ検出"_sj, "?を"_sj, CmdId::DetectEdges, nullptr},
    {"画像ボカシ"_sj, "?を,?度"_sj, CmdId::Blur, nullptr},
    {"画像シャープ"_sj, "?を,?度"_sj, CmdId::Sharpen, nullptr},
    {"画像セピア"_sj, "?を,?で"_sj, CmdId::Sepia, nullptr},
    {"グレイスケール変換"_sj, "?を"_sj, CmdId::Grayscale, nullptr},
    {"画像ビット数変更"_sj, "?を,?ビットに"_sj, CmdId::ChangeBitDepth, nullptr},
    {"イメージ半透明コピー"_sj, "?を,?の,?に,?パーセント"_sj, CmdId::CopyImageTranslucent, nullptr},
    {"垂直反転"_sj, "?を"_sj, CmdId::FlipVertical, nullptr},
    {"水平反転"_sj, "?を"_sj, CmdId::FlipHorizontal, nullptr},
    {"右回転"_sj, "?を"_sj, CmdId::RotateRight, nullptr},
    {"画像回転"_sj, "?を,?度"_sj, CmdId::RotateImage, nullptr},
    {"画像平面回転"_sj, "?を,?度"_sj, CmdId::RotateImagePlane, nullptr},
};

}  // namespace

extern const CommandFamily kFilterFamily;
const CommandFamily kFilterFamily{"画像フィルタ"_sj, kRows};

}  // namespace sora
