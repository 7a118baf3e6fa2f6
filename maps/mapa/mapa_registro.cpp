// The binary map record: the form in which the map catalogue keeps every map it knows, map layers
// included, each layer a record of the same form inside its hipermap's.
//
// Layout, little-endian, texts as the typed file writes them (16-bit length, bytes, a zero):
//   int32 version (12 written, 9 to 12 read); int32 width, height; text datum name; text projection;
//   int32 coordinate type of the positions (0 UTM, 1 geographic, other a projection); bool vector
//   header; int32 border present (0, or 1 and the border polygon in that type); int32 bits per
//   pixel; text image file, vector file; bool remote; int32 kind flags; int32 map layer count and the
//   layers' records; int32 tie point count; per point double pixel x, y, then double longitude,
//   latitude (type not 0) or double easting, northing and int32 zone (type 0); from version 10 text
//   image description; from 11 int32 reserved; from 12 int32 reserved.
#include <cstdio>

#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "geodesy/datums.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/lectura_texto.h"
#include "maps/mapa/mapa.h"

namespace {

constexpr int32_t kVersionRegistro = 12;
// The fewest bytes a record takes (every text empty, no border, layer or point), and a tie point.
constexpr int64_t kMinRegistro = 50;
constexpr int64_t kMinPunto = 32;
// The deepest layer records inside one record.
constexpr int kMaxAnidamientoRegistro = 8;

int64_t Quedan(TFicheroKVX& f) {
    return f.FileSize64() - f.PosActual64();
}

bool Leido(TFicheroKVX& f, DString& error) {
    if (!f.Error_Lectura() && !f.Error_Datos()) return true;
    error = "Map record ends too soon";
    return false;
}

}  // namespace

bool TMapa::Guarda_Indice(TFicheroKVX& f, int argumento) {
    f << kVersionRegistro << ancho << alto;
    DString texto;
    ListaDatums().Get_Nombre(texto, datum);
    f << texto;
    texto = "";
    proyeccion.Proyeccion_a_String(texto);
    f << texto;
    const int32_t sistema = puntos.empty() ? TPuntoCoordE::SISTEMA_GEOGRAFICO : puntos[0].coord.sistema;
    f << sistema << cabecera_vectorial;
    if (poligono.Num_Puntos() > 0) {
        f << int32_t(1);
        if (!poligono.Guarda_Binario(f, sistema == TPuntoCoordE::SISTEMA_GEOGRAFICO)) return false;
    } else {
        f << int32_t(0);
    }
    f << bits_pixel << fichero_imagen.d_str() << fichero_vectorial.d_str() << remoto;
    Calcula_Tipo();
    f << tipo_mapa;
    // Tracks and waypoint files are no maps: the record holds the map layers only.
    f << int32_t(capas_ ? capas_->Num_Mapas() : 0);
    if (capas_)
        for (const auto& m : capas_->mapas)
            if (!m->Guarda_Indice(f, argumento)) return false;
    f << static_cast<int32_t>(puntos.size());
    for (const TPuntoUnion& p : puntos) {
        f << static_cast<double>(p.px) << static_cast<double>(p.py);
        if (sistema != TPuntoCoordE::SISTEMA_UTM) {
            TPuntoGrados g;
            if (!TPuntoCoordE::CoordE_a_Grados(p.coord, g, datum)) return false;
            f << g.lon << g.lat;
        } else {
            TPuntoUTM u;
            if (!TPuntoCoordE::CoordE_a_UTM(p.coord, u, datum)) return false;
            f << u.x << u.y << static_cast<int32_t>(u.zona);
        }
    }
    texto = "";
    if (descripcion_imagen) {
        TParserXML parser;
        parser.Set_Cabecera(false);
        parser.Guarda_Str(*descripcion_imagen, texto);
    } else {
        texto = texto_descripcion_imagen;
    }
    f << texto << int32_t(0) << int32_t(0);
    return !f.Error_Escritura();
}

bool TMapa::Lee_IMP_Binario(TFicheroKVX& f, DString& error) {
    return Lee_IMP_Binario(f, error, 0);
}

