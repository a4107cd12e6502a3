// Drives hostra's window on Windows with real window messages, as a user's
// mouse and keyboard would reach it (scripts/windows-window-check):
//
//   window_driver.exe HOSTRA_EXE PATCH
//
// starts `HOSTRA_EXE window PATCH` (its output goes where ours goes), finds
// its window by class, presses at (73, 54) and drags to (120, 69), types
// "dump" and Return into the entry, waits for the unsaved mark in the
// title and the frame on the screen, closes the window, checks it stays for
// the save prompt and answers s. Prints "driver: ..." lines for the checks;
// exit status 1 on a failure of its own (the reason on stderr).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const wchar_t *const window_class = L"HostraPatcherWindow";

PROCESS_INFORMATION g_hostra{};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "window_driver: %s (error %lu)\n", what, GetLastError());
    if (g_hostra.hProcess)
        TerminateProcess(g_hostra.hProcess, 3);
    std::exit(1);
}

bool hostra_running() { return WaitForSingleObject(g_hostra.hProcess, 0) == WAIT_TIMEOUT; }

// hostra's window, once it is shown; NULL when it did not come.
HWND find_window(DWORD timeout_ms)
{
    for (DWORD waited = 0; waited < timeout_ms && hostra_running(); waited += 50) {
        HWND hwnd = nullptr;
        while ((hwnd = FindWindowExW(nullptr, hwnd, window_class, nullptr))) {
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == g_hostra.dwProcessId && IsWindowVisible(hwnd))
                return hwnd;
        }
        Sleep(50);
    }
    return nullptr;
}

std::string title_of(HWND hwnd)
{
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    char utf8[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

void post(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (!PostMessageW(hwnd, msg, w, l))
        fail("cannot post a message to the window");
}

LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

void key(HWND hwnd, WPARAM vk)
{
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16;
    post(hwnd, WM_KEYDOWN, vk, 1 | scan);
    post(hwnd, WM_KEYUP, vk, 1 | scan | (LPARAM(3) << 30));
}

void type(HWND hwnd, const wchar_t *text)
{
    for (; *text; ++text)
        post(hwnd, WM_CHAR, *text, 1);
}

// Whether the screen shows the core's frame in the window: the box's grey
// plot at (100, 100) and the dark entry line at the bottom left, as the
// window's replay pictures have them.
bool shows_frame(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    POINT box{100, 100}, strip{3, client.bottom - 3};
    ClientToScreen(hwnd, &box);
    ClientToScreen(hwnd, &strip);
    HDC screen = GetDC(nullptr);
    COLORREF grey = GetPixel(screen, box.x, box.y);
    COLORREF dark = GetPixel(screen, strip.x, strip.y);
    ReleaseDC(nullptr, screen);
    auto close_to = [](COLORREF c, int r, int g, int b) {
        return std::abs(GetRValue(c) - r) < 24 && std::abs(GetGValue(c) - g) < 24 &&
               std::abs(GetBValue(c) - b) < 24;
    };
    if (close_to(grey, 0xcc, 0xcc, 0xcc) && close_to(dark, 0x38, 0x3b, 0x41))
        return true;
    std::fprintf(stderr, "window_driver: the window shows %06lx at (100, 100), %06lx at (3, %ld)\n",
                 static_cast<unsigned long>(grey), static_cast<unsigned long>(dark),
                 client.bottom - 3);
    return false;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_driver HOSTRA_EXE PATCH\n");
        return 2;
    }
    // Lines end as hostra's do, and land between its lines in order.
    _setmode(_fileno(stdout), _O_BINARY);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // hostra writes into our output: its handles are inherited.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    HANDLE self = GetCurrentProcess();
    HANDLE std_handles[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                             GetStdHandle(STD_ERROR_HANDLE)};
    HANDLE inherited[3] = {};
    for (int i = 0; i < 3; ++i)
        DuplicateHandle(self, std_handles[i], self, &inherited[i], 0, TRUE, DUPLICATE_SAME_ACCESS);
    startup.hStdInput = inherited[0];
    startup.hStdOutput = inherited[1];
    startup.hStdError = inherited[2];
    std::wstring command = std::wstring(L"\"") + argv[1] + L"\" window \"" + argv[2] + L"\"";
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &g_hostra))
        fail("cannot start hostra");

    HWND hwnd = find_window(60000);
    if (!hwnd)
        fail("hostra's window did not appear");

    // A press on empty space adds a point; the drag carries it, the
    // release ends the gesture.
    post(hwnd, WM_MOUSEMOVE, 0, at(73, 54));
    post(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(73, 54));
    post(hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(90, 60));
    post(hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(120, 69));
    post(hwnd, WM_LBUTTONUP, 0, at(120, 69));
    type(hwnd, L"dump");
    key(hwnd, VK_RETURN);

    std::string title;
    for (int waited = 0; waited < 20000 && hostra_running(); waited += 50) {
        title = title_of(hwnd);
        if (title.find('*') != std::string::npos)
            break;
        Sleep(50);
    }
    std::printf("driver: title %s\n", title.c_str());
    if (shows_frame(hwnd))
        std::printf("driver: the window shows the frame\n");

    // The close asks first: the window stays until the prompt is answered.
    post(hwnd, WM_CLOSE, 0, 0);
    Sleep(1000);
    if (IsWindow(hwnd) && hostra_running())
        std::printf("driver: the window stays open for the prompt\n");
    key(hwnd, 'S');

    if (WaitForSingleObject(g_hostra.hProcess, 30000) != WAIT_OBJECT_0)
        fail("hostra did not end after the prompt's answer");
    DWORD status = 1;
    GetExitCodeProcess(g_hostra.hProcess, &status);
    std::printf("driver: hostra exited with %lu\n", status);
    return 0;
}
