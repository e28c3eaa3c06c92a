# Cross-compiles the Windows program as 64-bit code on Debian with the
# MinGW-w64 toolchain: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake ...
# The shipped program is the 32-bit build (mingw-i686.cmake); this one runs
# the Windows tests under 64-bit Wine on hosts that cannot run 32-bit code.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(ORV_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
