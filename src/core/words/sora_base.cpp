// TSoraBase.
#include "core/words/sora_base.hpp"

#include <unistd.h>

#include "base/sjis_literal.hpp"

namespace sora {

TSoraBase::TSoraBase() : CaseSelector(kNoCaseSelector) {}

TSoraBase::~TSoraBase() {
  // Temporary files the program made are removed; a failure is ignored.
  for (const std::string& path : TempFiles) unlink(path.c_str());
}

const std::string& TSoraBase::KeepText(std::string prepared) {
  PreparedTexts.push_back(std::make_unique<const std::string>(std::move(prepared)));
  return *PreparedTexts.back();
}

}  // namespace sora
