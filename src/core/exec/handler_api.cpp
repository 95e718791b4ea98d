// Handler-side helpers.
#include "core/exec/handler_api.hpp"

#include "core/exec/messages.hpp"

namespace sora {

// Both ends must be back quotes. "`a`" becomes "a" and "``" becomes empty, while "`" and "`a" are
// left unchanged.
void UnquoteNameInPlace(std::string& name) {
  if (name.size() >= 2 && name.front() == '`' && name.back() == '`') {
    name.pop_back();
    name.erase(0, 1);
  }
}

std::string UnquoteName(std::string name) {
  UnquoteNameInPlace(name);
  return name;
}

THashNode* PopVariable(TfrmSora& form, bool create) {
  TSoraBase& base = form.Base();
  // The item is taken raw and never evaluated, so the script names the variable rather than giving
  // its value.
  std::string name = base.ArgStack.Pop();
  UnquoteNameInPlace(name);
  if (THashNode* word = base.Words.FindScoped(name)) return word;
  if (!create) RaiseScriptError(base, msg::kPartNotFound, name);
  auto word = std::make_unique<THashNode>(name, std::string(), static_cast<std::int32_t>(base.ControlStack.Depth()), false);
  // The pointer is taken before word is moved into Words.Add, because the caller needs it after
  // ownership has passed.
  THashNode* raw = word.get();
  base.Words.Add(std::move(word));
  return raw;
}

}  // namespace sora
