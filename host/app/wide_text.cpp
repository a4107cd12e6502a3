// widen and narrow through MultiByteToWideChar / WideCharToMultiByte.
#ifdef _WIN32

#include "wide_text.h"

#include <windows.h>

namespace hostra::app {

std::wstring widen(const std::string &text)
{
    if (text.empty())
        return std::wstring();
    // Strict: bytes that are not UTF-8 would otherwise become U+FFFD, and a
    // file name would quietly name another file.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), (int)text.size(),
                                nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide((size_t)n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), (int)text.size(), wide.data(),
                        n);
    return wide;
}

std::string narrow(const std::wstring &wide)
{
    if (wide.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr,
                                nullptr);
    if (n <= 0)
        return std::string();
    std::string text((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), text.data(), n, nullptr,
                        nullptr);
    return text;
}

} // namespace hostra::app

#endif
