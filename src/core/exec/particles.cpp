// The particle-aware word reader.
//
// The token reader takes a word up to the next delimiter, but sentences
// write arguments and verbs without blanks: 回数に1を足す, ボタンとして作成.
// A word of a sentence therefore ends right after its first particle, by
// this rule:
//
//  1. The longest start of the word that names a word the program knows
//     (a variable, part, label or dictionary under its exact name; a command
//     or label under any okurigana) is never split: 文字コードをEUCに変換,
//     エラーを無視, 母艦のパス stay whole.  When that known start is もし,
//     or a command or label in its て-form (表示して), the word ends there.
//  2. After the known start (or after the first character), the word ends
//     right after the first particle met; the longest particle at a place
//     wins (として before と).  Only particles written in hiragana split a
//     word; particles with kanji (秒後に, 番目の) stay inside the word and are
//     matched by their ending when arguments are bound.
//  3. の is a possessive, not an argument particle: the word ends after の
//     only when a command or a label follows it (Aの文字数), or a number
//     follows a known word (表の1列目を); otherwise the item form continues (Dの色を,
//     ボタン1のクリックした時は).
//
// After a literal, a number or a group, the particle that follows is the
// longest particle of any kind at that place (と, から, 回, の時, 秒後に …).
#include "core/exec/particles.hpp"

#include <algorithm>
#include <set>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/arg_template.hpp"
#include "core/words/okurigana.hpp"
#include "core/words/sora_base.hpp"

namespace sora {
namespace {

constexpr std::string_view kNo = "の"_sj;
constexpr std::string_view kMoshi = "もし"_sj;
constexpr std::string_view kTe = "て"_sj;

// Sentence particles that no template mentions.
constexpr std::string_view kSentenceParticles[] = {"は"_sj,   "の"_sj,   "が"_sj,     "を"_sj,     "に"_sj,
                                                   "へ"_sj,   "で"_sj,   "と"_sj,     "から"_sj,   "まで"_sj,
                                                   "として"_sj, "回"_sj, "の時"_sj, "以上の時"_sj, "以下の時"_sj};

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

bool IsHiragana(std::string_view text, std::size_t pos) {
  if (pos + 1 >= text.size()) return false;
  const unsigned code = static_cast<unsigned char>(text[pos]) * 256u + static_cast<unsigned char>(text[pos + 1]);
  return code >= 0x829F && code <= 0x82F1;
}

bool AllHiragana(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); i += 2)
    if (!IsHiragana(text, i)) return false;
  return true;
}

// A known word under its exact name, or a command or label under an
// okurigana variant.
const THashNode* Known(const TSoraBase& base, std::string_view name) {
  if (const THashNode* word = base.Words.FindScoped(name)) return word;
  // With the exact name nowhere, the okurigana look-up finds the stem.
  const std::string* stem = DifferentStem(name);
  if (!stem) return nullptr;
  const THashNode* word = base.Words.FindScoped(*stem);
  return word && IsCallableKind(word->Kind) ? word : nullptr;
}

// Keeps the longest names of a table that text begins with.
void LongestKanaName(const THash& table, std::string_view text, std::size_t& best, const THashNode*& known) {
  const std::vector<THashNode*>* names = table.KanaNamesStartingAs(text);
  if (!names) return;
  for (const THashNode* word : *names) {
    if (word->Name.size() > best && word->Name.size() <= text.size() && text.starts_with(word->Name)) {
      best = word->Name.size();
      known = word;
    }
  }
}

