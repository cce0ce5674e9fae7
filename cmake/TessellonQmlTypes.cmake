# SPDX-License-Identifier: MIT
# cmake -DQMLPLUGINDUMP=<tool> -DMODULE_DIR=<build>/qml/Tessellon [-DQT_MAJOR=<5 or 6>]
#       [-DPRELOAD=<library>] [-DATTACHED_TYPES=<class>;...] -P TessellonQmlTypes.cmake
# Writes MODULE_DIR/plugins.qmltypes from the built plug-in, on Qt's offscreen platform so that
# it needs no display. PRELOAD is the sanitizer runtime of a sanitizer build, which the tool
# must load before the plug-in; the tool's own leaks are not the plug-in's and are not checked.
# ATTACHED_TYPES are the classes that are their own attached type (QML_ATTACHED of themselves).
#
# The description is dumped at the newest version that the plug-in registers, read from a first
# dump at 1.0 (every version's exports are listed whichever version is imported). The tool runs
# in the import folder and is given it as ".", so that the command line it writes into the file
# holds no path of the build machine.
get_filename_component(import_dir "${MODULE_DIR}" DIRECTORY)
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QML2_IMPORT_PATH} "${import_dir}")
if(PRELOAD)
    set(ENV{LD_PRELOAD} "${PRELOAD}")
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()

function(tessellon_dump_types version output)
    execute_process(
        COMMAND "${QMLPLUGINDUMP}" -nonrelocatable Tessellon ${version} .
        WORKING_DIRECTORY "${import_dir}"
        OUTPUT_FILE "${output}"
        ERROR_VARIABLE errors
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        file(REMOVE "${output}")
        message(FATAL_ERROR "qmlplugindump at ${version} failed (${result}):\n${errors}")
    endif()
endfunction()

set(dump "${MODULE_DIR}/plugins.qmltypes.new")
tessellon_dump_types(1.0 "${dump}")
file(STRINGS "${dump}" export_lines REGEX "exports: ")
set(newest 0)
foreach(line IN LISTS export_lines)
    string(REGEX MATCHALL "\"Tessellon/[A-Za-z]+ 1\\.[0-9]+\"" exports "${line}")
    foreach(exported IN LISTS exports)
        string(REGEX REPLACE "^.* 1\\.([0-9]+)\"$" "\\1" minor "${exported}")
        if(minor GREATER newest)
            set(newest ${minor})
        endif()
    endforeach()
endforeach()
if(newest GREATER 0)
    tessellon_dump_types(1.${newest} "${dump}")
endif()
# Qt 6's qmlplugindump gives every export the meta-object revision 0, where Qt 6's tooling reads
# a revision as the version it belongs to (major << 8 | minor): each component's one export,
# "Tessellon/NAME 1.N", has the revision 1.N. Nor does it name a type's attached type, without
# which Qt 6's qmllint finds no property of `WindowScreen.screen`.
if(QT_MAJOR EQUAL 6)
    file(STRINGS "${dump}" lines)
    set(text "")
    set(revision 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "exports: \\[\"Tessellon/[A-Za-z]+ ([0-9]+)\\.([0-9]+)\"\\]")
            math(EXPR revision "${CMAKE_MATCH_1} * 256 + ${CMAKE_MATCH_2}")
        endif()
        string(REPLACE "exportMetaObjectRevisions: [0]" "exportMetaObjectRevisions: [${revision}]"
            line "${line}")
        string(APPEND text "${line}\n")
        if(line MATCHES "^( +)name: \"([A-Za-z]+)\"$")
            list(FIND ATTACHED_TYPES "${CMAKE_MATCH_2}" attached)
            if(attached GREATER -1)
                string(APPEND text "${CMAKE_MATCH_1}attachedType: \"${CMAKE_MATCH_2}\"\n")
            endif()
        endif()
    endforeach()
    file(WRITE "${dump}" "${text}")
endif()
file(RENAME "${dump}" "${MODULE_DIR}/plugins.qmltypes")
