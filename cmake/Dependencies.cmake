# Third-party libraries, all from Debian's packages (tinyxml2 from Debian's source
# package with our patch, see scripts/fetch-tinyxml2).

find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
# <jni.h> from Debian's OpenJDK 17; only the headers: the library never starts a JVM,
# it is loaded by one (or runs with the in-process host registry).
file(GLOB _jdk_dirs /usr/lib/jvm/java-17-openjdk-*/include)
find_path(JNI_INCLUDE_DIR jni.h HINTS ${_jdk_dirs} $ENV{JAVA_HOME}/include REQUIRED NO_DEFAULT_PATH)
set(JNI_INCLUDE_DIRS ${JNI_INCLUDE_DIR} ${JNI_INCLUDE_DIR}/linux)

pkg_check_modules(JANSSON REQUIRED IMPORTED_TARGET jansson)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(rapidjson INTERFACE)
target_include_directories(rapidjson INTERFACE ${RAPIDJSON_INCLUDE_DIR})

# tinyxml2, patched so that element names may begin with a digit.
set(TINYXML2_DIR "${GAME_DEPS_DIR}/tinyxml2")
if(NOT EXISTS "${TINYXML2_DIR}/tinyxml2.cpp")
  message(FATAL_ERROR "tinyxml2 source not found in ${TINYXML2_DIR}: run scripts/setup first")
endif()
add_library(tinyxml2_patched STATIC "${TINYXML2_DIR}/tinyxml2.cpp")
target_include_directories(tinyxml2_patched SYSTEM PUBLIC "${TINYXML2_DIR}")

if(GAME_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(GAME_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
