// Reading values: words, indexes, items, calls; argument evaluation for handlers.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sora {

class EvalContext;
class THashNode;
struct ValueResult;
class THashSo;

// Reads one value at the cursor; sets LastType.
std::string ReadValue(EvalContext& context, const char*& cursor, long limit = -1);

// The value of the word name that a cursor stands right after (last_char:
// where the name's last character starts): a variable, an item, an index, a
// call, a label or command run as a value, or the name itself when no word
// has it.  The cursor moves past what the word takes.
std::string ReadWordValue(EvalContext& context, std::string_view name, const char* last_char, const char*& cursor);

// Evaluates an argument text: values joined by "&", or an expression when an
// operator follows the first value.  Sets LastType.
std::string EvalText(EvalContext& context, std::string_view text);
// The same without copying a text that is already NUL-terminated.
std::string EvalText(EvalContext& context, const std::string& text);
// The same, leaving a whole-number result as a number.
void EvalValue(EvalContext& context, const std::string& text, ValueResult& result);

// The value a plain name (no call, index or trailing の) gives as the first
// value of a value text, word being what the name finds: a variable's
// value, or a dictionary's entry when the name is Xの項目.  False, having
// read nothing, for anything else (the value reader then reads it).
bool ReadNamedValue(EvalContext& context, std::string_view name, const THashNode* word, ValueResult& result);
// Whether a value text whose first character is c starts with a word (not
// a literal, a number, a group or a sign).
bool StartsWithWord(char c);
// The word at cursor when it is a plain name, the variable the value reader
// reads there: neither a call, nor an index, nor an item (Xの…).  The cursor
// moves past it; for anything else the name is empty and the cursor stays.
std::string_view ReadPlainName(const char*& cursor);
// An entry of a dictionary read as a value (none: an empty text): its type
// tag's last letter becomes the last type; a whole number is given as a
// number.
void ReadEntry(EvalContext& context, const THashNode* entry, ValueResult& result);
// The rest of a value text after its first value, read into result: the
// operators and values that follow it (cursor at what follows it).
void EvalAfterFirstValue(EvalContext& context, const char* cursor, ValueResult& result);

// What command handlers use: pop the top argument and evaluate it.
std::string PopArg(EvalContext& context);
// The same for arguments that may be large: a plain variable's text is
// shared instead of copied.
std::shared_ptr<const std::string> PopSharedArg(EvalContext& context);
long double PopNumber(EvalContext& context);

// The item form Xの項目 written as one word: the length of X when the text
// before one of the word's の names a known word (the first such の), else 0.
// No name is longer than the word table's longest, so only the word's start
// is looked at.
std::size_t ItemFormOwnerLength(const THashSo& words, std::string_view name);

// The call form name(arguments).  With push, the result is also pushed.
std::string CallAsFunction(EvalContext& context, std::string_view name, const char*& cursor, bool push);
// The same for the word name was already found to be (null for none).
std::string CallWordAsFunction(EvalContext& context, THashNode* word, std::string_view name, const char*& cursor,
                               bool push);

// The text inside the parenthesised group at the cursor ("(" … ")", nesting
// counted, literals skipped); the cursor moves past the ")".  Throws
// std::runtime_error with ")"が対応していません。 when it is not closed.
std::string ReadGroup(const char*& cursor);

// Reads the group at the cursor and evaluates it as an expression.  Every
// level of nested groups holds a copy of its text while the inner ones are
// read, so a deeply nested long text ends, like a full stack, once those
// copies pass 64 MB.
std::string EvaluateGroup(EvalContext& context, const char*& cursor);

}  // namespace sora
