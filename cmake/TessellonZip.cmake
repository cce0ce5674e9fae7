# SPDX-License-Identifier: MIT
# Packs a folder into a zip that holds it as its one top folder, the same bytes from every
# build of one commit:
#
#   cmake -DFOLDER=dir -DZIP=file.zip [-DSOURCE_DIR=dir] -P TessellonZip.cmake
#
# The files go in in one fixed order (their paths sorted byte by byte), each with the same
# mode (rw-r--r--), and all with one time: $SOURCE_DATE_EPOCH when it is set, else the time of the last
# commit of SOURCE_DIR's git checkout, else the time of SOURCE_DIR/CMakeLists.txt (a source
# archive's files carry its commit's time), written as UTC. Python packs them where it is found,
# CMake's own packer otherwise.
cmake_minimum_required(VERSION 3.19)

foreach(variable FOLDER ZIP)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "TessellonZip.cmake: -D${variable}=... is missing")
    endif()
endforeach()

set(epoch "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
elseif(DEFINED SOURCE_DIR)
    find_program(git_program git)
    if(git_program)
        execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE result ERROR_QUIET)
        if(NOT result EQUAL 0)
            set(epoch "")
        endif()
    endif()
    if(epoch STREQUAL "" AND EXISTS ${SOURCE_DIR}/CMakeLists.txt)
        file(TIMESTAMP ${SOURCE_DIR}/CMakeLists.txt epoch "%s" UTC)
    endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "TessellonZip.cmake: no time to give the files (SOURCE_DATE_EPOCH="
                        "'${epoch}'); set SOURCE_DATE_EPOCH or give SOURCE_DIR")
endif()
# A zip's times start in 1980.
if(epoch LESS 315532800)
    set(epoch 315532800)
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
string(TIMESTAMP mtime "%Y-%m-%d %H:%M:%S UTC" UTC)

get_filename_component(folder ${FOLDER} ABSOLUTE)
get_filename_component(parent ${folder} DIRECTORY)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${parent} ${folder}/*)
if(NOT files)
    message(FATAL_ERROR "TessellonZip.cmake: ${folder} holds no file")
endif()
list(SORT files)
list(JOIN files "\n" listing)

get_filename_component(zip ${ZIP} ABSOLUTE)
file(WRITE ${zip}.files "${listing}\n")
file(REMOVE ${zip} ${zip}.part)
find_program(python_program NAMES python3 python)
if(python_program)
    # Python's zipfile writes each entry with the time and mode it is given, and nothing of the
    # file's own: no access or change times, no owner.
    file(WRITE ${zip}.py [=[
import os, sys, time, zipfile
parent, output, epoch, listing = sys.argv[1:]
stamp = time.gmtime(int(epoch))[:6]
with open(listing, encoding="utf-8") as names, \
        zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED) as archive:
    for name in names.read().splitlines():
        entry = zipfile.ZipInfo(name, stamp)
        entry.create_system = 3
        entry.external_attr = 0o100644 << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(parent, name), "rb") as data:
            archive.writestr(entry, data.read())
]=])
    execute_process(COMMAND ${python_program} ${zip}.py ${parent} ${zip}.part ${epoch} ${zip}.files
        RESULT_VARIABLE result)
    file(REMOVE ${zip}.py)
else()
    # CMake's own packer: the order and the modification times are fixed, but each entry also
    # carries the file's access and change times.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                            ${CMAKE_COMMAND} -E tar cf ${zip}.part --format=zip --mtime=${mtime}
                            --files-from=${zip}.files
        WORKING_DIRECTORY ${parent} RESULT_VARIABLE result)
endif()
file(REMOVE ${zip}.files)
if(NOT result EQUAL 0)
    file(REMOVE ${zip}.part)
    message(FATAL_ERROR "TessellonZip.cmake: could not pack ${folder} into ${zip}")
endif()
file(RENAME ${zip}.part ${zip})
