// Japanese encodings: guessing the encoding of a text and converting between Shift-JIS, EUC-JP and JIS.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// Encoding codes as scripts see them.
enum KanjiCode : int {
  kCodeAscii = 0,     // nothing decided: plain ASCII
  kCodeBinary = 1,
  kCodeJis = 2,       // ISO-2022-JP with ESC $ B
  kCodeJisOld = 3,    // ISO-2022-JP with the older ESC $ @
  kCodeEuc = 4,
  kCodeSjis = 5,
  kCodeEucOrSjis = 6,  // could be either
};

// Guesses the encoding from the byte patterns of the text.
int DetectKanjiCode(std::string_view text);

// Converts from one encoding to another (JIS output uses ESC $ B and ESC ( J).
// The text comes back unchanged when the source is undecided, binary or
// equal to the target, when the target is not JIS, EUC-JP or Shift-JIS, and
// between the two JIS forms.  A character the target cannot hold becomes 〓.
std::string ConvertKanjiCode(std::string_view text, int from, int to);

}  // namespace sora
