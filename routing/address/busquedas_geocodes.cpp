// The address and POI searches of the index: the entry, the city searches over the area tree and
// over the area table, the street and house-number search, and the POI search.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "base/files/fichero_kvx.h"
#include "base/strings/bmstring.h"
#include "base/strings/unicode.h"
#include "elements/colecciones/orden_candidatos.h"
#include "elements/geocode/geocode.h"
#include "geodesy/rect_coord.h"
#include "routing/address/indice_geocodes.h"
#include "engine/rutas/alternativas_ruta.h"
#include "maps/conjunto/cjto_charts.h"
#include "routing/network/red_mapa.h"
#include "routing/router/motor_routing.h"

namespace {

// House numbers are compared signed, so a stored value of 0x8000 or more comes out negative and is
// passed over wherever numbers below 1 mean none.
int16_t I16(const uint8_t* p) {
    return int16_t(Lee16(p));
}

// A search text is matched as a name only: it is cut to 255 bytes at a character boundary.
DString Corta(const DString& t) {
    DString r(t.c_str());
    r.SetCodepage(t.GetCodepage());
    int n = r.strlen();
    if (n <= kMaxTextoBusqueda) return r;
    // r[n] is the first byte to be dropped: if a character fills bytes 254 and 255, byte 255 is a
    // continuation and the cut moves back to 254.
    n = kMaxTextoBusqueda;
    while (n > 0 && (static_cast<unsigned char>(r[n]) & 0xC0) == 0x80) --n;
    return r.Mid(0, n);
}

void Texto_Siguientes(const std::set<std::string>& s, DString& out, int codepage, bool expande) {
    out = "";
    for (const std::string& t : s) out += t.c_str();
    out.SetCodepage(codepage);
    if (expande) out.ExpandeEnyesStrassenEtc();
}

void Inserta_Frente(VectorP<TGeoCode>& v, TGeoCode* g) {
    v.Inserta(g, 0);
}

}  // namespace

// A POI text or category wins over a street, and a street over a city. -1 means the area or the
// POI data to search was not found; 0 means no match, or area data that did not load. q is changed
// on the way: its texts are cut, and a street search may fill in id_area.
int TIndiceGeoCodesMPVF::Busca(TGeoCode& q, VectorP<TGeoCode>& resultados, int flags, int limite,
                               DString& siguientes, const TPuntoCoord& referencia) {
    std::lock_guard<std::mutex> l(cerrojo_);
    for (DString* t :
         {&q.ciudad, &q.distrito, &q.calle, &q.nombre_calle, &q.nombre_poi, &q.pais, &q.calle_cruce})
        *t = Corta(*t);
    limite = std::clamp(limite, 1, 10000);
    if (q.categoria_poi >= 0 || !q.nombre_poi.IsEmpty())
        return Busca_POIs(q, resultados, limite, siguientes, flags, referencia);
    if (!Carga_Areas()) return 0;
    if (!q.calle.IsEmpty() || !q.nombre_calle.IsEmpty()) {
        if (q.id_area <= 0)
            q.id_area = Id_Ciudad(q.pais, q.distrito.IsEmpty() ? q.ciudad : q.distrito, q.codigo_postal);
        if (q.id_area < 0 || !Area(q.id_area)) return -1;
        // An area of type above 8 that has a parent is searched as that parent, and q.id_area
        // moves with it.
        if (Tipo_Crudo(q.id_area) > 8 && Padre_Area(q.id_area) >= 0) q.id_area = Padre_Area(q.id_area);
        Carga_Prefijos();
        const int n = Busca_Calles(q.id_area, q, resultados, limite, siguientes, flags);
        if (n != 0) return n;
        // Nothing for the street as typed: the language's abbreviations written out ("Bd des
        // Moulins" finds "Boulevard des Moulins"), each way in turn.
        DString& calle = q.nombre_calle.IsEmpty() ? q.calle : q.nombre_calle;
        // calle refers to the caller's own field, which Busca_Calles reads, so it is overwritten
        // for each variant and put back afterwards. The first variant with a match ends the loop.
        const DString tecleada = calle;
        int m = 0;
        for (const std::string& v : Abreviaturas().Variantes(Normaliza(tecleada).c_str(), false)) {
            calle = Texto(v.c_str());
            if ((m = Busca_Calles(q.id_area, q, resultados, limite, siguientes, flags)) != 0) break;
        }
        calle = tecleada;
        return m;
    }
    return version_ < 5 ? Busca_Ciudades_Lista(q, resultados, limite, siguientes, flags)
                        : Busca_Ciudades(q, resultados, limite, siguientes, flags);
}

// A selection sort, shortest text first. The two moves amount to a swap, so entries of equal
// length may change order: lengths 5a, 5b, 3 end as 3, 5b, 5a.
void TIndiceGeoCodesMPVF::Ordena_Por_Longitud(VectorP<TGeoCode>& r, bool por_calle) {
    const int n = r.Num_Elem();
    auto largo = [&](int i) { return por_calle ? r[i].calle.strlen() : r[i].ciudad.strlen(); };
    for (int i = 0; i < n; ++i) {
        int m = i;
        for (int j = i + 1; j < n; ++j)
            if (largo(j) < largo(m)) m = j;
        if (m != i) {
            r.Mueve(m, i);
            r.Mueve(i + 1, m);
        }
    }
}

