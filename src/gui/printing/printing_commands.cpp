// Printing commands: the printer set-up, page sizes, printing pictures and text, and drawing on a printer page.
#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/canvas_settings.hpp"
#include "gui/graphics/coordinates.hpp"
#include "gui/graphics/mothership_surface.hpp"
#include "gui/graphics/painter.hpp"
#include "gui/graphics/picture_files.hpp"
#include "gui/graphics/text_lines.hpp"
#include "gui/graphics/window_pictures.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/printing/print_job.hpp"

namespace sora {

namespace {

// What the family keeps between commands: what was chosen in the set-up
// (an empty destination: the system's default) and the job of
// プリンタ描画開始.
struct PrinterState {
  std::string destination;
  PrintSettings settings;
  std::unique_ptr<PrintJob> job;
};

PrinterState& StateOf(TfrmSora& form) { return form.Base().Library.Get<PrinterState>(); }
PrinterService& PrinterOf(TfrmSora& form) { return form.GetPlatform().Printer(); }

// The destination in use: the one chosen in the set-up while it still
// exists, else the system's default, else the first there is.
std::string CurrentDestination(TfrmSora& form) {
  const std::vector<std::string> names = PrinterOf(form).Destinations();
  if (names.empty()) throw std::runtime_error(std::string(msg::kNoPrinter));
  const std::string& kept = StateOf(form).destination;
  if (std::find(names.begin(), names.end(), kept) != names.end()) return kept;
  std::string chosen = PrinterOf(form).DefaultDestination();
  return chosen.empty() ? names.front() : chosen;
}

// The page the printer canvas stands for: the running job's, or the
// current destination's with the paper and orientation of the set-up.
PrinterPage CurrentPage(TfrmSora& form) {
  if (const PrinterState& state = StateOf(form); state.job) return state.job->Page();
  return PrinterOf(form).PageOf(CurrentDestination(form), StateOf(form).settings);
}

// The printer set-up: false when the user cancels it.  The choice holds
// for the rest of the run.
bool SetUpPrinter(TfrmSora& form) {
  PrinterService& printer = PrinterOf(form);
  const std::vector<std::string> names = printer.Destinations();
  if (names.empty()) throw std::runtime_error(std::string(msg::kNoPrinter));
  PrinterState& state = StateOf(form);
  const PrinterChoice current{CurrentDestination(form), state.settings};
  const std::optional<PrinterChoice> choice = form.GetPlatform().Dialogs().ChoosePrinter(
      names, current, [&printer](const std::string& destination) { return printer.Papers(destination); });
  if (!choice) return false;
  state.destination = choice->destination;
  state.settings = choice->settings;
  return true;
}

// A job for the current destination, drawn on the page of the set-up.
std::unique_ptr<PrintJob> StartJob(TfrmSora& form, const std::string& title) {
  const std::string destination = CurrentDestination(form);
  const PrintSettings& settings = StateOf(form).settings;
  return std::make_unique<PrintJob>(PrinterOf(form).PageOf(destination, settings), destination, settings, title);
}

// The caption of the main window, the title of picture and text jobs.
std::string MainWindowCaption(TfrmSora& form) {
  const TObjNode* mothership = PartsOf(form).Objects.At(kMothershipNumber);
  return mothership && mothership->Control ? mothership->Control->Text() : std::string();
}

// One job of one page: the picture stretched so that its longer side fills
// the page.
void PrintPicture(TfrmSora& form, const Bitmap& picture) {
  const std::unique_ptr<PrintJob> job = StartJob(form, SjisToUtf8(MainWindowCaption(form)));
  const PrinterPage& page = job->Page();
  const PrintRect target = ScaledToPage(picture.Width(), picture.Height(), page.printable_width,
                                        page.printable_height);
  Painter(job->Context(), page.resolution).StretchPicture({target.left, target.top}, {target.right, target.bottom},
                                                          picture);
  job->Send(PrinterOf(form));
}

// The job of プリンタ描画開始, or the error that none is running.
PrintJob& RunningJob(TfrmSora& form) {
  PrinterState& state = StateOf(form);
  if (!state.job) throw std::runtime_error(std::string(msg::kNotPrinting));
  return *state.job;
}

void cmd_printer_setup(TfrmSora& form) { SetNumberResult(form, SetUpPrinter(form) ? 1 : 0); }

template <bool kHeight>
void cmd_paper_size(TfrmSora& form) {
  const PrinterPage page = CurrentPage(form);
  SetNumberResult(form, kHeight ? page.printable_height : page.printable_width);
}

// 母艦印刷: the main window as it looks, or, where the screen cannot be
// read (the terminal), the mothership's drawing.
void cmd_print_main_window(TfrmSora& form) {
  if (!SetUpPrinter(form)) return;
  TObjNode* mothership = PartsOf(form).Objects.At(kMothershipNumber);
  if (mothership && mothership->Control) mothership->Control->Raise();
  form.GetPlatform().Events().RunPending();
  Bitmap picture;
  WindowPicture window;
  if (mothership && mothership->Control && mothership->Control->Snapshot(window)) {
    picture = PictureOfWindow(window);
  } else {
    picture = MainSurfaceOf(form.Base()).picture;
  }
  PrintPicture(form, picture);
}

// イメージ印刷: the part named as written, or by the argument's value.
void cmd_print_image(TfrmSora& form) {
  const std::string raw = PopRaw(form);
  if (!SetUpPrinter(form)) return;
  THashSo& words = form.Base().Words;
  std::string name = UnquoteName(raw);
  const THashNode* word = words.FindScoped(name);
  if (!word) word = words.FindScoped(name = EvalText(form, raw));
  const TObjNode* node = word ? RecordOf(form, *word) : nullptr;
  if (!node || !node->Control || node->ControlKind() != WidgetKind::Image)
    RaiseScriptError(form.Base(), msg::kWordNotCreated, name);
  PrintPicture(form, PartPicture(form, node->Name));
}

// 簡易印刷: the lines one below the other in the printer's default font,
// on as many pages as they need.
void cmd_print_text(TfrmSora& form) {
  const std::vector<std::string> lines = SplitTextLines(PopArg(form));
  if (!SetUpPrinter(form)) return;
  const std::unique_ptr<PrintJob> job = StartJob(form, SjisToUtf8(MainWindowCaption(form)));
  const PrinterPage& page = job->Page();
  FontSpec font;
  font.size = 10;
  const int line_height = std::max(MeasureText("Ag", font, page.resolution).height, 1);
  int y = 0;
  for (const std::string& line : lines) {
    if (y > 0 && y + line_height > page.printable_height) {
      job->NewPage();
      y = 0;
    }
    if (!line.empty()) Painter(job->Context(), page.resolution).Text({0, y}, SjisToUtf8(line), font, true);
    y += line_height;
  }
  job->Send(PrinterOf(form));
}

void cmd_begin_drawing(TfrmSora& form) {
  std::string title = PopArg(form);
  PrinterState& state = StateOf(form);
  if (state.job) throw std::runtime_error(std::string(msg::kAlreadyPrinting));
  if (title.empty()) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    title = DefaultJobTitle(local);
  }
  state.job = StartJob(form, SjisToUtf8(title));
}

// プリンタ描画終了: the job ends whether or not the printer takes it.
void cmd_end_drawing(TfrmSora& form) {
  RunningJob(form);
  const std::unique_ptr<PrintJob> job = std::move(StateOf(form).job);
  job->Send(PrinterOf(form));
}

enum class Figure { Line, Rectangle, Ellipse };

// The printer's pen is the main window's; its brush is never set by a
// command, so it stays the canvas default, solid white.
template <Figure kFigure>
void cmd_printer_figure(TfrmSora& form) {
  const std::string to_text = PopCoordinateText(form);
  const std::string from_text = PopCoordinateText(form);
  PrintJob& job = RunningJob(form);
  const Point from = ReadPoint(form, from_text), to = ReadPoint(form, to_text);
  const Pen pen = CurrentPen(form);
  const Brush brush{0xFFFFFF, 0};
  Painter painter(job.Context(), job.Page().resolution);
  if constexpr (kFigure == Figure::Line) painter.Line(from, to, pen);
  if constexpr (kFigure == Figure::Rectangle) painter.Rectangle(from, to, pen, brush);
  if constexpr (kFigure == Figure::Ellipse) painter.Ellipse(from, to, pen, brush);
}

void cmd_printer_text(TfrmSora& form) {
  const std::string point_text = PopCoordinateText(form);
  const std::string text = PopArg(form);
  PrintJob& job = RunningJob(form);
  const Point at = ReadPoint(form, point_text);
  const std::string expanded = ExpandDisplayText(text, CurrentTabWidth(form));
  Painter(job.Context(), job.Page().resolution).Text(at, SjisToUtf8(expanded), CurrentFont(form), true);
}

void cmd_printer_picture(TfrmSora& form) {
  const std::string rectangle_text = PopCoordinateText(form);
  const std::string file = PopArg(form);
  PrintJob& job = RunningJob(form);
  const Bitmap picture = LoadPicture(form, file);
  const std::vector<int> box = Coordinates(form, rectangle_text, 4);
  Painter(job.Context(), job.Page().resolution).StretchPicture({box[0], box[1]}, {box[2], box[3]}, picture);
}

// プリンタ文字幅取得 and プリンタ文字高取得: measured in the printer's pixels.
template <bool kHeight>
void cmd_printer_text_size(TfrmSora& form) {
  const std::string text = PopArg(form);
  const PrinterPage page = CurrentPage(form);
  const std::string expanded = ExpandDisplayText(text, CurrentTabWidth(form));
  if (expanded.empty()) return SetNumberResult(form, 0);
  const TextExtent extent = MeasureText(SjisToUtf8(expanded), CurrentFont(form), page.resolution);
  SetNumberResult(form, kHeight ? extent.height : extent.width);
}

const CommandDef kRows[] = {
    {"母艦印刷"_sj, ""_sj, CmdId::PrintMainWindow, cmd_print_main_window},
    {"イメージ印刷"_sj, "?を"_sj, CmdId::PrintImage, cmd_print_image},
    {"簡易印刷"_sj, "?を"_sj, CmdId::PrintText, cmd_print_text},
    {"プリンタ設定"_sj, ""_sj, CmdId::PrinterSetup, cmd_printer_setup},
    {"用紙縦サイズ取得"_sj, ""_sj, CmdId::PaperHeight, cmd_paper_size<true>},
    {"用紙横サイズ取得"_sj, ""_sj, CmdId::PaperWidth, cmd_paper_size<false>},
    {"プリンタ描画開始"_sj, "?で"_sj, CmdId::PrinterBeginDrawing, cmd_begin_drawing},
    {"プリンタ描画終了"_sj, ""_sj, CmdId::PrinterEndDrawing, cmd_end_drawing},
    {"プリンタ線"_sj, "?から,?へ"_sj, CmdId::PrinterLine, cmd_printer_figure<Figure::Line>},
    {"プリンタ四角形"_sj, "?から,?へ"_sj, CmdId::PrinterRectangle, cmd_printer_figure<Figure::Rectangle>},
    {"プリンタ円形"_sj, "?から,?へ"_sj, CmdId::PrinterEllipse, cmd_printer_figure<Figure::Ellipse>},
    {"プリンタ文字描画"_sj, "?を,?へ"_sj, CmdId::PrinterDrawText, cmd_printer_text},
    {"プリンタ画像描画"_sj, "?を,?へ"_sj, CmdId::PrinterDrawImage, cmd_printer_picture},
    {"プリンタ文字幅取得"_sj, "?の"_sj, CmdId::PrinterTextWidth, cmd_printer_text_size<false>},
    {"プリンタ文字高取得"_sj, "?の"_sj, CmdId::PrinterTextHeight, cmd_printer_text_size<true>},
};

}  // namespace

extern const CommandFamily kPrintingFamily;
const CommandFamily kPrintingFamily{"印刷"_sj, kRows};

}  // namespace sora
