// The command-line grammar: start file and options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sora {

struct StartOptions {
  std::optional<std::string> start_file;  // first argument not beginning with "-"
  std::optional<std::string> runtime_file;
  std::optional<std::string> resource_file;
  bool debug = false;
  bool line_stop = false;
  std::int32_t security_level = -1;
};

// Scans arguments 1.. (argument 0 is the executable).  Options are compared
// exactly; one that takes a value consumes the next argument.
void ScanArguments(const std::vector<std::string>& arguments, StartOptions& options);

// Removes every "-console" and answers whether there was one; it is taken
// out before anything else looks at the arguments.
bool TakeConsoleOption(std::vector<std::string>& arguments);

}  // namespace sora