bool TMapa::Lee_IMP_Binario(TFicheroKVX& f, DString& error, int profundidad) {
    int32_t version = 0;
    f >> version;
    if (!Leido(f, error)) return false;
    f.Version = static_cast<uint32_t>(version);
    if (version < 9) return false;
    if (version > kVersionRegistro) {
        char t[48];
        std::snprintf(t, sizeof t, "Version Error %d", version);
        error = t;
        return false;
    }
    DString texto;
    f >> ancho >> alto >> texto;
    if (!Leido(f, error)) return false;
    const int d = ListaDatums().Busca_Datum(texto.c_str());
    if (d < 0) {
        error = Texto_Idioma("DuvidAZI", 56);
        error += texto;
        return false;
    }
    datum = d;
    texto = "";
    f >> texto;
    if (!Leido(f, error)) return false;
    if (!proyeccion.String_a_Proyeccion(texto.c_str(), error)) return false;
    int32_t sistema = 0, borde = 0;
    f >> sistema >> cabecera_vectorial;
    poligono.Set_Puntos(nullptr, 0);
    f >> borde;
    if (!Leido(f, error)) return false;
    if (borde > 1) {
        error = "Error in Lee_IMP_Binario zona_util";
        return false;
    }
    if (borde == 1) {
        if (!poligono.Lee_Binario(f, sistema == TPuntoCoordE::SISTEMA_GEOGRAFICO)) {
            error = "Map record ends too soon";
            return false;
        }
        poligono.Recalcula_Extremos();
        poligono.Tipo_Polilinea = 6;
    }
    DString imagen_leida, vectorial_leido;
    int32_t capas = 0;
    f >> bits_pixel >> imagen_leida >> vectorial_leido >> remoto >> tipo_mapa >> capas;
    if (!Leido(f, error)) return false;
    fichero_imagen = TStringNomFitx(imagen_leida.c_str());
    fichero_vectorial = TStringNomFitx(vectorial_leido.c_str());
    if (capas > 0) {
        // Each layer takes a record of its own: a count the rest cannot hold is refused at once.
        if (profundidad >= kMaxAnidamientoRegistro) {
            error = "Map record layers nested too deep";
            return false;
        }
        if (int64_t(capas) * kMinRegistro > Quedan(f)) {
            char t[64];
            std::snprintf(t, sizeof t, "Map record layer count beyond its end: %d", capas);
            error = t;
            return false;
        }
        TConjuntoMapasVector& c = Crea_Capas();
        c.mapas.clear();
        for (int32_t i = 0; i < capas; ++i) {
            std::unique_ptr<TMapa> m(new TMapa(this));
            if (!m->Lee_IMP_Binario(f, error, profundidad + 1)) return false;
            m->Set_Flag(bCapaHipermapa, true);
            c.mapas.push_back(std::move(m));
        }
    }
    int32_t n = 0;
    f >> n;
    if (!Leido(f, error)) return false;
    if (static_cast<uint32_t>(n) > static_cast<uint32_t>(kMaxPuntosUnion)) return false;
    if (int64_t(n) * kMinPunto > Quedan(f)) {
        error = "Map record ends too soon";
        return false;
    }
    if (puntos.size() < static_cast<size_t>(n)) puntos.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TPuntoUnion& p = puntos[static_cast<size_t>(i)];
        double px = 0, py = 0, x = 0, y = 0;
        f >> px >> py >> x >> y;
        if (sistema != TPuntoCoordE::SISTEMA_UTM) {
            if (!Leido(f, error)) return false;
            p.coord.Grados_a_CoordE(TPuntoGrados(x, y));
        } else {
            int32_t zona = 0;
            f >> zona;
            if (!Leido(f, error)) return false;
            if (zona < 0 || zona > 60) {
                char t[64];
                std::snprintf(t, sizeof t, "Map record UTM zone out of range: %d", zona);
                error = t;
                return false;
            }
            TPuntoUTM u;
            u.zona = static_cast<int8_t>(zona);
            u.banda = y > 0 ? 'T' : 'C';
            u.x = x;
            u.y = y;
            p.coord.UTM_a_CoordE(u);
        }
        p.px = Pixel_Float(px);
        p.py = Pixel_Float(py);
    }
    if (version >= 10) {
        texto = "";
        f >> texto;
        descripcion_imagen.reset();
        texto_descripcion_imagen = texto;
    }
    if (version >= 11) f >> reservados_registro[0];
    if (version >= 12) f >> reservados_registro[1];
    return Leido(f, error);
}
