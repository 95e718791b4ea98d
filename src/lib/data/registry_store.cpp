// The registry as files: keys and values, the text form of a root key, the locked file.
#include "lib/data/registry_store.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/data/sjis_stepping.hpp"
#include "lib/files/file_system.hpp"
#include "lib/text/letter_case.hpp"

namespace sora {
namespace {

// Every value and subkey name is matched through this folded form. Two names that fold alike count
// as one name, while the spelling first given is the one kept and written out.
std::string Fold(std::string_view name) { return ToLowerText(name); }

}  // namespace

// --- Keys ----------------------------------------------------------------------

TRegistryKey::TRegistryKey(std::string name) : name_(std::move(name)), folded_(Fold(name_)) {}

// value_places_ maps a folded name to its index in values_. The lookup costs one map search, and
// the result points into the value list itself.
const RegistryValue* TRegistryKey::FindValue(std::string_view name) const {
  const auto place = value_places_.find(Fold(name));
  return place == value_places_.end() ? nullptr : &values_[place->second].second;
}

// emplace offers the index the value would take if it were new. When the folded name is already
// there, only the data is replaced, and both the stored spelling and the position stay. For
// example, setting "Name" and then "NAME" leaves one entry, spelled "Name", holding the second
// value. New values go to the end, so the list keeps the order they were added in.
void TRegistryKey::SetValue(std::string_view name, RegistryValue value) {
  const auto [place, added] = value_places_.emplace(Fold(name), values_.size());
  if (!added) {
    values_[place->second].second = std::move(value);
    return;
  }
  values_.emplace_back(std::string(name), std::move(value));
}

bool TRegistryKey::DeleteValue(std::string_view name) {
  const auto place = value_places_.find(Fold(name));
  if (place == value_places_.end()) return false;
  const std::size_t index = place->second;
  value_places_.erase(place);
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
  // Erasing from the list moves every later value down one place. Each stored index above the
  // removed one drops by one: with values at 0, 1 and 2, deleting 1 turns the index 2 into 1.
  for (auto& [folded, later] : value_places_)
    if (later > index) --later;
  return true;
}

// subkeys_ is kept sorted by folded name, so a binary search finds the first subkey not below the
// wanted name. That is either the match or the place where a new subkey belongs.
std::vector<std::unique_ptr<TRegistryKey>>::const_iterator TRegistryKey::SubkeyPlace(const std::string& folded) const {
  return std::partition_point(subkeys_.begin(), subkeys_.end(), [&](const auto& key) { return key->folded_ < folded; });
}

TRegistryKey* TRegistryKey::FindSubkey(std::string_view name) const {
  const std::string wanted = Fold(name);
  const auto it = SubkeyPlace(wanted);
  return it != subkeys_.end() && (*it)->folded_ == wanted ? it->get() : nullptr;
}

// A subkey that folds alike is returned as it is. Otherwise the new key is inserted at the sorted
// place, which keeps the order that SubkeyPlace depends on.
TRegistryKey& TRegistryKey::AddSubkey(std::string_view name) {
  const std::string folded = Fold(name);
  const auto at = SubkeyPlace(folded);
  if (at != subkeys_.end() && (*at)->folded_ == folded) return **at;
  return **subkeys_.insert(at, std::make_unique<TRegistryKey>(std::string(name)));
}

bool TRegistryKey::DeleteSubkey(std::string_view name) {
  const std::string wanted = Fold(name);
  const auto it = SubkeyPlace(wanted);
  if (it == subkeys_.end() || (*it)->folded_ != wanted) return false;
  // Erasing the owning pointer destroys the subkey together with its whole subtree.
  subkeys_.erase(it);
  return true;
}

// --- Paths ---------------------------------------------------------------------

RegistryPath SplitRegistryPath(std::string_view path) { return SplitKeyPath(path); }

// Parts are joined with backslashes and an empty path gives empty text. For example, {"Software",
// "Example"} gives "Software\Example".
std::string JoinRegistryPath(const RegistryPath& path) {
  std::string text;
  for (const std::string& part : path) {
    if (!text.empty()) text += '\\';
    text += part;
  }
  return text;
}

bool IsValidRegistryPath(const RegistryPath& path) {
  // An empty path passes, because it names the root. Each part must be non-empty, at most
  // kMaxRegistryKeyName bytes long and free of control bytes and DEL. This is what keeps a block
  // header on one line.
  if (path.size() > kMaxRegistryDepth) return false;
  return std::all_of(path.begin(), path.end(), [](const std::string& part) {
    return !part.empty() && part.size() <= kMaxRegistryKeyName &&
           std::none_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  });
}

// --- The tree --------------------------------------------------------------------

TRegistryKey* TRegistryTree::Find(const RegistryPath& path) {
  // The walk starts at the root, so an empty path returns the root itself. A missing part anywhere
  // stops the walk with nullptr.
  TRegistryKey* key = &root_;
  for (const std::string& part : path)
    if (!(key = key->FindSubkey(part))) return nullptr;
  return key;
}

const TRegistryKey* TRegistryTree::Find(const RegistryPath& path) const {
  // The const overload reuses the other one, which changes nothing while it searches.
  return const_cast<TRegistryTree*>(this)->Find(path);
}

TRegistryKey& TRegistryTree::Create(const RegistryPath& path) {
  // Each missing key along the path is made and existing ones are reused. An empty path gives the
  // root.
  TRegistryKey* key = &root_;
  for (const std::string& part : path) key = &key->AddSubkey(part);
  return *key;
}

bool TRegistryTree::Delete(const RegistryPath& path) {
  // An empty path is refused, so the root is never removed. Otherwise the last part is deleted
  // from its parent, and a missing parent or child gives false.
  if (path.empty()) return false;
  TRegistryKey* parent = Find(RegistryPath(path.begin(), path.end() - 1));
  return parent && parent->DeleteSubkey(path.back());
}

// --- The text form ---------------------------------------------------------------
//
// A comment line naming the root, then one block per key:
//   [Software\Example]
//   @="default value"
//   "Name"="text"
//   "Count"=dword:0000002a
//   "Data"=hex:41,42,43
//   "Other"=hex(7):61,00
// Names and strings are Shift-JIS between double quotes; \\ \" \r \n \t and
// \xHH stand for a backslash, a quote, control bytes and a lead byte that has
// no trail byte.  Key names never hold control characters, so a block header
// is always one line.

namespace {

const char kHexDigits[] = "0123456789abcdef";

// The text is stepped by whole characters in the same way ReadQuoted steps it. Because of that, a
// two-byte character whose trail byte equals a backslash or a quote is copied raw and never read
// back as an escape.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = WholeCharLength(text, i);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (length == 2) {
      out.append(text.substr(i, 2));
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F || IsLeadByte(c)) {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    } else {
      out += static_cast<char>(c);
    }
    i += length;
  }
  out += '"';
}

