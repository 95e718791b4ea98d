// Database commands: one ODBC connection per program, the record set of its last query, rows as CSV or tab text.
#include <cmath>
#include <memory>
#include <string>

#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/word_table.hpp"
#include "lib/automation/connection_string.hpp"
#include "lib/automation/odbc_connection.hpp"

namespace sora {

namespace {

// The connection and the record set of the last query, kept by the
// interpreter state and closed with it.
struct DatabaseState {
  std::unique_ptr<TOdbcConnection> connection;
  std::unique_ptr<TRecordSet> records;
};

DatabaseState& StateOf(TfrmSora& f) { return f.Base().Library.Get<DatabaseState>(); }

std::string SystemText(TfrmSora& f, std::string_view name) {
  const THashNode* word = f.Base().Words.Find(name);
  return word ? word->GetValue() : std::string();
}

[[noreturn]] void RaiseDatabaseError(TfrmSora& f, std::string_view reason) {
  RaiseScriptError(f.Base(), msg::kDatabaseError, reason);
}

// Runs a step that talks to the driver; its failure becomes the family's
// script error with the driver's own message after the prefix.
template <class Step>
auto Guarded(TfrmSora& f, Step step) -> decltype(step()) {
  try {
    return step();
  } catch (const DatabaseError& error) {
    RaiseDatabaseError(f, error.what());
  }
}

TOdbcConnection& RequireConnection(TfrmSora& f) {
  DatabaseState& state = StateOf(f);
  if (!state.connection) RaiseDatabaseError(f, msg::kDbNotConnected);
  return *state.connection;
}

TRecordSet& RequireRecords(TfrmSora& f) {
  DatabaseState& state = StateOf(f);
  if (!state.records) RaiseDatabaseError(f, state.connection ? msg::kDbNoRecordSet : msg::kDbNotConnected);
  return *state.records;
}

// --- Rows as text ----------------------------------------------------------------

enum class RowForm { Csv, Tab };

// Every field is quoted in the CSV form, its double quotes doubled; the tab
// form joins the texts as they are.  A field that cannot be read (there is
// no current record) contributes empty text.
void AppendRecord(std::string& out, const TRecordSet& records, RowForm form) {
  for (std::size_t i = 0; i < records.FieldCount(); ++i) {
    if (i > 0) out += form == RowForm::Csv ? ',' : '\t';
    const std::string* field = records.Field(i);
    const std::string_view text = field ? std::string_view(*field) : std::string_view();
    if (form == RowForm::Tab) {
      out.append(text);
      continue;
    }
    out += '"';
    for (const char c : text) {
      // A double quote is never the second byte of a Shift-JIS character.
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
}

// --- Connecting ------------------------------------------------------------------

void Connect(TfrmSora& f, const std::string& odbc_string) {
  DatabaseState& state = StateOf(f);
  // A new connection replaces the old one, which closes even when the new
  // one cannot be opened.
  state.connection.reset();
  state.connection = Guarded(f, [&] { return TOdbcConnection::Open(odbc_string); });
}

void ConnectThroughProvider(TfrmSora& f, const ProviderConnection& connection) {
  const std::optional<std::string> odbc = OdbcConnectionString(connection, InstalledOdbcDrivers());
  if (!odbc) {
    StateOf(f).connection.reset();
    RaiseDatabaseError(f, Format(msg::kDbNoDriver, connection.provider));
  }
  Connect(f, *odbc);
}

void cmd_connect(TfrmSora& f) {
  // Taken item by item rather than through one "Provider=…;" text, so that
  // a ";" inside a password cannot cut the string short.
  ProviderConnection connection;
  connection.provider = SystemText(f, "DBプロバイダ"_sj);
  connection.dataSource = SystemText(f, "DBデータソース"_sj);
  connection.user = SystemText(f, "DBユーザーID"_sj);
  connection.password = SystemText(f, "DBパスワード"_sj);
  ConnectThroughProvider(f, connection);
}

void cmd_connect_detailed(TfrmSora& f) {
  const std::string text = PopArg(f);
  // A string that names a Provider is mapped as DB接続 maps its items; any
  // other is an ODBC connection string already.
  if (const std::optional<ProviderConnection> connection = ProviderConnectionOf(text))
    ConnectThroughProvider(f, *connection);
  else
    Connect(f, text);
}

void cmd_disconnect(TfrmSora& f) {
  DatabaseState& state = StateOf(f);
  state.records.reset();
  state.connection.reset();
}

// --- Queries ---------------------------------------------------------------------

// The statement goes to the driver exactly as written; a failed statement
// leaves the previous record set in place.
void RunQuery(TfrmSora& f, const std::string& sql) {
  TOdbcConnection& connection = RequireConnection(f);
  std::unique_ptr<TRecordSet> records = Guarded(f, [&] { return connection.Execute(sql); });
  StateOf(f).records = std::move(records);
}

void cmd_query(TfrmSora& f) { RunQuery(f, PopArg(f)); }

void cmd_find(TfrmSora& f) {
  const std::string condition = PopArg(f);
  const std::string fields = PopArg(f);
  const std::string table = PopArg(f);
  std::string query = "SELECT " + fields + " FROM " + table;
  if (!condition.empty() && condition != "*") query += " WHERE " + condition;
  query += ";";
  RunQuery(f, query);
}

// --- Reading ---------------------------------------------------------------------

// Every record from the first, rows joined by CR LF; the record set ends up
// past its last record.  Empty when it already stands there.
template <RowForm form>
void cmd_fetch_all(TfrmSora& f) {
  f.SetResult(std::string(), "s");
  TRecordSet& records = RequireRecords(f);
  if (records.Eof()) return;
  std::string result;
  Guarded(f, [&] { records.MoveFirst(); });
  for (bool first = true; !records.Eof(); first = false) {
    if (!first) result += "\r\n";
    AppendRecord(result, records, form);
    Guarded(f, [&] { records.MoveNext(); });
  }
  SetTextResult(f, std::move(result));
}

// The current record; empty when there is none (past either end).
template <RowForm form>
void cmd_fetch_record(TfrmSora& f) {
  const TRecordSet& records = RequireRecords(f);
  std::string row;
  if (!records.Eof() && !records.Bof()) AppendRecord(row, records, form);
  SetTextResult(f, std::move(row));
}

void cmd_get_field(TfrmSora& f) {
  const long double number = PopNumber(f);
  const TRecordSet& records = RequireRecords(f);
  const long double index = std::trunc(number);
  const std::string* field = nullptr;
  if (index >= 0 && index < static_cast<long double>(records.FieldCount()))
    field = records.Field(static_cast<std::size_t>(index));
  SetTextResult(f, field ? *field : std::string());
}

void cmd_field_count(TfrmSora& f) {
  SetNumberResult(f, static_cast<long double>(RequireRecords(f).FieldCount()));
}

// --- Moving ----------------------------------------------------------------------

template <void (TRecordSet::*move)()>
void cmd_move(TfrmSora& f) {
  TRecordSet& records = RequireRecords(f);
  Guarded(f, [&] { (records.*move)(); });
}

// The two tests answer "0" when the record set stands past that end.
void cmd_is_last(TfrmSora& f) { f.SetResult(RequireRecords(f).Eof() ? "0" : "1", "e"); }
void cmd_is_first(TfrmSora& f) { f.SetResult(RequireRecords(f).Bof() ? "0" : "1", "e"); }

const CommandDef kRows[] = {
    {"DB接続"_sj, ""_sj, CmdId::DbConnect, cmd_connect},
    {"DB詳細接続"_sj, "?で"_sj, CmdId::DbConnectDetailed, cmd_connect_detailed},
    {"DB切断"_sj, ""_sj, CmdId::DbDisconnect, cmd_disconnect},
    {"DBSQL"_sj, "?と"_sj, CmdId::DbQuery, cmd_query},
    {"DB問い合わせ"_sj, "?と"_sj, CmdId::DbQuery, cmd_query},
    {"DB全部取得"_sj, ""_sj, CmdId::DbFetchAll, cmd_fetch_all<RowForm::Csv>},
    {"DBタブ区切りで全部取得"_sj, ""_sj, CmdId::DbFetchAllTabbed, cmd_fetch_all<RowForm::Tab>},
    {"DBレコード取得"_sj, ""_sj, CmdId::DbFetchRecord, cmd_fetch_record<RowForm::Csv>},
    {"DBタブ区切りでレコード取得"_sj, ""_sj, CmdId::DbFetchRecordTabbed, cmd_fetch_record<RowForm::Tab>},
    {"DBフィールド取得"_sj, "?番目の"_sj, CmdId::DbGetField, cmd_get_field},
    {"DB先頭"_sj, ""_sj, CmdId::DbFirst, cmd_move<&TRecordSet::MoveFirst>},
    {"DB最後"_sj, ""_sj, CmdId::DbLast, cmd_move<&TRecordSet::MoveLast>},
    {"DB次"_sj, ""_sj, CmdId::DbNext, cmd_move<&TRecordSet::MoveNext>},
    {"DB前"_sj, ""_sj, CmdId::DbPrevious, cmd_move<&TRecordSet::MovePrevious>},
    {"DB最後判定"_sj, ""_sj, CmdId::DbIsLast, cmd_is_last},
    {"DB先頭判定"_sj, ""_sj, CmdId::DbIsFirst, cmd_is_first},
    {"DB検索"_sj, "?の,?から,?で"_sj, CmdId::DbFind, cmd_find},
    {"DBフィールド数取得"_sj, ""_sj, CmdId::DbFieldCount, cmd_field_count},
};

}  // namespace

extern const CommandFamily kDatabaseFamily;
const CommandFamily kDatabaseFamily{"データベース"_sj, kRows};

}  // namespace sora
