// Sound commands: playing wave and media files, the player's state, media command strings, the beep and MML music.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "lib/files/file_search.hpp"
#include "lib/files/file_system.hpp"
#include "lib/media/mci_session.hpp"
#include "lib/media/media_player.hpp"
#include "lib/media/mml_to_midi.hpp"

namespace sora {

namespace {

constexpr std::string_view kRepeatVariable = "演奏繰り返し"_sj;
constexpr std::string_view kMmlMidiName = "~soramoku_with_rukano_play.mid";

// What the family keeps for the run: the main window's player and the
// devices of command strings.  The player goes first, so its stream is
// released while the mixer still exists.
struct SoundState {
  MciSession mci;
  MediaPlayer player;
};

SoundState& State(TfrmSora& f) { return f.Base().Library.Get<SoundState>(); }
SoundOutput& Sound(TfrmSora& f) { return f.GetPlatform().Sound(); }

THashNode* RepeatWord(TfrmSora& f) { return f.Base().Words.Find(kRepeatVariable); }
std::string RepeatSetting(TfrmSora& f) {
  const THashNode* word = RepeatWord(f);
  return word ? word->GetValue() : std::string("0");
}

bool HasWaveExtension(std::string_view path) {
  if (path.size() < 4) return false;
  std::string tail(path.substr(path.size() - 4));
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".wav";
}

// 演奏 and the commands that end in it.  Wave files go to the wave channel
// and leave the player alone; everything else replaces the player's file.
// The two paths read 演奏繰り返し differently on purpose: any value but "0"
// loops a wave sound, only "1" repeats media.
void PlayFile(TfrmSora& f, std::string_view name) {
  std::string path = ResolvePackedName(f, name);
  if (path.empty()) path = SearchFile(f, name);
  const std::string native = ToNativePath(path);
  if (!IsFileNative(native)) RaiseScriptError(f.Base(), msg::kFileMissing, path);
  const std::string repeat = RepeatSetting(f);
  if (HasWaveExtension(path)) return Sound(f).PlayWave(native, repeat != "0");
  try {
    State(f).player.Start(Sound(f), path, native, repeat == "1");
  } catch (const ESora&) {
    throw;
  } catch (const std::runtime_error& error) {
    RaiseScriptError(f.Base(), error.what());
  }
}

void cmd_play(TfrmSora& f) { PlayFile(f, PopArg(f)); }

// 演奏繰り返し is put back even when playing fails.
void cmd_play_repeat(TfrmSora& f) {
  const std::string name = PopArg(f);
  THashNode* word = RepeatWord(f);
  if (!word) return PlayFile(f, name);
  struct Restore {
    THashNode* word;
    std::string value;
    ~Restore() { word->SetValue(std::move(value)); }
  } restore{word, word->GetValue()};
  word->SetValue("1");
  PlayFile(f, name);
}

void cmd_stop_playing(TfrmSora& f) {
  MediaPlayer& player = State(f).player;
  if (player.Mode() == PlayerMode::Playing)
    player.Rewind();
  else
    Sound(f).StopWaves();
  player.Close();
}

void cmd_play_state(TfrmSora& f) {
  std::string_view word = msg::kPlayStateNotReady;
  switch (State(f).player.Mode()) {
    case PlayerMode::Stopped: word = msg::kPlayStateStopped; break;
    case PlayerMode::Playing: word = msg::kPlayStatePlaying; break;
    case PlayerMode::Recording: word = msg::kPlayStateRecording; break;
    case PlayerMode::Seeking: word = msg::kPlayStateSeeking; break;
    case PlayerMode::Paused: word = msg::kPlayStatePaused; break;
    case PlayerMode::Open: word = msg::kPlayStateOpen; break;
    case PlayerMode::NotReady: break;
  }
  SetTextResult(f, std::string(word));
}

// Failures of a command string are answers, not script errors.
void cmd_send_mci(TfrmSora& f) {
  const std::string command = PopArg(f);
  MciSession::Reply reply = State(f).mci.Send(Sound(f), command);
  SetTextResult(f, reply.ok ? std::move(reply.text) : std::string(msg::kMciErrorPrefix) + reply.text);
}

void cmd_beep(TfrmSora& f) { Sound(f).Beep(); }

// The MIDI file has a fixed name in the shared temporary folder, so it is
// written under a fresh name and renamed into place: the rename replaces
// whatever stands there (a link another user planted included) instead of
// writing through it, and fails on a file that belongs to someone else.
bool WriteMidiFile(const std::string& native, std::string_view bytes) {
  std::string temporary = native + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  bool written = true;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) done += static_cast<std::size_t>(count);
  }
  written = close(fd) == 0 && written;
  if (written && rename(temporary.c_str(), native.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

void cmd_play_mml(TfrmSora& f) {
  const std::string mml = PopArg(f);
  std::string midi;
  try {
    midi = WriteStandardMidi(ConvertMml(mml));
  } catch (const MmlError& error) {
    RaiseScriptError(f.Base(), msg::kMmlFailed, error.what());
  }
  const std::string folder = f.GetPlatform().Desktop().FolderPath(SpecialFolder::Temp);
  const std::string native = folder + std::string(kMmlMidiName);
  const std::string path = FromNativePath(native);
  if (!WriteMidiFile(native, midi)) RaiseScriptError(f.Base(), msg::kMmlFailed, Format(msg::kMmlMidiUnwritable, path));
  std::vector<std::string>& temporary = f.Base().TempFiles;
  if (std::find(temporary.begin(), temporary.end(), native) == temporary.end()) temporary.push_back(native);
  PlayFile(f, path);
}

const CommandDef kRows[] = {
    {"演奏"_sj, "?を"_sj, CmdId::Play, cmd_play},
    {"繰り返し演奏"_sj, "?を"_sj, CmdId::PlayRepeat, cmd_play_repeat},
    {"演奏停止"_sj, ""_sj, CmdId::StopPlaying, cmd_stop_playing},
    {"演奏状態"_sj, ""_sj, CmdId::PlayState, cmd_play_state},
    {"MCI送信"_sj, "?を"_sj, CmdId::SendMci, cmd_send_mci},
    {"BEEP"_sj, ""_sj, CmdId::Beep, cmd_beep},
    {"MML演奏"_sj, "?を"_sj, CmdId::PlayMml, cmd_play_mml},
};

}  // namespace

extern const CommandFamily kSoundFamily;
const CommandFamily kSoundFamily{"演奏"_sj, kRows};

}  // namespace sora
