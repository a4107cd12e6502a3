// The window on Windows: a native Win32 window whose messages become the
// core's Events and which shows the frames the core draws (platform.h).
// Main thread only: the window, its class and its messages belong to the
// thread that opened it.
#include "../platform.h"

#include "hostra/box.h"
#include "win32_text.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hostra::tool {

namespace {

// The window class; tests find the window by it (FindWindowW).
const wchar_t *const window_class_name = L"HostraPatcherWindow";

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_MOUSEHWHEEL
#define WM_MOUSEHWHEEL 0x020E
#endif

void append_utf8(std::string *out, unsigned long cp)
{
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool pressed(int vk) { return GetKeyState(vk) < 0; }

// AltGr reaches programs as Ctrl with the right Alt: it types characters
// and is no shortcut.
bool altgr_down() { return pressed(VK_RMENU) && pressed(VK_CONTROL); }

// The host's modifier bits from the keyboard now: Ctrl is the command key.
long current_modifiers()
{
    long bits = 0;
    if (pressed(VK_SHIFT))
        bits |= eShiftKey;
    if (pressed(VK_CONTROL))
        bits |= eCommandKey;
    if (pressed(VK_MENU))
        bits |= eAltKey;
    return bits;
}

// A mouse message's modifiers: Shift and Ctrl as the message saw them, Alt
// (which mouse messages do not carry) from the keyboard.
long mouse_modifiers(WPARAM w)
{
    long bits = 0;
    if (w & MK_SHIFT)
        bits |= eShiftKey;
    if (w & MK_CONTROL)
        bits |= eCommandKey;
    if (pressed(VK_MENU))
        bits |= eAltKey;
    return bits;
}

// The Key of a virtual key; key_none for the modifier keys and keys the
// core has no code for.
long key_of(WPARAM vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<long>(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9')
        return static_cast<long>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<long>(vk - VK_NUMPAD0 + '0');
    if (vk >= VK_F1 && vk <= VK_F12)
        return key_f1 + static_cast<long>(vk - VK_F1);
    switch (vk) {
    case VK_BACK:
        return key_backspace;
    case VK_TAB:
        return key_tab;
    case VK_RETURN:
        return key_return;
    case VK_ESCAPE:
        return key_escape;
    case VK_SPACE:
        return key_space;
    case VK_DELETE:
        return key_delete;
    case VK_UP:
        return key_up;
    case VK_DOWN:
        return key_down;
    case VK_LEFT:
        return key_left;
    case VK_RIGHT:
        return key_right;
    case VK_PRIOR:
        return key_pageup;
    case VK_NEXT:
        return key_pagedown;
    case VK_HOME:
        return key_home;
    case VK_END:
        return key_end;
    case VK_INSERT:
        return key_insert;
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_MULTIPLY:
        return '*';
    case VK_DIVIDE:
        return '/';
    case VK_DECIMAL:
        return '.';
    default:
        break;
    }
    // Punctuation: the character the key types without Shift on this
    // keyboard layout (the top bit marks a dead key).
    UINT c = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_CHAR) & 0x7FFF;
    if (c > 32 && c < 127)
        return static_cast<long>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return key_none;
}

// The system cursors are numbers; the narrow names are cast to the wide
// calls' type.
LPCWSTR system_cursor(long shape)
{
    switch (shape) {
    case JMOUSE_CURSOR_IBEAM:
        return reinterpret_cast<LPCWSTR>(IDC_IBEAM);
    case JMOUSE_CURSOR_CROSSHAIR:
        return reinterpret_cast<LPCWSTR>(IDC_CROSS);
    case JMOUSE_CURSOR_POINTINGHAND:
        return reinterpret_cast<LPCWSTR>(IDC_HAND);
    case JMOUSE_CURSOR_RESIZE_UPDOWN:
        return reinterpret_cast<LPCWSTR>(IDC_SIZENS);
    default:
        return reinterpret_cast<LPCWSTR>(IDC_ARROW);
    }
}

// Asks for the system's real pixels on every monitor (per-monitor aware,
// version 2, where the system has it), once per process. The call is looked
// up because older systems lack it.
void become_dpi_aware()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using SetContext = BOOL(WINAPI *)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto set_context = user32 ? reinterpret_cast<SetContext>(reinterpret_cast<void *>(
                                    GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                              : nullptr;
    const HANDLE per_monitor_aware_v2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    if (!set_context || !set_context(per_monitor_aware_v2))
        SetProcessDPIAware();
}

// The window's dots per inch (96 is 100 %).
UINT window_dpi(HWND hwnd)
{
    using GetDpi = UINT(WINAPI *)(HWND);
    static GetDpi get_dpi = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<GetDpi>(
                            reinterpret_cast<void *>(GetProcAddress(user32, "GetDpiForWindow")))
                      : nullptr;
    }();
    UINT dpi = get_dpi ? get_dpi(hwnd) : 0;
    if (dpi == 0) {
        HDC dc = GetDC(hwnd);
        dpi = dc ? static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSX)) : 96;
        if (dc)
            ReleaseDC(hwnd, dc);
    }
    return dpi ? dpi : 96;
}

