// What the window test needs of the X server beyond xdotool: a picture of what a window shows,
// and the close request a window manager sends when its close button is pressed.
//
//   norvane_x_window capture WINDOW FILE.ppm
//   norvane_x_window close WINDOW
//
// WINDOW is an X window id as xdotool prints it. Exit code 0 on success, 1 with a message on
// standard error otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& message) {
  std::cerr << "norvane_x_window: " << message << '\n';
  return 1;
}

// Turns a colour mask such as 0xFF0000 into the 8-bit value it holds in `pixel`.
unsigned channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0)
    ++shift;
  const unsigned long maximum = mask >> shift;
  return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / maximum);
}

int capture(Display* display, Window window, const std::string& file) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    return fail("no such window");
  }
  if (attributes.map_state != IsViewable) return fail("the window is not on the screen");
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return fail("cannot read the window's pixels");
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(attributes.width) * attributes.height * 3);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      rgb.push_back(static_cast<unsigned char>(channel(pixel, image->red_mask)));
      rgb.push_back(static_cast<unsigned char>(channel(pixel, image->green_mask)));
      rgb.push_back(static_cast<unsigned char>(channel(pixel, image->blue_mask)));
    }
  }
  XDestroyImage(image);

  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << attributes.width << ' ' << attributes.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  out.close();
  if (!out) return fail("cannot write " + file);
  return 0;
}

bool speaksDeleteProtocol(Display* display, Window window, Atom deleteWindow) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0) return false;
  bool found = false;
  for (int i = 0; i < count; ++i)
    found = found || protocols[i] == deleteWindow;
  XFree(protocols);
  return found;
}

int requestClose(Display* display, Window window) {
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  if (!speaksDeleteProtocol(display, window, deleteWindow)) {
    return fail("the window does not take WM_DELETE_WINDOW");
  }
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
    return fail("cannot send the close request");
  }
  XSync(display, False);
  return 0;
}

int usage() {
  return fail("usage: norvane_x_window capture WINDOW FILE.ppm | close WINDOW");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  char* end = nullptr;
  const Window window = std::strtoul(argv[2], &end, 0);
  if (*argv[2] == '\0' || *end != '\0') return fail(std::string("not a window id: ") + argv[2]);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return fail("cannot open the display");
  int result = 0;
  if (command == "capture" && argc == 4) {
    result = capture(display, window, argv[3]);
  } else if (command == "close" && argc == 3) {
    result = requestClose(display, window);
  } else {
    result = usage();
  }
  XCloseDisplay(display);
  return result;
}
