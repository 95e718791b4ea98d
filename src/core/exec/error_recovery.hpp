// What happens after an error: the error-handling label, the error dialog, or nothing.
#pragma once

#include <exception>

namespace sora {

class TfrmSora;

// Called by the run loop for every exception a statement raises.
void RecoverFromError(TfrmSora& form, const std::exception& error);

// Shows the collected error text; quitting stops the program.
void ShowErrorDialog(TfrmSora& form);

}  // namespace sora
