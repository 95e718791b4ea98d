// The installed fonts as fontconfig lists them.
#include <algorithm>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "base/encoding.hpp"
#include "platform/platform.hpp"

namespace sora {

// Every family name of every font, in all the languages the font gives (a
// Japanese font is listed under its Japanese and its Latin name, and a
// script may use either).  Names that Shift-JIS cannot hold are left out:
// they could not be used as a face name anyway.
std::vector<std::string> DesktopInfo::InstalledFonts() {
  std::vector<std::string> names;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return names;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (FcFontSet* fonts = FcFontList(config, pattern, objects)) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* family = nullptr;
      for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
        const std::string utf8(reinterpret_cast<const char*>(family));
        std::string sjis = Utf8ToSjis(utf8);
        if (!utf8.empty() && SjisToUtf8(sjis) == utf8) names.push_back(std::move(sjis));
      }
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace sora
