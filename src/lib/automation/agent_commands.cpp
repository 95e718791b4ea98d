// Desktop agent commands: no agent character exists on this platform, so they fail with the family's message.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "lib/data/registry_store.hpp"

namespace sora {

namespace {

// The commands that need the agent control or a character: their arguments
// are still taken (and evaluated, as any command's are) before the command
// fails, so that none is left on the stack for the statement after it when
// errors are ignored.
template <int kArguments>
void cmd_unavailable(TfrmSora& f) {
  for (int i = 0; i < kArguments; ++i) PopArg(f);
  RaiseScriptError(f.Base(), msg::kAgentUnavailable);
}

// The commands that act only on a loaded character (unloading, quitting,
// waiting for its speech, reading its settings) do nothing without one, and
// no character is ever loaded here.
void cmd_without_character(TfrmSora&) {}

// Pitch and speed only shape the speech of a loaded character; the number
// is taken (and so evaluated) and nothing can use it.
void cmd_speech_setting(TfrmSora& f) { PopNumber(f); }

// The language id a script names: four names, else a decimal number, else
// Japanese.
long long LanguageIdOf(std::string_view text) {
  if (text == "日本語"_sj) return 1041;
  if (text == "英語"_sj) return 1033;
  if (text == "中国語"_sj) return 2052;
  if (text == "韓国語"_sj) return 1042;
  std::string_view digits = text;
  const bool negative = digits.starts_with('-');
  if (negative || digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 10) return 1041;
  long long id = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 1041;
    id = id * 10 + (c - '0');
  }
  if (negative) id = -id;
  return id >= -2147483648LL && id <= 2147483647LL ? id : 1041;
}

std::string HexId(long long id) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(static_cast<std::uint32_t>(id)));
  return text;
}

std::string LanguageName(const std::string& hex) {
  if (hex == "0411") return std::string("日本語"_sj);
  if (hex == "0409") return std::string("英語"_sj);
  if (hex == "0804") return std::string("中国語"_sj);
  if (hex == "0412") return std::string("韓国語"_sj);
  return Format(msg::kAgentLanguageIdName, hex);
}

// A language's speech component is installed when its class is registered
// under HKEY_CLASSES_ROOT with a default value.
bool LanguageInstalled(const std::string& hex) {
  const RegistryPath path{"CLSID", "{C348" + hex + "-A7F8-11D1-AA75-00C04FA34D72}"};
  bool installed = false;
  TRegistryStore(RegistryFolder(), *RegistryRootName(0)).Read([&](const TRegistryTree& tree) {
    if (const TRegistryKey* key = tree.Find(path))
      if (const RegistryValue* value = key->FindValue(""))
        installed = !value->data.empty();
  });
  return installed;
}

void cmd_set_language(TfrmSora& f) {
  const std::string hex = HexId(LanguageIdOf(PopArg(f)));
  if (!LanguageInstalled(hex)) RaiseScriptError(f.Base(), msg::kAgentLanguageMissing, LanguageName(hex));
  // The language exists; setting it needs a character, which cannot exist.
  RaiseScriptError(f.Base(), msg::kAgentUnavailable);
}

const CommandDef kRows[] = {
    {"エージェントマーリンを呼ぶ"_sj, ""_sj, CmdId::AgentCallMerlin, cmd_unavailable<0>},
    {"エージェント終了"_sj, ""_sj, CmdId::AgentQuit, cmd_without_character},
    {"エージェントロード"_sj, "?を,?で"_sj, CmdId::AgentLoad, cmd_unavailable<2>},
    {"エージェントアンロード"_sj, ""_sj, CmdId::AgentUnload, cmd_without_character},
    {"エージェント表示"_sj, ""_sj, CmdId::AgentShow, cmd_unavailable<0>},
    {"エージェント非表示"_sj, ""_sj, CmdId::AgentHide, cmd_unavailable<0>},
    {"エージェント動作"_sj, "?の"_sj, CmdId::AgentPlay, cmd_unavailable<1>},
    {"エージェント言う"_sj, "?と"_sj, CmdId::AgentSpeak, cmd_unavailable<1>},
    {"エージェント移動"_sj, "?へ"_sj, CmdId::AgentMove, cmd_unavailable<1>},
    {"エージェント言語変更"_sj, "?に"_sj, CmdId::AgentSetLanguage, cmd_set_language},
    {"エージェント止める"_sj, ""_sj, CmdId::AgentStop, cmd_unavailable<0>},
    {"エージェント待つ"_sj, ""_sj, CmdId::AgentWait, cmd_without_character},
    {"エージェントサイズ変更"_sj, "?に"_sj, CmdId::AgentSetSize, cmd_unavailable<1>},
    {"エージェントピッチ変更"_sj, "?に"_sj, CmdId::AgentSetPitch, cmd_speech_setting},
    {"エージェント速度変更"_sj, "?に"_sj, CmdId::AgentSetSpeed, cmd_speech_setting},
    {"エージェント情報取得"_sj, ""_sj, CmdId::AgentInfo, cmd_without_character},
};

}  // namespace

extern const CommandFamily kAgentFamily;
const CommandFamily kAgentFamily{"エージェント"_sj, kRows};

}  // namespace sora
