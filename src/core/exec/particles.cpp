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
//  4. A particle of a template that begins with a hiragana particle and goes
//     on with kanji (へ飛ぶ, を呼ぶ) is taken whole where the sentence goes
//     on after it: 3秒後に、Aへ飛ぶ、タイマー設定 reads Aへ飛ぶ, while
//     Aへ飛ぶ。 reads Aへ and the verb 飛ぶ.
//  5. A command is reached through okurigana only when its kana are
//     okurigana: a particle inside the word (メニューとして作成) is not
//     dropped, unless the command is itself spelled with it (ハンドルを閉じる).
//
// After a literal, a number or a group, the particle that follows is the
// longest particle of any kind at that place (と, から, 回, の時, 秒後に …),
// by the same rule 4.
//
// Only a bounded stretch of a word is ever looked at from one place: no name
// is longer than the longest name of the word table, so a long run of text
// without delimiters is read in linear time.
#include "core/exec/particles.hpp"

#include <algorithm>
#include <cstring>
#include <set>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/separators.hpp"
#include "core/exec/arg_template.hpp"
#include "core/exec/place_memo.hpp"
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

// Okurigana a name may carry beyond the longest stem of the word table.
constexpr std::size_t kOkuriganaAllowance = 64;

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

// The text of one word in NUL-terminated program text, read only as far as
// it is asked for: a word ends before the first delimiter.
class WordText {
 public:
  explicit WordText(const char* start) : start_(start) {}

  // Whether the word ends at byte offset pos (pos at a character start).
  bool EndsAt(std::size_t pos) {
    Reach(pos + 1);
    return pos >= known_ && ended_;
  }
  // Up to count bytes from pos, never beyond the word's end; the last
  // character may be cut when count ends inside it.
  std::string_view View(std::size_t pos, std::size_t count) {
    Reach(pos + count);
    if (pos >= known_) return {};
    return std::string_view(start_ + pos, std::min(count, known_ - pos));
  }
  // The whole word when it is at most limit bytes long, else nothing.
  bool WholeWithin(std::size_t limit, std::string_view& whole) {
    Reach(limit + 1);
    if (!ended_ || known_ > limit) return false;
    whole = std::string_view(start_, known_);
    return true;
  }
  std::size_t CharLength(std::size_t pos) const { return CharLengthAt(start_ + pos); }
  char At(std::size_t pos) const { return start_[pos]; }
  const char* Start() const { return start_; }

 private:
  void Reach(std::size_t count) {
    while (known_ < count && !ended_) {
      if (IsWordDelimiter(start_[known_])) ended_ = true;
      else known_ += CharLength(known_);
    }
  }

  const char* start_;
  std::size_t known_ = 0;  // bytes known to belong to the word
  bool ended_ = false;     // the delimiter after them has been seen
};

// How long a name the word table may know, okurigana included.
std::size_t NameLimit(const TSoraBase& base) { return base.Words.LongestName() + kOkuriganaAllowance; }

