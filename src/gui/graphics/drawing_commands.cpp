// Registration table of the drawing commands: text output, figures, colours and canvas settings.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"表示"_sj, "?と"_sj, CmdId::Display, nullptr},
    {"画面クリア"_sj, "?で"_sj, CmdId::ClearScreen, nullptr},
    {"線"_sj, "?から,?へ"_sj, CmdId::Line, nullptr},
    {"四角形"_sj, "?から,?へ"_sj, CmdId::Rectangle, nullptr},
    {"円形"_sj, "?から,?へ"_sj, CmdId::Ellipse, nullptr},
    {"角丸四角形"_sj, "?から,?へ,?の"_sj, CmdId::RoundRectangle, nullptr},
    {"多角形"_sj, "?の"_sj, CmdId::Polygon, nullptr},
    {"点描画"_sj, "?の,?へ"_sj, CmdId::DrawPoint, nullptr},
    {"線描画"_sj, "?の,?から,?へ"_sj, CmdId::DrawLine, nullptr},
    {"四角形描画"_sj, "?の,?から,?へ"_sj, CmdId::DrawRectangle, nullptr},
    {"角丸四角形描画"_sj, "?に,?から,?へ,?の"_sj, CmdId::DrawRoundRectangle, nullptr},
    {"多角形描画"_sj, "?に,?の"_sj, CmdId::DrawPolygon, nullptr},
    {"円形描画"_sj, "?の,?から,?へ"_sj, CmdId::DrawEllipse, nullptr},
    {"文字描画"_sj, "?の,?へ,?と"_sj, CmdId::DrawText, nullptr},
    {"文字表示"_sj, "?の,?へ,?と"_sj, CmdId::DrawPlainText, nullptr},
    {"座標色取得"_sj, "?の,?を"_sj, CmdId::GetPixelColor, nullptr},
    {"タイル描画"_sj, "?へ,?を"_sj, CmdId::DrawTile, nullptr},
    {"RGB"_sj, "?,?,?"_sj, CmdId::Rgb, nullptr},
    {"CMYK"_sj, "?,?,?,?"_sj, CmdId::Cmyk, nullptr},
    {"ペンスタイル設定"_sj, "?に"_sj, CmdId::SetPenStyle, nullptr},
    {"塗りスタイル設定"_sj, "?に"_sj, CmdId::SetBrushStyle, nullptr},
    {"描画処理反映"_sj, ""_sj, CmdId::RefreshDrawing, nullptr},
};

}  // namespace

extern const CommandFamily kDrawingFamily;
const CommandFamily kDrawingFamily{"描画"_sj, kRows};

}  // namespace sora
