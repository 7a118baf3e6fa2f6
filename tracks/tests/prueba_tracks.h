// What the track tests share: the element and track subsystems started afresh, in-memory settings,
// the built datum file loaded, language texts that show their section and line, tracks built in
// code from degrees, and a runner for the GeographicLib tools that judge lengths and areas.
#pragma once
#include "base/tests/orden_prueba.h"
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/elementos_inicio.h"
#include "geodesy/datums.h"
#include "settings/units/unidades.h"
#include "tracks/firma_igc.h"
#include "tracks/tracks_inicio.h"
#include "tracks/vol_gps.h"

class TIdiomaTracksPrueba : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        DString t(seccion);
        t << " " << linea;
        return t;
    }
};

class TracksPrueba : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Elementos_Inicia();
        Tracks_Inicia();
        Config_Memoria_Vacia();
        SetServiciosIdioma(&idioma_);
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    void TearDown() override {
        SetServiciosIdioma(nullptr);
        Config_Memoria_Vacia();
        Tracks_Libera();
        Elementos_Libera();
        CarpetaPrueba::TearDown();
    }

    // A point at a position in degrees, with altitude and time.
    static TPuntVol* Punto(double lat, double lon, float alt = kSinAltitud, double t = 0) {
        auto* p = new TPuntVol();
        TPuntoGrados g(lon, lat, alt);
        p->coord.Grados_a_Coord(g);
        p->coord.altura = alt;
        p->tiempo = t;
        return p;
    }

    // A point at metres east and north of (40 N, 0 E), on the sphere of the track's distances.
    static TPuntVol* Punto_M(double este, double norte, float alt = kSinAltitud, double t = 0) {
        return Punto(40.0 + norte / METROS_GRADO_ESFERA, este / (METROS_GRADO_ESFERA * 0.766044443118978), alt, t);
    }
    // A track of the given points, all joined, recalculated.
    static void Llena(TVolGPS& v, std::initializer_list<TPuntVol*> puntos) {
        for (TPuntVol* p : puntos) v.Inserta_Punt(p, -1, false);
        v.Recalcula();
    }

    // A shell command's standard output and exit status.
    static std::string Ejecuta(const std::string& comando, int* estado = nullptr) {
        return Ejecuta_Orden(comando, estado);
    }
    // A GeographicLib tool must be there: a test it judges fails without it.
    static void Exige_Herramienta(const char* nombre) {
        int estado = -1;
        Ejecuta(std::string("command -v ") + nombre + " >/dev/null 2>&1", &estado);
        ASSERT_EQ(estado, 0) << nombre << " is missing (scripts/install-deps installs geographiclib-tools)";
    }

    TIdiomaTracksPrueba idioma_;
};

// The flight-log authenticity key as a deployment keeps it: enciphered under a settings key.
inline void Pon_Clave_Prueba(const char* digitos) {
    Config_EscribeString("General", "Clave_Cifrado", "Test settings key of thirty-one");
    TFirmaIGC::Pon_Clave(digitos);
}
