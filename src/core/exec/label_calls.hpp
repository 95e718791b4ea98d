// Entering labels as subroutines and functions; running the verb of a statement.
#pragma once

namespace sora {

class TfrmSora;
class THashNode;

// Runs the verb of a statement: a command is dispatched, a label entered as
// a subroutine; a DLL function is called with its bound arguments.
void RunWord(TfrmSora& form, THashNode& word);

// Binds a label's parameters, pushes a call record and a local scope, and
// moves CurPos to the label.  The caller's run loop goes on in its code.
void EnterLabel(TfrmSora& form, THashNode& label);

// Runs a label to its return in a nested run loop on a fresh frame, the
// caller's position set aside (the function form).
void CallLabelNested(TfrmSora& form, THashNode& label);

}  // namespace sora
