// PrinterService: the system's printers as the printing commands reach them (destinations, page geometry, job submission).
#pragma once

#include <functional>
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

// A paper a destination takes, in hundredths of a millimetre, with the
// margins the printer cannot print on.
struct Paper {
  std::string name;   // the print service's own (PWG) name, "iso_a5_148x210mm"
  std::string label;  // the name people know it by, "A5" (UTF-8)
  int width = 0;
  int length = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
};

enum class Orientation { Portrait, Landscape };

// What the printer set-up chooses beside the destination.  An empty paper
// is the destination's own default.
struct PrintSettings {
  std::string paper;
  Orientation orientation = Orientation::Portrait;
  int copies = 1;
};
inline constexpr int kMaxCopies = 999;

// What the printer set-up answers: the destination and its settings.
struct PrinterChoice {
  std::string destination;
  PrintSettings settings;
};
using PapersOf = std::function<std::vector<Paper>(const std::string& destination)>;

// The page of a paper turned as asked, at a resolution.  Landscape turns
// the paper a quarter turn anticlockwise (the usual way for landscape
// printing), so the paper's bottom margin becomes the page's left one.
PrinterPage PageOfPaper(const Paper& paper, Orientation orientation, int resolution);

// Printer errors are std::runtime_error with the message the script sees.
class PrinterService {
 public:
  virtual ~PrinterService() = default;
  // The names of the destinations (UTF-8), in the system's order; empty when
  // there is no printer or no print service to ask.
  virtual std::vector<std::string> Destinations() = 0;
  // The system's default destination, or empty when it has none.
  virtual std::string DefaultDestination() = 0;
  // The papers the destination takes, its default one first; raises when
  // there is no such destination.
  virtual std::vector<Paper> Papers(const std::string& destination) = 0;
  // The page of a destination with the paper and orientation of the
  // settings (a paper it does not know is its default one); raises when
  // there is no such destination.
  virtual PrinterPage PageOf(const std::string& destination, const PrintSettings& settings) = 0;
  // Sends a finished PDF file as one job titled title (UTF-8), asking for
  // the settings' paper and number of copies; raises when the print
  // service does not take it.
  virtual void Submit(const std::string& destination, const std::string& pdf_path, std::string_view title,
                      const PrintSettings& settings) = 0;
};

}  // namespace sora
