// The run loop, CheckRunControl, and the close sequence of a program.
#pragma once

#include <string>

namespace sora {

class TfrmSora;
class TSoraBase;

// A run nested in another (a function label called as a value, an event
// that enters while idle): it opens a frame of its own on the control
// stack, and the caller's position, script path and frame come back however
// the nested run ends.
class NestedRun {
 public:
  explicit NestedRun(TSoraBase& base);
  ~NestedRun();
  NestedRun(const NestedRun&) = delete;
  NestedRun& operator=(const NestedRun&) = delete;

 private:
  TSoraBase& base_;
  const char* position_;
  std::string path_;
};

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
