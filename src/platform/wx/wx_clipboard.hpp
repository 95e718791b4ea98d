// WxClipboard: clipboard text through the desktop's clipboard.
#pragma once

#include "platform/platform.hpp"

namespace sora {

// Text put here stays on the desktop's clipboard while the program runs
// (X11 keeps it with its owner, so it goes when the program ends).
class WxClipboard final : public ClipboardService {
 public:
  void SetText(std::string_view text) override;
  std::string Text() override;
};

}  // namespace sora
