// Painting and dragging of the backend's own windows.
#include "platform/wx/parts/wx_part_windows.hpp"

#include <algorithm>
#include <cstdlib>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace sora {
namespace {

// Side of each square resize handle in pixels, and the depth of the hit zone at each edge; its
// half, 2, is the slack around an edge's middle.
constexpr int kHandle = 5;
// Only enforced when a drag ends: a TrackWindow smaller than this on a side is grown back to it on
// that side.
constexpr int kSmallest = 10;

// A bevel of one pixel: light on the top and left, dark on the bottom and
// right (reversed when lowered).
void DrawBevel(wxDC& dc, const wxSize& size, bool raised) {
  const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
  const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  dc.SetPen(wxPen(raised ? light : dark));
  dc.DrawLine(0, 0, size.x - 1, 0);
  dc.DrawLine(0, 0, 0, size.y - 1);
  dc.SetPen(wxPen(raised ? dark : light));
  // The dark edges end one pixel further than the light ones so that they reach the bottom-right
  // corner.
  dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
  dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
}

}  // namespace

PictureWindow::PictureWindow(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE) {
  // Required by wxAutoBufferedPaintDC; OnPaint then paints the whole background itself, so wx does
  // no separate erase.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &PictureWindow::OnPaint, this);
  // Every handler lets the part's own notices see the event too.
  Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
    // Entering with the left button held counts as pressed only if the press began here (pressed_
    // still set), so a drag begun elsewhere never shows the sunken edge.
    SetPointer(true, event.LeftIsDown() && pressed_);
    event.Skip();
  });
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    // Leaving while held keeps pressed_, so coming back in shows the sunken edge again; over_
    // false hides the edge meanwhile.
    SetPointer(false, pressed_ && event.LeftIsDown());
    event.Skip();
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    // A press on the window implies the pointer is over it.
    SetPointer(true, true);
    event.Skip();
  });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    // Releasing keeps over_, so the edge turns from sunken back to raised.
    SetPointer(over_, false);
    event.Skip();
  });
}

void PictureWindow::SetPointer(bool over, bool pressed) {
  // State is tracked even without the button look, so turning the look on shows the current state;
  // only a change repaints.
  if (over == over_ && pressed == pressed_) return;
  over_ = over;
  pressed_ = pressed;
  if (button_look_) Refresh();
}

void PictureWindow::SetButtonLook(bool on) {
  button_look_ = on;
  Refresh();
}

wxBitmap ToWxBitmap(int width, int height, const std::uint32_t* argb) {
  // The empty bitmap makes HasPicture false, and OnPaint then draws only the background.
  if (width <= 0 || height <= 0 || argb == nullptr) return wxBitmap();
  // No clearing is needed: the loop below writes every pixel and every alpha byte.
  wxImage image(width, height, false);
  image.InitAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  // Example: pixel 0x80FF0000 gives red 0xFF, green 0, blue 0 and alpha 0x80; each cast keeps the
  // low byte of the shifted value.
  for (int i = 0; i < width * height; ++i) {
    const std::uint32_t pixel = argb[i];
    rgb[i * 3] = static_cast<unsigned char>(pixel >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(pixel >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(pixel);
    alpha[i] = static_cast<unsigned char>(pixel >> 24);
  }
  return wxBitmap(image);
}

void PictureWindow::SetPicture(int width, int height, const std::uint32_t* argb) {
  bitmap_ = ToWxBitmap(width, height, argb);
  Refresh();
}

void PictureWindow::SetStretch(bool stretch) {
  stretch_ = stretch;
  Refresh();
}

void PictureWindow::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  // The buffered DC is not erased for us; transparent parts of the picture show the window colour.
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  const wxSize size = GetClientSize();
  if (bitmap_.IsOk()) {
    // Stretching scales the DC so that the bitmap drawn at 0,0 fills the client area; a 50×25
    // picture in a 200×100 window gets scale 4, 4. A zero-sized window keeps scale 1.
    if (stretch_ && size.x > 0 && size.y > 0) {
      dc.SetUserScale(static_cast<double>(size.x) / bitmap_.GetWidth(),
                      static_cast<double>(size.y) / bitmap_.GetHeight());
    }
    dc.DrawBitmap(bitmap_, 0, 0, true);
  }
  if (!button_look_ || !over_) return;
  // A two-pixel edge over the picture, each side two shades: light above
  // and left, dark below and right while raised; the other way round while
  // pressed.  The inner shades keep the edge visible on a white window.
  dc.SetUserScale(1, 1);
  const wxColour outer_light(255, 255, 255);
  const wxColour inner_light(223, 223, 223);
  const wxColour outer_dark(64, 64, 64);
  const wxColour inner_dark(160, 160, 160);
  const int right = size.x - 1;
  const int bottom = size.y - 1;
  const auto top_left = [&](int inset, const wxColour& colour) {
    dc.SetPen(wxPen(colour));
    dc.DrawLine(inset, inset, right - inset, inset);
    dc.DrawLine(inset, inset, inset, bottom - inset);
  };
  const auto bottom_right = [&](int inset, const wxColour& colour) {
    dc.SetPen(wxPen(colour));
    // The +1 lets the bottom line reach the column of the right edge; the inset-1 pass stays
    // inside the outer one.
    dc.DrawLine(inset, bottom - inset, right - inset + 1, bottom - inset);
    dc.DrawLine(right - inset, inset, right - inset, bottom - inset);
  };
  // Bottom-right is drawn after top-left, so its shade wins at the top-right and bottom-left
  // corners.
  top_left(0, pressed_ ? outer_dark : outer_light);
  top_left(1, pressed_ ? inner_dark : inner_light);
  bottom_right(0, pressed_ ? outer_light : outer_dark);
  bottom_right(1, pressed_ ? inner_light : inner_dark);
}

BevelPanel::BevelPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE) {
  // No background style is set, so wx erases the background before this handler draws over it.
  Bind(wxEVT_PAINT, &BevelPanel::OnPaint, this);
}

