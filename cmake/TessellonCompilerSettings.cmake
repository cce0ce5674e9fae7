# SPDX-License-Identifier: MIT
# Warnings on for every target of the project, and hidden symbols by default: the plug-in
# exports only its two Qt entry points.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wpedantic)
    option(TESSELLON_WERROR "Treat warnings as errors" OFF)
    if(TESSELLON_WERROR)
        add_compile_options(-Werror)
    endif()
endif()

# GNU ld writes the time of the link into every PE file's header; without it two builds of one
# commit give the same DLL and programs, and so the same zips.
if(MINGW)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

option(TESSELLON_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TESSELLON_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Programs of the system that load one of our sanitized libraries (qmlplugindump loading
    # the plug-in) need the ASan runtime first in their library list: it is preloaded.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
            OUTPUT_VARIABLE TESSELLON_SANITIZER_PRELOAD OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
endif()

# The fuzz build (clang only, a build directory of its own): libFuzzer's coverage
# instrumentation on every target, so that the fuzzers see the paths they take through the
# core and the stand-in, with ASan and UBSan; fuzz/ links the libFuzzer driver.
option(TESSELLON_BUILD_FUZZERS "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
if(TESSELLON_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TESSELLON_BUILD_FUZZERS needs clang: configure with "
                            "CC=clang CXX=clang++ in a build directory of its own")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# tessellon_static_runtime(TARGET): on Windows, a program without Qt carries libgcc, libstdc++
# and winpthread inside, so that it runs with no DLL beside it. Programs over Qt keep the shared
# MinGW run time that the Qt DLLs use: two C++ run times in one process share no heap, no
# exceptions and no streams.
function(tessellon_static_runtime target)
    if(MINGW)
        target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    endif()
endfunction()