class Win32Window final : public PlatformWindow {
public:
    explicit Win32Window(bool replay) : replay_(replay) {}
    ~Win32Window() override
    {
        if (hwnd_) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            DestroyWindow(hwnd_);
        }
    }
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    bool open(const std::string &title, int width, int height, std::string *error);

    void poll(int timeout_ms, const std::function<void(const Event &)> &sink) override;
    void present(const Picture &frame) override;
    void drawable_size(int *width, int *height) override;
    void set_size(int width, int height) override;
    void set_title(const std::string &title) override;
    void set_cursor(long shape) override;
    void capture_pointer(bool on) override;

    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);

private:
    LRESULT handle(UINT msg, WPARAM w, LPARAM l);
    void emit(Event e) { pending_.push_back(std::move(e)); }
    void emit_pointer(Event::Kind kind, LPARAM l, long mods, int clicks = 1);
    void emit_wheel(WPARAM w, LPARAM l, bool sideways);
    void emit_key(WPARAM vk);
    void emit_char(wchar_t c);
    void paint_frame(HDC dc);
    void apply_cursor();
    bool pointer_inside() const;

    bool replay_;
    HWND hwnd_ = nullptr;
    // Window pixels per frame pixel: 1 in a replay, else the monitor's scale.
    double scale_ = 1;
    std::vector<Event> pending_; // translated, not yet handed to a sink
    Picture frame_;              // the last frame shown, for WM_PAINT
    long cursor_shape_ = JMOUSE_CURSOR_ARROW;
    bool tracking_leave_ = false;
    bool captured_ = false;
    wchar_t high_surrogate_ = 0;
    int wheel_rest_y_ = 0, wheel_rest_x_ = 0; // wheel movement short of a notch
};

LRESULT CALLBACK Win32Window::window_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(l);
        auto *self = static_cast<Win32Window *>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, msg, w, l);
    return self->handle(msg, w, l);
}

bool Win32Window::open(const std::string &title, int width, int height, std::string *error)
{
    become_dpi_aware();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = nullptr; // WM_SETCURSOR sets the shape
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.lpszClassName = window_class_name;
    WNDCLASSEXW existing{};
    if (!GetClassInfoExW(instance, window_class_name, &existing) && !RegisterClassExW(&wc)) {
        *error = "cannot open a window: " + win32_error_text(GetLastError());
        return false;
    }
    std::wstring caption = win32_wide(title);
    if (!CreateWindowExW(0, window_class_name, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                         CW_USEDEFAULT, std::max(width, 1), std::max(height, 1), nullptr, nullptr,
                         instance, this)) {
        *error = "cannot open a window: " + win32_error_text(GetLastError());
        hwnd_ = nullptr;
        return false;
    }
    scale_ = replay_ ? 1.0 : window_dpi(hwnd_) / 96.0;
    set_size(width, height);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    return true;
}

void Win32Window::poll(int timeout_ms, const std::function<void(const Event &)> &sink)
{
    MSG msg;
    if (pending_.empty() && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && timeout_ms > 0)
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeout_ms), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The sink may show frames or resize the window, which can add events:
    // those wait for the next poll.
    std::vector<Event> ready;
    ready.swap(pending_);
    for (const Event &e : ready)
        sink(e);
}

