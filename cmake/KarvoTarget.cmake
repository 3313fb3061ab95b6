# Common settings for every target of the project: C++20, the repository root
# as include directory, and the warning set (errors in CI).
function(karvo_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "STATIC_LIBRARY")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KARVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One GoogleTest executable per layer, registered with CTest.
function(karvo_test target)
  add_executable(${target} ${ARGN})
  karvo_target(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "KARVO_TEST_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
endfunction()

# A libFuzzer target (only when KARVO_FUZZ is on).
function(karvo_fuzzer target)
  if(KARVO_FUZZ)
    add_executable(${target} ${ARGN})
    karvo_target(${target})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()

# A Google Benchmark executable (only when the library is there).
function(karvo_benchmark target)
  if(KARVO_BENCH AND benchmark_FOUND)
    add_executable(${target} ${ARGN})
    karvo_target(${target})
    target_link_libraries(${target} PRIVATE benchmark::benchmark)
  endif()
endfunction()
