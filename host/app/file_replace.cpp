// replace_file: rename on POSIX systems, where it replaces the target in
// one step; MoveFileExW with MOVEFILE_REPLACE_EXISTING on Windows. Paths
// are UTF-8.
#include "file_replace.h"

#ifdef _WIN32
#include "wide_text.h"

#include <windows.h>
#else
#include <cstdio>
#endif

namespace hostra::app {

#ifdef _WIN32

bool replace_file(const std::string &from, const std::string &path)
{
    std::wstring wide_from = widen(from), wide_path = widen(path);
    if (wide_from.empty() || wide_path.empty())
        return false;
    return MoveFileExW(wide_from.c_str(), wide_path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

bool replace_file(const std::string &from, const std::string &path)
{
    return std::rename(from.c_str(), path.c_str()) == 0;
}

#endif

} // namespace hostra::app
