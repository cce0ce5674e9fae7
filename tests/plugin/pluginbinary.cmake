# SPDX-License-Identifier: MIT
# cmake -DLIBRARY=<plug-in file> [-DOBJDUMP=<objdump>] [-DNM=<nm>] -P pluginbinary.cmake
# The plug-in file as Qt's loader reads it without loading it. The loader scans the file for the
# metadata marker and reads the record at the last match, so the marker must be in the file
# once, at the record, in an ELF and in a PE build alike. A PE image's export table must list
# exactly Qt's two entry points (OBJDUMP reads it; the ELF build's symbols are checked by
# tst_plugin). An ELF build holds the Linux stand-in, but none of the test controls that the
# testing targets add to it (NM lists every symbol of the file, local ones too).
cmake_minimum_required(VERSION 3.16)

file(READ "${LIBRARY}" content HEX)
string(HEX "QTMETADATA  " marker)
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
message(STATUS "metadata marker: once, at byte offset ${offsets}")

file(READ "${LIBRARY}" magic LIMIT 2 HEX)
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
    if(NOT names STREQUAL "qt_plugin_instance;qt_plugin_query_metadata")
        message(FATAL_ERROR "${LIBRARY} exports '${names}', not just qt_plugin_instance and "
                            "qt_plugin_query_metadata")
    endif()
    message(STATUS "exports: ${names}")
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
endif()
