// Conditionals, case branches and counted loops: reading blocks into control records.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/words/control_stack.hpp"

namespace sora {

class TfrmSora;

// Reads the block after a control word: after blanks and at most one line
// end, either "(" … ")" or the rest of the line.  Fills Start, Body, File
// and After; pos ends after the block.
TRunControl ReadBlock(TfrmSora& form, const char*& pos);

// Makes record's body the running text: After is set by the caller.
void StartBody(TfrmSora& form, TRunControl& record);

// 回数 = count, tagged as a number: the counter of the loop that last started
// or repeated.
void SetLoopCount(TfrmSora& form, std::int32_t count);

// An integer count from a text, or -1 when it is not one.
int IndexCount(std::string_view text);

// もし at CurPos (just after the word).
void RunIf(TfrmSora& form);
// The condition mark "?" with the condition on the argument stack.
void ConditionMark(TfrmSora& form, const char*& pos);
// X の時: one case of 条件分岐.
void CaseBranch(TfrmSora& form, std::string_view case_text, const char*& pos);
// N回.
void CountedLoop(TfrmSora& form, int count, const char*& pos);

}  // namespace sora
