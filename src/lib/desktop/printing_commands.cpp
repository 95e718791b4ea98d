// Registration table of the printing commands: printing the main window, images and text, and drawing on the printer.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"母艦印刷"_sj, ""_sj, CmdId::PrintMainWindow, nullptr},
    {"イメージ印刷"_sj, "?を"_sj, CmdId::PrintImage, nullptr},
    {"簡易印刷"_sj, "?を"_sj, CmdId::PrintText, nullptr},
    {"プリンタ設定"_sj, ""_sj, CmdId::PrinterSetup, nullptr},
    {"用紙縦サイズ取得"_sj, ""_sj, CmdId::PaperHeight, nullptr},
    {"用紙横サイズ取得"_sj, ""_sj, CmdId::PaperWidth, nullptr},
    {"プリンタ描画開始"_sj, "?で"_sj, CmdId::PrinterBeginDrawing, nullptr},
    {"プリンタ描画終了"_sj, ""_sj, CmdId::PrinterEndDrawing, nullptr},
    {"プリンタ線"_sj, "?から,?へ"_sj, CmdId::PrinterLine, nullptr},
    {"プリンタ四角形"_sj, "?から,?へ"_sj, CmdId::PrinterRectangle, nullptr},
    {"プリンタ円形"_sj, "?から,?へ"_sj, CmdId::PrinterEllipse, nullptr},
    {"プリンタ文字描画"_sj, "?を,?へ"_sj, CmdId::PrinterDrawText, nullptr},
    {"プリンタ画像描画"_sj, "?を,?へ"_sj, CmdId::PrinterDrawImage, nullptr},
    {"プリンタ文字幅取得"_sj, "?の"_sj, CmdId::PrinterTextWidth, nullptr},
    {"プリンタ文字高取得"_sj, "?の"_sj, CmdId::PrinterTextHeight, nullptr},
};

}  // namespace

extern const CommandFamily kPrintingFamily;
const CommandFamily kPrintingFamily{"印刷"_sj, kRows};

}  // namespace sora
