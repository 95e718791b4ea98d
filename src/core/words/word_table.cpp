// THash and THashSo.
#include "core/words/word_table.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/sjis.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/okurigana.hpp"

namespace sora {

// Sums the bytes up to the first NUL, modulo 256: "ab" gives 97 + 98 = 195; AllWords orders words
// by this bucket.
std::uint8_t HashOf(std::string_view name) {
  unsigned sum = 0;
  for (char c : name) {
    if (c == '\0') break;
    sum += static_cast<unsigned char>(c);
  }
  return static_cast<std::uint8_t>(sum & 0xFF);
}

namespace {

// The key of a name's first character: its one or two bytes.
std::uint16_t FirstCharKey(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  // A lead byte with its second byte forms one 16-bit key, lead byte high; a lead byte at the very
  // end keys as itself alone.
  if (IsLeadByte(lead) && text.size() > 1) return static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[1]));
  return lead;
}

bool HasKanaAfterFirst(std::string_view name) {
  std::size_t i = CharLengthAt(name, 0);
  // Starts after the first character and reads two bytes at a time, looking for a code from 0x829F
  // to 0x82F1; i + 1 < size keeps the second byte inside the name.
  while (i + 1 < name.size()) {
    const unsigned code = static_cast<unsigned char>(name[i]) * 256u + static_cast<unsigned char>(name[i + 1]);
    if (code >= 0x829F && code <= 0x82F1) return true;
    i += CharLengthAt(name, i);
  }
  return false;
}

}  // namespace

void THash::Indexed(THashNode* word) {
  // index_ is filled only once the table has kIndexFrom entries; below that EntryOf and FindExact
  // scan linearly.
  if (entries_.size() >= kIndexFrom) index_.emplace(word->Name, word);
  if (!word->Name.empty() && HasKanaAfterFirst(word->Name)) kana_names_[FirstCharKey(word->Name)].push_back(word);
}

void THash::Unindexed(THashNode* word) {
  index_.erase(word->Name);
  if (word->Name.empty()) return;
  const auto it = kana_names_.find(FirstCharKey(word->Name));
  if (it == kana_names_.end()) return;
  // Removes by pointer, so another word of the same first character stays listed.
  std::erase(it->second, word);
}

const std::vector<THashNode*>* THash::KanaNamesStartingAs(std::string_view text) const {
  // Null both when no list exists for that key and when its list was emptied by deletions.
  if (kana_names_.empty()) return nullptr;
  const auto it = kana_names_.find(FirstCharKey(text));
  return it == kana_names_.end() || it->second.empty() ? nullptr : &it->second;
}

std::string_view TrimControl(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

THash::Entry* THash::EntryOf(std::string_view name) {
  // Below kIndexFrom the table is scanned by name; above it the index yields the word, and a
  // second scan finds the entry that owns it.
  if (entries_.size() < kIndexFrom) {
    for (Entry& entry : entries_)
      if (entry.word->Name == name) return &entry;
    return nullptr;
  }
  const auto it = index_.find(name);
  if (it == index_.end()) return nullptr;
  for (Entry& entry : entries_)
    if (entry.word.get() == it->second) return &entry;
  return nullptr;
}


int THash::Add(std::unique_ptr<THashNode> word) {
  // A null word adds nothing and reports -1.
  if (!word) return -1;
  if (names_program_words_) WordTablesChanged();
  // longest_name_ only grows here; deleting the longest name leaves it as it was.
  longest_name_ = std::max(longest_name_, word->Name.size());
  if (!word->Name.empty()) {
    const auto first = static_cast<unsigned char>(word->Name[0]);
    // Records the first byte in a 256-bit set of four words: byte 130 sets bit 2 of
    // first_bytes_[2].
    first_bytes_[first >> 6] |= std::uint64_t{1} << (first & 63);
  }
  if (Entry* same = EntryOf(word->Name)) {
    // A reserved word cannot be replaced; the replacement is dropped and the table stays as it
    // was.
    if (same->word->Reserved) throw std::runtime_error(Format(msg::kReservedWord, word->Name));
    Unindexed(same->word.get());
    // The new word takes the old entry's place, so its position and bucket stay; the old word is
    // destroyed here.
    same->word = std::move(word);
    Indexed(same->word.get());
    return Count();
  }
  const std::uint8_t bucket = HashOf(word->Name);
  entries_.push_back({std::move(word), bucket});
  // On reaching kIndexFrom the whole index is built at once; the emplace in Indexed for the last
  // word is then a no-op.
  if (entries_.size() == kIndexFrom) {
    for (const Entry& entry : entries_) index_.emplace(entry.word->Name, entry.word.get());
  }
  Indexed(entries_.back().word.get());
  return Count();
}

THashNode* THash::FindExact(std::string_view name) const {
  if (entries_.size() < kIndexFrom) {
    for (const Entry& entry : entries_)
      if (entry.word->Name == name) return entry.word.get();
    return nullptr;
  }
  // On the indexed path the first-byte set can rule a name out before any hashing.
  if (!MayHold(name)) return nullptr;
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

THashNode* THash::Find(std::string_view name, bool normalise) const {
  if (name.empty() || entries_.empty()) return nullptr;
  // With normalise, a stem that differs from the name is tried first and wins over an exact match.
  if (normalise)
    if (const std::string* stem = DifferentStem(name))
      if (THashNode* word = FindExact(*stem)) return word;
  return FindExact(name);
}

bool THash::DeleteExact(std::string_view name) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->word->Name != name) continue;
    Unindexed(it->word.get());
    entries_.erase(it);
    // Falling below kIndexFrom empties the index, so the linear paths never see stale entries.
    if (entries_.size() < kIndexFrom) index_.clear();
    return true;
  }
  return false;
}