// A known word under its exact name, or a command or label under an
// okurigana variant whose dropped kana are okurigana, not particles.
const THashNode* Known(const TSoraBase& base, std::string_view name) {
  if (const THashNode* word = base.Words.FindScoped(name)) return word;
  // With the exact name nowhere, the okurigana look-up finds the stem.
  const std::string* stem = DifferentStem(name);
  if (!stem) return nullptr;
  const THashNode* word = base.Words.FindScoped(*stem);
  if (!word || !IsCallableKind(word->Kind)) return nullptr;
  // When only the trailing kana were dropped (言う), no particle stood
  // inside the name, and the stem needs no second look.
  std::size_t tail = name.size();
  while (tail >= 2 && name[tail - 2] == '\x82' && static_cast<unsigned char>(name[tail - 1]) >= 0xA0) tail -= 2;
  if (tail == stem->size()) return word;
  if (const std::string spelling = ParticleKeptStem(name); spelling != *stem && !base.ParticleSpellings.contains(spelling))
    return nullptr;
  return word;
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

// The longest start of a word that names a known word, as far as splitting
// at particles is concerned: the whole word, a name containing hiragana
// (only those can hold a particle), or a command or label in its て-form.
// head is the word's first NameLimit bytes, whole the word when it is no
// longer.  0 when none; known receives that word.
std::size_t KnownPrefix(const TSoraBase& base, std::string_view head, std::string_view whole, const THashNode** known) {
  if (!whole.empty()) {
    if (const THashNode* word = Known(base, whole)) {
      *known = word;
      return whole.size();
    }
  }
  std::size_t best = 0;
  const THashNode* found = nullptr;
  LongestKanaName(base.Words, head, best, found);
  base.Words.LongestScopedKanaName(head, best, found);
  for (std::size_t end = CharLengthAt(head, 0); end < head.size(); end += CharLengthAt(head, end)) {
    if (end <= best || !head.substr(0, end).ends_with(kTe)) continue;
    if (const THashNode* word = Known(base, head.substr(0, end)); word && IsCallableKind(word->Kind)) {
      best = end;
      found = word;
    }
  }
  *known = found;
  return best;
}

// Whether a command or label name starts the word text at from (the verb
// after Xの).
bool StartsWithCallable(const TSoraBase& base, WordText& word, std::size_t from) {
  const std::size_t limit = NameLimit(base);
  const std::string_view head = word.View(from, limit);
  WordText rest(word.Start() + from);
  std::string_view whole;
  rest.WholeWithin(limit, whole);
  const THashNode* known = nullptr;
  if (KnownPrefix(base, head, whole, &known) > 0 && IsCallableKind(known->Kind)) return true;
  // A verb without hiragana in its name, up to the next particle.
  std::size_t end = 0;
  while (end < head.size() && base.SplitParticles.LongestAt(head.substr(end)) == 0) end += CharLengthAt(head, end);
  for (std::size_t length = end; length > 0;) {
    const THashNode* found = Known(base, head.substr(0, length));
    if (found && IsCallableKind(found->Kind)) return true;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < length; i += CharLengthAt(head, i)) previous = i;
    length = previous;
  }
  return false;
}

bool SentenceGoesOn(const char* after);

// Whether a template particle that begins with a shorter particle is taken
// whole (Aへ飛ぶ、… with へ飛ぶ rather than へ): where the sentence goes on
// after it, or where what follows the shorter one is no verb (の時).
bool TakesLongerParticle(const TSoraBase& base, const char* at, std::size_t shorter, std::size_t longer,
                         bool word_goes_on) {
  if (word_goes_on || SentenceGoesOn(at + longer)) return true;
  const THashNode* verb = Known(base, std::string_view(at + shorter, longer - shorter));
  return !verb || !IsCallableKind(verb->Kind);
}

// Whether the sentence goes on after text position after: a word follows,
// or blanks and then anything but the statement's end (a line end goes on
// only after "," (、)).
bool SentenceGoesOn(const char* after) {
  bool comma = false;
  for (;; ++after) {
    const char c = *after;
    if (c == ',' || c == '\xA4') comma = true;
    else if (c != ' ' && c != '\t') break;
  }
  if (*after == '\0' || *after == ';') return false;
  if (*after == '\r' || *after == '\n') return comma;
  return true;
}

// The particle at pos of a word: the longest splitting (hiragana) one, or a
// longer template particle that begins like it (へ飛ぶ after へ) where the
// sentence goes on after that longer one.
std::size_t ParticleAt(const TSoraBase& base, WordText& word, std::size_t pos) {
  const std::string_view window = word.View(pos, base.Particles.LongestLength());
  const std::size_t split = base.SplitParticles.LongestAt(window);
  if (split == 0) return 0;
  const std::size_t longest = base.Particles.LongestAt(window);
  if (longest > split && TakesLongerParticle(base, word.Start() + pos, split, longest, !word.EndsAt(pos + longest)))
    return longest;
  return split;
}

