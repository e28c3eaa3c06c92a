# What both MinGW-w64 builds share; the toolchain files set ORV_MINGW_PREFIX
# and the processor, then include this.
set(CMAKE_C_COMPILER ${ORV_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${ORV_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${ORV_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The package is unzipped anywhere and run as it is: no MinGW runtime DLL may
# be needed beside the program or the archiver libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
