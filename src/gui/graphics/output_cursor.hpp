// The layout cursor of 表示: where the next output line goes on the main window's canvas.
#pragma once

#include "core/words/sora_base.hpp"

namespace sora {

// Kept by the interpreter state for the drawing commands.  A new run starts
// at the top-left margin.
struct OutputCursor {
  int x = 10;
  int y = 10;
};

inline OutputCursor& OutputCursorOf(TSoraBase& base) { return base.Library.Get<OutputCursor>(); }

inline void ResetOutputCursor(TSoraBase& base) { OutputCursorOf(base) = OutputCursor{}; }

}  // namespace sora
