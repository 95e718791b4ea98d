// Painter: shapes and text drawn on a bitmap with cairo and pango.
#include "gui/graphics/painter.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace sora {

namespace {

// cairo takes components from 0 to 1: 0x80 gives about 0.502.
void SetSource(cairo_t* cairo, Rgb colour) {
  cairo_set_source_rgb(cairo, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
}

// An 8 × 8 tile of hatch lines in the colour, transparent elsewhere.
cairo_pattern_t* HatchPattern(const Brush& brush) {
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  // Flushed before the tile's pixels are written directly, then marked dirty once they are done.
  cairo_surface_flush(tile);
  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tile));
  const int stride = cairo_image_surface_get_stride(tile) / 4;
  const std::uint32_t ink = 0xFF000000u | (brush.colour & 0xFFFFFF);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // forward is the diagonal from (7,0) to (0,7); backward runs from (0,0) to (7,7).
      const bool horizontal = y == 7, vertical = x == 7, forward = (x + y) % 8 == 7, backward = x == y;
      bool on = false;
      // Styles 2 to 6 pick one set of lines, and every other style gets both diagonals.
      // FillAndStroke never sends styles 0 and 1 here.
      switch (brush.style) {
        case 2: on = horizontal; break;
        case 3: on = vertical; break;
        case 4: on = forward; break;
        case 5: on = backward; break;
        case 6: on = horizontal || vertical; break;
        default: on = forward || backward; break;
      }
      pixels[y * stride + x] = on ? ink : 0;
    }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  // The pattern holds its own reference, so the surface can be released now.
  cairo_surface_destroy(tile);
  // Repeats the tile across the fill. Nearest filtering keeps the hatch lines sharp.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  return pattern;
}

void ApplyPen(cairo_t* cairo, const Pen& pen) {
  SetSource(cairo, pen.colour);
  cairo_set_line_width(cairo, std::max(pen.width, 1));
  static const double kDash[] = {18, 6};
  static const double kDot[] = {3, 3};
  static const double kDashDot[] = {9, 6, 3, 6};
  static const double kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  const double* dashes = nullptr;
  int count = 0;
  // Dashes apply only to pens of width 1 or less; wider pens are always solid.
  if (pen.width <= 1) {
    switch (pen.style) {
      case 1: dashes = kDash, count = 2; break;
      case 2: dashes = kDot, count = 2; break;
      case 3: dashes = kDashDot, count = 4; break;
      case 4: dashes = kDashDotDot, count = 6; break;
      default: break;
    }
  }
  // A null array clears dashing, so a dashed pen does not carry over to later strokes.
  cairo_set_dash(cairo, dashes, count, 0);
}

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* MakeLayout(cairo_t* cairo, std::string_view utf8, const FontSpec& font, bool antialias,
                        double pixels_per_inch) {
  PangoLayout* layout = pango_cairo_create_layout(cairo);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  // Tells the layout its context changed, so the new font options take effect.
  pango_layout_context_changed(layout);
  cairo_font_options_destroy(options);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.face.c_str());
  pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // Points at the device's resolution: 96 pixels per inch on the desktop.
  pango_font_description_set_absolute_size(description,
                                           std::max(font.size, 1) * pixels_per_inch / 72.0 * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  // The layout keeps its own reference to the attribute list, so it is released here.
  if (font.underline) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  // Passes an explicit length, so the text need not be null-terminated.
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

// Lines of width 1 are drawn pixel by pixel (Bresenham), leaving out the
// end pixel, so that they land exactly where the platform's lines do.
void ThinLine(Bitmap& target, Point from, Point to, Rgb colour) {
  // Stops on reaching `to`, so the end pixel is never drawn and from == to draws nothing. Pixels
  // outside the bitmap are skipped.
  int x = from.x, y = from.y;
  // (0,0) to (3,1): dx 3, dy -1, error 2. The pixels drawn are (0,0), (1,0) and (2,1), and the
  // loop ends at (3,1).
  const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
  const int step_x = x < to.x ? 1 : -1, step_y = y < to.y ? 1 : -1;
  int error = dx + dy;
  while (x != to.x || y != to.y) {
    if (target.Contains(x, y)) target.SetColour(x, y, colour);
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x += step_x;
    if (twice <= dx) error += dx, y += step_y;
  }
}

struct Box {
  double left, top, width, height;
};
// The path of an outline runs through the centres of the box's outer
// pixels, inset by half the pen so that a wide outline stays inside.
Box InnerBox(Point a, Point b, int pen_width) {
  // The corners may come in any order.
  const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const double right = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
  // Corners (0,0) and (10,10) with pen 1 give inset 0.5, a path from 0.5 to 9.5 and strokes over
  // pixels 0 to 9. A width of 0 still insets by half a pixel.
  const double inset = std::max(pen_width, 1) / 2.0;
  return {left + inset, top + inset, std::max(right - left - 2 * inset, 0.0), std::max(bottom - top - 2 * inset, 0.0)};
}

}  // namespace

