# The layer rule: engine <- platform <- services <- board <- match <- screens <- app.
# A layer's sources include, and its libraries link, only its own layer and the layers
# to its left, and nothing but app/ reaches into app/. Run as
#     cmake -DROOT=<checkout> -P check-layers.cmake
# It prints every break of the rule and fails when there is one.

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<checkout> -P check-layers.cmake")
endif()

set(layers engine platform services board match screens app)
# The libraries each layer builds, by their CMake target names.
set(libraries_engine engine engine_desktop)
set(libraries_platform platform)
set(libraries_services services)
set(libraries_board board)
set(libraries_match match)
set(libraries_screens screens)
set(libraries_app game_viewer app_common app_host play_tool)

# Known includes that go up a layer, with the reason they stand. Each entry is
# "<including layer>:<included header>". Keep this list empty where possible.
set(allowed_upward_includes
  # The board raises the game scene's settle flag; its storage lives in board/ so the
  # board links on its own (board/MainGameFlag.cpp).
  "board:match/MainGame.h")

set(failures 0)
set(used_allowances "")

function(rank_of layer out)
  list(FIND layers "${layer}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY "${ROOT}/${layer}")
    continue()
  endif()
  rank_of(${layer} own_rank)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}"
       "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.inl"
       "${ROOT}/${layer}/*.c" "${ROOT}/${layer}/*.cc" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][A-Za-z0-9_]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "[<\"](([A-Za-z0-9_]+)/[^>\"]*)[>\"]" found "${line}")
      set(header "${CMAKE_MATCH_1}")
      set(target "${CMAKE_MATCH_2}")
      rank_of("${target}" target_rank)
      if(target_rank EQUAL -1)
        continue()  # a system or third-party header
      endif()
      if(target STREQUAL "app" AND NOT layer STREQUAL "app")
        message("${source}: includes ${header}: only app/ may include app/")
        math(EXPR failures "${failures} + 1")
      elseif(target_rank GREATER own_rank)
        list(FIND allowed_upward_includes "${layer}:${header}" allowed)
        if(allowed GREATER -1)
          list(APPEND used_allowances "${layer}:${header}")
        else()
          message("${source}: includes ${header}: ${layer}/ may not include ${target}/, a layer above it")
          math(EXPR failures "${failures} + 1")
        endif()
      endif()
    endforeach()
  endforeach()

  # Link dependencies named in the layer's build files.
  file(GLOB_RECURSE build_files "${ROOT}/${layer}/CMakeLists.txt")
  foreach(build_file IN LISTS build_files)
    file(READ "${build_file}" text)
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "(game_library|target_link_libraries)\\([^)]*\\)" calls "${text}")
    foreach(call IN LISTS calls)
      string(REGEX REPLACE "[()\n\t]" " " call "${call}")
      separate_arguments(words UNIX_COMMAND "${call}")
      list(REMOVE_AT words 0 1)  # the command and the target it builds or links
      foreach(word IN LISTS words)
        foreach(other IN LISTS layers)
          list(FIND libraries_${other} "${word}" is_library)
          rank_of(${other} other_rank)
          if(is_library GREATER -1 AND other_rank GREATER own_rank)
            file(RELATIVE_PATH shown "${ROOT}" "${build_file}")
            message("${shown}: links ${word}: ${layer}/ may not link ${other}/, a layer above it")
            math(EXPR failures "${failures} + 1")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# An allowance nothing uses any more is only reported, so that it gets removed.
foreach(allowance IN LISTS allowed_upward_includes)
  list(FIND used_allowances "${allowance}" used)
  if(used EQUAL -1)
    message("note: the allowance \"${allowance}\" is no longer used; remove it from this check")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} break(s) of the layer rule "
                      "(engine <- platform <- services <- board <- match <- screens <- app)")
endif()
message("layer rule holds")
