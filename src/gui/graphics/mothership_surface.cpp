// The mothership's drawing surface, the store of image parts' pictures and the hooks that find them.
#include "gui/graphics/mothership_surface.hpp"
#include "gui/graphics/part_picture_store.hpp"

#include <stdexcept>

#include "base/text_format.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

// The two hooks from SetPartPictureFinder. Both stay null until it is called.
struct PartPictures {
  PartPictureFinder finder = nullptr;
  PartPictureChangedHook changed = nullptr;
};

}  // namespace

// Every caller that takes the surface sets touched, whether or not it draws.
MainSurface& MainSurfaceOf(TSoraBase& base) {
  MainSurface& surface = base.Library.Get<MainSurface>();
  surface.touched = true;
  return surface;
}

PartPictureStore& PartPictureStoreOf(TSoraBase& base) { return base.Library.Get<PartPictureStore>(); }

// Both hooks are replaced together, so leaving changed out clears an earlier hook.
void SetPartPictureFinder(TSoraBase& base, PartPictureFinder finder, PartPictureChangedHook changed) {
  PartPictures& pictures = base.Library.Get<PartPictures>();
  pictures.finder = finder;
  pictures.changed = changed;
}

// With no PartPictures entry or no finder, raises the not-implemented error naming the running
// command.
Bitmap& PartPicture(TfrmSora& form, std::string_view name) {
  const PartPictures* pictures = form.Base().Library.Find<PartPictures>();
  if (!pictures || !pictures->finder) throw std::runtime_error(Format(msg::kNotImplemented, RunningCommandName(form)));
  return pictures->finder(form, name);
}

}  // namespace sora

namespace sora {

// Does nothing when no change hook is installed.
void PartPictureChanged(TfrmSora& form, std::string_view name, bool resize) {
  const PartPictures* pictures = form.Base().Library.Find<PartPictures>();
  if (pictures && pictures->changed) pictures->changed(form, name, resize);
}

}  // namespace sora
