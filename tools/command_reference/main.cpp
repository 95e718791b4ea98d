// Build-time tool: writes the command reference from the live registration tables.
// usage: sora_command_reference DESCRIPTIONS.tsv OUTPUT.md
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "base/encoding.hpp"
#include "core/exec/system_variable_table.hpp"
#include "host/command_families.hpp"
#include "host/command_reference.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << (argc > 0 ? argv[0] : "sora_command_reference") << " DESCRIPTIONS.tsv OUTPUT.md\n";
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::stringstream text;
  text << input.rdbuf();
  const sora::CommandDescriptions descriptions = sora::ParseCommandDescriptions(text.str());

  // A description of a name that is no longer registered is left over from
  // a rename: say so, so that it is moved to the new name.
  std::set<std::string, std::less<>> registered;
  for (const sora::CommandFamily* family : sora::AllCommandFamilies())
    for (const sora::CommandDef& row : family->commands) registered.insert(sora::SjisToUtf8(row.name));
  for (const auto& [name, description] : descriptions)
    if (!registered.contains(name)) std::cerr << argv[1] << ": warning: no command is named " << name << "\n";

  const std::string reference =
      sora::WriteCommandReference(sora::AllCommandFamilies(), sora::kSystemVariables, descriptions);
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output << reference;
  if (!output.flush()) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
