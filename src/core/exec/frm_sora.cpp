// TfrmSora.
#include "core/exec/frm_sora.hpp"

namespace sora {

TfrmSora::TfrmSora(Platform& platform) : EvalContext(*state), platform_(platform) {}

TfrmSora::~TfrmSora() {
  if (ScriptTimer != 0) platform_.Events().CancelTimer(ScriptTimer);
}

void TfrmSora::SetResult(std::string value, std::string_view tag) {
  if (THashNode* result = Base().ResultWord) {
    result->SetValue(std::move(value));
    result->TypeTag = tag;
  }
  LastType = tag;
}

}  // namespace sora
