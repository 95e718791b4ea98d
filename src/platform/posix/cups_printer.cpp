// CupsPrinter: destinations, page geometry and job submission through libcups.
#include "platform/posix/cups_printer.hpp"

#include <cups/cups.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>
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

// The paper of a PWG media name, with the name people know it by.
std::optional<Paper> KnownPaper(const char* name) {
  if (!name) return std::nullopt;
  pwg_media_t* known = pwgMediaForPWG(name);
  if (!known) known = pwgMediaForLegacy(name);
  if (!known) known = pwgMediaForPPD(name);
  if (!known || known->width <= 0 || known->length <= 0) return std::nullopt;
  Paper paper;
  paper.name = known->pwg;
  paper.label = known->ppd ? known->ppd : known->pwg;
  paper.width = known->width, paper.length = known->length;
  return paper;
}

Paper PaperOfSize(const cups_size_t& size) {
  Paper paper;
  if (const std::optional<Paper> known = KnownPaper(size.media)) paper = *known;
  paper.name = size.media;
  if (paper.label.empty()) paper.label = size.media;
  paper.width = size.width, paper.length = size.length;
  paper.left = size.left, paper.right = size.right, paper.top = size.top, paper.bottom = size.bottom;
  return paper;
}

// The paper of the destination's default media: from its driver when it
// describes one, else from the "media" option of the queue (a raw queue
// has no driver but keeps the media chosen with lpadmin or lpoptions),
// else A4.
Paper DefaultPaper(cups_dest_t& dest, cups_dinfo_t* info) {
  cups_size_t size{};
  if (info && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, &dest, info, 0, &size) && size.width > 0 &&
      size.length > 0)
    return PaperOfSize(size);
  if (std::optional<Paper> paper = KnownPaper(cupsGetOption("media", dest.num_options, dest.options)))
    return *paper;
  return Paper{"iso_a4_210x297mm", "A4", 21000, 29700};
}

// What a queue without a driver is offered: it takes whatever it is sent,
// so the papers people use most.
constexpr const char* kCommonPapers[] = {"iso_a3_297x420mm", "iso_a4_210x297mm",    "iso_a5_148x210mm",
                                         "jis_b4_257x364mm", "jis_b5_182x257mm",    "na_letter_8.5x11in",
                                         "na_legal_8.5x14in", "jpn_hagaki_100x148mm"};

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

// The default paper first, then the others the destination lists, or the
// common papers when it lists none.
std::vector<Paper> ListPapers(cups_dest_t& dest, cups_dinfo_t* info) {
  std::vector<Paper> papers{DefaultPaper(dest, info)};
  const auto add = [&](Paper paper) {
    for (const Paper& listed : papers)
      if (listed.name == paper.name) return;
    papers.push_back(std::move(paper));
  };
  const int count = info ? cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, &dest, info, 0) : 0;
  for (int i = 0; i < count; ++i) {
    cups_size_t size{};
    if (cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, &dest, info, i, 0, &size) && size.width > 0 && size.length > 0)
      add(PaperOfSize(size));
  }
  if (count <= 0)
    for (const char* name : kCommonPapers)
      if (std::optional<Paper> paper = KnownPaper(name)) add(std::move(*paper));
  return papers;
}

std::string SjisName(const std::string& utf8) { return Utf8ToSjis(utf8); }

// What the scheduler says the destination supports; null when it cannot
// be asked.
class DestInfo {
 public:
  explicit DestInfo(cups_dest_t& dest) : info_(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, &dest)) {}
  ~DestInfo() {
    if (info_) cupsFreeDestInfo(info_);
  }
  DestInfo(const DestInfo&) = delete;
  DestInfo& operator=(const DestInfo&) = delete;
  cups_dinfo_t* get() const { return info_; }

 private:
  cups_dinfo_t* info_;
};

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

std::vector<Paper> CupsPrinter::Papers(const std::string& destination) {
  const DestList list;
  cups_dest_t* dest = list.Find(destination);
  if (!dest) throw std::runtime_error(Format(msg::kPrinterNotFound, SjisName(destination)));
  const DestInfo info(*dest);
  return ListPapers(*dest, info.get());
}

PrinterPage CupsPrinter::PageOf(const std::string& destination, const PrintSettings& settings) {
  const DestList list;
  cups_dest_t* dest = list.Find(destination);
  if (!dest) throw std::runtime_error(Format(msg::kPrinterNotFound, SjisName(destination)));
  const DestInfo info(*dest);
  const std::vector<Paper> papers = ListPapers(*dest, info.get());
  const auto chosen = std::find_if(papers.begin(), papers.end(),
                                   [&](const Paper& paper) { return paper.name == settings.paper; });
  const Paper& paper = chosen == papers.end() ? papers.front() : *chosen;
  return PageOfPaper(paper, settings.orientation, DefaultResolution(*dest, info.get()));
}

// The PDF's pages already have the paper's size and are turned as chosen,
// so the job names the paper and the copies but no orientation: asking
// for landscape too would turn the landscape pages once more.
void CupsPrinter::Submit(const std::string& destination, const std::string& pdf_path, std::string_view title,
                         const PrintSettings& settings) {
  const std::string job_title(title);
  const std::string copies = std::to_string(std::clamp(settings.copies, 1, kMaxCopies));
  cups_option_t* options = nullptr;
  int count = cupsAddOption("document-format", "application/pdf", 0, &options);
  count = cupsAddOption("copies", copies.c_str(), count, &options);
  if (!settings.paper.empty()) count = cupsAddOption("media", settings.paper.c_str(), count, &options);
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
