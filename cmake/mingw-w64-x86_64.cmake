# Cross-builds the Windows programs on Linux: mingw-w64 for x86_64 with its
# posix-threads compilers (packages g++-mingw-w64-x86-64-posix).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZYL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZYL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZYL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZYL_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZYL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
