// The FTP connection a program keeps from FTP接続 to FTP切断: one server, a remote working folder, transfer type.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/net/curl_transfer.hpp"

struct curl_slist;

namespace sora {

// Remote names are Shift-JIS on the script's side and UTF-8 on the wire.
// The remote working folder is kept here as an absolute path and every
// request names its folder absolutely, so no request depends on where an
// earlier one left the server.
class FtpClient {
 public:
  struct Login {
    std::string host;  // "name" or "name:port" (port 21 when none)
    std::string user;
    std::string password;
    bool passive = true;
  };

  FtpClient();
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  bool Connected() const { return handle_ != nullptr; }
  // Logs in and learns the folder the server starts in.
  TransferOutcome Connect(const Login& login, TransferWatch& watch);
  // Says goodbye (QUIT) and forgets the connection.
  void Disconnect();

  void SetBinary(bool binary) { binary_ = binary; }

  // A regular local file (native path) stored as the remote name.
  TransferOutcome Upload(const std::string& local_native, std::string_view remote, TransferWatch& watch);
  // The remote file into a new local file (native path); an existing local
  // file is never replaced and a failed transfer leaves nothing behind.
  TransferOutcome Download(std::string_view remote, const std::string& local_native, TransferWatch& watch);

  // Plain commands on a name relative to the working folder (or absolute).
  TransferOutcome Rename(std::string_view from, std::string_view to, TransferWatch& watch);
  TransferOutcome MakeFolder(std::string_view name, TransferWatch& watch);
  TransferOutcome RemoveFolder(std::string_view name, TransferWatch& watch);
  TransferOutcome DeleteFile(std::string_view name, TransferWatch& watch);
  TransferOutcome ChangeMode(long mode, std::string_view name, TransferWatch& watch);
  // Changes the working folder once the server has agreed it exists.
  TransferOutcome ChangeFolder(std::string_view name, TransferWatch& watch);
  TransferOutcome ParentFolder(TransferWatch& watch);

  // A listing (LIST or NLST with an optional argument) of the working
  // folder; the lines received, Shift-JIS, without line ends, even when the
  // listing failed part way.
  std::vector<std::string> List(bool names_only, std::string_view argument, TransferWatch& watch,
                                TransferOutcome* outcome = nullptr);

  // The working folder, absolute, UTF-8.
  const std::string& WorkingFolder() const { return folder_; }

 private:
  TransferOutcome Perform(const std::string& url, TransferWatch& watch);
  TransferOutcome SendCommands(std::vector<std::string> commands, TransferWatch& watch);
  // The absolute remote path of a name (UTF-8), "." and ".." resolved.
  std::string Resolve(std::string_view sjis_name) const;
  std::string FolderUrl(const std::string& folder) const;
  std::string FileUrl(const std::string& path) const;
  void Reset();

  CURL* handle_ = nullptr;
  std::string origin_;  // "ftp://host:port"
  std::string folder_ = "/";
  bool binary_ = true;
};

}  // namespace sora
