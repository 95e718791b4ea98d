// Other programs' windows on X11: finding, naming, placing and activating them; typing and clicking through XTest.
#include "platform/x11/x11_windows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "base/encoding.hpp"
#include "base/sjis.hpp"

namespace sora {

namespace {

// Xlib reports a request on a vanished window through a process-wide error
// handler whose default ends the process.  Other programs' windows can
// vanish at any moment, so the calls made here run with a handler that
// only counts the errors; the handler is C and takes no context, hence the
// one counter.  The toolkit's own handler is put back when the trap ends,
// before the toolkit can run again.
int g_x_errors = 0;

int CountXError(Display*, XErrorEvent*) {
  ++g_x_errors;
  return 0;
}

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display), previous_(XSetErrorHandler(CountXError)) {}
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }

 private:
  Display* display_;
  XErrorHandler previous_;
};

// The properties and selections used here.  WM_STATE marks a program's own
// top-level window (not the frame a window manager puts around it).
constexpr const char* kAtomNames[] = {
    "_NET_CLIENT_LIST", "_NET_WM_NAME", "UTF8_STRING", "_NET_ACTIVE_WINDOW", "WM_STATE",
    "_NET_SUPPORTED",   "CLIPBOARD",    "TARGETS",     "TEXT",               "text/plain;charset=utf-8",
};
enum AtomIndex {
  kClientList, kWmName, kUtf8String, kActiveWindow, kWmState, kSupported, kClipboard, kTargets, kText,
  kTextPlainUtf8, kAtomCount
};

// Text pasted in one piece is kept well below the request size every X
// server accepts, so no incremental transfer is ever needed.
constexpr std::size_t kPastePieceBytes = 8000;
// How long a pasting program has to ask for the text.
constexpr auto kPasteTimeout = std::chrono::milliseconds(2000);

struct KeyOnKeyboard {
  KeyCode code = 0;
  bool shifted = false;
};

class X11Windows final : public DesktopWindows {
 public:
  explicit X11Windows(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
    XInternAtoms(display_, const_cast<char**>(kAtomNames), kAtomCount, False, atoms_);
  }
  ~X11Windows() override {
    if (helper_) XDestroyWindow(display_, helper_);
    XCloseDisplay(display_);
  }
  X11Windows(const X11Windows&) = delete;
  X11Windows& operator=(const X11Windows&) = delete;

  bool Available() const override { return true; }
  WindowHandle Root() override { return root_; }

  std::vector<WindowHandle> TopLevelWindows() override {
    ErrorTrap trap(display_);
    std::vector<unsigned long> listed;
    if (ReadList(root_, atoms_[kClientList], XA_WINDOW, listed)) return {listed.begin(), listed.end()};
    std::vector<WindowHandle> windows;
    for (const Window child : QueryChildren(root_)) windows.push_back(ClientOf(child));
    return windows;
  }

  std::vector<WindowHandle> Children(WindowHandle window) override {
    ErrorTrap trap(display_);
    const std::vector<Window> children = QueryChildren(window);
    return {children.begin(), children.end()};
  }

  WindowHandle Parent(WindowHandle window) override {
    ErrorTrap trap(display_);
    if (window == root_ || HasProperty(window, atoms_[kWmState])) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return parent == root_ ? 0 : parent;
  }

  std::string Title(WindowHandle window) override {
    ErrorTrap trap(display_);
    std::string utf8;
    if (!ReadText(window, atoms_[kWmName], utf8)) ReadText(window, XA_WM_NAME, utf8);
    return Utf8ToSjis(utf8);
  }

  bool SetTitle(WindowHandle window, std::string_view title) override {
    ErrorTrap trap(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return false;
    std::string utf8 = SjisToUtf8(title);
    XChangeProperty(display_, window, atoms_[kWmName], atoms_[kUtf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    char* list[] = {utf8.data()};
    XTextProperty property;
    if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &property) >= Success) {
      XSetWMName(display_, window, &property);
      XFree(property.value);
    }
    return true;
  }

  std::string ClassName(WindowHandle window) override { return ClassHint(window, true); }
  std::string InstanceName(WindowHandle window) override { return ClassHint(window, false); }

  bool IsVisible(WindowHandle window) override {
    ErrorTrap trap(display_);
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
  }

  std::optional<ScreenRect> Rectangle(WindowHandle window) override {
    ErrorTrap trap(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child)) return std::nullopt;
    // The box includes the window's X border, as placing it does.
    const int border = attributes.border_width;
    return ScreenRect{x - border, y - border, x + attributes.width + border, y + attributes.height + border};
  }

