// Handlers of the commands that exchange text with other programs on this machine: shared memory and conversations.
#pragma once

namespace sora {

class TfrmSora;

void CmdSharedSave(TfrmSora& form);
void CmdSharedLoad(TfrmSora& form);
void CmdDdeSend(TfrmSora& form);
void CmdDdeCreateServer(TfrmSora& form);

}  // namespace sora
