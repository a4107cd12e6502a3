// read_whole_file and write_file_atomically: POSIX calls (open with
// O_EXCL, fsync, rename) on Linux and macOS, the wide Win32 calls
// (CREATE_NEW, FlushFileBuffers, MoveFileExW) on Windows.
#include "file_io.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include "wide_text.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hostra::app {

namespace testing {
void (*save_written)(const std::string &temp) = nullptr;
}

namespace {

std::string too_large(std::size_t max_bytes)
{
    return "larger than " + std::to_string(max_bytes >> 20) + " MB, the most this host reads";
}

// A name no other save (in this process or another) uses at the same time:
// ".save-PID-COUNTER-CLOCK", each number at most ten digits.
std::string unique_suffix(unsigned long pid)
{
    static std::atomic<unsigned long long> counter{0};
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return ".save-" + std::to_string(pid) + "-" + std::to_string(counter++ % 10000000000ULL) + "-" +
           std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL);
}

// The longest suffix unique_suffix makes.
constexpr std::size_t max_suffix_bytes = 6 + 10 + 1 + 10 + 1 + 10;

// The process id of a temporary name prefix + ".save-PID-N-T", or 0 when
// name is not one.
unsigned long leftover_pid(const char *name, const std::string &prefix)
{
    std::string_view rest(name);
    if (rest.substr(0, prefix.size()) != prefix)
        return 0;
    rest.remove_prefix(prefix.size());
    if (rest.substr(0, 6) != ".save-")
        return 0;
    rest.remove_prefix(6);
    unsigned long numbers[3] = {0, 0, 0};
    for (int k = 0; k < 3; k++) {
        std::size_t digits = 0;
        while (digits < rest.size() && digits < 10 && rest[digits] >= '0' && rest[digits] <= '9')
            numbers[k] = numbers[k] * 10 + static_cast<unsigned long>(rest[digits++] - '0');
        if (digits == 0)
            return 0;
        rest.remove_prefix(digits);
        if (k < 2) {
            if (rest.empty() || rest[0] != '-')
                return 0;
            rest.remove_prefix(1);
        }
    }
    return rest.empty() ? numbers[0] : 0;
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

// Where the file name starts in path.
std::size_t name_start(const std::string &path)
{
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The temporary names of a save of path start with this stem: path, with
// the file name part cut (at a character's start) where the whole name with
// its unique suffix would pass the 255 characters a name may have.
std::string temp_stem(const std::string &path)
{
    std::size_t start = name_start(path);
    std::size_t length = path.size();
    while (length > start + 1 &&
           widen(path.substr(start, length - start)).size() + max_suffix_bytes > 255) {
        length--;
        while (length > start + 1 && (static_cast<unsigned char>(path[length]) & 0xC0) == 0x80)
            length--;
    }
    return path.substr(0, length);
}

// True when no process of this id runs any more.
bool process_gone(unsigned long pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    bool gone = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return gone;
}

// Tests only: HOSTRA_SAVE_PAUSE_AT=N makes a save say so on stderr and sleep 30 s after writing
// the first N bytes of its temporary file (all when N is larger), so a test can kill it there.
std::size_t save_pause_at()
{
    const char *text = std::getenv("HOSTRA_SAVE_PAUSE_AT");
    if (!text || *text < '0' || *text > '9')
        return SIZE_MAX;
    char *end = nullptr;
    unsigned long long bytes = std::strtoull(text, &end, 10);
    return *end == '\0' && bytes < SIZE_MAX ? static_cast<std::size_t>(bytes) : SIZE_MAX;
}

// Removes the temporary files of earlier saves of this stem whose process
// is gone (a save killed mid-way); a file of a live process or of this one
// is left. (A user's folders on Windows are the user's own.) Returns how
// many went.
std::size_t remove_leftovers(const std::string &stem)
{
    std::size_t start = name_start(stem);
    std::string folder = stem.substr(0, start);
    std::string prefix = stem.substr(start);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(widen(stem + ".save-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    std::size_t removed = 0;
    unsigned long self = GetCurrentProcessId();
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            continue;
        std::string name = narrow(found.cFileName);
        unsigned long pid = leftover_pid(name.c_str(), prefix);
        if (pid == 0 || pid == self || !process_gone(pid))
            continue;
        if (DeleteFileW(widen(folder + name).c_str()))
            removed++;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

bool write_file_atomically(const std::string &path, const std::string &data, std::string *error,
                           std::string *note)
{
    if (note)
        note->clear();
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
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY)) {
        *error = "the file is read-only";
        return false;
    }
    std::string stem = temp_stem(path);
    std::size_t removed = remove_leftovers(stem);
    if (note && removed == 1)
        *note = "removed 1 leftover temporary file of an interrupted save";
    else if (note && removed > 1)
        *note = "removed " + std::to_string(removed) +
                " leftover temporary files of an interrupted save";
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; attempt++) {
        temp = widen(stem + unique_suffix(GetCurrentProcessId()));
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
    auto write_up_to = [&](std::size_t end) {
        while (ok && done < end) {
            DWORD wrote = 0;
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(end - done, 1 << 30));
            ok = WriteFile(h, data.data() + done, chunk, &wrote, nullptr) && wrote > 0;
            done += wrote;
        }
    };
    std::size_t pause_at = save_pause_at();
    if (pause_at != SIZE_MAX) {
        write_up_to(std::min(pause_at, data.size()));
        if (ok) {
            std::fprintf(stderr, "save held after %llu bytes\n",
                         static_cast<unsigned long long>(done));
            std::fflush(stderr);
            Sleep(30000);
        }
    }
    write_up_to(data.size());
    if (ok && testing::save_written)
        testing::save_written(narrow(temp));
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
        // As the kernel guards links in shared folders (sticky and writable
        // by all, such as the temporary folder): one that another user
        // planted there is not followed.
        struct stat folder;
        if (stat(folder_of(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
            (folder.st_mode & S_IWOTH) && st.st_uid != folder.st_uid && st.st_uid != geteuid()) {
            *error = "a link of another user in a shared folder (sticky, writable by all) is "
                     "not followed";
            return false;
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

// Read-only as editors see it: no write permission at all, or none for
// us (root writes where the bits forbid it, so only the first applies).
bool is_read_only(const std::string &target, const struct stat &st)
{
    if ((st.st_mode & 0222) == 0)
        return true;
    return geteuid() != 0 && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
           errno == EACCES;
}

// The hidden start of the temporary names of a save of `base`: "." and the
// name, cut (at a character's start) where the whole name would not fit in
// the folder's longest name.
std::string temp_prefix(const std::string &folder, const std::string &base)
{
    long name_max = pathconf(folder.c_str(), _PC_NAME_MAX);
    std::size_t limit = name_max > 0 ? static_cast<std::size_t>(name_max) : 255;
    std::size_t room = limit > 1 + max_suffix_bytes + 16 ? limit - 1 - max_suffix_bytes : 16;
    if (base.size() <= room)
        return "." + base;
    std::size_t cut = room;
    while (cut > 1 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
        cut--;
    return "." + base.substr(0, cut);
}

// Removes the temporary files of earlier saves of this name that were cut
// short (killed, a power cut): regular files of ours whose process is gone.
// A file of a live process, of another user or of this process is left.
// Returns how many went.
std::size_t remove_leftovers(const std::string &folder, const std::string &prefix)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    std::size_t removed = 0;
    unsigned long self = static_cast<unsigned long>(getpid());
    while (struct dirent *entry = readdir(dir)) {
        unsigned long pid = leftover_pid(entry->d_name, prefix);
        if (pid == 0 || pid == self || pid > static_cast<unsigned long>(INT32_MAX))
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (unlinkat(dirfd(dir), entry->d_name, 0) == 0)
            removed++;
    }
    closedir(dir);
    return removed;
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

bool write_file_atomically(const std::string &path, const std::string &data, std::string *error,
                           std::string *note)
{
    if (note)
        note->clear();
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
    if (exists && is_read_only(target, old)) {
        *error = "the file is read-only";
        return false;
    }
    std::string folder = folder_of(target);
    std::size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string prefix = temp_prefix(folder, base);

    std::size_t removed = remove_leftovers(folder, prefix);
    if (note && removed == 1)
        *note = "removed 1 leftover temporary file of an interrupted save";
    else if (note && removed > 1)
        *note = "removed " + std::to_string(removed) +
                " leftover temporary files of an interrupted save";

    // O_EXCL creates a new file or fails; it never opens a file or a link
    // that is already there. The file is made with the old file's mode (the
    // umask may narrow it, never widen it), or the umask's for a new file,
    // so no one who may not read the target can read the data meanwhile.
    mode_t create_mode = exists ? (old.st_mode & 0777) : 0666;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        temp = folder + "/" + prefix + unique_suffix(static_cast<unsigned long>(getpid()));
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        int err = errno;
        *error = err == EACCES || err == EPERM || err == EROFS
                     ? "cannot write in its folder: " + reason(err)
                     : reason(err);
        return false;
    }
    bool ok = true;
    if (exists) {
        // The replacement takes the old file's owner (where we may set it)
        // and then its exact permissions, before any data goes in: a change
        // of owner clears the set-id bits, so the mode comes after it.
        if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
            fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not ours to give away: the file keeps our owner.
        }
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && write_all(fd, data);
    if (ok && testing::save_written)
        testing::save_written(temp);
    // fsync flushes the data and the mode together, before the rename.
    ok = ok && fsync(fd) == 0;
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
