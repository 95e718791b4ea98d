// Runs every fuzz target over each file of its seed corpus and of its
// regressions folder (inputs that once failed).  A fault shows as a crash or
// a sanitizer report, or as an input that takes longer than any input may
// (a hang); the file being replayed is printed first so it can be found.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.hpp"

namespace {

namespace fs = std::filesystem;

// Far above what any small input needs, even under the sanitizers.
constexpr std::chrono::seconds kSlowInput{20};

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// argv[1]: the tests/fuzz folder.  Fails when a target has no corpus, so a
// renamed folder cannot silently turn the replay into a no-op.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <fuzz folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  int status = 0;
  for (const auto& [name, target] : sora::fuzz::Targets()) {
    std::vector<fs::path> files = FilesUnder(root / "corpus" / name);
    if (files.empty()) {
      std::fprintf(stderr, "%s: no corpus in %s\n", name.c_str(), (root / "corpus" / name).c_str());
      status = 1;
    }
    const std::vector<fs::path> regressions = FilesUnder(root / "regressions" / name);
    files.insert(files.end(), regressions.begin(), regressions.end());
    for (const fs::path& file : files) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), file.c_str());
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const auto start = std::chrono::steady_clock::now();
      target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      if (std::chrono::steady_clock::now() - start > kSlowInput) {
        std::fprintf(stderr, "%s: too slow: %s\n", name.c_str(), file.c_str());
        status = 1;
      }
    }
  }
  return status;
}
