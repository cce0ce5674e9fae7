# SPDX-License-Identifier: MIT
# Deploys a Windows Qt Quick application into a folder that runs on a Windows machine without
# Qt, as windeployqt does (the Qt for Windows that scripts/build-qt-windows builds has no
# windeployqt): the executable; the platform plug-in; every QML module that its QML files
# import, and those the modules import in turn, copied whole from the Tessellon module's folder
# or Qt's own into qml/; and every DLL that any of these load, from Qt and the MinGW run time,
# beside the executable. Windows' own DLLs stay out. Every binary it copies is stripped: the
# MinGW run time's DLLs come with their symbols (libstdc++-6.dll: 23.7 MB so, 1.9 MB without).
#
#   tessellon_deploy_windows(TARGET QML_FILES file... [DESTINATION dir] [FILES file...]
#                            [PROGRAMS target...] [ZIP file])
#       adds the target TARGET_deployment, built by default, that deploys TARGET into
#       DESTINATION (made afresh; default TARGET-deployed in the current build folder).
#       QML_FILES are the QML files whose imports it needs (main.qml), FILES other files to put
#       beside the executable, PROGRAMS other executables of the build to put there, and ZIP a
#       zip file to pack the folder into, as a folder of its name, the same bytes from every
#       build of one commit (TessellonZip.cmake). The Tessellon module is the
#       one of the Tessellon build, or, in an application's build, the one that
#       find_package(Tessellon) found.
#
# This file comes with the Tessellon CMake package (find_package(Tessellon)). At build time it
# runs as a script (cmake -P) over the settings that the function writes.

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.16)
    include(${SETTINGS})

    # Where the module URI.MAJOR lives among the import folders, as Qt's engine looks for it:
    # Qt/labs/Settings 1 in Qt/labs/Settings.1, else Qt/labs/Settings.
    function(find_qml_module uri major result)
        string(REPLACE "." "/" path ${uri})
        foreach(root ${IMPORT_DIRS})
            foreach(candidate ${root}/${path}.${major} ${root}/${path})
                if(EXISTS ${candidate}/qmldir)
                    file(RELATIVE_PATH relative ${root} ${candidate})
                    set(${result} ${candidate} ${relative} PARENT_SCOPE)
                    return()
                endif()
            endforeach()
        endforeach()
        set(${result} "" PARENT_SCOPE)
    endfunction()

    # The modules that FILE imports, as URI:MAJOR items: QML's "import URI MAJOR.MINOR" and a
    # qmldir's "import URI [MAJOR.MINOR]" and "depends URI MAJOR.MINOR" ("auto" and versionless
    # imports take the importer's major version, as the engine does).
    function(imported_modules file major result)
        file(STRINGS ${file} lines REGEX "^[ \t]*(import|depends)[ \t]+[A-Za-z]")
        set(modules)
        foreach(line ${lines})
            if(line MATCHES "^[ \t]*(import|depends)[ \t]+([A-Za-z_][A-Za-z0-9_.]*)([ \t]+([0-9]+))?")
                set(module_major ${major})
                if(CMAKE_MATCH_4)
                    set(module_major ${CMAKE_MATCH_4})
                endif()
                list(APPEND modules ${CMAKE_MATCH_2}:${module_major})
            endif()
        endforeach()
        set(${result} ${modules} PARENT_SCOPE)
    endfunction()

    file(REMOVE_RECURSE ${DESTINATION})
    file(MAKE_DIRECTORY ${DESTINATION})
    file(COPY ${EXECUTABLE} ${PROGRAMS} ${FILES} DESTINATION ${DESTINATION})
    set(binaries)
    foreach(program ${PROGRAMS})
        get_filename_component(name ${program} NAME)
        list(APPEND binaries ${DESTINATION}/${name})
    endforeach()
    foreach(plugin ${QT_PLUGINS})
        get_filename_component(folder ${plugin} DIRECTORY)
        file(COPY ${QT_PLUGINS_DIR}/${plugin} DESTINATION ${DESTINATION}/${folder})
        list(APPEND binaries ${DESTINATION}/${plugin})
    endforeach()

    set(pending)
    foreach(qml_file ${QML_FILES})
        imported_modules(${qml_file} 2 modules)
        list(APPEND pending ${modules})
    endforeach()
    set(deployed)
    while(pending)
        list(POP_FRONT pending module)
        if(module IN_LIST deployed)
            continue()
        endif()
        list(APPEND deployed ${module})
        string(REPLACE ":" ";" parts ${module})
        list(GET parts 0 uri)
        list(GET parts 1 major)
        # QtQml's core types are built into the engine; only the modules with a qmldir are files.
        find_qml_module(${uri} ${major} found)
        if(NOT found)
            if(uri STREQUAL "QtQml")
                continue()
            endif()
            message(FATAL_ERROR "QML module ${uri} ${major} not found in ${IMPORT_DIRS}")
        endif()
        list(GET found 0 module_dir)
        list(GET found 1 relative)
        # The module's own files only: a module folder may hold other modules' folders.
        file(GLOB module_files LIST_DIRECTORIES false ${module_dir}/*)
        file(COPY ${module_files} DESTINATION ${DESTINATION}/qml/${relative})
        file(GLOB module_dlls ${DESTINATION}/qml/${relative}/*.dll)
        list(APPEND binaries ${module_dlls})
        file(GLOB module_qml ${module_dir}/qmldir ${module_dir}/*.qml)
        foreach(file ${module_qml})
            imported_modules(${file} ${major} modules)
            list(APPEND pending ${modules})
        endforeach()
    endwhile()

    # Every DLL that these import, and those import in turn, found by name in Qt's and the run
    # time's folders; Windows' own are in neither. Windows looks for a DLL beside the
    # executable first: they go there. Names are compared without case, as Windows does.
    foreach(dir ${QT_BINS} ${DLL_DIRS})
        file(GLOB dir_dlls ${dir}/*.dll)
        foreach(dll ${dir_dlls})
            get_filename_component(name ${dll} NAME)
            string(TOLOWER ${name} name)
            if(NOT DEFINED available_${name})
                set(available_${name} ${dll})
            endif()
        endforeach()
    endforeach()
    list(PREPEND binaries ${DESTINATION}/${EXECUTABLE_NAME})
    set(pending ${binaries})
    set(copied)
    while(pending)
        list(POP_FRONT pending binary)
        execute_process(COMMAND ${OBJDUMP} -p ${binary}
            OUTPUT_VARIABLE imports RESULT_VARIABLE result ERROR_VARIABLE error)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${OBJDUMP} -p ${binary} failed: ${error}")
        endif()
        string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${imports}")
        foreach(import ${imports})
            string(REGEX REPLACE "^DLL Name: " "" name "${import}")
            string(TOLOWER ${name} name)
            if(DEFINED available_${name} AND NOT name IN_LIST copied)
                list(APPEND copied ${name})
                file(COPY ${available_${name}} DESTINATION ${DESTINATION})
                get_filename_component(file_name ${available_${name}} NAME)
                list(APPEND pending ${DESTINATION}/${file_name})
                list(APPEND binaries ${DESTINATION}/${file_name})
            endif()
        endforeach()
    endwhile()

    # strip writes the time of its run into a PE file's header, unless SOURCE_DATE_EPOCH gives
    # one: 0, so that every deployment of the same files is the same bytes.
    foreach(binary ${binaries})
        execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
                                ${STRIP} --strip-all ${binary}
            RESULT_VARIABLE result ERROR_VARIABLE error)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${STRIP} --strip-all ${binary} failed: ${error}")
        endif()
    endforeach()

    if(ZIP)
        execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${DESTINATION} -DZIP=${ZIP}
                                -DSOURCE_DIR=${SOURCE_DIR} -P ${ZIP_SCRIPT}
            RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "could not pack ${DESTINATION} into ${ZIP}")
        endif()
    endif()
    file(WRITE ${DESTINATION}.deployed "")
    return()
endif()

set(_tessellon_deployment_script ${CMAKE_CURRENT_LIST_FILE})
set(_tessellon_zip_script ${CMAKE_CURRENT_LIST_DIR}/TessellonZip.cmake)

# The folders of the MinGW run time's DLLs (libstdc++, libgcc, winpthread), which the compiler
# knows.
function(tessellon_mingw_runtime_dirs out)
    set(dirs)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        get_filename_component(dir ${path} DIRECTORY)
        get_filename_component(dir ${dir} REALPATH)
        list(APPEND dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    set(${out} ${dirs} PARENT_SCOPE)
endfunction()

function(tessellon_deploy_windows target)
    cmake_parse_arguments(ARG "" "DESTINATION;ZIP" "QML_FILES;FILES;PROGRAMS" ${ARGN})
    if(NOT ARG_DESTINATION)
        set(ARG_DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/${target}-deployed)
    endif()
    tessellon_mingw_runtime_dirs(dll_dirs)
    if(TARGET Qt6::Core)
        # The target Qt's own folders: in a cross build Qt6::qmake is the host's.
        set(qt_prefix ${QT6_INSTALL_PREFIX})
        set(qt_bins ${qt_prefix}/${QT6_INSTALL_BINS})
        set(qt_plugins ${qt_prefix}/${QT6_INSTALL_PLUGINS})
        set(qt_qml ${qt_prefix}/${QT6_INSTALL_QML})
    else()
        get_target_property(qmake Qt5::qmake IMPORTED_LOCATION)
        get_filename_component(qt_prefix ${qmake} DIRECTORY)
        get_filename_component(qt_prefix ${qt_prefix} DIRECTORY)
        set(qt_bins ${qt_prefix}/bin)
        set(qt_plugins ${qt_prefix}/plugins)
        set(qt_qml ${qt_prefix}/qml)
    endif()
    # The module this build makes, or the one of the package.
    if(TARGET Tessellon)
        set(module_dir ${TESSELLON_QML_DIR})
        set(module_depends Tessellon $<TARGET_FILE:Tessellon>)
    elseif(Tessellon_MODULE_DIR)
        set(module_dir ${Tessellon_MODULE_DIR})
        set(module_depends)
    else()
        message(FATAL_ERROR "tessellon_deploy_windows: no Tessellon module; find_package(Tessellon) first")
    endif()
    get_filename_component(module_imports ${module_dir} DIRECTORY)
    set(qml_files)
    foreach(file ${ARG_QML_FILES})
        get_filename_component(file ${file} ABSOLUTE)
        list(APPEND qml_files ${file})
    endforeach()
    set(files)
    foreach(file ${ARG_FILES})
        get_filename_component(file ${file} ABSOLUTE)
        list(APPEND files ${file})
    endforeach()
    set(programs)
    foreach(program ${ARG_PROGRAMS})
        list(APPEND programs $<TARGET_FILE:${program}>)
    endforeach()

    set(settings ${CMAKE_CURRENT_BINARY_DIR}/${target}-deployment.cmake)
    file(GENERATE OUTPUT ${settings} CONTENT "\
set(EXECUTABLE \"$<TARGET_FILE:${target}>\")
set(EXECUTABLE_NAME \"$<TARGET_FILE_NAME:${target}>\")
set(PROGRAMS \"${programs}\")
set(DESTINATION \"${ARG_DESTINATION}\")
set(ZIP \"${ARG_ZIP}\")
set(ZIP_SCRIPT \"${_tessellon_zip_script}\")
set(SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
set(QT_BINS \"${qt_bins}\")
set(QT_PLUGINS_DIR \"${qt_plugins}\")
set(QT_PLUGINS platforms/qwindows.dll)
set(IMPORT_DIRS \"${module_imports};${qt_qml}\")
set(QML_FILES \"${qml_files}\")
set(FILES \"${files}\")
set(DLL_DIRS \"${dll_dirs}\")
set(OBJDUMP \"${CMAKE_OBJDUMP}\")
set(STRIP \"${CMAKE_STRIP}\")
")
    set(outputs ${ARG_DESTINATION}.deployed)
    if(ARG_ZIP)
        list(APPEND outputs ${ARG_ZIP})
    endif()
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -P ${_tessellon_deployment_script}
        DEPENDS ${target} ${ARG_PROGRAMS} ${programs} ${qml_files} ${files} ${settings}
                ${_tessellon_deployment_script} ${_tessellon_zip_script} ${module_depends}
                ${module_dir}/qmldir
        COMMENT "Deploying ${target} with Qt, its QML modules and the MinGW run time"
        VERBATIM)
    add_custom_target(${target}_deployment ALL DEPENDS ${outputs})
endfunction()
