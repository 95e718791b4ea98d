// THash, the word table of 256 byte-sum buckets, and THashSo, the table with local scopes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/words/word.hpp"

namespace sora {

// Bucket of a name: the sum of its bytes (up to a NUL) modulo 256.  The
// bucket count and the hash are fixed because scripts see enumeration
// order: buckets 0 to 255, and within a bucket the order of insertion.
std::uint8_t HashOf(std::string_view name);

// The hash of the name indexes: FNV-1a, cheaper than the library's hash
// for the short names words have.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return static_cast<std::size_t>(hash);
  }
};

// A count that every change to what the program's names mean moves on: a
// word added, replaced or removed in a word table, a word taking another's
// attributes, the particle spellings.  Together with the local names in
// scope (THashSo::ScopeSignature), what was read from the program text
// under one count still reads the same under it.
namespace word_tables_detail {
inline std::uint64_t generation = 0;
}  // namespace word_tables_detail
inline std::uint64_t WordTablesGeneration() { return word_tables_detail::generation; }
inline void WordTablesChanged() { ++word_tables_detail::generation; }

class THash {
 public:
  THash() = default;
  THash(const THash&) = delete;
  THash& operator=(const THash&) = delete;

  // Inserts a word, or replaces the word of the same name in its place.
  // Replacing a reserved word throws a plain std::runtime_error with the
  // reserved-word message and leaves the table unchanged.  Returns the count
  // (-1 for a null word).
  int Add(std::unique_ptr<THashNode> word);
  // With normalise, the name reduced by StripOkurigana is tried first.
  THashNode* Find(std::string_view name, bool normalise = false) const;
  // Removes the word(s) found; -1 when nothing was removed.
  int Delete(std::string_view name, bool normalise = false);
  void Clear();

  std::string NamesText() const;
  std::string PairsText() const;
  std::vector<THashNode*> AllWords() const;
  // Calls visit for every word, in no particular order (cheaper than
  // AllWords where the order does not matter).
  template <typename Visit>
  void ForEachWord(Visit visit) const {
    for (const Entry& entry : entries_) visit(*entry.word);
  }
  void LoadPairs(std::string_view text);
  std::string ValueOf(std::string_view name, bool normalise = false) const;

  int Count() const { return static_cast<int>(entries_.size()); }
  // The length of the longest name ever added: no longer text can name a
  // word of this table, so readers need not look further.
  std::size_t LongestName() const { return longest_name_; }

  // The words whose names contain hiragana after their first character and
  // begin with the character at the start of text (the names a sentence
  // reader must not split at a particle).  Null when there are none.
  const std::vector<THashNode*>* KanaNamesStartingAs(std::string_view text) const;

  // A word under exactly this name (up to a NUL byte), no normalisation.
  THashNode* FindExact(std::string_view name) const;
  // False when no word of this table can have this name: it is longer than
  // any name added, or starts with a byte no name added started with (a
  // quoted literal, a number).  Names removed are not forgotten.
  bool MayHold(std::string_view name) const {
    if (name.empty()) return true;
    const auto first = static_cast<unsigned char>(name[0]);
    return name.size() <= longest_name_ && ((first_bytes_[first >> 6] >> (first & 63)) & 1) != 0;
  }

  // Removes every word and forgets the longest name: the table is as new,
  // but keeps the room it had (a local scope closed, to be opened again).
  // The words are destroyed; the room of each is handed to keep_room, which
  // takes it as a THashNode* to an object that no longer lives.
  template <typename KeepRoom>
  void Reset(KeepRoom keep_room) {
    if (!index_.empty()) index_.clear();
    if (!kana_names_.empty()) kana_names_.clear();
    for (Entry& entry : entries_) {
      THashNode* word = entry.word.release();
      word->~THashNode();
      keep_room(word);
    }
    entries_.clear();
    longest_name_ = 0;
    first_bytes_ = {};
  }

 protected:
  // A table of the program's names (not a dictionary or a local scope):
  // its changes move WordTablesGeneration on.
  bool names_program_words_ = false;

 private:
  // Words in insertion order, each with its bucket; a replacement keeps the
  // slot of the word it replaces.  Enumeration orders them by bucket, so
  // the order is that of 256 byte-sum buckets without their cost.
  struct Entry {
    std::unique_ptr<THashNode> word;
    std::uint8_t bucket;
  };
  // Small tables (local scopes, most dictionaries) are searched in order;
  // larger ones through an index whose keys view the words' own names,
  // which never change once added.
  static constexpr std::size_t kIndexFrom = 8;

  Entry* EntryOf(std::string_view name);
  bool DeleteExact(std::string_view name);
  void Indexed(THashNode* word);
  void Unindexed(THashNode* word);

  std::vector<Entry> entries_;
  std::unordered_map<std::string_view, THashNode*, NameHash> index_;
  std::unordered_map<std::uint16_t, std::vector<THashNode*>> kana_names_;
  std::size_t longest_name_ = 0;
  // The first bytes of the names added, one bit each.
  std::array<std::uint64_t, 4> first_bytes_{};
};

