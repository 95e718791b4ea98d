// Registration of every built-in command and system variable, and the handler table.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/exec/command_def.hpp"

namespace sora {

class TfrmSora;

// Empties nothing itself: the caller clears the word table first.  Fills the
// handler table, registers the families' commands in order, then the system
// variables, then the mothership word "母艦", and keeps direct references to
// the words the interpreter reads often.  Registration clashes (a duplicate
// management number, a reserved name) are plain std::runtime_error.
void RegisterAll(TfrmSora& form, std::span<const CommandFamily* const> families);

// Consistency of the tables: every id has one handler among its rows, every
// template is well formed, no two names share a key after okurigana removal,
// every id below CmdId::Count is used.  Returns the problems found (empty
// when consistent).
std::vector<std::string> CheckCommandTables(std::span<const CommandFamily* const> families);

// The handler of commands whose family is not built yet.
void NotImplementedHandler(TfrmSora& form);

}  // namespace sora
