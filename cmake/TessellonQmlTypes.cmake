# SPDX-License-Identifier: MIT
# cmake -DQMLPLUGINDUMP=<tool> -DMODULE_DIR=<build>/qml/Tessellon [-DQT_MAJOR=<5 or 6>]
#       [-DPRELOAD=<library>] -P TessellonQmlTypes.cmake
# Writes MODULE_DIR/plugins.qmltypes from the built plug-in, on Qt's offscreen platform so that
# it needs no display. PRELOAD is the sanitizer runtime of a sanitizer build, which the tool
# must load before the plug-in; the tool's own leaks are not the plug-in's and are not checked.
get_filename_component(import_dir "${MODULE_DIR}" DIRECTORY)
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QML2_IMPORT_PATH} "${import_dir}")
if(PRELOAD)
    set(ENV{LD_PRELOAD} "${PRELOAD}")
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()
execute_process(
    COMMAND "${QMLPLUGINDUMP}" -nonrelocatable Tessellon 1.2 "${import_dir}"
    OUTPUT_FILE "${MODULE_DIR}/plugins.qmltypes.new"
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${MODULE_DIR}/plugins.qmltypes.new")
    message(FATAL_ERROR "qmlplugindump failed (${result}):\n${errors}")
endif()
# Qt 6's qmlplugindump gives every export the meta-object revision 0, where Qt 6's tooling reads
# a revision as the version it belongs to (major << 8 | minor): each component's one export,
# "Tessellon/NAME 1.N", has the revision 1.N.
if(QT_MAJOR EQUAL 6)
    file(STRINGS "${MODULE_DIR}/plugins.qmltypes.new" lines)
    set(text "")
    set(revision 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "exports: \\[\"Tessellon/[A-Za-z]+ ([0-9]+)\\.([0-9]+)\"\\]")
            math(EXPR revision "${CMAKE_MATCH_1} * 256 + ${CMAKE_MATCH_2}")
        endif()
        string(REPLACE "exportMetaObjectRevisions: [0]" "exportMetaObjectRevisions: [${revision}]"
            line "${line}")
        string(APPEND text "${line}\n")
    endforeach()
    file(WRITE "${MODULE_DIR}/plugins.qmltypes.new" "${text}")
endif()
file(RENAME "${MODULE_DIR}/plugins.qmltypes.new" "${MODULE_DIR}/plugins.qmltypes")
