// TArchiverOptions: the common archiver switches, read from LHA-style option texts.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// The numeric switches, in the order an LHA-style command line writes them.
inline constexpr std::array<std::string_view, 63> kArchiverSwitchNames = {
    "a",   "c",   "e",   "f",   "h",   "i",   "l",   "m",   "n",   "o",   "p",   "r",   "s",   "t",   "u",   "x",
    "y",   "z",   "jc",  "jd",  "je",  "jf",  "jh",  "ji",  "jm",  "jn",  "jp",  "jr",  "jsb", "jsc", "jsd", "jse",
    "jsf", "jsl", "jso", "jss", "jst", "jsv", "jsz", "jw",  "jyc", "jyd", "jyk", "jyn", "jyo", "ga",  "gd",  "ge",
    "gf",  "gj",  "gm",  "gn",  "go",  "gp",  "gs",  "gu",  "gw",  "gya", "gyc", "gyo", "gyq", "gys", "gyx"};

// Every numeric switch is a small number; -1 means "not given".  Only the
// numeric switches are kept: the text switches (work folder, exclusion
// patterns …) have no counterpart in the back-ends built here.
class TArchiverOptions {
 public:
  TArchiverOptions() { values_.fill(kNotGiven); }
  static constexpr int kNotGiven = -1;

  // Reads an option text: pieces separated by blanks, one leading "-"
  // dropped, the last character a digit (else the piece is ignored), the
  // rest a switch name.  Unknown names are ignored.
  void Read(std::string_view text);

  // The switch's value, or kNotGiven; an unknown name is never given.
  int Get(std::string_view name) const;
  void Set(std::string_view name, int value);

  // The LHA-style command line: verb, "-+", every given switch in the fixed
  // order, the archive and the base folder quoted, then the files quoted.
  std::string CommandLine(std::string_view verb, std::string_view archive, std::string_view base,
                          const std::vector<std::string>& files) const;

 private:
  std::array<int, kArchiverSwitchNames.size()> values_{};
};

// The folder every listed file lies in, with its trailing separator ("\" or
// "/"): the first file's folder shortened one folder at a time until every
// file's folder begins with it.  Empty when the files share no folder (a
// root folder counts as none).
std::string CommonBaseFolder(const std::vector<std::string>& files);

}  // namespace sora
