// Loading pictures from files (and other sources named by text) and saving them to files.
#pragma once

#include <string>
#include <string_view>

#include "gui/graphics/bitmap.hpp"

namespace sora {

class TfrmSora;

// The one loader of every command that takes a picture.  A name without an
// extension names a part (an empty picture when there is none); a file is
// read by its lower-cased extension.  Raises the loader's errors: a file
// that cannot be opened, an unknown extension, a damaged file.
Bitmap LoadPicture(TfrmSora& form, std::string_view name);

// The whole of a picture file (a name in the script's form); a file that
// cannot be read raises "画像ファイル"%s"が読込めません。".
std::string ReadPictureFile(std::string_view name);

// Saves a picture by the file's lower-cased extension (.bmp, .jpg/.jpeg
// with the quality of JPEG圧縮率, .png, .mag, .ico) after asking the
// security policy; a refusal saves nothing and returns false.  The file is
// replaced whole, never left half-written.
bool SavePicture(TfrmSora& form, std::string_view file, const Bitmap& picture);

}  // namespace sora
