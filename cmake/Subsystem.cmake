# One static library per subsystem. Sources are found by folder so that adding a class
# is adding its two files; every header is included by its path from the project root.
#
#   add_subsystem_library(name DIRS <folders> [FLAT_DIRS <folders>] [EXCLUDE_DIRS <folders>]
#                         [DEPS <targets>] [NO_UNITY] [SKIP_UNITY <files>])
#
# Files below a folder named `standin` never belong to the library: they are stand-ins and
# build into the layer's stand-in target (add_standin_library). With ENGINE_UNITY_BUILD on,
# the library compiles as batches of neighbouring files (see _subsystem_group_by_folder)
# unless it says NO_UNITY; SKIP_UNITY names files (relative to the current folder) whose
# file-local names clash with a neighbour's and that therefore compile on their own.
function(add_subsystem_library name)
  cmake_parse_arguments(ARG "NO_UNITY" "" "DIRS;FLAT_DIRS;EXCLUDE_DIRS;DEPS;SKIP_UNITY" ${ARGN})
  _subsystem_collect_sources(sources DIRS ${ARG_DIRS} FLAT_DIRS ${ARG_FLAT_DIRS}
                             EXCLUDE_DIRS ${ARG_EXCLUDE_DIRS})
  list(FILTER sources EXCLUDE REGEX "/standin/")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY ENGINE_SUBSYSTEM_TARGETS ${name})
    if(ENGINE_UNITY_BUILD AND NOT ARG_NO_UNITY)
      enable_unity_by_folder(${name} SKIP ${ARG_SKIP_UNITY})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The stand-ins of one layer: minimal bodies of subsystems not built yet, each at the path
# where its real code will live (or in a `standin` folder of the layer that calls it). The
# target's name ends in `_standins`; STANDINS.md lists every file and what replaces it.
#
#   add_standin_library(name [DIRS <folders>] [SOURCES <files>] [DEPS <targets>])
#
# A missing folder or file is skipped, so that a stand-in's replacement removes it without
# touching this call. Link the target with link_standins.
function(add_standin_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;SOURCES;DEPS" ${ARGN})
  if(NOT name MATCHES "_standins$")
    message(FATAL_ERROR "add_standin_library: '${name}' must end in _standins")
  endif()
  _subsystem_collect_sources(sources DIRS ${ARG_DIRS})
  foreach(file IN LISTS ARG_SOURCES)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    if(EXISTS ${path})
      list(APPEND sources ${path})
    endif()
  endforeach()
  if(sources)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ENGINE_STANDIN_TARGETS ${name})
endfunction()

# Declares that `consumer` runs on the stand-in targets. A library passes their objects on
# to every program that links it (some stand-ins register themselves at start-up, so they
# must not sit in an archive nothing pulls from); a program takes them directly.
function(link_standins consumer)
  get_target_property(type ${consumer} TYPE)
  foreach(standins IN LISTS ARGN)
    get_target_property(standin_type ${standins} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${consumer} PRIVATE ${standins})
    else()
      target_link_libraries(${consumer} INTERFACE ${standins})
      if(standin_type STREQUAL "OBJECT_LIBRARY")
        target_sources(${consumer} INTERFACE $<TARGET_OBJECTS:${standins}>)
      endif()
    endif()
  endforeach()
endfunction()

