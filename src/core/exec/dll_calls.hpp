// Functions of shared libraries declared by scripts: loading, the typed signatures, and calls through libffi.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sora {

class TfrmSora;
class THashNode;

// The shared libraries the declarations loaded, kept in the interpreter
// state (one entry per declaration) and closed when it dies.
class DllModules {
 public:
  DllModules() = default;
  ~DllModules();
  DllModules(const DllModules&) = delete;
  DllModules& operator=(const DllModules&) = delete;

  // Opens a library by name or path; a name ending in ".dll" is tried as
  // written and then as "lib<name>.so".  nullptr when none opens.
  void* Open(const std::string& sjis_name);

 private:
  std::vector<void*> handles_;
};

// The type letter of a C type word (void, char*, word, dword, bool, int,
// compared in lower case); empty for any other word.
std::string DllTypeLetter(std::string_view type_word);

// Calls a DLL-function word whose arguments are bound on the stack and
// leaves its result in それ.
void CallDllWord(TfrmSora& form, THashNode& word);

}  // namespace sora
