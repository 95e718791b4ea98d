// Argument template parsing.
#include "core/exec/arg_template.hpp"

namespace sora {
namespace {

// Strips only spaces and tabs, from both ends. The result views the caller's characters, so it is
// valid only while that text lives.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

void RawSlotsInto(std::string_view argTemplate, std::vector<std::string_view>& slots) {
  slots.clear();
  // A blank template gives no slots at all, rather than one empty slot.
  if (TrimBlanks(argTemplate).empty()) return;
  for (;;) {
    const std::size_t comma = argTemplate.find(',');
    // With no comma left, substr takes the rest. So "?を,?に" gives "?を" then "?に", and a trailing
    // comma leaves a final empty slot.
    slots.push_back(TrimBlanks(argTemplate.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    argTemplate.remove_prefix(comma + 1);
  }
}

std::vector<std::string_view> RawSlots(std::string_view argTemplate) {
  std::vector<std::string_view> slots;
  RawSlotsInto(argTemplate, slots);
  return slots;
}

}  // namespace

void SlotParticlesInto(std::string_view argTemplate, std::vector<std::string_view>& particles) {
  RawSlotsInto(argTemplate, particles);
  for (std::string_view& slot : particles)
    if (slot.starts_with('?')) slot.remove_prefix(1);
}

std::vector<std::string_view> SlotParticles(std::string_view argTemplate) {
  std::vector<std::string_view> particles;
  SlotParticlesInto(argTemplate, particles);
  return particles;
}

bool IsWellFormedTemplate(std::string_view argTemplate) {
  // An empty template has no slots, so it passes.
  for (std::string_view slot : RawSlots(argTemplate))
    if (slot.empty()) return false;
  return true;
}

}  // namespace sora
