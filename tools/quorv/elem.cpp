// quorv elem: element files opened and saved as the program does, through the file opener, into
// the element that the file's extension gives (waypoints for TXT).
//   quorv elem dump FILE         one line per waypoint: wpt, name, latitude, longitude (WGS 84
//                                degrees), altitude in metres or "-", UTC time or "-", tab-separated
//                                exchange files (GPX, TCX, CRS, KML, KMZ): every element in file
//                                order, a line "wpts", "rte" or "trk" with its name, then its points
//                                as "wpt", "rtept" or "trkpt" lines (a track point's name is its
//                                note, or "-"), "trkseg" before the first point of each further segment
//   quorv elem convert [--format CODE] [--kind wpt|rte|trk] IN OUT
//                                IN saved under OUT, in the format of OUT's extension; with a format
//                                code the writer gets "/subtipo=CODE" as from the save-as dialog; of
//                                an exchange file the first element of the kind (default: the first)
//   layer files (".clay" text, ".clayb" binary): dump prints one line per layer, depth first:
//                                layer, id, parent's id (0 at the top), name, minimum and maximum
//                                scale ("-" for none), line and fill colour (8 hex digits), visible;
//                                convert writes the layers of either as a ".clayb" of version 18
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "base/base_inicio.h"
#include "base/strings/dstring.h"
#include "base/files/fichero_kvx.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/contenedor/contenedor.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/ficheros/registro_formatos.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/datums.h"
#include "tracks/ruta.h"
#include "tracks/tracks_inicio.h"
#include "tracks/vol_gps.h"
#include "tools/quorv/quorv.h"

