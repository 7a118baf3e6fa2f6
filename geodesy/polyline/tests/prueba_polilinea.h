// Shared set-up of the polyline tests: the in-memory settings with the generated datum file, a UTM
// handle, and points made from degrees or from projected metres.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"

inline TPuntoCoord Grados(double lon, double lat, float alt = 0) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat, alt));
    return p;
}

inline void Pon_Puntos(TPolilineaCoords& l, const std::vector<TPuntoCoord>& v) {
    l.Set_Puntos(v.data(), static_cast<int>(v.size()));
}

class Polilinea : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        ASSERT_TRUE(utm_.Set_Tipo(0));
        utm_.Set_Zona_Punto(Grados(2.0, 41.0));
        id_utm_ = utm_.Get_Id();
        ASSERT_NE(id_utm_, 0);
    }
    void TearDown() override { Config_Memoria_Vacia(); }

    // A point at projected metres of zone 31.
    TPuntoCoord Metros(double x, double y, float alt = 0) {
        TPuntoCoord c;
        EXPECT_TRUE(utm_.Proy_a_Coord(x, y, c));
        c.altura = alt;
        return c;
    }

    TProyeccion utm_;
    uint16_t id_utm_ = 0;
};
