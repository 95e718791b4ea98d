// Where a word of a sentence ends: the particle-aware word reader.
#pragma once

#include <string_view>

namespace sora {

class TSoraBase;

// The particles a word of a sentence may end with: the argument particles
// of every registered command and label, plus the sentence particles.
// Rebuilt at every preparation (labels bring their own).
void CollectParticles(TSoraBase& base);

// The texts are NUL-terminated program text; the word at their start is
// the run of characters up to the first word delimiter.

// Length of the particle at the start of text (0 when none).  Used for the
// particle that follows a literal, a number or a group.
std::size_t LeadingParticleLength(const TSoraBase& base, const char* text);

// Length of the word token at the start of word_text.  A word ends right
// after its first particle, so 回数に1を足す reads 回数に and then 1を足す,
// while names the program knows are never split.  See the rule in
// particles.cpp.
std::size_t WordTokenLength(const TSoraBase& base, const char* word_text);

// Length of the value part of a word text, before its particle: the key of
// an index (A#1は) or an operand inside an arithmetic run.
std::size_t WordValueLength(const TSoraBase& base, const char* word_text);

}  // namespace sora
