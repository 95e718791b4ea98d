// ESora, the script error, with the collected error text and the formatted error line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "base/stack_guard.hpp"
#include "base/text_format.hpp"

namespace sora {

class TSoraBase;

// Every script error appends its message and CR LF to one collected text,
// which the error dialog shows: the whole chain of messages that led to a
// failure.
class ESora : public std::runtime_error {
 public:
  explicit ESora(const std::string& message);
  template <typename... Args>
  ESora(std::string_view format, const Args&... args) : ESora(Format(format, args...)) {}
};

// The stack is nearly used up by deep nesting.  Passed on unchanged by the
// handlers that add context to an error at every level, so that the message
// does not grow with the depth.
class EStackExhausted : public ESora {
 public:
  using ESora::ESora;
};

// Raises EStackExhausted with the stack-full message when the stack is
// nearly used up.
void RaiseStackExhausted(TSoraBase& base);
inline void CheckStackDepth(TSoraBase& base) {
  if (StackNearlyFull()) RaiseStackExhausted(base);
}

std::string& CollectedErrorText();

// "[エラー] file(line行目): message" with the file-name part of ScriptPath and
// the line of CurPos; also stores the line number in エラー行.
std::string FormatErrorLine(TSoraBase& base, std::string_view message);
// "[注　意] …", the same without touching エラー行.
std::string FormatCautionLine(TSoraBase& base, std::string_view message);

// Raises ESora carrying the formatted error line for a message.
[[noreturn]] void RaiseScriptError(TSoraBase& base, std::string_view message);
template <typename... Args>
[[noreturn]] void RaiseScriptError(TSoraBase& base, std::string_view format, const Args&... args) {
  RaiseScriptError(base, std::string_view(Format(format, args...)));
}

}  // namespace sora
