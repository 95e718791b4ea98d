// The statement interpreter: one token at a time, binding and dispatch at a statement's end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sora {

class TfrmSora;
class THashNode;

// Reads one token at pos and pushes it, or runs the pending statement.
void InterpretToken(TfrmSora& form, const char*& pos);

// One step of the run loop at CurPos: InterpretToken, or, where the tokens
// up to the end of a statement have been seen to do nothing but push
// themselves, all of those pushes, each spending a step of the budget.
void InterpretStep(TfrmSora& form);

// Pops the verb and runs it.
void ExecutePending(TfrmSora& form);

// Binds the argument stack to a template; errors name the word.
void BindArguments(TfrmSora& form, const THashNode& word, std::string_view argTemplate);

// Binds the argument stack to a command's template and calls its handler.
void Dispatch(TfrmSora& form, THashNode& command);

// At a line end: reads the line mark (CurLine) and moves pos past it.
void ReadLineMark(TfrmSora& form, const char*& pos);
// How many line marks ReadLineMark has read so far: a reader that remembers
// what it read can tell whether reading it set CurLine.
std::uint64_t LineMarksRead();

// Reads the value text of an assignment or of a block: up to the end of
// the statement (NUL, CR, LF or ";"), literals and groups whole, an "&"
// before a line end continuing on the next line.
std::string ReadStatementRest(TfrmSora& form, const char*& pos);

}  // namespace sora
