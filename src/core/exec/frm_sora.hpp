// TfrmSora: the main window as the interpreter sees it — state, platform, handler table, results.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/eval/eval_context.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/part_access.hpp"
#include "core/words/sora_base.hpp"
#include "platform/platform.hpp"

namespace sora {

// Owns the interpreter state; a base class so that it exists before the
// EvalContext that refers to it.
struct TSoraBaseOwner {
  std::unique_ptr<TSoraBase> state = std::make_unique<TSoraBase>();
};

// Evaluation reaches the interpreter through the EvalContext hooks this
// class implements.
class TfrmSora final : private TSoraBaseOwner, public EvalContext {
 public:
  explicit TfrmSora(Platform& platform);
  ~TfrmSora() override;

  Platform& GetPlatform() { return platform_; }

  void RunCommandWord(THashNode& word) override;
  void RunLabelAsValue(THashNode& word) override;
  void CallFunctionWord(THashNode& word) override;
  std::string PartValue(THashNode& part) override;
  std::string PartProperty(THashNode& part, std::string_view property) override;
  void SetPartValue(THashNode& part, std::string_view value) override;
  void SetPartProperty(THashNode& part, std::string_view property, std::string_view value_text) override;
  void PassLineBreak(const char*& pos) override;

  // それ receives a command's result with its type tag.
  void SetResult(std::string value, std::string_view tag);
  // The same with a copy of value (an each loop's item).
  void CopyResult(std::string_view value, std::string_view tag);

  // The handler for a command id (never null: families not built yet get
  // the not-implemented handler).
  CommandHandler HandlerOf(CmdId id) const { return Handlers[static_cast<std::size_t>(id)]; }

  std::vector<CommandHandler> Handlers;
  const THashNode* RunningCommand = nullptr;  // the command being dispatched
  bool CloseRequested = false;
  // The script timer in the platform's event loop (0: not running).  The
  // window owns it: it is cancelled when the window goes.
  EventLoop::TimerId ScriptTimer = 0;
  int ExitStatus = 0;
  // The part model, installed at start-up (null: parts are not available).
  PartAccess* Parts = nullptr;

 private:
  Platform& platform_;
};

}  // namespace sora
