// Source preparation: comments out, full-width folded, line marks in; the label scan; LineOf.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class TSoraBase;

// Prepares a script text: removes comments, folds full-width characters
// outside string literals, folds the string delimiters to '"' and '`', and
// writes "CR LF <line>:" after every line break outside a string.  An open
// brace comment, string or here-string raises ESora with the line where it
// began.
std::string Prepare(TSoraBase& base, std::string_view source);

// Adds a label word for every "*name" that stands first on its line.  The
// prepared text must stay alive as long as the words (it is one of the
// state's kept texts).
void ScanLabels(TSoraBase& base, const std::string& prepared, std::string_view file_path);

// The line of a position, read from the next line mark; stored in CurLine.
// Without a readable mark (end of text, or a break inside a string) the
// previous CurLine is the answer.
int LineOf(TSoraBase& base, const char* position);

// Reads the digits at p as a line number, moving p past them.  A run of
// digits too long for a line number (text that only looks like a line
// mark) gives the largest int instead of overflowing.
int ReadLineNumber(const char*& p);

// Length of the literal (delimiters included) that starts at text[pos], or
// 0 when none starts there; npos when it is not closed.
std::size_t DelimitLiteral(std::string_view text, std::size_t pos);
// The same at the start of a NUL-terminated text, read no further than the
// literal (or the NUL) goes.
std::size_t DelimitLiteralAt(const char* text);

// Steps over one piece of program text: a whole literal, or one character.
// False (pos unmoved) at a literal that is never closed.  The readers of
// parenthesised groups all step this way, so they pair the same brackets.
bool StepOverPiece(const char*& pos);

}  // namespace sora
