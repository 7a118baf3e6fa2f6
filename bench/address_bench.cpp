// The address index's keystrokes beside SQLite FTS5 prefix queries (limit 10) on the same names: a
// written index of 20,000 cities and 500,000 streets, a city typed letter by letter, then a street
// of the largest city, warm and after the index releases its memory; and every street of the Monaco
// demo map typed letter by letter through the map's own address search.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "elements/geocode/geocode.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "routing/address/indice_geocodes.h"
#include "routing/servicios/servicios_routing.h"
#include "tools/address_index/escritor_indice.h"

namespace {

// Two data sets are built, one generated and one harvested from a real map, each with its names
// also loaded into an in-memory SQLite database. Both live in function-local statics: the first
// benchmark that asks for one builds it ahead of its timed loop, and later ones share it. The
// benchmarks then replay typing, searching a name's prefixes from one byte up to its full length,
// so an iteration covers whole names while the items rate counts single searches. If the index or
// the map cannot be set up, the process aborts rather than report numbers.
constexpr int kCiudades = 20000, kCalles = 500000, kCallesGrande = 100000;
const char* const kSilabas[] = {"ba", "ca", "da", "fa", "ga", "la", "ma", "na", "pa", "ra", "sa", "ta",
                                "be", "le", "me", "ne", "re", "se", "te", "ri", "lo", "mo", "no", "ro"};

// Repeatable pseudo-random name: each syllable is n % 24, then n is mixed with a step that depends
// on the position. Nombre(0, 3) takes "ba", goes to 7919 and takes entry 23, "ro", goes to 329 +
// 15838 = 16167 and takes entry 15, "ne": "Barone". The arithmetic is unsigned, so it may wrap.
// silabas must be at least 1, because the first letter is capitalised unconditionally.
std::string Nombre(uint32_t n, int silabas) {
    std::string r;
    for (int i = 0; i < silabas; ++i) {
        r += kSilabas[n % 24];
        n = n / 24 + 7919 * uint32_t(i + 1);
    }
    r[0] = char(r[0] - 32);
    return r;
}

// Members are destroyed in reverse order: the index goes before the lock and the file it was read
// with, and the file before the bytes it was opened on. Keep that order when adding members.
struct TDatos {
    std::vector<uint8_t> bytes;
    int32_t pois = -1;
    std::unique_ptr<TFicheroKVXdatos> f;
    TCriticalSectionKVX cerrojo;
    std::unique_ptr<TIndiceGeoCodesMPVF> indice;
    sqlite3* db = nullptr;
    std::string ciudad, calle;  // the typed names
    int32_t grande = 1;

