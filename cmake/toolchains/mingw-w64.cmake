# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64.cmake
# The posix flavour gives std::thread and friends through winpthread.
# The Qt for MinGW-w64 is the one scripts/build-qt-windows builds, when it is complete, (Qt 6's
# with -DTESSELLON_QT_MAJOR_VERSION=6) or the one that CMAKE_PREFIX_PATH names; the host's Linux
# Qt never is.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESSELLON_MINGW_TRIPLET x86_64-w64-mingw32 CACHE STRING "MinGW-w64 target triplet")
set(CMAKE_C_COMPILER ${TESSELLON_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSELLON_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSELLON_MINGW_TRIPLET}-windres)

if(NOT CMAKE_PREFIX_PATH)
    set(_tessellon_windows_qt_major 5)
    if(TESSELLON_QT_MAJOR_VERSION)
        set(_tessellon_windows_qt_major ${TESSELLON_QT_MAJOR_VERSION})
    endif()
    execute_process(
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../scripts/build-qt-windows
                --qt ${_tessellon_windows_qt_major} --print-prefix
        OUTPUT_VARIABLE _tessellon_windows_qt OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE _tessellon_windows_qt_result ERROR_QUIET)
    if(_tessellon_windows_qt_result EQUAL 0
       AND EXISTS "${_tessellon_windows_qt}/.tessellon-complete")
        set(CMAKE_PREFIX_PATH "${_tessellon_windows_qt}")
    endif()
endif()

# Headers, libraries and CMake packages come from the MinGW sysroot and from the prefixes the
# caller names (a Qt for Windows), never from the host; programs (moc and the other host
# tools) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TESSELLON_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
