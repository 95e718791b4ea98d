// ESora and the error-line formatter.
#include "core/words/script_error.hpp"

#include "base/paths.hpp"
#include "core/exec/messages.hpp"
#include "core/words/preparation.hpp"
#include "core/words/sora_base.hpp"

namespace sora {

std::string& CollectedErrorText() {
  static std::string text;
  return text;
}

ESora::ESora(const std::string& message) : std::runtime_error(message) {
  CollectedErrorText() += message;
  CollectedErrorText() += "\r\n";
}

std::string FormatErrorLine(TSoraBase& base, std::string_view message) {
  const int line = LineOf(base, base.CurPos);
  if (base.ErrorLineWord) base.ErrorLineWord->SetValue(std::to_string(line));
  return Format(msg::kErrorLine, FileNameOf(base.ScriptPath), line, message);
}

std::string FormatCautionLine(TSoraBase& base, std::string_view message) {
  const int line = LineOf(base, base.CurPos);
  return Format(msg::kCautionLine, FileNameOf(base.ScriptPath), line, message);
}

void RaiseStackExhausted(TSoraBase& base) {
  // Without a position (a function label being entered) the error could not
  // name its line; the next check, a few calls deeper, does.
  if (base.CurPos != nullptr) throw EStackExhausted(FormatErrorLine(base, msg::kStackFull));
}

void RaiseScriptError(TSoraBase& base, std::string_view message) {
  throw ESora(FormatErrorLine(base, message));
}

}  // namespace sora
