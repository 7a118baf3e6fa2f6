# quorv_library(NAME DIR [LINK libs...] [EXCLUDE folders...])
# One static library per subsystem folder: every .cpp below DIR except tests/ and the named
# sub-folders (which build libraries of their own).
function(quorv_library name)
  cmake_parse_arguments(Q "" "" "LINK;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  foreach(sub ${Q_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${Q_LINK})
endfunction()

# quorv_library_de(NAME BASE dir DIRS folders... [LINK libs...])
# One static library from the named folders below BASE (every .cpp in them except tests/), for a
# library that lies between two others built from the same subsystem folder.
function(quorv_library_de name)
  cmake_parse_arguments(Q "" "BASE" "DIRS;LINK" ${ARGN})
  set(srcs "")
  foreach(dir ${Q_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${Q_BASE}/${dir}/*.cpp ${Q_BASE}/${dir}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${Q_LINK})
endfunction()

# quorv_tests(NAME LABEL [DIR tests-folder] [LINK libs...])
# One GoogleTest executable per subsystem folder, from tests/*.cpp (or the *.cpp of DIR, for a
# library built from more than one folder).
function(quorv_tests name label)
  if(NOT QUORV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(Q "" "DIR" "LINK" ${ARGN})
  if(NOT Q_DIR)
    set(Q_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${Q_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${Q_LINK} GTest::gtest GTest::gmock)
  if(QUORV_TESTS_LIGEROS)
    # Most of a cold build is the test sources, each compiling GoogleTest and the subsystems'
    # headers again: at -O1 with line tables only they compile in about half the time and link
    # in a fraction, while the code under test keeps the build type's flags and full debug info.
    target_compile_options(${name} PRIVATE -O1 -g1)
    target_link_options(${name} PRIVATE -fuse-ld=lld)
  endif()
  target_compile_definitions(${name} PRIVATE
    QUORV_TEST_DATA="${Q_DIR}/data"
    QUORV_TEST_OUT="${CMAKE_BINARY_DIR}/test-out"
    QUORV_DIST="${QUORV_DIST_DIR}")
  # One variable only: the discovered tests' properties are passed on as a flat list, in which a
  # second ENVIRONMENT entry would become a property name of its own and be lost.
  if(QUORV_TSAN)
    set(env "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan.supp second_deadlock_stack=1")
  else()
    set(env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label}
                       ENVIRONMENT "${env}"
                       DISCOVERY_TIMEOUT 60)
endfunction()
