// PartAccess: how evaluation and commands reach the part model, which lives above this layer.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class TfrmSora;
class THashNode;

// The part model installs itself here at start-up; without it, reading or
// setting a part raises the "not available" error.
class PartAccess {
 public:
  virtual ~PartAccess() = default;
  // The part's own value (a part word read without a property); sets the
  // form's LastType.
  virtual std::string Value(TfrmSora& form, THashNode& part) = 0;
  virtual void SetValue(TfrmSora& form, THashNode& part, std::string_view value) = 0;
  // A property read by name (unevaluated); sets the form's LastType.
  virtual std::string Property(TfrmSora& form, THashNode& part, std::string_view property) = 0;
  // A property set from the value text as written (evaluated as needed).
  virtual void SetProperty(TfrmSora& form, THashNode& part, std::string_view property,
                           std::string_view value_text) = 0;
  // The running code has ended (待機): destroyed parts may now be released.
  virtual void EnterWaiting(TfrmSora& form) = 0;
};

}  // namespace sora