// One tree walk gives exact and prefix keys. Each of their values is an area number, filled into a
// copy of q and put into one of six buckets, which are then emptied into r in order. Returns the
// walk's total, or the number of results made when q names an area.
int TIndiceGeoCodesMPVF::Busca_Ciudades(TGeoCode& q, VectorP<TGeoCode>& r, int limite, DString& siguientes,
                                        int flags) {
    const DString Q = Normaliza(q.distrito.IsEmpty() ? q.ciudad : q.distrito), C = Normaliza(q.pais);
    AreaIdx clase;
    TstTree arbol(clase);
    TstSearch s;
    s.limite = limite;
    s.utf8 = codepage_ == 65001;
    {
        // The file position is shared with other users of f_, so it is put back before the file
        // lock goes.
        TCriticalSectionKVXEntra e(cerrojo_fichero_);
        const int64_t antes = f_->PosActual64();
        // Keys are laid out as country#name: country FRANCE and text NICE walk as "FRANCE#NICE*".
        arbol.Busca(Zona(), pos_arbol_, std::string(C.c_str()) + "#" + Q.c_str(), s, version_ >= 7);
        f_->Posicionate64(antes);
    }
    Texto_Siguientes(s.siguientes, siguientes, codepage_, true);
    // Three ranks for plain cities, then three for districts. The vectors do not own their
    // elements; r receives the pointers.
    VectorP<TGeoCode> cubos[6] = {VectorP<TGeoCode>(10, 5, false), VectorP<TGeoCode>(10, 5, false),
                                  VectorP<TGeoCode>(10, 5, false), VectorP<TGeoCode>(10, 5, false),
                                  VectorP<TGeoCode>(10, 5, false), VectorP<TGeoCode>(10, 5, false)};
    auto cubo = [&](const TGeoCode& g) {
        DString N = g.distrito.IsEmpty() ? g.ciudad : g.distrito;
        const int base = g.distrito.IsEmpty() ? 0 : 3;
        // Rank 0 when the name starts with the text, 1 when its second word does, 2 otherwise. For
        // MAR: "Mar del Plata" gets 0, "La Marina" 1 and "Vista al Mar" 2, since only one further
        // word is tried.
        if (N.strstrpos(Q.c_str(), 0, false, true, true) == 0) return base;
        const int w = N.Obten_Siguiente_Palabra(" ");
        if (w > 0 && N.strstrpos(Q.c_str(), w, false, true, true) == w) return base + 1;
        return base + 2;
    };
    int hechos = 0;
    bool mas = false;
    const bool posiciones = (flags & 3) != 0;
    for (const TstItem& it : s.exactas)
        for (uint32_t v32 : it.valores) {
            const int32_t v = int32_t(v32);
            if (Tipo_Area(v) < 8) continue;
            auto g = std::make_unique<TGeoCode>(q);
            Rellena_GeoCode(*g, v, posiciones && v == q.id_area);
            if (Normaliza(g->pais) != C.c_str() || (q.id_area >= 0 && v != q.id_area)) continue;
            const int k = cubo(*g);
            Inserta_Frente(cubos[k], g.release());
            ++hechos;
        }
    // Prefix matches are listed while both lists are below the limit. With a full prefix list the
    // letters in siguientes must do, unless a space is the only one.
    if ((hechos < limite && int(s.prefijos.size()) < limite) ||
        (int(s.prefijos.size()) >= limite && siguientes == " ")) {
        for (const TstItem& it : s.prefijos)
            for (uint32_t v32 : it.valores) {
                const int32_t v = int32_t(v32);
                if (Tipo_Area(v) < 8) continue;
                if (hechos >= limite) {
                    mas = true;
                    break;
                }
                auto g = std::make_unique<TGeoCode>(q);
                Rellena_GeoCode(*g, v, posiciones);
                if (Normaliza(g->pais) != C.c_str()) continue;
                const int k = cubo(*g);
                if (k % 3 == 1)
                    Inserta_Frente(cubos[k], g.release());
                else
                    cubos[k].Inserta(g.release());
                ++hechos;
            }
    }
    int listados = 0;
    for (auto& c : cubos)
        for (int i = 0; i < c.Num_Elem(); ++i, ++listados) r.Inserta(c.Elem(i));
    // The "..." entry tells that more exist than are listed. With any flag set it is given only
    // beside a real result.
    if ((mas || listados >= limite || int(s.prefijos.size()) >= limite) && !Q.IsEmpty() &&
        (flags == 0 || listados > 0)) {
        auto g = new TGeoCode(q);
        g->ciudad = "...";
        r.Inserta(g);
    }
    // An empty Q never got the "..." entry, so the last listados elements of r are just the ones
    // added above, and what r held earlier stays.
    if (Q.IsEmpty()) {
        // Only the letters: the listed results go.
        for (int i = 0; i < listados; ++i) r.Elimina(r.Num_Elem() - 1);
    }
    return q.id_area < 0 ? int(s.total) : hechos;
}

