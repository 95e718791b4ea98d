// PrintJob: PDF pages drawn with cairo in printer pixels, submitted as one job.
#include "gui/printing/print_job.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "base/encoding.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"

namespace sora {

PrintRect ScaledToPage(int width, int height, int page_width, int page_height) {
  if (width <= 0 || height <= 0 || page_width <= 0 || page_height <= 0) return {0, 0, -1, -1};
  // The scale is the larger of the two side ratios, so the whole picture
  // stays on the page; it is worked out in integers, which truncate exactly
  // where a quotient of reals could land a hair below a whole number.
  const long long w = width, h = height, pw = page_width, ph = page_height;
  if (w * ph >= h * pw) return {0, 0, page_width - 1, static_cast<int>(h * pw / w) - 1};
  return {0, 0, static_cast<int>(w * ph / h) - 1, page_height - 1};
}

std::string DefaultJobTitle(const std::tm& when) {
  char text[40];
  std::snprintf(text, sizeof text, "Soramoku__%02d_%02d_%02d__%02d_%02d_%02d", when.tm_year % 100, when.tm_mon + 1,
                when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  return text;
}

namespace {

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder && *folder ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

[[noreturn]] void FileFailed(std::string_view reason) {
  throw std::runtime_error(Format(msg::kPrintFileFailed, Utf8ToSjis(reason)));
}

}  // namespace

PrintJob::PrintJob(const PrinterPage& page, std::string destination, const PrintSettings& settings,
                   std::string title)
    : page_(page), destination_(std::move(destination)), settings_(settings), title_(std::move(title)) {
  std::string path = TemporaryFolder() + "soramoku-print-XXXXXX.pdf";
  const int descriptor = mkstemps(path.data(), 4);
  if (descriptor < 0) FileFailed(path);
  ::close(descriptor);
  path_ = path;
  surface_ = cairo_pdf_surface_create(path_.c_str(), page_.paper_width, page_.paper_height);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    const std::string reason = cairo_status_to_string(cairo_surface_status(surface_));
    Close();
    FileFailed(reason);
  }
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title_.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "soramoku");
  cairo_ = cairo_create(surface_);
  // Points to printer pixels, from the corner of the printable area.
  cairo_translate(cairo_, page_.margin_left, page_.margin_top);
  cairo_scale(cairo_, 72.0 / page_.resolution, 72.0 / page_.resolution);
}

PrintJob::~PrintJob() { Close(); }

void PrintJob::Close() {
  if (cairo_) cairo_destroy(cairo_);
  if (surface_) cairo_surface_destroy(surface_);
  cairo_ = nullptr;
  surface_ = nullptr;
  if (!path_.empty()) std::remove(path_.c_str());
  path_.clear();
}

void PrintJob::NewPage() { cairo_show_page(cairo_); }

void PrintJob::Send(PrinterService& printer) {
  cairo_surface_finish(surface_);
  const cairo_status_t status = cairo_surface_status(surface_);
  if (status != CAIRO_STATUS_SUCCESS) {
    const std::string reason = cairo_status_to_string(status);
    Close();
    FileFailed(reason);
  }
  try {
    printer.Submit(destination_, path_, title_, settings_);
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

}  // namespace sora
