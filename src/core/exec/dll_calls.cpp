// Calling functions of shared libraries with the platform's C calling convention through libffi.
#include "core/exec/dll_calls.hpp"

#include <dlfcn.h>
#include <ffi.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "base/paths.hpp"
#include "base/text_format.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {

namespace {

// A signature that is empty or "P" passes every argument as text, and takes at most this many of
// them.
constexpr std::size_t kMaxTextArguments = 5;

std::string LowerAscii(std::string_view text) {
  // Only ASCII letters are lowered, so multibyte Shift-JIS bytes are left as they are.
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// An argument text as a number, truncated toward zero.
long double TruncatedNumber(const std::string& text) { return std::trunc(StrToValue(text)); }

[[noreturn]] void RaiseRange() { throw std::range_error("Range check error"); }

// One converted argument: the storage libffi reads from.
union ArgumentValue {
  std::uint16_t word;
  std::uint32_t dword;
  std::int32_t integer;
  const char* text;
};

ffi_type* FfiType(char letter) {
  switch (letter) {
    case 'w': return &ffi_type_uint16;
    case 'd': return &ffi_type_uint32;
    case 'i':
    case 'b': return &ffi_type_sint32;
    case 'p': return &ffi_type_pointer;
    default: return &ffi_type_void;
  }
}

// Each numeric letter is range-checked after truncation, so "70000" as 'w' raises the range error
// rather than wrapping.
ArgumentValue Convert(char letter, const std::string& text) {
  ArgumentValue value{};
  const long double number = letter == 'p' ? 0 : TruncatedNumber(text);
  switch (letter) {
    case 'w':
      if (number < 0 || number > 65535) RaiseRange();
      value.word = static_cast<std::uint16_t>(number);
      break;
    case 'd':
      if (number < 0 || number > 4294967295.0L) RaiseRange();
      value.dword = static_cast<std::uint32_t>(number);
      break;
    case 'i':
      if (number < -2147483648.0L || number > 2147483647.0L) RaiseRange();
      value.integer = static_cast<std::int32_t>(number);
      break;
    // A bool argument is passed as 0 when false and as -1 for any other number.
    case 'b': value.integer = number == 0 ? 0 : -1; break;
    // The pointer points into the caller's text, which lives in texts for the whole call.
    case 'p': value.text = text.c_str(); break;
    default: break;
  }
  return value;
}

// The raw return is narrowed to the declared width, so an 'i' result of 0xFFFFFFFF reads as -1.
std::string ResultText(char letter, const ffi_arg& raw) {
  switch (letter) {
    case 'i':
    case 'b': return std::to_string(static_cast<std::int32_t>(raw));
    case 'd': return std::to_string(static_cast<std::uint32_t>(raw));
    case 'w': return std::to_string(static_cast<std::uint16_t>(raw));
    case 'p': {
      const auto* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(raw));
      // A pointer result is copied into a string at once, and null gives an empty text.
      return text ? std::string(text) : std::string();
    }
    default: return {};
  }
}

// The call itself: parameter letters with their argument texts, the return
// letter; the result converted to text.
std::string CallWithLetters(void* entry, char return_letter, std::string_view letters,
                            const std::vector<std::string>& texts) {
  std::vector<ffi_type*> types;
  std::vector<ArgumentValue> values;
  values.reserve(letters.size());
  std::size_t next_text = 0;
  for (const char letter : letters) {
    // Letters with no FFI type, such as 'v', take no argument and do not use up a text.
    if (FfiType(letter) == &ffi_type_void) continue;  // takes no argument
    types.push_back(FfiType(letter));
    values.push_back(Convert(letter, texts[next_text++]));
  }
  std::vector<void*> pointers;
  // libffi reads each argument from the start of its union, where every member is laid out.
  for (ArgumentValue& value : values) pointers.push_back(&value);
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), FfiType(return_letter),
                   types.data()) != FFI_OK)
    throw std::runtime_error("ffi_prep_cif");
  ffi_arg result = 0;
  // The result buffer is a full ffi_arg because libffi widens small integer returns to that size.
  ffi_call(&cif, reinterpret_cast<void (*)()>(entry), &result, pointers.data());
  return ResultText(return_letter, result);
}

}  // namespace

DllModules::~DllModules() {
  for (void* handle : handles_) dlclose(handle);
}

void* DllModules::Open(const std::string& sjis_name) {
  const std::string native = ToNativePath(sjis_name);
  void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  // The ".dll" check ignores case, but the fallback name keeps it, e.g. "/x/User32.DLL" becomes
  // "/x/libUser32.so".
  if (!handle && LowerAscii(native).ends_with(".dll")) {
    const std::string stem = native.substr(0, native.size() - 4);
    const std::size_t slash = stem.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : stem.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? stem : stem.substr(slash + 1);
    handle = dlopen((folder + "lib" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  // Only opened handles are kept, and each is closed once by the destructor.
  if (handle) handles_.push_back(handle);
  return handle;
}

std::string DllTypeLetter(std::string_view type_word) {
  const std::string lower = LowerAscii(type_word);
  if (lower == "void") return "v";
  if (lower == "char*") return "p";
  if (lower == "word") return "w";
  if (lower == "dword") return "d";
  if (lower == "bool") return "b";
  if (lower == "int") return "i";
  return {};
}

void CallDllWord(TfrmSora& form, THashNode& word) {
  TSoraBase& base = form.Base();
  std::size_t count = 0;
  for (const char c : word.Template)
    if (c == '?') ++count;
  // The last argument lies on top.
  std::vector<std::string> texts(count);
  // Popping from the last index down puts the arguments back in declaration order.
  for (std::size_t k = count; k-- > 0;) texts[k] = PopArg(form);
  const std::string& signature = word.Value();
  try {
    // An empty signature returns an int tagged "e", while "P" returns a text tagged "s".
    if (signature.empty() || signature == "P") {
      if (count > kMaxTextArguments) RaiseScriptError(base, msg::kDllBadDefinition, word.Name);
      const std::string letters(count, 'p');
      const std::string result = CallWithLetters(word.Ref.entry, signature.empty() ? 'i' : 'p', letters, texts);
      form.SetResult(result, signature.empty() ? "e" : "s");
      return;
    }
    if (signature.front() != '=') RaiseScriptError(base, msg::kDllBadDefinition, word.Name);
    // After "=", the first letter is the return type and the rest are the parameters, e.g. "=ipd"
    // returns int and takes a pointer and a dword.
    const std::string_view letters = std::string_view(signature).substr(1);
    const char return_letter = letters.empty() ? 'v' : letters.front();
    const std::string_view parameters = letters.empty() ? letters : letters.substr(1);
    std::size_t needed = 0;
    for (const char letter : parameters)
      if (FfiType(letter) != &ffi_type_void) ++needed;
    // Declared parameters beyond the bound arguments are rejected before the call; extra arguments
    // are left unused.
    if (needed > texts.size()) RaiseScriptError(base, msg::kDllBadDefinition, word.Name);
    const std::string result = CallWithLetters(word.Ref.entry, return_letter, parameters, texts);
    form.SetResult(result, return_letter == 'p' ? "s" : "e");
  } catch (const ESora&) {
    throw;
  } catch (const std::exception& error) {
    RaiseScriptError(base, std::string(Format(msg::kDllCallFailed, word.Name)) + error.what());
  }
}

}  // namespace sora