// cairo draws straight into the bitmap's cells (RGB24, stride width*4) with antialiasing off.
// Paletted bitmaps are refused.
Painter::Painter(Bitmap& target) : target_(&target) {
  if (target.Paletted()) throw std::logic_error("painter needs a 24- or 32-bit bitmap");
  surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.Data()), CAIRO_FORMAT_RGB24,
                                                 target.Width(), target.Height(), target.Width() * 4);
  cairo_ = cairo_create(surface_);
  cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_NONE);
}

// Draws on a caller's context. A reference is taken and the state saved, and the destructor
// restores both. target_ stays null, so the bitmap-only paths are skipped.
Painter::Painter(cairo_t* context, double pixels_per_inch)
    : pixels_per_inch_(pixels_per_inch), cairo_(cairo_reference(context)) {
  cairo_save(cairo_);
}

Painter::~Painter() {
  if (!target_) {
    cairo_restore(cairo_);
    cairo_destroy(cairo_);
    return;
  }
  // Flushed so that all of cairo's drawing is in the cells before the top bytes are cleared.
  cairo_surface_flush(surface_);
  cairo_destroy(cairo_);
  cairo_surface_destroy(surface_);
  // cairo leaves the unused top byte of 24-bit cells as it likes; the
  // pictures compare whole cells, so it is cleared again where cairo drew
  // (only there: a line on a large picture must not cost the whole picture).
  if (target_->Bits() == 24 && dirty_.left < dirty_.right) {
    const int left = std::max(dirty_.left, 0), right = std::min(dirty_.right, target_->Width());
    const int top = std::max(dirty_.top, 0), bottom = std::min(dirty_.bottom, target_->Height());
    for (int y = top; y < bottom; ++y) {
      std::uint32_t* row = target_->Row(y);
      for (int x = left; x < right; ++x) row[x] &= 0xFFFFFF;
    }
  }
}

// Grows the dirty box by one pixel on each side. Lower edges are kept at or above -1, and upper
// edges at or below 1e9 so the casts stay within int. Touch(2.5, 3, 7.2, 9) gives 1, 2, 9, 10.
void Painter::Touch(double left, double top, double right, double bottom) {
  dirty_.left = std::min(dirty_.left, static_cast<int>(std::max(std::floor(left) - 1, -1.0)));
  dirty_.top = std::min(dirty_.top, static_cast<int>(std::max(std::floor(top) - 1, -1.0)));
  dirty_.right = std::max(dirty_.right, static_cast<int>(std::min(std::ceil(right) + 1, 1e9)));
  dirty_.bottom = std::max(dirty_.bottom, static_cast<int>(std::min(std::ceil(bottom) + 1, 1e9)));
}

void Painter::TouchStroke() {
  double x1, y1, x2, y2;
  // Measures the current path with the current pen, so it must follow ApplyPen and precede
  // cairo_stroke, which clears the path.
  cairo_stroke_extents(cairo_, &x1, &y1, &x2, &y2);
  Touch(x1, y1, x2, y2);
}

void Painter::TouchFill() {
  double x1, y1, x2, y2;
  cairo_fill_extents(cairo_, &x1, &y1, &x2, &y2);
  Touch(x1, y1, x2, y2);
}

// Brush style 1 means no fill, 0 a solid fill and any other a hatch; pen style 5 means no outline.
// fill_preserve keeps the path for the stroke, and new_path clears it even when nothing was drawn.
void Painter::FillAndStroke(const Pen& pen, const Brush& brush) {
  if (brush.style != 1) {
    TouchFill();
    if (brush.style == 0) {
      SetSource(cairo_, brush.colour);
      cairo_fill_preserve(cairo_);
    } else {
      cairo_pattern_t* pattern = HatchPattern(brush);
      cairo_set_source(cairo_, pattern);
      cairo_fill_preserve(cairo_);
      cairo_pattern_destroy(pattern);
    }
  }
  if (pen.style != 5) {
    ApplyPen(cairo_, pen);
    TouchStroke();
    cairo_stroke(cairo_);
  }
  cairo_new_path(cairo_);
}