std::size_t TokenLength(const TSoraBase& base, WordText& word) {
  if (word.EndsAt(0)) return 0;
  const std::size_t limit = NameLimit(base);
  const std::string_view head = word.View(0, limit);
  std::string_view whole;
  word.WholeWithin(limit, whole);
  const THashNode* known = nullptr;
  const std::size_t known_length = KnownPrefix(base, head, whole, &known);
  if (!whole.empty() && known_length == whole.size()) return known_length;
  if (known_length > 0) {
    const std::string_view known_head = head.substr(0, known_length);
    if (known_head == kMoshi || (IsCallableKind(known->Kind) && known_head.ends_with(kTe))) return known_length;
  }
  std::size_t pos = known_length > 0 ? known_length : word.CharLength(0);
  while (!word.EndsAt(pos)) {
    const std::size_t particle = ParticleAt(base, word, pos);
    if (particle > 0 && word.View(pos, particle) != kNo) return pos + particle;
    // After の a verb starts the next token (Aの文字数), and so does a number
    // after a known word (表の1列目を).
    if (particle > 0 && !word.EndsAt(pos + particle)) {
      const bool number_follows = IsDigitByte(word.At(pos + particle)) && pos <= limit && Known(base, head.substr(0, pos));
      if (number_follows || StartsWithCallable(base, word, pos + particle)) return pos + particle;
    }
    pos += word.CharLength(pos);
  }
  return pos;
}

}  // namespace

void CollectParticles(TSoraBase& base) {
  WordTablesChanged();
  std::set<std::string> all;
  for (std::string_view particle : kSentenceParticles) all.emplace(particle);
  for (const THashNode* word : base.Words.AllWords()) {
    if (!IsCallableKind(word->Kind)) continue;
    if (word->Kind == kLabelWord)
      if (std::string spelling = ParticleKeptStem(word->Name); spelling != StripOkurigana(word->Name))
        base.ParticleSpellings.insert(std::move(spelling));
    if (word->Template.empty()) continue;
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

std::size_t LeadingParticleLength(const TSoraBase& base, const char* text) {
  WordText word(text);
  const std::string_view window = word.View(0, base.Particles.LongestLength());
  const std::size_t longest = base.Particles.LongestAt(window);
  const std::size_t shorter = base.SplitParticles.LongestAt(window);
  if (shorter > 0 && shorter < longest && !TakesLongerParticle(base, text, shorter, longest, !word.EndsAt(longest)))
    return shorter;
  return longest;
}

namespace {

// Where words of the program text end, remembered: the same word at the same
// place, read under the same meaning of names, ends in the same place.  A
// loop body's words are split once, not on every pass.
class TokenLengths {
 public:
  // Words (with what follows them) longer than this are split anew each time.
  static constexpr std::size_t kMaxWord = 48;

  template <typename Split>
  std::size_t Get(const TSoraBase& base, const char* at, Split split) {
    const NameMeaning meaning = NameMeaning::Now(base);
    if (const Entry* held = entries_.Held(at);
        held && held->base == &base && held->meaning == meaning && TextStillReads(at, held->word, held->size))
      return held->length;
    const std::size_t length = split();
    // The program text is the key: the word, and after it what tells whether
    // the sentence goes on (blanks and commas, then one character).
    const char* end = at;
    while (!IsWordDelimiter(*end) && static_cast<std::size_t>(end - at) <= kMaxWord) ++end;
    while ((*end == ' ' || *end == '\t' || *end == ',' || *end == '\xA4') && static_cast<std::size_t>(end - at) <= kMaxWord)
      ++end;
    const auto size = static_cast<std::size_t>(end - at) + 1;
    if (size > kMaxWord || !(NameMeaning::Now(base) == meaning)) return length;
    Entry& entry = entries_.Claim(at);
    entry = Entry{at, &base, meaning, size, length, {}};
    std::memcpy(entry.word, at, size);
    return length;
  }

 private:
  struct Entry {
    const char* at = nullptr;
    const TSoraBase* base = nullptr;
    NameMeaning meaning;
    std::size_t size = 0;
    std::size_t length = 0;
    char word[kMaxWord];
  };
  PlaceSlots<Entry, 12> entries_;
};

}  // namespace

std::size_t WordTokenLength(const TSoraBase& base, const char* word_text) {
  static TokenLengths lengths;
  return lengths.Get(base, word_text, [&] {
    WordText word(word_text);
    return TokenLength(base, word);
  });
}

std::size_t WordValueLength(const TSoraBase& base, const char* word_text) {
  const std::size_t token = WordTokenLength(base, word_text);
  const std::string_view head(word_text, token);
  // The particle that ended the token, if the token ends with one.
  for (const std::string& particle : base.SplitParticles.All())
    if (head.size() > particle.size() && head.ends_with(particle)) return token - particle.size();
  return token;
}

}  // namespace sora
