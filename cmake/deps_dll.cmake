# Functions of shared libraries called by scripts: dlopen and libffi.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBFFI REQUIRED IMPORTED_TARGET libffi)
target_link_libraries(sora_exec PUBLIC PkgConfig::LIBFFI ${CMAKE_DL_LIBS})
