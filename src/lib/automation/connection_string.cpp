// Connection strings: the provider form scripts write turned into an ODBC one, with the driver chosen among the installed.
#include "lib/automation/connection_string.hpp"

#include <algorithm>

#include "base/paths.hpp"
#include "base/sjis.hpp"

namespace sora {

namespace {

// Folds only the ASCII capitals A to Z; every other byte is copied unchanged.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Case-insensitive on ASCII letters only, so "sqlite3" matches an installed "SQLite3"; used for
// provider and driver names.
bool SameKey(std::string_view a, std::string_view b) { return AsciiLower(a) == AsciiLower(b); }

// Strips spaces and tabs only; CR, LF and other control bytes stay part of the text.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A value in braces or double quotes from text[pos] (the opening mark);
// pos ends after the closing one.  A doubled closing mark stands for itself.
// Braces are trail bytes of Shift-JIS characters too, so the scan steps
// over whole characters.
std::string QuotedValue(std::string_view text, std::size_t& pos) {
  // Whatever opened the value, brace or double quote, also decides its closing mark.
  const char close = text[pos] == '{' ? '}' : '"';
  std::string value;
  ++pos;
  while (pos < text.size()) {
    // A multi-byte character is copied whole, so a '}' that is its trail byte never ends the
    // value.
    const std::size_t length = CharLengthAt(text, pos);
    if (length == 1 && text[pos] == close) {
      // For "{a}}b}" the doubled "}}" adds one '}', the lone final '}' ends the scan, and the
      // value is "a}b".
      if (pos + 1 < text.size() && text[pos + 1] == close) {
        value += close;
        pos += 2;
        continue;
      }
      ++pos;
      break;
    }
    value.append(text.substr(pos, length));
    pos += length;
  }
  // With no closing mark the value runs to the end of the text.
  return value;
}

enum class DriverKind { DataSourceName, SqliteFile, PostgreSql, SqlServer, Other };

// The tests run in this order, so a name holding both "sqlite" and "postgres" counts as SQLite.
// This function never returns DataSourceName.
DriverKind KindOfDriver(std::string_view name) {
  const std::string lower = AsciiLower(name);
  if (lower.find("sqlite") != std::string::npos) return DriverKind::SqliteFile;
  if (lower.find("postgres") != std::string::npos) return DriverKind::PostgreSql;
  if (lower.find("sql server") != std::string::npos || lower.find("freetds") != std::string::npos)
    return DriverKind::SqlServer;
  return DriverKind::Other;
}

// The kind of database a provider name asks for; Other when it is none of
// the known providers.
DriverKind KindOfProvider(std::string_view provider) {
  const std::string lower = AsciiLower(TrimBlanks(provider));
  // "msdasql.1" matches the dotted prefix; "msdasqlx" does not, and falls through to Other.
  if (lower.empty() || lower == "msdasql" || lower.starts_with("msdasql.")) return DriverKind::DataSourceName;
  if (lower.starts_with("microsoft.jet.oledb") || lower.starts_with("microsoft.ace.oledb"))
    return DriverKind::SqliteFile;
  if (lower == "msdaora" || lower.starts_with("msdaora.") || lower.starts_with("oraoledb"))
    return DriverKind::PostgreSql;
  if (lower == "sqloledb" || lower.starts_with("sqloledb.") || lower.starts_with("sqlncli") ||
      lower.starts_with("msoledbsql"))
    return DriverKind::SqlServer;
  return DriverKind::Other;
}

// The installed driver for a kind: the preferred names first (the wide
// PostgreSQL driver, the SQLite 3 driver), then any driver of that kind.
std::optional<std::string> DriverOfKind(DriverKind kind, const std::vector<std::string>& drivers) {
  // An exact, case-insensitive match on a preferred name wins first. Otherwise the first installed
  // driver whose name maps to this kind is used, in the order the list gives them.
  std::vector<std::string_view> preferred;
  if (kind == DriverKind::SqliteFile) preferred = {"SQLite3"};
  if (kind == DriverKind::PostgreSql) preferred = {"PostgreSQL Unicode"};
  for (const std::string_view name : preferred)
    for (const std::string& driver : drivers)
      if (SameKey(driver, name)) return driver;
  for (const std::string& driver : drivers)
    if (KindOfDriver(driver) == kind) return driver;
  return std::nullopt;
}

// Appends "key=value;". Only the value goes through OdbcValue; the key is written as it is.
void AddItem(std::string& out, std::string_view key, std::string_view value) {
  out.append(key);
  out += '=';
  out += OdbcValue(value);
  out += ';';
}

// "host[:port][/database]" of the PostgreSQL mapping.  A host in brackets
// is an IPv6 address, whose colons do not start the port.
void AddServerItems(std::string& out, std::string_view source, std::string_view catalog) {
  // "host:5433/sales" gives host "host", port "5433" and database "sales".
  std::string_view database;
  if (const std::size_t slash = source.find('/'); slash != std::string_view::npos) {
    database = source.substr(slash + 1);
    source = source.substr(0, slash);
  }
  std::string_view host = source;
  std::string_view port;
  // For "[::1]:5432" the colon search starts at the ']' (index 4), so it finds the colon at 5. The
  // brackets are then stripped, giving host "::1". A '[' with no ']' searches from 0.
  const std::size_t after_host = source.starts_with('[') ? source.find(']') : 0;
  if (const std::size_t colon = source.find(':', after_host == std::string_view::npos ? 0 : after_host);
      colon != std::string_view::npos) {
    host = source.substr(0, colon);
    port = source.substr(colon + 1);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // Initial Catalog overrides a database named after the slash.
  if (!catalog.empty()) database = catalog;
  if (!host.empty()) AddItem(out, "Servername", host);
  if (!port.empty()) AddItem(out, "Port", port);
  if (!database.empty()) AddItem(out, "Database", database);
}

}  // namespace

std::vector<ConnectionItem> ParseConnectionString(std::string_view text) {
  std::vector<ConnectionItem> items;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The key runs to the first '=', so "a=b=c" gives key "a" and value "b=c".
    const std::size_t equals = text.find('=', pos);
    const std::size_t semicolon = text.find(';', pos);
    // A ';' before any '=' ends an item that has no value; that item is skipped.
    if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
      if (semicolon == std::string_view::npos) break;
      pos = semicolon + 1;  // an item without "="
      continue;
    }
    ConnectionItem item{std::string(TrimBlanks(text.substr(pos, equals - pos))), std::string()};
    pos = equals + 1;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos < text.size() && (text[pos] == '{' || text[pos] == '"')) {
      item.value = QuotedValue(text, pos);
      // Text after the closing mark, up to the next ';', is dropped: "{x} y;" yields just "x".
      const std::size_t end = text.find(';', pos);
      pos = end == std::string_view::npos ? text.size() : end + 1;
    } else {
      const std::size_t end = text.find(';', pos);
      item.value = std::string(TrimBlanks(text.substr(pos, end == std::string_view::npos ? end : end - pos)));
      pos = end == std::string_view::npos ? text.size() : end + 1;
    }
    // An empty key drops the item. Duplicate keys are all kept, in order.
    if (!item.key.empty()) items.push_back(std::move(item));
  }
  return items;
}

