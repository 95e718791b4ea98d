// THash, the word table of 256 byte-sum buckets, and THashSo, the table with local scopes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/words/word.hpp"

namespace sora {

// Bucket of a name: the sum of its bytes (up to a NUL) modulo 256.  The
// bucket count and the hash are fixed because scripts see enumeration
// order: buckets 0 to 255, and within a bucket the order of insertion.
std::uint8_t HashOf(std::string_view name);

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
  void LoadPairs(std::string_view text);
  std::string ValueOf(std::string_view name, bool normalise = false) const;

  int Count() const { return count_; }

 private:
  using Bucket = std::vector<std::unique_ptr<THashNode>>;
  THashNode* FindExact(std::string_view name) const;
  bool DeleteExact(std::string_view name);

  // Allocated on first insertion so that empty scopes cost nothing.
  std::unique_ptr<std::array<Bucket, 256>> buckets_;
  int count_ = 0;
};

class THashSo : public THash {
 public:
  // Innermost scope first, then the global table.
  THashNode* FindScoped(std::string_view name, bool normalise = false) const;
  void PushScope();
  void PopScope();
  // Adds to the innermost scope, or to the global table with none open.
  int AddLocal(std::unique_ptr<THashNode> word);
  std::size_t ScopeCount() const { return Scopes.size(); }

  std::vector<std::unique_ptr<THash>> Scopes;
};

// Trims leading and trailing white space and control characters (bytes up
// to 0x20), as the enumeration texts are trimmed.
std::string_view TrimControl(std::string_view text);

}  // namespace sora
