# The database commands talk to databases through unixODBC's driver manager.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ODBC REQUIRED IMPORTED_TARGET odbc)
target_link_libraries(sora_lib PUBLIC PkgConfig::ODBC)
