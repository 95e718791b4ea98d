// A POP3 (or POP3S) session over libcurl: counting, retrieving and deleting the waiting messages.
#pragma once

#include <string>

#include "lib/net/curl_transfer.hpp"
#include "lib/net/smtp_client.hpp"

namespace sora {

// One session for the whole command: the connection opens with the first
// request and stays open, and QUIT (which makes the server remove the
// messages marked for deletion) is sent when the session dies.  Port 995 is
// POP3S; any other port is plain POP3.  authenticate selects APOP.
class Pop3Session {
 public:
  Pop3Session(const MailServer& server, TransferWatch& watch);
  ~Pop3Session();
  Pop3Session(const Pop3Session&) = delete;
  Pop3Session& operator=(const Pop3Session&) = delete;

  TransferOutcome Count(int& count);
  TransferOutcome Retrieve(int number, std::string& raw);
  TransferOutcome MarkDeleted(int number);

 private:
  TransferOutcome Run(const std::string& path, const char* command, std::string* answer);

  CURL* handle_;
  std::string base_url_;
  TransferWatch& watch_;
};

}  // namespace sora
