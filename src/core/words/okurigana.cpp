// Okurigana stripping for command and label names.
#include "core/words/okurigana.hpp"

#include <array>
#include <functional>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"

namespace sora {
namespace {

// Hiragana from あ (0x82A0) up to 0x833E; the small ぁ at 0x829F is not one.
bool IsKana(unsigned char lead, unsigned char trail) {
  const unsigned code = lead * 256u + trail;
  return code >= 0x82A0 && code <= 0x833E;
}

bool IsKanaAt(std::string_view name, std::size_t i) {
  return i + 1 < name.size() && IsKana(static_cast<unsigned char>(name[i]), static_cast<unsigned char>(name[i + 1]));
}

bool IsSentenceParticle(std::string_view run) {
  static constexpr std::string_view kParticles[] = {"は"_sj, "が"_sj,   "を"_sj,   "に"_sj,     "へ"_sj, "で"_sj,
                                                    "と"_sj, "の"_sj,   "から"_sj, "まで"_sj, "として"_sj};
  for (std::string_view particle : kParticles)
    if (run == particle) return true;
  return false;
}

}  // namespace

std::string ParticleKeptStem(std::string_view name) {
  if (const auto nul = name.find('\0'); nul != std::string_view::npos) name = name.substr(0, nul);
  std::string result;
  result.reserve(name.size());
  bool after_kanji = false;
  std::size_t i = 0;
  while (i < name.size()) {
    const auto lead = static_cast<unsigned char>(name[i]);
    if (!IsLeadByte(lead) || i + 1 >= name.size()) {
      result += name[i++];
      continue;
    }
    if (!IsKanaAt(name, i) || !after_kanji) {
      after_kanji = !IsKanaAt(name, i);
      result.append(name, i, 2);
      i += 2;
      continue;
    }
    const std::size_t start = i;
    while (IsKanaAt(name, i)) i += 2;
    const std::string_view run = name.substr(start, i - start);
    if (i < name.size() && IsSentenceParticle(run)) result += run;
    after_kanji = false;
  }
  if (result.empty()) result.assign(name);
  return result;
}

std::string StripOkurigana(std::string_view name) {
  std::string result;
  StripOkuriganaInto(name, result);
  return result;
}

void StripOkuriganaInto(std::string_view name, std::string& result) {
  if (const auto nul = name.find('\0'); nul != std::string_view::npos) name = name.substr(0, nul);
  // The stem is never longer than the name: it is written in place through a
  // pointer, without a capacity check per byte.
  result.resize(name.size());
  char* out = result.data();
  bool after_kanji = false;
  std::size_t i = 0;
  while (i < name.size()) {
    const auto lead = static_cast<unsigned char>(name[i]);
    if (!IsLeadByte(lead) || i + 1 >= name.size()) {
      *out++ = name[i++];
      continue;
    }
    const auto trail = static_cast<unsigned char>(name[i + 1]);
    if (!IsKana(lead, trail) || !after_kanji) {
      *out++ = name[i];
      *out++ = name[i + 1];
      after_kanji = !IsKana(lead, trail);
      i += 2;
      continue;
    }
    // Skip this kana and every kana right after it.
    while (i + 1 < name.size() && IsLeadByte(name[i]) &&
           IsKana(static_cast<unsigned char>(name[i]), static_cast<unsigned char>(name[i + 1])))
      i += 2;
    after_kanji = false;
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  if (result.empty()) result.assign(name);
}

const std::string* StemIfChanged(std::string_view name) {
  // The same few names are looked up again and again as statements repeat,
  // so recent stems are remembered, one per slot of a small table.
  // An empty slot already holds the right answer for the empty name.
  struct Remembered {
    std::string name;
    std::string stem;
    bool changed = false;
  };
  thread_local std::array<Remembered, 256> remembered;
  Remembered& slot = remembered[std::hash<std::string_view>{}(name) % remembered.size()];
  if (slot.name != name) {
    slot.name.assign(name);
    StripOkuriganaInto(name, slot.stem);
    slot.changed = slot.stem != name;
  }
  return slot.changed ? &slot.stem : nullptr;
}

}  // namespace sora
