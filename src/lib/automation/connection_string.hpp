// Connection strings: the provider form scripts write ("Provider=…;Data Source=…;") turned into an ODBC one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

struct ConnectionItem {
  std::string key;
  std::string value;
};

// Splits "key=value;key=value" (Shift-JIS).  Keys and plain values are
// trimmed of blanks; a value in braces or double quotes is taken as written
// inside them ("}}" and """" stand for one brace or quote).  Items without
// "=" are dropped.
std::vector<ConnectionItem> ParseConnectionString(std::string_view text);

// What a provider-style connection names.  Keys other than the four below
// (and Initial Catalog, kept as catalog) are passed on to the driver as
// they are.
struct ProviderConnection {
  std::string provider;
  std::string dataSource;
  std::string user;
  std::string password;
  std::string catalog;
  std::vector<ConnectionItem> others;
};

// The provider form of a connection string, or nothing when the string
// names no Provider (it is then an ODBC string already).
std::optional<ProviderConnection> ProviderConnectionOf(std::string_view text);

// The ODBC connection string for a provider-style connection, with the
// driver chosen among the installed ones (names as odbcinst.ini gives them):
//   empty or MSDASQL                     the data source is an ODBC data source name (DSN=)
//   Microsoft.Jet.OLEDB.*, Microsoft.ACE.OLEDB.*
//                                        an SQLite driver; the data source is the database file
//   MSDAORA, OraOLEDB.*                  a PostgreSQL driver; the data source is host[:port][/database]
//   SQLOLEDB, SQLNCLI*, MSOLEDBSQL*      an SQL Server driver; the data source is the server
//   the name of an installed driver      that driver; the data source as for its kind
// Nothing when no installed driver fits the provider.
std::optional<std::string> OdbcConnectionString(const ProviderConnection& connection,
                                                 const std::vector<std::string>& drivers);

// A value as an ODBC connection string holds it: in braces when it has a
// character that would end or open an item, or blanks at its ends.
std::string OdbcValue(std::string_view value);

}  // namespace sora
