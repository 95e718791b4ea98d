// Drawing commands: text output, figures, pixels, colours and canvas settings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/expression.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/half_width.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/canvas_settings.hpp"
#include "gui/graphics/coordinates.hpp"
#include "gui/graphics/mothership_surface.hpp"
#include "gui/graphics/output_cursor.hpp"
#include "gui/graphics/painter.hpp"
#include "gui/graphics/text_lines.hpp"
#include "gui/parts/dialog_text.hpp"
#include "gui/parts/part_pictures.hpp"

namespace sora {

namespace {

// Appends one line (text and CR LF) to a file, creating it when missing.
bool AppendLine(const std::string& native_path, std::string_view text) {
  std::FILE* file = std::fopen(native_path.c_str(), "ab");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fputs("\r\n", file) >= 0;
  return std::fclose(file) == 0 && written;
}

Bitmap& MainPicture(TfrmSora& form) { return MainSurfaceOf(form.Base()).picture; }

// The picture of an image part made ready for drawing (24 bits at least).
Bitmap& DrawablePartPicture(TfrmSora& form, std::string_view name) {
  Bitmap& picture = PartPicture(form, name);
  if (picture.Paletted()) picture = picture.ConvertedTo(24);
  return picture;
}

// Draws the lines of a text from a point down, each line h below the last;
// returns the Y after the last line.
int DrawTextLines(Bitmap& picture, Point at, const std::vector<std::string>& lines, const FontSpec& font,
                  bool antialias) {
  const int line_height = LineHeight(font);
  Painter painter(picture);
  for (const std::string& line : lines) {
    if (!line.empty()) painter.Text(at, SjisToUtf8(line), font, antialias);
    at.y += line_height;
  }
  return at.y;
}

// 表示: the text drawn on the mothership at the layout cursor (which moves
// below it) and written to the terminal, or appended to the file named by
// 表示出力先.
void cmd_display(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string text = PopArg(form);
  const std::string target = base.Words.ValueOf("表示出力先"_sj);
  if (!target.empty()) {
    if (SecurityCheck(form, target, Format(msg::kConfirmWriteFile, target))) return;  // refused
    if (!AppendLine(ToNativePath(target), text)) throw std::runtime_error(Format(msg::kFileAccessFailed, target));
    return;
  }
  const std::string expanded = ExpandDisplayText(text, CurrentTabWidth(form));
  OutputCursor& cursor = OutputCursorOf(base);
  cursor.y = DrawTextLines(MainPicture(form), {cursor.x, cursor.y}, SplitTextLines(expanded), CurrentFont(form), true);
  form.GetPlatform().Dialogs().WriteOutput(expanded);
}

// 画面クリア: the surface filled with the colour, which becomes the
// mothership's colour; the layout cursor goes back to its start.
void cmd_clear_screen(TfrmSora& form) {
  const bool omitted = form.Base().ArgOmitted;
  const std::string colour_text = PopArg(form);
  MainSurface& surface = MainSurfaceOf(form.Base());
  if (!omitted) surface.colour = ParseColour(colour_text);
  surface.picture = Bitmap(surface.picture.Width(), surface.picture.Height(), 24, surface.colour);
  ResetOutputCursor(form.Base());
}

enum class Shape { Rectangle, Ellipse };

void DrawShape(Bitmap& picture, Shape shape, Point from, Point to, const Pen& pen, const Brush& brush) {
  Painter painter(picture);
  if (shape == Shape::Rectangle)
    painter.Rectangle(from, to, pen, brush);
  else
    painter.Ellipse(from, to, pen, brush);
}

// 線: from a point, or from the layout cursor when the first is omitted.
void cmd_line(TfrmSora& form) {
  const bool omitted = form.Base().ArgOmitted;
  const std::string to_text = PopCoordinateText(form);
  const std::string from_text = PopCoordinateText(form);
  const OutputCursor& cursor = OutputCursorOf(form.Base());
  const Point from = omitted ? Point{cursor.x, cursor.y} : ReadPoint(form, from_text);
  const Point to = ReadPoint(form, to_text);
  Painter(MainPicture(form)).Line(from, to, CurrentPen(form));
}

// Two corners, or one rectangle (x1,y1,x2,y2) in the second text when the
// first argument is omitted.
std::pair<Point, Point> ReadCorners(TfrmSora& form, bool omitted, const std::string& from_text,
                                    const std::string& to_text) {
  if (omitted) {
    const auto box = Coordinates(form, to_text, 4);
    return {Point{box[0], box[1]}, Point{box[2], box[3]}};
  }
  return {ReadPoint(form, from_text), ReadPoint(form, to_text)};
}

// 四角形 and 円形: two corners, or one rectangle when the first is omitted.
template <Shape kShape>
void cmd_shape(TfrmSora& form) {
  const bool omitted = form.Base().ArgOmitted;
  const std::string to_text = PopCoordinateText(form);
  const std::string from_text = PopCoordinateText(form);
  const auto [from, to] = ReadCorners(form, omitted, from_text, to_text);
  DrawShape(MainPicture(form), kShape, from, to, CurrentPen(form), CurrentBrush(form));
}

void cmd_round_rectangle(TfrmSora& form) {
  const bool omitted = form.Base().ArgOmitted;
  const std::string corner_text = PopCoordinateText(form);
  const std::string to_text = PopCoordinateText(form);
  const std::string from_text = PopCoordinateText(form);
  const auto [from, to] = ReadCorners(form, omitted, from_text, to_text);
  const Point corner = ReadPoint(form, corner_text);
  Painter(MainPicture(form)).RoundRectangle(from, to, corner, CurrentPen(form), CurrentBrush(form));
}

void cmd_polygon(TfrmSora& form) {
  const std::vector<Point> points = ReadPointLines(form, PopArg(form));
  if (points.size() < 3) throw std::runtime_error(std::string(msg::kPolygonNeedsThreePoints));
  Painter(MainPicture(form)).Polygon(points, CurrentPen(form), CurrentBrush(form));
}

// 線描画, 四角形描画, 円形描画: the two-point forms on an image part.
void cmd_part_line(TfrmSora& form) {
  const std::string to_text = PopCoordinateText(form);
  const std::string from_text = PopCoordinateText(form);
  const std::string name = PopArg(form);
  Bitmap& picture = DrawablePartPicture(form, name);
  Painter(picture).Line(ReadPoint(form, from_text), ReadPoint(form, to_text), CurrentPen(form));
  PartPictureChanged(form, name);
}

template <Shape kShape>
void cmd_part_shape(TfrmSora& form) {
  const std::string to_text = PopCoordinateText(form);
  const std::string from_text = PopCoordinateText(form);
  const std::string name = PopArg(form);
  Bitmap& picture = DrawablePartPicture(form, name);
  DrawShape(picture, kShape, ReadPoint(form, from_text), ReadPoint(form, to_text), CurrentPen(form),
            CurrentBrush(form));
  PartPictureChanged(form, name);
}

void cmd_part_round_rectangle(TfrmSora& form) {
  const std::string corner_text = PopCoordinateText(form);
  const std::string to_text = PopCoordinateText(form);
  const std::string from_text = PopCoordinateText(form);
  const std::string name = PopArg(form);
  Bitmap& picture = DrawablePartPicture(form, name);
  Painter(picture).RoundRectangle(ReadPoint(form, from_text), ReadPoint(form, to_text), ReadPoint(form, corner_text),
                                  CurrentPen(form), CurrentBrush(form));
  PartPictureChanged(form, name);
}

void cmd_part_polygon(TfrmSora& form) {
  const std::string points_text = PopArg(form);
  const std::string name = PopArg(form);
  Bitmap& picture = DrawablePartPicture(form, name);
  const std::vector<Point> points = ReadPointLines(form, points_text);
  if (points.size() < 3) throw std::runtime_error(std::string(msg::kPolygonDrawNeedsThreePoints));
  Painter(picture).Polygon(points, CurrentPen(form), CurrentBrush(form));
  PartPictureChanged(form, name);
}

// The canvas of 点描画 and 座標色取得: the mothership's when the part is
// omitted.  A part without a canvas (a button, a name that is no part) is
// no error for these two: nothing happens.
Bitmap* PixelCanvas(TfrmSora& form, bool omitted, std::string_view name) {
  if (omitted) return &MainPicture(form);
  try {
    return &PartPicture(form, name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// 点描画: a pixel set to ペン色; a point outside is ignored.
void cmd_draw_point(TfrmSora& form) {
  const bool omitted = form.Base().ArgOmitted;
  const std::string point_text = PopCoordinateText(form);
  const std::string name = PopArg(form);
  Bitmap* canvas = PixelCanvas(form, omitted, name);
  const Point point = ReadPoint(form, point_text);
  if (!canvas || !canvas->Contains(point.x, point.y)) return;
  canvas->SetColour(point.x, point.y, CurrentPen(form).colour);
  if (!omitted) PartPictureChanged(form, name);
}

// 座標色取得: それ = the pixel's colour value; outside, それ stays.
void cmd_pixel_colour(TfrmSora& form) {
  const bool omitted = form.Base().ArgOmitted;
  const std::string point_text = PopCoordinateText(form);
  const std::string name = PopArg(form);
  const Bitmap* canvas = PixelCanvas(form, omitted, name);
  const Point point = ReadPoint(form, point_text);
  if (canvas && canvas->Contains(point.x, point.y))
    SetNumberResult(form, ColourValue(canvas->ColourAt(point.x, point.y)));
}

// 文字描画 (anti-aliased) and 文字表示 (plain): text on an image part.
template <bool kAntialias>
void cmd_part_text(TfrmSora& form) {
  const std::string text = PopArg(form);
  const std::string point_text = PopCoordinateText(form);
  const std::string name = PopArg(form);
  const FontSpec font = CurrentFont(form);
  // Drawn in place: the picture is made 24-bit first when it is paletted.
  Bitmap& picture = DrawablePartPicture(form, name);
  const Point at = ReadPoint(form, point_text);
  DrawTextLines(picture, at, SplitTextLines(ExpandDisplayText(text, CurrentTabWidth(form))), font, kAntialias);
  PartPictureChanged(form, name);
}

// タイル描画: the target's picture becomes copies of the source's, side by side.
void cmd_tile(TfrmSora& form) {
  const std::string source_name = PopArg(form);
  const std::string target_name = PopArg(form);
  if (PictureHolderOf(form, source_name) != PictureHolder::Image ||
      PictureHolderOf(form, target_name) != PictureHolder::Image)
    throw std::runtime_error(std::string(msg::kChooseImages));
  const Bitmap source = PartPicture(form, source_name);
  Bitmap* target = &PartPicture(form, target_name);
  Bitmap tiled(target->Width(), target->Height(), 24);
  if (!source.Empty()) {
    Painter painter(tiled);
    for (int y = 0; y <= target->Height() / source.Height(); ++y)
      for (int x = 0; x <= target->Width() / source.Width(); ++x)
        painter.Picture({x * source.Width(), y * source.Height()}, source);
  }
  *target = std::move(tiled);
  PartPictureChanged(form, target_name);
}

// 描画処理反映: pending window work runs now (the desktop repaints then).
void cmd_refresh(TfrmSora& form) { form.GetPlatform().Events().RunPending(); }

// RGB: each part truncated and taken modulo 256; a negative one is an error.
void cmd_rgb(TfrmSora& form) {
  const long double blue = PopNumber(form), green = PopNumber(form), red = PopNumber(form);
  int parts[3];
  const long double values[3] = {red, green, blue};
  for (int i = 0; i < 3; ++i) {
    const long double value = std::trunc(values[i]);
    if (value < 0 || !std::isfinite(static_cast<double>(value)))
      throw std::runtime_error(Format(msg::kArgumentError, RunningCommandName(form)));
    parts[i] = static_cast<int>(std::fmod(value, 256.0L));
  }
  SetNumberResult(form, ColourValue(MakeRgb(parts[0], parts[1], parts[2])));
}

// CMYK: each part an integer 0–255; red = 255 − (cyan + black), and so on.
void cmd_cmyk(TfrmSora& form) {
  const long double black = PopNumber(form), yellow = PopNumber(form), magenta = PopNumber(form),
                    cyan = PopNumber(form);
  int parts[4];
  const long double values[4] = {cyan, magenta, yellow, black};
  for (int i = 0; i < 4; ++i) {
    const long double value = std::trunc(values[i]);
    if (!(value >= 0 && value <= 255)) throw std::runtime_error(Format(msg::kArgumentError, RunningCommandName(form)));
    parts[i] = static_cast<int>(value);
  }
  auto channel = [&](int ink) { return std::max(255 - (ink + parts[3]), 0); };
  SetNumberResult(form, ColourValue(MakeRgb(channel(parts[0]), channel(parts[1]), channel(parts[2]))));
}

void cmd_pen_style(TfrmSora& form) { MainSurfaceOf(form.Base()).pen_style = PenStyleIndex(PopArg(form)); }
void cmd_brush_style(TfrmSora& form) { MainSurfaceOf(form.Base()).brush_style = BrushStyleIndex(PopArg(form)); }

const CommandDef kRows[] = {
    {"表示"_sj, "?と"_sj, CmdId::Display, cmd_display},
    {"画面クリア"_sj, "?で"_sj, CmdId::ClearScreen, cmd_clear_screen},
    {"線"_sj, "?から,?へ"_sj, CmdId::Line, cmd_line},
    {"四角形"_sj, "?から,?へ"_sj, CmdId::Rectangle, cmd_shape<Shape::Rectangle>},
    {"円形"_sj, "?から,?へ"_sj, CmdId::Ellipse, cmd_shape<Shape::Ellipse>},
    {"角丸四角形"_sj, "?から,?へ,?の"_sj, CmdId::RoundRectangle, cmd_round_rectangle},
    {"多角形"_sj, "?の"_sj, CmdId::Polygon, cmd_polygon},
    {"点描画"_sj, "?の,?へ"_sj, CmdId::DrawPoint, cmd_draw_point},
    {"線描画"_sj, "?の,?から,?へ"_sj, CmdId::DrawLine, cmd_part_line},
    {"四角形描画"_sj, "?の,?から,?へ"_sj, CmdId::DrawRectangle, cmd_part_shape<Shape::Rectangle>},
    {"角丸四角形描画"_sj, "?に,?から,?へ,?の"_sj, CmdId::DrawRoundRectangle, cmd_part_round_rectangle},
    {"多角形描画"_sj, "?に,?の"_sj, CmdId::DrawPolygon, cmd_part_polygon},
    {"円形描画"_sj, "?の,?から,?へ"_sj, CmdId::DrawEllipse, cmd_part_shape<Shape::Ellipse>},
    {"文字描画"_sj, "?の,?へ,?と"_sj, CmdId::DrawText, cmd_part_text<true>},
    {"文字表示"_sj, "?の,?へ,?と"_sj, CmdId::DrawPlainText, cmd_part_text<false>},
    {"座標色取得"_sj, "?の,?を"_sj, CmdId::GetPixelColor, cmd_pixel_colour},
    {"タイル描画"_sj, "?へ,?を"_sj, CmdId::DrawTile, cmd_tile},
    {"RGB"_sj, "?,?,?"_sj, CmdId::Rgb, cmd_rgb},
    {"CMYK"_sj, "?,?,?,?"_sj, CmdId::Cmyk, cmd_cmyk},
    {"ペンスタイル設定"_sj, "?に"_sj, CmdId::SetPenStyle, cmd_pen_style},
    {"塗りスタイル設定"_sj, "?に"_sj, CmdId::SetBrushStyle, cmd_brush_style},
    {"描画処理反映"_sj, ""_sj, CmdId::RefreshDrawing, cmd_refresh},
};

}  // namespace

extern const CommandFamily kDrawingFamily;
const CommandFamily kDrawingFamily{"描画"_sj, kRows};

}  // namespace sora
