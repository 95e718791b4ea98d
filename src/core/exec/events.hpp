// Events entering the interpreter, the script timer, and the program's life after its top level.
#pragma once

#include <cstdint>

namespace sora {

class TfrmSora;
class THashNode;

// True while a command runs.  Events are delivered only from inside the
// event loop, which the interpreter enters from commands (待つ, dialogs,
// waiting for a program) or, once the running code has ended, from the
// program's own wait for events; so an event that finds a command running
// meets an active run loop, and one that does not finds the interpreter
// idle.  (The text position alone cannot tell: a command at the very end
// of a text runs with the position already on the text's end.)
bool RunLoopActive(const TfrmSora& form);

// An event without a part (the script timer, connections): when idle, its
// code runs now in a run loop on a frame of its own; when a run loop is
// active, a local scope and an event-return record are pushed and CurPos
// moves to the entry, so the code runs once the running command has
// returned.  A null entry does nothing.
void EnterEvent(TfrmSora& form, const char* entry);

// An event of a part: marks that an event started (待つ ends early), then,
// in the current frame, pushes a local scope and an event-return record and
// moves CurPos to the entry; when idle, the run loop runs here until the
// event code returns.  A null entry does nothing.
void EnterPartEvent(TfrmSora& form, THashNode& part, const char* entry);

// Starts the one-shot script timer: after milliseconds, the timer stops and
// its entry is entered.  A running timer is replaced.
void StartScriptTimer(TfrmSora& form, std::uint32_t milliseconds, const char* entry);
// Stops the script timer; its entry is kept.
void StopScriptTimer(TfrmSora& form);

// After the top level has ended: delivers events while the event loop has
// sources and no close has been asked for (or the run has been stopped).
void RunEventsWhileAlive(TfrmSora& form);

}  // namespace sora
