option(ENGINE_UNITY_BUILD "Compile libraries as batches of neighbouring files (few large translation units)" ON)
option(ENGINE_UNITY_TESTS "Compile test programs as a few large translation units" ON)
set(ENGINE_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per translation unit of a unity build")
option(ENGINE_PRECOMPILED_HEADERS "Precompile the test framework's headers" ON)
option(ENGINE_UNOPTIMIZED_TESTS "Compile tests and benchmarks without optimisation in Debug" ON)
# Line tables are enough for the sanitizers' reports and cut a file's compile by a tenth to a
# third (more where variable tracking is heavy); turn it off to see locals in a debugger.
option(ENGINE_LINE_TABLES_ONLY
       "Give every target line tables only (-g1) in Debug: faster, no locals in a debugger" ON)
option(ENGINE_USE_LLD "Link with lld when it is installed" ON)
option(ENGINE_RELEASE_LTO "Optimise Release builds across translation units at link time" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers are cached only with these two relaxations: a precompiled header
  # hides the macros and time stamps its users see from ccache's hash.
  set(ccache_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

# Matches must replay bit for bit: no fused multiply-add contraction, no fast math.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

# The brains count bits in their innermost loops, where the processor's own count instruction
# takes one step for a dozen. The tree is built on the machine that runs it: it uses the
# instruction when that machine has it. Turn it off for a build meant for older processors.
option(ENGINE_POPCNT "Use the processor's bit count instruction when the building machine has it" ON)
if(ENGINE_POPCNT AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  include(CheckCXXSourceRuns)
  set(CMAKE_REQUIRED_FLAGS -mpopcnt)
  check_cxx_source_runs("int main() { return __builtin_cpu_supports(\"popcnt\") ? 0 : 1; }" ENGINE_HAVE_POPCNT)
  unset(CMAKE_REQUIRED_FLAGS)
  if(ENGINE_HAVE_POPCNT)
    add_compile_options(-mpopcnt)
  endif()
endif()

# Release is the tree speed is measured in: the matches' hot paths cross libraries (rules,
# brains, fields), and optimising at link time inlines across them. Debug trees (the tests)
# and the program's RelWithDebInfo build keep their faster separate compiles.
set(engine_lto OFF)
if(ENGINE_RELEASE_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT engine_lto OUTPUT engine_lto_message LANGUAGES C CXX)
  if(engine_lto)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  else()
    message(STATUS "Link-time optimisation is not available: ${engine_lto_message}")
  endif()
endif()

# lld cannot read GCC's link-time objects: a GCC tree optimised at link time links with the
# system linker.
if(ENGINE_USE_LLD AND NOT (engine_lto AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ENGINE_HAVE_LLD)
  if(ENGINE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Profile-guided optimisation, two builds of one tree (scripts/build_profiled.sh): the
# instrumented build records where a sweep of matches spends its time, and the build after it
# lays out, inlines and unrolls the code by that record. Code the sweep never ran is optimised
# as without a profile.
set(ENGINE_PROFILE "" CACHE STRING "Profile-guided optimisation pass: empty, generate or use (GCC)")
set(ENGINE_PROFILE_DIR "${CMAKE_BINARY_DIR}/profile" CACHE PATH "Where the instrumented build writes its profile")
if(ENGINE_PROFILE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "ENGINE_PROFILE needs GCC")
  endif()
  # Names of the profile's files leave out the tree's own path.
  set(profile_names -fprofile-prefix-path=${CMAKE_BINARY_DIR})
  if(ENGINE_PROFILE STREQUAL "generate")
    # The sweep plays matches on several threads: counts are added atomically.
    add_compile_options(-fprofile-generate=${ENGINE_PROFILE_DIR} -fprofile-update=atomic ${profile_names})
    add_link_options(-fprofile-generate=${ENGINE_PROFILE_DIR})
  elseif(ENGINE_PROFILE STREQUAL "use")
    add_compile_options(-fprofile-use=${ENGINE_PROFILE_DIR} -fprofile-partial-training -fprofile-correction
                        -Wno-missing-profile ${profile_names})
    add_link_options(-fprofile-use=${ENGINE_PROFILE_DIR})
  else()
    message(FATAL_ERROR "ENGINE_PROFILE is \"${ENGINE_PROFILE}\": use generate, use or leave it empty")
  endif()
endif()

if(ENGINE_LINE_TABLES_ONLY)
  # Placed after the configuration's own flags, so it overrides their -g.
  add_compile_options($<$<CONFIG:Debug>:-g1>)
endif()

if(ENGINE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(ENGINE_ASAN=1)
endif()
# The fuzz tree (clang only): every library and program carries coverage instrumentation, so
# libFuzzer is guided by the readers' own branches; the fuzz targets add the fuzzer's main.
option(ENGINE_FUZZ "Build the fuzz targets as libFuzzer programs over instrumented libraries (clang)" OFF)
if(ENGINE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ENGINE_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
if(ENGINE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(ENGINE_TSAN=1)
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
