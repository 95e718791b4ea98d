// The playing time of a standard MIDI file, read from its tracks and tempo changes.
#pragma once

#include <string_view>

namespace sora {

// Milliseconds from the start to the end of the longest track, following
// every tempo change (120 quarter notes a minute until the first); -1 when
// the bytes are not a standard MIDI file.
double MidiFileLength(std::string_view bytes);

}  // namespace sora
