// Text between the window code's UTF-8 and the system's UTF-16, and the
// system's words for an error code; for the files of window/win32/. Any
// thread.
#pragma once

#include <windows.h>

#include <string>

namespace hostra::tool {

inline std::wstring win32_wide(const std::string &utf8)
{
    if (utf8.empty())
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    return text;
}

inline std::string win32_narrow(const wchar_t *text, int length)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// The system's text for an error code (FormatMessageW), without its line
// end and closing full stop.
inline std::string win32_error_text(DWORD code)
{
    wchar_t *buffer = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::string text = n ? win32_narrow(buffer, static_cast<int>(n)) : std::string();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && std::string("\r\n .").find(text.back()) != std::string::npos)
        text.pop_back();
    return text.empty() ? "system error " + std::to_string(code) : text;
}

} // namespace hostra::tool
