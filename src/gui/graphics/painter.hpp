// Painter: shapes and text drawn on a 24- or 32-bit Bitmap with cairo and pango.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/graphics/bitmap.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace sora {

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
// A pattern only shows with a width of 1; wider pens draw solid.
struct Pen {
  Rgb colour = 0;
  int width = 1;
  int style = 0;
};

// Brush styles: 0 solid, 1 hollow, 2 horizontal, 3 vertical, 4 forward
// diagonal, 5 backward diagonal, 6 cross, 7 diagonal cross hatch.
struct Brush {
  Rgb colour = 0;
  int style = 0;
};

// A font as the drawing code needs it: a face installed on this machine (in
// UTF-8), the style, the size in points (at 96 pixels per inch) and colour.
struct FontSpec {
  std::string face = "IPAGothic";
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int size = 12;
  Rgb colour = 0;
};

struct Point {
  int x = 0;
  int y = 0;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Draws on the pixels of a bitmap, which must be 24 or 32 bits deep (the
// callers convert paletted pictures first).  Shapes follow the platform's
// pixel rules: a rectangle (x1, y1)-(x2, y2) covers columns x1 … x2 − 1,
// outlines are drawn inside it, and lines leave out their end pixel.
// Shapes are not anti-aliased; text is, unless asked otherwise.
//
// A painter may also draw on a cairo context of another kind (a printer
// page), whose unit is one device pixel at pixels_per_inch; font sizes are
// then taken at that resolution, and lines and pictures are drawn as
// shapes instead of being set pixel by pixel.
class Painter {
 public:
  explicit Painter(Bitmap& target);
  Painter(cairo_t* context, double pixels_per_inch);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void Line(Point from, Point to, const Pen& pen);
  void Rectangle(Point corner1, Point corner2, const Pen& pen, const Brush& brush);
  void Ellipse(Point corner1, Point corner2, const Pen& pen, const Brush& brush);
  void RoundRectangle(Point corner1, Point corner2, Point corner_size, const Pen& pen, const Brush& brush);
  void Polygon(const std::vector<Point>& points, const Pen& pen, const Brush& brush);
  void Fill(Rgb colour);
  // One line of text (UTF-8) with its top-left at the point.
  void Text(Point at, std::string_view utf8, const FontSpec& font, bool antialias);
  // Draws a picture with its top-left at the point (clipped), unscaled.
  void Picture(Point at, const Bitmap& picture);
  // Draws a picture stretched over the rectangle (x1, y1)-(x2, y2), right
  // and bottom excluded, each pixel a block of one colour (no smoothing).
  void StretchPicture(Point corner1, Point corner2, const Bitmap& picture);

 private:
  void FillAndStroke(const Pen& pen, const Brush& brush);
  // The area cairo may have drawn on, in pixels (right and bottom excluded).
  void Touch(double left, double top, double right, double bottom);
  void TouchStroke();
  void TouchFill();
  struct {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
  } dirty_;
  Bitmap* target_ = nullptr;  // null when drawing on a context of another kind
  double pixels_per_inch_ = 96;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
};

// The size of one line of text in pixels (of a device of that resolution).
TextExtent MeasureText(std::string_view utf8, const FontSpec& font, double pixels_per_inch = 96);

}  // namespace sora
