# SPDX-License-Identifier: MIT
# cmake -DSOURCE=<checkout> -DBINARY=<folder> -DCXX=<compiler> -P edid-alone.cmake
# Configures and builds edid/ as a project of its own (tests/edid/alone), where neither Qt nor
# the rest of Tessellon is to be found, and runs its check over the demo's HDR monitor.
cmake_minimum_required(VERSION 3.16)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command}: ${result}")
    endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE}/tests/edid/alone -B ${BINARY} -DCMAKE_CXX_COMPILER=${CXX}
    -DTESSELLON_EDID_DIR=${SOURCE}/edid -DCMAKE_DISABLE_FIND_PACKAGE_Qt5=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON)
run(${CMAKE_COMMAND} --build ${BINARY})
run(${BINARY}/edid_alone ${SOURCE}/examples/screenviewer/demo-sysfs/card0-DP-1/edid
    "Demo 27 QHD" EIZ2701 Eizo 597x336mm 2560x1440px sdr,pq)
