// Entering labels as subroutines and functions; running the verb of a statement.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class TfrmSora;
class THashNode;

// Whether text is a whole decimal number, a "-" allowed before it: the
// text evaluates to itself as a number.
bool IsWholeNumberText(std::string_view text);

// EvalText of an argument's text, with a whole number taken as it stands
// (the numbers a call computes for its arguments come back here).
std::string EvalArgumentText(TfrmSora& form, std::string text);

// Runs the verb of a statement: a command is dispatched, a label entered as
// a subroutine; a DLL function is called with its bound arguments.
void RunWord(TfrmSora& form, THashNode& word);

// A copy of a file path, made in the room of a path text kept by
// KeepPathText: every call sets its caller's path aside and takes its
// label's, so these texts are reused rather than allocated each time.
std::string CopyPathText(const std::string& path);
void KeepPathText(std::string text);

// Binds a label's parameters, pushes a call record and a local scope, and
// moves CurPos to the label.  The caller's run loop goes on in its code.
void EnterLabel(TfrmSora& form, THashNode& label);

// Runs a label to its return in a nested run loop on a fresh frame, the
// caller's position set aside (the function form).
void CallLabelNested(TfrmSora& form, THashNode& label);

}  // namespace sora
