// The mothership's drawing surface and the look-up of image parts' pictures.
#include "gui/graphics/mothership_surface.hpp"

#include <stdexcept>

#include "base/text_format.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

struct PartPictures {
  PartPictureFinder finder = nullptr;
};

}  // namespace

MainSurface& MainSurfaceOf(TSoraBase& base) { return base.Library.Get<MainSurface>(); }

void SetPartPictureFinder(TSoraBase& base, PartPictureFinder finder) { base.Library.Get<PartPictures>().finder = finder; }

Bitmap& PartPicture(TfrmSora& form, std::string_view name) {
  const PartPictures* pictures = form.Base().Library.Find<PartPictures>();
  if (!pictures || !pictures->finder) throw std::runtime_error(Format(msg::kNotImplemented, RunningCommandName(form)));
  return pictures->finder(form, name);
}

}  // namespace sora
