# Archives: libarchive reads and writes every archive format but LZH writing.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)
target_link_libraries(sora_lib PUBLIC PkgConfig::LIBARCHIVE)
