// The process entry shared by both executables: locale, arguments, backend, run.
#pragma once

namespace sora {

enum class Backend { Automatic, Terminal };

// "-console" forces the terminal backend; Automatic picks the desktop when a
// display is available.
int Launch(int argc, char** argv, Backend backend);

}  // namespace sora