// A look-up kept by the code that made it (a compiled expression's word, an
// assignment's target) for the next time it runs: valid for the same table
// under the same WordTablesGeneration and the same local names in scope.
struct RememberedWord {
  const void* table = nullptr;
  std::uint64_t generation = 0;
  std::uint64_t locals = 0;
  THashNode* word = nullptr;
};

class THashSo : public THash {
 public:
  // A new table moves the word tables' count on, so that nothing remembered
  // for a table that stood at its place before is taken for it.
  THashSo() {
    names_program_words_ = true;
    WordTablesChanged();
  }
  ~THashSo();
  // Innermost scope first, then the global table.
  THashNode* FindScoped(std::string_view name, bool normalise = false) const;
  // FindScoped(name) through memory: a name no open scope holds is looked
  // up once while nothing that decides what it means changes; a local name
  // (another word in every call) every time.
  THashNode* FindScoped(std::string_view name, RememberedWord& memory) const {
    if (Holds(memory)) return memory.word;
    return FindScopedRemembering(name, memory);
  }
  // FindScoped(name) for a name read where it stands in a kept text (a
  // statement's target, a value's first word): what the name found there
  // last is kept by the place and the name's text.
  THashNode* FindScopedAt(std::string_view name) const;
  void PushScope();
  void PopScope();
  // Adds to the innermost scope, or to the global table with none open.
  int AddLocal(std::unique_ptr<THashNode> word);
  // A new variable word (as THashNode(name, "", level, false) makes it) for
  // AddLocal, made in the room of a local word a closed scope destroyed.
  std::unique_ptr<THashNode> NewLocalWord(std::string name, std::int32_t level);
  std::size_t ScopeCount() const { return Scopes.size(); }
  // The names some open scope holds, as one number: the sum of their
  // hashes, each name once however many scopes hold it.  Scopes opened and
  // closed again leave it as it was.
  std::uint64_t ScopeSignature() const { return scope_signature_; }
  // The longest name ever added to the global table or to any scope.
  std::size_t LongestName() const { return std::max(THash::LongestName(), longest_local_); }
  // Where the name of a word of an open scope that text begins with is
  // longer than best, stores that length in best and the word in known.
  // Only names with hiragana after their first character are looked at,
  // as with KanaNamesStartingAs.  The names of all open scopes are indexed
  // together, so the cost does not grow with the number of scopes.
  void LongestScopedKanaName(std::string_view text, std::size_t& best, const THashNode*& known) const;

  std::vector<std::unique_ptr<THash>> Scopes;

 private:
  // How many open scopes hold each name: most look-ups are of names no
  // scope holds, and they skip the scopes altogether.
  // Looked up by string_view without building a string.
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> scoped_names_;
  // How many names of scoped_names_ some open scope holds (entries whose
  // count fell to zero stay).
  std::size_t live_scoped_names_ = 0;
  // One bit for each name length found in scoped_names_ (lengths from 63 on
  // share the last bit): most names are ruled out without hashing them.
  std::uint64_t scoped_lengths_ = 0;
  std::size_t longest_local_ = 0;
  std::uint64_t scope_signature_ = 0;
  static std::uint64_t LengthBit(std::size_t length) { return std::uint64_t{1} << (length < 63 ? length : 63); }
  bool InSomeScope(std::string_view name) const;
  THashNode* FindScopedUncached(std::string_view name, bool normalise) const;
  THashNode* FindScopedRemembering(std::string_view name, RememberedWord& memory) const;
  // The innermost scope holding name, outwards, then the global table.
  THashNode* FindInScopes(std::string_view name) const;
  // Whether memory was kept for this table under the current meaning of
  // names; Keep makes it so for word.
  bool Holds(const RememberedWord& memory) const {
    return memory.table == this && memory.generation == WordTablesGeneration() && memory.locals == scope_signature_;
  }
  THashNode* Keep(RememberedWord& memory, THashNode* word) const {
    memory = {this, WordTablesGeneration(), scope_signature_, word};
    return word;
  }
  // The names of scoped_names_ with hiragana after their first character,
  // by the key of their first character, each with the number of open
  // scopes holding it.
  std::unordered_map<std::uint16_t, std::unordered_map<std::string, int, NameHash, std::equal_to<>>> scoped_kana_names_;
  // Scopes closed and emptied, for the next calls to open again without
  // allocating a table.
  std::vector<std::unique_ptr<THash>> spare_scopes_;
  // The room of local words destroyed with their scope: memory for one
  // THashNode each, allocated as new THashNode allocates it.
  std::vector<void*> spare_words_;
};

// Trims leading and trailing white space and control characters (bytes up
// to 0x20), as the enumeration texts are trimmed.
std::string_view TrimControl(std::string_view text);

}  // namespace sora
