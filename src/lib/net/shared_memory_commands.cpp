// 共有保存 and 共有読込: short texts kept in named shared-memory blocks for other programs to read.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "lib/net/ipc_commands.hpp"
#include "platform/posix/shared_block.hpp"

namespace sora {

namespace {

// The blocks this program has written: they stay mapped until it ends, so
// that other programs can read them meanwhile.  Blocks it made itself lose
// their names when it ends, as a block goes once its last user is gone;
// a block that another program made is left to that program.
struct SharedBlocks {
  SharedBlocks() = default;
  SharedBlocks(const SharedBlocks&) = delete;
  SharedBlocks& operator=(const SharedBlocks&) = delete;
  ~SharedBlocks() {
    for (auto& [name, block] : kept)
      if (block->Created()) block->Unlink();
  }
  std::vector<std::pair<std::string, std::unique_ptr<SharedBlock>>> kept;
};

SharedBlock& KeptBlock(TfrmSora& form, const std::string& name) {
  SharedBlocks& blocks = form.Base().Library.Get<SharedBlocks>();
  for (auto& [kept_name, block] : blocks.kept)
    if (kept_name == name) return *block;
  auto block = std::make_unique<SharedBlock>(name);
  if (!block->IsOpen()) RaiseScriptError(form.Base(), msg::kSharedCannotOpen, name);
  blocks.kept.emplace_back(name, std::move(block));
  return *blocks.kept.back().second;
}

}  // namespace

// The first 256 bytes of それ, or all of it and a NUL when it is shorter.
void CmdSharedSave(TfrmSora& form) {
  const std::string name = PopArg(form);
  const THashNode* result = form.Base().ResultWord;
  const std::string text = result ? result->GetValue() : std::string();
  SharedBlock& block = KeptBlock(form, name);
  const std::size_t count = std::min(text.size(), kSharedBlockSize);
  std::memcpy(block.Bytes(), text.data(), count);
  if (count < kSharedBlockSize) block.Bytes()[count] = '\0';
}

// それ = the block's text up to its first NUL; the type tag is guessed
// from the text, as for a value read from a file.
void CmdSharedLoad(TfrmSora& form) {
  const std::string name = PopArg(form);
  std::string text;
  {
    SharedBlock block(name);
    if (!block.IsOpen()) RaiseScriptError(form.Base(), msg::kSharedCannotOpen, name);
    text.assign(block.Bytes(), strnlen(block.Bytes(), kSharedBlockSize));
    // A block made only for this reading goes again with it.
    if (block.Created()) block.Unlink();
  }
  form.SetResult(std::move(text), "s");
  if (THashNode* result = form.Base().ResultWord) {
    result->GuessTypeTag();
    SetTag(form.LastType, result->TypeTag);
  }
}

}  // namespace sora