// Scans the area table instead of a tree and accepts the text anywhere in a name. With flag 1 only
// a whole-name match becomes a result: the scan starts at q.id_area when one is given, and the
// first such match returns at once, before siguientes is written.
int TIndiceGeoCodesMPVF::Busca_Ciudades_Lista(TGeoCode& q, VectorP<TGeoCode>& r, int limite,
                                              DString& siguientes, int flags) {
    DString Q(q.distrito.IsEmpty() ? q.ciudad.c_str() : q.distrito.c_str());
    Q.SetCodepage(codepage_);
    Q.A_Mayusculas();
    Q.SimplificaAcentosEnyesEtc();
    DString C(q.pais.c_str());
    C.SetCodepage(codepage_);
    C.A_Mayusculas();
    const int32_t desde = (flags & 1) && q.id_area > 0 ? q.id_area : 0;
    std::set<std::string> letras;
    int coincidencias = 0, exactos = 0;
    VectorP<TGeoCode> propios(10, 10, false);
    BMString patron(Q.c_str());
    for (int32_t a = desde; a < Num_Areas(); ++a) {
        if (Tipo_Crudo(a) < 8 || !*Area(a)->nombre) continue;
        DString N = Normaliza(Nombre_Area(a));
        const int pos = N.search(patron);
        if (pos < 0) continue;
        if (!C.IsEmpty()) {
            DString pa = Pais_Area(a);
            pa.A_Mayusculas();
            if (pa != C.c_str()) continue;
        }
        // The text was found inside the name, so equal length means it is the whole name.
        const bool exacto = int(std::strlen(Area(a)->nombre)) == Q.strlen();
        if (exacto) ++exactos;
        if (!(flags & 1) || exacto) {
            if (propios.Num_Elem() < limite || exacto) {
                auto* g = new TGeoCode(q);
                Rellena_GeoCode(*g, a, (flags & 3) != 0);
                if (flags & 3) {
                    propios.Inserta(g, 0);
                    if (flags & 1) {
                        for (int i = 0; i < propios.Num_Elem(); ++i) r.Inserta(propios.Elem(i));
                        return propios.Num_Elem();
                    }
                } else if (exacto) {
                    propios.Inserta(g, 0);
                } else {
                    propios.Inserta(g);
                }
            }
        }
        N.SetCodepage(codepage_);
        // Letters are taken from each match, listed or not, so siguientes is not cut short by the
        // limit.
        const DString sig = N.GetNextChar(pos + Q.strlen());
        if (!sig.IsEmpty()) {
            DString m(sig.c_str());
            m.SetCodepage(codepage_);
            m.A_Mayusculas();
            letras.insert(m.c_str());
        }
        ++coincidencias;
    }
    Texto_Siguientes(letras, siguientes, codepage_, false);
    // Past the limit partial matches are dropped. Without flags exact ones were put at the front,
    // so cutting from the end leaves them. propios owns nothing, hence the explicit delete.
    if (coincidencias > limite) {
        while (propios.Num_Elem() > exactos) {
            delete propios.Elem(propios.Num_Elem() - 1);
            propios.Elimina(propios.Num_Elem() - 1);
        }
    } else {
        Ordena_Por_Longitud(propios, false);
    }
    for (int i = 0; i < propios.Num_Elem(); ++i) r.Inserta(propios.Elem(i));
    return coincidencias;
}

// ---- streets -----------------------------------------------------------------------------------------

const uint8_t* TIndiceGeoCodesMPVF::Segmento_Por_Numero(const uint8_t* registro, int32_t n, float& fraccion,
                                                        int& lado) const {
    const int s = Lee16(registro + 2), ts = Tam_Segmento();
    if (s == 0) return nullptr;
    const uint8_t* seg = registro + 16;
    if (n < 1) {
        fraccion = 0;
        lado = 1;
        return seg;
    }
    // How far n lies from a towards b, whichever way the numbers run: 12 in 10..20 gives 0.2, and
    // 18 in 20..10 gives 1 - 8/10 = 0.2. A one-number range gives 0 and avoids dividing by zero.
    auto parte = [](int32_t n, int32_t a, int32_t b) -> float {
        if (a == b) return 0.0f;
        if (a < b) return float(n - a) / float(b - a);
        return 1.0f - float(n - b) / float(a - b);
    };
    // Each segment has two ranges, one a side, and n must share the parity of the range's start.
    // With 1..9 and 2..10, number 6 fails the first, then gives side 2 and (6 - 2) / 8 = 0.5. Null
    // when no range holds n.
    if (version_ >= 4) {
        for (int k = 0; k < s; ++k) {
            const uint8_t* g = seg + k * ts;
            for (int l = 0; l < 2; ++l) {
                const int32_t a = I16(g + 8 + 4 * l), b = I16(g + 10 + 4 * l);
                if (a >= 1 && (a & 1) == (n & 1) && n >= std::min(a, b) && n <= std::max(a, b)) {
                    lado = l + 1;
                    fraccion = parte(n, a, b);
                    return g;
                }
            }
        }
        return nullptr;
    }
    // Older records have a single range, end excluded, and no side or fraction to give. When no
    // range holds n, the segment whose farther end is nearest wins: for 30, 10..20 scores 20 and
    // 40..44 scores 14, so the latter is returned.
    fraccion = 0;
    lado = 2;
    const uint8_t* mejor = nullptr;
    int32_t dmin = INT32_MAX;
    for (int k = 0; k < s; ++k) {
        const uint8_t* g = seg + k * ts;
        const int32_t a = I16(g + 8), b = I16(g + 10);
        if (a <= n && b > n) return g;
        const int32_t d = std::max(std::abs(n - a), std::abs(n - b));
        if (d < dmin) dmin = d, mejor = g;
    }
    return mejor;
}

namespace {

// A house number's text as numbers are compared: ASCII letters in capitals, blanks dropped.
std::string Clave_Numero(const char* t) {
    std::string r;
    for (; *t; ++t)
        if (*t != ' ') r += (*t >= 'a' && *t <= 'z') ? char(*t - 'a' + 'A') : *t;
    return r;
}

}  // namespace

