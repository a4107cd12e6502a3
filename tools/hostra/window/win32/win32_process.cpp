// Windows: starting this program again as a process of its own (a help
// patch's window) and letting go of the ones that ended. Main thread only.
#include "../platform.h"

#include "win32_text.h"

#include <windows.h>

#include <string>
#include <vector>

namespace hostra::tool {

namespace {

// The processes started and not yet seen ending; their handles are ours.
std::vector<HANDLE> g_started;

// One argument as the C runtime's command line parser reads it back:
// quoted when it holds spaces, tabs or quotes (or is empty), each quote
// escaped, and the backslashes before a quote or the closing quote doubled.
std::wstring quoted(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

} // namespace

bool platform_spawn_self(const std::vector<std::string> &args, std::string *error)
{
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (n == 0) {
            *error = win32_error_text(GetLastError());
            return false;
        }
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    std::wstring command = quoted(self);
    for (const std::string &a : args)
        command += L" " + quoted(win32_wide(a));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets a copy.
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(L'\0');
    if (!CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        *error = win32_error_text(GetLastError());
        return false;
    }
    CloseHandle(process.hThread);
    g_started.push_back(process.hProcess);
    return true;
}

void platform_reap()
{
    for (auto it = g_started.begin(); it != g_started.end();) {
        if (WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
            CloseHandle(*it);
            it = g_started.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace hostra::tool
