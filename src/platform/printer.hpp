// PrinterService: the system's printers as the printing commands reach them (destinations, page geometry, job submission).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sora {

// The page of a destination.  The paper is measured in points (1/72 inch),
// the printable area in printer pixels at the destination's resolution;
// printer pixel (0, 0) is the top-left corner of the printable area, which
// lies margin_left and margin_top points inside the paper.
struct PrinterPage {
  int resolution = 300;  // printer pixels per inch
  double paper_width = 595.28;
  double paper_height = 841.89;
  double margin_left = 0;
  double margin_top = 0;
  int printable_width = 0;
  int printable_height = 0;
};

// Printer errors are std::runtime_error with the message the script sees.
class PrinterService {
 public:
  virtual ~PrinterService() = default;
  // The names of the destinations (UTF-8), in the system's order; empty when
  // there is no printer or no print service to ask.
  virtual std::vector<std::string> Destinations() = 0;
  // The system's default destination, or empty when it has none.
  virtual std::string DefaultDestination() = 0;
  // The page of a destination; raises when there is no such destination.
  virtual PrinterPage PageOf(const std::string& destination) = 0;
  // Sends a finished PDF file as one job titled title (UTF-8); raises when
  // the print service does not take it.
  virtual void Submit(const std::string& destination, const std::string& pdf_path, std::string_view title) = 0;
};

}  // namespace sora
