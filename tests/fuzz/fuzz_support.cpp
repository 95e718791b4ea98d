#include "fuzz_support.hpp"

#include "core/exec/handler_api.hpp"
#include "core/exec/registry.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/script_error.hpp"
#include "host/command_families.hpp"

namespace sora::fuzz {
namespace {

// Enough for every loop of a corpus script, small enough that a runaway
// loop ends in well under a second.
constexpr std::size_t kStepBudget = 20000;

void DropArgument(TfrmSora& form) { PopArg(form); }

}  // namespace

Sandbox::Sandbox() {
  TSoraBase& base = form_.Base();
  base.ScriptPath = "fuzz.smk";
  base.SecurityLevel = kSecurityHigh;
  base.StepBudget = kStepBudget;
  CollectedErrorText().clear();
  RegisterAll(form_, AllCommandFamilies());
  form_.Handlers[static_cast<std::size_t>(CmdId::Say)] = DropArgument;
  form_.Handlers[static_cast<std::size_t>(CmdId::Wait)] = DropArgument;
}

std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view input) {
  const std::size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return {input, {}};
  return {input.substr(0, nul), input.substr(nul + 1)};
}

}  // namespace sora::fuzz
