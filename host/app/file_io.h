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
// file it names is written and the link stays. The data goes to a new file of
// a unique name in the target's folder (created exclusively, so never through
// a link planted there), is flushed to disk, takes the permissions of the file
// it replaces, and is renamed over the target; then the folder is flushed.
// A target that exists and is not a regular file (a folder, a device, ...) is
// refused. False with *error set to the reason (no path in it); the old file
// is then untouched and no temporary file is left.
bool write_file_atomically(const std::string &path, const std::string &data, std::string *error);

} // namespace hostra::app
