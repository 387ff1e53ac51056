# Shared build settings for every target of our own.

# Warnings are errors on our code; outside headers come in as SYSTEM includes.
function(ombrel_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Precompiled outside headers: ombrel_pch(TARGET std|toolkit|test). Most of a source's compile time
# is CEGUI's umbrella header and the standard library; the large targets parse them once.
option(OMBREL_PCH "Precompile the outside headers of the large targets" ON)
function(ombrel_pch target kind)
  if(NOT OMBREL_PCH)
    return()
  endif()
  set(_headers std StdHeaders.h toolkit ToolkitHeaders.h test TestHeaders.h)
  list(FIND _headers ${kind} _i)
  if(_i LESS 0)
    message(FATAL_ERROR "ombrel_pch: unknown kind ${kind}")
  endif()
  math(EXPR _i "${_i} + 1")
  list(GET _headers ${_i} _header)
  target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/${_header})
endfunction()

# GoogleTest programs: ombrel_gtest(NAME SOURCES... LIBS...). A folder whose tests link the library
# (the window tests through the testbed, the unit tests of the library's code) becomes an object
# library of that name, and ombrel_gtest_programs() links all of them into one program each: the
# large static library is then linked twice instead of once a folder. Other folders get their own
# program. ctest still runs every test case in a process of its own.
function(ombrel_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  set(_group "")
  if("ombrel_testbed" IN_LIST T_LIBS)
    set(_group OMBREL_WINDOW_TESTS)
  elseif("ombrel_ui" IN_LIST T_LIBS)
    set(_group OMBREL_LIBRARY_TESTS)
  endif()
  if(_group)
    add_library(${name} OBJECT ${T_SOURCES})
    set_property(GLOBAL APPEND PROPERTY ${_group} ${name})
    set_property(GLOBAL APPEND PROPERTY ${_group}_LIBS ${T_LIBS})
  else()
    add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/TestEnv.cpp)
    ombrel_test_groups(${name})
  endif()
  ombrel_defaults(${name})
  # Tests find the source tree and assets through the environment, whether run by ctest or by hand.
  target_compile_definitions(${name} PRIVATE
    OMBREL_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OMBREL_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
endfunction()

# The ctest tests of a GoogleTest program, written when it is linked (cmake/GTestSuites.cmake): a
# process for each suite, or each group of eight of its cases; the suites of the long runs
# (the monkey and message runs) a process for each case.
set(OMBREL_TEST_CHUNK 8 CACHE STRING "Test cases of one suite that one process runs")
set(OMBREL_SEPARATE_SUITES "MonkeyRun|MessageRun" CACHE STRING "Suites whose cases run a process each")
function(ombrel_test_groups target)
  set(_tests "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake")
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_EXE=$<TARGET_FILE:${target}> -DOUT_FILE=${_tests}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR} "-DSEPARATE=${OMBREL_SEPARATE_SUITES}"
      -DCHUNK=${OMBREL_TEST_CHUNK} -DTIMEOUT=300 -P ${CMAKE_SOURCE_DIR}/cmake/GTestSuites.cmake
    BYPRODUCTS ${_tests} VERBATIM)
  file(WRITE ${_include} "if(EXISTS \"${_tests}\")\n  include(\"${_tests}\")\nelse()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# The programs of the grouped test folders; called once, after every test folder is added.
function(ombrel_gtest_programs)
  foreach(_pair "test_ui;OMBREL_WINDOW_TESTS" "test_library;OMBREL_LIBRARY_TESTS")
    list(GET _pair 0 _program)
    list(GET _pair 1 _group)
    get_property(_parts GLOBAL PROPERTY ${_group})
    get_property(_libs GLOBAL PROPERTY ${_group}_LIBS)
    list(REMOVE_DUPLICATES _libs)
    if(NOT _parts)
      continue()
    endif()
    add_executable(${_program} ${CMAKE_SOURCE_DIR}/cmake/TestEnv.cpp)
    set(_test_flags OMBREL_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OMBREL_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets")
    ombrel_defaults(${_program})
    target_compile_definitions(${_program} PRIVATE ${_test_flags})
    target_link_libraries(${_program} PRIVATE ${_libs} GTest::gtest GTest::gtest_main GTest::gmock)
    # The parts share one precompiled header, made by a target of its own (the program's one
    # source is compiled position-independent for an executable, so it goes without).
    if(OMBREL_PCH)
      add_library(${_program}_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/Empty.cpp)
      ombrel_defaults(${_program}_pch)
      target_compile_definitions(${_program}_pch PRIVATE ${_test_flags})
      target_link_libraries(${_program}_pch PRIVATE ${_libs} GTest::gtest GTest::gmock)
      ombrel_pch(${_program}_pch test)
    endif()
    foreach(_part ${_parts})
      if(OMBREL_PCH)
        target_precompile_headers(${_part} REUSE_FROM ${_program}_pch)
      endif()
      target_link_libraries(${_program} PRIVATE ${_part})
    endforeach()
    ombrel_test_groups(${_program})
  endforeach()
endfunction()

# Test folders add themselves: every subfolder with a CMakeLists.txt.
function(ombrel_add_subdirs parent)
  file(GLOB _dirs LIST_DIRECTORIES true ${parent}/*)
  list(SORT _dirs)
  foreach(_dir ${_dirs})
    if(IS_DIRECTORY ${_dir} AND EXISTS ${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    endif()
  endforeach()
endfunction()

# Benchmarks: ombrel_bench(NAME SOURCES... LIBS...)
function(ombrel_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  ombrel_defaults(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
endfunction()

# Fuzz targets: ombrel_fuzzer(NAME SOURCES... LIBS... [SEEDS dir] [FLAGS libFuzzer flags...]). In the fuzz configuration
# (OMBREL_FUZZ) a libFuzzer program, listed in fuzz-targets.txt for scripts/fuzz; otherwise the same
# entry point runs over the seed files (and every prefix of them), and the seeds run as a test so
# every build feeds them through.
function(ombrel_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS;FLAGS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  ombrel_defaults(${name})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(OMBREL_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    list(JOIN F_FLAGS " " _flags)
    set_property(GLOBAL APPEND PROPERTY OMBREL_FUZZERS "${name}|$<TARGET_FILE:${name}>|${F_SEEDS}|${_flags}")
    set_property(GLOBAL APPEND PROPERTY OMBREL_FUZZER_TARGETS ${name})
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/FuzzSeedDriver.cpp)
    if(F_SEEDS)
      add_test(NAME ${name}_seeds COMMAND ${name} ${F_SEEDS})
    endif()
  endif()
endfunction()
