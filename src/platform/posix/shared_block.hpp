// Named blocks of shared memory that other processes of the same user can open by name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sora {

inline constexpr std::size_t kSharedBlockSize = 256;

// The shared-memory object that holds the block of a script's name: one
// name space per user ("/soramoku-<uid>-" and the name's bytes, those other
// than letters, digits, "-" and "_" written as "%XX"); a name too long for
// the system keeps its first part and ends in a hash of the whole.
std::string SharedBlockObjectName(std::string_view name);

// One block, mapped while this object lives.
class SharedBlock {
 public:
  // Opens the block of name, creating it (filled with zero bytes) when
  // missing; IsOpen() tells whether that worked.
  explicit SharedBlock(std::string_view name);
  ~SharedBlock();
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;

  bool IsOpen() const { return bytes_ != nullptr; }
  // True when this object made the block.
  bool Created() const { return created_; }
  char* Bytes() { return bytes_; }
  // Removes the name: processes that have the block mapped keep it, later
  // openings make a new one.
  void Unlink();

 private:
  std::string object_;
  char* bytes_ = nullptr;
  bool created_ = false;
};

}  // namespace sora