void Painter::Line(Point from, Point to, const Pen& pen) {
  if (pen.style == 5) return;
  // Thin solid lines on a bitmap are drawn by ThinLine into the cells. The flush and mark_dirty
  // around it keep cairo's view of the surface in step.
  if (pen.width <= 1 && pen.style == 0 && target_) {
    cairo_surface_flush(surface_);
    ThinLine(*target_, from, to, pen.colour);
    cairo_surface_mark_dirty(surface_);
    return;
  }
  ApplyPen(cairo_, pen);
  // Butt caps, with +0.5 to centre the line on the pixel grid.
  cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cairo_, from.x + 0.5, from.y + 0.5);
  cairo_line_to(cairo_, to.x + 0.5, to.y + 0.5);
  cairo_stroke(cairo_);
  // A long slanting line has a bounding box the size of the picture, so the
  // top bytes are cleared row by row along the line's own band instead.
  if (!target_ || target_->Bits() != 24) return;
  cairo_surface_flush(surface_);
  // For each row near the line's vertical span, the x range is taken from the line at rows y ±
  // pad, and then widened by pad.
  const int pad = std::max(pen.width, 1) + 2;
  const int top = std::min(from.y, to.y), bottom = std::max(from.y, to.y);
  for (int y = std::max(top - pad, 0); y <= std::min(bottom + pad, target_->Height() - 1); ++y) {
    int left = std::min(from.x, to.x), right = std::max(from.x, to.x);
    if (from.y != to.y) {
      const auto x_at = [&](int row) {
        // The row is clamped into the line's span and x is found by integer division: (0,0) to
        // (100,10) at row 5 gives 50.
        const long long rise = std::clamp(row, top, bottom) - from.y;
        return from.x + rise * (to.x - from.x) / (to.y - from.y);
      };
      const long long a = x_at(y - pad), b = x_at(y + pad);
      left = static_cast<int>(std::min(a, b));
      right = static_cast<int>(std::max(a, b));
    }
    std::uint32_t* row = target_->Row(y);
    for (int x = std::max(left - pad, 0); x <= std::min(right + pad, target_->Width() - 1); ++x) row[x] &= 0xFFFFFF;
  }
  cairo_surface_mark_dirty(surface_);
}

void Painter::Rectangle(Point corner1, Point corner2, const Pen& pen, const Brush& brush) {
  // A no-outline pen passes width 0.
  const Box box = InnerBox(corner1, corner2, pen.style == 5 ? 0 : pen.width);
  cairo_rectangle(cairo_, box.left, box.top, box.width, box.height);
  FillAndStroke(pen, brush);
}

void Painter::Ellipse(Point corner1, Point corner2, const Pen& pen, const Brush& brush) {
  const Box box = InnerBox(corner1, corner2, pen.style == 5 ? 0 : pen.width);
  // A degenerate box draws nothing.
  if (box.width <= 0 || box.height <= 0) return;
  cairo_save(cairo_);
  // A unit circle scaled to the box. The restore comes before stroking, so the path keeps its
  // shape while the pen width stays unscaled.
  cairo_translate(cairo_, box.left + box.width / 2, box.top + box.height / 2);
  cairo_scale(cairo_, box.width / 2, box.height / 2);
  cairo_arc(cairo_, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cairo_);
  FillAndStroke(pen, brush);
}

void Painter::RoundRectangle(Point corner1, Point corner2, Point corner_size, const Pen& pen, const Brush& brush) {
  const Box box = InnerBox(corner1, corner2, pen.style == 5 ? 0 : pen.width);
  // Each radius is half the corner size, capped at half the box.
  const double rx = std::min(std::abs(corner_size.x) / 2.0, box.width / 2);
  const double ry = std::min(std::abs(corner_size.y) / 2.0, box.height / 2);
  const double right = box.left + box.width, bottom = box.top + box.height;
  auto corner = [&](double cx, double cy, double from) {
    cairo_save(cairo_);
    cairo_translate(cairo_, cx, cy);
    // The floor keeps the scale nonzero; a zero scale would make the matrix non-invertible.
    cairo_scale(cairo_, std::max(rx, 1e-3), std::max(ry, 1e-3));
    cairo_arc(cairo_, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cairo_);
  };
  // A new sub-path, so the first arc does not join an earlier point. The corners go clockwise from
  // the top right.
  cairo_new_sub_path(cairo_);
  corner(right - rx, box.top + ry, -M_PI / 2);
  corner(right - rx, bottom - ry, 0);
  corner(box.left + rx, bottom - ry, M_PI / 2);
  corner(box.left + rx, box.top + ry, M_PI);
  cairo_close_path(cairo_);
  FillAndStroke(pen, brush);
}

