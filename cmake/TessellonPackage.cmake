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
    configure_file(${PROJECT_SOURCE_DIR}/cmake/TessellonWindowsDeployment.cmake
        ${dir}/TessellonWindowsDeployment.cmake COPYONLY)
endfunction()

set(_tessellon_package_path lib/cmake/Tessellon)
tessellon_package_config(${CMAKE_BINARY_DIR}/${_tessellon_package_path}
    "\${CMAKE_CURRENT_LIST_DIR}/../../../qml/Tessellon")

set(_tessellon_installed ${CMAKE_CURRENT_BINARY_DIR}/installed-package)
tessellon_package_config(${_tessellon_installed} ${TESSELLON_INSTALL_QMLDIR}/Tessellon)
install(FILES ${_tessellon_installed}/TessellonConfig.cmake
              ${_tessellon_installed}/TessellonConfigVersion.cmake
              ${_tessellon_installed}/TessellonWindowsDeployment.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tessellon)

# The deployable module for Windows, Tessellon-<version>-windows-x64-mingw.zip (-qt6-windows-
# under Qt 6): Tessellon/ with the DLL (stripped), qmldir and plugins.qmltypes, the package
# beside it, and the licence.
if(WIN32)
    set(_tessellon_zip ${CMAKE_BINARY_DIR}/${TESSELLON_WINDOWS_ZIP_STEM}.zip)
    set(_tessellon_staging ${CMAKE_BINARY_DIR}/package)
    tessellon_package_config(${_tessellon_staging}/${_tessellon_package_path}
        "\${CMAKE_CURRENT_LIST_DIR}/../../../Tessellon")
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_tessellon_staging}/LICENSE COPYONLY)
    set(_tessellon_zip_inputs $<TARGET_FILE:Tessellon> ${TESSELLON_QML_DIR}/qmldir)
    if(_tessellon_dump_types)
        list(APPEND _tessellon_zip_inputs ${TESSELLON_QML_DIR}/plugins.qmltypes)
    endif()
    add_custom_command(OUTPUT ${_tessellon_zip}
        COMMAND ${CMAKE_COMMAND} -E remove_directory ${_tessellon_staging}/Tessellon
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${TESSELLON_QML_DIR}
                ${_tessellon_staging}/Tessellon
        COMMAND ${CMAKE_STRIP} --strip-all
                ${_tessellon_staging}/Tessellon/$<TARGET_FILE_NAME:Tessellon>
        COMMAND ${CMAKE_COMMAND} -E tar cf ${_tessellon_zip} --format=zip
                Tessellon ${_tessellon_package_path} LICENSE
        WORKING_DIRECTORY ${_tessellon_staging}
        DEPENDS Tessellon ${_tessellon_zip_inputs}
        COMMENT "Packing the Tessellon module into ${_tessellon_zip}"
        VERBATIM)
    add_custom_target(tessellon_windows_zip ALL DEPENDS ${_tessellon_zip})
endif()