void BevelPanel::SetBevel(int bevel) {
  bevel_ = bevel;
  Refresh();
}

void BevelPanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  // Only 1 (lowered) and 2 (raised) draw lines; 0 and 3 leave a plain panel.
  if (bevel_ == 1 || bevel_ == 2) DrawBevel(dc, size, bevel_ == 2);
  const wxString caption = GetLabel();
  if (!caption.empty()) {
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    const wxSize extent = dc.GetTextExtent(caption);
    // A caption wider than the panel gets a negative x and is clipped equally at both sides.
    dc.DrawText(caption, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
  }
}

TrackWindow::TrackWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE) {
  Bind(wxEVT_PAINT, &TrackWindow::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &TrackWindow::OnDown, this);
  Bind(wxEVT_MOTION, &TrackWindow::OnMove, this);
  Bind(wxEVT_LEFT_UP, &TrackWindow::OnUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &TrackWindow::OnLost, this);
}

// Each axis maps to 0 within kHandle of its start, 2 within kHandle of its end, 1 within 2 of its
// middle, else -1. For a width of 100: x 0–4 → 0, 95–99 → 2, 48–52 → 1. The start test comes
// first, so it wins on tiny windows.
void TrackWindow::HandleAt(wxPoint point, int& row, int& column) const {
  const wxSize size = GetClientSize();
  const auto zone = [](int at, int length) {
    if (at < kHandle) return 0;
    if (at >= length - kHandle) return 2;
    if (std::abs(at - length / 2) <= kHandle / 2) return 1;
    return -1;
  };
  row = zone(point.y, size.y);
  column = zone(point.x, size.x);
  // Only the corners and the edge middles are handles.
  if (row < 0 || column < 0 || (row == 1 && column == 1)) row = column = 1;
}

void TrackWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
  dc.DrawRectangle(0, 0, size.x, size.y);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  // Handles sit at the start, centre and end of each axis, with the centre square skipped; for a
  // width of 100 the middle one starts at x 47.
  for (const int y : {0, (size.y - kHandle) / 2, size.y - kHandle})
    for (const int x : {0, (size.x - kHandle) / 2, size.x - kHandle})
      if (x != (size.x - kHandle) / 2 || y != (size.y - kHandle) / 2) dc.DrawRectangle(x, y, kHandle, kHandle);
  const wxString caption = GetLabel();
  if (!caption.empty()) {
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    // The caption is drawn just past the top-left handle.
    dc.DrawText(caption, kHandle + 2, kHandle + 2);
  }
}

// The handle chosen at the press is kept in row_/column_ for the whole drag. The pointer is stored
// in screen coordinates because the window itself moves under it.
void TrackWindow::OnDown(wxMouseEvent& event) {
  HandleAt(event.GetPosition(), row_, column_);
  dragging_ = true;
  start_pointer_ = ClientToScreen(event.GetPosition());
  start_rect_ = GetRect();
  // Capture keeps motion and release arriving while the pointer is off the frame.
  CaptureMouse();
  event.Skip();
}

