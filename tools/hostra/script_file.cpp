/*
 * Opens the stream before asking about folders and copies errno at once, since the later check may
 * change it. A folder is refused even when the open succeeded.
 */
#include "script_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace hostra::tool {

bool open_script(const std::string &path, std::ifstream *in, std::string *why)
{
    errno = 0;
    in->open(path);
    int open_errno = errno;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        *why = "not a regular file (a folder)";
        return false;
    }
    if (!*in) {
        *why = std::generic_category().message(open_errno ? open_errno : ENOENT);
        return false;
    }
    return true;
}

} // namespace hostra::tool
