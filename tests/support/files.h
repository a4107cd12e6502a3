// Scratch files for the test programs: paths in the test run's temporary
// folder, whole files written and read back. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

} // namespace support
