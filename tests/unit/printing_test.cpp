// Printing: page arithmetic, job titles, the printer's options, and the printing commands against a printer that keeps its jobs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/messages.hpp"
#include "gui/graphics/painter.hpp"
#include "gui/printing/print_job.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/registry.hpp"
#include "core/words/script_error.hpp"
#include "host/command_families.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/posix/cups_printer.hpp"
#include "script_runner.hpp"

namespace sora {
namespace {

// ScaledToPage keeps the picture's proportions, pins it to the top-left corner and returns
// inclusive corners. For example, 640×400 on 4800×6600 takes the full width 4800, giving a height
// of 4800×400/640 = 3000, so the corners are {0,0,4799,2999}. For 640×600 on a 4800×3000 page, the
// height decides: 3000×640/600 = 3200 gives right 3199. An empty picture or an empty page gives
// right and bottom of -1.
TEST(Printing, PicturesFillThePageAlongTheirLongerSide) {
  struct Case {
    const char* name;
    int width, height, page_width, page_height;
    PrintRect expected;
  };
  const Case cases[] = {
      {"wide window on a tall page", 640, 400, 4800, 6600, {0, 0, 4799, 2999}},
      {"tall picture", 400, 800, 4800, 6600, {0, 0, 3299, 6599}},
      // A square picture on a tall page would be as high as the page and so
      // wider than it: the page's width decides instead.
      {"square picture", 100, 100, 4800, 6600, {0, 0, 4799, 4799}},
      {"wide picture on a wide page", 640, 600, 4800, 3000, {0, 0, 3199, 2999}},
      {"one pixel", 1, 1, 2480, 3507, {0, 0, 2479, 2479}},
      {"empty picture", 0, 0, 4800, 6600, {0, 0, -1, -1}},
      {"no page", 640, 400, 0, 0, {0, 0, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrintRect got = ScaledToPage(c.width, c.height, c.page_width, c.page_height);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.right, c.expected.right);
    EXPECT_EQ(got.bottom, c.expected.bottom);
  }
}

// tm_year counts from 1900 and tm_mon from 0, so the title shows the last two digits of
// 1900+tm_year and tm_mon+1. A tm_year of 126 gives "26", and 100 gives "00".
TEST(Printing, DefaultTitleNamesTheMoment) {
  std::tm when{};
  when.tm_year = 126, when.tm_mon = 0, when.tm_mday = 5, when.tm_hour = 9, when.tm_min = 7, when.tm_sec = 3;
  EXPECT_EQ(DefaultJobTitle(when), "Soramoku__26_01_05__09_07_03");
  when.tm_year = 100, when.tm_mon = 11, when.tm_mday = 31, when.tm_hour = 23, when.tm_min = 59, when.tm_sec = 59;
  EXPECT_EQ(DefaultJobTitle(when), "Soramoku__00_12_31__23_59_59");
}

// Only values ending in dpi or dpcm count. For "AxB" the first number is taken, and dpcm is turned
// into dpi: 118×2.54 ≈ 299.7, which gives 300. A missing number, a missing unit, a negative value
// or a zero part gives 0.
TEST(Printing, ResolutionOptions) {
  struct Case {
    const char* text;
    int dpi;
  };
  const Case cases[] = {{"600dpi", 600}, {"300x600dpi", 300}, {"118dpcm", 300}, {"600", 0},
                        {"dpi", 0},      {"-300dpi", 0},       {"300x0dpi", 0},  {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseResolutionOption(c.text), c.dpi);
  }
}

// Corners (30,20) and (10,10) mark a box covering x 10..29 and y 10..19, so each of the two
// picture pixels becomes a 10×10 block. The pixels just outside the box keep the page's white.
TEST(Printing, StretchedPictureKeepsBlocksOfOneColour) {
  Bitmap picture(2, 1, 24);
  picture.SetColour(0, 0, 0xFF0000);
  picture.SetColour(1, 0, 0x0000FF);
  Bitmap page(40, 30, 24);
  {
    // The painter lives in its own block, so it is gone before the page's pixels are read.
    Painter painter(page);
    painter.StretchPicture({30, 20}, {10, 10}, picture);  // corners in either order
  }
  struct Case {
    int x, y;
    Rgb colour;
  };
  const Case cases[] = {{10, 10, 0xFF0000}, {19, 19, 0xFF0000}, {20, 10, 0x0000FF}, {29, 19, 0x0000FF},
                        {9, 15, 0xFFFFFF},  {30, 15, 0xFFFFFF}, {15, 9, 0xFFFFFF},  {15, 20, 0xFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(page.ColourAt(c.x, c.y), c.colour);
  }
}

// Measuring with no resolution must act as 96 per inch: at 600, both width and height grow by
// about 600/96.
TEST(Printing, FontSizesFollowTheDeviceResolution) {
  const FontSpec font;
  const TextExtent screen = MeasureText("MMMMMMMM", font);
  const TextExtent printer = MeasureText("MMMMMMMM", font, 600);
  ASSERT_GT(screen.width, 0);
  EXPECT_NEAR(static_cast<double>(printer.width) / screen.width, 600.0 / 96, 0.5);
  EXPECT_NEAR(static_cast<double>(printer.height) / screen.height, 600.0 / 96, 0.5);
}

// A printer that keeps what it is sent.
class KeepingPrinter final : public PrinterService {
 public:
  // One submitted job. pdf holds the file's bytes, read during Submit, because the temporary file
  // is expected to be gone after the run.
  struct Job {
    std::string destination, title, pdf;
    PrintSettings settings;
  };
  std::vector<std::string> Destinations() override { return names; }
  std::string DefaultDestination() override { return default_name; }
  // Papers and PageOf fail through Known for a destination not in names.
  std::vector<Paper> Papers(const std::string& destination) override {
    Known(destination);
    return papers;
  }
  // The default paper has the page below; another one is measured.
  PrinterPage PageOf(const std::string& destination, const PrintSettings& settings) override {
    Known(destination);
    // The loop starts at 1 because papers[0] is the default paper, whose page is the fixed `page`;
    // so A4, or any paper name not listed, gives `page`, and A5 is measured at page.resolution.
    for (std::size_t i = 1; i < papers.size(); ++i)
      if (papers[i].name == settings.paper) return PageOfPaper(papers[i], settings.orientation, page.resolution);
    return page;
  }
  void Submit(const std::string& destination, const std::string& pdf_path, std::string_view title,
              const PrintSettings& settings) override {
    // A non-empty refusal makes Submit throw before it reads the file, so a refused job never
    // reaches jobs.
    if (!refusal.empty()) throw std::runtime_error(refusal);
    std::ifstream file(pdf_path, std::ios::binary);
    jobs.push_back({destination, std::string(title), std::string(std::istreambuf_iterator<char>(file), {}), settings});
  }
  // Clearing names makes every destination unknown, which is how the failure cases act as a
  // machine with no printer.
  void Known(const std::string& destination) const {
    if (std::find(names.begin(), names.end(), destination) == names.end())
      throw std::runtime_error("no such printer: " + destination);
  }
  std::vector<std::string> names{"first", "second"};
  // Jobs in these tests must reach "second", the default, and not the first name in the list.
  std::string default_name = "second";
  // A 600-per-inch page of 595.28 × 841.89 points, which is A4, with a printable area of 4800 ×
  // 6600 pixels; the commands report those two numbers.
  PrinterPage page{600, 595.28, 841.89, 0, 0, 4800, 6600};
  std::vector<Paper> papers{{"iso_a4_210x297mm", "A4", 21000, 29700}, {"iso_a5_148x210mm", "A5", 14800, 21000}};
  std::string refusal;
  std::vector<Job> jobs;
};

// Runs a script (UTF-8) with the printer put in; the temporary folder is a
// fresh one, so that files left behind are seen.
struct PrintRun {
  testing::RunResult result;
  std::vector<std::string> left_behind;
};
// TMPDIR points at a folder named after this process for the length of the run, so any temporary
// file the commands leave can be listed afterwards. The folder is removed at the end.
PrintRun RunWithPrinter(const std::shared_ptr<KeepingPrinter>& printer, const std::string& script_utf8) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("sora-print-test-" + std::to_string(::getpid()));
  // The folder is emptied first, in case an earlier run with the same process number left files
  // behind.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const char* previous = std::getenv("TMPDIR");
  // The old value is copied, because setenv may overwrite the string that getenv returned.
  const std::string kept = previous ? previous : "";
  ::setenv("TMPDIR", folder.c_str(), 1);
  PrintRun run;
  // Scripts are written here in UTF-8 and run as Shift-JIS; the callback puts the printer into the
  // form's platform before the script starts.
  run.result = testing::RunScript(Utf8ToSjis(script_utf8),
                                  [&](TfrmSora& form) { form.GetPlatform().UsePrinter(printer); });
  for (const auto& entry : std::filesystem::directory_iterator(folder)) run.left_behind.push_back(entry.path());
  if (previous) ::setenv("TMPDIR", kept.c_str(), 1); else ::unsetenv("TMPDIR");
  std::filesystem::remove_all(folder);
  return run;
}

// The size answers are the printable size of KeepingPrinter's page, 4800 and 6600. The set-up
// answers 1, and an empty text measures 0 wide.
TEST(PrintingCommands, AnswersFromTheCurrentPrinter) {
  auto printer = std::make_shared<KeepingPrinter>();
  const PrintRun run = RunWithPrinter(printer,
                                      "用紙横サイズ取得を言う。用紙縦サイズ取得を言う。プリンタ設定を言う。"
                                      "「」のプリンタ文字幅取得を言う。");
  EXPECT_EQ(run.result.errors, "");
  EXPECT_EQ(SjisToUtf8(run.result.output), "4800\n6600\n1\n0\n");
}

// Two jobs go to the default destination: the first with a default title in the DefaultJobTitle
// form, and the second with the given title. Each PDF must begin with "%PDF-", and no temporary
// file may stay behind.
TEST(PrintingCommands, DrawingJobGoesToTheDefaultDestination) {
  auto printer = std::make_shared<KeepingPrinter>();
  const PrintRun run = RunWithPrinter(printer,
                                      "「」でプリンタ描画開始。(10,10)から(100,100)へプリンタ線。"
                                      "(10,10)から(100,100)へプリンタ四角形。(10,10)から(100,100)へプリンタ円形。"
                                      "「あいう」を(0,200)へプリンタ文字描画。プリンタ描画終了。"
                                      "「表」でプリンタ描画開始。プリンタ描画終了。");
  EXPECT_EQ(run.result.errors, "");
  ASSERT_EQ(printer->jobs.size(), 2u);
  EXPECT_EQ(printer->jobs[0].destination, "second");
  EXPECT_TRUE(std::regex_match(printer->jobs[0].title, std::regex("Soramoku__\\d\\d_\\d\\d_\\d\\d__\\d\\d_\\d\\d_\\d\\d")))
      << printer->jobs[0].title;
  EXPECT_EQ(printer->jobs[0].pdf.rfind("%PDF-", 0), 0u);
  // A title with a 0x5C trail byte reaches the printer whole.
  EXPECT_EQ(printer->jobs[1].title, "表");
  EXPECT_TRUE(run.left_behind.empty());
}

// Four printing commands give four jobs: the text, the picture named as text, the picture named as
// a word, and the form itself.
TEST(PrintingCommands, PicturesAndTextEachMakeOneJob) {
  auto printer = std::make_shared<KeepingPrinter>();
  const PrintRun run = RunWithPrinter(printer,
                                      "「一\n二\n三」を簡易印刷。"
                                      "「絵」をイメージとして作成。「絵」をイメージ印刷。絵をイメージ印刷。母艦印刷。");
  EXPECT_EQ(run.result.errors, "");
  EXPECT_EQ(printer->jobs.size(), 4u);
  for (const auto& job : printer->jobs) EXPECT_EQ(job.pdf.rfind("%PDF-", 0), 0u);
  EXPECT_TRUE(run.left_behind.empty());
}

// Lines that do not fit go on to further pages; none is lost.
TEST(PrintingCommands, LongTextGoesOnToMorePages) {
  auto printer = std::make_shared<KeepingPrinter>();
  printer->page.printable_height = 1000;
  FontSpec font;
  font.size = 10;
  const int lines_per_page = 1000 / MeasureText("Ag", font, printer->page.resolution).height;
  ASSERT_GT(lines_per_page, 1);
  std::string text;
  for (int i = 0; i < lines_per_page * 3 + 1; ++i) text += "行\n";
  const PrintRun run = RunWithPrinter(printer, "「" + text + "」を簡易印刷。");
  EXPECT_EQ(run.result.errors, "");
  ASSERT_EQ(printer->jobs.size(), 1u);
  const std::string& pdf = printer->jobs[0].pdf;
  // "/Type /Page" followed by anything but "s" counts page objects and skips the "/Pages" tree
  // node.
  const std::regex page_object("/Type\\s*/Page[^s]");
  const auto pages = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page_object), std::sregex_iterator());
  EXPECT_EQ(pages, 4);
}

// Every failure must leave no job and no temporary file. In "refused job ends the job", the
// handler's second プリンタ描画終了 fails as not printing, which shows the refused job was closed.
TEST(PrintingCommands, Failures) {
  struct Case {
    const char* name;
    bool no_printer;
    std::string refusal;
    const char* script;
    std::string message;  // Shift-JIS
  };
  const Case cases[] = {
      {"sizes without a printer", true, "", "用紙横サイズ取得を言う。", std::string(msg::kNoPrinter)},
      {"set-up without a printer", true, "", "プリンタ設定。", std::string(msg::kNoPrinter)},
      {"text without a printer", true, "", "「a」を簡易印刷。", std::string(msg::kNoPrinter)},
      {"job without a printer", true, "", "「」でプリンタ描画開始。", std::string(msg::kNoPrinter)},
      {"drawing with no job", false, "", "(1,1)から(2,2)へプリンタ線。", std::string(msg::kNotPrinting)},
      {"ending with no job", false, "", "プリンタ描画終了。", std::string(msg::kNotPrinting)},
      {"starting twice", false, "", "「」でプリンタ描画開始。「」でプリンタ描画開始。",
       std::string(msg::kAlreadyPrinting)},
      {"refused job", false, "queue stopped", "「」でプリンタ描画開始。プリンタ描画終了。", "queue stopped"},
      {"refused job ends the job", false, "queue stopped",
       "処理にエラー処理設定。「」でプリンタ描画開始。プリンタ描画終了。おわり。\n*処理\nプリンタ描画終了。",
       std::string(msg::kNotPrinting)},
      {"missing picture", false, "",
       "「」でプリンタ描画開始。「/nonexistent/x.png」を(0,0,10,10)へプリンタ画像描画。",
       Utf8ToSjis("/nonexistent/x.png")},
      {"no such part", false, "", "「無い絵」をイメージ印刷。", Utf8ToSjis("無い絵")},
      {"not an image part", false, "", "「ボ」をボタンとして作成。「ボ」をイメージ印刷。",
       Utf8ToSjis("部品\"ボ\"は作成されていません")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto printer = std::make_shared<KeepingPrinter>();
    // With no names and no default, every look-up through Known throws.
    if (c.no_printer) printer->names.clear(), printer->default_name.clear();
    printer->refusal = c.refusal;
    const PrintRun run = RunWithPrinter(printer, c.script);
    // find is used instead of equality because the error text may hold more than the message, such
    // as a prefix.
    EXPECT_NE(run.result.errors.find(c.message), std::string::npos) << SjisToUtf8(run.result.errors);
    EXPECT_TRUE(printer->jobs.empty());
    EXPECT_TRUE(run.left_behind.empty());
  }
}

// A script run in the terminal with `typed` as its standard input and a
// printer that keeps its jobs: what it wrote to standard output and
// standard error, its script errors (UTF-8), and the printer.
struct TerminalRun {
  std::string out, err, errors;
  std::shared_ptr<KeepingPrinter> printer = std::make_shared<KeepingPrinter>();
};
// Runs a script in the terminal with the given streams, with every command family registered.
// CollectedErrorText is cleared first, so only this run's errors are read back.
TerminalRun RunAtTerminal(const std::string& typed, const std::string& script) {
  TerminalRun run;
  std::istringstream in(typed);
  std::ostringstream out, err;
  std::unique_ptr<Platform> platform = CreateHeadlessPlatform({in, out, err});
  platform->UsePrinter(run.printer);
  // platform is declared before form, so it outlives the form that refers to it.
  TfrmSora form{*platform};
  RegisterAll(form, AllCommandFamilies());
  CollectedErrorText().clear();
  testing::RunText(form, Utf8ToSjis(script));
  run.out = out.str();
  run.err = err.str();
  run.errors = SjisToUtf8(CollectedErrorText());
  return run;
}

// The set-up in the terminal: one line "paper|orientation|copies" changes
// the page the commands measure and the job the printer gets.  A5 at 600
// pixels per inch is 3496 × 4960.
TEST(PrintingCommands, TerminalSetUpChoosesPaperOrientationAndCopies) {
  // The answers print the set-up result (1, or 0 on cancel), then the width and the height.
  // Landscape A5 turns 3496×4960 into 4960×3496. "B9", "0", "1000" and "縦横" are each refused and
  // asked again until "A5". After a cancel, the job still goes out, with an empty paper name.
  struct Case {
    const char* name;
    const char* typed;
    const char* out;
    const char* paper;
    Orientation orientation;
    int copies;
  };
  // These are the print service's paper names; the question shows the short names, A4 and A5.
  const char* a4 = "iso_a4_210x297mm";
  const char* a5 = "iso_a5_148x210mm";
  const Case cases[] = {
      {"end of input keeps the settings", "", "1\n4800\n6600\n", a4, Orientation::Portrait, 1},
      {"an empty line keeps them", "\n", "1\n4800\n6600\n", a4, Orientation::Portrait, 1},
      {"all three", "A5|横|2\n", "1\n4960\n3496\n", a5, Orientation::Landscape, 2},
      {"any order, either case, a wide bar", " 3｜a5 \n", "1\n3496\n4960\n", a5, Orientation::Portrait, 3},
      {"the print service's name", "iso_a5_148x210mm\n", "1\n3496\n4960\n", a5, Orientation::Portrait, 1},
      {"unreadable answers are asked again", "B9\n0\n1000\n縦横\nA5\n", "1\n3496\n4960\n", a5,
       Orientation::Portrait, 1},
      {"cancel", "c\n", "0\n4800\n6600\n", "", Orientation::Portrait, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TerminalRun run = RunAtTerminal(c.typed, "プリンタ設定を言う。用紙横サイズ取得を言う。用紙縦サイズ取得を言う。"
                                                   "「」でプリンタ描画開始。プリンタ描画終了。");
    const KeepingPrinter* printer = run.printer.get();
    const std::string& err = run.err;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.out, c.out);
    ASSERT_EQ(printer->jobs.size(), 1u);
    EXPECT_EQ(printer->jobs[0].destination, "second");
    EXPECT_EQ(printer->jobs[0].settings.paper, c.paper);
    EXPECT_EQ(printer->jobs[0].settings.orientation, c.orientation);
    EXPECT_EQ(printer->jobs[0].settings.copies, c.copies);
    // The question names the destination and its papers.
    EXPECT_NE(err.find("\"second\""), std::string::npos) << err;
    EXPECT_NE(err.find("A4 A5"), std::string::npos) << err;
  }
}

// The choice holds for the rest of the run: a later set-up starts from it.
TEST(PrintingCommands, TerminalSetUpIsKeptForTheRun) {
  // The first set-up takes "A5|横|4". The second gets an empty line, which keeps that choice, and
  // its question shows it. So the width is 4960, landscape A5, and the text job has 4 copies.
  const TerminalRun run = RunAtTerminal("A5|横|4\n\n", "プリンタ設定。プリンタ設定。用紙横サイズ取得を言う。「あ」を簡易印刷。");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.out, "4960\n");
  EXPECT_NE(run.err.find("（空行で「A5|横|4」）"), std::string::npos) << run.err;
  ASSERT_EQ(run.printer->jobs.size(), 1u);
  EXPECT_EQ(run.printer->jobs[0].settings.copies, 4);
}

// Paper sizes and margins are in hundredths of a millimetre and become points by ×72/2540. At 254
// per inch, 10 pixels make a millimetre, so the printable width is (100−1−2)×10 = 970 and the
// height is (200−3−4)×10 = 1930. Landscape swaps these numbers and turns the margins.
TEST(Printing, PapersTurnedForLandscape) {
  struct Case {
    const char* name;
    Orientation orientation;
    PrinterPage page;
  };
  // 100 × 200 mm with margins left 1, right 2, top 3, bottom 4 mm, at 254
  // pixels per inch (10 per mm).
  const Paper paper{"custom", "custom", 10000, 20000, 100, 200, 300, 400};
  const Case cases[] = {
      {"portrait", Orientation::Portrait, {254, 10000 * 72 / 2540.0, 20000 * 72 / 2540.0, 100 * 72 / 2540.0,
                                           300 * 72 / 2540.0, 970, 1930}},
      // The paper's bottom margin is the page's left one, its left the top.
      {"landscape", Orientation::Landscape, {254, 20000 * 72 / 2540.0, 10000 * 72 / 2540.0, 400 * 72 / 2540.0,
                                             100 * 72 / 2540.0, 1930, 970}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrinterPage page = PageOfPaper(paper, c.orientation, 254);
    EXPECT_EQ(page.resolution, c.page.resolution);
    EXPECT_DOUBLE_EQ(page.paper_width, c.page.paper_width);
    EXPECT_DOUBLE_EQ(page.paper_height, c.page.paper_height);
    EXPECT_DOUBLE_EQ(page.margin_left, c.page.margin_left);
    EXPECT_DOUBLE_EQ(page.margin_top, c.page.margin_top);
    EXPECT_EQ(page.printable_width, c.page.printable_width);
    EXPECT_EQ(page.printable_height, c.page.printable_height);
  }
}

}  // namespace
}  // namespace sora
