// The module loader on Windows (LoadLibraryExW). Paths are UTF-8 inside the
// runner and wide for the system calls. The module's own imports
// (HostraAPI.dll) are looked up in the module's folder first.
#ifdef _WIN32

#include "module_loader.h"

#include "boxes/boxes.h"

#include "app/wide_text.h"

#include <windows.h>

#include <string>

namespace hostra::tool {
namespace {

using hostra::app::narrow;
using hostra::app::widen;

// The system's text for an error code, without its line end; its "%1"
// (the file the text is about) is filled in with file.
std::string error_text(DWORD code, const std::string &file)
{
    wchar_t *buffer = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::string text = n && buffer ? narrow(std::wstring(buffer, n)) : std::string();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    for (size_t at = text.find("%1"); at != std::string::npos;
         at = text.find("%1", at + file.size()))
        text.replace(at, 2, file);
    return text.empty() ? "error " + std::to_string(code) : text;
}

// What went wrong, in the user's terms: the file is not there, it is not a
// 64-bit Windows library, or a library it needs is missing.
std::string load_failure(const std::wstring &path, DWORD code)
{
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return "the file is missing";
    switch (code) {
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_INVALID_EXE_SIGNATURE:
    case ERROR_BAD_FORMAT:
        return "not a 64-bit Windows library";
    case ERROR_MOD_NOT_FOUND:
        return "a library it needs is missing";
    default:
        return "it does not load";
    }
}

} // namespace

// Joined with the separator the folder already uses ("\\" by default).
std::string module_file(const std::string &dir)
{
    bool slashes = dir.find('/') != std::string::npos && dir.find('\\') == std::string::npos;
    return dir + (slashes ? "/" : "\\") + "envel.dll";
}

std::string executable_dir()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), (DWORD)path.size());
        if (n == 0)
            return ".";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= 32768) // the longest path Windows has
            return ".";
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? "." : narrow(path.substr(0, slash));
}

bool load_module(const std::string &dir, std::string *error)
{
    std::string file = module_file(dir);
    std::wstring wide = widen(file);
    for (wchar_t &c : wide)
        if (c == L'/')
            c = L'\\';
    // The altered search path, which finds the module's imports beside it,
    // needs a full path.
    std::wstring full(32768, L'\0');
    DWORD n = GetFullPathNameW(wide.c_str(), (DWORD)full.size(), full.data(), nullptr);
    if (n > 0 && n < full.size()) {
        full.resize(n);
        wide = full;
    }
    HMODULE library = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        DWORD code = GetLastError();
        *error = "cannot load the module: " + file + ": " + load_failure(wide, code) + " (" +
                 error_text(code, file) + ")";
        return false;
    }
    using entry_point = void (*)(void *);
    FARPROC symbol = GetProcAddress(library, "ext_main");
    if (!symbol) {
        DWORD code = GetLastError();
        *error = "module " + file + " has no ext_main (" + error_text(code, file) + ")";
        FreeLibrary(library);
        return false;
    }
    // Through void (*)(void), so the conversion between routine types is
    // explicit.
    reinterpret_cast<entry_point>(reinterpret_cast<void (*)(void)>(symbol))(nullptr);
    boxes_setup();
    return true;
}

} // namespace hostra::tool

#endif
