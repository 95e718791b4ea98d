// A database connection over ODBC and the record sets its queries return, in Shift-JIS on this side.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// A failure reported by the driver manager, a driver or a record set; the
// message (Shift-JIS) is the one the script sees after the family's prefix.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rows of one query, read in full when the query ran, so that moving
// back and forth works with every driver (forward-only drivers included)
// and the rows stay readable after the connection is gone.  A NULL, and a
// value the driver could not convert to text, read as empty text.
class TRecordSet {
 public:
  explicit TRecordSet(std::size_t field_count) : fieldCount_(field_count) {}

  std::size_t FieldCount() const { return fieldCount_; }
  std::size_t RecordCount() const { return fieldCount_ == 0 ? 0 : cells_.size() / fieldCount_; }

  // Appends one record of FieldCount() texts.
  void AddRecord(std::vector<std::string>&& fields);

  // Before the first record / after the last one; both when it is empty.
  bool Bof() const { return RecordCount() == 0 || position_ < 0; }
  bool Eof() const { return RecordCount() == 0 || position_ >= static_cast<std::ptrdiff_t>(RecordCount()); }

  // Moving fails (DatabaseError) where there is nowhere to go: first or
  // last of an empty set, next at the end, previous before the start.
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();

  // Field i of the current record; null when there is no current record
  // or no such field.
  const std::string* Field(std::size_t index) const;

 private:
  std::size_t fieldCount_;
  std::vector<std::string> cells_;  // record after record
  std::ptrdiff_t position_ = 0;
};

// An open connection.  Statements and connection strings are passed as the
// script wrote them (Shift-JIS, converted to UTF-16 for the wide ODBC
// calls); nothing is quoted or escaped on the way.
class TOdbcConnection {
 public:
  // Connects without prompting; DatabaseError with the driver's message.
  static std::unique_ptr<TOdbcConnection> Open(std::string_view connection_string);
  ~TOdbcConnection();
  TOdbcConnection(const TOdbcConnection&) = delete;
  TOdbcConnection& operator=(const TOdbcConnection&) = delete;

  // Runs one statement.  Its first result that has columns becomes the
  // record set; a statement without one (INSERT, CREATE …) gives null.
  std::unique_ptr<TRecordSet> Execute(std::string_view sql);

 private:
  TOdbcConnection() = default;
  void* environment_ = nullptr;
  void* connection_ = nullptr;
  bool connected_ = false;
};

// The names of the ODBC drivers the driver manager knows (its odbcinst.ini).
std::vector<std::string> InstalledOdbcDrivers();

}  // namespace sora
