// Image commands: showing pictures on the mothership, copying and scaling between image parts, saving, the loadable formats.
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "base/text_format.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/words/half_width.hpp"
#include "gui/graphics/coordinates.hpp"
#include "gui/graphics/executable_icons.hpp"
#include "gui/graphics/image_codecs.hpp"
#include "gui/graphics/mag_codec.hpp"
#include "gui/graphics/mothership_surface.hpp"
#include "gui/graphics/output_cursor.hpp"
#include "gui/graphics/painter.hpp"
#include "gui/graphics/picture_files.hpp"
#include "gui/graphics/pixbuf_codec.hpp"
#include "gui/graphics/resampler.hpp"
#include "gui/graphics/window_pictures.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/parts/part_pictures.hpp"
#include "base/base64.hpp"

namespace sora {

namespace {

// How long a raised window is given to draw itself before it is read.
constexpr std::int64_t kCaptureSettleMs = 300;

// 画像表示: the picture drawn at the layout cursor, which moves below it.
void cmd_show_image(TfrmSora& form) {
  const Bitmap picture = LoadPicture(form, PopArg(form));
  if (picture.Empty()) return;
  OutputCursor& cursor = OutputCursorOf(form.Base());
  Painter(MainSurfaceOf(form.Base()).picture).Picture({cursor.x, cursor.y}, picture);
  cursor.y += picture.Height();
}

// 画像拡大表示 (file, "width,height"): the picture resampled to the size
// and drawn at the layout cursor, which moves below it.
void cmd_show_image_scaled(TfrmSora& form) {
  const std::string size_text = PopCoordinateText(form);
  const std::string file = PopArg(form);
  const Point size = ReadPoint(form, size_text);
  const Bitmap picture = LoadPicture(form, file);
  if (picture.Empty() || size.x <= 0 || size.y <= 0) return;
  OutputCursor& cursor = OutputCursorOf(form.Base());
  Painter(MainSurfaceOf(form.Base()).picture).Picture({cursor.x, cursor.y}, Resampled(picture, size.x, size.y));
  cursor.y += size.y;
}

// イメージサイズ変更 (part, "width,height"): the picture resampled and the
// part sized to it.
void cmd_resize_image(TfrmSora& form) {
  const std::string size_text = PopCoordinateText(form);
  const std::string name = PopArg(form);
  Bitmap& picture = PartPicture(form, name);
  const Point size = ReadPoint(form, size_text);
  if (size.x <= 0 || size.y <= 0) throw std::runtime_error(Format(msg::kArgumentError, RunningCommandName(form)));
  picture = picture.Empty() ? Bitmap(size.x, size.y, 24) : Resampled(picture, size.x, size.y);
  PartPictureChanged(form, name, true);
}

// Draws a picture onto a part's picture (made 24-bit for drawing).
void DrawOnPart(TfrmSora& form, std::string_view name, Point at, const Bitmap& picture) {
  Bitmap& target = PartPicture(form, name);
  if (target.Paletted()) target = target.ConvertedTo(24);
  Painter(target).Picture(at, picture);
  PartPictureChanged(form, name);
}

// イメージコピー (source, target, rectangle): the source's picture drawn on
// the target at (x1, y1), resampled to the rectangle when x2 or y2 is
// positive.
void cmd_copy_image(TfrmSora& form) {
  const std::string rectangle_text = PopCoordinateText(form);
  const std::string target_name = PopArg(form);
  const std::string source_name = PopArg(form);
  const auto box = Coordinates(form, rectangle_text, 4);
  const Bitmap& source = PartPicture(form, source_name);
  if (source.Empty()) return;
  const bool scaled = box[2] > 0 || box[3] > 0;
  if (scaled && (box[2] - box[0] <= 0 || box[3] - box[1] <= 0)) return;
  DrawOnPart(form, target_name, {box[0], box[1]},
             scaled ? Resampled(source, box[2] - box[0], box[3] - box[1]) : Bitmap(source));
}

// The pixels of a rectangle of a picture (parts outside are white).
Bitmap Cut(const Bitmap& picture, int left, int top, int width, int height) {
  Bitmap piece(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (picture.Contains(left + x, top + y)) piece.Row(y)[x] = picture.ColourAt(left + x, top + y);
  return piece;
}

// イメージ部分コピー (source, source rectangle, target, target rectangle):
// a target rectangle whose right and bottom are 0 takes the source's size;
// different sizes stretch through the resampler.
void cmd_copy_image_part(TfrmSora& form) {
  const std::string target_box_text = PopCoordinateText(form);
  const std::string target_name = PopArg(form);
  const std::string source_box_text = PopCoordinateText(form);
  const std::string source_name = PopArg(form);
  const auto from = Coordinates(form, source_box_text, 4);
  auto to = Coordinates(form, target_box_text, 4);
  const int width = from[2] - from[0], height = from[3] - from[1];
  if (to[2] == 0 && to[3] == 0) {
    to[2] = to[0] + width;
    to[3] = to[1] + height;
  }
  if (width <= 0 || height <= 0 || to[2] <= to[0] || to[3] <= to[1] ||
      static_cast<long long>(width) * height > (1LL << 26))
    throw std::runtime_error(Format(msg::kArgumentError, RunningCommandName(form)));
  const Bitmap piece = Cut(PartPicture(form, source_name), from[0], from[1], width, height);
  DrawOnPart(form, target_name, {to[0], to[1]}, Resampled(piece, to[2] - to[0], to[3] - to[1]));
}

// 窓キャプチャー (part, window title): the client area of a window (the
// whole screen for "デスクトップ") drawn at (0, 0) on the part's picture or,
// with the part omitted, on the mothership's drawing.  A titled window is
// raised first and, after a moment for it to draw, the window that then has
// the keyboard is taken; no window of that title, or no screen to read,
// draws nothing.  The mothership is raised again afterwards.
void cmd_capture_window(TfrmSora& form) {
  const bool omitted = form.Base().ArgOmitted;
  const std::string title = PopArg(form);
  const std::string part = PopArg(form);
  const bool on_mothership = omitted || part == "母艦"_sj;
  if (!on_mothership) PartPicture(form, part);  // an unknown part fails before anything moves
  Platform& platform = form.GetPlatform();
  DesktopWindows& windows = platform.Windows();
  WindowHandle window = 0;
  if (title == "デスクトップ"_sj) {
    window = windows.Root();
  } else {
    for (const WindowHandle candidate : windows.TopLevelWindows())
      if (windows.Title(candidate) == title) {
        window = candidate;
        break;
      }
    if (window == 0) return;
    windows.Activate(window);
    EventLoop& loop = platform.Events();
    loop.RunUntil(loop.NowMs() + kCaptureSettleMs, [] { return false; });
    window = windows.ActiveWindow();
  }
  WindowPicture shot;
  if (window == 0 || !windows.Capture(window, shot)) return;
  const Bitmap picture = PictureOfWindow(shot);
  if (on_mothership)
    Painter(MainSurfaceOf(form.Base()).picture).Picture({0, 0}, picture);
  else
    DrawOnPart(form, part, {0, 0}, picture);
  if (TObjNode* mothership = PartsOf(form).Objects.At(kMothershipNumber); mothership && mothership->Control)
    mothership->Control->Raise();
}

// イメージ保存 (file, part): the part's picture written by the file's extension.
void cmd_save_image(TfrmSora& form) {
  const std::string name = PopArg(form);
  const std::string file = PopArg(form);
  const Bitmap& picture = PartPicture(form, name);
  SavePicture(form, file, picture);
}

// アイコン抽出 (image part, index, file): the index-th icon of a Windows
// executable or library (or of an icon file) becomes the part's picture.
void cmd_extract_icon(TfrmSora& form) {
  const std::string file = PopArg(form);
  const long double index = StrToValue(PopArg(form));
  const std::string name = TConvToHalf::ToHalfText(PopArg(form));
  switch (PictureHolderOf(form, name)) {
    case PictureHolder::None: RaiseScriptError(form.Base(), msg::kNotAPart, name);
    case PictureHolder::Other: RaiseScriptError(form.Base(), std::string(msg::kNotAPart) + std::string(msg::kChooseImagePart), name);
    case PictureHolder::Image: break;
  }
  Bitmap& picture = PartPicture(form, name);
  const std::string bytes = ReadPictureFile(file);
  try {
    picture = DecodeIco(IconFileFrom(bytes, static_cast<int>(index)));
  } catch (const ImageFormatError& error) {
    throw std::runtime_error(Format(msg::kImageFileUnreadable, file) + error.what());
  }
  PartPictureChanged(form, name, true);
}

// イメージデータ設定 (format, Base64 text, part): the decoded bytes read as
// a picture of the named format, and the part sized to it.
void cmd_set_image_data(TfrmSora& form) {
  const std::string name = PopArg(form);
  const std::string text = PopArg(form);
  std::string format = TConvToHalf::ToHalfText(PopArg(form));
  if (name.empty()) throw std::runtime_error(std::string(msg::kNoImagePart));
  Bitmap& picture = PartPicture(form, name);
  const std::string bytes = Base64Decode(text);
  if (bytes.empty()) throw std::runtime_error(std::string(msg::kBase64DecodeFailed));
  for (char& c : format)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  Bitmap (*decode)(std::string_view) = nullptr;
  if (format == "BMP") decode = DecodeBmp;
  else if (format == "JPG" || format == "JPEG") decode = DecodeJpeg;
  else if (format == "ICO" || format == "ICON") decode = DecodeIco;
  else if (format == "PNG") decode = DecodePng;
  else if (format == "MAG") decode = [](std::string_view mag) { return DecodeMag(mag); };
  else throw std::runtime_error(std::string(msg::kUnknownImageFormat));
  try {
    picture = decode(bytes);
  } catch (const ImageFormatError& error) {
    throw std::runtime_error(std::string(msg::kImageDecoderFailed) + error.what());
  }
  PartPictureChanged(form, name, true);
}

// 画像対応形式取得: the built-in patterns, then those of the further
// formats that can be read here.
void cmd_image_formats(TfrmSora& form) {
  std::string patterns = std::string(msg::kImageFormats) + ";" + PixbufPatterns();
  patterns.pop_back();
  SetTextResult(form, patterns);
}

const CommandDef kRows[] = {
    {"画像表示"_sj, "?を"_sj, CmdId::ShowImage, cmd_show_image},
    {"画像拡大表示"_sj, "?を,?で"_sj, CmdId::ShowImageScaled, cmd_show_image_scaled},
    {"窓キャプチャー"_sj, "?へ,?を"_sj, CmdId::CaptureWindow, cmd_capture_window},
    {"イメージ保存"_sj, "?へ,?を"_sj, CmdId::SaveImage, cmd_save_image},
    {"イメージサイズ変更"_sj, "?を,?に"_sj, CmdId::ResizeImage, cmd_resize_image},
    {"イメージコピー"_sj, "?を,?の,?に"_sj, CmdId::CopyImage, cmd_copy_image},
    {"イメージ部分コピー"_sj, "?の,?を,?の,?に"_sj, CmdId::CopyImagePart, cmd_copy_image_part},
    {"アイコン抽出"_sj, "?の,?を,?に"_sj, CmdId::ExtractIcon, cmd_extract_icon},
    {"イメージデータ設定"_sj, "?形式の,?を,?に"_sj, CmdId::SetImageData, cmd_set_image_data},
    {"画像対応形式取得"_sj, ""_sj, CmdId::SupportedImageFormats, cmd_image_formats},
};

}  // namespace

extern const CommandFamily kImageFamily;
const CommandFamily kImageFamily{"画像"_sj, kRows};

}  // namespace sora
