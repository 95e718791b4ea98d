// What the machine says about itself and its network: user, computer name, addresses of host names.
#include "lib/net/network_info.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "base/encoding.hpp"

namespace sora {
namespace {

constexpr std::size_t kMaxNameBytes = 255;

std::string Limited(std::string name) {
  if (name.size() > kMaxNameBytes) name.resize(kMaxNameBytes);
  return name;
}

}  // namespace

std::string SignedInUserName() {
  // The password database names the user even without a login terminal;
  // $USER serves where the uid has no entry (some containers).
  if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) return Limited(Utf8ToSjis(entry->pw_name));
  if (const char* user = std::getenv("USER")) return Limited(Utf8ToSjis(user));
  return std::string();
}

std::string ComputerName() {
  char name[kMaxNameBytes + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return Limited(Utf8ToSjis(name));
}

std::optional<std::string> FirstIpv4Address(std::string_view sjis_host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(SjisToUtf8(sjis_host).c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
  char text[INET_ADDRSTRLEN] = {};
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
  freeaddrinfo(found);
  if (!ok) return std::nullopt;
  return std::string(text);
}

}  // namespace sora
