// quorv elem: waypoint files opened and saved as the program does.
//   quorv elem dump FILE         one line per waypoint: wpt, name, latitude, longitude (WGS 84
//                                degrees), altitude in metres or "-", UTC time or "-", tab-separated
//   quorv elem convert IN OUT    IN saved under OUT, in the format of OUT's extension
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "base/strings/dstring.h"
#include "elements/elementos_inicio.h"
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

bool Abre(TBalizas& l, const char* fichero, DString& error) {
    return l.Lee(TStringNomFitx(fichero), error, nullptr);
}

int Dump(const char* fichero) {
    TBalizas l;
    DString error;
    const bool ok = Abre(l, fichero, error);
    const int r = Informa(error, ok);
    if (!ok && r) return r;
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

int Convierte(const char* entrada, const char* salida) {
    TBalizas l;
    DString error;
    bool ok = Abre(l, entrada, error);
    int r = Informa(error, ok);
    if (!ok && r) return r;
    error = "";
    ok = l.GravateComo(TStringNomFitx(salida), error, nullptr, nullptr);
    return Informa(error, ok);
}

}  // namespace

int Familia_Elem(const std::vector<std::string>& args) {
    const bool dump = args.size() == 2 && args[0] == "dump";
    const bool convert = args.size() == 3 && args[0] == "convert";
    if (!dump && !convert) {
        std::fprintf(stderr, "use: quorv elem dump FILE | quorv elem convert IN OUT\n");
        return 2;
    }
    SetCodepageGlobal(65001);
    DString error;
    if (!ListaDatums().Carga(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Elementos_Inicia();
    const int r = dump ? Dump(args[1].c_str()) : Convierte(args[1].c_str(), args[2].c_str());
    Elementos_Libera();
    return r;
}
