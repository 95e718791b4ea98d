// Office commands: spreadsheets and word-processor documents driven through LibreOffice, and CLSID存在するか.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "base/stop_signal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/coordinate_args.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/csv_table.hpp"
#include "lib/automation/office_helper.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/file_search.hpp"
#include "lib/files/file_system.hpp"
#include "lib/text/letter_case.hpp"

namespace sora {

namespace {

// One family of office commands: which kind of document its helper serves
// and the message its failures are wrapped in.
struct OfficeFamily {
  const char* kind;
  std::string_view errorFormat;
};
constexpr OfficeFamily kSpreadsheet{"calc", msg::kExcelError};
constexpr OfficeFamily kWordProcessor{"writer", msg::kWordError};

// Each family has its own helper and office instance, so ending one (エクセル
// 終了) leaves the other's documents alone.  Owned by the interpreter state:
// the offices end with the program.
struct OfficeState {
  OfficeHelper spreadsheet;
  OfficeHelper wordProcessor;
};

OfficeHelper& HelperOf(TfrmSora& form, const OfficeFamily& family) {
  OfficeState& state = form.Base().Library.Get<OfficeState>();
  return &family == &kSpreadsheet ? state.spreadsheet : state.wordProcessor;
}

[[noreturn]] void Fail(TfrmSora& form, const OfficeFamily& family, std::string_view message) {
  RaiseScriptError(form.Base(), family.errorFormat, std::string(message));
}

// The script's text of a failure the helper reported.
std::string MessageOf(const OfficeReply& reply) {
  const std::string detail = Utf8ToSjis(reply.detail);
  if (reply.code == "missing") return Format(msg::kOfficeMissing, detail);
  if (reply.code == "start") return Format(msg::kOfficeStartFailed, detail);
  if (reply.code == "nodocument") return std::string(msg::kOfficeNoDocument);
  if (reply.code == "nofile") return Format(msg::kOfficeFileMissing, FromNativePath(reply.detail));
  if (reply.code == "open") return Format(msg::kOfficeOpenFailed, detail);
  if (reply.code == "save") return Format(msg::kOfficeSaveFailed, detail);
  if (reply.code == "nobook") return Format(msg::kOfficeNoBook, detail);
  if (reply.code == "nosheet") return Format(msg::kOfficeNoSheet, detail);
  if (reply.code == "nobookmark") return Format(msg::kOfficeNoBookmark, detail);
  if (reply.code == "nomacro") return Format(msg::kOfficeNoMacro, detail);
  if (reply.code == "noprinter") return std::string(msg::kOfficeNoPrinter);
  if (reply.code == "headless") return std::string(msg::kOfficeNoPreview);
  return detail;
}

// Sends one request (UTF-8 fields) to the family's helper and returns the
// reply's fields (UTF-8).  A helper that is not running means the family's
// start command has not run (or its end command has): the request fails as
// automation fails on an empty object.
std::vector<std::string> Request(TfrmSora& form, const OfficeFamily& family, std::vector<std::string> fields) {
  OfficeHelper& helper = HelperOf(form, family);
  if (!helper.Running()) Fail(form, family, msg::kOfficeNoDocument);
  const auto stop = [&form] { return form.Base().StopRequest || StopSignal() != 0; };
  const std::optional<OfficeReply> reply = helper.Call(fields, stop);
  if (!reply) Fail(form, family, msg::kOfficeNoAnswer);
  if (!reply->ok) Fail(form, family, MessageOf(*reply));
  return reply->fields;
}

// A path handed to the office: native and absolute, since the office does
// not share this program's current folder.
std::string OfficePath(std::string_view path) { return AbsoluteNativePath(ToNativePath(path)); }

// Script text on its way to the office.
std::string Utf8(std::string_view text) { return SjisToUtf8(text); }

// A cell's value from its two reply fields: a number written as the
// language writes numbers, or the text.
std::string CellText(const std::string& kind, const std::string& value) {
  if (kind == "n") return NumberToText(std::strtold(value.c_str(), nullptr));
  return Utf8ToSjis(value);
}

struct Cell {
  int x = 0;
  int y = 0;
};

Cell PopCell(TfrmSora& form) {
  const std::vector<int> values = Coordinates(form, PopCoordinateText(form), 2);
  return {values[0], values[1]};
}

std::string Number(int value) { return std::to_string(value); }

// ---- shared by both families -------------------------------------------------

template <const OfficeFamily& family>
void cmd_start(TfrmSora& form) {
  OfficeHelper& helper = HelperOf(form, family);
  OfficeReply failure;
  if (!helper.Start(failure)) Fail(form, family, MessageOf(failure));
  // The documents are shown on the desktop; a terminal program works on
  // them unseen.
  Request(form, family, {"start", family.kind, form.GetPlatform().IsHeadless() ? "0" : "1"});
}

template <const OfficeFamily& family>
void cmd_open(TfrmSora& form) {
  const std::string path = SearchFile(form, PopArg(form));
  // A missing file is named as the script wrote it (once the office runs:
  // before that, the missing start is the failure).
  if (HelperOf(form, family).Running() && !IsFileNative(OfficePath(path)))
    Fail(form, family, Format(msg::kOfficeFileMissing, path));
  Request(form, family, {"open", OfficePath(path)});
}

// Puts a file the office wrote into its staging folder in place: the target
// is replaced all at once, as every file this program writes.
bool PlaceSavedFile(const std::string& staging, const std::string& target) {
  const int source = open(staging.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  const bool placed = ReplaceFileAtomically(target, [source](int fd) {
    char buffer[65536];
    while (true) {
      const ssize_t count = read(source, buffer, sizeof buffer);
      if (count == 0) return true;
      if (count < 0 || write(fd, buffer, static_cast<std::size_t>(count)) != count) return false;
    }
  });
  close(source);
  unlink(staging.c_str());
  return placed;
}

// Saving writes a file, so the security policy is asked first; a refused
// save does nothing (and says so by false).
template <const OfficeFamily& family>
bool SaveAs(TfrmSora& form, std::string_view request, const std::string& path) {
  if (SecurityCheck(form, path, Format(msg::kConfirmWriteFile, path))) return false;
  const std::string target = OfficePath(path);
  const std::vector<std::string> staged = Request(form, family, {std::string(request), target});
  if (staged.empty() || !PlaceSavedFile(staged[0], target))
    Fail(form, family, Format(msg::kFileAccessFailed, path));
  return true;
}

template <const OfficeFamily& family>
void cmd_save(TfrmSora& form) {
  SaveAs<family>(form, "save", PopArg(form));
}

// Ending closes every document without saving and ends the office.
template <const OfficeFamily& family>
void cmd_quit(TfrmSora& form) {
  OfficeHelper& helper = HelperOf(form, family);
  if (!helper.Running()) Fail(form, family, msg::kOfficeNoDocument);
  helper.Stop();
}

// A macro of the office's own Basic, found by name in the current document
// and then among the office's macros.  It runs code the script does not
// show, so the security policy is asked first.
template <const OfficeFamily& family>
void cmd_run_macro(TfrmSora& form) {
  const std::string name = PopArg(form);
  if (SecurityCheck(form, "*", Format(msg::kConfirmRunMacro, name))) return;
  Request(form, family, {"macro", Utf8(name)});
}

template <const OfficeFamily& family>
void cmd_print(TfrmSora& form) {
  Request(form, family, {"print"});
}

// ---- spreadsheet ------------------------------------------------------------------

void cmd_excel_save_csv(TfrmSora& form) { SaveAs<kSpreadsheet>(form, "save_csv", PopArg(form)); }

void cmd_excel_set(TfrmSora& form) {
  const std::string value = PopArg(form);
  const Cell cell = PopCell(form);
  Request(form, kSpreadsheet, {"set", Number(cell.x), Number(cell.y), Utf8(value)});
}

void cmd_excel_get(TfrmSora& form) {
  THashNode* variable = PopVariable(form, true);
  const Cell cell = PopCell(form);
  const std::vector<std::string> value = Request(form, kSpreadsheet, {"get", Number(cell.x), Number(cell.y)});
  variable->SetValue(value.size() == 2 ? CellText(value[0], value[1]) : std::string());
  variable->TypeTag = "s";
}

void cmd_excel_print_preview(TfrmSora& form) { Request(form, kSpreadsheet, {"preview"}); }

// The clipboard's text goes in at the selection's top-left cell, one row per
// line and one cell per TAB-separated piece, as pasted text does.
void cmd_excel_paste(TfrmSora& form) {
  Request(form, kSpreadsheet, {"paste", Utf8(form.GetPlatform().Clipboard().Text())});
}

void cmd_excel_activate(TfrmSora& form) {
  const std::string sheet = PopArg(form);
  const std::string book = PopArg(form);
  Request(form, kSpreadsheet, {"activate", Utf8(book), Utf8(sheet)});
}

void cmd_excel_activate_sheet(TfrmSora& form) { Request(form, kSpreadsheet, {"activate_sheet", Utf8(PopArg(form))}); }

void cmd_excel_select(TfrmSora& form) {
  const Cell to = PopCell(form);
  const Cell from = PopCell(form);
  Request(form, kSpreadsheet, {"select", Number(from.x), Number(from.y), Number(to.x), Number(to.y)});
}

void cmd_excel_get_range(TfrmSora& form) {
  const Cell to = PopCell(form);
  const Cell from = PopCell(form);
  TCsvDb table;
  if (to.x >= from.x && to.y >= from.y) {
    const std::vector<std::string> cells =
        Request(form, kSpreadsheet, {"get_block", Number(from.x), Number(from.y), Number(to.x), Number(to.y)});
    const std::size_t width = static_cast<std::size_t>(to.x - from.x) + 1;
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
      table.SetCell((i / 2) % width, (i / 2) / width, CellText(cells[i], cells[i + 1]));
  }
  SetTextResult(form, table.ToCsv());
}

void cmd_excel_set_range(TfrmSora& form) {
  const Cell at = PopCell(form);
  TCsvDb table;
  table.ParseCsv(PopArg(form));
  const std::size_t columns = table.ColumnCount();
  if (columns == 0) return;
  std::vector<std::string> request{"set_block", Number(at.x), Number(at.y), std::to_string(columns)};
  for (std::size_t row = 0; row < table.RowCount(); ++row)
    for (std::size_t column = 0; column < columns; ++column) request.push_back(Utf8(table.Cell(column, row)));
  Request(form, kSpreadsheet, std::move(request));
}

// With a name the book is saved there first; a refused save leaves the book
// open, so nothing is lost.  Without one it closes unsaved.
void cmd_excel_close_book(TfrmSora& form) {
  const std::string name = PopArg(form);
  if (!name.empty() && !SaveAs<kSpreadsheet>(form, "save", name)) return;
  Request(form, kSpreadsheet, {"close_book"});
}

// ---- word processor ----------------------------------------------------------------

void cmd_word_set_bookmark(TfrmSora& form) {
  const std::string value = PopArg(form);
  const std::string name = PopArg(form);
  Request(form, kWordProcessor, {"set_bookmark", Utf8(name), Utf8(value)});
}

void cmd_word_insert_text(TfrmSora& form) { Request(form, kWordProcessor, {"insert", Utf8(PopArg(form))}); }

void cmd_word_get_body(TfrmSora& form) {
  const std::vector<std::string> text = Request(form, kWordProcessor, {"body"});
  SetTextResult(form, text.empty() ? std::string() : Utf8ToSjis(text[0]));
}

// ---- class identifiers ------------------------------------------------------------

// The automation classes this program serves, by name (with any version
// suffix) or by their class identifier, and the kind of document behind
// each.
const char* ServedKind(std::string_view identifier) {
  const std::string upper = ToUpperText(identifier);
  struct Served {
    std::string_view name;
    std::string_view classId;
    const char* kind;
  };
  static constexpr Served kServed[] = {
      {"EXCEL.APPLICATION", "{00024500-0000-0000-C000-000000000046}", "calc"},
      {"WORD.APPLICATION", "{000209FF-0000-0000-C000-000000000046}", "writer"},
  };
  for (const Served& served : kServed) {
    if (upper == served.classId) return served.kind;
    std::string_view inner = std::string_view(upper).substr(1);
    if (inner.ends_with('}')) inner.remove_suffix(1);
    if (!inner.starts_with(served.name)) continue;
    const std::string_view version = inner.substr(served.name.size());
    if (version.empty()) return served.kind;
    if (version.size() > 1 && version[0] == '.' &&
        version.substr(1).find_first_not_of("0123456789") == std::string_view::npos)
      return served.kind;
  }
  return nullptr;
}

// 1 when a class can be created here: one that an office family serves,
// with the office parts it needs installed.
void cmd_clsid_exists(TfrmSora& form) {
  std::string identifier(TrimControl(PopArg(form)));
  if (!identifier.starts_with('{')) identifier = "{" + identifier + "}";
  const char* kind = ServedKind(identifier);
  SetNumberResult(form, kind != nullptr && OfficeMissingPiece(kind).empty() ? 1 : 0);
}

const CommandDef kRows[] = {
    {"エクセル起動"_sj, ""_sj, CmdId::ExcelStart, cmd_start<kSpreadsheet>},
    {"エクセル開く"_sj, "?を"_sj, CmdId::ExcelOpen, cmd_open<kSpreadsheet>},
    {"エクセル保存"_sj, "?へ"_sj, CmdId::ExcelSave, cmd_save<kSpreadsheet>},
    {"エクセルCSV形式保存"_sj, "?へ"_sj, CmdId::ExcelSaveCsv, cmd_excel_save_csv},
    {"エクセル終了"_sj, ""_sj, CmdId::ExcelQuit, cmd_quit<kSpreadsheet>},
    {"エクセル設定"_sj, "?を,?に"_sj, CmdId::ExcelSet, cmd_excel_set},
    {"エクセル得る"_sj, "?を,?に"_sj, CmdId::ExcelGet, cmd_excel_get},
    {"エクセルマクロ実行"_sj, "?を"_sj, CmdId::ExcelRunMacro, cmd_run_macro<kSpreadsheet>},
    {"エクセル印刷"_sj, ""_sj, CmdId::ExcelPrint, cmd_print<kSpreadsheet>},
    {"エクセルアクティブ"_sj, "?の,?を"_sj, CmdId::ExcelActivate, cmd_excel_activate},
    {"エクセルシートアクティブ"_sj, "?を"_sj, CmdId::ExcelActivateSheet, cmd_excel_activate_sheet},
    {"エクセルセル選択"_sj, "?から,?を"_sj, CmdId::ExcelSelectCells, cmd_excel_select},
    {"エクセル貼り付け"_sj, ""_sj, CmdId::ExcelPaste, cmd_excel_paste},
    {"エクセル印刷プレビュー"_sj, ""_sj, CmdId::ExcelPrintPreview, cmd_excel_print_preview},
    {"エクセル一括設定"_sj, "?を,?へ"_sj, CmdId::ExcelSetRange, cmd_excel_set_range},
    {"エクセル一括取得"_sj, "?から,?を"_sj, CmdId::ExcelGetRange, cmd_excel_get_range},
    {"エクセルブック閉じる"_sj, "?で"_sj, CmdId::ExcelCloseBook, cmd_excel_close_book},
    {"ワード起動"_sj, ""_sj, CmdId::WordStart, cmd_start<kWordProcessor>},
    {"ワード開く"_sj, "?を"_sj, CmdId::WordOpen, cmd_open<kWordProcessor>},
    {"ワード保存"_sj, "?へ"_sj, CmdId::WordSave, cmd_save<kWordProcessor>},
    {"ワード終了"_sj, ""_sj, CmdId::WordQuit, cmd_quit<kWordProcessor>},
    {"ワードブックマーク設定"_sj, "?を,?に"_sj, CmdId::WordSetBookmark, cmd_word_set_bookmark},
    {"ワード文字挿入"_sj, "?を"_sj, CmdId::WordInsertText, cmd_word_insert_text},
    {"ワード本文を得る"_sj, ""_sj, CmdId::WordGetBody, cmd_word_get_body},
    {"ワードマクロ実行"_sj, "?を"_sj, CmdId::WordRunMacro, cmd_run_macro<kWordProcessor>},
    {"ワード印刷"_sj, ""_sj, CmdId::WordPrint, cmd_print<kWordProcessor>},
    {"CLSID存在するか"_sj, "?の"_sj, CmdId::ClsidExists, cmd_clsid_exists},
};

}  // namespace

extern const CommandFamily kOfficeFamily;
const CommandFamily kOfficeFamily{"オートメーション"_sj, kRows};

}  // namespace sora
