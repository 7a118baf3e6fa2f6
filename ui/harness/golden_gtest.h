// The golden comparison as a GoogleTest check, for the tests that link the harness: a name without
// a folder is NAME of the test folder's tests/data/golden/, any other is the path as given. Only the
// named rectangles are left out.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/harness/golden.h"

inline std::string Ruta_Golden(const std::string& nombre) {
    if (nombre.find('/') != std::string::npos) return nombre;
    return std::string(QUORV_TEST_DATA) + "/golden/" + nombre;
}

inline void Compara_Con_Golden(const std::vector<uint16_t>& px, int w, int h, const std::string& nombre,
                               const std::vector<TRectIG>& excluidos = {}) {
    const TResultadoGolden r = Compara_Golden(px, w, h, Ruta_Golden(nombre), excluidos);
    if (r.escrito) std::printf("%s\n", r.mensaje.c_str());
    EXPECT_TRUE(r.ok) << r.mensaje;
}
