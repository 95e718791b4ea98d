// Command-line scanning.
#include "host/command_line.hpp"

#include <algorithm>
#include <cstdlib>

namespace sora {

std::int32_t SecurityLevelOfName(std::string_view name) {
  std::string level(name);
  // Lower-cased byte by byte: only ASCII letters change.
  for (char& c : level)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (level == "low") return 0;
  if (level == "mid") return 1;
  if (level == "high") return 2;
  return -1;
}

std::string_view SecurityLevelName(std::int32_t level) {
  if (level == 0) return "low";
  if (level == 2) return "high";
  return "mid";
}

std::int32_t InheritedSecurityLevel() {
  const char* value = std::getenv(kSecurityLevelVariable);
  return value ? SecurityLevelOfName(value) : -1;
}

void ScanArguments(const std::vector<std::string>& arguments, StartOptions& options) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.empty() || argument[0] != '-') {
      if (!options.start_file) options.start_file = argument;
      continue;
    }
    const bool has_value = i + 1 < arguments.size();
    if (argument == "-debug") {
      options.debug = true;
    } else if (argument == "-linestop") {
      options.line_stop = true;
    } else if (argument == "-runtime" && has_value) {
      options.runtime_file = arguments[++i];
      options.start_file = *options.runtime_file;
    } else if (argument == "-resource" && has_value) {
      options.resource_file = arguments[++i];
    } else if (argument == "-security" && has_value) {
      if (const std::int32_t level = SecurityLevelOfName(arguments[++i]); level >= 0) options.security_level = level;
    }
  }
}

bool TakeConsoleOption(std::vector<std::string>& arguments) {
  const auto end = std::remove(arguments.begin(), arguments.end(), std::string("-console"));
  const bool found = end != arguments.end();
  arguments.erase(end, arguments.end());
  return found;
}

}  // namespace sora
