# The Debian package for a school's machines: everything `cmake --install` puts in place (the
# library with its headers, CMake package and pkg-config file, the game and the examples),
# under /usr, for `apt install ./wirkpult_<version>_amd64.deb`. scripts/paket builds it.
# Only the Linux build of this tree as the top project packs: in a learner's project that adds
# the tree as a subdirectory, CPack would take over that project's packaging.
if(NOT WIRKPULT_TOP OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wirkpult)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "wirkpult <wirkpult@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Brett-Bibliothek zum Programmierenlernen / board library for learners")
# Debian's long description: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
"Eine Bibliothek fuer C++-Anfaenger: ein Brett aus Zellen in einem Fenster,
auf das eine eigene Routine Punkte, Linien, Kreise und Text zeichnet; sie hoert
Tasten und die Maus und misst sich mit einer Stoppuhr. Dazu ein Pruefstand fuer
Lehrertests, ein kleines Spiel (wirkpult-spiel) und Beispiele
(wirkpult-beispiel-*).

A board library for people learning C++: a routine of their own draws on a
board of cells in a window, hears keys and the mouse and times itself; with a
test bench for teachers' tests, a small game (wirkpult-spiel) and examples
(wirkpult-beispiel-*). Programs build against it with CMake
(find_package(wirkpult)) or pkg-config (pkg-config --cflags --libs wirkpult).")

# Named rather than computed by dpkg-shlibdeps, which the light set of build packages lacks;
# the package test holds the names and versions against what dpkg-shlibdeps finds the
# programs need (here: Debian 12's). A learner's program links the static library and with
# it Qt's widgets and zlib: Qt's development package, the GL development files Qt's CMake
# package looks for, and zlib's (its header for CMake's zlib search, the library to link). The
# game and the examples run on Qt's shared libraries with a platform plugin (X11 in
# qt6-qpa-plugins; Wayland in qt6-wayland) and on zlib's. The window layer loads libX11,
# libxkbcommon and libwayland-client when it runs and does without whichever is missing. A
# compiler and the build tools are what a learner types with, recommended, not required.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-base-dev (>= 6.4.0), libgl-dev, zlib1g-dev, libqt6widgets6 (>= 6.4.0), libqt6gui6 (>= 6.4.0)"
  "libqt6core6 (>= 6.4.0), qt6-qpa-plugins, zlib1g (>= 1:1.2.11.dfsg), libstdc++6 (>= 12), libgcc-s1 (>= 4.2)"
  "libc6 (>= 2.34)")
list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "g++, cmake (>= 3.25), ninja-build, pkg-config, qt6-wayland, libx11-6, libxkbcommon0, libwayland-client0")

include(CPack)
