# Writes the C++ source that builds the icon's PNG into the window library (window_icon.h).
#   cmake -DPNG=ICON.png -DOUTPUT=window_icon.cpp -P window_icon.cmake
file(READ "${PNG}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
# Sixteen bytes a line.
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new" "// Generated from the programs' icon by packaging/window_icon.cmake.
#include \"platform/sdl/window_icon.h\"

namespace norvane {

namespace {

constexpr unsigned char kIconPng[] = {
    ${bytes}};

}  // namespace

std::span<const unsigned char> windowIconPng() {
  return kIconPng;
}

}  // namespace norvane
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
