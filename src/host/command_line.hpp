// The command-line grammar: start file and options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The environment variable through which a runtime started by a script
// inherits the security level: "low", "mid" or "high".
inline constexpr const char* kSecurityLevelVariable = "SORAMOKU_SECURITY";

// The level a word names: "low", "mid" or "high" in any ASCII letter case;
// -1 for any other word.
std::int32_t SecurityLevelOfName(std::string_view name);
// The word for a level ("mid" for anything but low and high).
std::string_view SecurityLevelName(std::int32_t level);

// The inherited level from the environment, or -1 when none is set.
std::int32_t InheritedSecurityLevel();

// Scans arguments 1.. (argument 0 is the executable).  Options are compared
// exactly; one that takes a value consumes the next argument.
void ScanArguments(const std::vector<std::string>& arguments, StartOptions& options);

// Removes every "-console" and answers whether there was one; it is taken
// out before anything else looks at the arguments.
bool TakeConsoleOption(std::vector<std::string>& arguments);

}  // namespace sora
