// Handlers of the commands that exchange text with other programs on this machine: shared memory and conversations.
#pragma once

namespace sora {

class TfrmSora;

void CmdSharedSave(TfrmSora& form);
void CmdSharedLoad(TfrmSora& form);
void CmdDdeSend(TfrmSora& form);
void CmdDdeCreateServer(TfrmSora& form);

// Lets the debug dialog tell the editor the running line and, on the
// desktop, offers the runtime's "command" topic (macros "line", "pause",
// "break") on this program's service from the start.
void OfferRuntimeCommands(TfrmSora& form);

}  // namespace sora