int THash::Delete(std::string_view name, bool normalise) {
  if (names_program_words_) WordTablesChanged();
  bool removed = false;
  // Both the stem and the name itself are deleted when they exist; -1 means neither was found.
  if (normalise) removed = DeleteExact(StripOkurigana(name));
  // DeleteExact is evaluated first so it always runs, even when the stem was already removed.
  removed = DeleteExact(name) || removed;
  return removed ? Count() : -1;
}

void THash::Clear() {
  if (names_program_words_) WordTablesChanged();
  index_.clear();
  kana_names_.clear();
  entries_.clear();
}

std::vector<THashNode*> THash::AllWords() const {
  std::vector<const Entry*> ordered;
  ordered.reserve(entries_.size());
  for (const Entry& entry : entries_) ordered.push_back(&entry);
  // Stable, so words of one bucket keep their insertion order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Entry* a, const Entry* b) { return a->bucket < b->bucket; });
  std::vector<THashNode*> words;
  words.reserve(ordered.size());
  for (const Entry* entry : ordered) words.push_back(entry->word.get());
  return words;
}

std::string THash::NamesText() const {
  std::string text;
  for (const THashNode* word : AllWords()) {
    text += word->Name;
    text += "\r\n";
  }
  // The trailing CR LF is trimmed, as are blanks at the start of the first name and the end of the
  // last.
  return std::string(TrimControl(text));
}

std::string THash::PairsText() const {
  std::string text;
  for (const THashNode* word : AllWords()) {
    text += word->Name;
    text += '=';
    text += word->GetValue();
    text += "\r\n";
  }
  return std::string(TrimControl(text));
}

void THash::LoadPairs(std::string_view text) {
  // Splits off the first line; the rest follows its CR LF.
  auto take_line = [&text]() {
    // Each call removes one line from text; a last line with no CR LF takes the rest.
    const std::size_t end = text.find("\r\n");
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    return line;
  };
  while (!text.empty()) {
    const std::string_view first = take_line();
    const std::size_t eq = first.find('=');
    // A first line with no "=" becomes a name with an empty value.
    std::string name(first.substr(0, eq));
    std::string value(eq == std::string_view::npos ? std::string_view() : first.substr(eq + 1));
    while (!text.empty()) {
      const std::string_view rest_before = text;
      const std::string_view line = take_line();
      // An empty line ends the value and is consumed.
      if (line.empty()) break;
      if (line.find('=') != std::string_view::npos) {
        // A line holding "=" starts the next pair, so it is put back; other lines join the value
        // with CR LF: "a=1\r\nx\r\nb=2" gives a = "1\r\nx" and b = "2".
        text = rest_before;
        break;
      }
      value += "\r\n";
      value += line;
    }
    // Add replaces a word of the same name and throws for a reserved one, so later pairs win.
    Add(std::make_unique<THashNode>(std::move(name), std::move(value), 0, false));
  }
}

std::string THash::ValueOf(std::string_view name, bool normalise) const {
  const THashNode* word = Find(name, normalise);
  return word ? word->GetValue() : std::string();
}

