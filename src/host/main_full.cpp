// soramoku: the runtime; uses the desktop when there is a display, else the terminal.
#include "host/launcher.hpp"

int main(int argc, char** argv) { return sora::Launch(argc, argv, sora::Backend::Automatic); }
