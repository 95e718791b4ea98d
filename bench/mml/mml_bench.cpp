// Times the MML converter on a 2,000-note score in four parts: conversion and the MIDI file, best of 20 runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "lib/media/mml_to_midi.hpp"

namespace {

// Notes with accidentals, lengths, dots, ties, octave steps and now and then
// a tempo, velocity or instrument change, as written scores have them.
std::string Score(int notes, int parts) {
  std::mt19937 random(12345);
  auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  const char* letters = "cdefgab";
  const char* lengths[] = {"", "8", "16", "4.", "2", "8."};
  std::string mml;
  for (int part = 0; part < parts; ++part) {
    if (part > 0) mml += ";\n";
    mml += "t132 @" + std::to_string(part * 8) + " o4 l8 v100 q7 ";
    int octave = 4;
    for (int i = 0; i < notes / parts; ++i) {
      if (i % 64 == 0) mml += "v" + std::to_string(70 + pick(50)) + " ";
      const int step = pick(10);
      if (step == 0 && octave < 6) mml += '>', ++octave;
      if (step == 1 && octave > 2) mml += '<', --octave;
      mml += letters[pick(7)];
      if (pick(6) == 0) mml += '+';
      mml += lengths[pick(6)];
      if (pick(20) == 0) mml += "&";
      mml += ' ';
    }
  }
  return mml;
}

}  // namespace

int main() {
  const std::string mml = Score(2000, 4);
  double best = 1e9;
  std::size_t bytes = 0;
  for (int run = 0; run < 20; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::string midi = sora::WriteStandardMidi(sora::ConvertMml(mml));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    bytes = midi.size();
  }
  std::printf("MML of 2000 notes (%zu characters) to a %zu-byte MIDI file: %.3f ms (best of 20; budget 50 ms)\n",
              mml.size(), bytes, best);
  return best < 50 ? 0 : 1;
}