// A name whose count falls to zero keeps its entry, so that a call opening
// a scope with the same locals again finds them without allocating; the
// entries are cleared once they grow many.
constexpr std::size_t kMaxScopedNames = 1024;

bool THashSo::InSomeScope(std::string_view name) const {
  // The length bit rules out most names before the map is hashed.
  if ((scoped_lengths_ & LengthBit(name.size())) == 0) return false;
  const auto it = scoped_names_.find(name);
  return it != scoped_names_.end() && it->second > 0;
}

namespace {

// memcpy reads unaligned bytes of any name without breaking aliasing rules.
template <typename Piece>
Piece Load(const char* text) {
  Piece piece;
  std::memcpy(&piece, text, sizeof piece);
  return piece;
}

// Look-ups of names no open scope holds, remembered by the name: the answer
// comes from the global table alone, so it holds while WordTablesGeneration
// and the set of local names in scope (ScopeSignature) stay as they were.  A
// name a scope holds is looked up every time, as its word is another one in
// every call.
class LookupMemo {
 public:
  // 40 fits the one-byte size field; longer names are looked up without memory.
  static constexpr std::size_t kMaxName = 40;
  struct Entry {
    RememberedWord memory;
    std::uint8_t size = 0;
    bool normalise = false;
    char name[kMaxName];
  };
  // Names are read eight or four bytes at a time, the last piece
  // overlapping the one before: the name is compared in full anyway.
  Entry& SlotOf(std::string_view name, bool normalise) {
    const char* text = name.data();
    const std::size_t size = name.size();
    // The seed mixes size and the normalise flag, so one name looked up both ways lands in
    // different slots.
    std::uint64_t key = size * 2 + (normalise ? 1u : 0u);
    const auto mix = [&key](std::uint64_t piece) {
      key = (key ^ piece) * 0xFF51AFD7ED558CCDull;
      key ^= key >> 29;
    };
    // Eight-byte pieces, with the last one overlapping: for 11 bytes the pieces start at 0 and 3.
    if (size >= 8) {
      std::size_t i = 0;
      for (; i + 8 <= size; i += 8) mix(Load<std::uint64_t>(text + i));
      if (i < size) mix(Load<std::uint64_t>(text + size - 8));
    } else if (size >= 4) {
      // Four to seven bytes: the first four and the last four form one 64-bit piece.
      mix(Load<std::uint32_t>(text) | std::uint64_t{Load<std::uint32_t>(text + size - 4)} << 32);
    } else if (size > 0) {
      const auto byte = [text](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(text[i])}; };
      // One to three bytes: the first, middle and last byte stand for the name.
      mix(byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16);
    }
    // A multiplicative hash keeps the top 12 bits, choosing one of 4096 slots; a colliding name
    // simply overwrites the slot.
    return entries_[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits))];
  }

 private:
  static constexpr std::size_t kSlotBits = 12;
  std::array<Entry, std::size_t{1} << kSlotBits> entries_{};
};

// Compares only name.size() bytes, so callers check the stored size first.
bool SameName(const char* stored, std::string_view name) { return std::memcmp(stored, name.data(), name.size()) == 0; }

// Made before the program runs (it holds no more than zeros), so a look-up
// does not ask whether it exists yet.
LookupMemo lookups;

LookupMemo& Lookups() { return lookups; }

}  // namespace

THashNode* THashSo::FindScoped(std::string_view name, bool normalise) const {
  if (name.empty()) return nullptr;
  // Only unnormalised names of a length some scope holds can be local here; normalised ones are
  // checked after the look-up below.
  if (!normalise && (scoped_lengths_ & LengthBit(name.size())) != 0) {
    // A local name: its word is another one in every call.  Most are the
    // running call's own, found in the innermost scope without asking
    // which scopes hold the name.
    if (!Scopes.empty())
      if (THashNode* word = Scopes.back()->FindExact(name)) return word;
    // Not in the innermost scope but held by an outer one: searched scope by scope, without
    // memory.
    if (InSomeScope(name)) return FindInScopes(name);
  }
  if (!normalise && !MayHold(name)) return nullptr;
  // Names longer than a slot can store are looked up every time.
  if (name.size() > LookupMemo::kMaxName) return FindScopedUncached(name, normalise);
  LookupMemo::Entry& entry = Lookups().SlotOf(name, normalise);
  // A hit needs the same size, flag and bytes, and Holds must still accept the remembered word.
  if (entry.size == name.size() && entry.normalise == normalise && Holds(entry.memory) && SameName(entry.name, name))
    return entry.memory.word;
  THashNode* word = FindScopedUncached(name, normalise);
  // A normalised name or stem that some scope holds resolves differently per call, so its answer
  // is returned but not remembered.
  if (normalise && InSomeScope(name)) return word;
  if (normalise)
    if (const std::string* stem = DifferentStem(name); stem && InSomeScope(*stem)) return word;
  entry.size = static_cast<std::uint8_t>(name.size());
  entry.normalise = normalise;
  std::memcpy(entry.name, name.data(), name.size());
  return Keep(entry.memory, word);
}

