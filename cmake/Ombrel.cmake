# Shared build settings for every target of our own.

# Warnings are errors on our code; outside headers come in as SYSTEM includes.
function(ombrel_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# One GoogleTest executable per test folder: ombrel_gtest(NAME SOURCES... LIBS...)
function(ombrel_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/TestEnv.cpp)
  ombrel_defaults(${name})
  # Tests find the source tree and assets through the environment, whether run by ctest or by hand.
  target_compile_definitions(${name} PRIVATE
    OMBREL_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OMBREL_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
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