// Each byte becomes two lowercase hex digits, with commas between them: "ABC" gives "41,42,43",
// and empty data writes nothing.
void AppendHexBytes(std::string& out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += ',';
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 15];
  }
}

// Only plain strings are quoted. An expand string, or a DWORD whose data is not exactly 4 bytes,
// falls through to hex(kind), so its bytes come back unchanged. DWORD data is little-endian: the
// bytes 2a 00 00 00 make 42, which is written "dword:0000002a", always with eight digits.
void AppendValue(std::string& out, const RegistryValue& value) {
  if (value.kind == kRegString) {
    AppendQuoted(out, value.data);
  } else if (value.kind == kRegDword && value.data.size() == 4) {
    std::uint32_t number = 0;
    for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.data[i]);
    out += "dword:";
    for (int shift = 28; shift >= 0; shift -= 4) out += kHexDigits[(number >> shift) & 15];
  } else if (value.kind == kRegBinary) {
    out += "hex:";
    AppendHexBytes(out, value.data);
  } else {
    out += "hex(" + std::to_string(value.kind) + "):";
    AppendHexBytes(out, value.data);
  }
}

void AppendKey(std::string& out, const TRegistryKey& key, RegistryPath& path) {
  // The root gets a header only when it has values, and that header is "[]". Every other key gets
  // one even when it is empty, so empty keys survive a save. Subkeys follow in their sorted order,
  // depth first. path serves as one shared buffer that is pushed and popped around each visit.
  if (!path.empty() || !key.Values().empty()) {
    out += "\n[" + JoinRegistryPath(path) + "]\n";
    for (const auto& [name, value] : key.Values()) {
      if (name.empty())
        out += '@';
      else
        AppendQuoted(out, name);
      out += '=';
      AppendValue(out, value);
      out += '\n';
    }
  }
  for (const auto& subkey : key.Subkeys()) {
    path.push_back(subkey->Name());
    AppendKey(out, *subkey, path);
    path.pop_back();
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at text[pos] == '"'; pos ends after the
// closing quote.
std::optional<std::string> ReadQuoted(std::string_view text, std::size_t& pos) {
  // Control returns nullopt when the closing quote never comes or an escape is malformed. Two-byte
  // characters are taken whole before any escape test, which mirrors AppendQuoted.
  std::string out;
  for (std::size_t i = pos + 1; i < text.size();) {
    const std::size_t length = WholeCharLength(text, i);
    const char c = text[i];
    if (length == 2) {
      out.append(text.substr(i, 2));
    } else if (c == '"') {
      pos = i + 1;
      return out;
    } else if (c == '\\') {
      if (i + 1 >= text.size()) return std::nullopt;
      const char next = text[i + 1];
      // \x must be followed by exactly two hex digits, and either case is accepted.
      if (next == 'x') {
        const int high = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        const int low = i + 3 < text.size() ? HexDigit(text[i + 3]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 4;
        continue;
      }
      // The two strings run in parallel: the escape letter's position picks the byte. 'n' sits at
      // index 3, so it gives a line feed.
      const std::string_view plain = "\\\"rnt";
      const std::string_view meant = "\\\"\r\n\t";
      const std::size_t which = plain.find(next);
      if (which == std::string_view::npos) return std::nullopt;
      out += meant[which];
      i += 2;
      continue;
    } else {
      out += c;
    }
    i += length;
  }
  return std::nullopt;
}

// Each byte must be two hex digits, separated by commas. Blanks may surround them, and a trailing
// comma fails. For example, " 41 , 42" gives "AB", while empty or blank-only text gives no bytes.
std::optional<std::string> ReadHexBytes(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skip_blanks();
  if (i == text.size()) return out;
  for (;;) {
    const int high = i < text.size() ? HexDigit(text[i]) : -1;
    const int low = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
    skip_blanks();
    if (i == text.size()) return out;
    if (text[i] != ',') return std::nullopt;
    ++i;
    skip_blanks();
  }
}

std::optional<RegistryValue> ReadValue(std::string_view text) {
  if (text.starts_with('"')) {
    std::size_t pos = 0;
    std::optional<std::string> data = ReadQuoted(text, pos);
    // The string must end exactly at its closing quote, with nothing after it.
    if (!data || pos != text.size()) return std::nullopt;
    return RegistryValue{kRegString, std::move(*data)};
  }
  if (text.starts_with("dword:")) {
    const std::string_view digits = text.substr(6);
    // At most eight hex digits are allowed, so the number always fits 32 bits. It is stored
    // little-endian, as the DWORD command writes it: "dword:2a" gives 2a 00 00 00.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t number = 0;
    for (const char c : digits) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return RegistryValue{kRegDword, std::move(bytes)};
  }
  std::uint32_t kind = kRegBinary;
  std::string_view rest;
  if (text.starts_with("hex:")) {
    rest = text.substr(4);
  } else if (text.starts_with("hex(")) {
    const std::size_t close = text.find("):");
    // close == 4 means an empty number. Allowing close only up to 12 limits the kind to eight
    // decimal digits, so the sum cannot overflow 32 bits.
    if (close == std::string_view::npos || close == 4 || close > 12) return std::nullopt;
    kind = 0;
    for (const char c : text.substr(4, close - 4)) {
      if (c < '0' || c > '9') return std::nullopt;
      kind = kind * 10 + static_cast<std::uint32_t>(c - '0');
    }
    rest = text.substr(close + 2);
  } else {
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadHexBytes(rest);
  if (!bytes) return std::nullopt;
  return RegistryValue{kind, std::move(*bytes)};
}

// One "name=value" line of a key's block.
bool ReadValueLine(std::string_view line, TRegistryKey& key) {
  std::string name;
  std::size_t pos = 0;
  // '@' stands for the default value, whose name is empty. The '=' must follow the name directly,
  // with no blanks between them.
  if (line.starts_with('@')) {
    pos = 1;
  } else {
    std::optional<std::string> quoted = ReadQuoted(line, pos);
    if (!quoted) return false;
    name = std::move(*quoted);
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  std::optional<RegistryValue> value = ReadValue(line.substr(pos + 1));
  if (!value) return false;
  key.SetValue(name, std::move(*value));
  return true;
}

}  // namespace

std::string TRegistryTree::Serialize(std::string_view title) const {
  // The title goes on a ';' line, and Parse skips those lines, so the title is never read back.
  std::string out = "; " + std::string(title) + "\n";
  RegistryPath path;
  AppendKey(out, root_, path);
  return out;
}

// Lines are split on line feeds, and a trailing carriage return is dropped so CRLF files read too.
// Value lines before any header belong to the root. A header repeated later merges into the
// existing key. Any other line fails with its 1-based number in bad_line, which is left untouched
// on success.
std::optional<TRegistryTree> TRegistryTree::Parse(std::string_view text, int& bad_line) {
  TRegistryTree tree;
  TRegistryKey* current = &tree.root_;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    ++number;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with(';')) continue;
    bool ok;
    if (line.starts_with('[') && line.ends_with(']') && line.size() >= 2) {
      const RegistryPath path = SplitRegistryPath(line.substr(1, line.size() - 2));
      ok = IsValidRegistryPath(path);
      if (ok) current = &tree.Create(path);
    } else {
      ok = (line.starts_with('@') || line.starts_with('"')) && ReadValueLine(line, *current);
    }
    if (!ok) {
      bad_line = number;
      return std::nullopt;
    }
  }
  return tree;
}

// --- Roots and the folder --------------------------------------------------------

std::optional<std::string_view> RegistryRootName(long long number) {
  // Only 0 to 3 and 5 name a root. Any other number gives nothing, so callers can refuse it.
  switch (number) {
    case 0: return "HKEY_CLASSES_ROOT";
    case 1: return "HKEY_CURRENT_USER";
    case 2: return "HKEY_LOCAL_MACHINE";
    case 3: return "HKEY_USERS";
    case 5: return "HKEY_CURRENT_CONFIG";
    default: return std::nullopt;
  }
}

// XDG_CONFIG_HOME counts only when it is absolute. Otherwise HOME is used, then the password
// entry, and failing both, an empty home. With HOME=/home/u the result is
// "/home/u/.config/soramoku/registry/". The trailing slash lets the store append file names
// directly.
std::string RegistryFolder() {
  std::string base;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* user = getpwuid(getuid());
      home = user ? user->pw_dir : "";
    }
    base = std::string(home) + "/.config";
  }
  if (!base.ends_with('/')) base += '/';
  return base + "soramoku/registry/";
}

