// The run loop, CheckRunControl, and the close sequence of a program.
#pragma once

namespace sora {

class TfrmSora;

// Interprets tokens from CurPos until the text and the control stack's
// current frame are exhausted, the program stops or CurPos becomes none.
void RunLoop(TfrmSora& form);

// Pops the top control record and decides where execution goes on.
void CheckRunControl(TfrmSora& form);

// The close sequence: runs the end-processing label once (in a frame of its
// own), then accepts the close unless 終了不可能 is "1".  An accepted close
// stops every run loop.
bool CloseProgram(TfrmSora& form);

}  // namespace sora
