// The FTP connection a program keeps from FTP接続 to FTP切断, on one libcurl handle.
#include "lib/net/ftp_client.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/encoding.hpp"
#include "lib/files/file_system.hpp"

namespace sora {
namespace {

// Size of the stdio buffer that Download gives the temporary file. It must stay alive until that
// file is closed.
constexpr std::size_t kWriteBufferSize = 1024 * 1024;

// Returning the full size tells libcurl that every byte of the listing was taken.
size_t AppendText(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// A short write gives libcurl fewer bytes than it offered, which makes it end the transfer with a
// write error.
size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(target)) * size;
}

size_t ReadFromFile(char* data, size_t size, size_t count, void* source) {
  return std::fread(data, size, count, static_cast<std::FILE*>(source));
}

// A failure found before any request. ok, stopped, certificateFailed and notConnected stay false;
// only the message is set.
TransferOutcome Refused(const char* why) {
  TransferOutcome outcome;
  outcome.message = why;
  return outcome;
}

// A name that would end the command line early could smuggle in a command
// of its own.
bool SafeOnTheWire(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

// Like FormEncode, but it keeps '-', '.', '_', '~' and '/' so that path separators survive, and a
// blank becomes %20, not '+': "/a b" gives "/a%20b".
std::string EncodePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

// The new file's permissions as any program's new file would have them.
void GiveUsualMode(int fd) {
  // umask can only be read by setting it, so it is set to 0 and put back at once. With mask 022
  // the file gets 0644 instead of mkstemp's 0600.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
}

// Moves the finished temporary file to its name unless that name exists.
bool PlaceWithoutReplacing(const std::string& temporary, const std::string& target) {
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Any other failure, such as EEXIST when the target appeared meanwhile, is final. Only a missing
  // or unsupported no-replace flag falls back to the link.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a hard link refuses an
  // existing name just the same.
  if (link(temporary.c_str(), target.c_str()) != 0) return false;
  // After the link the data has two names; removing the temporary one leaves only the target.
  unlink(temporary.c_str());
  return true;
}

}  // namespace

// The global setup has to be done before curl_easy_init in Connect.
FtpClient::FtpClient() { EnsureCurlReady(); }

FtpClient::~FtpClient() { Disconnect(); }

// Leaves handle_ null and the folder at the root. Connect starts from this state, and a failed
// Connect returns to it.
void FtpClient::Reset() {
  if (handle_) curl_easy_cleanup(handle_);
  handle_ = nullptr;
  folder_ = "/";
}

void FtpClient::Disconnect() { Reset(); }

TransferOutcome FtpClient::Connect(const Login& login, TransferWatch& watch) {
  Reset();
  // Checked before a handle exists, so a refused login leaves the client disconnected.
  if (!SafeOnTheWire(login.host) || !SafeOnTheWire(login.user) || !SafeOnTheWire(login.password))
    return Refused("line break in the host, user or password");
  handle_ = curl_easy_init();
  if (!handle_) return Refused("out of memory");
  const std::string host = SjisToUtf8(login.host);
  // A port may be given after the host name; a bare IPv6 address is put in
  // brackets.
  const bool ipv6 = host.find(':') != host.rfind(':');
  origin_ = "ftp://" + (ipv6 && host.front() != '[' ? "[" + host + "]" : host);
  curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(handle_, CURLOPT_USERNAME, SjisToUtf8(login.user).c_str());
  curl_easy_setopt(handle_, CURLOPT_PASSWORD, SjisToUtf8(login.password).c_str());
  // For libcurl a null FTPPORT means passive mode, and "-" asks for active mode on the default
  // address.
  curl_easy_setopt(handle_, CURLOPT_FTPPORT, login.passive ? nullptr : "-");
  // One CWD with the whole folder path per request, which is the form FolderUrl and FileUrl
  // produce.
  curl_easy_setopt(handle_, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  // The first request only logs in and looks at the root; no file data is fetched.
  curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
  TransferOutcome outcome = Perform(origin_ + "/", watch);
  if (!outcome.ok) {
    Reset();
    return outcome;
  }
  char* entry = nullptr;
  // The server's starting folder becomes the current one. A missing or relative answer falls back
  // to "/".
  curl_easy_getinfo(handle_, CURLINFO_FTP_ENTRY_PATH, &entry);
  folder_ = entry && entry[0] == '/' ? entry : "/";
  return outcome;
}

TransferOutcome FtpClient::Perform(const std::string& url, TransferWatch& watch) {
  curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
  // Set on each request, so a change of binary_ takes effect from the next transfer on.
  curl_easy_setopt(handle_, CURLOPT_TRANSFERTEXT, binary_ ? 0L : 1L);
  return PerformTransfer(handle_, watch);
}

std::string FtpClient::Resolve(std::string_view sjis_name) const {
  const std::string name = SjisToUtf8(sjis_name);
  std::vector<std::string_view> parts;
  // A relative name is walked after the current folder, an absolute one on its own.
  const std::string_view start = name.starts_with('/') ? std::string_view() : std::string_view(folder_);
  for (const std::string_view text : {start, std::string_view(name)}) {
    std::size_t at = 0;
    // The <= lets the part after the last slash be handled. Example: folder_ "/pub" with
    // "../etc/x" gives parts pub, then none, then etc and x, so "/etc/x"; ".." at the root stays
    // at the root.
    while (at <= text.size()) {
      const std::size_t end = std::min(text.find('/', at), text.size());
      const std::string_view part = text.substr(at, end - at);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      at = end + 1;
    }
  }
  std::string path;
  for (const std::string_view part : parts) (path += '/') += part;
  // No parts, as for "/" or "..", give the root.
  return path.empty() ? "/" : path;
}

// "%2F" makes the first folder absolute; with one CWD per request the
// folder part is given to the server whole.
std::string FtpClient::FolderUrl(const std::string& folder) const {
  return origin_ + "/%2F" + EncodePath(std::string_view(folder).substr(1)) + "/";
}

std::string FtpClient::FileUrl(const std::string& path) const {
  // The leading slash is dropped because "%2F" stands for it: "/pub/a.txt" gives origin_ +
  // "/%2Fpub/a.txt".
  return origin_ + "/%2F" + EncodePath(std::string_view(path).substr(1));
}

TransferOutcome FtpClient::SendCommands(std::vector<std::string> commands, TransferWatch& watch) {
  curl_slist* list = nullptr;
  for (const std::string& command : commands) {
    // Each command is checked, and the list built so far is freed before refusing.
    if (!SafeOnTheWire(command)) {
      curl_slist_free_all(list);
      return Refused("line break in a name");
    }
    list = curl_slist_append(list, command.c_str());
  }
  // The quote commands run after login and CWD. NOBODY on the folder URL means no data transfer
  // follows them.
  curl_easy_setopt(handle_, CURLOPT_QUOTE, list);
  curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
  TransferOutcome outcome = Perform(FolderUrl(folder_), watch);
  // The handle still points at the list, so the option is cleared before the list is freed.
  curl_easy_setopt(handle_, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(list);
  return outcome;
}

TransferOutcome FtpClient::Upload(const std::string& local_native, std::string_view remote, TransferWatch& watch) {
  if (!IsFileNative(local_native)) return Refused("not a file");
  std::FILE* file = std::fopen(local_native.c_str(), "rb");
  if (!file) return Refused("cannot open the local file");
  struct stat facts {};
  // Checked on the opened file itself, so the size given to libcurl belongs to the file that is
  // read.
  if (fstat(fileno(file), &facts) != 0 || !S_ISREG(facts.st_mode)) {
    std::fclose(file);
    return Refused("not a regular file");
  }
  const std::string path = Resolve(remote);
  if (!SafeOnTheWire(path)) {
    std::fclose(file);
    return Refused("line break in a name");
  }
  // Earlier requests may have left NOBODY set, and then no data would be sent.
  curl_easy_setopt(handle_, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(handle_, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(handle_, CURLOPT_READFUNCTION, &ReadFromFile);
  curl_easy_setopt(handle_, CURLOPT_READDATA, file);
  // The known size lets the progress bar get its maximum.
  curl_easy_setopt(handle_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(facts.st_size));
  TransferOutcome outcome = Perform(FileUrl(path), watch);
  // Put back so that later requests on the shared handle do not upload.
  curl_easy_setopt(handle_, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(handle_, CURLOPT_READDATA, nullptr);
  curl_easy_setopt(handle_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
  std::fclose(file);
  return outcome;
}

TransferOutcome FtpClient::Download(std::string_view remote, const std::string& local_native, TransferWatch& watch) {
  // A symbolic link is refused even when it points nowhere, so the download never writes through
  // one.
  if (ExistsNative(local_native) || IsSymlinkNative(local_native)) return Refused("the local file exists");
  const std::string path = Resolve(remote);
  if (!SafeOnTheWire(path)) return Refused("line break in a name");
  // The data goes to a temporary file beside the target, which takes the
  // target's name only once the whole file has arrived.
  const std::size_t slash = local_native.rfind('/');
  // The temporary file sits in the target's folder so that the final rename stays on one file
  // system. With no slash in the name it is in the working folder.
  std::string temporary = (slash == std::string::npos ? std::string() : local_native.substr(0, slash + 1)) +
                          ".soramoku-ftp-XXXXXX";
  // mkstemp fills in the XXXXXX in place, which is why temporary is a mutable string.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return Refused("cannot create the local file");
  GiveUsualMode(fd);
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(temporary.c_str());
    return Refused("cannot create the local file");
  }
  // libcurl hands the data over in pieces of at most 16 KiB; a large
  // buffer turns them into few large writes.
  std::vector<char> buffer(kWriteBufferSize);
  // This must come before any write. The buffer outlives the file because fclose below runs while
  // buffer is still in scope.
  std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
  curl_easy_setopt(handle_, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &WriteToFile);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, file);
  TransferOutcome outcome = Perform(FileUrl(path), watch);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, nullptr);
  // fclose flushes the large buffer, so a full disk may first show up here.
  const bool written = std::fclose(file) == 0;
  if (outcome.ok && !written) outcome = Refused("cannot write the local file");
  // If the name appeared during the transfer, the new file is not put over it.
  if (outcome.ok && !PlaceWithoutReplacing(temporary, local_native)) outcome = Refused("the local file exists");
  // Any failure, stop or refusal removes the partial temporary file.
  if (!outcome.ok) unlink(temporary.c_str());
  return outcome;
}

TransferOutcome FtpClient::Rename(std::string_view from, std::string_view to, TransferWatch& watch) {
  return SendCommands({"RNFR " + Resolve(from), "RNTO " + Resolve(to)}, watch);
}

TransferOutcome FtpClient::MakeFolder(std::string_view name, TransferWatch& watch) {
  return SendCommands({"MKD " + Resolve(name)}, watch);
}

TransferOutcome FtpClient::RemoveFolder(std::string_view name, TransferWatch& watch) {
  return SendCommands({"RMD " + Resolve(name)}, watch);
}

TransferOutcome FtpClient::DeleteFile(std::string_view name, TransferWatch& watch) {
  return SendCommands({"DELE " + Resolve(name)}, watch);
}

TransferOutcome FtpClient::ChangeMode(long mode, std::string_view name, TransferWatch& watch) {
  // std::to_string writes mode's decimal digits, so 755 is sent as "755".
  return SendCommands({"SITE chmod " + std::to_string(mode) + " " + Resolve(name)}, watch);
}

TransferOutcome FtpClient::ChangeFolder(std::string_view name, TransferWatch& watch) {
  const std::string path = Resolve(name);
  if (!SafeOnTheWire(path)) return Refused("line break in a name");
  curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
  // folder_ changes only when the server accepted the folder; a failed change keeps the old one.
  TransferOutcome outcome = Perform(FolderUrl(path), watch);
  if (outcome.ok) folder_ = path;
  return outcome;
}

// ".." is resolved against folder_, so from "/pub/a" this asks for "/pub", and at the root it
// stays "/".
TransferOutcome FtpClient::ParentFolder(TransferWatch& watch) { return ChangeFolder("..", watch); }

std::vector<std::string> FtpClient::List(bool names_only, std::string_view argument, TransferWatch& watch,
                                         TransferOutcome* outcome) {
  std::string request = names_only ? "NLST" : "LIST";
  // The argument follows the verb as given: converted, but not resolved against folder_.
  if (!argument.empty()) (request += ' ') += SjisToUtf8(argument);
  std::string text;
  TransferOutcome result;
  if (SafeOnTheWire(request)) {
    curl_easy_setopt(handle_, CURLOPT_NOBODY, 0L);
    // The custom verb replaces the listing command libcurl would send for the folder URL.
    curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, request.c_str());
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &AppendText);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &text);
    result = Perform(FolderUrl(folder_), watch);
    curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, nullptr);
  } else {
    result = Refused("line break in a name");
  }
  // The outcome is optional, and lines are built from whatever arrived even after a failure.
  if (outcome) *outcome = result;
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    // Server lines end in CR LF. Blank lines are dropped, and each line is converted back with
    // Utf8ToSjis.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) lines.push_back(Utf8ToSjis(line));
    at = end + 1;
  }
  return lines;
}

}  // namespace sora
