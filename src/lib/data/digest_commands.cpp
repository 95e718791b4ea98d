// Encoding and digest commands: Base64, MD5 and CRC values, password encryption and scrambled files.
#include <stdexcept>
#include <string>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/security_policy.hpp"
#include "core/exec/messages.hpp"
#include "base/base64.hpp"
#include "lib/data/checksums.hpp"
#include "lib/data/password_cipher.hpp"
#include "lib/data/scrambled_file.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/file_system.hpp"

namespace sora {

namespace {

// Commands that take one byte string and give a text or a number.
template <std::string (*Transform)(std::string_view)>
void cmd_text_of(TfrmSora& form) {
  SetTextResult(form, Transform(PopArg(form)));
}

template <typename Checksum, Checksum (*Compute)(std::string_view)>
void cmd_checksum_of(TfrmSora& form) {
  SetNumberResult(form, static_cast<long double>(Compute(PopArg(form))));
}

// 暗号化 and 復号化: the text (or encrypted bytes), then the password.  The
// empty password is hashed like any other, so what it encrypts can be
// decrypted again.
template <bool Encrypt>
void cmd_password_cipher(TfrmSora& form) {
  const std::string password = PopArg(form);
  const std::string input = PopArg(form);
  const auto output = Encrypt ? EncryptWithPassword(input, password) : DecryptWithPassword(input, password);
  if (!output) throw std::runtime_error(Format(msg::kCipherServiceFailed, RunningCommandName(form)));
  SetTextResult(form, *output);
}

void cmd_save_scrambled(TfrmSora& form) {
  const std::string file = PopArg(form);
  const std::string text = PopArg(form);
  if (SecurityCheck(form, file, Format(msg::kConfirmSaveEncrypted, file))) return;  // refused
  std::string bytes;
  try {
    bytes = PackScrambledText(text);
  } catch (const std::exception&) {
    RaiseScriptError(form.Base(), msg::kScrambleFailed, RunningCommandName(form));
  }
  if (!ReplaceFileAtomically(ToNativePath(file), bytes)) RaiseScriptError(form.Base(), msg::kFileAccessFailed, file);
}

// The variable is created when missing; when it was left out, the text
// goes to それ.
void cmd_load_scrambled(TfrmSora& form) {
  const std::string file = PopArg(form);
  THashNode* target = nullptr;
  if (form.Base().ArgOmitted) {
    PopRaw(form);
  } else {
    target = PopVariable(form, true);
  }
  ReadFailure failure = ReadFailure::None;
  const auto bytes = ReadFileBytes(ToNativePath(file), &failure);
  if (failure == ReadFailure::NotRegularFile) RaiseScriptError(form.Base(), msg::kFileNotRegular, file);
  const auto text = bytes ? UnpackScrambledText(*bytes) : std::nullopt;
  if (!text) RaiseScriptError(form.Base(), msg::kFileAccessFailed, file);
  if (!target || target == form.Base().ResultWord) {
    SetTextResult(form, *text);
  } else {
    target->SetValue(*text);
    target->TypeTag = "s";
  }
}

const CommandDef kRows[] = {
    {"BASE64エンコード"_sj, "?を"_sj, CmdId::Base64Encode, cmd_text_of<Base64Encode>},
    {"BASE64デコード"_sj, "?を"_sj, CmdId::Base64Decode, cmd_text_of<Base64Decode>},
    {"MD5取得"_sj, "?の"_sj, CmdId::Md5, cmd_text_of<Md5Hex>},
    {"CRC16取得"_sj, "?の"_sj, CmdId::Crc16, cmd_checksum_of<std::uint16_t, Crc16Arc>},
    {"CRC32取得"_sj, "?の"_sj, CmdId::Crc32, cmd_checksum_of<std::uint32_t, Crc32>},
    {"暗号化"_sj, "?を,?で"_sj, CmdId::Encrypt, cmd_password_cipher<true>},
    {"復号化"_sj, "?を,?で"_sj, CmdId::Decrypt, cmd_password_cipher<false>},
    {"暗号化して保存"_sj, "?を,?へ"_sj, CmdId::SaveEncrypted, cmd_save_scrambled},
    {"暗号解除して読込"_sj, "?に,?を"_sj, CmdId::LoadDecrypted, cmd_load_scrambled},
};

}  // namespace

extern const CommandFamily kDigestFamily;
const CommandFamily kDigestFamily{"符号化と暗号"_sj, kRows};

}  // namespace sora
