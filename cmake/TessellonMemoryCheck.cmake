# SPDX-License-Identifier: MIT
# Valgrind memcheck through CTest (`ctest -T memcheck`): a test fails on any memory error and
# on memory definitely lost. Read by include(CTest), so it comes before that, as cache entries
# (CTest's own empty ones would hide plain variables); a value given on the command line wins.
if(NOT MEMORYCHECK_COMMAND_OPTIONS)
    set(MEMORYCHECK_COMMAND_OPTIONS
        "--error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite --show-leak-kinds=definite --num-callers=40"
        CACHE STRING "Options of valgrind for ctest -T memcheck" FORCE)
endif()
if(NOT MEMORYCHECK_SUPPRESSIONS_FILE)
    set(MEMORYCHECK_SUPPRESSIONS_FILE "${PROJECT_SOURCE_DIR}/tests/hardening/valgrind.supp"
        CACHE FILEPATH "Valgrind suppressions for ctest -T memcheck" FORCE)
endif()
