// Media command strings: splitting a command into words and running it on the named device.
#include "lib/media/mci_session.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/paths.hpp"
#include "base/stop_signal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "lib/files/file_system.hpp"
#include "lib/media/midi_length.hpp"

namespace sora {
namespace {

// 16 << 20 bytes is 16 MiB; only files smaller than that are read for their MIDI length.
constexpr std::uintmax_t kLargestMidiFile = 16 << 20;

// A command string that cannot run; the text is the reason.
struct MciFailure {
  std::string reason;
};

// Every failure leaves through this throw and is caught only at the end of Send, which turns it
// into a failed reply. With no arguments the format text is used as it stands.
template <typename... Args>
[[noreturn]] void Fail(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(args) == 0)
    throw MciFailure{std::string(format)};
  else
    throw MciFailure{Format(format, args...)};
}

// Lowers ASCII letters only; other bytes, including Shift-JIS, pass unchanged, so verbs,
// parameters and aliases match in any ASCII case.
std::string Lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

// Words separated by blanks; a word in double quotes may hold blanks.  Blank
// and quote bytes never occur inside a double-byte character.
std::vector<std::string> SplitWords(std::string_view command) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < command.size()) {
    const char c = command[pos];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++pos;
      continue;
    }
    if (c == '"') {
      // A quoted word ends at the next quote with no escapes; "" gives an empty word, and a
      // missing closing quote fails the whole command.
      const std::size_t end = command.find('"', pos + 1);
      if (end == std::string_view::npos) Fail(msg::kMciUnclosedQuote);
      words.emplace_back(command.substr(pos + 1, end - pos - 1));
      pos = end + 1;
      continue;
    }
    // An unquoted word runs to the next blank, so a quote inside it, as in ab"c, stays part of the
    // word.
    std::size_t end = pos;
    while (end < command.size() && command[end] != ' ' && command[end] != '\t' && command[end] != '\r' &&
           command[end] != '\n')
      ++end;
    words.emplace_back(command.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// Accepts digits only: "-5", "1.5" and "" all fail, while "1500" becomes 1500.0.
double Milliseconds(const std::string& word) {
  if (word.empty()) Fail(msg::kMciBadNumber, word);
  for (char c : word)
    if (c < '0' || c > '9') Fail(msg::kMciBadNumber, word);
  return std::stod(word);
}

// The parameter after words[i], or the failure that it is missing.
const std::string& ValueAfter(const std::vector<std::string>& words, std::size_t& i) {
  // Advances i onto the value so the caller's loop resumes after it: for "open x alias y" with i
  // at 2 it returns "y" and leaves i at 3.
  if (i + 1 >= words.size()) Fail(msg::kMciMissingValue, words[i]);
  return words[++i];
}

std::string_view ModeAnswer(PlayerMode mode) {
  switch (mode) {
    case PlayerMode::Playing: return "playing";
    case PlayerMode::Stopped: return "stopped";
    case PlayerMode::Paused: return "paused";
    case PlayerMode::Open: return "open";
    case PlayerMode::Seeking: return "seeking";
    case PlayerMode::Recording: return "recording";
    // NotReady falls through to the shared "not ready" answer below.
    case PlayerMode::NotReady: break;
  }
  return "not ready";
}

// Rounds to the nearest whole number: 1499.6 gives "1500".
std::string WholeNumber(double value) { return std::to_string(static_cast<long long>(std::llround(value))); }

bool KnownVerb(std::string_view verb) {
  for (std::string_view known : {"open", "play", "stop", "pause", "resume", "seek", "status", "set", "close"})
    if (verb == known) return true;
  return false;
}

}  // namespace

