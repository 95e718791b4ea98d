// Pattern commands: wildcard matching (マッチ) and regular expressions (match, split, substitute, translate).
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/word_table.hpp"
#include "lib/text/regex_frontend.hpp"
#include "lib/text/text_scan.hpp"
#include "lib/text/wildcard.hpp"

namespace sora {

namespace {

// Regular-expression commands split at most into this many pieces.
constexpr std::size_t kSplitLimit = 1000;

// Puts CR LF after every item, the last one included, so {"a", "b"} gives "a\r\nb\r\n" and an
// empty list gives an empty string.
std::string Lines(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out.append(item).append("\r\n");
  return out;
}

// マッチ: the subject is named by a variable, which receives the rest of its
// text after the matched part.
void cmd_wildcard_match(TfrmSora& f) {
  // Arguments come off the stack last first, so the pattern is popped before the subject. The
  // subject is taken as its raw token so that it can be looked up as a variable name before it is
  // evaluated.
  const std::string pattern = PopArg(f);
  const std::string raw = PopRaw(f);
  TSoraBase& base = f.Base();
  // When the token names a variable in scope, its value is the subject and the variable is updated
  // at the end. Otherwise the token is pushed back and evaluated as an ordinary argument.
  THashNode* variable = base.Words.FindScoped(raw);
  std::string subject;
  if (variable) {
    subject = variable->GetValue();
  } else {
    base.ArgStack.Push(raw);
    subject = PopArg(f);
    // Only a subject that did not come from a variable must be non-empty. A variable that holds
    // empty text is still matched.
    if (subject.empty()) RaiseScriptError(base, msg::kArgumentError, RunningCommandName(f));
  }
  // An empty pattern gives an empty result and leaves the variable untouched.
  if (pattern.empty()) return SetTextResult(f, std::string());
  WildcardResult result;
  try {
    result = WildcardMatch(pattern, subject);
  } catch (const WildcardError& error) {
    // The wildcard engine's message is appended to the command's failure text.
    RaiseScriptError(base, std::string(msg::kMatchFailed) + error.what());
  }
  if (!result.matched) return SetTextResult(f, std::string());
  // The result is the matched part, then each capture on a line of its own, with blanks trimmed
  // from both ends of the whole text.
  std::string text = result.matchedPart + "\r\n" + Lines(result.captures);
  SetTextResult(f, std::string(TrimBlanks(text)));
  // Skipped when the variable is それ, so that the rest does not overwrite the result that was just
  // set.
  if (variable && variable != base.ResultWord) variable->SetValue(std::move(result.rest));
}

// Nothing is stored when the word マッチ数 does not exist. Otherwise it receives the count as number
// text and its type tag is set to "e".
void SetMatchCount(TfrmSora& f, std::size_t count) {
  if (THashNode* word = f.Base().Words.Find("マッチ数"_sj)) {
    word->SetValue(NumberToText(static_cast<long double>(count)));
    word->TypeTag = "e";
  }
}

// Runs one regular-expression command on (target, expression); the
// engine's complaints become the command's error.
template <typename Run>
void RunRegex(TfrmSora& f, Run run) {
  // The expression is the last argument, so it is popped before the target.
  const std::string expression = PopArg(f);
  const std::string target = PopArg(f);
  try {
    // Parsing, compiling and searching may each throw RegexError, and any of these becomes a
    // script error that names the running command.
    run(target, expression);
  } catch (const RegexError& error) {
    RaiseScriptError(f.Base(), Format(msg::kRegexFailed, RunningCommandName(f)) + error.what());
  }
}

void cmd_regex_match(TfrmSora& f) {
  RunRegex(f, [&](std::string_view target, std::string_view expression) {
    // Each item goes on its own line. The count is RegexMatch's matchCount, which is 0 when
    // nothing matched.
    const RegexMatchResult result = RegexMatch(target, expression);
    SetTextResult(f, Lines(result.items));
    SetMatchCount(f, static_cast<std::size_t>(result.matchCount));
  });
}

void cmd_regex_split(TfrmSora& f) {
  RunRegex(f, [&](std::string_view target, std::string_view expression) {
    // At most kSplitLimit pieces, the last holding the rest. The count is the number of pieces, so
    // an empty target gives 0.
    const std::vector<std::string> pieces = RegexSplit(target, expression, kSplitLimit);
    SetTextResult(f, Lines(pieces));
    SetMatchCount(f, pieces.size());
  });
}

// One handler serves both substitution and translation. The function pointer chooses which one,
// and its text and matchCount become それ and マッチ数.
template <RegexReplaceResult (*Replace)(std::string_view, std::string_view)>
void cmd_regex_replace(TfrmSora& f) {
  RunRegex(f, [&](std::string_view target, std::string_view expression) {
    RegexReplaceResult result = Replace(target, expression);
    SetTextResult(f, std::move(result.text));
    SetMatchCount(f, static_cast<std::size_t>(result.matchCount));
  });
}

// Each row gives a command name, its argument particles, its id and its handler. RE is a second
// name that shares 正規表現マッチ's id and handler.
const CommandDef kRows[] = {
    {"マッチ"_sj, "?を,?で"_sj, CmdId::WildcardMatch, cmd_wildcard_match},
    {"正規表現マッチ"_sj, "?を,?で"_sj, CmdId::RegexMatch, cmd_regex_match},
    {"RE"_sj, "?,?"_sj, CmdId::RegexMatch, cmd_regex_match},
    {"正規表現区切る"_sj, "?を,?で"_sj, CmdId::RegexSplit, cmd_regex_split},
    {"正規表現置換"_sj, "?を,?で"_sj, CmdId::RegexReplace, cmd_regex_replace<RegexSubstitute>},
    {"正規表現入換"_sj, "?を,?で"_sj, CmdId::RegexTranslate, cmd_regex_replace<RegexTranslate>},
};

}  // namespace

// A const object at namespace scope would otherwise have internal linkage, and the extern
// declaration gives kPatternFamily external linkage.
extern const CommandFamily kPatternFamily;
const CommandFamily kPatternFamily{"パターン"_sj, kRows};

}  // namespace sora
