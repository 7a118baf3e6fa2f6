# quorv_cabeceras_librerias(NAME)
# With QUORV_PCH_LIBRERIAS (the ci preset), the library's C++ files are compiled over the precompiled
# header of standard headers, cmake/cabeceras_librerias.h, which the first library builds and the
# others reuse; quorv_cabeceras_precompiladas() gives the other targets theirs
# (cmake/cabeceras_precompiladas.cmake).
option(QUORV_PCH_LIBRERIAS "Compile every target over precompiled headers, each built once" OFF)
include(${CMAKE_CURRENT_LIST_DIR}/cabeceras_precompiladas.cmake)
function(quorv_cabeceras_librerias name)
  quorv_cabeceras_de(${name} LIBRERIA)
endfunction()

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
  quorv_cabeceras_librerias(${name})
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
  quorv_cabeceras_librerias(${name})
endfunction()

# quorv_entorno_sanitizer(VAR)
# The environment every test runs with: the sanitizer's suppression file of the build. One variable
# only: the discovered tests' properties are passed on as a flat list, in which a second ENVIRONMENT
# entry would become a property name of its own and be lost.
function(quorv_entorno_sanitizer var)
  if(QUORV_TSAN)
    set(${var} "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan.supp second_deadlock_stack=1"
        PARENT_SCOPE)
  else()
    set(${var} "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp" PARENT_SCOPE)
  endif()
endfunction()

# quorv_ligero(TARGET)
# Most of a cold build is test code (the test executables and the fuzz targets' replays), each
# source compiling GoogleTest and the subsystems' headers again: at -O1 with line tables only it
# compiles in about half the time and links by lld in a fraction, while the code under test keeps
# the build type's flags and full debug info.
function(quorv_ligero name)
  # Read by the precompiled headers, which GCC cannot share between optimisation levels.
  set_property(TARGET ${name} PROPERTY QUORV_LIGERO ON)
  target_compile_options(${name} PRIVATE -O1 -g1)
  target_link_options(${name} PRIVATE -fuse-ld=lld)
endfunction()

# Test sources compiled one by one rather than in a batch: each defines a file-local name that
# another test file of its executable defines too (paths from the source folder).
set(QUORV_TESTS_SUELTOS
    routing/network/tests/motor_routing_test.cpp
    routing/search/tests/busqueda_ruta_test.cpp
    routing/tests/ogg_wav_test.cpp
    routing/tests/quorv_sound_test.cpp
    app/tests/volumen_test.cpp
    maps/vector/tests/pinta_3d_test.cpp
    maps/vector/tests/pinta_test.cpp
    routing/search/tests/monaco_ruta_test.cpp
    app/tests/destinos_test.cpp
    app/tests/favoritos_test.cpp)
set(QUORV_TESTS_LOTE 8 CACHE STRING "Test sources compiled together in one unit (QUORV_TESTS_LIGEROS)")

# quorv_tests_por_lotes(TARGET SOURCES)
# Compiles the test sources in batches of QUORV_TESTS_LOTE, each batch one unit: GoogleTest and the
# subsystems' headers are parsed, and their inline code generated, once per batch instead of once
# per file, which takes a test executable's compile time to about half. The test files of one
# executable therefore keep their file-local names (anonymous namespaces, statics) distinct.
# Sources added to the target later (hosts, fakes from other folders) are compiled on their own.
function(quorv_tests_por_lotes name srcs)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes the files a batch includes for headers, and warns of every test whose fixture lives in
  # an anonymous namespace; each file is included by one batch only, so the warning says nothing here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  set(n 0)
  foreach(src ${srcs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    # Data folders may hold sources meant to disagree (the one-definition check's planted clash).
    if(rel IN_LIST QUORV_TESTS_SUELTOS OR rel MATCHES "/tests/data/")
      continue()
    endif()
    math(EXPR lote "${n} / ${QUORV_TESTS_LOTE}")
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${name}_${lote})
    math(EXPR n "${n} + 1")
  endforeach()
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
    quorv_ligero(${name})
    quorv_tests_por_lotes(${name} "${srcs}")
  endif()
  target_compile_definitions(${name} PRIVATE
    QUORV_TEST_DATA="${Q_DIR}/data"
    QUORV_TEST_OUT="${CMAKE_BINARY_DIR}/test-out"
    QUORV_DIST="${QUORV_DIST_PRUEBAS}")
  quorv_entorno_sanitizer(env)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label}
                       ENVIRONMENT "${env}" FIXTURES_REQUIRED programa
                       DISCOVERY_TIMEOUT 60)
endfunction()