void Win32Window::paint_frame(HDC dc)
{
    RECT client;
    GetClientRect(hwnd_, &client);
    int shown_w = 0, shown_h = 0;
    if (frame_.width > 0 && frame_.height > 0 && frame_.stride >= frame_.width * 4 &&
        frame_.pixels.size() >= static_cast<size_t>(frame_.stride) * frame_.height) {
        // The host's pixels are 32-bit 0xAARRGGBB words, rows top down: a
        // top-down 32-bit DIB of the stride's width.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = frame_.stride / 4;
        info.bmiHeader.biHeight = -frame_.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        shown_w = static_cast<int>(std::lround(frame_.width * scale_));
        shown_h = static_cast<int>(std::lround(frame_.height * scale_));
        if (shown_w == frame_.width && shown_h == frame_.height) {
            SetDIBitsToDevice(dc, 0, 0, frame_.width, frame_.height, 0, 0, 0, frame_.height,
                              frame_.pixels.data(), &info, DIB_RGB_COLORS);
        } else {
            SetStretchBltMode(dc, HALFTONE);
            SetBrushOrgEx(dc, 0, 0, nullptr);
            StretchDIBits(dc, 0, 0, shown_w, shown_h, 0, 0, frame_.width, frame_.height,
                          frame_.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        }
    }
    // Black beyond the frame, as the other layer clears.
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT right{shown_w, 0, client.right, client.bottom};
    RECT below{0, shown_h, shown_w, client.bottom};
    if (right.left < right.right)
        FillRect(dc, &right, black);
    if (below.top < below.bottom)
        FillRect(dc, &below, black);
}

void Win32Window::present(const Picture &frame)
{
    frame_ = frame;
    if (HDC dc = GetDC(hwnd_)) {
        paint_frame(dc);
        ReleaseDC(hwnd_, dc);
    }
}

void Win32Window::drawable_size(int *width, int *height)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    *width = static_cast<int>(std::floor(client.right / scale_ + 1e-9));
    *height = static_cast<int>(std::floor(client.bottom / scale_ + 1e-9));
}

