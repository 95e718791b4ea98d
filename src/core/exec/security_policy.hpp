// The security policy: one process-wide level, the policy file, and the check every guarded command makes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sora {

class TfrmSora;
class TSoraBase;

// Values of TSoraBase::SecurityLevel.
enum SecurityLevelValue : std::int32_t {
  kSecurityUnset = -1,  // the first check loads the policy file
  kSecurityLow = 0,     // everything allowed (except touching the policy file)
  kSecurityMid = 1,     // outside the program's folder, or "*": ask the user
  kSecurityHigh = 2,    // every guarded operation refused silently
};

// The policy file's name; a path whose file-name part equals it in any
// letter case can never be changed by a guarded command.
inline constexpr std::string_view kSecurityPolicyFileName = "SECURITY.INI";

// The level a policy value selects: its first letter, upper-cased, "H" high,
// "L" low; anything else (and empty) mid.
std::int32_t SecurityLevelFromPolicyValue(std::string_view value);

// Sets the level from "SECURITY.INI": the copy beside the program (section =
// the program's file name) wins over the copy beside the runtime (section =
// the program path exactly as given on the command line).  No file, no
// section or no key gives mid.
void LoadSecurityPolicy(TSoraBase& base);

// The level in force: the policy file is loaded first while it is unset.
// For commands that consult the level directly (nothing written at high).
std::int32_t EffectiveSecurityLevel(TSoraBase& base);

// True when the file-name part of a Shift-JIS path is "SECURITY.INI" in any
// letter case.
bool IsSecurityPolicyFile(std::string_view path);

// Asks the policy whether a guarded operation on path may run; message is
// the confirmation shown at the mid level.  Returns true when the operation
// is refused: the caller then does nothing and reports nothing.  Pass "*"
// for operations that touch no single file (it always counts as outside).
bool SecurityCheck(TfrmSora& form, std::string_view path, std::string_view message);

// The same for an operation that changes several paths at once (a move
// writes its destination as well as removing its source): refused when any
// path is the policy file, confirmed once when any path lies outside.
// Operations that remove or move whole folders name them in trees as well:
// the operation is refused, with the policy file's warning, when one of
// them holds the policy file at any depth.
bool SecurityCheckPaths(TfrmSora& form, std::span<const std::string> paths, std::string_view message,
                        std::span<const std::string> trees = {});

// True when a Shift-JIS path is the policy file or a folder holding one at
// any depth (links inside the folder are not followed).
bool HoldsPolicyFile(std::string_view path);

// The warning a command shows when it leaves the policy file alone.
void WarnPolicyFileProtected(TfrmSora& form);

// True when a Shift-JIS path lies inside the program's folder, judged where
// the file system takes it: a relative name against the current folder,
// "." and ".." and symbolic links (dangling ones too) resolved, letter case
// significant as on the file system.  A program without a folder counts
// every path as inside.
bool IsInsideProgramFolder(const TSoraBase& base, std::string_view path);

}  // namespace sora
