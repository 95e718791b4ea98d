# fontconfig lists the installed fonts for the font-list command.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SORA_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(sora_platform PUBLIC PkgConfig::SORA_FONTCONFIG)
