# Common settings for every target of the project: C++20, the include
# directories of its layer, and the warning set (errors in CI).
#
# The repository root is never an include directory. Each library publishes
# a folder of the build tree that holds one link, named after the library's
# source folder, to that folder. A target therefore sees the folders of the
# libraries it links (and of the ones those link) and nothing else: an
# include of a layer above fails to compile, because a library links only
# the layers below it.
set(KARVO_LAYER_ROOT ${PROJECT_BINARY_DIR}/layers)

# The build-tree folder that makes ${folder} (a folder of the repository)
# visible as "${folder}/..."; made once, at configure time.
function(karvo_layer_directory out folder)
  string(REPLACE "/" "_" key ${folder})
  set(dir ${KARVO_LAYER_ROOT}/${key})
  get_filename_component(name ${folder} NAME)
  if(NOT EXISTS ${dir}/${name})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${name} SYMBOLIC)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

function(karvo_target target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "STATIC_LIBRARY" OR kind STREQUAL "INTERFACE_LIBRARY")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    karvo_layer_directory(dir ${folder})
    if(kind STREQUAL "INTERFACE_LIBRARY")
      target_compile_features(${target} INTERFACE cxx_std_20)
      target_include_directories(${target} INTERFACE ${dir})
      return()
    endif()
    target_include_directories(${target} PUBLIC ${dir})
  endif()
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KARVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Tests, fuzzers and benchmarks also see the test helpers ("tests/...").
function(karvo_test_target target)
  karvo_target(${target})
  karvo_layer_directory(dir tests)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

# One GoogleTest executable per layer, registered with CTest.
function(karvo_test target)
  add_executable(${target} ${ARGN})
  karvo_test_target(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "KARVO_TEST_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
endfunction()

# A libFuzzer target (only when KARVO_FUZZ is on).
function(karvo_fuzzer target)
  if(KARVO_FUZZ)
    add_executable(${target} ${ARGN})
    karvo_test_target(${target})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()

# A Google Benchmark executable (only when the library is there).
function(karvo_benchmark target)
  if(KARVO_BENCH AND benchmark_FOUND)
    add_executable(${target} ${ARGN})
    karvo_test_target(${target})
    target_link_libraries(${target} PRIVATE benchmark::benchmark)
  endif()
endfunction()
