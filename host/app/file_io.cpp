// read_whole_file and write_file_atomically: POSIX calls (open with
// O_EXCL, fsync, rename) on Linux and macOS, the wide Win32 calls
// (CREATE_NEW, FlushFileBuffers, MoveFileExW) on Windows.
#include "file_io.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>

#ifdef _WIN32
#include "wide_text.h"

#include <cerrno>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hostra::app {
namespace {

std::string too_large(std::size_t max_bytes)
{
    return "larger than " + std::to_string(max_bytes >> 20) + " MB, the most this host reads";
}

// A name no other save (in this process or another) uses at the same time:
// process id, a counter and the clock.
std::string unique_suffix(unsigned long pid)
{
    static std::atomic<unsigned long> counter{0};
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return ".save-" + std::to_string(pid) + "-" + std::to_string(counter++) + "-" +
           std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL);
}

} // namespace

#ifdef _WIN32

namespace {

// The errors a user meets (a missing file or folder, no permission, a full
// disk) read as on other systems, so a script expects one text everywhere;
// any other error keeps the system's own text.
std::string system_reason()
{
    DWORD code = GetLastError();
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return std::generic_category().message(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return std::generic_category().message(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::generic_category().message(ENOSPC);
    default:
        return std::system_category().message(int(code));
    }
}

} // namespace

bool read_whole_file(const std::string &path, std::size_t max_bytes, std::string *text,
                     std::string *error)
{
    std::wstring wide = widen(path);
    if (wide.empty()) {
        *error = "the name is not valid UTF-8";
        return false;
    }
    DWORD attrs = GetFileAttributesW(wide.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        *error = "not a regular file (a folder)";
        return false;
    }
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *error = system_reason();
        return false;
    }
    bool ok = false;
    LARGE_INTEGER size;
    if (GetFileType(h) != FILE_TYPE_DISK)
        *error = "not a regular file";
    else if (!GetFileSizeEx(h, &size))
        *error = system_reason();
    else if (static_cast<unsigned long long>(size.QuadPart) > max_bytes)
        *error = too_large(max_bytes);
    else {
        text->assign(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD got = 0;
        ok = text->empty() ||
             (ReadFile(h, text->data(), static_cast<DWORD>(text->size()), &got, nullptr) &&
              got == text->size());
        if (!ok)
            *error = system_reason();
    }
    CloseHandle(h);
    return ok;
}

bool write_file_atomically(const std::string &path, const std::string &data, std::string *error)
{
    std::wstring wide = widen(path);
    if (wide.empty()) {
        *error = "the name is not valid UTF-8";
        return false;
    }
    DWORD attrs = GetFileAttributesW(wide.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES &&
        (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
        *error = (attrs & FILE_ATTRIBUTE_DIRECTORY) ? "not a regular file (a folder)"
                                                    : "not a regular file (a device)";
        return false;
    }
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; attempt++) {
        temp = widen(path + unique_suffix(GetCurrentProcessId()));
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        *error = system_reason();
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < data.size()) {
        DWORD wrote = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1 << 30));
        ok = WriteFile(h, data.data() + done, chunk, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    ok = ok && FlushFileBuffers(h);
    if (!ok)
        *error = system_reason();
    CloseHandle(h);
    if (ok && !MoveFileExW(temp.c_str(), wide.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = system_reason();
        ok = false;
    }
    if (!ok)
        DeleteFileW(temp.c_str());
    return ok;
}

#else

namespace {

std::string reason(int err) { return std::generic_category().message(err); }

std::string not_regular(mode_t mode)
{
    if (S_ISDIR(mode))
        return "not a regular file (a folder)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "not a regular file (a device)";
    if (S_ISFIFO(mode))
        return "not a regular file (a FIFO)";
    if (S_ISSOCK(mode))
        return "not a regular file (a socket)";
    return "not a regular file";
}

std::string folder_of(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name path ends at after following its symbolic links (the file there
// may not exist yet: a save through a dangling link creates it).
bool resolve_links(std::string path, std::string *out, std::string *error)
{
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *out = path;
            return true;
        }
        std::string target(static_cast<std::size_t>(st.st_size) + 256, '\0');
        ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            *error = reason(errno);
            return false;
        }
        target.resize(static_cast<std::size_t>(n));
        path = (!target.empty() && target[0] == '/') ? target : folder_of(path) + "/" + target;
    }
    *error = reason(ELOOP);
    return false;
}

bool write_all(int fd, const std::string &data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes the folder's entry list, so the rename survives a power cut.
void sync_folder(const std::string &folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd); // some file systems cannot sync a folder; the rename is done either way
    close(fd);
}

} // namespace

bool read_whole_file(const std::string &path, std::size_t max_bytes, std::string *text,
                     std::string *error)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *error = reason(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = not_regular(st.st_mode);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
        *error = too_large(max_bytes);
        return false;
    }
    // O_NONBLOCK: should the name have become a FIFO since, opening it does
    // not wait for a writer; fstat below then refuses it.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = reason(errno);
        return false;
    }
    bool ok = fstat(fd, &st) == 0;
    if (!ok)
        *error = reason(errno);
    else if (!S_ISREG(st.st_mode)) {
        *error = not_regular(st.st_mode);
        ok = false;
    }
    if (ok) {
        // Read up to one byte past the limit, so a file that grew is caught.
        text->assign(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), max_bytes) + 1,
                     '\0');
        std::size_t got = 0;
        while (ok) {
            if (got == text->size()) {
                if (got > max_bytes)
                    break;
                text->resize(std::min(got * 2, max_bytes + 1));
            }
            ssize_t n = read(fd, text->data() + got, text->size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *error = reason(errno);
                ok = false;
            } else if (n == 0) {
                break;
            } else {
                got += static_cast<std::size_t>(n);
            }
        }
        if (ok && got > max_bytes) {
            *error = too_large(max_bytes);
            ok = false;
        }
        text->resize(ok ? got : 0);
    }
    close(fd);
    return ok;
}

bool write_file_atomically(const std::string &path, const std::string &data, std::string *error)
{
    std::string target;
    if (!resolve_links(path, &target, error))
        return false;
    struct stat old;
    bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        *error = reason(errno);
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        *error = not_regular(old.st_mode);
        return false;
    }
    std::string folder = folder_of(target);
    std::size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    // O_EXCL creates a new file or fails; it never opens a file or a link
    // that is already there.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        temp = folder + "/." + base + unique_suffix(static_cast<unsigned long>(getpid()));
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error = reason(errno);
        return false;
    }
    bool ok = write_all(fd, data) && fsync(fd) == 0;
    if (ok && exists) {
        // The replacement keeps the old file's permissions and, where we may
        // set them, its owner.
        if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
            fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not ours to give away: the file keeps our owner.
        }
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    int saved = errno;
    if (close(fd) != 0 && ok) {
        saved = errno;
        ok = false;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        saved = errno;
        ok = false;
    }
    if (!ok) {
        unlink(temp.c_str());
        *error = reason(saved);
        return false;
    }
    sync_folder(folder);
    return true;
}

#endif

} // namespace hostra::app
