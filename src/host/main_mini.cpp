// soramoku-mini: the runtime without the desktop backend; always runs in the terminal.
#include "host/launcher.hpp"

int main(int argc, char** argv) { return sora::Launch(argc, argv, sora::Backend::Terminal); }
