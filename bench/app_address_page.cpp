// A Monaco street name typed letter by letter on the address page over the Monaco demo map, on the
// real engine, headless at 480 x 640: each key costs the search, the list refill, the key states
// and the paint it asks for (the boxes it changed). Beside it, in the same run, the bare engine search for the same keys, and SQLite
// FTS5 prefix queries (limit 10) over the same street names. Items per second are keys per second.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/pages/destinations/page_menu_address.h"
#include "app/shell/app_engine.h"
#include "app/shell/zelnor_app.h"
#include "base/files/nom_fitx.h"
#include "bench/app_real_bench.h"
#include "elements/geocode/geocode.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "base/services/servicios.h"
#include "platform/files.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/window/ui_engine_wince.h"

namespace {

constexpr int W = 480, H = 640;
// The street typed, as the page shows it, and its city.
const std::u32string kCalle = U"AVENUE PRINCESSE GRACE";

TZelnorApp* g_app = nullptr;
TAppEngine* g_engine = nullptr;
TPageMenuAddress* g_pagina = nullptr;

void Orden(const std::string& t) {
    TPDAUIEngineCommand c(nullptr, DString(t.c_str()));
    g_pagina->OnCommand(c);
}

void Tecla(char32_t c) {
    Orden("key" + std::to_string(static_cast<uint32_t>(c)));
}

std::string Utf8(const std::u32string& s) {
    std::string r;
    for (char32_t c : s) {
        if (c < 0x80) r += char(c);
        else r += char(0xC0 | (c >> 6)), r += char(0x80 | (c & 0x3F));
    }
    return r;
}

// The address page at its street step in the city of Monaco.
bool Abre_Pagina() {
    g_pagina = new TPageMenuAddress(*g_app, DString(), TPageMenuAddress::kIr);
    g_app->UI()->ShowPage(g_pagina, nullptr);
    for (char32_t c : std::u32string(U"MONACO")) Tecla(c);
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(g_pagina->FindElementByName("ltbResult", true));
    for (int i = 0; l && i < l->NumItems(); ++i)
        if (l->Item(i)->label == "Monaco") l->selectedIndex = i;
    Orden("resultListElementSelected");
    if (g_pagina->step != TPageMenuAddress::kCalle) return false;
    // Every key of the street is one the page takes.
    for (char32_t c : kCalle) Tecla(c);
    auto* t = g_pagina->FindElementByName("txtValue", true);
    const bool entero = t && std::string(static_cast<TPDAUIEngineElementTextBox*>(t)->text.c_str()) == Utf8(kCalle);
    for (size_t i = 0; i < kCalle.size(); ++i) Orden("back");
    return entero;
}

// The paint a key asks for, as the message loop runs it: the boxes the key changed.
void Pinta_Pedido() {
    g_app->UI()->Window()->Actualiza();
}

void BM_Pagina_Direccion(benchmark::State& st) {
    int64_t teclas = 0;
    for (auto _ : st) {
        for (char32_t c : kCalle) {
            Tecla(c);
            Pinta_Pedido();
            ++teclas;
        }
        st.PauseTiming();
        for (size_t i = 0; i < kCalle.size(); ++i) Orden("back");
        Pinta_Pedido();
        st.ResumeTiming();
    }
    st.SetItemsProcessed(teclas);
}

// The page's frame alone, without a key: the share of a key that is painting.
void BM_Frame_Pagina(benchmark::State& st) {
    for (auto _ : st) g_app->UI()->Repaint(1);
    st.SetItemsProcessed(st.iterations());
}

void BM_Busqueda_Desnuda(benchmark::State& st) {
    const TGeoCode ciudad = g_pagina->result;
    const std::string calle = Utf8(kCalle);
    int64_t teclas = 0;
    for (auto _ : st)
        for (size_t n = 1; n <= calle.size(); ++n) {
            TGeoCode q;
            q.pais = ciudad.pais;
            q.ciudad = ciudad.ciudad;
            q.id_area = ciudad.id_area;
            q.distrito = ciudad.distrito;
            q.calle = calle.substr(0, n).c_str();
            VectorP<TGeoCode> r(10, 10, true);
            DString siguientes;
            benchmark::DoNotOptimize(g_engine->Geocode_a_Coords(q, r, 0, 10, siguientes));
            ++teclas;
        }
    st.SetItemsProcessed(teclas);
}

// Every street name of the city, as the engine lists them letter by letter, in an FTS5 table.
sqlite3* Base_Calles(int& calles) {
    const TGeoCode ciudad = g_pagina->result;
    std::set<std::string> nombres;
    for (char c = '0'; c <= 'Z'; ++c) {
        if (c > '9' && c < 'A') continue;
        TGeoCode q;
        q.pais = ciudad.pais;
        q.ciudad = ciudad.ciudad;
        q.id_area = ciudad.id_area;
        q.calle = std::string(1, c).c_str();
        VectorP<TGeoCode> r(100, 100, true);
        DString siguientes;
        g_engine->Geocode_a_Coords(q, r, 0, 10000, siguientes);
        for (int k = 0; k < r.Num_Elem(); ++k)
            if (r.Hay_Elem(k) && !(r[k].calle == "...") && !r[k].calle.IsEmpty()) nombres.insert(r[k].calle.c_str());
    }
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE VIRTUAL TABLE calles USING fts5(nombre, prefix='1 2 3 4');BEGIN;", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO calles(nombre) VALUES (?)", -1, &s, nullptr);
    for (const std::string& n : nombres) {
        sqlite3_bind_text(s, 1, n.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    calles = static_cast<int>(nombres.size());
    return db;
}

void BM_FTS5(benchmark::State& st) {
    int calles = 0;
    sqlite3* db = Base_Calles(calles);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT nombre FROM calles WHERE calles MATCH ? LIMIT 10", -1, &s, nullptr);
    const std::string calle = Utf8(kCalle);
    int64_t teclas = 0, filas = 0;
    for (auto _ : st)
        for (size_t n = 1; n <= calle.size(); ++n) {
            // The words typed whole, and the last one as a prefix.
            std::string q, palabra;
            const std::string parte = calle.substr(0, n);
            for (size_t i = 0; i <= parte.size(); ++i) {
                if (i == parte.size() || parte[i] == ' ') {
                    if (!palabra.empty()) q += (q.empty() ? "" : " ") + ("\"" + palabra + "\"");
                    palabra.clear();
                } else {
                    palabra += parte[i];
                }
            }
            if (parte.back() != ' ') q += "*";
            sqlite3_bind_text(s, 1, q.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(s) == SQLITE_ROW) ++filas;
            sqlite3_reset(s);
            ++teclas;
        }
    benchmark::DoNotOptimize(filas);
    sqlite3_finalize(s);
    sqlite3_close(db);
    st.counters["streets"] = calles;
    st.SetItemsProcessed(teclas);
}

BENCHMARK(BM_Pagina_Direccion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Pagina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Busqueda_Desnuda)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FTS5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int estado = Corre_App_Real("app_address_page_", W, H, [](TZelnorApp& app, TAppEngine& engine) {
        g_app = &app;
        g_engine = &engine;
        // The Monaco map opened as the hub opens a map, and Monaco as the search's country.
        Config_EscribeString("Mapa", "DefaultCountry", "Monaco");
        DString error;
        TDatos_QuorvGPS* hub = Hub_Engine(engine.Interfaz().Datos());
        const std::string mapa = plat::Carpeta_Programa() + "/maps/demo/monaco.mpvf";
        if (!hub || !hub->Abre_Mapa(TStringNomFitx(mapa.c_str()), error, false, nullptr) || !Abre_Pagina()) {
            std::fprintf(stderr, "app_address_page: the address page did not reach Monaco's streets %s\n",
                         error.c_str());
            std::exit(1);
        }
        benchmark::RunSpecifiedBenchmarks();
        g_pagina->Close(0);
        g_app = nullptr;
    });
    benchmark::Shutdown();
    return estado;
}
