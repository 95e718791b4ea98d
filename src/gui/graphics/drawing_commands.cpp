// Drawing commands: text output, figures, colours and canvas settings.
#include <cstdio>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "gui/parts/dialog_text.hpp"

namespace sora {

namespace {

constexpr std::size_t kDisplayLimit = 4096;

// Appends one line (text and CR LF) to a file, creating it when missing.
bool AppendLine(const std::string& native_path, std::string_view text) {
  std::FILE* file = std::fopen(native_path.c_str(), "ab");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fputs("\r\n", file) >= 0;
  return std::fclose(file) == 0 && written;
}

// 表示: the text as output lines, or appended to the file named by
// 表示出力先.  FIXME: drawing on the main window (at OutputCursorOf, which
// then moves down a line) comes with the desktop backend; the terminal
// shows the text on standard output.
void cmd_display(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string text = PopArg(form);
  const std::string target = base.Words.ValueOf("表示出力先"_sj);
  if (!target.empty()) {
    if (SecurityCheck(form, target, Format(msg::kConfirmWriteFile, target))) return;  // refused
    if (!AppendLine(ToNativePath(target), text)) throw std::runtime_error(Format(msg::kFileAccessFailed, target));
    return;
  }
  const long tab_width = static_cast<long>(StrToValue(base.Words.ValueOf("タブ文字の個数"_sj)));
  // A text longer than the limit is cut and shown without tab expansion.
  std::string lines = text.size() > kDisplayLimit ? ExpandTabsAndLines(std::string_view(text).substr(0, kDisplayLimit), 0)
                                                  : ExpandTabsAndLines(text, tab_width);
  form.GetPlatform().Dialogs().WriteOutput(lines);
}

const CommandDef kRows[] = {
    {"表示"_sj, "?と"_sj, CmdId::Display, cmd_display},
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
