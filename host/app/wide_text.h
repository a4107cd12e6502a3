// UTF-8 and the wide (UTF-16) texts of the Windows system calls, both ways.
// Windows builds only; any thread. For host/app and the runner's Windows
// files.
#pragma once

#ifdef _WIN32

#include <string>

namespace hostra::app {

// The text as UTF-16; empty when it is empty or not valid UTF-8.
std::wstring widen(const std::string &text);
// The wide text as UTF-8; empty when it is empty or cannot be converted.
std::string narrow(const std::wstring &wide);

} // namespace hostra::app

#endif