    TDatos() {
        TIndiceEscritura d;
        d.version = 8;
        TAreaIndice pais;
        pais.nombre = "Land";
        pais.tipo = 0;
        pais.caja[0] = -10, pais.caja[1] = 35, pais.caja[2] = 10, pais.caja[3] = 55;
        // The country takes position 0, so city i lands at position i + 1, and padre = 0 below
        // points back here.
        d.areas.push_back(pais);
        for (int i = 0; i < kCiudades; ++i) {
            TAreaIndice a;
            // Three to five syllables, with a second word for every fifth city, so that names with
            // a space occur too.
            a.nombre = Nombre(uint32_t(i), 3 + i % 3) + (i % 5 == 0 ? " " + Nombre(uint32_t(i * 31), 2) : "");
            a.padre = 0;
            // Cities lie on a grid of 200 columns by 100 rows. The last one, i = 19999, starts at
            // 9.9 and 54.8, so every box stays inside the country's.
            a.caja[0] = -10 + (i % 200) * 0.1, a.caja[1] = 35 + (i / 200) * 0.2;
            a.caja[2] = a.caja[0] + 0.05, a.caja[3] = a.caja[1] + 0.05;
            d.areas.push_back(a);
        }
        for (int i = 0; i < kCalles; ++i) {
            TCalleIndice c;
            // The first 100,000 streets go to area 1. The rest cycle through areas 2 to 20000: i =
            // 100000 gives 2 + 100000 % 19999 = 7. The modulus leaves out area 1 and never passes
            // the last city.
            c.area = i < kCallesGrande ? grande : 2 + i % (kCiudades - 1);
            c.nombre = Nombre(uint32_t(i * 7 + 3), 2 + i % 4) + " " + Nombre(uint32_t(i), 3);
            TSegmentoIndice s;
            s.arco = uint32_t(i);
            s.nodo = uint32_t(i + 1);
            s.numeros[0] = 1, s.numeros[1] = 99, s.numeros[2] = 2, s.numeros[3] = 100;
            c.segmentos.push_back(s);
            d.calles.push_back(std::move(c));
        }
        ciudad = d.areas[12345].nombre;
        // Street 54321 is below kCallesGrande, so it belongs to the area in 'grande', which the
        // street searches filter by. Picking one from 100,000 up would search for it in the wrong
        // city.
        calle = d.calles[54321].nombre;
        std::string e;
        if (!Escribe_Indice(d, 0, bytes, pois, e)) std::abort();
        f = std::make_unique<TFicheroKVXdatos>(ABRE_LECTURA | ABRE_BINARIO, bytes.data(), int(bytes.size()));
        indice = std::make_unique<TIndiceGeoCodesMPVF>(nullptr, 65001, "bench.mpvf", nullptr);
        DString error;
        if (!indice->Lee(*f, &cerrojo, int64_t(bytes.size()), error)) std::abort();
        // The peer: one FTS5 table of cities and one of streets with their city, prefix indexes.
        sqlite3_open(":memory:", &db);
        // The prefix option keeps separate indexes for prefixes of one to four characters; longer
        // ones are looked up in the main term index. UNINDEXED stores the city without making it
        // searchable, so it acts as a filter on the matched rows. The transaction opened here
        // spans all the inserts, sparing a commit per row.
        sqlite3_exec(db,
                     "CREATE VIRTUAL TABLE ciudades USING fts5(nombre, prefix='1 2 3 4');"
                     "CREATE VIRTUAL TABLE calles USING fts5(nombre, ciudad UNINDEXED, prefix='1 2 3 4');"
                     "BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ciudades(nombre) VALUES (?)", -1, &s, nullptr);
        for (size_t i = 1; i < d.areas.size(); ++i) {
            // SQLITE_STATIC makes no copy, which holds because d outlives the inserts. The loop
            // starts at 1 to leave the country out.
            sqlite3_bind_text(s, 1, d.areas[i].nombre.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "INSERT INTO calles(nombre, ciudad) VALUES (?, ?)", -1, &s, nullptr);
        for (const TCalleIndice& c : d.calles) {
            sqlite3_bind_text(s, 1, c.nombre.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(s, 2, c.area);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses to close while a prepared statement is alive, so every user of db has
    // to finalize its own.
    ~TDatos() { sqlite3_close(db); }
};

TDatos& Datos() {
    static TDatos d;
    return d;
}

// Each keystroke of the name: the search over the index.
void Teclea_Indice(benchmark::State& st, bool calle, bool libera) {
    TDatos& d = Datos();
    const std::string& texto = calle ? d.calle : d.ciudad;
    int64_t teclas = 0;
    for (auto _ : st) {
        for (size_t n = 1; n <= texto.size(); ++n) {
            if (libera) {
                // The release is kept off the clock; what is measured is the search that follows
                // it.
                st.PauseTiming();
                d.indice->Libera_Memoria();
                st.ResumeTiming();
            }
            TGeoCode q;
            q.pais = "Land";
            const std::string parte = texto.substr(0, n);
            if (calle) {
                q.id_area = d.grande;
                q.calle = parte.c_str();
            } else {
                q.ciudad = parte.c_str();
            }
            VectorP<TGeoCode> r(10, 10, true);
            DString siguientes;
            benchmark::DoNotOptimize(d.indice->Busca(q, r, 0, 10, siguientes, TPuntoCoord()));
            ++teclas;
        }
    }
    st.SetItemsProcessed(teclas);
}

void Teclea_FTS5(benchmark::State& st, bool calle) {
    TDatos& d = Datos();
    const std::string& texto = calle ? d.calle : d.ciudad;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(d.db,
                       calle ? "SELECT nombre FROM calles WHERE calles MATCH ? AND ciudad = ? LIMIT 10"
                             : "SELECT nombre FROM ciudades WHERE ciudades MATCH ? LIMIT 10",
                       -1, &s, nullptr);
    int64_t teclas = 0, filas = 0;
    for (auto _ : st) {
        for (size_t n = 1; n <= texto.size(); ++n) {
            std::string parte = texto.substr(0, n);
            // A trailing space adds no token, so the query would repeat the previous one. Such
            // prefixes are not counted either: a street of 13 characters with one space gives 12
            // searches here and 13 on the index, so compare by items rate.
            if (parte.back() == ' ') continue;
            // A quoted phrase followed by * makes only its last word a prefix: "Barone Ca"* finds
            // "barone" followed by a word starting with "ca". The phrase may match anywhere in the
            // name, not just at its beginning.
            const std::string q = "\"" + parte + "\"*";
            // The binding survives the reset and so outlives q, hence the copy that
            // SQLITE_TRANSIENT asks for.
            sqlite3_bind_text(s, 1, q.c_str(), -1, SQLITE_TRANSIENT);
            if (calle) sqlite3_bind_int(s, 2, d.grande);
            while (sqlite3_step(s) == SQLITE_ROW) ++filas;
            sqlite3_reset(s);
            ++teclas;
        }
    }
    benchmark::DoNotOptimize(filas);
    sqlite3_finalize(s);
    st.SetItemsProcessed(teclas);
}

// The Monaco demo map with its streets, each with its city, and the same names in FTS5.
struct TMonaco {
    struct TCalle {
        std::string pais, ciudad, nombre;
        int32_t area;
    };
    std::unique_ptr<TMapaVectorialFast> mapa;
    std::vector<TCalle> calles;
    sqlite3* db = nullptr;

    TMonaco() {
        DString error;
        if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) std::abort();
        Instala_Servicios_Vector();
        Instala_Servicios_Routing();
        mapa = std::make_unique<TMapaVectorialFast>(nullptr);
        TPolilineaCoords borde;
        // The index is checked after the read because the harvest below dereferences it.
        if (!mapa->Lee_MPVF(TStringNomFitx(QUORV_DIST "/maps/demo/monaco.mpvf"), error, false, borde, nullptr) ||
            !mapa->indice)
            std::abort();
        // Every street of every city: one letter lists them all when the limit holds them.
        VectorP<TGeoCode> ciudades(20, 20, true);
        mapa->indice->Lista_Ciudades(ciudades);
        std::set<std::pair<int32_t, std::string>> vistas;
        for (int i = 0; i < ciudades.Num_Elem(); ++i)
            for (char c = ' '; c <= 'Z'; ++c) {
                // Lets through the space, the digits and A to Z: 37 searches per city.
                if (c != ' ' && (c < '0' || (c > '9' && c < 'A'))) continue;
                TGeoCode q;
                q.pais = ciudades[i].pais;
                q.ciudad = ciudades[i].ciudad;
                q.id_area = ciudades[i].id_area;
                q.calle = std::string(1, c).c_str();
                VectorP<TGeoCode> r(100, 100, true);
                TPeticionGeoCode p;
                p.consulta = &q;
                p.resultados = &r;
                // A list cut short here would drop streets from both sides, since 'calles' feeds
                // the typing loops and the FTS5 table alike.
                p.limite = 10000;
                mapa->Busca_GeoCode(p, 0);
                for (int k = 0; k < r.Num_Elem(); ++k) {
                    const std::string n = r[k].nombre_calle.c_str();
                    // A street can come back under several letters, so it is kept once per city;
                    // the same name in two cities counts twice. The insertion comes last so that
                    // empty names and "..." entries never enter the set.
                    if (n.empty() || r[k].calle == "..." || !vistas.insert({q.id_area, n}).second) continue;
                    calles.push_back({q.pais.c_str(), q.ciudad.c_str(), n, q.id_area});
                }
            }
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db, "CREATE VIRTUAL TABLE calles USING fts5(nombre, ciudad UNINDEXED, prefix='1 2 3 4');BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO calles(nombre, ciudad) VALUES (?, ?)", -1, &s, nullptr);
        for (const TCalle& c : calles) {
            // These pointers lead into the elements of 'calles', which must be complete by now:
            // growing the vector could move the strings.
            sqlite3_bind_text(s, 1, c.nombre.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(s, 2, c.area);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    ~TMonaco() { sqlite3_close(db); }
};

TMonaco& Monaco() {
    static TMonaco m;
    return m;
}

// One iteration types every harvested street in full, so its time grows with the map; the
// "streets" counter gives the number of names behind it. Prefixes are cut by bytes, and the
// request keeps its default limit.
void BM_Monaco_Calles(benchmark::State& st) {
    TMonaco& m = Monaco();
    int64_t teclas = 0;
    for (auto _ : st)
        for (const TMonaco::TCalle& c : m.calles)
            for (size_t n = 1; n <= c.nombre.size(); ++n) {
                TGeoCode q;
                q.pais = c.pais.c_str();
                q.ciudad = c.ciudad.c_str();
                q.id_area = c.area;
                q.calle = c.nombre.substr(0, n).c_str();
                VectorP<TGeoCode> r(10, 10, true);
                TPeticionGeoCode p;
                p.consulta = &q;
                p.resultados = &r;
                benchmark::DoNotOptimize(m.mapa->Busca_GeoCode(p, 0));
                ++teclas;
            }
    st.counters["streets"] = double(m.calles.size());
    st.SetItemsProcessed(teclas);
}

void BM_Monaco_Calles_FTS5(benchmark::State& st) {
    TMonaco& m = Monaco();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m.db, "SELECT nombre FROM calles WHERE calles MATCH ? AND ciudad = ? LIMIT 10", -1, &s,
                       nullptr);
    int64_t teclas = 0, filas = 0;
    for (auto _ : st)
        for (const TMonaco::TCalle& c : m.calles)
            for (size_t n = 1; n <= c.nombre.size(); ++n) {
                const std::string parte = c.nombre.substr(0, n);
                // A double quote inside the name would end the quoted phrase early and break the
                // query syntax, so from that character on the name's prefixes are skipped.
                if (parte.back() == ' ' || parte.find('"') != std::string::npos) continue;
                const std::string q = "\"" + parte + "\"*";
                sqlite3_bind_text(s, 1, q.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(s, 2, c.area);
                while (sqlite3_step(s) == SQLITE_ROW) ++filas;
                sqlite3_reset(s);
                ++teclas;
            }
    benchmark::DoNotOptimize(filas);
    sqlite3_finalize(s);
    st.SetItemsProcessed(teclas);
}

void BM_Ciudad_Indice(benchmark::State& st) {
    Teclea_Indice(st, false, false);
}
void BM_Ciudad_Indice_Liberado(benchmark::State& st) {
    Teclea_Indice(st, false, true);
}
void BM_Ciudad_FTS5(benchmark::State& st) {
    Teclea_FTS5(st, false);
}
void BM_Calle_Indice(benchmark::State& st) {
    Teclea_Indice(st, true, false);
}
void BM_Calle_Indice_Liberado(benchmark::State& st) {
    Teclea_Indice(st, true, true);
}
void BM_Calle_FTS5(benchmark::State& st) {
    Teclea_FTS5(st, true);
}

}  // namespace

BENCHMARK(BM_Ciudad_Indice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ciudad_Indice_Liberado)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ciudad_FTS5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Calle_Indice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calle_Indice_Liberado)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calle_FTS5)->Unit(benchmark::kMillisecond);
// The Monaco pair uses only its own data set, so running it alone through the benchmark filter
// never builds the generated one.
BENCHMARK(BM_Monaco_Calles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Monaco_Calles_FTS5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