void Win32Window::set_size(int width, int height)
{
    // The frame's thickness is what the window has beyond its client area,
    // at whatever scale the monitor has.
    RECT outer{}, client{};
    GetWindowRect(hwnd_, &outer);
    GetClientRect(hwnd_, &client);
    int extra_w = (outer.right - outer.left) - client.right;
    int extra_h = (outer.bottom - outer.top) - client.bottom;
    int w = static_cast<int>(std::lround(std::max(width, 0) * scale_)) + extra_w;
    int h = static_cast<int>(std::lround(std::max(height, 0) * scale_)) + extra_h;
    SetWindowPos(hwnd_, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::set_title(const std::string &title)
{
    SetWindowTextW(hwnd_, win32_wide(title).c_str());
}

bool Win32Window::pointer_inside() const
{
    POINT screen;
    if (!GetCursorPos(&screen) || WindowFromPoint(screen) != hwnd_)
        return false;
    POINT p = screen;
    RECT client;
    return ScreenToClient(hwnd_, &p) && GetClientRect(hwnd_, &client) && PtInRect(&client, p);
}

void Win32Window::apply_cursor()
{
    SetCursor(cursor_shape_ == JMOUSE_CURSOR_NONE
                  ? nullptr
                  : LoadCursorW(nullptr, system_cursor(cursor_shape_)));
}

void Win32Window::set_cursor(long shape)
{
    if (shape == cursor_shape_)
        return;
    cursor_shape_ = shape;
    // WM_SETCURSOR keeps the shape from now on; a pointer already over the
    // window changes at once.
    if (captured_ || pointer_inside())
        apply_cursor();
}

void Win32Window::capture_pointer(bool on)
{
    captured_ = on;
    if (on)
        SetCapture(hwnd_);
    else if (GetCapture() == hwnd_)
        ReleaseCapture();
}

void Win32Window::emit_pointer(Event::Kind kind, LPARAM l, long mods, int clicks)
{
    Event e;
    e.kind = kind;
    e.x = GET_X_LPARAM(l) / scale_;
    e.y = GET_Y_LPARAM(l) / scale_;
    e.mods = mods;
    e.clicks = clicks;
    emit(std::move(e));
}

void Win32Window::emit_wheel(WPARAM w, LPARAM l, bool sideways)
{
    // Wheels that report finer steps than a notch add up to one.
    int &rest = sideways ? wheel_rest_x_ : wheel_rest_y_;
    rest += GET_WHEEL_DELTA_WPARAM(w);
    int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; // screen coordinates
    ScreenToClient(hwnd_, &p);
    Event e;
    e.kind = Event::Kind::wheel;
    e.x = p.x / scale_;
    e.y = p.y / scale_;
    // Forward (away from the user) is positive, as the core counts; tilting
    // right is positive too.
    (sideways ? e.dx : e.dy) = notches;
    e.mods = mouse_modifiers(GET_KEYSTATE_WPARAM(w));
    emit(std::move(e));
}

void Win32Window::emit_key(WPARAM vk)
{
    long key = key_of(vk);
    if (key == key_none)
        return;
    // With AltGr a printable key types a character (WM_CHAR), not a shortcut.
    bool printable = key > 32 && key < 127;
    if (printable && altgr_down())
        return;
    Event e;
    e.kind = Event::Kind::key;
    e.key = key;
    e.mods = current_modifiers();
    emit(std::move(e));
}

void Win32Window::emit_char(wchar_t c)
{
    unsigned long cp = c;
    if (c >= 0xD800 && c <= 0xDBFF) {
        high_surrogate_ = c; // the rest of the character follows
        return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (!high_surrogate_)
            return; // half a character
        cp =
            0x10000 + ((static_cast<unsigned long>(high_surrogate_) - 0xD800) << 10) + (c - 0xDC00);
    }
    high_surrogate_ = 0;
    // Control characters (Return, Tab, Backspace, Ctrl+letter) come as keys;
    // so does anything typed with Ctrl, unless Ctrl is AltGr's.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
        return;
    if (pressed(VK_CONTROL) && !altgr_down())
        return;
    Event e;
    e.kind = Event::Kind::text;
    append_utf8(&e.text, cp);
    emit(std::move(e));
}

LRESULT Win32Window::handle(UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        SetFocus(hwnd_);
        emit_pointer(Event::Kind::pointer_down, l, mouse_modifiers(w));
        return 0;
    case WM_LBUTTONDBLCLK:
        emit_pointer(Event::Kind::pointer_down, l, mouse_modifiers(w), 2);
        return 0;
    case WM_LBUTTONUP:
        emit_pointer(Event::Kind::pointer_up, l, mouse_modifiers(w));
        return 0;
    case WM_MOUSEMOVE:
        if (!tracking_leave_) {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = hwnd_;
            tracking_leave_ = TrackMouseEvent(&track) != 0;
        }
        emit_pointer(Event::Kind::pointer_move, l, mouse_modifiers(w));
        return 0;
    case WM_MOUSELEAVE: {
        tracking_leave_ = false;
        Event e;
        e.kind = Event::Kind::pointer_leave;
        emit(std::move(e));
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        emit_wheel(w, l, msg == WM_MOUSEHWHEEL);
        return 0;
    case WM_CAPTURECHANGED:
        captured_ = reinterpret_cast<HWND>(l) == hwnd_;
        return 0;
    case WM_KEYDOWN:
        emit_key(w);
        return 0;
    case WM_SYSKEYDOWN:
        emit_key(w);
        break; // the system keeps Alt+F4 and Alt+Space
    case WM_CHAR:
        emit_char(static_cast<wchar_t>(w));
        return 0;
    case WM_SYSCHAR:
        return 0; // Alt+key: no menu to open, so no beep
    case WM_SYSCOMMAND:
        // Alt alone would move the keyboard into the (absent) menu bar and
        // swallow the next key.
        if ((w & 0xFFF0) == SC_KEYMENU && l == 0)
            return 0;
        break;
    case WM_SETCURSOR:
        if (LOWORD(l) == HTCLIENT) {
            apply_cursor();
            return TRUE;
        }
        break;
    case WM_SIZE: {
        Event e;
        e.kind = Event::Kind::resize;
        e.x = std::floor(LOWORD(l) / scale_ + 1e-9);
        e.y = std::floor(HIWORD(l) / scale_ + 1e-9);
        emit(std::move(e));
        return 0;
    }
    case WM_GETMINMAXINFO: {
        // A patch may ask for a window taller than the screen, as it may
        // elsewhere: the system's limit would otherwise cut it.
        auto *info = reinterpret_cast<MINMAXINFO *>(l);
        info->ptMaxTrackSize.x = std::max<LONG>(info->ptMaxTrackSize.x, 8192);
        info->ptMaxTrackSize.y = std::max<LONG>(info->ptMaxTrackSize.y, 8192);
        return 0;
    }
    case WM_DPICHANGED:
        if (!replay_) {
            scale_ = HIWORD(w) / 96.0;
            const RECT *suggested = reinterpret_cast<const RECT *>(l);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        paint_frame(dc);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_KILLFOCUS: {
        high_surrogate_ = 0;
        Event e;
        e.kind = Event::Kind::focus_lost;
        emit(std::move(e));
        return 0;
    }
    case WM_CLOSE: {
        // The core answers, through its save prompt; the window stays until
        // it is freed.
        Event e;
        e.kind = Event::Kind::close;
        emit(std::move(e));
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, w, l);
}

} // namespace

bool platform_has_display(std::string *why)
{
    // Where no window can be made at all (wine without an X display, a
    // session with no desktop) a hidden probe window fails with the reason.
    become_dpi_aware();
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (!probe) {
        *why = "no display (the system makes no window: " + win32_error_text(GetLastError()) + ")";
        return false;
    }
    DestroyWindow(probe);
    return true;
}

std::unique_ptr<PlatformWindow> platform_open(const std::string &title, int width, int height,
                                              bool replay, std::string *error)
{
    auto window = std::make_unique<Win32Window>(replay);
    if (!window->open(title, width, height, error))
        return nullptr;
    return window;
}

} // namespace hostra::tool