// The longest start of text that names a known word, as far as splitting
// at particles is concerned: the whole text, a name containing hiragana
// (only those can hold a particle), or a command or label in its て-form.
// 0 when none; known receives that word.
std::size_t KnownPrefix(const TSoraBase& base, std::string_view text, const THashNode** known) {
  if (const THashNode* word = Known(base, text)) {
    *known = word;
    return text.size();
  }
  std::size_t best = 0;
  const THashNode* found = nullptr;
  LongestKanaName(base.Words, text, best, found);
  base.Words.LongestScopedKanaName(text, best, found);
  for (std::size_t end = CharLengthAt(text, 0); end < text.size(); end += CharLengthAt(text, end)) {
    if (end <= best || !text.substr(0, end).ends_with(kTe)) continue;
    if (const THashNode* word = Known(base, text.substr(0, end)); word && IsCallableKind(word->Kind)) {
      best = end;
      found = word;
    }
  }
  *known = found;
  return best;
}

// Whether a command or label name starts text (the verb after Xの).
bool StartsWithCallable(const TSoraBase& base, std::string_view text) {
  const THashNode* known = nullptr;
  if (KnownPrefix(base, text, &known) > 0 && IsCallableKind(known->Kind)) return true;
  // A verb without hiragana in its name, up to the next particle.
  std::size_t end = 0;
  while (end < text.size() && base.SplitParticles.LongestAt(text.substr(end)) == 0) end += CharLengthAt(text, end);
  for (std::size_t length = end; length > 0;) {
    const THashNode* word = Known(base, text.substr(0, length));
    if (word && IsCallableKind(word->Kind)) return true;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < length; i += CharLengthAt(text, i)) previous = i;
    length = previous;
  }
  return false;
}

}  // namespace

void CollectParticles(TSoraBase& base) {
  std::set<std::string> all;
  for (std::string_view particle : kSentenceParticles) all.emplace(particle);
  for (const THashNode* word : base.Words.AllWords()) {
    if (!IsCallableKind(word->Kind) || word->Template.empty()) continue;
    for (std::string_view particle : SlotParticles(word->Template))
      if (!particle.empty()) all.emplace(particle);
  }
  std::vector<std::string> particles(all.begin(), all.end());
  std::stable_sort(particles.begin(), particles.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::vector<std::string> splitting;
  for (const std::string& particle : particles)
    if (AllHiragana(particle)) splitting.push_back(particle);
  base.Particles.Assign(std::move(particles));
  base.SplitParticles.Assign(std::move(splitting));
}

std::size_t LeadingParticleLength(const TSoraBase& base, std::string_view text) {
  return base.Particles.LongestAt(text);
}

std::size_t WordTokenLength(const TSoraBase& base, std::string_view word) {
  const THashNode* known = nullptr;
  const std::size_t known_length = KnownPrefix(base, word, &known);
  if (known_length == word.size()) return known_length;
  if (known_length > 0) {
    const std::string_view head = word.substr(0, known_length);
    if (head == kMoshi || (IsCallableKind(known->Kind) && head.ends_with(kTe))) return known_length;
  }
  std::size_t pos = known_length > 0 ? known_length : CharLengthAt(word, 0);
  while (pos < word.size()) {
    const std::size_t particle = base.SplitParticles.LongestAt(word.substr(pos));
    if (particle > 0 && word.substr(pos, particle) != kNo) return pos + particle;
    // After の a verb starts the next token (Aの文字数), and so does a number
    // after a known word (表の1列目を).
    if (particle > 0 && pos + particle < word.size()) {
      const bool number_follows = IsDigitByte(word[pos + particle]) && Known(base, word.substr(0, pos));
      if (number_follows || StartsWithCallable(base, word.substr(pos + particle))) return pos + particle;
    }
    pos += CharLengthAt(word, pos);
  }
  return word.size();
}

std::size_t WordValueLength(const TSoraBase& base, std::string_view word) {
  const std::size_t token = WordTokenLength(base, word);
  const std::string_view head = word.substr(0, token);
  // The particle that ended the token, if the token ends with one.
  for (const std::string& particle : base.SplitParticles.All())
    if (head.size() > particle.size() && head.ends_with(particle)) return token - particle.size();
  return token;
}

}  // namespace sora
