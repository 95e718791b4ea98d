// Registration table of the image commands: showing, copying, capturing, saving and resizing images.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"画像表示"_sj, "?を"_sj, CmdId::ShowImage, nullptr},
    {"画像拡大表示"_sj, "?を,?で"_sj, CmdId::ShowImageScaled, nullptr},
    {"窓キャプチャー"_sj, "?へ,?を"_sj, CmdId::CaptureWindow, nullptr},
    {"イメージ保存"_sj, "?へ,?を"_sj, CmdId::SaveImage, nullptr},
    {"イメージサイズ変更"_sj, "?を,?に"_sj, CmdId::ResizeImage, nullptr},
    {"イメージコピー"_sj, "?を,?の,?に"_sj, CmdId::CopyImage, nullptr},
    {"イメージ部分コピー"_sj, "?の,?を,?の,?に"_sj, CmdId::CopyImagePart, nullptr},
    {"アイコン抽出"_sj, "?の,?を,?に"_sj, CmdId::ExtractIcon, nullptr},
    {"イメージデータ設定"_sj, "?形式の,?を,?に"_sj, CmdId::SetImageData, nullptr},
    {"画像対応形式取得"_sj, ""_sj, CmdId::SupportedImageFormats, nullptr},
};

}  // namespace

extern const CommandFamily kImageFamily;
const CommandFamily kImageFamily{"画像"_sj, kRows};

}  // namespace sora
