// Part events: the part model's receiver of control notices, the event variables, and firing a slot.
#pragma once

namespace sora {

class TfrmSora;

// The twelve event slots of a part record.
enum EventSlot : int {
  kSlotEvent = 0, kSlotClick, kSlotDoubleClick, kSlotMouseDown, kSlotMouseUp, kSlotKeyDown, kSlotKeyUp,
  kSlotChange, kSlotMouseMove, kSlotFileDrop, kSlotClosed, kSlotOpened,
};

// Makes the part model the receiver of the toolkit's notices.
void InstallPartEvents(TfrmSora& form);

// Fires one slot of the part with that number: the part word becomes
// イベントオブジェクト and そ, and the slot's code is entered (it runs now
// when the interpreter is idle, after the running command otherwise).  A
// number without a record raises the "cannot be identified" error; an
// unbound slot does nothing.
void FirePartEvent(TfrmSora& form, int number, int slot);

// The same, but the code has run to its end when this returns, even while
// a command waits: a close or a navigation is decided by what it did.
void FirePartEventNow(TfrmSora& form, int number, int slot);

// The mothership is asked to close: its 閉じた時 code runs (not again from
// inside itself), then the close sequence decides.  True when the program
// closes.
bool CloseMothership(TfrmSora& form);

}  // namespace sora
