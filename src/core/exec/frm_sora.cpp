// TfrmSora.
#include "core/exec/frm_sora.hpp"

#include "core/words/value.hpp"

namespace sora {

TfrmSora::TfrmSora(Platform& platform) : EvalContext(*state), platform_(platform) {}

TfrmSora::~TfrmSora() {
  // The timer callback captures this form, so a pending timer is cancelled before the form goes.
  if (ScriptTimer != 0) platform_.Events().CancelTimer(ScriptTimer);
}

// LastType is tagged even when there is no result word; SetResult moves the value in, whereas
// CopyResult copies it.
void TfrmSora::SetResult(std::string value, std::string_view tag) {
  if (THashNode* result = Base().ResultWord) {
    result->SetValue(std::move(value));
    SetTag(result->TypeTag, tag);
  }
  SetTag(LastType, tag);
}

void TfrmSora::CopyResult(std::string_view value, std::string_view tag) {
  if (THashNode* result = Base().ResultWord) {
    result->CopyValue(value);
    SetTag(result->TypeTag, tag);
  }
  SetTag(LastType, tag);
}

}  // namespace sora