// Each entry is 2 bytes of segment index, 2 of fraction in 65535ths, 1 of side, then a zero-ended
// text. texto points into the record, so the list must not outlive the record's bytes.
std::vector<TIndiceGeoCodesMPVF::TNumeroTexto> TIndiceGeoCodesMPVF::Numeros_Texto(const uint8_t* registro) const {
    std::vector<TNumeroTexto> r;
    if (version_ < 4) return r;
    const int s = Lee16(registro + 2), ts = Tam_Segmento();
    const uint8_t* fin = registro + Lee16(registro);
    const uint8_t* nombre = registro + 16 + s * ts;
    // The record was checked to end its name inside it; the texts follow that zero, each checked
    // to end inside the record and to name one of its segments.
    const uint8_t* p = nombre + std::strlen(reinterpret_cast<const char*>(nombre)) + 1;
    while (fin - p >= 6) {
        TNumeroTexto x;
        x.segmento = Lee16(p);
        x.fraccion = float(Lee16(p + 2)) / 65535.0f;
        x.lado = p[4] == 2 ? 2 : 1;
        x.texto = reinterpret_cast<const char*>(p + 5);
        const void* cero = std::memchr(p + 5, 0, size_t(fin - (p + 5)));
        if (!cero) break;
        p = static_cast<const uint8_t*>(cero) + 1;
        if (x.segmento < s) r.push_back(x);
    }
    return r;
}

// propio receives the text as stored, not as typed: "12 b" finds "12B" and gives back "12B".
// Without a match the outputs stay untouched, and the caller goes on to the numeric search.
const uint8_t* TIndiceGeoCodesMPVF::Segmento_Por_Texto(const uint8_t* registro, const char* texto, float& fraccion,
                                                       int& lado, std::string& propio) const {
    if (!texto || !*texto) return nullptr;
    const std::string buscado = Clave_Numero(texto);
    for (const TNumeroTexto& x : Numeros_Texto(registro)) {
        if (Clave_Numero(x.texto) != buscado) continue;
        fraccion = x.fraccion;
        lado = x.lado;
        propio = x.texto;
        return registro + 16 + x.segmento * Tam_Segmento();
    }
    return nullptr;
}

// Looks at the four 16-bit numbers from byte 8 of a segment, both sides' starts and ends. Values
// of 0 or less count as none, so 0, 0, 2, 10 gives 2 to 10, and a street without numbers stays 0
// to 0.
void TIndiceGeoCodesMPVF::Rango_Numeros(const uint8_t* registro, int32_t& minimo, int32_t& maximo) const {
    minimo = maximo = 0;
    if (version_ < 4) return;
    const int s = Lee16(registro + 2);
    for (int k = 0; k < s; ++k)
        for (int j = 0; j < 4; ++j) {
            const int32_t v = I16(registro + 16 + k * 16 + 8 + 2 * j);
            if (v <= 0) continue;
            minimo = minimo == 0 ? v : std::min(minimo, v);
            maximo = std::max(maximo, v);
        }
}

// Turns a segment and a fraction into a place on the road. The segment's first word holds the arc
// in its low 24 bits, and the next word the node the fraction is measured from. Without a network
// p is left alone.
void TIndiceGeoCodesMPVF::Posicion_Numero(const uint8_t* segmento, float fraccion, TPuntoCoord& p,
                                          const double caja[4]) {
    if (!red_ || !red_->HayRed()) return;
    const uint32_t arco = Lee32(segmento) & 0xFFFFFF;
    const int32_t nodo = int32_t(Lee32(segmento + 4));
    try {
        TPuntoCoord a = red_->PuntoCoord_Nodo(nodo);
        if (!a.Es_Valido()) {
            // No node to start from: the city's corners bound the road's points.
            a.Grados_a_Coord(TPuntoGrados(caja[0], caja[1]));
        }
        // Set first, so that a node without a usable far end still leaves p at the segment's
        // start.
        p = a;
        TNodoRed n;
        if (!red_->Lee_Nodo(nodo, n)) return;
        const int32_t b = n.Enlace(int32_t(arco));
        if (b <= 0) return;
        const TPuntoCoord fin = red_->PuntoCoord_Nodo(b);
        std::vector<TPuntoCoord> puntos;
        // The road's points where the map gives them; a straight arc between its nodes otherwise.
        if (!red_->Geometria_Carretera(int32_t(arco), a, fin, puntos) || puntos.size() < 2) puntos = {a, fin};
        double total = 0;
        std::vector<double> tramos;
        for (size_t i = 1; i < puntos.size(); ++i) {
            tramos.push_back(TPuntoCoord::Distancia(puntos[i - 1], puntos[i], 0));
            total += tramos.back();
        }
        // The fraction is of length, not of points: with legs of 30 and 70, 0.5 leaves 50, the
        // first leg takes 30, and the place lies 20/70 along the second.
        double resto = std::clamp<double>(fraccion, 0, 1) * total;
        for (size_t i = 0; i < tramos.size(); ++i) {
            // The last leg is taken whatever remains, so rounding cannot carry the loop past the
            // end; a leg of no length gives t = 0 rather than a division by zero.
            if (resto <= tramos[i] || i + 1 == tramos.size()) {
                const double t = tramos[i] > 0 ? std::min(1.0, resto / tramos[i]) : 0.0;
                p.lon = int32_t(std::lround(puntos[i].lon + t * (double(puntos[i + 1].lon) - puntos[i].lon)));
                p.lat = int32_t(std::lround(puntos[i].lat + t * (double(puntos[i + 1].lat) - puntos[i].lat)));
                return;
            }
            resto -= tramos[i];
        }
    } catch (...) {
        // A network block that cannot be read leaves the position as it was.
    }
}

