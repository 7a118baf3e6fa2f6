// What nearly every test file includes, precompiled once for all the test executables of the ci build
// (QUORV_PCH_LIBRERIAS): GoogleTest and GoogleMock are most of a test batch's parsing. Only these and
// standard headers, so that no file sees a project name it did not include.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cabeceras_librerias.h"
