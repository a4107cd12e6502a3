// Whole-file reads and writes for the files a user keeps (patch files):
// a read refuses what is not a regular file or is too large before reading
// it; a write replaces its target in one step and touches nothing else.
// Any thread; for the file readers and writers of host/app. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace hostra::app {

// Reads the whole regular file at path (links followed) into *text. False
// with *error set to the reason (no path in it) when path is missing, is a
// folder, a device, a FIFO or a socket, holds more than max_bytes, or cannot
// be read; nothing is read from a file that is not regular.
bool read_whole_file(const std::string &path, std::size_t max_bytes, std::string *text,
                     std::string *error);

// Puts data in place of the file at path. When path is a symbolic link, the
// file it names is written and the link stays; a link that another user put
// in a shared folder (sticky and writable by all) is refused, as the kernel
// refuses to follow it. The data goes to a new hidden file of a unique name
// in the target's folder (created exclusively, so never through a link
// planted there; its name shortened where a long target name leaves no room
// for the suffix), made with the old file's owner and permissions before any
// data goes in (a new file gets the umask's), is flushed to disk and renamed
// over the target; then the folder is flushed. A target that exists and is
// not a regular file (a folder, a device, ...) or is read-only is refused.
// False with *error set to the reason (no path in it); the old file is then
// untouched and no temporary file is left.
// Temporary files of earlier saves of the same name whose process is gone
// (a save killed mid-way) are removed first when they are ours (on Windows,
// where a user's folders are the user's, any such file); *note (when given)
// then says so in one line, and is empty otherwise.
bool write_file_atomically(const std::string &path, const std::string &data, std::string *error,
                           std::string *note = nullptr);

namespace testing {
// Called, when set, with the temporary file's name once the data is written
// into it, before it is flushed and renamed (tests look at it there).
extern void (*save_written)(const std::string &temp);
} // namespace testing

} // namespace hostra::app
