// Debugging commands: the debug dialog, line stop, inspection, logging and dumps.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/debug_dialog.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

constexpr std::string_view kLogLineBreak = "~改行_"_sj;

// One logged variable: how many values it holds, after how many the log
// is shown, and the values so far (line breaks written as kLogLineBreak).
struct LogRecord {
  std::string name;
  long count = 0;
  long limit = 0;
  std::string text;
};
struct LogRecords {
  std::vector<LogRecord> records;
};

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

void cmd_debug(TfrmSora& form) { ShowDebugDialog(form); }

void cmd_stop_at_line_end(TfrmSora& form) { form.Base().LineStop = true; }

// _P: a word's name opens the dialog at that word; anything else is
// evaluated and its value shown.
void cmd_inspect(TfrmSora& form) {
  const std::string raw = PopRaw(form);
  const std::string name = UnquoteName(raw);
  if (form.Base().Words.FindScoped(name) != nullptr) {
    ShowDebugDialog(form, name);
    return;
  }
  const std::string value = EvalText(form, raw);
  form.GetPlatform().Dialogs().MessageBox(Format(msg::kInspectValue, raw) + value, "", MessageIcon::None);
}

// ログる: collects the variable's values and shows them once every limit
// values; a memo left empty opens the debug dialog.
void cmd_log(TfrmSora& form) {
  const long limit = static_cast<long>(std::trunc(PopNumber(form)));
  const std::string name = UnquoteName(PopRaw(form));
  auto& records = form.Base().Library.Get<LogRecords>().records;
  LogRecord* record = nullptr;
  for (LogRecord& candidate : records)
    if (candidate.name == name) record = &candidate;
  if (record == nullptr) {
    records.push_back(LogRecord{name, 1, limit, {}});
    record = &records.back();
  } else {
    ++record->count;
  }
  const long count = record->count;
  const std::string value = ReplaceAll(EvalText(form, name), "\r\n", kLogLineBreak);
  record->text += std::string(kLogLineBreak) + "(" + std::to_string(count) + ")=" + value;
  if (count != record->limit) return;
  DialogFrame frame;
  frame.caption = Format(msg::kLogCaption, name);
  const std::string log = ReplaceAll(record->text, kLogLineBreak, "\r\n");
  record->text.clear();
  record->count = 0;
  const std::optional<std::string> edited = form.GetPlatform().Dialogs().EditMemo(frame, log);
  if (edited && edited->empty()) ShowDebugDialog(form);
}

// Each byte as two hexadecimal digits, then CR LF after every 16th byte
// and "," after the others.
void cmd_binary_dump(TfrmSora& form) {
  const std::string text = PopArg(form);
  std::string dump;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(text[i]));
    dump += digits;
    dump += (i + 1) % 16 == 0 ? "\r\n" : ",";
  }
  SetTextResult(form, std::move(dump));
}

const CommandDef kRows[] = {
    {"DEBUG"_sj, ""_sj, CmdId::Debug, cmd_debug},
    {"デバッグ"_sj, ""_sj, CmdId::Debug, cmd_debug},
    {"改行で実行を止める"_sj, ""_sj, CmdId::StopAtLineEnd, cmd_stop_at_line_end},
    {"_P"_sj, "?"_sj, CmdId::Inspect, cmd_inspect},
    {"ログる"_sj, "?を,?で"_sj, CmdId::LogVariable, cmd_log},
    {"バイナリダンプ"_sj, "?を"_sj, CmdId::BinaryDump, cmd_binary_dump},
};

}  // namespace

extern const CommandFamily kDebugFamily;
const CommandFamily kDebugFamily{"デバッグ"_sj, kRows};

}  // namespace sora
