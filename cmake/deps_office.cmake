# Office documents: a Python helper (python3-uno) drives LibreOffice for the
# spreadsheet and word-processor commands.  The runtime looks for it beside
# itself (the build folder) and then where it is installed.
configure_file(${CMAKE_SOURCE_DIR}/src/lib/automation/office_bridge.py ${CMAKE_BINARY_DIR}/office_bridge.py COPYONLY)
install(PROGRAMS src/lib/automation/office_bridge.py DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/soramoku)
set_property(SOURCE src/lib/automation/office_helper.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             SORA_OFFICE_BRIDGE_DIR="${CMAKE_INSTALL_FULL_LIBEXECDIR}/soramoku")
