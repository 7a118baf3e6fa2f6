// "quorv address": the address search and reverse geocoding of vector maps' address indexes, as the
// program runs them, one line per place found.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "elements/geocode/geocode.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/mapas_inicio.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "settings/config/config.h"
#include "tools/quorv/quorv.h"

namespace {

// Used twice: as the limit each search request carries and as the cap on printed lines. Results
// pile up over cities and maps, so the list may pass it before printing cuts it.
constexpr int kMaxLineas = 20;

int Uso() {
    std::fprintf(stderr,
                 "use: quorv address MAP.mpvf[,MAP...] TEXT... | quorv address MAP.mpvf --at LAT LON\n");
    return 2;
}

// Strips spaces only, not tabs. A text that is empty or all spaces has no first non-space, so it
// returns empty before the length sum could use npos.
std::string Recorta(const std::string& s) {
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

struct TLinea {
    TPuntoCoord p;
    std::string tipo, texto;
};

// Joins country, city, street, number and place name with bars. Empty fields keep their bars, so a
// reader can split by position: a city line has nothing between the second and fourth bar.
std::string Texto(const TGeoCode& g, const std::string& numero, bool con_calle) {
    return std::string(g.pais.c_str()) + "|" + g.ciudad.c_str() + "|" + (con_calle ? g.calle.c_str() : "") +
           "|" + numero + "|" + g.nombre_poi.c_str();
}

// The house number of an answer as the map writes it; empty for none.
std::string Numero(const TGeoCode& g) {
    if (g.numero <= 0) return std::string();
    // The written form wins over the integer, so an answer stored as "12b" is not cut to 12.
    return g.texto_numero.IsEmpty() ? std::to_string(g.numero) : std::string(g.texto_numero.c_str());
}

// An entry with "..." as one of these names is not taken as a place, and each loop over search
// results skips it.
bool Es_Mas(const TGeoCode& g) {
    return g.ciudad == "..." || g.calle == "..." || g.nombre_poi == "...";
}

// Runs the searches of one open map and appends what they find to the caller's list. It keeps only
// a reference, so the map must outlive it, and the constructor reads the index without a check, so
// the caller must first make sure that it is there.
class TBuscador {
  public:
    explicit TBuscador(TMapaVectorialFast& m) : m_(m) {
        // The order of this list is also the order in which streets are searched when no city is
        // given. Countries are kept once each, in the order they first appear.
        m_.indice->Lista_Ciudades(ciudades_);
        for (int i = 0; i < ciudades_.Num_Elem(); ++i) {
            const std::string p = ciudades_[i].pais.c_str();
            if (std::find(paises_.begin(), paises_.end(), p) == paises_.end()) paises_.push_back(p);
        }
        // One empty country lets the loops over countries still run once when the index lists no
        // city.
        if (paises_.empty()) paises_.push_back(std::string());
    }

    // The request only points at q and r, so both must live through the call. Callers here ignore
    // the returned value and read r instead.
    int Busca(TGeoCode& q, VectorP<TGeoCode>& r, int flags) {
        TPeticionGeoCode p;
        p.consulta = &q;
        p.resultados = &r;
        p.flags = flags;
        p.limite = kMaxLineas;
        p.referencia = referencia_;
        return m_.Busca_GeoCode(p, flags);
    }

    // Cities by name in each country, each placed through a resolving search of its own area.
    void Ciudades(const std::string& texto, std::vector<TLinea>& out) {
        for (const std::string& pais : paises_) {
            TGeoCode q;
            q.pais = pais.c_str();
            q.ciudad = texto.c_str();
            VectorP<TGeoCode> r(10, 10, true);
            Busca(q, r, 0);
            for (int i = 0; i < r.Num_Elem(); ++i) {
                if (Es_Mas(r[i])) continue;
                TGeoCode c;
                c.pais = r[i].pais;
                // A result with a district is resolved under the district's name, otherwise under
                // the city's, together with the area id of the first answer.
                c.ciudad = r[i].distrito.IsEmpty() ? r[i].ciudad : r[i].distrito;
                c.id_area = r[i].id_area;
                VectorP<TGeoCode> x(2, 2, true);
                Busca(c, x, 1);
                // The second search only improves the position. If it gives nothing usable, the
                // first answer's own position stands, and the printed text comes from the first
                // answer either way.
                const TGeoCode& g = x.Num_Elem() > 0 && !Es_Mas(x[0]) ? x[0] : r[i];
                out.push_back({g.posicion, "city", Texto(r[i], "", false)});
            }
        }
    }

    void POIs(const std::string& texto, std::vector<TLinea>& out) {
        TGeoCode q;
        q.nombre_poi = texto.c_str();
        VectorP<TGeoCode> r(10, 10, true);
        Busca(q, r, 0);
        for (int i = 0; i < r.Num_Elem(); ++i)
            if (!Es_Mas(r[i])) out.push_back({r[i].posicion, "poi", Texto(r[i], "", false)});
    }

    // A street (with a number when above 0, written as texto when that is more than the number)
    // in one city, or in every city in the list's order.
    void Calles(const std::string& calle, int numero, const std::string& texto, const TGeoCode* ciudad,
                std::vector<TLinea>& out) {
        for (int i = 0; i < ciudades_.Num_Elem(); ++i) {
            const TGeoCode& c = ciudad ? *ciudad : ciudades_[i];
            TGeoCode q;
            q.pais = c.pais;
            q.ciudad = c.ciudad;
            q.id_area = c.id_area;
            q.calle = calle.c_str();
            q.numero = numero;
            // For "12b" the number is 12 and the text differs from "12", so the text goes along
            // too. For plain "12" the number alone says it all.
            if (numero > 0 && texto != std::to_string(numero)) q.texto_numero = texto.c_str();
            VectorP<TGeoCode> r(10, 10, true);
            Busca(q, r, 1);
            for (int k = 0; k < r.Num_Elem(); ++k) {
                // A street without a valid position is dropped, since its coordinates are what
                // gets printed.
                if (Es_Mas(r[k]) || !r[k].posicion.Es_Valido()) continue;
                out.push_back({r[k].posicion, numero > 0 ? "number" : "street", Texto(r[k], Numero(r[k]), true)});
            }
            // With a city given, each turn would repeat the same search, so one is enough.
            if (ciudad) break;
        }
    }

    // The city of that name in any country.
    bool Ciudad(const std::string& nombre, TGeoCode& out) {
        for (const std::string& pais : paises_) {
            TGeoCode q;
            q.pais = pais.c_str();
            q.ciudad = nombre.c_str();
            VectorP<TGeoCode> r(10, 10, true);
            Busca(q, r, 0);
            for (int i = 0; i < r.Num_Elem(); ++i) {
                if (Es_Mas(r[i])) continue;
                // Both names are put in capitals and then stripped of accents before they are
                // compared whole, so case and accents don't matter but a partial match is passed
                // over. The first match in country order wins, and out stays untouched when there
                // is none.
                DString a(r[i].ciudad.c_str()), b(nombre.c_str());
                a.A_Mayusculas(), b.A_Mayusculas();
                a.SimplificaAcentosEnyesEtc(), b.SimplificaAcentosEnyesEtc();
                if (a != b.c_str()) continue;
                out = r[i];
                if (!r[i].distrito.IsEmpty()) out.ciudad = r[i].ciudad;
                return true;
            }
        }
        return false;
    }

    TPuntoCoord referencia_;

  private:
    TMapaVectorialFast& m_;
    VectorP<TGeoCode> ciudades_{20, 20, true};
    std::vector<std::string> paises_;
};

// The cast keeps bytes above 127, as in accented UTF-8 letters, from reaching isdigit as negative
// values, which is undefined.
bool Empieza_Digito(const std::string& w) {
    return !w.empty() && std::isdigit(static_cast<unsigned char>(w[0]));
}

// A street text whose first or last word is a number: the number (0 for none), that word as
// written ("12b") and the rest.
int Numero_Calle(const std::string& texto, std::string& calle, std::string& palabra) {
    std::vector<std::string> w;
    for (size_t i = 0; i < texto.size();) {
        const size_t j = texto.find(' ', i);
        const std::string p = texto.substr(i, j == std::string::npos ? std::string::npos : j - i);
        if (!p.empty()) w.push_back(p);
        if (j == std::string::npos) break;
        i = j + 1;
    }
    calle = texto;
    // A lone word is never split, so "42" stays a street name with number 0 and palabra is left as
    // it was.
    if (w.size() < 2) return 0;
    int n = 0;
    // The last word is tried before the first: "12 Main 5" gives number 5 and street "12 Main",
    // while "12b Main St" gives 12, word "12b" and street "Main St".
    if (Empieza_Digito(w.back())) {
        palabra = w.back();
        n = std::atoi(palabra.c_str());
        w.pop_back();
    } else if (Empieza_Digito(w.front())) {
        palabra = w.front();
        n = std::atoi(palabra.c_str());
        w.erase(w.begin());
    } else {
        return 0;
    }
    // The rest is joined again with single spaces, so doubled spaces in the input are gone.
    calle.clear();
    for (const std::string& p : w) calle += (calle.empty() ? "" : " ") + p;
    return n;
}

bool Abre(TMapaVectorialFast& v, const std::string& f) {
    DString error;
    TPolilineaCoords borde;
    if (v.Lee_MPVF(TStringNomFitx(f.c_str()), error, false, borde, nullptr)) return true;
    std::fprintf(stderr, "error: %s: %s\n", f.c_str(),
                 error.IsEmpty() ? "the vector map could not be read" : error.c_str());
    return false;
}

// Returns 2 for bad coordinates, 1 when a map can't be used or nothing was found, and 0 once lines
// are printed. One unusable map ends the run, even if earlier maps gave results.
int Ejecuta(const std::vector<std::string>& ficheros, const std::vector<std::string>& a) {
    const bool al_punto = a.size() == 4 && a[1] == "--at";
    std::vector<TLinea> lineas;
    if (al_punto) {
        char* f1 = nullptr;
        char* f2 = nullptr;
        // The command line gives latitude first, but TPuntoGrados takes longitude first. The end
        // pointers must reach the end of the text, so "41x" is refused.
        const double lat = std::strtod(a[2].c_str(), &f1), lon = std::strtod(a[3].c_str(), &f2);
        if (*f1 || *f2 || std::fabs(lat) > 90 || std::fabs(lon) > 180) return Uso();
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(lon, lat));
        for (const std::string& f : ficheros) {
            // The map lives for one turn only, so a single map is open at a time. The lines hold
            // their own strings and outlast it.
            TMapaVectorialFast v(nullptr);
            if (!Abre(v, f)) return 1;
            if (!v.indice) {
                std::fprintf(stderr, "%s: no address index\n", f.c_str());
                return 1;
            }
            TGeoCode g;
            if (!v.GeoCode_En_Punto(p, kBuscaSoloCalles | 0x10, g, 50.0f)) continue;
            // When the answer has no valid position, the point asked for is printed instead. The
            // break then leaves later maps unopened.
            lineas.push_back({g.posicion.Es_Valido() ? g.posicion : p, g.numero > 0 ? "number" : "street",
                              Texto(g, Numero(g), true)});
            break;
        }
    } else {
        std::string texto;
        for (size_t i = 1; i < a.size(); ++i) texto += (i > 1 ? " " : "") + a[i];
        texto = Recorta(texto);
        for (const std::string& f : ficheros) {
            TMapaVectorialFast v(nullptr);
            if (!Abre(v, f)) return 1;
            if (!v.indice) {
                std::fprintf(stderr, "%s: no address index\n", f.c_str());
                return 1;
            }
            TBuscador b(v);
            // The last comma splits street from city: "Gran Via 12, Madrid" gives street "Gran
            // Via", number 12 and city "Madrid". If the city is not in this map, the map adds no
            // lines.
            const size_t coma = texto.rfind(',');
            std::string calle, palabra;
            if (coma != std::string::npos) {
                TGeoCode ciudad;
                const int n = Numero_Calle(Recorta(texto.substr(0, coma)), calle, palabra);
                if (b.Ciudad(Recorta(texto.substr(coma + 1)), ciudad)) b.Calles(calle, n, palabra, &ciudad, lineas);
            } else if (const int n = Numero_Calle(texto, calle, palabra); n > 0) {
                b.Calles(calle, n, palabra, nullptr, lineas);
            } else {
                b.Ciudades(texto, lineas);
                b.POIs(texto, lineas);
                b.Calles(texto, 0, "", nullptr, lineas);
            }
        }
    }
    if (lineas.empty()) {
        std::fprintf(stderr, "no address found\n");
        return 1;
    }
    for (size_t i = 0; i < lineas.size() && i < size_t(al_punto ? 1 : kMaxLineas); ++i)
        std::printf("addr %.7f %.7f %s %s\n", lineas[i].p.Lat_Grados(), lineas[i].p.Lon_Grados(),
                    lineas[i].tipo.c_str(), lineas[i].texto.c_str());
    return 0;
}

}  // namespace

int Familia_Address(const std::vector<std::string>& a) {
    if (a.size() < 2) return Uso();
    std::vector<std::string> ficheros;
    // Empty names between commas are dropped. Running while i equals the size is harmless for a
    // trailing comma, and an empty argument leaves no files and ends in the usage text.
    for (size_t i = 0; i <= a[0].size();) {
        size_t j = a[0].find(',', i);
        if (j == std::string::npos) j = a[0].size();
        if (j > i) ficheros.push_back(a[0].substr(i, j - i));
        i = j + 1;
    }
    if (ficheros.empty()) return Uso();
    if (!Inicia_Mapa()) return 1;
    // A configuration that already exists is used as it is and left alone at the end; only one
    // created here is freed.
    const bool config_propia = !Config();
    if (config_propia) Crea_Config()->Init(true);
    Mapas_Inicia();
    // The result is held so that the releases run whatever it is. The maps are local to Ejecuta
    // and so are gone before Mapas_Libera, and the releases go in reverse order of the set-up.
    const int r = Ejecuta(ficheros, a);
    Mapas_Libera();
    if (config_propia) Libera_Config();
    return r;
}