// Finds T in the area's street names block by block, counts each match, makes results only for
// those that can survive the trimming, and gathers the next letters. The scratch list hallados_
// and the searches remembered in the blocks outlive the call, so the index lock must be held.
// Returns the match count, which can exceed the results listed.
int TIndiceGeoCodesMPVF::Busca_Calles(int32_t area, TGeoCode& q, VectorP<TGeoCode>& r, int limite,
                                      DString& siguientes, int flags) {
    siguientes = "";
    // -1 stands both for no text and for one not in the list; either way that filter is off.
    auto indice = [](const std::vector<std::string>& l, const DString& t) {
        if (t.IsEmpty()) return -1;
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] == t.c_str()) return int(i);
        return -1;
    };
    const int ip = indice(prefijos_, q.prefijo_calle), is = indice(sufijos_, q.sufijo_calle);
    const DString T = Normaliza(q.nombre_calle.IsEmpty() ? q.calle : q.nombre_calle);
    const int L = T.strlen();
    const char* t = T.c_str();
    const int ts = Tam_Segmento();
    const uint16_t clave = uint16_t(area);
    std::set<std::string> letras;
    bool vistas[256] = {};
    int coincidencias = 0, exactos = 0, finales = 0;
    VectorP<TGeoCode> propios(10, 10, false);
    const TAreaGeo* ciudad = Area(area);
    bool parar = false;
    const uint8_t* elegida = nullptr;  // the whole street typed, whose crossings are asked for
    const bool con_cruce = !q.calle_cruce.IsEmpty();
    int32_t desde_bloque = 0, hasta_bloque = 0;
    Bloques_De(clave, desde_bloque, hasta_bloque);
    for (int32_t i = desde_bloque; i < hasta_bloque && !parar; ++i) {
        if (!Es_Bloque_De(i, clave)) continue;
        if (Lee32(descriptores_.data() + size_t(i) * 36 + 32) == 0) continue;
        TNombresBloque* b = Nombres_Bloque(i, clave);
        if (!b) continue;
        // The block's names back to back: each match found in them is the first in its name. A text
        // that extends the one searched last in this block looks only among that one's matches.
        const char* texto = b->texto.data();
        const size_t largo = b->texto.size();
        const bool estrecha = L > 0 && b->con_buscado && b->buscado.size() <= size_t(L) &&
                              std::memcmp(b->buscado.data(), T.c_str(), b->buscado.size()) == 0;
        std::vector<std::pair<uint32_t, uint32_t>>& hallados = hallados_;
        hallados.clear();
        // This r is a record index and hides the result vector r until the end of the block loop's
        // body. h is used only when narrowing, desde only in the full scan.
        size_t desde = 0, r = 0, h = 0;  // the scan's place, the record it lies in, the next earlier match
        while (!parar) {
            int P = 0;
            if (estrecha) {
                // The longer text's first place in a name is at or after the shorter one's; names
                // are short, so a plain scan from there beats a general search's set-up.
                bool hallado = false;
                while (!hallado && h < b->hallados.size()) {
                    r = b->hallados[h].first;
                    const char* N = texto + b->inicios[r];
                    const int ultimo = int(b->inicios[r + 1] - b->inicios[r]) - 1 - L;
                    for (P = int(b->hallados[h].second); P <= ultimo; ++P) {
                        int k = 0;
                        while (k < L && N[P + k] == t[k]) ++k;
                        if ((hallado = k == L)) break;
                    }
                    ++h;
                }
                if (!hallado) break;
            } else {
                if (desde >= largo) break;
                if (L > 0) {
                    const void* hit = memmem(texto + desde, largo - desde, T.c_str(), size_t(L));
                    if (!hit) break;
                    const size_t en = size_t(static_cast<const char*>(hit) - texto);
                    while (b->inicios[r + 1] <= en) ++r;
                    P = int(en - b->inicios[r]);
                }
                // On to the next name, so a text occurring twice in one name counts once. With no
                // text each name matches, at P = 0.
                desde = b->inicios[r + 1];
            }
            const size_t este = r++;
            // Recorded before the prefix, suffix and number filters: the list must hold for the
            // text alone, as a later search may bring other filters.
            if (L > 0) hallados.emplace_back(uint32_t(este), uint32_t(P));
            if ((ip >= 0 && ip != b->prefijos[este]) || (is >= 0 && is != b->sufijos[este])) continue;
            // Most matches only count and give a next letter: the record is looked at when needed.
            const uint8_t* reg = (flags & 1) || con_cruce ? b->registros[este] : nullptr;
            const char* N = texto + b->inicios[este];
            const int largo_n = int(b->inicios[este + 1] - b->inicios[este]) - 1;
            const uint8_t* seg = nullptr;
            float fraccion = 0;
            int lado = 1;
            std::string texto_numero;
            if (flags & 1) {
                // A number asked for with its letters finds that text's place; failing one, its
                // numeric part's.
                if (q.numero > 0 && !q.texto_numero.IsEmpty())
                    seg = Segmento_Por_Texto(reg, q.texto_numero.c_str(), fraccion, lado, texto_numero);
                if (!seg) seg = Segmento_Por_Numero(reg, q.numero > 0 ? q.numero : 1, fraccion, lado);
                // A street asked for without a number resolves to its start when it holds no 1.
                if (!seg && q.numero <= 0) seg = Segmento_Por_Numero(reg, 0, fraccion, lado);
            }
            // Equal lengths mean the whole name was typed. The scan stops at this street, and its
            // crossings replace the street results further down.
            if (con_cruce && largo_n == L) {
                parar = true;
                elegida = reg;
            }
            if ((flags & 1) && !seg) continue;
            const bool exacto = largo_n == L;
            // For MOULINS, "BD DES MOULINS" has 14 characters and P = 7: 14 - 7 equals L, so the
            // text ends the name.
            const bool final_ = !exacto && largo_n - P == L;
            if (exacto) ++exactos;
            if (final_) ++finales;
            // A result the trimming below would delete is not made: with more matches than the limit
            // only the first D survive, none for a one-letter text, and an ending match lands past
            // 2 x limit for good (later matches only push it back).
            const bool borrado =
                (L < 2 && coincidencias >= limite) || (final_ && exactos + finales - 1 >= 2 * limite);
            if ((propios.Num_Elem() < limite || exacto || final_) && !borrado) {
                if (!reg) reg = b->registros[este];
                const int16_t rp = b->prefijos[este], rs = b->sufijos[este];
                auto* g = new TGeoCode(q);
                // g starts as a copy of the query, so its typed street is cleared before prefix,
                // name and suffix are put together. A prefix ending in an apostrophe joins
                // directly: "L'" and "Opéra" give "L'Opéra".
                g->calle = "";
                g->prefijo_calle = "";
                g->sufijo_calle = "";
                if (rp >= 0 && rp < int(prefijos_.size()) && !prefijos_[size_t(rp)].empty()) {
                    const std::string& t = prefijos_[size_t(rp)];
                    g->prefijo_calle = t.c_str();
                    g->calle = t.c_str();
                    if (t.back() != '\'') g->calle += " ";
                }
                // The name to show is read from the record, where it follows the segments, not
                // from b->texto, which holds the form used for matching.
                const char* nombre = reinterpret_cast<const char*>(reg + 16 + Lee16(reg + 2) * ts);
                g->nombre_calle = nombre;
                g->calle += nombre;
                if (rs >= 0 && rs < int(sufijos_.size()) && !sufijos_[size_t(rs)].empty()) {
                    g->sufijo_calle = sufijos_[size_t(rs)].c_str();
                    g->calle += " ";
                    g->calle += sufijos_[size_t(rs)].c_str();
                }
                for (DString* t : {&g->ciudad, &g->calle, &g->nombre_calle, &g->prefijo_calle})
                    t->SetCodepage(codepage_);
                g->id_area = area;
                g->texto_numero = texto_numero.c_str();
                if (seg) {
                    g->id_arco = int32_t(Lee32(seg) & 0xFFFFFF);
                    if (ciudad) Posicion_Numero(seg, fraccion, g->posicion, ciudad->caja);
                }
                Rango_Numeros(reg, g->numero_minimo, g->numero_maximo);
                // Order kept in propios: exact, then ending, then other matches. With 1 exact and
                // a second ending match the index is 1 + 2 - 1 = 2, behind the first ending one;
                // min covers matches counted but not made.
                if (exacto)
                    propios.Inserta(g, 0);
                else if (final_)
                    propios.Inserta(g, std::min(exactos + finales - 1, propios.Num_Elem()));
                else
                    propios.Inserta(g);
            }
            if (L + P < largo_n) {
                // The character after the match, whole in UTF-8; single bytes are looked up once.
                const int pos = L + P;
                int k = 1;
                if (codepage_ == 65001 && static_cast<unsigned char>(N[pos]) >= 0x80)
                    while (pos + k < largo_n && UTF8_Es_Continuacion(static_cast<unsigned char>(N[pos + k])))
                        ++k;
                const auto byte = static_cast<unsigned char>(N[pos]);
                if (k > 1)
                    letras.insert(std::string(N + pos, size_t(k)));
                else if (!vistas[byte]) {
                    vistas[byte] = true;
                    letras.insert(std::string(1, char(byte)));
                }
            }
            ++coincidencias;
        }
        // A text most names hold narrows nothing: its list would cost more to write than it saves,
        // and an earlier, shorter text's list still holds.
        if (L > 0 && !parar && hallados.size() * 2 <= b->registros.size()) {
            // A scan that parar cut short is not remembered, as its list lacks the block's later
            // names. The swap hands the old list's storage to hallados_, which the next block
            // clears.
            b->buscado.assign(T.c_str(), size_t(L));
            std::swap(b->hallados, hallados);
            b->con_buscado = true;
        }
    }
    // Busca_Cruces empties propios of streets and refills it with crossings. Both counts are set
    // to its result, so the trimming treats crossings as exact matches.
    if (elegida) coincidencias = exactos = Busca_Cruces(elegida, q, propios, limite);
    Texto_Siguientes(letras, siguientes, codepage_, false);
    // With limit 10, 40 matches, 2 exact and 5 ending, D is 7 and only those stay. Below two
    // characters nothing stays, and the letters are the answer.
    if (coincidencias > limite) {
        const int D = L < 2 ? 0 : std::min(exactos + finales, 2 * limite);
        while (propios.Num_Elem() > D) {
            delete propios.Elem(propios.Num_Elem() - 1);
            propios.Elimina(propios.Num_Elem() - 1);
        }
    } else {
        Ordena_Por_Longitud(propios, true);
    }
    const int listados = propios.Num_Elem();
    for (int i = 0; i < listados; ++i) r.Inserta(propios.Elem(i));
    if (listados < coincidencias && !T.IsEmpty() && (flags == 0 || listados > 0)) {
        auto* g = new TGeoCode();
        g->calle = "...";
        g->ciudad = q.ciudad;
        g->distrito = q.distrito;
        g->id_area = area;
        r.Inserta(g);
    }
    return coincidencias;
}

