// DLL commands: declaring functions of shared libraries as commands of the script.
#include <memory>

#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/dll_calls.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/half_width.hpp"
#include "core/words/script_error.hpp"

#include <dlfcn.h>

namespace sora {

namespace {

// Names, function texts and templates are folded to half-width; library paths are passed on as
// popped.
std::string Folded(const std::string& text) { return TConvToHalf::ToHalfText(text); }

// Loads the library, finds the function and adds the word; a word of the
// same name is replaced.
void AddDllWord(TfrmSora& f, const std::string& library, const std::string& function, const std::string& name,
                const std::string& argTemplate, const std::string& signature) {
  TSoraBase& base = f.Base();
  // A library that cannot be opened is reported by its path as given; a missing function is
  // reported together with its library.
  void* handle = base.Library.Get<DllModules>().Open(library);
  if (!handle) RaiseScriptError(base, msg::kDllNotFound, library);
  void* entry = dlsym(handle, function.c_str());
  if (!entry) RaiseScriptError(base, msg::kDllFunctionNotFound, library, function);
  WordRef ref;
  ref.entry = entry;
  // The word's text is the library in double quotes followed by the function, e.g. "a.so" and f
  // give "\"a.so\"f".
  base.Words.Add(std::make_unique<THashNode>(name, signature, argTemplate, "\"" + library + "\"" + function,
                                             kDllWord, 0, ref, false));
}

// DLL宣言 and 文字型DLL宣言: the function text may carry the template in
// parentheses after the name.
template <bool kTextResult>
void cmd_declare_dll(TfrmSora& f) {
  // Arguments come off the stack last slot first: the name (で), then the function (を), then the
  // library (の).
  const std::string name = Folded(PopArg(f));
  std::string function = Folded(PopArg(f));
  const std::string library = PopArg(f);
  std::string argTemplate;
  // "f(?を,?に)" gives function f and template "?を,?に"; without a closing ")" the rest after "("
  // becomes the template as it is.
  if (const std::size_t open = function.find('('); open != std::string::npos) {
    argTemplate = function.substr(open + 1);
    if (!argTemplate.empty() && argTemplate.back() == ')') argTemplate.pop_back();
    function.erase(open);
  }
  // Only the text-result form gets the signature "P"; the other form's signature is empty.
  AddDllWord(f, library, function, name, argTemplate, kTextResult ? "P" : "");
}

void cmd_use_dll(TfrmSora& f) {
  // Popped in reverse of "?の,?を,?の,?として": name, template, declaration, library.
  const std::string name = Folded(PopArg(f));
  const std::string argTemplate = Folded(PopArg(f));
  const std::string declaration = Folded(PopArg(f));
  const std::string library = PopArg(f);
  std::string head = declaration;
  std::string parameters;
  if (const std::size_t open = declaration.find('('); open != std::string::npos) {
    head = declaration.substr(0, open);
    std::string list = declaration.substr(open + 1);
    if (!list.empty() && list.back() == ')') list.pop_back();
    std::size_t start = 0;
    // Each comma piece has its blanks removed before it becomes a type letter. Because start may
    // equal the size, "()" or a trailing comma still passes one empty piece to DllTypeLetter.
    while (start <= list.size()) {
      std::size_t end = list.find(',', start);
      if (end == std::string::npos) end = list.size();
      std::string piece = list.substr(start, end - start);
      std::erase(piece, ' ');
      parameters += DllTypeLetter(piece);
      start = end + 1;
    }
  }
  std::string return_letter = "v";
  std::string function = head;
  // "int f" gives the return letter of "int" and function f. A head with no blank keeps return
  // letter "v" and is the function name as written.
  if (const std::size_t blank = head.find(' '); blank != std::string::npos) {
    return_letter = DllTypeLetter(head.substr(0, blank));
    function = head.substr(blank + 1);
    std::erase(function, ' ');
  }
  // The template's "?" count must equal the number of parameter letters other than "v", or an
  // argument error is raised.
  std::size_t marks = 0;
  for (const char c : argTemplate)
    if (c == '?') ++marks;
  std::size_t needed = 0;
  for (const char letter : parameters)
    if (letter != 'v') ++needed;
  if (marks != needed) RaiseScriptError(f.Base(), msg::kArgumentError, RunningCommandName(f));
  AddDllWord(f, library, function, name, argTemplate, "=" + return_letter + parameters);
}

const CommandDef kRows[] = {
    {"DLLを利用"_sj, "?の,?を,?の,?として"_sj, CmdId::UseDll, cmd_use_dll},
    {"DLL宣言"_sj, "?の,?を,?で"_sj, CmdId::DeclareDll, cmd_declare_dll<false>},
    {"文字型DLL宣言"_sj, "?の,?を,?で"_sj, CmdId::DeclareTextDll, cmd_declare_dll<true>},
};

}  // namespace

// The extern declaration gives this namespace-scope const external linkage, which a const would
// otherwise lack.
extern const CommandFamily kDllFamily;
const CommandFamily kDllFamily{"DLL"_sj, kRows};

}  // namespace sora
