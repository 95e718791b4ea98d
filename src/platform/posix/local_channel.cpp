// Unix-domain sockets between programs of the same user, and starting a program that outlives no one's wait.
#include "platform/posix/local_channel.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix/tcp_socket.hpp"

namespace sora {

namespace {

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string LocalChannelFolder(std::string& error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime && *runtime == '/' ? std::string(runtime) + "/soramoku"
                                                        : "/tmp/soramoku-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = SystemErrorText(errno);
    return {};
  }
  struct stat status {};
  // Another user could otherwise prepare the folder and read what is sent.
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid() ||
      (status.st_mode & 077) != 0) {
    error = SystemErrorText(EACCES);
    return {};
  }
  return folder;
}

int ListenLocal(const std::string& path, std::string& error) {
  sockaddr_un address;
  if (!FillAddress(path, address)) {
    error = SystemErrorText(ENAMETOOLONG);
    return -1;
  }
  const int answered = ConnectLocal(path);
  if (answered >= 0) {
    close(answered);
    error = SystemErrorText(EADDRINUSE);
    return -1;
  }
  unlink(path.c_str());  // left by a program that has ended
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = SystemErrorText(errno);
    return -1;
  }
  const mode_t old_mask = umask(0177);
  const int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  umask(old_mask);
  if (bound != 0 || chmod(path.c_str(), 0600) != 0 || listen(fd, SOMAXCONN) != 0) {
    error = SystemErrorText(errno);
    close(fd);
    return -1;
  }
  return fd;
}

int ConnectLocal(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  return fd;
}

int AcceptLocal(int listener) { return accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); }

void EndSending(int fd) { shutdown(fd, SHUT_WR); }

bool StartDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The exec result travels back through a pipe that exec closes.
  int status_pipe[2];
  if (pipe2(status_pipe, O_CLOEXEC) != 0) return false;
  const pid_t middle = fork();
  if (middle < 0) {
    close(status_pipe[0]);
    close(status_pipe[1]);
    return false;
  }
  if (middle == 0) {
    // The middle process ends at once, so the program is adopted by init
    // and nobody here has to collect it.
    setsid();
    if (fork() != 0) _exit(0);
    // It reads nothing of this program's input; its output goes where
    // this program's goes.
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    execvp(argv[0], argv.data());
    const int failure = errno;
    (void)!write(status_pipe[1], &failure, sizeof failure);
    _exit(127);
  }
  close(status_pipe[1]);
  int middle_status = 0;
  while (waitpid(middle, &middle_status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  ssize_t count;
  while ((count = read(status_pipe[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  close(status_pipe[0]);
  return count == 0;
}

}  // namespace sora
