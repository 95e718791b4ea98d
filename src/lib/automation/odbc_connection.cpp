// A database connection over ODBC (the wide calls of unixODBC) and the record sets its queries return.
#include "lib/automation/odbc_connection.hpp"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <string>

#include "base/encoding.hpp"
#include "core/exec/messages.hpp"

namespace sora {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's wide characters are UTF-16 code units");

namespace {

// --- UTF-16 at the ODBC side ------------------------------------------------------
// Statements and values go through the wide calls, so that the driver
// manager converts them for drivers that only have narrow calls, and wide
// drivers (PostgreSQL's) get UTF-16 without consulting their own idea of a
// character set.  The manager converts with the character type of the
// program, which is always UTF-8 (C.UTF-8).

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // Encoding module output is well-formed; a stray byte still becomes U+FFFD
    // rather than reading past the end.
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > utf8.size()) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    char32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;  // a lone surrogate
    }
    AppendUtf8(out, code);
  }
  return out;
}

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Plain ASCII (numbers, most keys and statements) needs no code-page table.
std::u16string ToWide(std::string_view sjis) {
  if (IsAscii(sjis)) return std::u16string(sjis.begin(), sjis.end());
  return Utf8ToUtf16(SjisToUtf8(sjis));
}

std::string FromWide(std::u16string_view wide) {
  bool ascii = true;
  for (const char16_t c : wide) ascii = ascii && c < 0x80;
  if (ascii) return std::string(wide.begin(), wide.end());
  return Utf8ToSjis(Utf16ToUtf8(wide));
}

SQLWCHAR* WideArg(std::u16string& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

// --- Diagnostics ----------------------------------------------------------------

// The first diagnostic record of a handle: the driver's own message, line
// ends as CR LF like every text of the language.
std::string DiagnosticText(SQLSMALLINT handle_type, SQLHANDLE handle) {
  if (handle == SQL_NULL_HANDLE) return std::string(msg::kDbDriverSilent);
  std::array<SQLWCHAR, 6> state{};
  SQLINTEGER native = 0;
  std::u16string message(512, u'\0');
  SQLSMALLINT length = 0;
  SQLRETURN rc = SQLGetDiagRecW(handle_type, handle, 1, state.data(), &native, WideArg(message),
                                static_cast<SQLSMALLINT>(message.size()), &length);
  if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
    message.assign(static_cast<std::size_t>(length) + 1, u'\0');
    rc = SQLGetDiagRecW(handle_type, handle, 1, state.data(), &native, WideArg(message),
                        static_cast<SQLSMALLINT>(message.size()), &length);
  }
  if (!SQL_SUCCEEDED(rc)) return std::string(msg::kDbDriverSilent);
  message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size()));
  while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u'\0'))
    message.pop_back();
  std::string text = FromWide(message);
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  return lines.empty() ? std::string(msg::kDbDriverSilent) : lines;
}

[[noreturn]] void Fail(SQLSMALLINT handle_type, SQLHANDLE handle) {
  throw DatabaseError(DiagnosticText(handle_type, handle));
}

// A statement handle freed on every way out.
class StatementHandle {
 public:
  explicit StatementHandle(SQLHDBC connection) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle_))) Fail(SQL_HANDLE_DBC, connection);
  }
  ~StatementHandle() { SQLFreeHandle(SQL_HANDLE_STMT, handle_); }
  StatementHandle(const StatementHandle&) = delete;
  StatementHandle& operator=(const StatementHandle&) = delete;
  SQLHSTMT get() const { return handle_; }

 private:
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// One field of the current row as text.  Long values come in pieces; a
// value the driver cannot give as text reads as empty (the caller goes on
// with the next field, as reading a record always has).
std::string ReadField(SQLHSTMT statement, SQLUSMALLINT column) {
  std::array<SQLWCHAR, 1024> buffer;
  constexpr SQLLEN kBufferBytes = sizeof(buffer);
  constexpr SQLLEN kRoom = kBufferBytes - sizeof(SQLWCHAR);  // one unit for the terminator
  std::u16string value;
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(statement, column, SQL_C_WCHAR, buffer.data(), kBufferBytes, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) return std::string();
    const bool whole = indicator != SQL_NO_TOTAL && indicator <= kRoom;
    const SQLLEN bytes = whole ? indicator : kRoom;
    value.append(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<std::size_t>(bytes) / sizeof(SQLWCHAR));
    if (whole || rc == SQL_SUCCESS) break;
  }
  return FromWide(value);
}

}  // namespace

// --- TRecordSet -----------------------------------------------------------------

void TRecordSet::AddRecord(std::vector<std::string>&& fields) {
  for (std::string& field : fields) cells_.push_back(std::move(field));
}

