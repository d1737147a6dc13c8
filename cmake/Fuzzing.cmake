# Fuzz targets: one LLVMFuzzerTestOneInput per reader of outside data (tests/fuzz).
#
# Every build makes each target a replay program (tests/fuzz/ReplayMain.cpp) that ctest
# runs over the target's seed files, so the seeds and every input that once crashed a
# reader (tests/fuzz/regressions/NAME/) are checked by the normal and sanitized suites.
# With GAME_FUZZ=ON (clang only) the same target links libFuzzer instead, and
# scripts/fuzz runs it for a while from those seeds.

option(GAME_FUZZ "Build the fuzz targets with libFuzzer (clang, with GAME_SANITIZE)" OFF)

if(GAME_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "GAME_FUZZ needs clang (CC=clang CXX=clang++), see scripts/fuzz")
  endif()
  if(NOT GAME_SANITIZE)
    # The sanitizer runtime also serves the coverage hooks of the programs that do not
    # link libFuzzer (the test suites).
    message(FATAL_ERROR "GAME_FUZZ needs GAME_SANITIZE=ON")
  endif()
  # Coverage feedback for every library the targets link; libFuzzer itself is linked
  # into the targets only.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()


# game_add_fuzz_target(NAME SOURCES file... [DEPS lib...] CORPUS pattern...)
#
# Adds the program fuzz_NAME from SOURCES (which define LLVMFuzzerTestOneInput and may
# define LLVMFuzzerInitialize), linked with DEPS. CORPUS lists seed files as globs
# relative to the source root ("Resources/maps/*.tmx"); the files in
# tests/fuzz/regressions/NAME/ are always seeds too. The seed list is written to
# <build>/fuzz/NAME.seeds (one path a line), which scripts/fuzz reads.
# The target is built with the fuzz_targets target, and ctest replays the seeds as the
# test "fuzz.NAME" (in every build, libFuzzer's or not).
function(game_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;CORPUS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "game_add_fuzz_target(${name}): SOURCES missing")
  endif()
  set(seeds "")
  foreach(pattern IN LISTS ARG_CORPUS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${pattern}")
    if(NOT found)
      message(FATAL_ERROR "game_add_fuzz_target(${name}): no seed file matches ${pattern}")
    endif()
    list(APPEND seeds ${found})
  endforeach()
  file(GLOB_RECURSE regressions CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${name}/*")
  list(APPEND seeds ${regressions})
  list(REMOVE_DUPLICATES seeds)
  list(SORT seeds)
  string(REPLACE ";" "\n" seed_text "${seeds}")
  file(WRITE "${CMAKE_BINARY_DIR}/fuzz/${name}.seeds" "${seed_text}\n")

  set(target fuzz_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${GAME_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${target} PRIVATE
    GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GAME_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  if(GAME_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    # Given files (not folders), libFuzzer runs each once and stops.
    add_test(NAME fuzz.${name} COMMAND ${target} ${seeds} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  else()
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
    add_test(NAME fuzz.${name} COMMAND ${target} --seeds "${CMAKE_BINARY_DIR}/fuzz/${name}.seeds"
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
  if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
  endif()
  add_dependencies(fuzz_targets ${target})
endfunction()