MciSession::Reply MciSession::Send(SoundOutput& sound, std::string_view command) {
  try {
    const std::vector<std::string> words = SplitWords(command);
    if (words.empty()) Fail(msg::kMciEmptyCommand);
    const std::string verb = Lower(words[0]);
    // The verb is checked before the device word, so an unknown verb is reported even when the
    // device is missing.
    if (!KnownVerb(verb)) Fail(msg::kMciUnknownCommand, words[0]);
    if (words.size() < 2) Fail(msg::kMciNoDevice);
    const std::string key = Lower(words[1]);

    if (verb == "open") {
      // The alias defaults to the lowercased file name; the device map is keyed by it, so later
      // commands name the device by that alias.
      std::string alias = key;
      for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string word = Lower(words[i]);
        if (word == "alias")
          alias = Lower(ValueAfter(words, i));
        else if (word == "type")
          ValueAfter(words, i);
        else if (word != "shareable" && word != "wait" && word != "notify")
          Fail(msg::kMciBadParameter, words[i]);
      }
      // Checked before opening, so a rejected alias never opens the file.
      if (devices_.contains(alias)) Fail(msg::kMciAliasInUse, alias);
      const std::string native = ToNativePath(words[1]);
      // IsFileNative follows links and rejects folders; the reason is formatted into the open
      // failure.
      if (!IsFileNative(native)) Fail(msg::kMciOpenFailed, words[1], Format(msg::kFileMissing, words[1]));
      Device device;
      try {
        device.stream = sound.OpenMedia(native);
      } catch (const std::runtime_error& error) {
        Fail(msg::kMciOpenFailed, words[1], error.what());
      }
      // The name as given is kept for later messages.
      device.file = words[1];
      // The mixer cannot tell the length of MIDI; the file itself can (MIDI
      // files are small: larger ones are not read).
      device.length = device.stream->Length();
      std::error_code error;
      // A negative length means the stream cannot tell it; file_size reports through error rather
      // than throwing, and a size error skips the MIDI read.
      if (device.length < 0 && std::filesystem::file_size(native, error) < kLargestMidiFile && !error)
        if (const std::optional<std::string> bytes = ReadFileBytes(native)) device.length = MidiFileLength(*bytes);
      devices_.emplace(alias, std::move(device));
      return {};
    }
    // Handled before the lookup: "all" closes every open device at once.
    if (verb == "close" && key == "all") {
      devices_.clear();
      return {};
    }
    const auto found = devices_.find(key);
    if (found == devices_.end()) Fail(msg::kMciDeviceNotOpen, words[1]);
    Device& device = found->second;
    MediaStream& stream = *device.stream;
    // A device that played to its end (or was silenced) has stopped.
    if (device.mode == PlayerMode::Playing && !stream.Sounding()) device.mode = PlayerMode::Stopped;

    if (verb == "close") {
      if (words.size() > 2 && Lower(words[2]) != "wait") Fail(msg::kMciBadParameter, words[2]);
      devices_.erase(found);
      return {};
    }
    if (verb == "play") {
      bool repeat = false;
      bool wait = false;
      for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string word = Lower(words[i]);
        // Each "from" seeks at once, so with several of them the last one wins.
        if (word == "from")
          stream.Seek(Milliseconds(ValueAfter(words, i)));
        else if (word == "repeat")
          repeat = true;
        else if (word == "wait")
          wait = true;
        else if (word != "notify")
          Fail(msg::kMciBadParameter, words[i]);
      }
      // Waiting for a sound that repeats would never end.
      if (wait && repeat) Fail(msg::kMciBadParameter, "wait");
      try {
        stream.Play(repeat);
      } catch (const std::runtime_error& error) {
        Fail(msg::kMciOpenFailed, device.file, error.what());
      }
      device.mode = PlayerMode::Playing;
      // A signal that asks the program to stop ends the wait as well.
      while (wait && stream.Sounding() && StopSignal() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // After a wait the mode is Stopped even when a signal cut the wait short.
      if (wait) device.mode = PlayerMode::Stopped;
      return {};
    }
    if (verb == "stop" || verb == "pause" || verb == "resume") {
      if (words.size() > 2 && Lower(words[2]) != "wait" && Lower(words[2]) != "notify") Fail(msg::kMciBadParameter, words[2]);
      // Resume acts only on a paused device; otherwise it succeeds and changes nothing.
      if (verb == "resume") {
        if (device.mode == PlayerMode::Paused) {
          stream.Play(false);
          device.mode = PlayerMode::Playing;
        }
        return {};
      }
      // Stop and pause both pause the stream; stop always sets Stopped, while pause sets Paused
      // only from Playing, so pausing a stopped device leaves it Stopped.
      stream.Pause();
      if (device.mode == PlayerMode::Playing || verb == "stop")
        device.mode = verb == "pause" ? PlayerMode::Paused : PlayerMode::Stopped;
      return {};
    }
    if (verb == "seek") {
      // Needs the four words "seek DEV to X".
      if (words.size() < 4 || Lower(words[2]) != "to") Fail(msg::kMciMissingValue, words.size() > 2 ? words[2] : "seek");
      const std::string target = Lower(words[3]);
      if (target == "start")
        stream.Seek(0);
      else if (target == "end")
        stream.Seek(std::max(device.length, 0.0));
      else
        stream.Seek(Milliseconds(words[3]));
      // Any seek leaves the device's mode Stopped.
      device.mode = PlayerMode::Stopped;
      return {};
    }
    if (verb == "status") {
      if (words.size() < 3) Fail(msg::kMciMissingValue, words[1]);
      const std::string item = Lower(words[2]);
      if (item == "mode") return {true, std::string(ModeAnswer(device.mode))};
      // An open device always answers "true".
      if (item == "ready") return {true, "true"};
      if (item == "position") return {true, WholeNumber(stream.Position())};
      if (item == "length") {
        // An unknown length fails instead of answering a negative number.
        if (device.length < 0) Fail(msg::kMciLengthUnknown);
        return {true, WholeNumber(device.length)};
      }
      Fail(msg::kMciBadParameter, words[2]);
    }
    // set DEV time format milliseconds
    if (words.size() < 5 || Lower(words[2]) != "time" || Lower(words[3]) != "format")
      Fail(msg::kMciBadParameter, words.size() > 2 ? words[2] : words[1]);
    const std::string format = Lower(words[4]);
    if (format != "milliseconds" && format != "ms") Fail(msg::kMciUnknownTimeFormat, words[4]);
    return {};
  } catch (const MciFailure& failure) {
    // Every MciFailure from the helpers, including converted runtime errors from opening and
    // playing, ends here as a failed reply with its reason.
    return {false, failure.reason};
  }
}

}  // namespace sora
