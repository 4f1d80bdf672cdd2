// What the window tests need of the X server beyond xdotool: a picture of what a window shows,
// the close request a window manager sends when its close button is pressed, where a window is
// and whether the window manager holds it full screen, and a window of another program that
// takes the keyboard and writes down every key it is given.
//
//   norvane_x_window capture WINDOW FILE.ppm
//   norvane_x_window close WINDOW
//   norvane_x_window geometry WINDOW    prints "X Y W H", the window's place on the screen
//   norvane_x_window fullscreen WINDOW  prints 1 when the window manager shows it full screen
//   norvane_x_window other LOG          opens a window named "Other", appending the name of
//                                       every key pressed in it to LOG, until it is ended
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

int printGeometry(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return fail("no such window");
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
  std::cout << x << ' ' << y << ' ' << attributes.width << ' ' << attributes.height << '\n';
  return 0;
}

int printFullScreen(Display* display, Window window) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &remaining, &data) != Success) {
    return fail("cannot read the window's state");
  }
  bool found = false;
  if (data != nullptr && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i)
      found = found || atoms[i] == fullScreen;
  }
  if (data != nullptr) XFree(data);
  std::cout << (found ? 1 : 0) << '\n';
  return 0;
}

// Another program's window: the window manager gives it the keyboard when it is activated.
int runOtherWindow(Display* display, const std::string& log) {
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 320, 200, 0,
                          BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "Other");
  XSelectInput(display, window, KeyPressMask);
  XMapWindow(display, window);
  XFlush(display);
  std::ofstream out(log, std::ios::app);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != KeyPress) continue;
    // The key as the modifiers held with it make it; the modifiers themselves are not keys.
    KeySym key = NoSymbol;
    char text[8];
    XLookupString(&event.xkey, text, sizeof text, &key, nullptr);
    if (IsModifierKey(key)) continue;
    const char* name = XKeysymToString(key);
    out << (name != nullptr ? name : "?") << '\n' << std::flush;
  }
}

int usage() {
  return fail(
      "usage: norvane_x_window capture WINDOW FILE.ppm | close WINDOW | geometry WINDOW | "
      "fullscreen WINDOW | other LOG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command == "other" && argc == 3) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return fail("cannot open the display");
    return runOtherWindow(display, argv[2]);
  }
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
  } else if (command == "geometry" && argc == 3) {
    result = printGeometry(display, window);
  } else if (command == "fullscreen" && argc == 3) {
    result = printFullScreen(display, window);
  } else {
    result = usage();
  }
  XCloseDisplay(display);
  return result;
}
