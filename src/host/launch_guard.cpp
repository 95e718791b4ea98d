// The security question before a program starts, and the level handed to it.
#include "host/launch_guard.hpp"

#include "base/text_format.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "host/command_line.hpp"

namespace sora {

bool LaunchRefused(TfrmSora& form, std::string_view program) {
  return SecurityCheck(form, "*", Format(msg::kConfirmLaunch, program));
}

std::vector<std::string> LaunchEnvironment(TfrmSora& form) {
  return {std::string(kSecurityLevelVariable) + "=" + std::string(SecurityLevelName(form.Base().SecurityLevel))};
}

}  // namespace sora
