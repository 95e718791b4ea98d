// Fixtures for the file commands and the security policy: a scratch folder, a scripted platform, a command runner.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/paths.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/registry.hpp"
#include "core/words/value.hpp"
#include "host/command_families.hpp"
#include "lib/files/file_handles.hpp"
#include "platform/headless/headless_event_loop.hpp"
#include "platform/platform.hpp"

namespace sora::files_test {

// A fresh folder under the temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sora-files-XXXXXX").string();
    root_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFolder() {
    std::error_code error;
    // Read-only files and folders made by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                                   error);
    std::filesystem::remove_all(root_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Native path of a relative name inside the folder ("" for the folder).
  std::string Native(const std::string& relative = "") const {
    return relative.empty() ? root_ + "/" : root_ + "/" + relative;
  }
  // The same as the script sees it (Shift-JIS).
  std::string Sjis(const std::string& relative = "") const { return FromNativePath(Native(relative)); }

  void Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = Native(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::optional<std::string> Read(const std::string& relative) const {
    std::ifstream file(Native(relative), std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Native(relative)); }
  bool Exists(const std::string& relative) const {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(Native(relative), error));
  }

 private:
  std::string root_;
};

// Runs a test with another current folder and puts the old one back.
class CurrentFolderGuard {
 public:
  explicit CurrentFolderGuard(const std::string& folder) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) old_ = cwd;
    EXPECT_EQ(chdir(folder.c_str()), 0);
  }
  ~CurrentFolderGuard() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_;
  }
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

 private:
  std::string old_;
};

// Sets an environment variable for the life of the object.
class EnvironmentGuard {
 public:
  EnvironmentGuard(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvironmentGuard() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Dialogs that record what they were asked and answer from a queue; an
// empty queue is a dialog closed without a choice.
class ScriptedDialogs final : public DialogService {
 public:
  void MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) override {
    messages.push_back({std::string(text), std::string(caption), icon});
  }
  ErrorChoice ErrorDialog(std::string_view, bool) override { return ErrorChoice::Quit; }
  std::optional<std::string> ChooseButton(const DialogFrame&, std::string_view prompt,
                                          std::span<const std::string> captions) override {
    prompts.emplace_back(prompt);
    offered.assign(captions.begin(), captions.end());
    if (answers.empty()) return std::nullopt;
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }

  struct Shown {
    std::string text;
    std::string caption;
    MessageIcon icon;
  };
  std::vector<Shown> messages;
  std::vector<std::string> prompts;
  std::vector<std::string> offered;
  std::deque<std::string> answers;
};

class FixedDesktop final : public DesktopInfo {
 public:
  int ScreenWidth() override { return 1024; }
  int ScreenHeight() override { return 768; }
  std::uint32_t SystemColor(int) override { return 0; }
  std::string FolderPath(SpecialFolder folder) override {
    if (folder == SpecialFolder::Documents) return "/home/user/Documents/";
    return {};
  }
  std::string OsName() override { return "Linux"; }
};

class ScriptedPlatform final : public Platform {
 public:
  DialogService& Dialogs() override { return dialogs; }
  DesktopInfo& Desktop() override { return desktop; }
  EventLoop& Events() override { return events; }
  bool IsHeadless() const override { return true; }

  ScriptedDialogs dialogs;
  FixedDesktop desktop;
  HeadlessEventLoop events;
};

// An interpreter with every command registered, on the scripted platform.
// Commands are run the way dispatch runs them once binding is done: the
// arguments lie on the stack, first slot lowest.
class CommandRunner {
 public:
  CommandRunner() : form_(platform_) { RegisterAll(form_, AllCommandFamilies()); }
  CommandRunner(const CommandRunner&) = delete;
  CommandRunner& operator=(const CommandRunner&) = delete;

  TfrmSora& Form() { return form_; }
  TSoraBase& Base() { return form_.Base(); }
  ScriptedDialogs& Dialogs() { return platform_.dialogs; }

  // Arguments are token texts: Text() for literals, bare names for words.
  void Run(std::string_view name, const std::vector<std::string>& tokens) {
    THashNode* word = Base().Words.Find(name, true);
    ASSERT_NE(word, nullptr) << "no command";
    ASSERT_EQ(word->Kind, kCommandWord);
    for (const std::string& token : tokens) Base().ArgStack.Push(token);
    Base().ArgOmitted = false;
    form_.RunningCommand = word;
    form_.HandlerOf(static_cast<CmdId>(word->Number))(form_);
    EXPECT_TRUE(Base().ArgStack.Empty()) << "arguments left on the stack";
  }
  // The message of the script error a command raises (empty when none).
  std::string ErrorOf(std::string_view name, const std::vector<std::string>& tokens) {
    try {
      Run(name, tokens);
    } catch (const std::exception& error) {
      Base().ArgStack.Clear();
      return error.what();
    }
    return {};
  }

  std::string Result() { return Base().ResultWord->Value(); }
  std::string ResultTag() { return Base().ResultWord->TypeTag; }
  std::string ValueOf(std::string_view variable) {
    THashNode* word = Base().Words.FindScoped(variable);
    return word ? word->Value() : std::string("<missing>");
  }

 private:
  ScriptedPlatform platform_;
  TfrmSora form_;
};

// A Shift-JIS literal ("…"_sj) as a string, for joining paths.
inline bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The name messages give a command: its word's name, okurigana removed.
inline std::string CommandName(CommandRunner& runner, std::string_view command) {
  return runner.Base().Words.Find(command, true)->Name;
}

inline std::string Sj(std::string_view text) { return std::string(text); }

// A literal token that evaluates to exactly this text.
inline std::string Text(std::string_view text) { return QuoteLiteral(text); }

}  // namespace sora::files_test
