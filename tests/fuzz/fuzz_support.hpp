// What several fuzz targets share: a quiet platform and a fully registered
// interpreter that can do no harm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/exec/frm_sora.hpp"
#include "platform/platform.hpp"

namespace sora::fuzz {

// Message boxes are dropped, the error dialog answers "quit", and every
// question a script asks fails as it does without a terminal.
class QuietDialogs final : public DialogService {
 public:
  void MessageBox(std::string_view, std::string_view, MessageIcon) override {}
  ErrorChoice ErrorDialog(std::string_view, bool) override { return ErrorChoice::Quit; }
};

class QuietPlatform final : public Platform {
 public:
  DialogService& Dialogs() override { return dialogs_; }
  DesktopInfo& Desktop() override { return headless_->Desktop(); }
  EventLoop& Events() override { return headless_->Events(); }
  bool IsHeadless() const override { return true; }

 private:
  QuietDialogs dialogs_;
  std::unique_ptr<Platform> headless_ = CreateHeadlessPlatform();
};

// An interpreter with every word registered, the highest security level (no
// file is written, nothing is started), 言う silent, 待つ not sleeping, and
// runs cut off after a fixed number of tokens.
class Sandbox {
 public:
  Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  TfrmSora& Form() { return form_; }
  TSoraBase& Base() { return form_.Base(); }

 private:
  QuietPlatform platform_;
  TfrmSora form_{platform_};
};

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at its first NUL byte: two texts for the targets that
// take a pattern and a subject.  Without a NUL the second is empty.
std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view input);

}  // namespace sora::fuzz