void Painter::Polygon(const std::vector<Point>& points, const Pen& pen, const Brush& brush) {
  if (points.empty()) return;
  // With even-odd, areas where a self-crossing polygon overlaps itself stay unfilled. The rule
  // stays set on the context afterwards.
  cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
  // On an empty path, the first cairo_line_to acts as a move to that point.
  for (const Point& point : points) cairo_line_to(cairo_, point.x + 0.5, point.y + 0.5);
  cairo_close_path(cairo_);
  FillAndStroke(pen, brush);
}

// Paints the whole clip area, so the dirty box is the whole picture.
void Painter::Fill(Rgb colour) {
  SetSource(cairo_, colour);
  if (target_) Touch(0, 0, target_->Width(), target_->Height());
  cairo_paint(cairo_);
}

// The layout's top-left is placed at `at`. The dirty box is the union of the ink and logical
// rectangles.
void Painter::Text(Point at, std::string_view utf8, const FontSpec& font, bool antialias) {
  PangoLayout* layout = MakeLayout(cairo_, utf8, font, antialias, pixels_per_inch_);
  SetSource(cairo_, font.colour);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  Touch(at.x + std::min(ink.x, logical.x), at.y + std::min(ink.y, logical.y),
        at.x + std::max(ink.x + ink.width, logical.x + logical.width),
        at.y + std::max(ink.y + ink.height, logical.y + logical.height));
  cairo_move_to(cairo_, at.x, at.y);
  pango_cairo_show_layout(cairo_, layout);
  // Clears any path or current point left by showing the layout.
  cairo_new_path(cairo_);
  g_object_unref(layout);
}

// Without a bitmap target, hands over to StretchPicture at the picture's own size. Otherwise
// copies the cells directly, clipped at every edge, with their top bytes cleared, so no Touch is
// needed.
void Painter::Picture(Point at, const Bitmap& picture) {
  if (!target_) {
    StretchPicture(at, {at.x + picture.Width(), at.y + picture.Height()}, picture);
    return;
  }
  cairo_surface_flush(surface_);
  const Bitmap* source = &picture;
  Bitmap converted;
  // A paletted picture is drawn through a 24-bit copy.
  if (picture.Paletted()) source = &(converted = picture.ConvertedTo(24));
  for (int y = std::max(0, -at.y); y < source->Height() && at.y + y < target_->Height(); ++y) {
    const std::uint32_t* from = source->Row(y);
    std::uint32_t* to = target_->Row(at.y + y);
    for (int x = std::max(0, -at.x); x < source->Width() && at.x + x < target_->Width(); ++x)
      to[at.x + x] = from[x] & 0xFFFFFF;
  }
  cairo_surface_mark_dirty(surface_);
}

// The corners may come in any order. The picture is scaled with nearest filtering and clipped to
// the rectangle.
void Painter::StretchPicture(Point corner1, Point corner2, const Bitmap& picture) {
  const int left = std::min(corner1.x, corner2.x), top = std::min(corner1.y, corner2.y);
  const int width = std::abs(corner2.x - corner1.x), height = std::abs(corner2.y - corner1.y);
  if (picture.Empty() || width == 0 || height == 0) return;
  const Bitmap* source = &picture;
  Bitmap converted;
  if (picture.Paletted()) source = &(converted = picture.ConvertedTo(24));
  // The cells are the layout of cairo's RGB24 format already; the copy
  // keeps the source untouched by cairo.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, source->Width(), source->Height());
  cairo_surface_flush(image);
  unsigned char* pixels = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < source->Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    const std::uint32_t* from = source->Row(y);
    for (int x = 0; x < source->Width(); ++x) row[x] = from[x] | 0xFF000000u;
  }
  cairo_surface_mark_dirty(image);
  if (target_) Touch(left, top, left + width, top + height);
  cairo_save(cairo_);
  cairo_rectangle(cairo_, left, top, width, height);
  cairo_clip(cairo_);
  cairo_translate(cairo_, left, top);
  // A 10-pixel source drawn 30 pixels wide gets a scale of 3.
  cairo_scale(cairo_, static_cast<double>(width) / source->Width(), static_cast<double>(height) / source->Height());
  cairo_set_source_surface(cairo_, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_NEAREST);
  cairo_paint(cairo_);
  cairo_restore(cairo_);
  cairo_surface_destroy(image);
}

// Lays the text out on a 1×1 scratch surface, with antialiasing on, and returns the layout's pixel
// size.
TextExtent MeasureText(std::string_view utf8, const FontSpec& font, double pixels_per_inch) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cairo = cairo_create(surface);
  PangoLayout* layout = MakeLayout(cairo, utf8, font, true, pixels_per_inch);
  TextExtent extent;
  pango_layout_get_pixel_size(layout, &extent.width, &extent.height);
  g_object_unref(layout);
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
  return extent;
}

}  // namespace sora
