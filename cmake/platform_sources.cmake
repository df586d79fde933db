# The two platforms of the build. A file foo_windows.cc replaces foo.cc in the
# Windows build (same header), and foo.cc's tests go with it; *_windows_test.cc
# and *_windows_main.cc are Windows tests and programs; tests named
# *_posix_test.cc and the files listed below belong to the POSIX side alone.
# The Linux build leaves every *_windows.cc and *_windows_test.cc out.

# POSIX-only sources and tests (the tmux and cupsd tests among them), by
# path; a path ending in / is a whole folder.
set(ZYL_POSIX_ONLY
  src/platform/name_lookup.cc
  src/platform/helper_device.cc
  src/driver/virtual_printer_test.cc
  src/platform/fault_injection_test.cc
  src/platform/device_write_test.cc
  src/driver/terminal_run_test.cc
  src/driver/concurrent_writer_test.cc
  testing/tmux_session.cc
  testing/console_demo_main.cc
  testing/console_demo_test.cc
  testing/nonblocking_stdin_main.cc
  testing/cups_server.cc
  testing/socket_listener.cc
  src/render/
  tools/zylprint/
  tools/zylpreview/)

# True in `out` when the Windows build leaves `source` out.
function(zyl_posix_only source out)
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${source})
  get_filename_component(dir ${source} DIRECTORY)
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "_test\\.cc$" ".cc" tested ${name})
  string(REGEX REPLACE "\\.cc$" "_windows.cc" replacement ${tested})
  file(RELATIVE_PATH tested_path ${CMAKE_SOURCE_DIR} ${dir}/${tested})
  set(${out} FALSE PARENT_SCOPE)
  if(name MATCHES "_posix_test\\.cc$" OR path IN_LIST ZYL_POSIX_ONLY OR
     tested_path IN_LIST ZYL_POSIX_ONLY OR EXISTS ${dir}/${replacement})
    set(${out} TRUE PARENT_SCOPE)
  endif()
  foreach(entry ${ZYL_POSIX_ONLY})
    if(entry MATCHES "/$" AND path MATCHES "^${entry}")
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# Keeps in the list `var` the sources of the platform being built.
function(zyl_platform_sources var)
  set(kept)
  foreach(source ${${var}})
    if(source MATCHES "_windows(_test|_main)?\\.cc$")
      if(WIN32)
        list(APPEND kept ${source})
      endif()
      continue()
    endif()
    if(WIN32)
      zyl_posix_only(${source} posix_only)
      if(posix_only)
        continue()
      endif()
    endif()
    list(APPEND kept ${source})
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

if(WIN32)
  # One program file each, with no DLL beside it: the C++ runtime, libgcc and
  # winpthread are linked in; what is left are system DLLs.
  add_link_options(-static)
  # Windows 7 and newer: CancelSynchronousIo and the console API used here.
  add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)
endif()

if(CMAKE_CROSSCOMPILING)
  # GoogleTest from the packaged sources, built with the cross compiler.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The tests run under Wine (testing/wine_run), which sees the Linux file
  # system as drive Z:, so the paths compiled into them carry that drive.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/testing/wine_run)
  set(ZYL_TEST_PATH_PREFIX "Z:")
endif()

# Registers the test binary `target` as `count` tests, each running one shard
# of its tests under the emulator.
function(zyl_wine_shards target count)
  math(EXPR last "${count} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}_shard${shard} COMMAND ${target})
    set_tests_properties(${target}_shard${shard} PROPERTIES
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# With ZYL_LINUX_BUILD naming a Linux build folder, its zyl_wine_tests (the
# Windows programs run under Wine beside the Linux ones) are tests of this
# build too, one a test, run as Linux programs and told where this build is.
function(zyl_wine_linux_tests)
  set(ZYL_LINUX_BUILD "" CACHE PATH "A Linux build whose zyl_wine_tests this build's tests run")
  if(NOT ZYL_LINUX_BUILD)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/testing/wine/*_test.cc)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^TEST(_F)?\\(")
    foreach(line ${lines})
      string(REGEX REPLACE "^TEST(_F)?\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\).*" "\\2.\\3" name
                           "${line}")
      add_test(NAME ${name} COMMAND ${ZYL_LINUX_BUILD}/zyl_wine_tests --gtest_filter=${name})
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "ZYL_WINDOWS_BUILD=${CMAKE_BINARY_DIR}")
    endforeach()
  endforeach()
endfunction()
