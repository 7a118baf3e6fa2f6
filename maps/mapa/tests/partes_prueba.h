// Stand-ins of the parts a map element gets from the subsystems above it: a vector part that
// records what it was given, and an elevation model that reads any file.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "geodesy/datums.h"
#include "geodesy/rect_coord.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"

// The vector part as the tests see it: what it was given, and what it answers.
struct TRegistroVectorial {
    std::vector<std::string> estilos, abiertos;
    bool falla_estilo = false;
    const char* texto_estilo = "";
    // Opening a file as a map of its own: the answer and its text, what it was given, and the
    // datum, flags, extent (west, south, east, north; none when west > east), metres per pixel and
    // projection type (0: none) it then has.
    bool falla_abre = false;
    const char* texto_abre = "";
    bool entrada_catalogo = false;
    TMonitorProc* monitor = nullptr;
    const char* datum = "WGS 84";
    bool acepta_datums = false, solo_lectura = false, rellena_borde = false;
    double extension[4] = {2.0, 41.0, 2.1, 41.05};
    float metros_pixel = 10.0f;
    int tipo_proyeccion = 1;
};
inline TRegistroVectorial g_vectorial;

class TVectorialPrueba : public IMapaVectorial {
  public:
    explicit TVectorialPrueba(TMapa& m) : IMapaVectorial(50, &m) { tipo_mapa = 0x6; }
    bool Carga_Estilos(const TStringNomFitx& f, DString& error) override {
        g_vectorial.estilos.push_back(f.nom_total());
        error = g_vectorial.texto_estilo;
        return !g_vectorial.falla_estilo;
    }
    bool Abre(const TStringNomFitx& f, const TProyeccion&, int, DString&, TMonitorProc*) override {
        g_vectorial.abiertos.push_back(f.nom_total());
        return true;
    }
    bool Abre_Con_Borde(const TStringNomFitx& f, DString& error, TMonitorProc* monitor,
                        TPolilineaCoords& borde, bool entrada_catalogo) override {
        g_vectorial.abiertos.push_back(f.nom_total());
        g_vectorial.entrada_catalogo = entrada_catalogo;
        g_vectorial.monitor = monitor;
        if (g_vectorial.falla_abre) {
            error = g_vectorial.texto_abre;
            return false;
        }
        datum = ListaDatums().Busca_Datum(g_vectorial.datum);
        cabecera = true;
        descripcion = "a vector map";
        Set_Flag(bSoloLectura, g_vectorial.solo_lectura);
        registro_icono = std::make_unique<TRegistroIcono>();
        registro_icono->flags_pantalla = 0x4;
        registro_icono->texto = "(c) Zelnor";
        if (g_vectorial.rellena_borde) {
            const double* e = g_vectorial.extension;
            TPuntoCoord p[3];
            p[0].Grados_a_Coord(TPuntoGrados(e[0], e[1]));
            p[1].Grados_a_Coord(TPuntoGrados(e[2], e[1]));
            p[2].Grados_a_Coord(TPuntoGrados(e[2], e[3]));
            borde.Set_Puntos(p, 3);
        }
        return true;
    }
    bool Acepta_Datums() const override { return g_vectorial.acepta_datums; }
    bool Incre_Extremos(TRectCoord& r) override {
        const double* e = g_vectorial.extension;
        if (e[0] > e[2]) return false;
        r.Set_Grados_WGS84(e[0], e[1], e[2], e[3]);
        return true;
    }
    float Metros_Por_Pixel(bool) override { return g_vectorial.metros_pixel; }
    bool GetProyeccion(TProyeccion& p) override {
        if (g_vectorial.tipo_proyeccion == 0) return false;
        p.Set_Tipo(g_vectorial.tipo_proyeccion);
        return true;
    }
    float Max_Zoom() const override { return 7.5f; }
    int Num_Niveles() const override { return 3; }
    bool Campo_Global_Editable(TEnumCampo c) const override { return c == 805 || c == 842; }
};

inline IMapaVectorial* Crea_Vectorial_Prueba(TMapa& m) {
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