void TRecordSet::MoveFirst() {
  if (RecordCount() == 0) throw DatabaseError(std::string(msg::kDbEmptyRecordSet));
  position_ = 0;
}

void TRecordSet::MoveLast() {
  if (RecordCount() == 0) throw DatabaseError(std::string(msg::kDbEmptyRecordSet));
  position_ = static_cast<std::ptrdiff_t>(RecordCount()) - 1;
}

void TRecordSet::MoveNext() {
  if (Eof()) throw DatabaseError(std::string(msg::kDbPastLast));
  ++position_;
}

void TRecordSet::MovePrevious() {
  if (Bof()) throw DatabaseError(std::string(msg::kDbBeforeFirst));
  --position_;
}

const std::string* TRecordSet::Field(std::size_t index) const {
  if (Bof() || Eof() || index >= fieldCount_) return nullptr;
  return &cells_[static_cast<std::size_t>(position_) * fieldCount_ + index];
}

// --- TOdbcConnection ------------------------------------------------------------

std::unique_ptr<TOdbcConnection> TOdbcConnection::Open(std::string_view connection_string) {
  std::unique_ptr<TOdbcConnection> link(new TOdbcConnection());
  SQLHENV environment = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
    throw DatabaseError(std::string(msg::kDbDriverSilent));
  link->environment_ = environment;
  if (!SQL_SUCCEEDED(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    Fail(SQL_HANDLE_ENV, environment);
  SQLHDBC connection = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) Fail(SQL_HANDLE_ENV, environment);
  link->connection_ = connection;
  // A server that does not answer holds the script no longer than this.
  SQLSetConnectAttrW(connection, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
  // The one narrow call: before a connection exists the driver manager has
  // no converter for it, and hands a wide string to a driver without wide
  // calls (Debian's SQLite driver) cut to one byte per character.  UTF-8 is
  // what such a driver takes, and what a wide driver's narrow call reads in
  // the program's UTF-8 character type.
  std::string text = SjisToUtf8(connection_string);
  const SQLRETURN rc = SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr,
                                        0, nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) Fail(SQL_HANDLE_DBC, connection);
  link->connected_ = true;
  return link;
}

TOdbcConnection::~TOdbcConnection() {
  if (connected_) SQLDisconnect(connection_);
  if (connection_) SQLFreeHandle(SQL_HANDLE_DBC, connection_);
  if (environment_) SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

std::unique_ptr<TRecordSet> TOdbcConnection::Execute(std::string_view sql) {
  StatementHandle statement(connection_);
  std::u16string text = ToWide(sql);
  SQLRETURN rc = SQLExecDirectW(statement.get(), WideArg(text), static_cast<SQLINTEGER>(text.size()));
  // SQL_NO_DATA: a searched UPDATE or DELETE that touched no row.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) Fail(SQL_HANDLE_STMT, statement.get());
  SQLSMALLINT columns = 0;
  for (;;) {
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement.get(), &columns))) Fail(SQL_HANDLE_STMT, statement.get());
    if (columns > 0) break;
    rc = SQLMoreResults(statement.get());
    if (rc == SQL_NO_DATA) return nullptr;
    if (!SQL_SUCCEEDED(rc)) Fail(SQL_HANDLE_STMT, statement.get());
  }
  auto records = std::make_unique<TRecordSet>(static_cast<std::size_t>(columns));
  std::vector<std::string> fields;
  for (;;) {
    rc = SQLFetch(statement.get());
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) Fail(SQL_HANDLE_STMT, statement.get());
    fields.clear();
    for (SQLSMALLINT column = 1; column <= columns; ++column)
      fields.push_back(ReadField(statement.get(), static_cast<SQLUSMALLINT>(column)));
    records->AddRecord(std::move(fields));
  }
  return records;
}

std::vector<std::string> InstalledOdbcDrivers() {
  std::vector<std::string> names;
  SQLHENV environment = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) return names;
  SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  std::array<SQLWCHAR, 256> name{};
  std::array<SQLWCHAR, 1024> attributes{};
  SQLSMALLINT name_length = 0;
  SQLSMALLINT attributes_length = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (SQL_SUCCEEDED(SQLDriversW(environment, direction, name.data(), static_cast<SQLSMALLINT>(name.size()),
                                   &name_length, attributes.data(), static_cast<SQLSMALLINT>(attributes.size()),
                                   &attributes_length))) {
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(name_length), name.size() - 1);
    names.push_back(FromWide(std::u16string_view(reinterpret_cast<const char16_t*>(name.data()), length)));
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, environment);
  return names;
}

}  // namespace sora
