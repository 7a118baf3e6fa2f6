# Precompiled headers of the ci build (QUORV_PCH_LIBRERIAS). Parsing the standard headers, and in a
# test file GoogleTest and GoogleMock, is most of a small file's compile; each header is precompiled
# once and every C++ target of its class reuses it. GCC takes a precompiled header only into a compile
# with the same code model and the same macros from the command line wherever the header looks at
# them or the header's own compile had them, so there are three, each built by a target of its own
# with no macro but the build type's and _REENTRANT (which every compile then defines: SDL's flags
# give it to most, and the C library's headers look at it):
#   LIBRERIA   libraries of every kind (-fPIC): cmake/cabeceras_librerias.h;
#   EJECUTABLE executables (-fPIE): the same header;
#   PRUEBAS    test executables, which link GoogleTest: cmake/cabeceras_pruebas.h;
# and each of these again for the targets compiled lighter (quorv_ligero), as a header compiled at one
# optimisation level crashes GCC 12 in a compile at another.
# A compile that GCC has to run without the header says so: -Winvalid-pch.

function(_quorv_pch_opciones name)
  # GCC 12 reports std::string's inlined copies as out of bounds, overflowing or over-reading once
  # <string> comes precompiled (its system-header silence does not carry over); the plain build keeps
  # these warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread;-Winvalid-pch>")
  endif()
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  # ccache caches compiles over a precompiled header only with the sloppiness its manual gives for
  # them, set for these compiles alone.
  if(CCACHE_PROGRAM)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CCACHE_PROGRAM}")
  endif()
endfunction()

# The target that builds CLASS's header: an object library whose one file is empty (a target needs a
# file to compile), never linked.
function(_quorv_pch_proveedor clase var)
  string(TOLOWER ${clase} minusculas)
  set(nombre quorv_pch_${minusculas})
  set(fuente ${CMAKE_BINARY_DIR}/generated/${nombre}.cpp)
  file(CONFIGURE OUTPUT ${fuente}
       CONTENT "// Compiled so that this target builds the precompiled header the others reuse.\n")
  add_library(${nombre} OBJECT ${fuente})
  set_property(GLOBAL PROPERTY QUORV_PCH_${clase} ${nombre})
  if(clase MATCHES "_LIGERO$")
    quorv_ligero(${nombre})
    string(REGEX REPLACE "_LIGERO$" "" clase ${clase})
  endif()
  if(clase STREQUAL "LIBRERIA")
    set(cabecera ${CMAKE_SOURCE_DIR}/cmake/cabeceras_librerias.h)
  else()
    # Compiled as the executables' files are.
    set_target_properties(${nombre} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${nombre} PRIVATE -fPIE)
    if(clase STREQUAL "PRUEBAS")
      set(cabecera ${CMAKE_SOURCE_DIR}/cmake/cabeceras_pruebas.h)
      target_link_libraries(${nombre} PRIVATE GTest::gtest GTest::gmock)
    else()
      set(cabecera ${CMAKE_SOURCE_DIR}/cmake/cabeceras_librerias.h)
    endif()
  endif()
  target_precompile_headers(${nombre} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${cabecera}>")
  _quorv_pch_opciones(${nombre})
  set(${var} ${nombre} PARENT_SCOPE)
endfunction()

# quorv_cabeceras_de(NAME CLASS)
# NAME compiles over the precompiled header of CLASS.
function(quorv_cabeceras_de name clase)
  if(NOT QUORV_PCH_LIBRERIAS)
    return()
  endif()
  get_target_property(ligero ${name} QUORV_LIGERO)
  if(ligero)
    string(APPEND clase _LIGERO)
  endif()
  get_property(proveedor GLOBAL PROPERTY QUORV_PCH_${clase})
  if(NOT proveedor)
    _quorv_pch_proveedor(${clase} proveedor)
  endif()
  # A target with C files too would reuse a C header the provider has not got: it builds its own.
  get_target_property(fuentes ${name} SOURCES)
  list(FILTER fuentes INCLUDE REGEX "\\.c$")
  if(fuentes)
    get_target_property(cabecera ${proveedor} PRECOMPILE_HEADERS)
    target_precompile_headers(${name} PRIVATE ${cabecera})
  else()
    target_precompile_headers(${name} REUSE_FROM ${proveedor})
  endif()
  _quorv_pch_opciones(${name})
endfunction()

function(_quorv_pch_objetivos dir var)
  get_property(objetivos DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _quorv_pch_objetivos(${sub} mas)
    list(APPEND objetivos ${mas})
  endforeach()
  set(${var} ${objetivos} PARENT_SCOPE)
endfunction()

# quorv_cabeceras_precompiladas()
# Called once, after every folder: each C++ target of the tree without a precompiled header of its
# own (tools, application objects, plug-ins, tests, fuzz targets, benchmarks) gets its class's.
function(quorv_cabeceras_precompiladas)
  if(NOT QUORV_PCH_LIBRERIAS)
    return()
  endif()
  _quorv_pch_objetivos(${CMAKE_SOURCE_DIR} objetivos)
  foreach(t ${objetivos})
    get_target_property(tipo ${t} TYPE)
    if(NOT tipo MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(propia ${t} PRECOMPILE_HEADERS)
    get_target_property(ajena ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(sin ${t} DISABLE_PRECOMPILE_HEADERS)
    if(propia OR ajena OR sin)
      continue()
    endif()
    get_target_property(fuentes ${t} SOURCES)
    list(FILTER fuentes INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT fuentes)
      continue()
    endif()
    if(tipo STREQUAL "EXECUTABLE")
      get_target_property(libs ${t} LINK_LIBRARIES)
      if(libs MATCHES "(^|;)GTest::(gtest|gtest_main|gmock|gmock_main)(;|$)")
        quorv_cabeceras_de(${t} PRUEBAS)
      else()
        quorv_cabeceras_de(${t} EJECUTABLE)
      endif()
    else()
      quorv_cabeceras_de(${t} LIBRERIA)
    endif()
  endforeach()
endfunction()
