// PrintJob: one print job drawn with cairo on PDF pages and handed to the printer when it ends; the page arithmetic of picture printing.
#pragma once

#include <ctime>
#include <string>

#include "platform/printer.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace sora {

struct PrintRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Where a picture of width × height goes on a page: as large as the page
// holds it with its proportions kept (its longer side fills the page's
// matching side unless that would push the other side off the page), in
// the rectangle (0, 0, w − 1, h − 1).  An empty picture or page gives an empty
// rectangle (0, 0, −1, −1).
PrintRect ScaledToPage(int width, int height, int page_width, int page_height);

// The title of a job started without one: "Soramoku__yy_mm_dd__hh_mm_ss".
std::string DefaultJobTitle(const std::tm& when);

// The pages are written to a temporary PDF file as they are drawn.  The
// drawing unit is one printer pixel and (0, 0) is the top-left corner of
// the printable area.  A job that is never sent prints nothing and leaves
// no file behind.
class PrintJob {
 public:
  // Raises when the file cannot be made.  title is UTF-8.
  PrintJob(const PrinterPage& page, std::string destination, const PrintSettings& settings, std::string title);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  const PrinterPage& Page() const { return page_; }
  cairo_t* Context() { return cairo_; }
  // Ends the page and starts the next one.
  void NewPage();
  // Finishes the document and submits it to the destination with the
  // settings; raises when the file could not be completed or the printer
  // does not take it.
  void Send(PrinterService& printer);

 private:
  void Close();
  PrinterPage page_;
  std::string destination_;
  PrintSettings settings_;
  std::string title_;
  std::string path_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
};

}  // namespace sora
