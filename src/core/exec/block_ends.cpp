// Where blocks lie: the body copy a position is in, and the ここまで that closes a ここから.
#include "core/exec/block_ends.hpp"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/sjis.hpp"
#include "core/eval/separators.hpp"
#include "base/sjis_literal.hpp"
#include "core/words/preparation.hpp"
#include "core/words/sora_base.hpp"

namespace sora {
namespace {

constexpr std::string_view kHere = "ここから"_sj;
constexpr std::string_view kThere = "ここまで"_sj;

using BlockEnds = std::unordered_map<const char*, const char*>;

bool InKeptText(const TSoraBase& base, const char* pos) {
  for (const auto& text : base.PreparedTexts)
    if (pos >= text->data() && pos <= text->data() + text->size()) return true;
  return false;
}

// The text is NUL-terminated and may be long, so words are compared in
// place: measuring the rest of it at every step would make the scan
// quadratic.
bool WordAt(const char* pos, std::string_view word) { return std::strncmp(pos, word.data(), word.size()) == 0; }

// The block of a ここから is remembered by where its first statement
// begins: the statement reader has taken the separators and the line mark
// after the word by the time ここから runs, the scan has not.
const char* StatementStart(const char* pos) {
  for (;;) {
    if (*pos == ' ' || *pos == '\t' || *pos == ';' || *pos == ',') {
      ++pos;
    } else if (*pos == '\r' || *pos == '\n') {
      while (*pos == '\r' || *pos == '\n') ++pos;
      const char* digits = pos;
      while (*digits >= '0' && *digits <= '9') ++digits;
      if (digits != pos && *digits == ':') pos = digits + 1;
    } else {
      return pos;
    }
  }
}

// Scans from start to the ここまで that closes its block, remembering every
// pair closed on the way in ends (when there is a table for the text).
const char* ScanBlockEnd(const char* start, BlockEnds* ends) {
  std::vector<const char*> open{start};
  const char* pos = start;
  while (*pos != '\0') {
    while (*pos == ' ' || *pos == '\t') ++pos;
    if (WordAt(pos, kThere)) {
      pos += kThere.size();
      if (ends) ends->emplace(StatementStart(open.back()), pos);
      open.pop_back();
      if (open.empty()) return pos;
      continue;
    }
    if (WordAt(pos, kHere)) {
      pos += kHere.size();
      open.push_back(pos);
      continue;
    }
    if (*pos == '"' || *pos == '`' || (pos[0] == '@' && pos[1] == '@')) {
      const std::size_t length = DelimitLiteralAt(pos);
      pos += (length == 0 || length == std::string_view::npos) ? 1 : length;
      continue;
    }
    if (*pos != '\0') pos += CharLengthAt(pos);
  }
  return nullptr;
}

}  // namespace

void IndexGroups(TBodyText& copy) {
  std::vector<const char*> open;
  const char* pos = copy.Begin();
  while (*pos != '\0') {
    if (*pos == '(') open.push_back(pos);
    if (*pos == ')' && !open.empty()) {
      copy.GroupEnds.emplace(open.back(), pos);
      open.pop_back();
    }
    if (!StepOverPiece(pos)) return;  // nothing after an open literal closes
  }
}

const char* IndexedGroupEnd(const TBodyText& copy, const char* open) {
  const auto found = copy.GroupEnds.find(open);
  if (found == copy.GroupEnds.end() || copy.MarkedIn(open, found->second)) return nullptr;
  return found->second;
}

std::shared_ptr<TBodyText> BodyTextAt(TSoraBase& base, const char* pos) {
  if (InKeptText(base, pos)) return nullptr;
  return base.ControlStack.TextHolding(pos);
}

const char* LocalBlockEnd(TSoraBase& base, const char* start) {
  // Program texts never change while the state lives.  In a body copy a
  // pair remembered while no nested body ended inside it is used only
  // while none does: a running body ends at its NUL, and a block in it
  // must close before that.
  BlockEnds* ends = nullptr;
  std::shared_ptr<TBodyText> copy;
  if (InKeptText(base, start))
    ends = &base.LocalBlockEnds;
  else if ((copy = base.ControlStack.TextHolding(start)))
    ends = &copy->BlockEnds;
  if (ends) {
    const auto found = ends->find(StatementStart(start));
    if (found != ends->end() && !(copy && copy->MarkedIn(start, found->second))) return found->second;
  }
  return ScanBlockEnd(start, ends);
}

}  // namespace sora
