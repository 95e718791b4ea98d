// Facts about files and whole-file reading and writing, on native (UTF-8) paths.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace sora {

bool IsFolderNative(const std::string& native);
// Exists and is not a folder.
bool IsFileNative(const std::string& native);
bool ExistsNative(const std::string& native);
// A symbolic link itself (not followed): walks and deletions never enter one.
bool IsSymlinkNative(const std::string& native);

// Why a whole-file read gave nothing.
enum class ReadFailure {
  None,
  Unreadable,      // missing, not permitted, a folder, or a read error
  NotRegularFile,  // a device, a FIFO or a socket: it may never end or never answer
};

// The whole file as bytes, or nothing when it cannot be read (the reason in
// *why when given).  Only regular files are read: /dev/zero would fill the
// memory and a FIFO without a writer would wait for ever.  The file is
// opened without blocking, so a FIFO is recognised, not waited on.
std::optional<std::string> ReadFileBytes(const std::string& native, ReadFailure* why = nullptr);
// Appends to an existing file.
bool AppendFileBytes(const std::string& native, std::string_view bytes);

// Last-write time, or nothing when the path does not exist.
std::optional<std::time_t> LastWriteTime(const std::string& native);
// "yyyy/mm/dd hh:nn:ss" in local time.
std::string LocalTimeText(std::time_t time);

// Writes all bytes to a descriptor, resuming after short writes.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace sora
