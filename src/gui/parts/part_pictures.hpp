// The pictures of image parts: finding them for the drawing commands, loading 画像, the display flags.
#pragma once

#include <cstdint>
#include <string_view>

namespace sora {

class Bitmap;
class TfrmSora;
struct TObjNode;

// Lets the drawing and image commands reach the pictures of イメージ parts
// and of forms (their image "img"); called when the part model is installed.
void InstallPartPictures(TfrmSora& form);
// Hands the mothership's drawing to its window when a command has touched
// it since the last time (the desktop calls this from a timer, so drawing
// shows whenever the program waits for events).
void ShowMainSurface(TfrmSora& form);

// After the mothership or a form was resized: its drawing follows the
// client area, as a new picture in the window's colour with the old
// drawing at its top left corner.
void FitPictureToClient(TfrmSora& form, const TObjNode& node);

// 背景色 of a form or the mothership: the window takes the colour (a
// Windows colour value, blue in the high byte) and its drawing is replaced
// by a picture of the client area's size filled with it.
void PaintFormBackground(TfrmSora& form, const TObjNode& node, std::uint32_t colour);

// Hands a picture to the part's control (fully opaque cells; an empty
// picture removes it).  The terminal's controls keep no pixels, so the copy
// is skipped there: drawing many small things on a large picture would
// copy it every time.
void ShowPartPicture(TfrmSora& form, const TObjNode& node, const Bitmap& picture);

// What a name stands for where a picture is wanted.
enum class PictureHolder { None, Image, Other };
PictureHolder PictureHolderOf(TfrmSora& form, std::string_view name);

// 画像 of an イメージ or a フォーム: the named picture is loaded (an empty
// name removes the picture) and shown; an イメージ takes its size.
void LoadPartPicture(TfrmSora& form, TObjNode& node, std::string_view source);

// 拡大機能 and 透過処理 of a part.
bool PartPictureStretch(TfrmSora& form, const TObjNode& node);
void SetPartPictureStretch(TfrmSora& form, const TObjNode& node, bool stretch);
bool PartPictureTransparent(TfrmSora& form, const TObjNode& node);
void SetPartPictureTransparent(TfrmSora& form, const TObjNode& node, bool transparent);

}  // namespace sora
