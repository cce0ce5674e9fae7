# SPDX-License-Identifier: MIT
# The Tessellon CMake package, so that an application's build finds the module with
# find_package(Tessellon) (TessellonConfig.cmake.in): in the build folder itself (lib/cmake/
# Tessellon, for CMAKE_PREFIX_PATH=build), where cmake --install puts it, and in the Windows
# module's zip, which holds Tessellon/ and lib/cmake/Tessellon/ beside it.
include(CMakePackageConfigHelpers)

# tessellon_package_config(DIR MODULE_DIR): the package's files in DIR, whose module is
# MODULE_DIR (relative to DIR through ${CMAKE_CURRENT_LIST_DIR}, or absolute).
function(tessellon_package_config dir module_dir)
    set(TESSELLON_PACKAGE_MODULE_DIR ${module_dir})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/TessellonConfig.cmake.in
        ${dir}/TessellonConfig.cmake @ONLY)
    write_basic_package_version_file(${dir}/TessellonConfigVersion.cmake
        VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
    foreach(module TessellonWindowsDeployment TessellonZip)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/${module}.cmake ${dir}/${module}.cmake COPYONLY)
    endforeach()
endfunction()

set(_tessellon_package_path lib/cmake/Tessellon)
tessellon_package_config(${CMAKE_BINARY_DIR}/${_tessellon_package_path}
    "\${CMAKE_CURRENT_LIST_DIR}/../../../qml/Tessellon")

set(_tessellon_installed ${CMAKE_CURRENT_BINARY_DIR}/installed-package)
tessellon_package_config(${_tessellon_installed} ${TESSELLON_INSTALL_QMLDIR}/Tessellon)
install(FILES ${_tessellon_installed}/TessellonConfig.cmake
              ${_tessellon_installed}/TessellonConfigVersion.cmake
              ${_tessellon_installed}/TessellonWindowsDeployment.cmake
              ${_tessellon_installed}/TessellonZip.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tessellon)

# tessellon_readme(TEMPLATE OUTPUT): a zip's README.txt, made at build time from TEMPLATE and
# the QML API's page, which lists every version (TessellonReadme.cmake).
function(tessellon_readme template output)
    set(api_doc ${PROJECT_SOURCE_DIR}/docs/qml-api.md)
    set(script ${PROJECT_SOURCE_DIR}/cmake/TessellonReadme.cmake)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DAPI_DOC=${api_doc} -DTEMPLATE=${template} -DOUTPUT=${output}
                -DPROJECT_VERSION=${PROJECT_VERSION} -P ${script}
        DEPENDS ${api_doc} ${template} ${script}
        COMMENT "Writing ${output}"
        VERBATIM)
endfunction()

# The deployable module for Windows, Tessellon-<version>-windows-x64-mingw.zip (-qt6-windows-
# under Qt 6), one folder of that name: Tessellon/ with the DLL (stripped), qmldir and
# plugins.qmltypes, the package beside it, the licence and a README.txt.
if(WIN32)
    set(_tessellon_zip_name ${TESSELLON_WINDOWS_ZIP_STEM})
    set(_tessellon_zip ${CMAKE_BINARY_DIR}/${_tessellon_zip_name}.zip)
    set(_tessellon_staging ${CMAKE_BINARY_DIR}/package/${_tessellon_zip_name})
    tessellon_package_config(${_tessellon_staging}/${_tessellon_package_path}
        "\${CMAKE_CURRENT_LIST_DIR}/../../../Tessellon")
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_tessellon_staging}/LICENSE COPYONLY)
    tessellon_readme(${PROJECT_SOURCE_DIR}/cmake/TessellonModuleReadme.txt.in
        ${_tessellon_staging}/README.txt)
    set(_tessellon_zip_inputs $<TARGET_FILE:Tessellon> ${TESSELLON_QML_DIR}/qmldir
        ${_tessellon_staging}/README.txt ${PROJECT_SOURCE_DIR}/cmake/TessellonZip.cmake)
    if(_tessellon_dump_types)
        list(APPEND _tessellon_zip_inputs ${TESSELLON_QML_DIR}/plugins.qmltypes)
    endif()
    add_custom_command(OUTPUT ${_tessellon_zip}
        COMMAND ${CMAKE_COMMAND} -E remove_directory ${_tessellon_staging}/Tessellon
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${TESSELLON_QML_DIR}
                ${_tessellon_staging}/Tessellon
        # strip writes the time of its run into a PE file's header, unless SOURCE_DATE_EPOCH
        # gives one: 0, as the link leaves it.
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_STRIP} --strip-all
                ${_tessellon_staging}/Tessellon/$<TARGET_FILE_NAME:Tessellon>
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${_tessellon_staging} -DZIP=${_tessellon_zip}
                -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/TessellonZip.cmake
        DEPENDS Tessellon ${_tessellon_zip_inputs}
        COMMENT "Packing the Tessellon module into ${_tessellon_zip}"
        VERBATIM)
    add_custom_target(tessellon_windows_zip ALL DEPENDS ${_tessellon_zip})
endif()
