# SPDX-License-Identifier: MIT
# cmake -DLIBRARY=<plug-in file> -DQT_MAJOR=<5 or 6> [-DOBJDUMP=<objdump>] [-DNM=<nm>]
#       -P pluginbinary.cmake
# The plug-in file as Qt's loader reads it without loading it. Qt 5's loader scans the file for
# the metadata marker and reads the record at the last match, so the marker must be in the file
# once, at the record, in an ELF and in a PE build alike; Qt 6's record has a marker of its own
# in a PE image, and in an ELF file is a note with Qt's name, each once as well. A PE image's
# export table must list exactly Qt's two entry points (OBJDUMP reads it; the ELF build's symbols
# are checked by tst_plugin). An ELF build holds the Linux stand-in, but none of the test
# controls that the testing targets add to it (NM lists every symbol of the file, local ones
# too), and imports nothing of Qt's private API.
cmake_minimum_required(VERSION 3.16)

file(READ "${LIBRARY}" magic LIMIT 2 HEX)
if(NOT QT_MAJOR OR QT_MAJOR EQUAL 5)
    set(marker_text "QTMETADATA  ")
    set(metadata_function qt_plugin_query_metadata)
elseif(magic STREQUAL "4d5a")
    set(marker_text "QTMETADATA !")
    set(metadata_function qt_plugin_query_metadata_v2)
else()
    set(marker_text "qt-project!")
    set(metadata_function qt_plugin_query_metadata_v2)
endif()

file(READ "${LIBRARY}" content HEX)
string(HEX "${marker_text}" marker)
set(matches 0)
set(from 0)
while(TRUE)
    string(SUBSTRING "${content}" ${from} -1 rest)
    string(FIND "${rest}" "${marker}" at)
    if(at EQUAL -1)
        break()
    endif()
    math(EXPR position "${from} + ${at}")
    math(EXPR odd "${position} % 2")
    if(NOT odd)
        math(EXPR offset "${position} / 2")
        list(APPEND offsets ${offset})
        math(EXPR matches "${matches} + 1")
    endif()
    math(EXPR from "${position} + 1")
endwhile()
if(NOT matches EQUAL 1)
    message(FATAL_ERROR "${LIBRARY}: the metadata marker is in the file ${matches} times "
                        "(at byte offsets ${offsets}), not once")
endif()
message(STATUS "metadata marker \"${marker_text}\": once, at byte offset ${offsets}")

if(magic STREQUAL "4d5a") # "MZ": a PE image
    execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}"
        OUTPUT_VARIABLE headers RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -p ${LIBRARY} failed (${result})")
    endif()
    # The name pointer table: one "\t[   0] name" line an export.
    string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]+\n)*" table
        "${headers}")
    string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" names "${table}")
    list(TRANSFORM names REPLACE "^\n\t\\[ *[0-9]+\\] " "")
    list(SORT names)
    if(NOT names STREQUAL "qt_plugin_instance;${metadata_function}")
        message(FATAL_ERROR "${LIBRARY} exports '${names}', not just qt_plugin_instance and "
                            "${metadata_function}")
    endif()
    message(STATUS "exports: ${names}")

    # What it imports from Qt's DLLs: nothing of Qt's private API, so that it loads into a later
    # Qt of its major version. The import table names each symbol; Qt's private classes are its
    # d-pointer classes (QQuickItemPrivate), the platform abstraction (QPlatformScreen) and the
    # window system's side of QtGui (QWindowSystemInterface, QHighDpiScaling). What Qt's public
    # headers call stays allowed: QQmlPrivate (QML's registration templates), QtPrivate (the
    # connections' slot objects) and QPrivateSignal (a signal's tag argument).
    string(REGEX MATCHALL "\tDLL Name: [^\n]+(\n\t[^\n]*)*" dlls "${headers}")
    set(qt_imports 0)
    set(private)
    foreach(dll ${dlls})
        if(NOT dll MATCHES "^\tDLL Name: Qt[56][A-Za-z]*\\.dll")
            continue()
        endif()
        string(REGEX MATCHALL "\n\t[0-9a-f]+[ \t]+[0-9]+[ \t]+[^\n \t]+" symbols "${dll}")
        foreach(symbol ${symbols})
            string(REGEX REPLACE "^.*[ \t]" "" symbol "${symbol}")
            math(EXPR qt_imports "${qt_imports} + 1")
            string(REGEX REPLACE "QQmlPrivate|QtPrivate|QPrivateSignal" "" unprefixed "${symbol}")
            if(unprefixed MATCHES "Q[A-Za-z0-9]+Private|QPlatform[A-Z]|QWindowSystemInterface|QHighDpi")
                list(APPEND private ${symbol})
            endif()
        endforeach()
    endforeach()
    if(qt_imports EQUAL 0)
        message(FATAL_ERROR "${LIBRARY}: no symbols imported from Qt's DLLs found in the import table")
    endif()
    if(private)
        list(JOIN private "\n  " private)
        message(FATAL_ERROR "${LIBRARY} imports Qt's private API:\n  ${private}")
    endif()
    message(STATUS "Qt imports: ${qt_imports} symbols, none private")
endif()

if(magic STREQUAL "7f45" AND NM)
    execute_process(COMMAND "${NM}" -C "${LIBRARY}"
        OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT symbols MATCHES "qt_plugin_instance")
        message(FATAL_ERROR "${NM} -C ${LIBRARY} lists no symbols (${result}): stripped?")
    endif()
    string(REGEX MATCHALL
        "[^\n]*(tessellon::standin::(setDeviceModel|resetDeviceModel|callCounts|setCompositorAnswer|setCompositionTimingFailure|setCompositionRefreshRate|resetCompositor)|__wrap_|TestMachine)[^\n]*"
        hooks "${symbols}")
    if(hooks)
        message(FATAL_ERROR "${LIBRARY} holds test controls:\n${hooks}")
    endif()
    message(STATUS "test controls: none")

    # Qt's private API is versioned Qt_5_PRIVATE_API or Qt_6_PRIVATE_API, and holds only for the
    # very Qt release that a library is built against: the plug-in must load into later ones.
    execute_process(COMMAND "${NM}" -D --undefined-only "${LIBRARY}"
        OUTPUT_VARIABLE imports RESULT_VARIABLE result)
    string(REGEX MATCHALL "[^\n]*@Qt_[0-9]+_PRIVATE_API[^\n]*" private "${imports}")
    if(NOT result EQUAL 0 OR private)
        message(FATAL_ERROR "${LIBRARY} imports Qt's private API (${result}):\n${private}")
    endif()
    message(STATUS "Qt's private API: none imported")
endif()
