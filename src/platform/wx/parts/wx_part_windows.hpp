// The windows drawn by this backend itself: a picture box, a panel with a bevel, the track box and the splitter.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/bitmap.h>
#include <wx/panel.h>

namespace sora {

// width × height pixels, 0xAARRGGBB, rows top down; an empty bitmap when
// there are none.
wxBitmap ToWxBitmap(int width, int height, const std::uint32_t* argb);

// Shows a picture at its corner, or stretched over the whole window.
class PictureWindow : public wxPanel {
 public:
  explicit PictureWindow(wxWindow* parent);
  void SetPicture(int width, int height, const std::uint32_t* argb);
  void SetStretch(bool stretch);
  bool HasPicture() const { return bitmap_.IsOk(); }
  // Drawn as a button: a raised edge while the pointer is over the window,
  // a sunken one while the left button is held down on it.
  void SetButtonLook(bool on);

 private:
  void OnPaint(wxPaintEvent& event);
  void SetPointer(bool over, bool pressed);
  wxBitmap bitmap_;
  bool stretch_ = false;
  bool button_look_ = false;
  bool over_ = false;
  bool pressed_ = false;
};

// A panel with a bevel (0 none, 1 lowered, 2 raised, 3 space) and its
// caption centred.
class BevelPanel : public wxPanel {
 public:
  explicit BevelPanel(wxWindow* parent);
  void SetBevel(int bevel);
  int Bevel() const { return bevel_; }

 private:
  void OnPaint(wxPaintEvent& event);
  int bevel_ = 2;
};

// A frame the user drags to move, or resizes from eight 5-pixel handles at
// its corners and edge middles; the pointer shape shows the handle under
// it.  After a move or resize it is at least 10 × 10 and on_change runs.
class TrackWindow : public wxWindow {
 public:
  explicit TrackWindow(wxWindow* parent);
  std::function<void()> on_change;

 private:
  // Which handle a point is on: row and column 0, 1, 2 (1, 1: the inside,
  // which moves the frame).
  void HandleAt(wxPoint point, int& row, int& column) const;
  void OnPaint(wxPaintEvent& event);
  void OnDown(wxMouseEvent& event);
  void OnMove(wxMouseEvent& event);
  void OnUp(wxMouseEvent& event);
  void OnLost(wxMouseCaptureLostEvent& event);

  bool dragging_ = false;
  int row_ = 1;
  int column_ = 1;
  wxPoint start_pointer_;
  wxRect start_rect_;
};

// A thin bar the user drags across its parent (sideways when it is taller
// than wide, else up and down); on_change runs after it was moved.
class SplitterWindow : public wxWindow {
 public:
  explicit SplitterWindow(wxWindow* parent);
  std::function<void()> on_change;

 private:
  bool Sideways() const { return GetSize().y >= GetSize().x; }
  void OnPaint(wxPaintEvent& event);
  void OnDown(wxMouseEvent& event);
  void OnMove(wxMouseEvent& event);
  void OnUp(wxMouseEvent& event);
  void OnLost(wxMouseCaptureLostEvent& event);

  bool dragging_ = false;
  wxPoint start_pointer_;
  wxPoint start_position_;
};

}  // namespace sora
