# Libraries of the drawing and image commands: cairo and pango (through
# pangocairo) draw shapes and text on the pictures; gdk-pixbuf reads GIF,
# TIFF and WebP through the loaders installed on the system.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SORA_GRAPHICS REQUIRED IMPORTED_TARGET pangocairo cairo gdk-pixbuf-2.0)
target_link_libraries(sora_gui PUBLIC PkgConfig::SORA_GRAPHICS)
# libpng and libjpeg read and write the PNG and JPEG files.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(sora_gui PUBLIC PNG::PNG JPEG::JPEG)