# One test program per subsystem, built from every *_test.cpp below the folder.
#   add_subsystem_tests(name DIRS <folders> [EXCLUDE_DIRS <folders>] [DEPS <targets>] [UNITY]
#                       [SKIP_UNITY <files>] [SHARDS <count>])
# SHARDS splits a long program's cases into that many CTest tests (name_shard_0 ..), each a
# process of its own running every count-th case, so that CTest runs them side by side.
function(add_subsystem_tests name)
  cmake_parse_arguments(ARG "UNITY" "SHARDS" "DIRS;EXCLUDE_DIRS;DEPS;SKIP_UNITY" ${ARGN})
  _subsystem_collect_sources(sources DIRS ${ARG_DIRS} EXCLUDE_DIRS ${ARG_EXCLUDE_DIRS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Every test program may use the shared doubles (counting allocators, private folders).
  if(TARGET test_support)
    target_link_libraries(${name} PRIVATE test_support)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  _subsystem_test_build_flags(${name})
  _subsystem_precompile_test_headers(${name})
  if(ARG_UNITY OR ENGINE_UNITY_TESTS)
    enable_unity_by_folder(${name} SKIP ${ARG_SKIP_UNITY})
  endif()
  # Matches played from the build folder find the chain-seed files of the source folder's
  # image folder through the program's setting for another image folder.
  set(environment "FALLBLOCK_IMAGE_FOLDER=${PROJECT_SOURCE_DIR}/image/x64/raw")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    # One CTest entry per program: starting a sanitized process per case costs more than
    # the cases themselves. GoogleTest's own output names any failing case.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 1200 ENVIRONMENT "${environment}")
    return()
  endif()
  # A few processes rather than one per case: each pays the sanitized start and its own GL
  # context once. GoogleTest deals the cases out in turn, so the long suites spread over the
  # shards; a high cost has CTest start the shards before the short programs.
  math(EXPR last_shard "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    add_test(NAME ${name}_shard_${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}_shard_${shard} PROPERTIES TIMEOUT 1200 COST 1000 LABELS ${name}
                         ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# The CTest tests that run a test program: its shards when it has them, else the program's one.
function(subsystem_test_names out name)
  if(TEST ${name})
    set(${out} ${name} PARENT_SCOPE)
    return()
  endif()
  set(names "")
  set(shard 0)
  while(TEST ${name}_shard_${shard})
    list(APPEND names ${name}_shard_${shard})
    math(EXPR shard "${shard} + 1")
  endwhile()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# One benchmark program per file below the folder's group.
function(add_subsystem_bench name)
  cmake_parse_arguments(ARG "NO_SMOKE" "" "DIRS;DEPS;SMOKE_FILTER" ${ARGN})
  _subsystem_collect_sources(sources DIRS ${ARG_DIRS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  _subsystem_test_build_flags(${name})
  # A smoke run: every benchmark once, a single iteration of each setting, so that a
  # benchmark that no longer starts, crashes or trips a sanitizer fails the test run.
  # Speed is measured in a Release tree, never here.
  # NO_SMOKE: a program that cannot run under the sanitizers; SMOKE_FILTER: a benchmark
  # filter that leaves out settings too heavy for a smoke run.
  if(NOT ARG_NO_SMOKE)
    set(filter)
    if(ARG_SMOKE_FILTER)
      set(filter "--benchmark_filter=${ARG_SMOKE_FILTER}")
    endif()
    add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=1e-9 ${filter})
    # Benchmarks keep their fixtures (devices, tables) for the life of the process, so
    # leaks at exit are not looked for; every other sanitizer check stays on.
    set_tests_properties(${name}_smoke PROPERTIES TIMEOUT 600 LABELS bench_smoke
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()

# Sources below each of DIRS (recursively) and directly in each of FLAT_DIRS, without those
# below EXCLUDE_DIRS. Folders are relative to the current source folder.
function(_subsystem_collect_sources out)
  cmake_parse_arguments(ARG "" "" "DIRS;FLAT_DIRS;EXCLUDE_DIRS" ${ARGN})
  set(sources "")
  # Folders are normalised so that every source has one spelling (no `/./`), which is what
  # a later list(REMOVE_ITEM) or comparison of paths relies on.
  foreach(dir IN LISTS ARG_DIRS)
    _subsystem_folder(dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  # Folders whose subfolders belong to other subsystems.
  foreach(dir IN LISTS ARG_FLAT_DIRS)
    _subsystem_folder(dir)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE_DIRS)
    _subsystem_folder(dir)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The absolute, normalised spelling of a folder, without a trailing slash.
macro(_subsystem_folder var)
  cmake_path(ABSOLUTE_PATH ${var} BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
  string(REGEX REPLACE "/$" "" ${var} "${${var}}")
endmacro()

# Compiles a target as batches of files of one folder. Also for targets made with a plain
# add_library, such as a library built from a list of files.
#   enable_unity_by_folder(target [SKIP <files>])
function(enable_unity_by_folder target)
  cmake_parse_arguments(ARG "" "" "SKIP" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  _subsystem_group_by_folder(${target} "${sources}")
  _subsystem_enable_unity(${target} SKIP ${ARG_SKIP})
endfunction()

# Files are batched by folder, at most ENGINE_UNITY_BATCH_SIZE to a batch, so that adding a
# file changes only the batches of its own folder: file-local names then need to be unique
# only among neighbours, and a new clash always involves the file just added.
function(_subsystem_group_by_folder target sources)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  list(SORT sources)
  set(previous_folder "")
  set(index 0)
  foreach(file IN LISTS sources)
    cmake_path(GET file PARENT_PATH folder)
    if(NOT folder STREQUAL previous_folder)
      set(previous_folder ${folder})
      set(index 0)
    endif()
    math(EXPR chunk "${index} / ${ENGINE_UNITY_BATCH_SIZE}")
    math(EXPR index "${index} + 1")
    file(RELATIVE_PATH group ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${group}_${chunk}" group)
    set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
  endforeach()
endfunction()

function(_subsystem_enable_unity target)
  cmake_parse_arguments(ARG "" "" "SKIP" ${ARGN})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${ENGINE_UNITY_BATCH_SIZE})
  foreach(file IN LISTS ARG_SKIP)
    set_source_files_properties(${file} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# Test and benchmark code is compiled without optimisation in the Debug (sanitizer) build:
# optimising the large test bodies doubles their compile time, and the libraries they test
# keep the build's own level. Benchmarks are measured in a Release tree only.
function(_subsystem_test_build_flags target)
  if(ENGINE_UNOPTIMIZED_TESTS)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  endif()
endfunction()

# The test framework's headers are the largest part of every test file's compile.
function(_subsystem_precompile_test_headers target)
  if(ENGINE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endfunction()

# A file built both by a stand-in target and by a real library would define its symbols
# twice; say which at configure time rather than leave it to the linker.
function(_subsystem_check_standins)
  get_property(standin_targets GLOBAL PROPERTY ENGINE_STANDIN_TARGETS)
  get_property(library_targets GLOBAL PROPERTY ENGINE_SUBSYSTEM_TARGETS)
  foreach(standins IN LISTS standin_targets)
    get_target_property(standin_sources ${standins} SOURCES)
    if(NOT standin_sources)
      continue()
    endif()
    foreach(library IN LISTS library_targets)
      get_target_property(library_sources ${library} SOURCES)
      foreach(file IN LISTS standin_sources)
        if(file IN_LIST library_sources)
          message(FATAL_ERROR "${file} is built by the real library ${library} and by the "
                  "stand-in target ${standins}: remove it from ${standins} and from STANDINS.md")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _subsystem_check_standins)
