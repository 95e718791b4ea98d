// Connection strings: parsing the provider form and choosing an installed ODBC driver for it.
#include <gtest/gtest.h>

#include "base/sjis_literal.hpp"
#include "lib/automation/connection_string.hpp"

using namespace sora;

namespace {

// The cases fix these rules: blanks around keys and values are trimmed, and braces keep ";" and
// blanks, with "}}" standing for one "}". Double quotes work the same way, with "" for a quote. An
// item without "=" is dropped, and only the first "=" separates key from value.
TEST(ConnectionString, SplitsItemsAsDriversDo) {
  struct Case {
    const char* title;
    std::string text;
    std::vector<std::pair<std::string, std::string>> items;
  };
  const Case cases[] = {
      {"plain items, blanks trimmed", " Provider = X ;Data Source= a b ;", {{"Provider", "X"}, {"Data Source", "a b"}}},
      {"last item without ;", "A=1;B=2", {{"A", "1"}, {"B", "2"}}},
      {"braces keep ; and blanks", "PWD={ a;b }}c };UID=u", {{"PWD", " a;b }c "}, {"UID", "u"}}},
      {"double quotes", "PWD=\"x;\"\"y\";Z=1", {{"PWD", "x;\"y"}, {"Z", "1"}}},
      {"items without = dropped", "junk;A=1;;", {{"A", "1"}}},
      {"value with =", "A=b=c", {{"A", "b=c"}}},
      // ソ is 83 5C and マ 83 7D: the closing brace's byte as a trail byte.
      {"Shift-JIS in braces", std::string("PWD={ソマ};A=1"_sj), {{"PWD", std::string("ソマ"_sj)}, {"A", "1"}}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::pair<std::string, std::string>> got;
    // The items are flattened to pairs so that the comparison checks their order as well as their
    // contents.
    for (const ConnectionItem& item : ParseConnectionString(c.text)) got.emplace_back(item.key, item.value);
    EXPECT_EQ(got, c.items);
  }
}

// A value is braced only when it contains ";", starts with a blank or starts with "{". Inside the
// braces "}" is doubled, so "a}b;" becomes "{a}}b;}". An empty value stays empty.
TEST(ConnectionString, QuotesValuesThatWouldBreakTheString) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a;b", "{a;b}"},
      {"a}b;", "{a}}b;}"},
      {" lead", "{ lead}"},
      {"{open", "{{open}"},
      {"", ""},
      // The trail byte 7D of マ is no brace.
      {std::string("マ"_sj), std::string("マ"_sj)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(OdbcValue(c.in), c.out);
  }
}

// Two sets of installed drivers: debian has no SQL Server driver, and with_tds offers FreeTDS and
// only the plain "SQLite" driver.
TEST(ConnectionString, MapsProvidersToInstalledDrivers) {
  const std::vector<std::string> debian = {"PostgreSQL ANSI", "PostgreSQL Unicode", "SQLite", "SQLite3"};
  const std::vector<std::string> with_tds = {"FreeTDS", "SQLite"};
  struct Case {
    const char* title;
    std::string text;
    const std::vector<std::string>* drivers;
    std::optional<std::string> odbc;
  };
  // The cases map each provider as follows. Jet or ACE prefers SQLite3, falls back to any SQLite
  // driver, and has its backslashes turned into slashes. MSDAORA splits host and port into
  // Servername and Port and drops IPv6 brackets. Initial Catalog becomes Database, User ID becomes
  // UID, and unknown items such as Timeout pass through. An empty or MSDASQL provider makes a DSN,
  // and a missing driver gives nullopt.
  const Case cases[] = {
      {"the Access provider takes the SQLite 3 driver and a file",
       std::string("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=data\\表ソ.db;"_sj), &debian,
       std::string("Driver=SQLite3;Database=data/表ソ.db;"_sj)},
      {"any SQLite driver when SQLite3 is missing", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=a.db", &with_tds,
       "Driver=SQLite;Database=a.db;"},
      {"the Oracle provider takes the wide PostgreSQL driver",
       "Provider=MSDAORA;Data Source=127.0.0.1:5433/shop;UID=taro;PWD={pa;ss}", &debian,
       "Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=5433;Database=shop;UID=taro;PWD={pa;ss};"},
      {"host only; Initial Catalog names the database",
       "Provider=MSDAORA;Data Source=db.example;Initial Catalog=books", &debian,
       "Driver=PostgreSQL Unicode;Servername=db.example;Database=books;"},
      {"an IPv6 host in brackets", "Provider=msdaora;Data Source=[::1]:6000", &debian,
       "Driver=PostgreSQL Unicode;Servername=::1;Port=6000;"},
      {"the SQL Server provider", "Provider=SQLOLEDB;Data Source=srv,1433;Initial Catalog=x;User ID=sa", &with_tds,
       "Driver=FreeTDS;Server=srv,1433;Database=x;UID=sa;"},
      {"no SQL Server driver installed", "Provider=SQLOLEDB;Data Source=srv", &debian, std::nullopt},
      {"a provider that is an installed driver, any letter case", "Provider=sqlite3;Data Source=x.db;Timeout=5",
       &debian, "Driver=SQLite3;Database=x.db;Timeout=5;"},
      {"an unknown provider", "Provider=Nothing.Here;Data Source=x", &debian, std::nullopt},
      {"empty provider: the data source is a DSN", "Provider=;Data Source=mydsn;PWD=only the password", &debian,
       "DSN=mydsn;PWD=only the password;"},
      {"MSDASQL: a DSN as well", "Provider=MSDASQL.1;Data Source=books", &debian, "DSN=books;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::optional<ProviderConnection> connection = ProviderConnectionOf(c.text);
    // Every string with a Provider item, even an empty one, must parse. ASSERT ends the case
    // before an empty optional could be dereferenced.
    ASSERT_TRUE(connection.has_value());
    EXPECT_EQ(OdbcConnectionString(*connection, *c.drivers), c.odbc);
  }
}

TEST(ConnectionString, StringsWithoutProviderAreOdbcAlready) {
  // Without a Provider item there is no ProviderConnection, whether the string names a Driver or a
  // DSN.
  EXPECT_FALSE(ProviderConnectionOf("Driver=SQLite3;Database=a.db;").has_value());
  EXPECT_FALSE(ProviderConnectionOf("DSN=x").has_value());
}

}  // namespace
