// The registry as files: one text file per root key under the user's configuration folder, changed under a lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sora {

// Value kinds, numbered as the registry numbers them.  Kinds the commands do
// not make (found in a file edited by hand) are kept as they are.
enum RegistryKind : std::uint32_t {
  kRegNone = 0,
  kRegString = 1,
  kRegExpandString = 2,
  kRegBinary = 3,
  kRegDword = 4,
};

struct RegistryValue {
  std::uint32_t kind = kRegString;
  std::string data;  // string bytes, a DWORD's four bytes (little-endian), or raw bytes
};

// One key: its name as first written, its values in the order they were
// made, its subkeys sorted by name ignoring letter case.  Names of keys and
// values match ignoring letter case.
class TRegistryKey {
 public:
  explicit TRegistryKey(std::string name);

  const std::string& Name() const { return name_; }

  const RegistryValue* FindValue(std::string_view name) const;
  void SetValue(std::string_view name, RegistryValue value);
  bool DeleteValue(std::string_view name);
  const std::vector<std::pair<std::string, RegistryValue>>& Values() const { return values_; }

  TRegistryKey* FindSubkey(std::string_view name) const;
  TRegistryKey& AddSubkey(std::string_view name);  // the existing one when there is one
  bool DeleteSubkey(std::string_view name);        // with everything below it
  const std::vector<std::unique_ptr<TRegistryKey>>& Subkeys() const { return subkeys_; }

 private:
  // The first subkey whose folded name is not below folded.
  std::vector<std::unique_ptr<TRegistryKey>>::const_iterator SubkeyPlace(const std::string& folded) const;

  std::string name_;
  std::string folded_;  // the name without letter case: subkeys are sorted and found by it
  std::vector<std::pair<std::string, RegistryValue>> values_;
  // Each value's place in values_ by its folded name, so that reading or
  // writing a key of many values costs no scan of them all.
  std::unordered_map<std::string, std::size_t> value_places_;
  std::vector<std::unique_ptr<TRegistryKey>> subkeys_;
};

// A key path split at "\": empty parts dropped, so "\A\\B\" is A\B.
using RegistryPath = std::vector<std::string>;
RegistryPath SplitRegistryPath(std::string_view path);
std::string JoinRegistryPath(const RegistryPath& path);

// Limits the registry has always had; the store keeps them, so that paths
// stay printable on one line and deep trees cannot exhaust the stack.
inline constexpr std::size_t kMaxRegistryKeyName = 255;
inline constexpr std::size_t kMaxRegistryDepth = 512;
// True when every part is a name a key may have: not empty, at most 255
// bytes, no control characters; and the path is at most 512 keys deep.
bool IsValidRegistryPath(const RegistryPath& path);

// The whole tree of one root key.
class TRegistryTree {
 public:
  TRegistryTree() : root_("") {}

  TRegistryKey& Root() { return root_; }
  const TRegistryKey& Root() const { return root_; }
  TRegistryKey* Find(const RegistryPath& path);
  const TRegistryKey* Find(const RegistryPath& path) const;
  // Creates the missing keys along the path.
  TRegistryKey& Create(const RegistryPath& path);
  // Removes the last key of a non-empty path with its subtree.
  bool Delete(const RegistryPath& path);

  // The file form.  Parse reports the first line it cannot read in bad_line.
  std::string Serialize(std::string_view title) const;
  static std::optional<TRegistryTree> Parse(std::string_view text, int& bad_line);

 private:
  TRegistryKey root_;
};

// The root keys the store keeps, by the numbers scripts choose them with
// (the root handle is 0x80000000 + number): 0 HKEY_CLASSES_ROOT,
// 1 HKEY_CURRENT_USER, 2 HKEY_LOCAL_MACHINE, 3 HKEY_USERS, 5
// HKEY_CURRENT_CONFIG.  Nothing for other numbers.
std::optional<std::string_view> RegistryRootName(long long number);

// "${XDG_CONFIG_HOME:-$HOME/.config}/soramoku/registry/" (native).
std::string RegistryFolder();

// The file of one root key.  Read runs under a shared lock and Update under
// an exclusive one, on a lock file beside the data file, so that several
// programs using the registry at once never lose each other's changes; the
// data file itself is replaced atomically.  Both throw std::runtime_error
// with a message for the script when the file cannot be read, parsed or
// written.
class TRegistryStore {
 public:
  TRegistryStore(std::string folder, std::string_view root_name);

  void Read(const std::function<void(const TRegistryTree&)>& reader) const;
  // The tree is written back when change returns true.
  void Update(const std::function<bool(TRegistryTree&)>& change) const;

  const std::string& FilePath() const { return file_; }

 private:
  TRegistryTree Load() const;

  std::string folder_;
  std::string title_;
  std::string file_;
  std::string lock_;
};

}  // namespace sora
