// The debug dialog: the program text at the current line, the open control structures and the variables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace sora {

class TfrmSora;
class TSoraBase;

// The dialog's three views as text: the current line and the program text
// around it, the records of the current control-stack frame (bottom
// first), and the variables (global words in table order, then the open
// local scopes, outermost first) as name, value, type tag and level.  The
// first variable whose name begins with select is marked.
std::string DebugViewText(TfrmSora& form, std::string_view select = {});

// The variable grid's rows: global words in table order, then the words
// of each open local scope (outermost first) when filter.locals; variables
// and dictionaries, parts when filter.parts; words below the level box's
// level are left out, except それ.
std::vector<DebugVariable> DebugVariables(TSoraBase& base, const DebugFilter& filter);

// Shows the dialog and acts on the button chosen: continuing clears the
// line stop, stepping sets it, breaking asks the program to close (stop
// request, no position, close request), and synchronising tells the editor
// the line (counting from 1) and shows the dialog again.  Leaving it without
// a choice (end of input in the terminal) continues.
void ShowDebugDialog(TfrmSora& form, std::string_view select = {});

// How the dialog reaches the editor (installed by the conversations family).
using EditorLink = void (*)(TfrmSora& form, int line);
void SetEditorLink(TSoraBase& base, EditorLink link);

}  // namespace sora
