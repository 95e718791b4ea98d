// Image parts' pictures: each lives in the drawing family's store, and the control is handed a copy after a change.
#include "gui/parts/part_pictures.hpp"

#include <algorithm>
#include <vector>

#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "platform/platform.hpp"
#include "core/words/script_error.hpp"
#include "gui/graphics/mothership_surface.hpp"
#include "gui/graphics/part_picture_store.hpp"
#include "gui/graphics/picture_files.hpp"
#include "gui/parts/part_model.hpp"

namespace sora {

namespace {

// Only image parts and forms keep a picture in the store. Every other kind is refused by ImagePart
// and reported as Other by PictureHolderOf.
bool HoldsPicture(const TObjNode& node) {
  return node.ControlKind() == WidgetKind::Image || node.ControlKind() == WidgetKind::Form;
}

// The slot is picked by the part's number, so each part has one picture, one stretch flag and one
// transparent flag, all kept in the store held by the form's base.
PartPictureSlot& SlotOf(TfrmSora& form, const TObjNode& node) {
  return PartPictureStoreOf(form.Base()).slots[node.Number];
}

}  // namespace

void ShowPartPicture(TfrmSora& form, const TObjNode& node, const Bitmap& picture) {
  // Nothing is handed over for a part without a control, nor when the platform is headless.
  if (!node.Control || form.GetPlatform().IsHeadless()) return;
  // An empty picture clears the control's picture: zero width, zero height and no pixels.
  if (picture.Empty()) return node.Control->SetPicture(0, 0, nullptr);
  // The conversion buffer lives in the store and is reused from call to call, so it is only
  // reallocated when a larger picture comes.
  std::vector<std::uint32_t>& argb = PartPictureStoreOf(form.Base()).shown;
  // The cell count is computed in size_t, not int. A 640 by 480 picture needs 307200 cells.
  argb.resize(static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()));
  std::size_t i = 0;
  // Rows run top to bottom and cells left to right, so cell i is y * width + x. The top byte is
  // forced to 0xFF so every cell is opaque.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) argb[i++] = picture.ColourAt(x, y) | 0xFF000000u;
  node.Control->SetPicture(picture.Width(), picture.Height(), argb.data());
}

void ShowMainSurface(TfrmSora& form) {
  // Read without marking it: only the drawing commands mark it.
  MainSurface& surface = form.Base().Library.Get<MainSurface>();
  // Only a surface a drawing command marked is copied. The mark is cleared so the next timer tick
  // does not copy the same picture again.
  if (!surface.touched) return;
  surface.touched = false;
  // When the mothership has no part record, the surface is only unmarked.
  if (TObjNode* mothership = PartsOf(form).Objects.At(kMothershipNumber))
    ShowPartPicture(form, *mothership, surface.picture);
}

namespace {

// The picture grown or cut to the size, new pixels in the fill colour.
Bitmap Regrown(const Bitmap& old, int width, int height, Rgb fill) {
  // A picture of 8 bits or fewer per pixel becomes a 24-bit one. Deeper pictures keep their depth.
  Bitmap resized(width, height, old.Bits() <= 8 ? 24 : old.Bits(), fill);
  // Only the overlap of the two sizes is copied. Growing 100x50 to 120x40 copies 100x40, and the
  // new right 20 columns stay in the fill colour.
  const int common_width = std::min(width, old.Width());
  const int common_height = std::min(height, old.Height());
  for (int y = 0; y < common_height; ++y)
    for (int x = 0; x < common_width; ++x) resized.SetColour(x, y, old.ColourAt(x, y));
  return resized;
}

}  // namespace

