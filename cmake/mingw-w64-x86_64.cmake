# Cross builds for 64-bit Windows on Debian with mingw-w64, for Qt's own build
# (scripts/qt-fuer-windows) and for this project's (scripts/pruefen windows).
#
# The -posix compilers are named directly: the plain x86_64-w64-mingw32-g++ is, by Debian's
# default alternative, the win32-threads variant, whose standard library has no std::thread or
# std::mutex. The system's alternatives stay as they are.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER /usr/bin/x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/x86_64-w64-mingw32-windres)
# The gcc- wrappers, so that static libraries built with -flto keep their plugin's symbols.
set(CMAKE_AR /usr/bin/x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

# Headers, libraries and CMake packages come from the target's side only: mingw-w64's own tree
# and each prefix in CMAKE_PREFIX_PATH (the Qt built for Windows). Programs run on the build
# machine, so they are looked for there (Debian's own Qt tools: moc, rcc, uic).
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
