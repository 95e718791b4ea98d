# Printing: libcups reaches the printers; the pages are PDF written by
# cairo (part of the graphics libraries).
find_package(Cups REQUIRED)
target_link_libraries(sora_platform PUBLIC Cups::Cups)
