# Regular expressions: Oniguruma, used with its Shift-JIS encoding.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ONIG REQUIRED IMPORTED_TARGET oniguruma)
target_link_libraries(sora_lib PUBLIC PkgConfig::ONIG)
