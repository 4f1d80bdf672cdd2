# Debian's build flags, as a Debian package is built: dpkg-buildflags with every hardening
# feature (stack protector, _FORTIFY_SOURCE, format checks, RELRO and BIND_NOW), whatever the
# environment adds to them through DEB_*FLAGS_APPEND, and paths made relative to the tree, so that
# two builds of one commit in different folders give the same bytes. The optimisation and debug
# information stay those of the build type. On by default for the optimised builds of the
# desktop programs; the sanitizer and fuzz builds (and Debug, where _FORTIFY_SOURCE has nothing
# to check) keep their own flags.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
set(debian_flags_default OFF)
if(DPKG_BUILDFLAGS AND NOT EMSCRIPTEN AND NOT NORVANE_SANITIZE AND NOT NORVANE_FUZZ AND
   CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
  set(debian_flags_default ON)
endif()
option(NORVANE_DEBIAN_BUILD_FLAGS "Build with Debian's hardening flags and relative paths"
  ${debian_flags_default})

if(NORVANE_DEBIAN_BUILD_FLAGS)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "NORVANE_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (package dpkg-dev)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The build type's -O and -g stand; the path map is made below for both trees.
    list(FILTER flags EXCLUDE REGEX "^(-O.*|-g|-ffile-prefix-map=.*)$")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
  # The build tree first, then the source tree: the compiler takes the last map that matches,
  # and the build folder may lie inside the tree.
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
    -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()
