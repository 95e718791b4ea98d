# Other programs' windows, the keyboard and the mouse through Xlib and XTest.
# Part of the desktop module, beside the desktop backend; soramoku-mini and
# the terminal never need the X libraries.  It is the one library that sees
# X11 headers.
find_package(X11)
if(TARGET soramoku_desktop AND X11_FOUND AND X11_XTest_FOUND)
  file(GLOB_RECURSE x11_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/x11/*.cpp)
  add_library(sora_platform_x11 OBJECT ${x11_sources})
  set_target_properties(sora_platform_x11 PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(sora_platform_x11 PUBLIC sora_platform PRIVATE X11::X11 X11::Xtst)
  target_sources(soramoku_desktop PRIVATE $<TARGET_OBJECTS:sora_platform_x11>)
  target_link_libraries(soramoku_desktop PRIVATE X11::X11 X11::Xtst)
  target_compile_definitions(soramoku_desktop PRIVATE SORA_HAVE_X11)
else()
  message(STATUS "X11 or XTest not found: soramoku cannot reach other programs' windows")
endif()
