// The list of every built-in command family, in registration order.
#pragma once

#include <span>

#include "core/exec/command_def.hpp"

namespace sora {

// Every command family, ordered by where its first command stands in the
// registration order; the registry registers the rows family by family.
std::span<const CommandFamily* const> AllCommandFamilies();

}  // namespace sora