namespace {

// The outcome: after a success a notice (a text starting with "@") goes to standard error without
// its mark; after a failure the problem does, whatever its first character, and the answer is 1.
int Informa(const DString& error, bool ok) {
    const char* t = error.c_str();
    const bool aviso = *t == '@';
    if (aviso) ++t;
    if (ok) {
        if (aviso && *t) std::fprintf(stderr, "%s\n", t);
        return 0;
    }
    std::fprintf(stderr, "%s\n", *t ? t : "error");
    return 1;
}

void Nombre_Escapado(const char* s, std::string& out) {
    for (; *s; ++s) {
        switch (*s) {
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += *s;
        }
    }
}

// The element of the file's type, read without progress display; null with the reason on failure.
TElementoGPS* Abre(const char* fichero, DString& error, bool& ok) {
    const TStringNomFitx nombre(fichero);
    TElementoGPS* e = Crea_Elemento_Fichero(Tipo_Fichero_Por_Extension(nombre, TOG_Balizas, 4));
    if (!e) {
        error = "Unknown file format: ";
        error << fichero;
        ok = false;
        return nullptr;
    }
    ok = FicherosElementos()->LeeEx_Directo(*e, nombre, nullptr, error, nullptr);
    return e;
}

// The opener's messages (the outcome of a save) go to standard error; a notice counts as success.
int Mensaje_Error(void*, const char* texto, const char*, int) {
    if (texto && *texto) std::fprintf(stderr, "%s\n", texto);
    return 1;
}

bool Es_Intercambio(const TStringNomFitx& f) {
    for (const char* x : {"GPX", "TCX", "CRS", "KML", "KMZ"})
        if (f.es_extension(x)) return true;
    return false;
}

// One point line: kind, name, WGS 84 latitude and longitude, altitude or "-", UTC time or "-".
void Linea_Punto(const char* tipo, const char* nombre, TPuntoCoord p, double tiempo, std::string& out) {
    char num[160];
    const float altura = p.altura;
    TPuntoCoord::Cambia_Datum(p, -1, 0);
    out += tipo;
    out += "\t";
    Nombre_Escapado(nombre, out);
    if (p.Rellenado())
        std::snprintf(num, sizeof num, "\t%.6f\t%.6f\t", p.Lat_Grados(), p.Lon_Grados());
    else
        std::snprintf(num, sizeof num, "\t-\t-\t");
    out += num;
    if (altura < -1000.0f) {
        out += "-";
    } else {
        std::snprintf(num, sizeof num, "%.1f", static_cast<double>(altura));
        out += num;
    }
    out += "\t";
    if (tiempo >= 1.0) {
        const std::time_t t = static_cast<std::time_t>(tiempo);
        std::tm tm{};
        gmtime_r(&t, &tm);
        std::strftime(num, sizeof num, "%Y-%m-%dT%H:%M:%SZ", &tm);
        out += num;
    } else {
        out += "-";
    }
    out += "\n";
    if (out.size() > (1u << 20)) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
}

void Cabecera(const char* tipo, const char* nombre, std::string& out) {
    out += tipo;
    out += "\t";
    Nombre_Escapado(nombre, out);
    out += "\n";
}

int Dump_Intercambio(const char* fichero) {
    TListaElementosIntercambio l;
    DString error;
    const bool ok = Lee_Elementos_Intercambio(fichero, l, error, nullptr, false);
    const int r = Informa(error, ok);
    if (!ok) return r;
    std::string out;
    for (int i = 0; i < l.Num(); ++i) {
        TElementoGPS* e = l.Elem(i);
        if (e->Tipo_Obj() == TOG_Balizas) {
            auto* b = static_cast<TBalizas*>(e);
            Cabecera("wpts", b->nombre.nom_total(), out);
            for (int k = 0; k < b->Num_Balizas(); ++k) {
                const TBaliza& w = *b->GetBaliza(k);
                Linea_Punto("wpt", w.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), w.coord, w.tiempo, out);
            }
        } else if (e->Tipo_Obj() == TOG_Ruta) {
            auto* ru = static_cast<TRuta*>(e);
            Cabecera("rte", ru->nombre.nom_total(), out);
            for (int k = 0; k < ru->Num_Balizas(); ++k) {
                const TBaliza& w = *ru->GetBaliza(k);
                Linea_Punto("rtept", w.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), w.coord, w.tiempo, out);
            }
        } else if (e->Tipo_Obj() == TOG_Track) {
            auto* t = static_cast<TVolGPS*>(e);
            Cabecera("trk", t->nombre.nom_total(), out);
            for (int k = 0; k < t->Puntos.Num_Elem(); ++k) {
                const TPuntVol& p = t->Puntos[k];
                if (k > 0 && p.tramo) out += "trkseg\n";
                const char* nota = "-";
                TFitxCont* a = p.contenedor ? p.contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false) : nullptr;
                if (a && !a->descripcion.IsEmpty()) nota = a->descripcion.c_str();
                Linea_Punto("trkpt", nota, p.coord, p.tiempo, out);
            }
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int Dump(const char* fichero) {
    if (Es_Intercambio(fichero)) return Dump_Intercambio(fichero);
    DString error;
    bool ok = false;
    std::unique_ptr<TElementoGPS> e(Abre(fichero, error, ok));
    const int r = Informa(error, ok);
    if (!ok && r) return r;
    auto* lista = dynamic_cast<TBalizas*>(e.get());
    if (!lista) {
        std::fprintf(stderr, "Unknown file format: %s\n", fichero);
        return 1;
    }
    TBalizas& l = *lista;
    l.Recalcula_Rectangulo();
    std::string out;
    out.reserve(static_cast<size_t>(l.Num_Balizas()) * 64);
    char num[160];
    for (int i = 0; i < l.Num_Balizas(); ++i) {
        if (!l.balizas.Hay_Elem(i)) continue;
        const TBaliza& b = *l.GetBaliza(i);
        TPuntoCoord p = b.coord;
        TPuntoCoord::Cambia_Datum(p, -1, 0);
        out += "wpt\t";
        Nombre_Escapado(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), out);
        std::snprintf(num, sizeof num, "\t%.6f\t%.6f\t", p.Lat_Grados(), p.Lon_Grados());
        out += num;
        if (b.coord.altura < -1000.0f) {
            out += "-";
        } else {
            std::snprintf(num, sizeof num, "%.1f", static_cast<double>(b.coord.altura));
            out += num;
        }
        out += "\t";
        if (b.tiempo >= 1.0) {
            const std::time_t t = static_cast<std::time_t>(b.tiempo);
            std::tm tm{};
            gmtime_r(&t, &tm);
            std::strftime(num, sizeof num, "%Y-%m-%dT%H:%M:%SZ", &tm);
            out += num;
        } else {
            out += "-";
        }
        out += "\n";
        if (out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// The element of an exchange file to save: the first of the kind, else the first of all.
TElementoGPS* Abre_Intercambio(const char* fichero, const char* tipo, DString& error, bool& ok) {
    TListaElementosIntercambio l;
    ok = Lee_Elementos_Intercambio(fichero, l, error, nullptr, true);
    if (!ok) return nullptr;
    int buscado = -1;
    if (tipo) buscado = std::string(tipo) == "wpt" ? TOG_Balizas : std::string(tipo) == "rte" ? TOG_Ruta : TOG_Track;
    for (int i = 0; i < l.Num(); ++i)
        if (buscado < 0 || l.Elem(i)->Tipo_Obj() == buscado) return l.Suelta(i);
    ok = false;
    error = "No such element in ";
    error << fichero;
    return nullptr;
}

int Convierte(const char* entrada, const char* salida, const char* formato, const char* tipo) {
    DString error;
    bool ok = false;
    std::unique_ptr<TElementoGPS> e(Es_Intercambio(entrada) ? Abre_Intercambio(entrada, tipo, error, ok)
                                                             : Abre(entrada, error, ok));
    const int r = Informa(error, ok);
    if (!ok && r) return r;
    if (!e) return 1;
    DString opciones;
    if (formato) opciones << "/subtipo=" << formato;
    // Without a progress page the runner writes here, on this thread.
    FicherosElementos()->Set_Callback(Mensaje_Error, nullptr);
    ok = FicherosElementos()->Guarda_Como(TStringNomFitx(salida), *e, opciones.IsEmpty() ? nullptr : opciones.c_str());
    return ok ? 0 : 1;
}

bool Es_Fichero_Capas(const char* fichero) {
    const TStringNomFitx f(fichero);
    return f.es_extension("clay") || f.es_extension("clayb");
}

// A ".clay" text file or a ".clayb" binary file into the list.
bool Lee_Capas(const char* fichero, TCapasPolilineasMain& l, DString& error) {
    const TStringNomFitx f(fichero);
    if (f.es_extension("clayb")) return l.Lee(f, error, nullptr);
    TFicheroKVX t;
    if (!t.Abre(fichero, ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    return l.Lee_Capas_Fichero(t, nullptr);
}

void Texto_Escala(bool activa, float escala, std::string& out) {
    if (!activa) {
        out += "-";
        return;
    }
    char b[48];
    std::snprintf(b, sizeof b, "%.3f", static_cast<double>(escala));
    out += b;
}

int Dump_Capas(const char* fichero) {
    TCapasPolilineasMain l;
    DString error;
    if (!Lee_Capas(fichero, l, error)) return Informa(error, false);
    VectorP<TCapaPolilineas> todas(64, 64, false);
    l.Todas(todas);
    std::string out;
    for (int i = 0; i < todas.Num_Elem(); ++i) {
        TCapaPolilineas& c = todas[i];
        const TCapaPolilineas* p = c.Capa_Padre();
        out += "layer\t" + std::to_string(c.id) + "\t" + std::to_string(p ? p->id : 0) + "\t";
        Nombre_Escapado(c.Nombre_Mostrado().c_str(), out);
        out += "\t";
        Texto_Escala(c.min_activa, c.escala_min, out);
        out += "\t";
        Texto_Escala(c.max_activa, c.escala_max, out);
        char b[64];
        std::snprintf(b, sizeof b, "\t%08X\t%08X\t%d\n", c.dia.Color_Linea.Palabra(), c.dia.Color_Relleno.Palabra(),
                      c.Flag(bVisible) ? 1 : 0);
        out += b;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}

int Convierte_Capas(const char* entrada, const char* salida) {
    TCapasPolilineasMain l;
    DString error;
    if (!Lee_Capas(entrada, l, error)) return Informa(error, false);
    return Informa(error, l.GravateComo(TStringNomFitx(salida), error, nullptr, nullptr));
}

bool Es_Codigo(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int Familia_Elem(const std::vector<std::string>& args_) {
    // "--kind wpt|rte|trk" may stand anywhere among the convert options.
    std::vector<std::string> args;
    const char* tipo = nullptr;
    bool tipo_malo = false;
    for (size_t i = 0; i < args_.size(); ++i) {
        if (args_[i] == "--kind" && i + 1 < args_.size() && !args.empty() && args[0] == "convert") {
            const std::string& k = args_[++i];
            if (k == "wpt" || k == "rte" || k == "trk")
                tipo = k == "wpt" ? "wpt" : k == "rte" ? "rte" : "trk";
            else
                tipo_malo = true;
            continue;
        }
        args.push_back(args_[i]);
    }
    const bool dump = args.size() == 2 && args[0] == "dump";
    const bool con_formato = args.size() == 5 && args[0] == "convert" && args[1] == "--format" && Es_Codigo(args[2]);
    const bool convert = (args.size() == 3 && args[0] == "convert") || con_formato;
    if ((!dump && !convert) || tipo_malo) {
        std::fprintf(stderr,
                     "use: quorv elem dump FILE | quorv elem convert [--format CODE] [--kind wpt|rte|trk] IN OUT\n");
        return 2;
    }
    SetCodepageGlobal(65001);
    DString error;
    if (!ListaDatums().Carga(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The base library's globals: the zip back-end that opens KMZ archives, the temporary files.
    Base_Inicia();
    Elementos_Inicia();
    Tracks_Inicia();
    Intercambio_Inicia();
    const size_t a = con_formato ? 3 : 1;
    const bool capas = !con_formato && !tipo && Es_Fichero_Capas(args[1].c_str());
    const int r = capas ? (dump ? Dump_Capas(args[1].c_str()) : Convierte_Capas(args[1].c_str(), args[2].c_str()))
                  : dump ? Dump(args[1].c_str())
                       : Convierte(args[a].c_str(), args[a + 1].c_str(), con_formato ? args[2].c_str() : nullptr, tipo);
    Intercambio_Libera();
    Tracks_Libera();
    Elementos_Libera();
    Base_Libera();
    return r;
}
