// What the runtime tells a terminal user before any script runs: usage, version, option errors, hints.
#include "host/usage.hpp"

#include <sys/stat.h>

#include <fstream>
#include <ostream>

#include "host/elf_image.hpp"

#ifndef SORA_VERSION
// Fallbacks for a build that defines neither value; the doc folder is written into the usage text.
#define SORA_VERSION "0.0.0"
#endif
#ifndef SORA_DOC_DIR
#define SORA_DOC_DIR "/usr/local/share/doc/soramoku"
#endif

namespace sora {
namespace {

// Terminal text, written as UTF-8 straight to the terminal: it never
// becomes a script value, so it is not kept as Shift-JIS.
constexpr std::string_view kUsage =
    "使い方: {0} [オプション] スクリプト.smk [引数 ...]\n"
    "Usage:  {0} [options] script.smk [arguments ...]\n"
    "\n"
    "スクリプトを実行します。スクリプトの後の引数はそのまま「コマンドライン引数」に入ります。\n"
    "Runs a script. Arguments after the script reach it unchanged (variable コマンドライン引数).\n"
    "\n"
    "オプション / Options:\n"
    "  -console          端末で実行する (ウィンドウを開かない)\n"
    "                    run in the terminal, open no window\n"
    "  -security LEVEL   安全レベル low / mid / high\n"
    "                    security level low, mid or high\n"
    "  -debug            エラーのときデバッグを選べる\n"
    "                    offer the debugger when an error stops the script\n"
    "  -linestop         一行ごとにデバッガで止まる\n"
    "                    stop in the debugger at the end of every line\n"
    "  -runtime FILE     FILE に詰め込まれたプログラムを実行する\n"
    "                    run the program packed into FILE\n"
    "  -resource FILE    FILE をプログラムの資源として開く\n"
    "                    open FILE as the program's resource container\n"
    "  -run              この実行ファイルに詰め込まれたプログラムを無視する (最初の引数のとき)\n"
    "                    as the first argument: ignore a program packed into this executable\n"
    "  -h, --help        この説明を表示する / print this help\n"
    "  --version         版を表示する / print the version\n"
    "\n"
    "実行ファイル / Executables:\n"
    "  soramoku          画面があればデスクトップで、なければ端末で動く\n"
    "                    uses the desktop when a display is available, else the terminal\n"
    "  soramoku-mini     端末専用 (デスクトップ部品なし)\n"
    "                    terminal only, without the desktop toolkit\n"
    "\n"
    "コマンドとして実行 / As a command:\n"
    "  1行目を  #!/usr/bin/env soramoku-mini  にして chmod +x すると ./script.smk 引数 で動きます。\n"
    "  Start the file with  #!/usr/bin/env soramoku-mini  (or  #!/usr/bin/env -S soramoku -console)\n"
    "  and chmod +x it; the first line is skipped and still counts as line 1.\n"
    "\n"
    "説明書 / Documentation:\n"
    "  man soramoku\n"
    "  " SORA_DOC_DIR "/commands.md   (全コマンド一覧 / every command and system variable)\n"
    "\n"
    "終了状態 / Exit status: 0 正常 / normal, 1 エラー / an error stopped the script,\n"
    "  2 コマンドラインの誤り / bad command line, 128+n シグナル n / stopped by signal n\n";

// Options of the runtime that consume the next argument.
bool TakesValue(std::string_view option) {
  // Their next argument is skipped, so "-security high" does not end the scan at "high", and a
  // value beginning with "--" is not taken for an option.
  return option == "-runtime" || option == "-resource" || option == "-security";
}

// Writes text with every "{0}" replaced by program: "use {0} -h" with "soramoku" gives "use
// soramoku -h". When no mark is left, mark is npos and the substr writes the rest of the text.
void WriteWithProgram(std::ostream& out, std::string_view text, std::string_view program) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t mark = text.find("{0}", pos);
    out << text.substr(pos, mark - pos);
    if (mark == std::string_view::npos) break;
    out << program;
    pos = mark + 3;
  }
}

}  // namespace

// The version is compiled in from SORA_VERSION.
std::string_view RuntimeVersion() { return SORA_VERSION; }

std::optional<int> AnswerInformationOptions(const std::vector<std::string>& arguments, std::string_view program,
                                            std::ostream& out, std::ostream& err) {
  // Only options before the start file are looked at; index 0 is the executable.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument also counts as the start file.
    if (argument.empty() || argument[0] != '-') return std::nullopt;  // the start file: the rest is the script's
    if (argument == "-runtime") return std::nullopt;                  // its value is the start file
    if (argument == "--help" || argument == "-h") {
      WriteWithProgram(out, kUsage, program);
      return 0;
    }
    if (argument == "--version") {
      out << program << ' ' << RuntimeVersion() << '\n';
      return 0;
    }
    // Single-dash options are left for the run; only unknown "--" options are refused here, with
    // exit status 2.
    if (argument.starts_with("--")) {
      err << program << ": 不明なオプション / unknown option: " << argument << '\n'
          << program << " --help で使い方を表示します / prints the usage.\n";
      return 2;
    }
    // Skipping the value means "-security --help" reads "--help" as the level, not as a request
    // for help.
    if (TakesValue(argument)) ++i;
  }
  return std::nullopt;
}

void PrintNoScriptHint(std::string_view program, std::ostream& err) {
  err << program << ": スクリプトが指定されていません / no script given (" << program << " --help)\n";
}

bool ShebangAsksForTerminal(std::string_view first_line) {
  // Words after "#!" are checked one by one: "#!/usr/bin/env soramoku-mini",
  // "#!/opt/bin/soramoku-mini" and "#!/usr/bin/env -S soramoku -console" all ask for the terminal.
  if (!first_line.starts_with("#!")) return false;
  first_line.remove_prefix(2);
  while (!first_line.empty()) {
    const std::size_t start = first_line.find_first_not_of(" \t");
    // Only blanks remain, so there is no further word.
    if (start == std::string_view::npos) break;
    first_line.remove_prefix(start);
    std::string_view word = first_line.substr(0, first_line.find_first_of(" \t"));
    first_line.remove_prefix(word.size());
    // Checked before the folder part is stripped, so "-console" must stand alone as a word.
    if (word == "-console") return true;
    // Other words are compared by their last path part, so any folder before soramoku-mini
    // matches.
    if (const std::size_t slash = word.rfind('/'); slash != std::string_view::npos) word.remove_prefix(slash + 1);
    if (word == "soramoku-mini") return true;
  }
  return false;
}

bool ScriptAsksForTerminal(const std::string& native_path) {
  std::ifstream file(native_path, std::ios::binary);
  char head[512];
  // Reads at most 512 bytes; a shorter file gives fewer (gcount), an unreadable one none, which is
  // not "#!" and answers false.
  file.read(head, sizeof head);
  std::string_view text(head, static_cast<std::size_t>(file.gcount()));
  if (!text.starts_with("#!")) return false;
  // The first line ends at CR or LF; a first line longer than 512 bytes is judged on its first
  // 512.
  return ShebangAsksForTerminal(text.substr(0, text.find_first_of("\r\n")));
}

bool HasAppendedContainer(const std::string& native_executable) {
  struct stat status {};
  if (stat(native_executable.c_str(), &status) != 0) return false;
  // Without an ELF end there is no container; a file longer than its image end has something
  // appended.
  const std::optional<std::uint64_t> end = ElfImageEndOf(native_executable);
  return end && *end < static_cast<std::uint64_t>(status.st_size);
}

}  // namespace sora
