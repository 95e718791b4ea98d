// The shape of one command registration row and of a command family.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/exec/command_ids.hpp"

namespace sora {

class TfrmSora;

// A command handler takes its arguments from the argument stack of the
// interpreter and leaves its result in それ.
using CommandHandler = void (*)(TfrmSora&);

// One registration: the name as written (okurigana are stripped when it is
// registered), its argument template, its command id and its handler.  A row
// whose handler is null belongs to a family that is not built yet; calling it
// raises the "not implemented" script error instead of doing nothing.
struct CommandDef {
  std::string_view name;
  std::string_view argTemplate;
  CmdId id;
  CommandHandler handler;
};

// The commands of one family, registered together in row order.
struct CommandFamily {
  std::string_view title;
  std::span<const CommandDef> commands;
};

}  // namespace sora