namespace {

Rgb RgbOfWindowsColour(std::uint32_t colour) {
  // Red is the low byte and blue the third. 0x0000FF gives red 255, and 0xFF0000 gives blue 255.
  return MakeRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

void PaintFormBackground(TfrmSora& form, const TObjNode& node, std::uint32_t colour) {
  if (!node.Control) return;
  // The control takes the colour value as given; only the drawing needs it converted.
  node.Control->SetBackground(colour);
  const Rgb fill = RgbOfWindowsColour(colour);
  // The mothership's drawing is the main surface, not a store slot, and it is shown later by
  // ShowMainSurface rather than here.
  if (node.Number == kMothershipNumber) {
    MainSurface& surface = MainSurfaceOf(form.Base());
    // The colour is kept so that FitPictureToClient fills newly exposed area with it after a
    // resize.
    surface.colour = fill;
    // A client size of zero or less keeps the size of the current drawing.
    const int width = node.Control->ClientWidth() > 0 ? node.Control->ClientWidth() : surface.picture.Width();
    const int height = node.Control->ClientHeight() > 0 ? node.Control->ClientHeight() : surface.picture.Height();
    surface.picture = Bitmap(width, height, 24, fill);
    return;
  }
  Bitmap& picture = SlotOf(form, node).picture;
  // Every other part gets a picture of at least 1 by 1, even with a zero client area, and it is
  // shown at once.
  picture = Bitmap(std::max(node.Control->ClientWidth(), 1), std::max(node.Control->ClientHeight(), 1), 24, fill);
  ShowPartPicture(form, node, picture);
}

void FitPictureToClient(TfrmSora& form, const TObjNode& node) {
  if (!node.Control) return;
  const int width = node.Control->ClientWidth();
  const int height = node.Control->ClientHeight();
  // A collapsed client area leaves the drawing untouched, so shrinking to nothing and back loses
  // nothing.
  if (width <= 0 || height <= 0) return;
  if (node.Number == kMothershipNumber) {
    MainSurface& surface = MainSurfaceOf(form.Base());
    if (width != surface.picture.Width() || height != surface.picture.Height())
      surface.picture = Regrown(surface.picture, width, height, surface.colour);
    return;
  }
  // Image parts keep their picture at its own size whatever their control's size.
  if (node.ControlKind() != WidgetKind::Form) return;
  // A form that was never drawn on gets its picture when first drawn on.
  Bitmap& picture = SlotOf(form, node).picture;
  // An unchanged size costs no copy and no handover.
  if (picture.Empty() || (width == picture.Width() && height == picture.Height())) return;
  // The fill is the control's current background, converted as PaintFormBackground converts it.
  picture = Regrown(picture, width, height, RgbOfWindowsColour(node.Control->Background()));
  ShowPartPicture(form, node, picture);
}

namespace {

// An image part takes the size of its picture; a form keeps its own size.
void SizeToPicture(const TObjNode& node, const Bitmap& picture) {
  // Forms, parts without a picture and parts without a control keep their bounds.
  if (!node.Control || picture.Empty() || node.ControlKind() != WidgetKind::Image) return;
  // Only the width and height change; the left and top stay where they are.
  WidgetRect rect = node.Control->Bounds();
  rect.width = picture.Width();
  rect.height = picture.Height();
  node.Control->SetBounds(rect);
}

TObjNode& ImagePart(TfrmSora& form, std::string_view name) {
  TObjNode& node = FindPartByName(form, name);
  // A name that is not an image part or form with a control raises a script error and never
  // returns.
  if (!HoldsPicture(node) || !node.Control) RaiseScriptError(form.Base(), msg::kNotAnImage, name);
  return node;
}

// The picture a command draws on.  A part that holds none yet gets a white
// one of its inside size, as a fresh canvas would be.
Bitmap& FindPicture(TfrmSora& form, std::string_view name) {
  TObjNode& node = ImagePart(form, name);
  Bitmap& picture = SlotOf(form, node).picture;
  // The new picture is stored in the slot, so every later command draws on that same picture.
  if (picture.Empty()) picture = Bitmap(node.Control->ClientWidth(), node.Control->ClientHeight(), 24, 0xFFFFFF);
  return picture;
}

// Called after a drawing command. When resize is true, the part follows the picture's size before
// the picture is shown.
void PictureChanged(TfrmSora& form, std::string_view name, bool resize) {
  TObjNode& node = ImagePart(form, name);
  const Bitmap& picture = SlotOf(form, node).picture;
  if (resize) {
    // A form takes the picture's size as its client size. An image part takes it as its bounds
    // through SizeToPicture, which leaves forms alone.
    if (node.ControlKind() == WidgetKind::Form && !picture.Empty())
      node.Control->SetClientSize(picture.Width(), picture.Height());
    SizeToPicture(node, picture);
  }
  ShowPartPicture(form, node, picture);
}

}  // namespace

PictureHolder PictureHolderOf(TfrmSora& form, std::string_view name) {
  const TObjNode* node = PartsOf(form).Objects.FindName(name);
  // Unknown names and parts without a control both give None.
  if (!node || !node->Control) return PictureHolder::None;
  return HoldsPicture(*node) ? PictureHolder::Image : PictureHolder::Other;
}

// The drawing commands reach part pictures only through the two functions registered here.
void InstallPartPictures(TfrmSora& form) { SetPartPictureFinder(form.Base(), FindPicture, PictureChanged); }

void LoadPartPicture(TfrmSora& form, TObjNode& node, std::string_view source) {
  // An empty source gives an empty picture, which clears both the slot and the control.
  Bitmap picture = source.empty() ? Bitmap() : LoadPicture(form, source);
  PartPictureSlot& slot = SlotOf(form, node);
  // The picture is stored first so that sizing and showing both see the new one.
  slot.picture = std::move(picture);
  SizeToPicture(node, slot.picture);
  ShowPartPicture(form, node, slot.picture);
}

// The stretch and transparent flags are only stored and read back in the slot here. Nothing in
// this file draws with them.
bool PartPictureStretch(TfrmSora& form, const TObjNode& node) { return SlotOf(form, node).stretch; }
void SetPartPictureStretch(TfrmSora& form, const TObjNode& node, bool stretch) { SlotOf(form, node).stretch = stretch; }
bool PartPictureTransparent(TfrmSora& form, const TObjNode& node) { return SlotOf(form, node).transparent; }
void SetPartPictureTransparent(TfrmSora& form, const TObjNode& node, bool transparent) {
  SlotOf(form, node).transparent = transparent;
}

}  // namespace sora
