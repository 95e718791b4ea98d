// What the machine says about itself and its network: user, computer name, addresses of host names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sora {

// The signed-in user's name (Shift-JIS), at most 255 bytes.
std::string SignedInUserName();

// The machine's host name (Shift-JIS), at most 255 bytes.
std::string ComputerName();

// The first IPv4 address of a host name in dotted decimal, or nothing when
// the name cannot be resolved.
std::optional<std::string> FirstIpv4Address(std::string_view sjis_host);

}  // namespace sora
