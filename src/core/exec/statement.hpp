// The statement interpreter: one token at a time, binding and dispatch at a statement's end.
#pragma once

namespace sora {

class TfrmSora;
class THashNode;

// Reads one token at pos and pushes it, or runs the pending statement.
void InterpretToken(TfrmSora& form, const char*& pos);

// Pops the verb and runs it.
void ExecutePending(TfrmSora& form);

// Binds the argument stack to a command's template and calls its handler.
void Dispatch(TfrmSora& form, THashNode& command);

}  // namespace sora
