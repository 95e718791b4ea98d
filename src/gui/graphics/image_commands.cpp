// Image commands: showing pictures on the mothership, saving image parts, the list of loadable formats.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "gui/graphics/mothership_surface.hpp"
#include "gui/graphics/output_cursor.hpp"
#include "gui/graphics/painter.hpp"
#include "gui/graphics/picture_files.hpp"

namespace sora {

namespace {

// 画像表示: the picture drawn at the layout cursor, which moves below it.
void cmd_show_image(TfrmSora& form) {
  const Bitmap picture = LoadPicture(form, PopArg(form));
  if (picture.Empty()) return;
  OutputCursor& cursor = OutputCursorOf(form.Base());
  Painter(MainSurfaceOf(form.Base()).picture).Picture({cursor.x, cursor.y}, picture);
  cursor.y += picture.Height();
}

// イメージ保存 (file, part): the part's picture written by the file's extension.
void cmd_save_image(TfrmSora& form) {
  const std::string name = PopArg(form);
  const std::string file = PopArg(form);
  const Bitmap& picture = PartPicture(form, name);
  SavePicture(form, file, picture);
}

void cmd_image_formats(TfrmSora& form) { SetTextResult(form, std::string(msg::kImageFormats)); }

const CommandDef kRows[] = {
    {"画像表示"_sj, "?を"_sj, CmdId::ShowImage, cmd_show_image},
    {"画像拡大表示"_sj, "?を,?で"_sj, CmdId::ShowImageScaled, nullptr},
    {"窓キャプチャー"_sj, "?へ,?を"_sj, CmdId::CaptureWindow, nullptr},
    {"イメージ保存"_sj, "?へ,?を"_sj, CmdId::SaveImage, cmd_save_image},
    {"イメージサイズ変更"_sj, "?を,?に"_sj, CmdId::ResizeImage, nullptr},
    {"イメージコピー"_sj, "?を,?の,?に"_sj, CmdId::CopyImage, nullptr},
    {"イメージ部分コピー"_sj, "?の,?を,?の,?に"_sj, CmdId::CopyImagePart, nullptr},
    {"アイコン抽出"_sj, "?の,?を,?に"_sj, CmdId::ExtractIcon, nullptr},
    {"イメージデータ設定"_sj, "?形式の,?を,?に"_sj, CmdId::SetImageData, nullptr},
    {"画像対応形式取得"_sj, ""_sj, CmdId::SupportedImageFormats, cmd_image_formats},
};

}  // namespace

extern const CommandFamily kImageFamily;
const CommandFamily kImageFamily{"画像"_sj, kRows};

}  // namespace sora
