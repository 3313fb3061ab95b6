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
# The seed corpora of the fuzz targets (tests/fuzz/make-seeds.sh).
set(KARVO_SEED_ROOT ${PROJECT_BINARY_DIR}/fuzz-seeds)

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

# Fuzz targets and benchmarks are listed in files of the build tree, so
# that ./test.sh runs what the build made, whatever the generator: one line
# per target, with tab-separated fields (name, executable, `field`, the
# run's own options or "-", the sources relative to the repository), and an
# aggregate target that builds them all. The files are written at generate
# time by karvo_write_target_lists().
function(karvo_list_target list target field options)
  set(sources)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    list(APPEND sources ${relative})
  endforeach()
  list(JOIN sources " " sources)
  set_property(GLOBAL APPEND PROPERTY KARVO_${list}_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY KARVO_${list}_LINES
               "${target}\t$<TARGET_FILE:${target}>\t${field}\t${options}\t${sources}")
endfunction()

# A libFuzzer target (only when KARVO_FUZZ is on). SEEDS names the kind of
# seed corpus it starts from (a folder that tests/fuzz/make-seeds.sh makes
# from the real fixtures, in the layout of the target's input). OPTIONS,
# when given, are libFuzzer options of the target's own for every run
# (blank-separated, such as "-max_len=24" for a target that ignores longer
# inputs).
#   karvo_fuzzer(target SEEDS kind [OPTIONS "options"] source...)
function(karvo_fuzzer target)
  cmake_parse_arguments(PARSE_ARGV 1 FUZZ "" "SEEDS;OPTIONS" "")
  if(NOT FUZZ_SEEDS)
    message(FATAL_ERROR "karvo_fuzzer(${target}): no SEEDS kind given")
  endif()
  if(NOT FUZZ_OPTIONS)
    set(FUZZ_OPTIONS -)
  endif()
  if(KARVO_FUZZ)
    add_executable(${target} ${FUZZ_UNPARSED_ARGUMENTS})
    karvo_test_target(${target})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    karvo_list_target(FUZZ ${target} ${KARVO_SEED_ROOT}/${FUZZ_SEEDS} "${FUZZ_OPTIONS}" ${FUZZ_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# A Google Benchmark executable (only when the library is there, and not in
# the fuzzing build, whose instrumentation would be measured too).
function(karvo_benchmark target)
  if(KARVO_BENCH AND benchmark_FOUND AND NOT KARVO_FUZZ)
    add_executable(${target} ${ARGN})
    karvo_test_target(${target})
    target_link_libraries(${target} PRIVATE benchmark::benchmark)
    karvo_list_target(BENCH ${target} - - ${ARGN})
  endif()
endfunction()

# Writes ${PROJECT_BINARY_DIR}/fuzz-targets.txt and bench-targets.txt (empty
# when nothing of the kind is built) and adds the targets `fuzzers` and
# `benchmarks` that build every listed target.
function(karvo_write_target_lists)
  foreach(kind FUZZ BENCH)
    string(TOLOWER ${kind} name)
    get_property(lines GLOBAL PROPERTY KARVO_${kind}_LINES)
    get_property(targets GLOBAL PROPERTY KARVO_${kind}_TARGETS)
    list(JOIN lines "\n" content)
    if(content)
      string(APPEND content "\n")
    endif()
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/${name}-targets.txt CONTENT "${content}")
    if(kind STREQUAL "FUZZ")
      set(aggregate fuzzers)
    else()
      set(aggregate benchmarks)
    endif()
    add_custom_target(${aggregate})
    if(targets)
      add_dependencies(${aggregate} ${targets})
    endif()
  endforeach()
endfunction()