// cruces_ outlives the call. "*" rebuilds it from the road network for the given street, and any
// other text only filters it, so "*" has to come first for each street. Returns how many crossings
// fit the filter, even beyond limite.
int TIndiceGeoCodesMPVF::Busca_Cruces(const uint8_t* registro, TGeoCode& q, VectorP<TGeoCode>& r, int limite) {
    if (version_ < 4) return 0;
    r.Vacia(true);
    if (!cruces_) cruces_ = std::make_unique<VectorP<TGeoCode>>(50, 50, true);
    if (q.calle_cruce == "*") {
        cruces_->Vacia();
        // The router is reached through the map's owners; when a link is missing the result is 0,
        // with cruces_ already emptied.
        TElementoGPS* elemento = mapa_ ? mapa_->GetPadre() : nullptr;
        auto* set = dynamic_cast<TCjtoCharts*>(elemento ? elemento->GetPadre() : nullptr);
        auto* router = set ? dynamic_cast<TMotorRouting*>(set->Router()) : nullptr;
        if (!router || !red_ || !red_->HayRed()) return 0;
        // Index, then router (a route search holds it for its whole run), then the map file.
        std::lock_guard<std::recursive_mutex> l(set->Router()->Lock());
        router->Recoge_Redes();
        router->Set_Redes(0, red_, red_);
        // Road names are read with the blocks only when asked for; the network keeps its choice.
        const bool con_nombres = red_->nombres;
        if (!con_nombres) router->Set_Nombres_Redes(true);
        const int s = Lee16(registro + 2), ts = Tam_Segmento();
        // The junctions: both ends of every segment's arc. The writer gives each arc the node its
        // road leaves from, so consecutive segments need not chain from one end to the next.
        std::vector<int32_t> cruces;
        for (int k = 0; k < s; ++k) {
            cruces.push_back(int32_t(Lee32(registro + 16 + k * ts + 4)));
            cruces.push_back(Fin_Segmento(registro + 16 + k * ts));
        }
        const DString propia = Normaliza(q.calle);
        std::set<std::string> vistas;
        TAlternativasRuta alternativas;
        for (size_t k = 0; k < cruces.size(); ++k) {
            // Neighbouring segments may share junctions, so only a node's first appearance is
            // used: in 5, 9, 9, 12 the second 9 is skipped. A negative node is no junction.
            if (cruces[k] < 0 || std::find(cruces.begin(), cruces.begin() + long(k), cruces[k]) !=
                                      cruces.begin() + long(k))
                continue;
            try {
                router->Lista_Alternativas(red_, cruces[k], alternativas, true);
            } catch (...) {
                continue;  // a network block that cannot be read gives no roads there
            }
            for (int i = 0; i < alternativas.alternativas.Num_Elem(); ++i) {
                const char* via = alternativas.alternativas[i].linea.nombre.nom_total();
                const DString clave = Normaliza(Texto(via));
                // Unnamed roads name no crossing.
                if (clave.IsEmpty() || clave == propia.c_str() || !vistas.insert(clave.c_str()).second) continue;
                auto* g = new TGeoCode();
                g->pais = q.pais;
                g->ciudad = q.ciudad;
                g->calle = Texto(via);
                g->calle_cruce = Texto(q.calle.c_str());
                g->posicion = alternativas.posicion;
                g->id_area = q.id_area;
                cruces_->Inserta(g);
            }
        }
        // Reached even after unreadable nodes, since the loop catches what Lista_Alternativas
        // throws; the early return comes before the names are switched on.
        if (!con_nombres) router->Set_Nombres_Redes(false);
    }
    const DString filtro = Normaliza(q.calle_cruce);
    const bool todas = q.calle_cruce == "*" || q.calle_cruce == " ";
    int n = 0;
    for (int i = 0; i < cruces_->Num_Elem(); ++i) {
        TGeoCode& g = (*cruces_)[i];
        g.calle.SetCodepage(codepage_);
        if (!todas && Normaliza(g.calle).search(filtro.c_str()) < 0) continue;
        // Copies go out, so cruces_ keeps its own entries for the next filter whatever becomes of
        // the results.
        if (r.Num_Elem() < limite) r.Inserta(new TGeoCode(g));
        ++n;
    }
    return n;
}

