// Scratch files for the test programs: paths in the test run's temporary
// folder, whole files written and read back. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace support {

// A path in the run's temporary folder; prefix keeps programs apart.
inline std::string temp_path(const std::string &prefix, const std::string &name)
{
    return (std::filesystem::path(::testing::TempDir()) / (prefix + name)).string();
}

inline void write_file(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The whole file, or an empty text when it cannot be read.
inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh empty folder for one case, in the run's temporary folder.
inline std::string fresh_folder(const std::string &prefix, const std::string &name)
{
    std::string dir = temp_path(prefix, name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The names of what a folder holds, sorted.
inline std::vector<std::string> folder_names(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace support