void TrackWindow::OnMove(wxMouseEvent& event) {
  // Skipped first so the event goes on in every case, including the early return.
  event.Skip();
  if (!dragging_) {
    int row = 1;
    int column = 1;
    HandleAt(event.GetPosition(), row, column);
    // Indexed [row][column]: top-left (0,0) gets the diagonal cursor, top middle (0,1) the
    // vertical one, and the inside (1,1) the move cursor.
    static constexpr wxStockCursor kShapes[3][3] = {
        {wxCURSOR_SIZENWSE, wxCURSOR_SIZENS, wxCURSOR_SIZENESW},
        {wxCURSOR_SIZEWE, wxCURSOR_SIZING, wxCURSOR_SIZEWE},
        {wxCURSOR_SIZENESW, wxCURSOR_SIZENS, wxCURSOR_SIZENWSE},
    };
    SetCursor(wxCursor(kShapes[row][column]));
    return;
  }
  // Each move recomputes from start_rect_, not from the last step. With the left handle, start x
  // 100 and width 50, a move of +10 gives x 110 and width 40, so the right edge stays at 150.
  const wxPoint delta = ClientToScreen(event.GetPosition()) - start_pointer_;
  wxRect rect = start_rect_;
  if (row_ == 1 && column_ == 1) {
    rect.Offset(delta);
  } else {
    if (column_ == 0) {
      rect.x += delta.x;
      rect.width -= delta.x;
    } else if (column_ == 2) {
      rect.width += delta.x;
    }
    if (row_ == 0) {
      rect.y += delta.y;
      rect.height -= delta.y;
    } else if (row_ == 2) {
      rect.height += delta.y;
    }
  }
  // During a drag a side only stays at least 1; kSmallest applies at release.
  rect.width = std::max(rect.width, 1);
  rect.height = std::max(rect.height, 1);
  SetSize(rect);
}

void TrackWindow::OnUp(wxMouseEvent& event) {
  event.Skip();
  if (!dragging_) return;
  dragging_ = false;
  if (HasCapture()) ReleaseMouse();
  // An unchanged rectangle neither enforces the minimum nor calls on_change.
  if (GetRect() == start_rect_) return;
  const wxSize size = GetSize();
  // Only the short side grows, and the position is kept: 4×30 becomes 10×30.
  if (size.x < kSmallest || size.y < kSmallest) SetSize(std::max(size.x, kSmallest), std::max(size.y, kSmallest));
  if (on_change) on_change();
}

// On capture loss the drag stops where it is, and on_change is not called.
void TrackWindow::OnLost(wxMouseCaptureLostEvent&) { dragging_ = false; }

SplitterWindow::SplitterWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE) {
  Bind(wxEVT_PAINT, &SplitterWindow::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &SplitterWindow::OnDown, this);
  Bind(wxEVT_MOTION, &SplitterWindow::OnMove, this);
  Bind(wxEVT_LEFT_UP, &SplitterWindow::OnUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &SplitterWindow::OnLost, this);
  Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
    // The cursor is chosen on each entry, since a resize can change Sideways().
    SetCursor(wxCursor(Sideways() ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    event.Skip();
  });
}

void SplitterWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  DrawBevel(dc, GetClientSize(), true);
}

void SplitterWindow::OnDown(wxMouseEvent& event) {
  dragging_ = true;
  start_pointer_ = ClientToScreen(event.GetPosition());
  // The bar's position is in parent coordinates; the pointer is in screen coordinates because the
  // bar moves under it.
  start_position_ = GetPosition();
  CaptureMouse();
}

void SplitterWindow::OnMove(wxMouseEvent& event) {
  if (!dragging_) return;
  const wxPoint delta = ClientToScreen(event.GetPosition()) - start_pointer_;
  const wxSize area = GetParent()->GetClientSize();
  wxPoint at = start_position_;
  // Only one axis moves, and it is clamped so the whole bar stays inside the parent. A 4-wide bar
  // in a 300-wide parent ranges over x 0–296; max(0, …) keeps the bound valid when the bar is
  // wider than the parent.
  if (Sideways()) at.x = std::clamp(at.x + delta.x, 0, std::max(0, area.x - GetSize().x));
  else at.y = std::clamp(at.y + delta.y, 0, std::max(0, area.y - GetSize().y));
  Move(at);
}

void SplitterWindow::OnUp(wxMouseEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  if (HasCapture()) ReleaseMouse();
  // on_change runs only if the drag ended somewhere other than where it began.
  if (GetPosition() != start_position_ && on_change) on_change();
}

// On capture loss the bar stays where it was last moved, and on_change is not called.
void SplitterWindow::OnLost(wxMouseCaptureLostEvent&) { dragging_ = false; }

}  // namespace sora
