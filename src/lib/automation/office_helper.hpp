// OfficeHelper: the Python helper that drives LibreOffice for one office family, and its line protocol.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/piped_process.hpp"

namespace sora {

// A field of a protocol line: backslash escapes TAB, LF, CR and itself.
std::string EscapeField(std::string_view text);
std::string UnescapeField(std::string_view text);
// A line of escaped fields separated by TAB, and back.
std::string JoinFields(const std::vector<std::string>& fields);
std::vector<std::string> SplitFields(std::string_view line);

// The helper's answer: ok with the result fields, or a failure with its
// code ("missing", "nofile", …) and detail.  Fields are UTF-8.
struct OfficeReply {
  bool ok = false;
  std::vector<std::string> fields;
  std::string code;
  std::string detail;
};

// Where the helper script and its interpreter are: the environment's
// SORAMOKU_OFFICE_BRIDGE and SORAMOKU_OFFICE_PYTHON when set; else the
// script beside the running executable, then its installed place, run by
// the system's python3 (the one python3-uno extends).
std::string OfficeHelperScript();
std::string OfficeHelperPython();

// What is missing before documents of a kind ("calc", "writer") can be
// served: empty when nothing is, else the missing piece's name (UTF-8).
std::string OfficeMissingPiece(std::string_view kind);

class OfficeHelper {
 public:
  ~OfficeHelper() { Stop(); }

  bool Running() const { return process_.Running(); }
  // Starts the helper; false with a failure reply describing why.
  bool Start(OfficeReply& failure);
  // Sends one request and waits for its reply.  Nothing when the helper
  // gave no answer (gone, the time was up, or stop() said so); the helper
  // is then stopped, since its state is unknown.
  std::optional<OfficeReply> Call(const std::vector<std::string>& fields, const std::function<bool()>& stop);
  // Asks the helper to end its office and waits for it to go.
  void Stop();

 private:
  PipedProcess process_;
};

}  // namespace sora
