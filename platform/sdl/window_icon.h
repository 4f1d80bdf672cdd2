// The programs' icon as the window carries it: a PNG of the icon the menu shows, built into the
// window library from the installed icon's drawing.
#pragma once

#include <span>

namespace norvane {

std::span<const unsigned char> windowIconPng();

}  // namespace norvane