THashNode* THashSo::FindScopedRemembering(std::string_view name, RememberedWord& memory) const {
  if ((scoped_lengths_ & LengthBit(name.size())) != 0) {
    // A local name, mostly the running call's own: found in the innermost
    // scope without asking which scopes hold it, and never kept.
    if (!Scopes.empty())
      if (THashNode* word = Scopes.back()->FindExact(name)) {
        // memory.table is cleared so this local answer is not treated as remembered.
        memory.table = nullptr;
        return word;
      }
    if (InSomeScope(name)) {
      memory.table = nullptr;
      return FindInScopes(name);
    }
  }
  // Global names are looked up exactly and kept in memory.
  return Keep(memory, FindExact(name));
}

THashNode* THashSo::FindInScopes(std::string_view name) const {
  // Innermost scope first, so a local shadows the same name in outer scopes and in the global
  // table.
  for (auto it = Scopes.rbegin(); it != Scopes.rend(); ++it)
    if (THashNode* word = (*it)->FindExact(name)) return word;
  return FindExact(name);
}

THashNode* THashSo::FindScopedAt(std::string_view name) const {
  struct Place {
    const char* at = nullptr;
    std::size_t size = 0;
    char name[32];
    RememberedWord word;
  };
  // Places are keyed by the address of the name's text, so one spot in a program text keeps its
  // own memory across runs of that spot.
  static std::array<Place, 8192> places;
  // Longer names do not fit a place and go to FindScoped without one.
  if (name.size() > sizeof(Place::name)) return FindScoped(name);
  // Address shifted by two, xor the size, modulo 8192 picks the place.
  Place& place = places[((reinterpret_cast<std::uintptr_t>(name.data()) >> 2) ^ name.size()) % places.size()];
  // Another text at this place replaces it, and its memory starts empty.
  if (place.at != name.data() || place.size != name.size() || std::memcmp(place.name, name.data(), name.size()) != 0) {
    place.at = name.data();
    place.size = name.size();
    std::memcpy(place.name, name.data(), name.size());
    place.word.table = nullptr;
  }
  return FindScoped(name, place.word);
}

THashNode* THashSo::FindScopedUncached(std::string_view name, bool normalise) const {
  if (!normalise) return InSomeScope(name) ? FindInScopes(name) : FindExact(name);
  // The stem is computed once for every scope.
  const std::string* stem = DifferentStem(name);
  // No stem that differs from the name: the plain look-up applies.
  if (!stem) return FindScopedUncached(name, false);
  // In each scope, innermost first, the stem is tried before the name, matching Find for the
  // global table.
  if (InSomeScope(*stem) || InSomeScope(name)) {
    for (auto it = Scopes.rbegin(); it != Scopes.rend(); ++it) {
      if (THashNode* word = (*it)->FindExact(*stem)) return word;
      if (THashNode* word = (*it)->FindExact(name)) return word;
    }
  }
  // No scope holds either: the global stem wins over the global name.
  if (THashNode* word = FindExact(*stem)) return word;
  return FindExact(name);
}

// Every call opens a scope and closes it on return: a closed scope's table
// is emptied and kept for the next one.
constexpr std::size_t kMaxSpareScopes = 64;
// Rooms of popped words kept for NewLocalWord.
constexpr std::size_t kMaxSpareWords = 256;

void THashSo::PushScope() {
  // A spare scope from an earlier call is reused when one exists.
  if (spare_scopes_.empty()) {
    Scopes.push_back(std::make_unique<THash>());
    return;
  }
  Scopes.push_back(std::move(spare_scopes_.back()));
  spare_scopes_.pop_back();
}

