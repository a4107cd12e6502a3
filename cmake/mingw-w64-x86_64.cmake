# Cross compiling for 64-bit Windows with Debian's mingw-w64
# (package g++-mingw-w64-x86-64). The posix threads variant of the compilers
# is used: the host library needs std::thread and std::mutex, which the
# win32 variant of this compiler version lacks. The compiler's runtime
# (libstdc++, libgcc and winpthread) is linked into every binary, so
# hostra.exe, HostraAPI.dll and envel.dll import nothing but the system, the
# C runtime and each other: a folder holding just those three files runs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${MINGW_TRIPLE}-gcc-posix ${MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${MINGW_TRIPLE}-g++-posix ${MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages come from the mingw tree only, never
# from the build machine's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static")
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
