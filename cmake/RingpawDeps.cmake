# Every third-party library, found once. Only src/platform and src/app link them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)

# Bullet's CMake config lists a library the package does not ship: use pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship neither pkg-config nor a CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(recast::recast INTERFACE IMPORTED)
target_include_directories(recast::recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast::recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# The desktop's notification daemon is reached over D-Bus (the reference library).
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)

find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)

if(RINGPAW_DESKTOP)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  find_package(GLEW REQUIRED)
  find_package(OpenGL REQUIRED)
endif()

if(RINGPAW_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RINGPAW_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The JNI side of the publisher's advert SDK: the Android path, built and tested here against a
# real JVM. Without a JDK the game still builds (the desktop never uses it) and the JVM tests
# report that they were skipped.
find_package(Java 17 COMPONENTS Development)
if(Java_Development_FOUND AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  # The JDK whose javac was found (Debian links /usr/bin/javac into it) holds the JNI headers.
  file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" javac_path)
  cmake_path(GET javac_path PARENT_PATH java_bin)
  cmake_path(GET java_bin PARENT_PATH JAVA_HOME)
endif()
# Only the VM: a headless JDK has no AWT.
find_package(JNI COMPONENTS JVM)
if(Java_Development_FOUND AND JNI_FOUND)
  set(RINGPAW_HAVE_JNI ON)
  include(UseJava)
else()
  set(RINGPAW_HAVE_JNI OFF)
  message(STATUS "No JDK found: the JNI advert bridge is not built and its tests are skipped")
endif()