void THashSo::PopScope() {
  if (Scopes.empty()) return;
  Scopes.back()->ForEachWord([this](const THashNode& word) {
    const auto it = scoped_names_.find(word.Name);
    // Counts stay positive while any open scope holds the name; the last one out removes its hash
    // from the signature.
    if (it != scoped_names_.end() && it->second > 0 && --it->second == 0) {
      scope_signature_ -= NameHash()(word.Name);
      --live_scoped_names_;
      // The zero-count entry is kept for reuse unless the map already exceeds kMaxScopedNames.
      if (scoped_names_.size() > kMaxScopedNames) scoped_names_.erase(it);
    }
    if (!HasKanaAfterFirst(word.Name)) return;
    const auto names = scoped_kana_names_.find(FirstCharKey(word.Name));
    if (names == scoped_kana_names_.end()) return;
    const auto name = names->second.find(word.Name);
    // Per-name counts of the kana index fall with the scope; a name at zero and an emptied key are
    // removed.
    if (name != names->second.end() && --name->second == 0) names->second.erase(name);
    if (names->second.empty()) scoped_kana_names_.erase(names);
  });
  // Length bits are only ever set by AddLocal, so they can be cleared only once no scoped name is
  // live.
  if (live_scoped_names_ == 0) {
    scoped_lengths_ = 0;
    if (scoped_names_.size() > kMaxScopedNames) scoped_names_.clear();
  }
  std::unique_ptr<THash> closed = std::move(Scopes.back());
  Scopes.pop_back();
  // Each word's storage is kept for NewLocalWord up to kMaxSpareWords; the rest is freed with the
  // sized operator delete.
  closed->Reset([this](THashNode* room) {
    if (spare_words_.size() < kMaxSpareWords) spare_words_.push_back(room);
    else ::operator delete(room, sizeof(THashNode));
  });
  // Beyond kMaxSpareScopes the emptied table is destroyed with closed.
  if (spare_scopes_.size() < kMaxSpareScopes) spare_scopes_.push_back(std::move(closed));
}

std::unique_ptr<THashNode> THashSo::NewLocalWord(std::string name, std::int32_t level) {
  if (spare_words_.empty()) return std::make_unique<THashNode>(std::move(name), std::string(), level, false);
  void* room = spare_words_.back();
  // A constructor that throws leaves the room where it was.
  auto word = std::unique_ptr<THashNode>(new (room) THashNode(std::move(name), std::string(), level, false));
  spare_words_.pop_back();
  return word;
}

THashSo::~THashSo() {
  // Spare rooms hold no live word, so only their memory is freed.
  for (void* room : spare_words_) ::operator delete(room, sizeof(THashNode));
}

void THashSo::LongestScopedKanaName(std::string_view text, std::size_t& best, const THashNode*& known) const {
  if (scoped_kana_names_.empty() || text.empty()) return;
  const auto names = scoped_kana_names_.find(FirstCharKey(text));
  if (names == scoped_kana_names_.end()) return;
  // Two names of one length cannot both begin text, so the order of the
  // names does not matter.
  for (const auto& [name, scopes] : names->second) {
    // Only names longer than the current best, that fit and begin text, can improve best; for a
    // best of 4, a 6-byte name beginning text replaces it.
    if (name.size() <= best || name.size() > text.size() || !text.starts_with(name)) continue;
    // The name must still resolve through the scopes, so best and known always describe a word
    // that is found.
    if (const THashNode* word = FindScoped(name)) {
      best = name.size();
      known = word;
    }
  }
}

int THashSo::AddLocal(std::unique_ptr<THashNode> word) {
  // With no open scope the word goes to the global table.
  if (Scopes.empty()) return Add(std::move(word));
  if (word) longest_local_ = std::max(longest_local_, word->Name.size());
  // A name already in the innermost scope is replaced there without counting it again.
  if (word && Scopes.back()->FindExact(word->Name)) {
    WordTablesChanged();  // a local replaced in its place
  } else if (word) {
    // The signature changes only when a name becomes held by some scope for the first time.
    if (++scoped_names_[word->Name] == 1) {
      scope_signature_ += NameHash()(word->Name);
      ++live_scoped_names_;
    }
    scoped_lengths_ |= LengthBit(word->Name.size());
    if (HasKanaAfterFirst(word->Name)) ++scoped_kana_names_[FirstCharKey(word->Name)][word->Name];
  }
  // Returns the innermost scope's count, or -1 for a null word.
  return Scopes.back()->Add(std::move(word));
}

}  // namespace sora
