// Window messages sent to parts: the edit, list, combo and scroll messages a script may send, on the part's control.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/part_widget.hpp"

namespace sora {

class ClipboardService;

// The third value of a message: a number, or the value of a variable whose
// text the message reads (a string to add or set) or fills (a line or item
// asked for).
struct MessageArgument {
  std::int64_t number = 0;
  std::string* text = nullptr;  // null: the number is the argument
};

// Sends message to the control and returns its answer, or nullopt when the
// message is not one of those the runtime knows.  A known message a control
// of that kind does not handle answers 0, as the window would.
std::optional<std::int64_t> SendWindowMessage(PartWidget& control, ClipboardService& clipboard, std::uint32_t message,
                                              std::int64_t w, MessageArgument& l);

}  // namespace sora