std::optional<ProviderConnection> ProviderConnectionOf(std::string_view text) {
  ProviderConnection connection;
  bool named = false;
  // Keys match case-insensitively. A later duplicate of a known key overwrites the earlier one.
  for (ConnectionItem& item : ParseConnectionString(text)) {
    const std::string key = AsciiLower(item.key);
    if (key == "provider") {
      connection.provider = std::move(item.value);
      // Even an empty "Provider=" counts as named; it then maps to a data source name.
      named = true;
    } else if (key == "data source") {
      connection.dataSource = std::move(item.value);
    } else if (key == "user id" || key == "uid") {
      connection.user = std::move(item.value);
    } else if (key == "password" || key == "pwd") {
      connection.password = std::move(item.value);
    } else if (key == "initial catalog") {
      connection.catalog = std::move(item.value);
    } else {
      connection.others.push_back(std::move(item));
    }
  }
  // Without a Provider key the parsed items are discarded, and the caller treats the text as ODBC
  // already.
  if (!named) return std::nullopt;
  return connection;
}

std::optional<std::string> OdbcConnectionString(const ProviderConnection& connection,
                                                const std::vector<std::string>& drivers) {
  DriverKind kind = KindOfProvider(connection.provider);
  std::optional<std::string> driver;
  if (kind == DriverKind::Other) {
    // A provider that names an installed driver is that driver.
    const std::string_view wanted = TrimBlanks(connection.provider);
    for (const std::string& name : drivers)
      if (SameKey(name, wanted)) driver = name;
    if (!driver) return std::nullopt;
    kind = KindOfDriver(*driver);
  } else if (kind != DriverKind::DataSourceName) {
    driver = DriverOfKind(kind, drivers);
    if (!driver) return std::nullopt;
  }

  std::string out;
  if (driver) AddItem(out, "Driver", *driver);
  switch (kind) {
    case DriverKind::DataSourceName:
      // DSN is written even when the data source is empty.
      AddItem(out, "DSN", connection.dataSource);
      break;
    case DriverKind::SqliteFile:
      // A file path: "\" separates folders as everywhere in scripts.
      AddItem(out, "Database", connection.dataSource.empty() ? std::string() : FromNativePath(ToNativePath(connection.dataSource)));
      break;
    case DriverKind::PostgreSql:
      AddServerItems(out, connection.dataSource, connection.catalog);
      break;
    case DriverKind::SqlServer:
    case DriverKind::Other:
      // SQL Server takes the data source as Server. A driver of no known kind takes it as
      // Database, and a catalog then adds a second Database item after it.
      if (!connection.dataSource.empty()) AddItem(out, kind == DriverKind::SqlServer ? "Server" : "Database", connection.dataSource);
      if (!connection.catalog.empty()) AddItem(out, "Database", connection.catalog);
      break;
  }
  if (!connection.user.empty()) AddItem(out, "UID", connection.user);
  if (!connection.password.empty()) AddItem(out, "PWD", connection.password);
  // Unmapped items follow the mapped ones in their parsed order, escaped again through AddItem.
  for (const ConnectionItem& item : connection.others) AddItem(out, item.key, item.value);
  return out;
}

std::string OdbcValue(std::string_view value) {
  // Braces are needed when a blank sits at either end or a '{' starts the value. The ';' test
  // needs no length check, because ';' is below the Shift-JIS trail-byte range.
  bool braces = !value.empty() && (value.front() == ' ' || value.back() == ' ' || value.front() == '{');
  for (std::size_t pos = 0; pos < value.size() && !braces; pos += CharLengthAt(value, pos))
    braces = value[pos] == ';' || (CharLengthAt(value, pos) == 1 && value[pos] == '}');
  if (!braces) return std::string(value);
  std::string out = "{";
  // "a;b}" becomes "{a;b}}}": the inner '}' is doubled, then a closing brace is added. This undoes
  // exactly what QuotedValue reads back.
  for (std::size_t pos = 0; pos < value.size();) {
    const std::size_t length = CharLengthAt(value, pos);
    out.append(value.substr(pos, length));
    // Only single-byte '}' are doubled; a '}' that is a trail byte is copied whole with its
    // character.
    if (length == 1 && value[pos] == '}') out += '}';
    pos += length;
  }
  out += '}';
  return out;
}

}  // namespace sora
