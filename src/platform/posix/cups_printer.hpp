// CupsPrinter: the printers of the CUPS scheduler (destinations, media and resolution, PDF jobs).
#pragma once

#include "platform/printer.hpp"

namespace sora {

// Asks the scheduler afresh on every call, so printers added or removed
// while a program runs are seen.  The scheduler is the one libcups finds
// (CUPS_SERVER, client.conf, the local socket); when it cannot be reached
// there are no destinations.
class CupsPrinter final : public PrinterService {
 public:
  std::vector<std::string> Destinations() override;
  std::string DefaultDestination() override;
  std::vector<Paper> Papers(const std::string& destination) override;
  PrinterPage PageOf(const std::string& destination, const PrintSettings& settings) override;
  void Submit(const std::string& destination, const std::string& pdf_path, std::string_view title,
              const PrintSettings& settings) override;
};

// The resolution written as a printer-resolution option ("600dpi",
// "300x600dpi", "118dpcm"), in dots per inch across; 0 when it is no
// resolution.
int ParseResolutionOption(std::string_view text);

}  // namespace sora
