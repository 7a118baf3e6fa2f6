// quorv elem: element files opened and saved as the program does, through the file opener, into
// the element that the file's extension gives (waypoints for TXT).
//   quorv elem dump FILE         one line per waypoint: wpt, name, latitude, longitude (WGS 84
//                                degrees), altitude in metres or "-", UTC time or "-", tab-separated
//   quorv elem convert [--format CODE] IN OUT
//                                IN saved under OUT, in the format of OUT's extension; with a format
//                                code the writer gets "/subtipo=CODE" as from the save-as dialog
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/dstring.h"
#include "elements/elementos_inicio.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/ficheros/registro_formatos.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/datums.h"
#include "tools/quorv/quorv.h"

namespace {

// A problem to standard error; a notice (starting with "@") without its mark and with success.
int Informa(const DString& error, bool ok) {
    if (ok) return 0;
    const char* t = error.c_str();
    if (*t == '@') {
        if (t[1]) std::fprintf(stderr, "%s\n", t + 1);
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

int Dump(const char* fichero) {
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

int Convierte(const char* entrada, const char* salida, const char* formato) {
    DString error;
    bool ok = false;
    std::unique_ptr<TElementoGPS> e(Abre(entrada, error, ok));
    const int r = Informa(error, ok);
    if (!ok && r) return r;
    DString opciones;
    if (formato) opciones << "/subtipo=" << formato;
    // Without a progress page the runner writes here, on this thread.
    FicherosElementos()->Set_Callback(Mensaje_Error, nullptr);
    ok = FicherosElementos()->Guarda_Como(TStringNomFitx(salida), *e, opciones.IsEmpty() ? nullptr : opciones.c_str());
    return ok ? 0 : 1;
}

bool Es_Codigo(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int Familia_Elem(const std::vector<std::string>& args) {
    const bool dump = args.size() == 2 && args[0] == "dump";
    const bool con_formato = args.size() == 5 && args[0] == "convert" && args[1] == "--format" && Es_Codigo(args[2]);
    const bool convert = (args.size() == 3 && args[0] == "convert") || con_formato;
    if (!dump && !convert) {
        std::fprintf(stderr, "use: quorv elem dump FILE | quorv elem convert [--format CODE] IN OUT\n");
        return 2;
    }
    SetCodepageGlobal(65001);
    DString error;
    if (!ListaDatums().Carga(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Elementos_Inicia();
    const size_t a = con_formato ? 3 : 1;
    const int r = dump ? Dump(args[1].c_str())
                       : Convierte(args[a].c_str(), args[a + 1].c_str(), con_formato ? args[2].c_str() : nullptr);
    Elementos_Libera();
    return r;
}