  // The window's area read back from the screen, so whatever lies on top
  // of it is in the picture too, as on the screen; parts off the screen are
  // left out.
  bool Capture(WindowHandle window, WindowPicture& picture) override {
    ErrorTrap trap(display_);
    XWindowAttributes attributes;
    XWindowAttributes screen;
    if (!XGetWindowAttributes(display_, window, &attributes) || !XGetWindowAttributes(display_, root_, &screen))
      return false;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child)) return false;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int width = std::min(x + attributes.width, screen.width) - left;
    const int height = std::min(y + attributes.height, screen.height) - top;
    if (width <= 0 || height <= 0) return false;
    XImage* image = XGetImage(display_, root_, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
      if (mask == 0) return 0;
      int shift = 0;
      while (((mask >> shift) & 1) == 0) ++shift;
      const unsigned long most = mask >> shift;
      return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / most);
    };
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t* out = picture.pixels.data();
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        const unsigned long pixel = XGetPixel(image, column, row);
        *out++ = 0xFF000000u | channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                 channel(pixel, image->blue_mask);
      }
    XDestroyImage(image);
    return true;
  }

  void Place(WindowHandle window, ScreenPoint position, std::optional<ScreenPoint> size) override {
    ErrorTrap trap(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return;
    // The position is the border's corner; the size given includes the
    // border on both sides.  X has no window of zero width or height.
    const int borders = 2 * attributes.border_width;
    if (size)
      XMoveResizeWindow(display_, window, position.x, position.y,
                        static_cast<unsigned>(std::max(1, size->x - borders)),
                        static_cast<unsigned>(std::max(1, size->y - borders)));
    else
      XMoveWindow(display_, window, position.x, position.y);
  }

  WindowHandle TopLevelAt(ScreenPoint point) override {
    ErrorTrap trap(display_);
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, root_, root_, point.x, point.y, &x, &y, &child) || child == None) return 0;
    return ClientOf(child);
  }

  WindowHandle ChildAt(WindowHandle window, ScreenPoint point) override {
    ErrorTrap trap(display_);
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, root_, window, point.x, point.y, &x, &y, &child)) return 0;
    return child;
  }

  WindowHandle ActiveWindow() override {
    ErrorTrap trap(display_);
    std::vector<unsigned long> active;
    if (ManagerSupports(atoms_[kActiveWindow]) && ReadList(root_, atoms_[kActiveWindow], XA_WINDOW, active))
      return active.empty() ? 0 : active[0];
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == root_) return 0;
    // The keyboard may sit on an inner window: its top-level window counts.
    for (;;) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display_, focus, &root, &parent, &children, &count)) return 0;
      if (children) XFree(children);
      if (parent == root_ || parent == None) break;
      focus = parent;
    }
    return ClientOf(focus);
  }

  // A window manager decides which window may come forward and is asked
  // with its message; without one, the window is raised and given the
  // keyboard directly.
  void Activate(WindowHandle window) override {
    ErrorTrap trap(display_);
    if (ManagerSupports(atoms_[kActiveWindow])) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = atoms_[kActiveWindow];
      event.xclient.format = 32;
      event.xclient.data.l[0] = 2;  // asked for by a pager-like tool, which managers obey
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
      return;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return;
    if (attributes.map_state != IsViewable) XMapWindow(display_, window);
    XRaiseWindow(display_, window);
    XSync(display_, False);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  }

  void ClickWindow(WindowHandle window, ScreenPoint point) override {
    ScreenPoint screen;
    {
      ErrorTrap trap(display_);
      Window child = 0;
      if (!XTranslateCoordinates(display_, window, root_, point.x, point.y, &screen.x, &screen.y, &child)) return;
    }
    const std::optional<ScreenPoint> before = MousePosition();
    MoveMouse(screen);
    ClickMouse();
    if (before) MoveMouse(*before);
  }

  void SendKeys(std::span<const KeyStroke> strokes, const std::function<void()>& wait_step) override {
    ReadKeyboard();
    held_.clear();
    for (const KeyStroke& stroke : strokes) {
      switch (stroke.kind) {
        case KeyStroke::Kind::Press:
          SendKey(stroke.keysym, true);
          held_.push_back(stroke.keysym);
          break;
        case KeyStroke::Kind::Release:
          SendKey(stroke.keysym, false);
          if (auto it = std::find(held_.begin(), held_.end(), stroke.keysym); it != held_.end()) held_.erase(it);
          break;
        case KeyStroke::Kind::Tap: TapKey(stroke.keysym); break;
        case KeyStroke::Kind::Text: TypeText(stroke.text, wait_step); break;
      }
    }
    for (const std::uint32_t key : held_) SendKey(key, false);
    held_.clear();
    XSync(display_, False);
  }

  void MoveMouse(ScreenPoint point) override {
    XTestFakeMotionEvent(display_, -1, point.x, point.y, CurrentTime);
    XSync(display_, False);
  }

  void ClickMouse() override {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }

  std::optional<ScreenPoint> MousePosition() override {
    Window root = 0, child = 0;
    int x = 0, y = 0, window_x = 0, window_y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display_, root_, &root, &child, &x, &y, &window_x, &window_y, &mask)) return std::nullopt;
    return ScreenPoint{x, y};
  }

 private:
  std::vector<Window> QueryChildren(Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return {};
    std::vector<Window> list(children, children + count);
    if (children) XFree(children);
    return list;
  }

  bool HasProperty(Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
      return false;
    if (data) XFree(data);
    return type != None;
  }

  // A property of 32-bit items (windows, numbers); false when it is missing.
  bool ReadList(Window window, Atom property, Atom type, std::vector<unsigned long>& items) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, property, 0, 1 << 16, False, type, &actual, &format, &count, &after,
                           &data) != Success)
      return false;
    const bool found = actual == type && format == 32;
    if (found) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      items.assign(values, values + count);
    }
    if (data) XFree(data);
    return found;
  }

  // A text property in any of the encodings programs use, as UTF-8.
  bool ReadText(Window window, Atom property, std::string& utf8) {
    XTextProperty text{};
    if (!XGetTextProperty(display_, window, &text, property) || !text.value) return false;
    bool found = true;
    const std::string_view bytes(reinterpret_cast<const char*>(text.value), text.nitems);
    if (text.encoding == atoms_[kUtf8String]) {
      utf8 = bytes;
    } else if (text.encoding == XA_STRING) {
      utf8.clear();
      for (const char c : bytes) {  // Latin-1
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) utf8 += c;
        else utf8 += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
      }
    } else {
      char** list = nullptr;
      int count = 0;
      found = Xutf8TextPropertyToTextList(display_, &text, &list, &count) >= Success && count > 0;
      if (found) utf8 = list[0];
      if (list) XFreeStringList(list);
    }
    XFree(text.value);
    return found;
  }

  std::string ClassHint(Window window, bool class_part) {
    ErrorTrap trap(display_);
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint)) return {};
    std::string name = class_part ? (hint.res_class ? hint.res_class : "") : (hint.res_name ? hint.res_name : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return Utf8ToSjis(name);
  }

  // The program's own window inside a manager's frame: the first window
  // below it, breadth first, that carries WM_STATE; the window itself when
  // none does (no window manager runs).
  Window ClientOf(Window window) {
    std::deque<Window> queue{window};
    while (!queue.empty()) {
      const Window candidate = queue.front();
      queue.pop_front();
      if (HasProperty(candidate, atoms_[kWmState])) return candidate;
      for (const Window child : QueryChildren(candidate)) queue.push_back(child);
    }
    return window;
  }

  bool ManagerSupports(Atom feature) {
    std::vector<unsigned long> supported;
    if (!ReadList(root_, atoms_[kSupported], XA_ATOM, supported)) return false;
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
  }

  // Where each keysym sits on the keyboard now: the first key that gives
  // it without Shift, else the first that gives it with Shift.
  void ReadKeyboard() {
    keys_.clear();
    int first = 0, last = 0, per_key = 0;
    XDisplayKeycodes(display_, &first, &last);
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &per_key);
    if (!map) return;
    for (int level = 0; level < std::min(per_key, 2); ++level)
      for (int code = first; code <= last; ++code) {
        const KeySym symbol = map[(code - first) * per_key + level];
        if (symbol != NoSymbol) keys_.try_emplace(symbol, KeyOnKeyboard{static_cast<KeyCode>(code), level == 1});
      }
    XFree(map);
  }

  std::optional<KeyOnKeyboard> FindKey(std::uint32_t symbol) const {
    if (auto it = keys_.find(symbol); it != keys_.end()) return it->second;
    // A key listed only with its small letter gives the capital with Shift.
    if (symbol >= 'A' && symbol <= 'Z')
      if (auto it = keys_.find(symbol - 'A' + 'a'); it != keys_.end()) return KeyOnKeyboard{it->second.code, true};
    return std::nullopt;
  }

  void SendKey(std::uint32_t symbol, bool down) {
    if (const auto key = FindKey(symbol)) XTestFakeKeyEvent(display_, key->code, down, CurrentTime);
  }

  // A key the keyboard does not have types nothing.
  void TapKey(std::uint32_t symbol) {
    const auto key = FindKey(symbol);
    if (!key) return;
    const bool shift = key->shifted && std::find(held_.begin(), held_.end(), keysym::kShift) == held_.end();
    if (shift) SendKey(keysym::kShift, true);
    XTestFakeKeyEvent(display_, key->code, True, CurrentTime);
    XTestFakeKeyEvent(display_, key->code, False, CurrentTime);
    if (shift) SendKey(keysym::kShift, false);
  }

  // Characters without a key arrive as text, as if typed through an input
  // method: the modifiers the key string holds are let go around it.
  void TypeText(std::string_view sjis, const std::function<void()>& wait_step) {
    for (const std::uint32_t key : held_) SendKey(key, false);
    while (!sjis.empty()) {
      std::size_t length = 0;
      while (length < sjis.size() && length < kPastePieceBytes) length += CharLengthAt(sjis, length);
      Paste(SjisToUtf8(sjis.substr(0, length)), wait_step);
      sjis.remove_prefix(length);
    }
    for (const std::uint32_t key : held_) SendKey(key, true);
  }

  // Owns the clipboard with the text, types Ctrl+V and answers the pasting
  // program's request.  Keys typed afterwards must not overtake the text,
  // so this returns only once the text was handed over (or the program
  // never asked).  The clipboard is let go afterwards: nobody would answer
  // for it once this returns.
  void Paste(const std::string& utf8, const std::function<void()>& wait_step) {
    if (!helper_) helper_ = XCreateSimpleWindow(display_, root_, -10, -10, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display_, atoms_[kClipboard], helper_, CurrentTime);
    if (XGetSelectionOwner(display_, atoms_[kClipboard]) != helper_) return;
    SendKey(keysym::kControl, true);
    TapKey('v');
    SendKey(keysym::kControl, false);
    XFlush(display_);
    const auto deadline = std::chrono::steady_clock::now() + kPasteTimeout;
    bool delivered = false;
    while (!delivered && std::chrono::steady_clock::now() < deadline) {
      while (!delivered && XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == SelectionRequest) delivered = AnswerRequest(event.xselectionrequest, utf8);
      }
      if (delivered) break;
      // This program's own windows may be the ones pasting.
      if (wait_step) wait_step();
      pollfd ready{ConnectionNumber(display_), POLLIN, 0};
      poll(&ready, 1, 5);
    }
    if (XGetSelectionOwner(display_, atoms_[kClipboard]) == helper_)
      XSetSelectionOwner(display_, atoms_[kClipboard], None, CurrentTime);
    XSync(display_, False);
  }

  // True when the text itself was handed over (not only the list of forms).
  bool AnswerRequest(const XSelectionRequestEvent& request, const std::string& utf8) {
    ErrorTrap trap(display_);
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Old programs name no property: the target serves as one.
    reply.property = request.property == None ? request.target : request.property;
    bool delivered = false;
    if (request.target == atoms_[kTargets]) {
      const Atom forms[] = {atoms_[kTargets], atoms_[kUtf8String], atoms_[kText], atoms_[kTextPlainUtf8]};
      XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(forms), 4);
    } else if (request.target == atoms_[kUtf8String] || request.target == atoms_[kText] ||
               request.target == atoms_[kTextPlainUtf8]) {
      const Atom type = request.target == atoms_[kTextPlainUtf8] ? request.target : atoms_[kUtf8String];
      XChangeProperty(display_, request.requestor, reply.property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
      delivered = true;
    } else {
      reply.property = None;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    return delivered;
  }

  Display* display_;
  Window root_;
  Atom atoms_[kAtomCount]{};
  Window helper_ = 0;  // owns the clipboard while text is pasted
  std::map<KeySym, KeyOnKeyboard> keys_;
  std::vector<std::uint32_t> held_;  // modifiers the key string holds down
};

}  // namespace

std::unique_ptr<DesktopWindows> OpenX11Windows() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<X11Windows>(display);
}

}  // namespace sora
