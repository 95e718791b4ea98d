// Command-line scanning.
#include "host/command_line.hpp"

#include <algorithm>

namespace sora {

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
      std::string level = arguments[++i];
      // Lower-cased byte by byte: only ASCII letters change.
      for (char& c : level)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (level == "low") options.security_level = 0;
      else if (level == "mid") options.security_level = 1;
      else if (level == "high") options.security_level = 2;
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
