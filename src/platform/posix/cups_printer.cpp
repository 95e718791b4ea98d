// CupsPrinter: destinations, page geometry and job submission through libcups.
#include "platform/posix/cups_printer.hpp"

#include <cups/cups.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "base/encoding.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "platform/platform.hpp"

namespace sora {

namespace {

// A destination list, freed when it goes out of scope.
class DestList {
 public:
  DestList() { count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_); }
  ~DestList() { cupsFreeDests(count_, dests_); }
  DestList(const DestList&) = delete;
  DestList& operator=(const DestList&) = delete;

  int Count() const { return count_; }
  cups_dest_t& At(int index) const { return dests_[index]; }
  // The destination of the name; the default one for an empty name.
  cups_dest_t* Find(const std::string& name) const {
    return cupsGetDest(name.empty() ? nullptr : name.c_str(), nullptr, count_, dests_);
  }

 private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

// Paper size and margins in hundredths of a millimetre.
struct Media {
  int width = 21000;  // A4, when the destination names no paper at all
  int length = 29700;
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The paper of the destination's default media: from its driver when it
// describes one, else from the "media" option of the queue (a raw queue
// has no driver but keeps the media chosen with lpadmin or lpoptions).
Media DefaultMedia(cups_dest_t& dest, cups_dinfo_t* info) {
  Media media;
  cups_size_t size{};
  if (info && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, &dest, info, 0, &size) && size.width > 0 &&
      size.length > 0) {
    media.width = size.width, media.length = size.length;
    media.left = size.left, media.right = size.right, media.top = size.top, media.bottom = size.bottom;
    return media;
  }
  if (const char* name = cupsGetOption("media", dest.num_options, dest.options)) {
    pwg_media_t* known = pwgMediaForPWG(name);
    if (!known) known = pwgMediaForLegacy(name);
    if (!known) known = pwgMediaForPPD(name);
    if (known && known->width > 0 && known->length > 0) media.width = known->width, media.length = known->length;
  }
  return media;
}

// Dots per inch: the driver's default resolution, else the queue's
// printer-resolution option, else 300 (what most drivers default to).
int DefaultResolution(cups_dest_t& dest, cups_dinfo_t* info) {
  if (info) {
    if (ipp_attribute_t* attribute = cupsFindDestDefault(CUPS_HTTP_DEFAULT, &dest, info, "printer-resolution")) {
      int y = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int x = ippGetResolution(attribute, 0, &y, &units);
      const int dpi = units == IPP_RES_PER_CM ? static_cast<int>(std::lround(x * 2.54)) : x;
      if (dpi > 0) return dpi;
    }
  }
  if (const char* option = cupsGetOption("printer-resolution", dest.num_options, dest.options))
    if (const int dpi = ParseResolutionOption(option); dpi > 0) return dpi;
  return 300;
}

std::string SjisName(const std::string& utf8) { return Utf8ToSjis(utf8); }

}  // namespace

int ParseResolutionOption(std::string_view text) {
  int across = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), across);
  if (error != std::errc() || across <= 0) return 0;
  std::string_view rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
  if (rest.starts_with("x")) {
    int down = 0;
    const auto [after, down_error] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), down);
    if (down_error != std::errc() || down <= 0) return 0;
    rest = std::string_view(after, static_cast<std::size_t>(rest.data() + rest.size() - after));
  }
  if (rest == "dpi") return across;
  if (rest == "dpcm") return static_cast<int>(std::lround(across * 2.54));
  return 0;
}

std::vector<std::string> CupsPrinter::Destinations() {
  const DestList list;
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i)
    if (!list.At(i).instance) names.emplace_back(list.At(i).name);
  return names;
}

std::string CupsPrinter::DefaultDestination() {
  const DestList list;
  for (int i = 0; i < list.Count(); ++i)
    if (list.At(i).is_default) return list.At(i).name;
  return std::string();
}

PrinterPage CupsPrinter::PageOf(const std::string& destination) {
  const DestList list;
  cups_dest_t* dest = list.Find(destination);
  if (!dest) throw std::runtime_error(Format(msg::kPrinterNotFound, SjisName(destination)));
  std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest),
                                                              cupsFreeDestInfo);
  const Media media = DefaultMedia(*dest, info.get());
  PrinterPage page;
  page.resolution = DefaultResolution(*dest, info.get());
  constexpr double kPointsPerUnit = 72.0 / 2540.0;
  page.paper_width = media.width * kPointsPerUnit;
  page.paper_height = media.length * kPointsPerUnit;
  page.margin_left = media.left * kPointsPerUnit;
  page.margin_top = media.top * kPointsPerUnit;
  const auto pixels = [&](int units) { return static_cast<int>(std::floor(units * page.resolution / 2540.0)); };
  page.printable_width = pixels(media.width - media.left - media.right);
  page.printable_height = pixels(media.length - media.top - media.bottom);
  return page;
}

void CupsPrinter::Submit(const std::string& destination, const std::string& pdf_path, std::string_view title) {
  const std::string job_title(title);
  cups_option_t* options = nullptr;
  const int count = cupsAddOption("document-format", "application/pdf", 0, &options);
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, destination.c_str(), pdf_path.c_str(), job_title.c_str(), count,
                                 options);
  cupsFreeOptions(count, options);
  if (job <= 0)
    throw std::runtime_error(
        Format(msg::kPrintJobFailed, Utf8ToSjis(job_title), SjisName(destination), Utf8ToSjis(cupsLastErrorString())));
}

PrinterService& Platform::Printer() {
  if (!printer_) printer_ = std::make_shared<CupsPrinter>();
  return *printer_;
}

}  // namespace sora
