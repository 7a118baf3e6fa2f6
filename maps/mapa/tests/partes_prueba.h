// Stand-ins of the parts a map element gets from the subsystems above it: a vector part that
// records what it was given, and an elevation model that reads any file.
#pragma once
#include <string>
#include <vector>

#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"

// The vector part as the tests see it: what it was given, and what it answers.
struct TRegistroVectorial {
    std::vector<std::string> estilos, abiertos;
    bool falla_estilo = false;
    const char* texto_estilo = "";
};
inline TRegistroVectorial g_vectorial;

class TVectorialPrueba : public TMapaVectorialFast {
  public:
    explicit TVectorialPrueba(TMapa& m) : TMapaVectorialFast(50, &m) { tipo_mapa = 0x6; }
    bool Carga_Estilos(const TStringNomFitx& f, DString& error) override {
        g_vectorial.estilos.push_back(f.nom_total());
        error = g_vectorial.texto_estilo;
        return !g_vectorial.falla_estilo;
    }
    bool Abre(const TStringNomFitx& f, const TProyeccion&, int, DString&, TMonitorProc*) override {
        g_vectorial.abiertos.push_back(f.nom_total());
        return true;
    }
    float Max_Zoom() const override { return 7.5f; }
    int Num_Niveles() const override { return 3; }
    bool Campo_Global_Editable(TEnumCampo c) const override { return c == 805 || c == 842; }
};

inline TMapaVectorialFast* Crea_Vectorial_Prueba(TMapa& m) {
    return new TVectorialPrueba(m);
}

// The elevation model as a map that reads any file.
class TRelievePrueba : public TMapa {
  public:
    explicit TRelievePrueba(TElementoGPS* padre) : TMapa(padre) {
        tipo = static_cast<TTipoObjetoGPS>(kTipoElementoRelieve);
    }
    bool LeeEx(const TStringNomFitx& f, DString&, TMonitorProc*, bool, const char*) override {
        nombre = f;
        return true;
    }
    TMapa* Get_Relieve() override { return this; }
};

inline TMapa* Crea_Relieve_Prueba(TElementoGPS* padre) {
    return new TRelievePrueba(padre);
}
