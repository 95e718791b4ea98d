// OfficeHelper: the Python helper that drives LibreOffice for one office family, and its line protocol.
#include "lib/automation/office_helper.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/own_executable.hpp"

namespace sora {
namespace {

// Starting the office with a fresh profile takes a few seconds, a slow
// machine much longer; a document operation is quick but a large file is
// not.  Beyond this the helper is taken for hung.
constexpr std::int64_t kReplyTimeoutMs = 180000;
// Used only by OfficeMissingPiece: a probe that prints no line within this time is reported as
// missing its helper script.
constexpr std::int64_t kProbeTimeoutMs = 30000;
// The helper closes its office's documents and waits for it to end.
constexpr std::int64_t kStopGraceMs = 20000;

#ifndef SORA_OFFICE_BRIDGE_DIR
// The third place the script is looked for, after the environment variable and the executable's
// own folder; a build can define another folder.
#define SORA_OFFICE_BRIDGE_DIR "/usr/local/libexec/soramoku"
#endif

constexpr const char* kScriptName = "office_bridge.py";

// stat follows symbolic links, so a link to a regular file counts, while a folder or a missing
// path does not.
bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Everything before the last '/', e.g. "/opt/sora/bin/sora" gives "/opt/sora/bin".
std::string ExecutableFolder() {
  const std::string path = OwnExecutablePath();
  return path.substr(0, path.rfind('/'));
}

// The interpreter comes first, so the script runs under the chosen Python whatever its own mode
// bits are.
std::vector<std::string> HelperCommand() { return {OfficeHelperPython(), OfficeHelperScript()}; }

// The script is checked first so that its absence names the script. A process that cannot start is
// blamed on the interpreter. Both failures carry code "missing". Extra arguments follow the
// script, e.g. {"--probe", "calc"}.
bool StartHelper(PipedProcess& process, const std::vector<std::string>& extra, OfficeReply& failure) {
  const std::string script = OfficeHelperScript();
  if (!IsFile(script)) {
    failure = OfficeReply{false, {}, "missing", script};
    return false;
  }
  std::vector<std::string> command = HelperCommand();
  command.insert(command.end(), extra.begin(), extra.end());
  std::string error;
  if (!process.Start(command, error)) {
    failure = OfficeReply{false, {}, "missing", command[0]};
    return false;
  }
  return true;
}

// A line whose first field is "ok" passes the remaining fields on. Any other first field means
// failure, with field 1 as code and field 2 as detail; e.g. "x\tnofile\t/tmp/a.ods" gives code
// "nofile". Fewer fields give code "uno" and empty detail.
OfficeReply ReplyOf(const std::string& line) {
  std::vector<std::string> fields = SplitFields(line);
  OfficeReply reply;
  if (!fields.empty() && fields[0] == "ok") {
    reply.ok = true;
    reply.fields.assign(fields.begin() + 1, fields.end());
    return reply;
  }
  reply.code = fields.size() > 1 ? fields[1] : std::string("uno");
  reply.detail = fields.size() > 2 ? fields[2] : std::string();
  return reply;
}

}  // namespace

// An escaped field never holds a raw TAB or LF, so a reply is always one line and splitting at TAB
// is exact. Example: "a<TAB>b" becomes "a\tb".
std::string EscapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// A lone backslash at the end is kept. An unknown escape yields its letter, e.g. "\x" gives "x"
// and "\\" gives "\".
std::string UnescapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// The caller adds the closing "\n"; an empty list gives an empty line.
std::string JoinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += '\t';
    line += EscapeField(fields[i]);
  }
  return line;
}

// Splitting happens before unescaping, so escaped TABs stay inside their field. There is always at
// least one field: "" gives {""} and "ok\t" gives {"ok", ""}.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  while (true) {
    const std::size_t tab = line.find('\t');
    fields.push_back(UnescapeField(line.substr(0, tab)));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

std::string OfficeHelperScript() {
  if (const char* given = std::getenv("SORAMOKU_OFFICE_BRIDGE"); given && *given) return given;
  const std::string beside = ExecutableFolder() + "/" + kScriptName;
  if (IsFile(beside)) return beside;
  return std::string(SORA_OFFICE_BRIDGE_DIR) + "/" + kScriptName;
}

std::string OfficeHelperPython() {
  if (const char* given = std::getenv("SORAMOKU_OFFICE_PYTHON"); given && *given) return given;
  return IsFile("/usr/bin/python3") ? std::string("/usr/bin/python3") : std::string("python3");
}

// Runs a separate helper with "--probe kind", reads one line and stops it. "ok" means nothing is
// missing. Otherwise field 1 names the piece, and a silent probe or a short line names the script
// instead.
std::string OfficeMissingPiece(std::string_view kind) {
  PipedProcess probe;
  OfficeReply failure;
  if (!StartHelper(probe, {"--probe", std::string(kind)}, failure)) return failure.detail;
  const std::optional<std::string> line = probe.ReadLine(kProbeTimeoutMs);
  probe.Stop(kStopGraceMs);
  if (!line) return OfficeHelperScript();
  const std::vector<std::string> fields = SplitFields(*line);
  if (!fields.empty() && fields[0] == "ok") return std::string();
  return fields.size() > 1 ? fields[1] : OfficeHelperScript();
}

// A running helper is reused and failure is left untouched.
bool OfficeHelper::Start(OfficeReply& failure) {
  if (process_.Running()) return true;
  return StartHelper(process_, {}, failure);
}

// Only one request is outstanding at a time: each write is followed by waiting for its line. After
// a failed write or no answer the helper is stopped, so Running() is false and later requests fail
// as having no document.
std::optional<OfficeReply> OfficeHelper::Call(const std::vector<std::string>& fields,
                                              const std::function<bool()>& stop) {
  std::optional<std::string> line;
  if (process_.Write(JoinFields(fields) + "\n")) line = process_.ReadLine(kReplyTimeoutMs, stop);
  if (!line) {
    Stop();
    return std::nullopt;
  }
  return ReplyOf(*line);
}

// The "quit" line asks the helper to close its office first; the process is then given the grace
// time to end.
void OfficeHelper::Stop() {
  if (!process_.Running()) return;
  process_.Write("quit\n");
  process_.Stop(kStopGraceMs);
}

}  // namespace sora
