// Sending one composed mail message over SMTP, SMTPS or SMTP with STARTTLS.
#pragma once

#include <string>
#include <vector>

#include "lib/net/curl_transfer.hpp"

namespace sora {

struct MailServer {
  std::string host;  // UTF-8
  long port = 0;
  std::string user;
  std::string password;
  bool authenticate = false;  // AUTH LOGIN (SMTP) or APOP (POP3)
};

// The port decides the security: 465 is SMTPS (TLS from the start), 587
// requires STARTTLS, any other port is plain SMTP.  Certificates are
// verified against the system store.
TransferOutcome SendMailMessage(const MailServer& server, const std::string& from,
                                const std::vector<std::string>& recipients, const std::string& message,
                                TransferWatch& watch);

}  // namespace sora