// --- The locked file ---------------------------------------------------------------

namespace {

// Makes the folder and its missing parents; new ones are private to the user.
bool MakeFolders(const std::string& folder) {
  // The search starts at index 1 so that "/" alone is never made. Because the folder ends with a
  // slash, the last prefix is the folder itself. EEXIST is accepted, and the final check rejects a
  // prefix that exists as a file.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsFolderNative(folder);
}

// Holds an advisory flock on a separate lock file for the object's lifetime. The lock is released
// when the destructor closes the descriptor.
class FileLock {
 public:
  FileLock(const std::string& path, bool exclusive) {
    // The lock file is created if needed, readable and writable only by its owner. A failed open
    // leaves Held() false.
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    int result;
    // flock is retried when a signal interrupts the wait.
    do {
      result = flock(fd_, exclusive ? LOCK_EX : LOCK_SH);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

// The folder must end with a slash, since names are appended to it directly. Each root has its own
// .reg file and .lock file, such as HKEY_CURRENT_USER.reg.
TRegistryStore::TRegistryStore(std::string folder, std::string_view root_name)
    : folder_(std::move(folder)),
      title_("soramoku registry: " + std::string(root_name)),
      file_(folder_ + std::string(root_name) + ".reg"),
      lock_(folder_ + std::string(root_name) + ".lock") {}

TRegistryTree TRegistryStore::Load() const {
  // A missing file is an empty registry. A file that cannot be read, or a line that does not
  // parse, throws with the path, plus the bad line's number.
  if (!ExistsNative(file_)) return {};
  const std::optional<std::string> text = ReadFileBytes(file_);
  if (!text) throw std::runtime_error(Format(msg::kRegistryFileFailed, FromNativePath(file_)));
  int bad_line = 0;
  std::optional<TRegistryTree> tree = TRegistryTree::Parse(*text, bad_line);
  if (!tree) throw std::runtime_error(Format(msg::kRegistryFileBroken, FromNativePath(file_), bad_line));
  return std::move(*tree);
}

void TRegistryStore::Read(const std::function<void(const TRegistryTree&)>& reader) const {
  // Without the folder, reader sees an empty tree and nothing is created. The tree passed in is
  // temporary, so reader must not keep references to it after returning.
  if (!IsFolderNative(folder_)) {
    reader(TRegistryTree());
    return;
  }
  // A folder the user may read but not write still reads, without the lock.
  const FileLock lock(lock_, false);
  reader(Load());
}

// Loading, changing and writing all happen under one exclusive lock. That way two processes that
// update the same root do not lose each other's changes.
void TRegistryStore::Update(const std::function<bool(TRegistryTree&)>& change) const {
  if (!MakeFolders(folder_)) throw std::runtime_error(Format(msg::kRegistryFileFailed, FromNativePath(file_)));
  const FileLock lock(lock_, true);
  if (!lock.Held()) throw std::runtime_error(Format(msg::kRegistryFileFailed, FromNativePath(file_)));
  TRegistryTree tree = Load();
  // When change returns false, nothing is written, and a missing file is not created.
  if (!change(tree)) return;
  if (!ReplaceFileAtomically(file_, tree.Serialize(title_)))
    throw std::runtime_error(Format(msg::kRegistryFileFailed, FromNativePath(file_)));
}

}  // namespace sora
