# The version every program, the package, the metainfo and the manual pages show, and the time
# the build stamps into what it makes (SOURCE_DATE_EPOCH).
#
# A build from a git checkout that is not a release is a snapshot: the project's version, then
# "+git", the last commit's time in UTC to the second and its short hash, for example
# 2.0.0+git20261220.153012.1a2b3c4. Debian orders that after 2.0.0 and before 2.0.1, and two
# snapshots by their commits' times. A release (HEAD tagged vVERSION or VERSION, or
# -DNORVANE_RELEASE=ON) and a tree without git history (a source tarball) show the plain
# version. The stamp is the last commit's time, so two builds of one commit stamp alike; an
# exported SOURCE_DATE_EPOCH wins, as Debian's tools expect, and without git history the
# release date stands in.
#
# Sets NORVANE_VERSION, NORVANE_SOURCE_DATE_EPOCH and NORVANE_VERSION_DATE (YYYY-MM-DD of the
# stamp for a snapshot, the release date for a release).
option(NORVANE_RELEASE "Build a release: the plain project version, without a snapshot suffix"
  OFF)

set(NORVANE_VERSION ${PROJECT_VERSION})
set(NORVANE_VERSION_DATE ${NORVANE_RELEASE_DATE})
execute_process(COMMAND date -u -d ${NORVANE_RELEASE_DATE} +%s
  OUTPUT_VARIABLE NORVANE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)

find_package(Git QUIET)
set(commit_found FALSE)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct%n%H
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    RESULT_VARIABLE git_status OUTPUT_VARIABLE commit ERROR_QUIET
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Inside an unrelated repository (a tarball unpacked in someone's home under git) the commit
  # would be theirs: only the tree's own top counts.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE git_top ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(git_status EQUAL 0 AND git_top AND commit MATCHES "^([0-9]+)\n([0-9a-f]+)$")
    file(REAL_PATH ${git_top} git_top)
    file(REAL_PATH ${CMAKE_SOURCE_DIR} source_top)
    if(git_top STREQUAL source_top)
      set(commit_found TRUE)
      set(commit_epoch ${CMAKE_MATCH_1})
      string(SUBSTRING ${CMAKE_MATCH_2} 0 7 commit_hash)
    endif()
  endif()
endif()

if(commit_found)
  set(NORVANE_SOURCE_DATE_EPOCH ${commit_epoch})
  execute_process(COMMAND ${GIT_EXECUTABLE} tag --points-at HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE head_tags OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" head_tags "${head_tags}")
  set(tagged FALSE)
  if("v${PROJECT_VERSION}" IN_LIST head_tags OR "${PROJECT_VERSION}" IN_LIST head_tags)
    set(tagged TRUE)
  endif()
  if(NOT NORVANE_RELEASE AND NOT tagged)
    execute_process(COMMAND date -u -d @${commit_epoch} +%Y%m%d.%H%M%S
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(NORVANE_VERSION "${PROJECT_VERSION}+git${commit_time}.${commit_hash}")
    execute_process(COMMAND date -u -d @${commit_epoch} +%Y-%m-%d
      OUTPUT_VARIABLE NORVANE_VERSION_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
  # A new commit or a checkout configures again, so the version follows HEAD (a new tag needs
  # `cmake` run again).
  foreach(git_file logs/HEAD HEAD packed-refs)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${git_file}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE git_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE ${git_path})
      set(git_path ${CMAKE_SOURCE_DIR}/${git_path})
    endif()
    if(EXISTS ${git_path} AND NOT IS_DIRECTORY ${git_path})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_path})
    endif()
  endforeach()
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(NORVANE_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
endif()
message(STATUS "Norvane version ${NORVANE_VERSION}")
