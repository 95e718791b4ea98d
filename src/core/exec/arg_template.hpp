// Argument templates of commands: "?を,?に" split into slot particles.
#pragma once

#include <string_view>
#include <vector>

namespace sora {

// The particles of a template's slots, in the order the handler takes them.
// A slot is trimmed and loses one leading "?"; "?" alone is the empty
// particle that accepts anything.  An empty template has no slots.
std::vector<std::string_view> SlotParticles(std::string_view argTemplate);
// The same into a caller's list (no allocation once it has grown).
void SlotParticlesInto(std::string_view argTemplate, std::vector<std::string_view>& particles);

// False when a template has an empty slot (",," or a trailing ",").
bool IsWellFormedTemplate(std::string_view argTemplate);

}  // namespace sora
