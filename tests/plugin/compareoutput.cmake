# SPDX-License-Identifier: MIT
# cmake -DPROGRAM=<program> -DEXPECTED=<file> -DOUTPUT=<file> -P compareoutput.cmake
# Runs PROGRAM, keeps what it prints in OUTPUT and fails unless it exits 0 and OUTPUT is
# EXPECTED byte for byte (diff shows where not).
cmake_minimum_required(VERSION 3.16)
execute_process(COMMAND "${PROGRAM}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed (${result})")
endif()
execute_process(COMMAND diff -u "${EXPECTED}" "${OUTPUT}" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${OUTPUT} is not ${EXPECTED}")
endif()