// ---- POIs --------------------------------------------------------------------------------------------

int TIndiceGeoCodesMPVF::Busca_POIs(TGeoCode& q, VectorP<TGeoCode>& r, int limite, DString& siguientes,
                                    int flags, const TPuntoCoord& referencia) {
    const DString N = Normaliza(q.nombre_poi);
    char cat[16] = "????";
    if (q.categoria_poi >= 0) {
        char t[16];
        std::snprintf(t, sizeof t, "%X", unsigned(q.categoria_poi));
        if (std::strlen(t) == 4) {
            std::memcpy(cat, t, 5);
            if (cat[2] == '0' && cat[3] == '0') cat[2] = cat[3] = '?';
        }
    }
    if (pos_pois_ < 0 || !f_) return -1;
    TCriticalSectionKVXEntra e(cerrojo_fichero_);
    const int64_t antes = f_->PosActual64();
    // Puts the file position back on each way out. It is declared after the file lock, so it is
    // destroyed first, while the lock is still held.
    struct TVuelve {
        TFicheroKVX* f;
        int64_t p;
        ~TVuelve() { f->Posicionate64(p); }
    } vuelve{f_, antes};
    uint8_t h[16];
    // The 16-byte header gives the tree position, a flag for keys with categories, the bit widths
    // of x and y, the shift, and the base point that TRegistroPOI::Lee adds to each place.
    if (pos_pois_ < inicio_ || pos_pois_ + 16 > fin_ || !f_->LeeBytesPos(pos_pois_, h, 16)) return -1;
    const int64_t pos_arbol = int32_t(Lee32(h));
    categorias_pois_ = h[4];
    const int bx = h[5], by = h[6], desplaza = h[7];
    const int32_t x0 = int32_t(Lee32(h + 8)), y0 = int32_t(Lee32(h + 12));
    if (pos_arbol == pos_pois_ + 16) return -1;
    if (bx > 32 || by > 32) return -1;
    const std::string patron = categorias_pois_ ? std::string(cat) + N.c_str() : std::string(N.c_str());
    POIIdx clase;
    TstTree arbol(clase);
    TstSearch s;
    s.limite = limite;
    s.utf8 = codepage_ == 65001;
    const TZonaArbol z = Zona();
    arbol.Busca(z, pos_arbol, patron, s, version_ >= 7);
    auto categoria = [&](const TstItem& it) {
        if (!categorias_pois_ || it.clave.size() < 4) return -1;
        return int(CDString(it.clave.substr(0, 4).c_str()).ahextoi());
    };
    auto geocode = [&](const TRegistroPOI& p, const TPuntoCoord& pos, int cuenta, int cat) {
        auto* g = new TGeoCode(q);
        g->posicion = pos;
        g->cuenta_poi = cuenta;
        g->nombre_poi = p.nombre.c_str();
        g->nombre_poi.SetCodepage(codepage_);
        g->categoria_poi = cat;
        g->fichero = fichero_mapa_.c_str();
        return g;
    };
    // cuenta_poi in the query picks the mode: below 1, one result for each POI record with its
    // place count; 1 or more, the single places of the POI named.
    const bool lugares = q.cuenta_poi >= 1;
    int listados = 0;
    bool mas = false;
    for (const TstItem& it : s.exactas)
        for (uint32_t v : it.valores) {
            TRegistroPOI p;
            if (!p.Lee(z, v, bx, by, desplaza, x0, y0, false) || p.puntos.empty()) continue;
            if (!lugares) {
                TGeoCode* g = geocode(p, p.puntos[0], p.cuenta, categoria(it));
                // A name with several places has no single distance, so -1 is given.
                g->distancia = p.cuenta == 1 ? TPuntoCoord::Distancia(referencia, g->posicion, 1) : -1.0;
                r.Inserta(g, 0);
                ++listados;
                continue;
            }
            // The record must bear the whole name and the asked count, but a count of 1 accepts
            // any. In that case places are ranked by distance from q.posicion instead of
            // referencia.
            if (!(p.cuenta == q.cuenta_poi || q.cuenta_poi == 1) ||
                Normaliza(Texto(p.nombre.c_str())) != N.c_str())
                continue;
            const TPuntoCoord origen = q.cuenta_poi == 1 ? q.posicion : referencia;
            if (!p.Lee(z, v, bx, by, desplaza, x0, y0, true)) continue;
            TRectCoord cerca;
            cerca.Set_Esquinas(referencia, referencia);
            cerca.Amplia_Margen(50000.0f);
            VectorP<TGeoCode> temporal(10, 10, true);
            for (const TPuntoCoord& x : p.puntos) {
                // Places within the box around referencia are always taken, those outside only
                // until 2 * limite candidates are held. With limite 10, the 21st candidate must
                // lie inside.
                if (!cerca.Contains(x) && temporal.Num_Elem() >= 2 * limite) continue;
                TGeoCode* g = geocode(p, x, 1, categoria(it));
                g->distancia = TPuntoCoord::Distancia(origen, x, 1);
                temporal.Inserta(g);
            }
            Ordena_Candidatos_GeoCode(temporal);
            for (int i = 0; i < temporal.Num_Elem() && i < 2 * limite; ++i) {
                auto* g = new TGeoCode(temporal[i]);
                // The candidates were measured from q.posicion; what the caller sees is measured
                // from referencia.
                if (q.cuenta_poi == 1) g->distancia = TPuntoCoord::Distancia(referencia, g->posicion, 1);
                r.Inserta(g);
                ++listados;
            }
        }
    if (!lugares && listados < limite && int(s.prefijos.size()) < limite) {
        for (const TstItem& it : s.prefijos) {
            size_t usados = 0;
            for (uint32_t v : it.valores) {
                if (listados >= limite) break;
                ++usados;
                TRegistroPOI p;
                if (!p.Lee(z, v, bx, by, desplaza, x0, y0, false) || p.puntos.empty()) continue;
                TGeoCode* g = geocode(p, p.puntos[0], p.cuenta, categoria(it));
                g->distancia = p.cuenta == 1 ? TPuntoCoord::Distancia(referencia, g->posicion, 1) : -1.0;
                r.Inserta(g);
                ++listados;
            }
            if (usados < it.valores.size()) mas = true;
            if (listados >= limite) break;
        }
    }
    const int tope = lugares ? 2 * limite : limite;
    if (!mas) mas = listados >= tope || int(s.prefijos.size()) >= tope;
    if (mas && !N.IsEmpty() && (flags == 0 || listados > 0)) {
        auto* g = new TGeoCode(q);
        g->nombre_poi = "...";
        g->nombre_poi.SetCodepage(codepage_);
        r.Inserta(g);
    }
    Texto_Siguientes(s.siguientes, siguientes, codepage_, true);
    // The sum of the stored counts of the matched leaves, not the number of entries in r.
    return int(s.total);
}
