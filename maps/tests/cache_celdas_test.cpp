/*
 * Drives the cell cache that serves large raster images through a pyramid of halved levels, using
 * a synthetic source whose reads can be held behind a gate, counted or made to fail. A case asks
 * for a zone or a single cell; the cache finds or creates the cell and has it read at once, by one
 * global loader or by a loader per cell. Blockers hold cells in use, and the cases then check
 * pixels, hold counts, evictions and numbered warnings. The cache is shared by the whole process,
 * so sources are closed and callbacks, view modes and disk hooks withdrawn before the locals
 * behind them go. Time and free memory come from the test environment, so ageing a cell means
 * moving its clock, in milliseconds.
 */
#include <chrono>
#include <cmath>

#include "graphics/pictures/dib_format.h"
#include "maps/raster/cache_disco.h"
#include "maps/raster/threads_cache.h"
#include "maps/raster/visor_cache.h"
#include "maps/raster/zona_nivel.h"
#include "maps/tests/prueba_mapas.h"
#include "maps/vista_mapas.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// A cached source over a synthetic one; the inner source stays reachable through fuente.
struct TCacheada {
    // Handed to the cache when it is built and never deleted here, so it must not be used once
    // cache has been reset.
    TFuenteSintetica* fuente;
    std::unique_ptr<TVisorQuorvGPSFormat_Cache> cache;
    // The cells are square, celda being both width and height. With fondo the cells are read in
    // the background; hilos above 0 gives each cell its own loader, up to that many at a time, and
    // 0 leaves the work to the global loader. The opening is checked with EXPECT because the
    // ASSERT macros return from the function, which a constructor does not allow.
    TCacheada(int w, int h, int celda, bool fondo, int hilos = 0) {
        fuente = new TFuenteSintetica(w, h);
        cache.reset(new TVisorQuorvGPSFormat_Cache(fuente, celda, celda, fondo, 0.75f, false, false, false, hilos, 0));
        DString e;
        EXPECT_TRUE(cache->Abre("sintetica.png", &e, 1, nullptr));
    }
};

// The 16-bit word a cell stores for a colour. The low bits are cut off, not rounded: 0xD8 in every
// channel gives 27, 54 and 27, hence 0xDEDB. Bitmaps read through the cache are compared with this
// word, not with the 24-bit colour.
uint32_t A565(TColorIG c) {
    return uint32_t(((c.Red() >> 3) << 11) | ((c.Green() >> 2) << 5) | (c.Blue() >> 3));
}

// Gets the level through the override: a negative value going in leaves the choice free and comes
// back as the complement of the level chosen, so level 3 is written as -4 and ~n gives 3 again.
// The ratio passed is source pixels per destination pixel.
int Nivel_De(TVisorQuorvGPSFormat_Cache& c, int zona, int destino) {
    TParamsSubTDib p;
    int32_t n = -1;
    p.level_override = &n;
    int derecha = zona;
    c.Nivel_Para(float(derecha) / float(destino), p);
    return ~n;
}

}  // namespace

// Sizes are halved rounding down while cells are counted rounding up. For 5000 x 3000 the sixth
// level is 5000 >> 5 = 156 by 3000 >> 5 = 93, and level 0 needs 5000 / 256 = 19.5, so 20 columns,
// and 12 rows. The 100 x 127 image stays at one level although it is larger than its 64-pixel
// cell.
TEST_F(Mapas, PyramidLevelsAndGrids) {
    struct Caso {
        int w, h, celda, niveles, ultimo_w, ultimo_h, col0, fil0;
    } casos[] = {
        {5000, 3000, 256, 6, 156, 93, 20, 12},
        {512, 512, 256, 3, 128, 128, 2, 2},
        {100, 127, 64, 1, 100, 127, 2, 2},
        {20000, 10000, 256, 8, 156, 78, 79, 40},
    };
    for (const Caso& c : casos) {
        TCacheada s(c.w, c.h, c.celda, true);
        ASSERT_EQ(s.cache->GetNumLevels(), c.niveles) << c.w;
        TLevelRaster_BASE* u = s.cache->niveles.back();
        EXPECT_EQ(u->ancho, c.ultimo_w) << c.w;
        // Heights are signed, the sign telling the row order, so the size is compared without it
        // and the sign checked apart.
        EXPECT_EQ(std::abs(u->alto), c.ultimo_h) << c.w;
        EXPECT_LT(u->alto, 0) << "the sign of the rows is kept";
        EXPECT_EQ(s.cache->niveles[0]->columnas, c.col0) << c.w;
        EXPECT_EQ(s.cache->niveles[0]->filas, c.fil0) << c.w;
        // The scale is level 0 pixels per pixel of the level, a power of two: 32 for the last of
        // six levels.
        EXPECT_EQ(s.cache->niveles.back()->escala, float(1 << (c.niveles - 1)));
    }
    // Level 2 of a 512-pixel image is 128 pixels wide, less than a cell, and still counts one
    // column rather than none.
    TCacheada pequena(512, 512, 256, true);
    EXPECT_EQ(pequena.cache->niveles[2]->columnas, 1);
    // A whole-fitting inner source is read directly: no levels.
    auto* f = new TFuenteSintetica(1000, 800);
    f->cabe = true;
    TVisorQuorvGPSFormat_Cache d(f, 256, 256, true, 0.75f, false, false, false, 0, 0);
    DString e;
    ASSERT_TRUE(d.Abre("x.png", &e, 1, nullptr));
    EXPECT_EQ(d.GetNumLevels(), 0);
    TDibIG dib;
    TParamsSubTDib p;
    p.dib = &dib;
    ASSERT_TRUE(d.Lee_Zona_Ex(TRectIG(0, 0, 1000, 800), TRectIG(0, 0, 100, 80), p));
    EXPECT_EQ(f->Lecturas(), 1);
}

// The level follows the base 2 logarithm of the reduction: 2048 pixels shown in 256 is a ratio of
// 8, level 3; shown in 1024 it is 2, level 1; at 1:1 it is level 0.
TEST_F(Mapas, LevelChoice) {
    TCacheada s(20000, 10000, 256, true);
    EXPECT_EQ(Nivel_De(*s.cache, 2048, 256), 3);
    EXPECT_EQ(Nivel_De(*s.cache, 2048, 1024), 1);
    EXPECT_EQ(Nivel_De(*s.cache, 256, 256), 0);
    TParamsSubTDib p;
    // A ratio of 2^20 would ask for level 20; this pyramid has eight, so the choice stops at index
    // 7.
    EXPECT_EQ(s.cache->Nivel_Para(float(1 << 20), p), 7) << "beyond the pyramid: the last level";
    int32_t fijo = 2;
    p.level_override = &fijo;
    // An override of zero or more wins over the ratio, which at 1.0 would have given level 0.
    EXPECT_EQ(s.cache->Nivel_Para(1.0f, p), 2);
}

// Two counts are kept apart: the columns announced to the monitor as the total of the work, and
// the cells really created. With a right edge of 540 the pixels 512 to 539 lie in column 2, so
// there both are 3.
TEST_F(Mapas, ColumnsOfAZone) {
    // The range counts column 2 for a right edge of 500; the cell itself is not touched, since the
    // zone does not reach into it.
    struct Caso {
        int derecha, columnas, celdas;
    } casos[] = {{512, 2, 2}, {500, 3, 2}, {480, 2, 2}, {540, 3, 3}};
    for (const Caso& c : casos) {
        TCacheada s(4096, 256, 256, false);
        TDibIG dib;
        TParamsSubTDib p;
        TMonitorProc monitor;
        p.dib = &dib;
        // Without multithreading the cells are read before the call returns, so both counts are
        // final when they are checked.
        p.multithread = 0;
        p.monitor = &monitor;
        ASSERT_TRUE(s.cache->Lee_Zona_Ex(TRectIG(0, 0, c.derecha, 256), TRectIG(0, 0, c.derecha, 256), p));
        EXPECT_EQ(monitor.n_total.load(), c.columnas) << c.derecha;
        EXPECT_EQ(CacheCeldas()->Num_Entradas(), c.celdas) << c.derecha;
        // The entries counted belong to the shared cache, so this source must go before the next
        // case builds its own.
        s.cache.reset();
        EXPECT_EQ(CacheCeldas()->Num_Entradas(), 0) << "closing empties the levels";
    }
    // 33 x 32 cells make 1056, just past the limit of 1024. The override pins level 0, so that a
    // coarser level cannot bring the number down, and the refusal comes before a single cell is
    // created.
    TCacheada s(40000, 40000, 32, false);
    TDibIG dib;
    TParamsSubTDib p;
    p.dib = &dib;
    int32_t cero = 0;
    p.level_override = &cero;
    EXPECT_FALSE(s.cache->Lee_Zona_Ex(TRectIG(0, 0, 33 * 32, 32 * 32), TRectIG(0, 0, 33 * 32, 32 * 32), p))
        << "more than 1024 cells in a plain view";
    EXPECT_EQ(CacheCeldas()->Num_Entradas(), 0);
}

// The zone crosses cell borders both ways, at columns 512 and 768 and rows 256 and 512, so a cell
// pasted one pixel off would show. It is drawn at 1:1, destination (x, y) being source (300 + x,
// 100 + y); (599, 499) is the zone's last pixel.
TEST_F(Mapas, SynchronousZoneIsExact) {
    TCacheada s(1500, 700, 256, false);
    TDibIG dib;
    TParamsSubTDib p;
    p.dib = &dib;
    p.multithread = 0;
    ASSERT_TRUE(s.cache->Lee_Zona_Ex(TRectIG(300, 100, 900, 600), TRectIG(0, 0, 600, 500), p));
    EXPECT_EQ(p.painted, 1);
    EXPECT_DOUBLE_EQ(p.loaded, 1.0);
    ASSERT_EQ(dib.Width(), 600);
    EXPECT_EQ(dib.Bits_Per_Pixel(), 16) << "a 24-bit source yields a 16-bit bitmap";
    for (auto [x, y] : {std::pair{0, 0}, {599, 499}, {255, 100}, {300, 333}}) {
        TColorIG c = Color_Sintetico(300 + x, 100 + y);
        uint32_t v = dib.GetPixelIndex(x, y);
        EXPECT_EQ(v, A565(c)) << x << "," << y;
    }
}

TEST_F(Mapas, BackgroundReadFirstCoarseThenExact) {
    std::atomic<int> avisos{0};
    // Installed before the source exists, so no load can go uncounted.
    Cache_Celdas_Pon_Al_Cargar([](void* c) { static_cast<std::atomic<int>*>(c)->fetch_add(1); }, &avisos);
    TCacheada s(1024, 1024, 256, true);
    // With the gate shut no cell can finish, so what the first read paints does not depend on how
    // fast the loader is.
    s.fuente->Abre_Puerta(false);
    TDibIG dib;
    TParamsSubTDib p;
    p.dib = &dib;
    ASSERT_TRUE(s.cache->Lee_Zona_Ex(TRectIG(0, 0, 512, 512), TRectIG(0, 0, 512, 512), p));
    EXPECT_LT(p.loaded, 1.0);
    // Even with nothing ready the loaded share is not zero; it has a floor of 0.05.
    EXPECT_GE(p.loaded, 0.05);
    // Not ready: the error tile's light grey stands in.
    uint8_t r, g, b;
    uint32_t v = dib.GetPixelIndex(10, 10);
    // Widens the 565 word back to 8 bits a channel. 0xD8 is 216, a multiple of 8, so it comes
    // through 27 << 3 and 54 << 2 unchanged and can be compared exactly.
    r = (v >> 11) << 3, g = ((v >> 5) & 63) << 2, b = (v & 31) << 3;
    EXPECT_EQ(TColorIG(r, g, b), TColorIG(0xD8, 0xD8, 0xD8)) << "light grey";
    s.fuente->Abre_Puerta(true);
    // The 512-pixel zone is 2 x 2 cells, hence four notices. The wait is bounded at about four
    // seconds, so a loader that never ends fails the case instead of hanging it.
    for (int i = 0; i < 2000 && avisos.load() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GE(avisos.load(), 4);
    // A notice only says that a cell was loaded; the loader's thread may still be at work, so its
    // end is awaited before the second read.
    for (int i = 0; i < 2000 && CacheCeldas()->Hilo_Global_Trabajando(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    TDibIG dib2;
    TParamsSubTDib q;
    q.dib = &dib2;
    ASSERT_TRUE(s.cache->Lee_Zona_Ex(TRectIG(0, 0, 512, 512), TRectIG(0, 0, 512, 512), q));
    EXPECT_DOUBLE_EQ(q.loaded, 1.0);
    TColorIG c = Color_Sintetico(300, 301);
    EXPECT_EQ(dib2.GetPixelIndex(300, 301), A565(c));
    // The counter is a local of this case while the callback belongs to the shared cache, so it
    // must be withdrawn before returning.
    Cache_Celdas_Pon_Al_Cargar(nullptr, nullptr);
}

// Cell (row 0, column 1) of level 0 covers the top right quarter of cell (0, 0) of level 1, which
// is what gets stretched while the finer cell is missing.
TEST_F(Mapas, NotReadyCellUsesTheParentQuarter) {
    TCacheada s(1024, 1024, 256, false);
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    TParamsSubTDib p;
    {
        TBlockerCelda b;
        ASSERT_NE(cache->Busca_o_Crea(s.cache->niveles[1], 0, 0, p, b), nullptr);  // the parent, read now
    }
    // The source starts with immediate reading so that the parent is ready by now; only then does
    // it turn to background reading, with the gate shut, so that the finer cell is certain not to
    // be.
    s.cache->segundo_plano = 1;
    s.fuente->Abre_Puerta(false);
    TDibIG dib;
    TParamsSubTDib q;
    q.dib = &dib;
    ASSERT_TRUE(s.cache->Lee_Zona_Ex(TRectIG(256, 0, 512, 256), TRectIG(0, 0, 256, 256), q));
    // The parent's pixel (128 + x / 2) stretched over the cell: every pixel of a pair alike.
    TColorIG c = Color_Sintetico(256 + 2 * 20, 2 * 30);
    // Destination (40, 60) is source (296, 60), which falls in the parent's pixel (148, 30). That
    // pixel carries the colour of source (296, 60), as 256 + 2 * 20 and 2 * 30 give, and (41, 61)
    // falls in it too.
    EXPECT_EQ(dib.GetPixelIndex(40, 60), A565(c));
    EXPECT_EQ(dib.GetPixelIndex(40, 60), dib.GetPixelIndex(41, 61));
    EXPECT_LT(q.loaded, 1.0);
    s.fuente->Abre_Puerta(true);
    // The source is the case's own, not held by the loader: it goes only once the loader has read
    // the cell it started (bounded, so that a loader that never ends fails the case).
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (CacheCeldas()->Carga_En_Curso() && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(CacheCeldas()->Carga_En_Curso());
}

// Cells are addressed by row, then column. A lookup-only request does not create the cell it
// misses, and a row of -1 or a column equal to the column count is refused; none of these leaves
// an entry behind.
TEST_F(Mapas, LookupsStampsAndGrid) {
    TCacheada s(1024, 1024, 256, false);
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    TLevelRaster_BASE* l = s.cache->niveles[0];
    TParamsSubTDib solo;
    solo.lookup_only = 1;
    TBlockerCelda b;
    EXPECT_EQ(cache->Busca_o_Crea(l, 0, 0, solo, b), nullptr);
    TParamsSubTDib p;
    EXPECT_EQ(cache->Busca_o_Crea(l, -1, 0, p, b), nullptr);
    EXPECT_EQ(cache->Busca_o_Crea(l, 0, l->columnas, p, b), nullptr);
    EXPECT_EQ(cache->Num_Entradas(), 0);
    uint32_t antes = cache->contador_uso;
    TBlockerCelda b1, b2;
    ASSERT_NE(cache->Busca_o_Crea(l, 1, 1, p, b1), nullptr);
    entorno.reloj += 10;
    ASSERT_NE(cache->Busca_o_Crea(l, 1, 1, p, b2), nullptr);
    EXPECT_EQ(cache->contador_uso, antes + 1) << "two requests in a row advance the counter once";
    // Each blocker counts as one hold, so the same cell held twice needs two releases before it is
    // idle.
    EXPECT_EQ(b1.Celda()->blocked_use.load(), 2);
}

// A blocker without a cell releases nothing and stays silent. One that still holds a cell when
// given another warns with 1211, lets the old cell go and takes the new one, whose count goes from
// otro's 1 to 2.
TEST_F(Mapas, BlockersAndTheirDiagnostics) {
    TCacheada s(1024, 1024, 256, false);
    TParamsSubTDib p;
    TBlockerCelda vacio;
    vacio.Desbloquea();
    EXPECT_TRUE(entorno.avisos.empty());
    TBlockerCelda b;
    TCeldaRaster_GENERAL* c = CacheCeldas()->Busca_o_Crea(s.cache->niveles[0], 0, 0, p, b);
    ASSERT_NE(c, nullptr);
    TBlockerCelda otro;
    TCeldaRaster_GENERAL* d = CacheCeldas()->Busca_o_Crea(s.cache->niveles[0], 0, 1, p, otro);
    b.Block(d);
    EXPECT_EQ(entorno.Cuenta(1211), 1);
    EXPECT_EQ(c->blocked_use.load(), 0) << "the old cell is released";
    EXPECT_EQ(d->blocked_use.load(), 2);
    b.Desbloquea();
    otro.Desbloquea();
    TBlockerCelda e;
    e.Block(d);
    // Takes away the hold behind the blocker's back, so its release finds the count already at
    // zero: it must warn with 1210 and leave 0, not go down to -1.
    d->blocked_use.store(0);
    e.Desbloquea();
    EXPECT_EQ(entorno.Cuenta(1210), 1);
    EXPECT_EQ(d->blocked_use.load(), 0);
}

// A 256 x 256 cell at 16 bits takes 131072 bytes, so the 0.9 MB budget holds seven. The limit is
// written before the cache is first used here.
TEST_F(Mapas, EvictionBudgetAndWarnings) {
    Config_EscribeInt("Mapa", "Maximum_MegaRAM_Cache_Maps_v25", 1);  // 0.9 MB
    TCacheada s(65536, 256, 256, false);
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    TLevelRaster_BASE* l = s.cache->niveles[0];
    TParamsSubTDib p;
    {
        TBlockerCelda b;
        cache->Busca_o_Crea(l, 0, 0, p, b);
    }
    EXPECT_EQ(cache->Num_Entradas(), 1) << "with one entry nothing is evicted";
    // Being held protects the cell whatever its age: it outlives the runs below, in which newer
    // idle cells go.
    TBlockerCelda sujeta;
    cache->Busca_o_Crea(l, 0, 1, p, sujeta);  // held all along
    for (int c = 2; c < 12; ++c) {
        entorno.reloj += 5000;
        TBlockerCelda b;
        cache->Busca_o_Crea(l, 0, c, p, b);
    }
    // 128 KB cells under 0.9 MB: at most 1.2 x budget is left, never the held cell.
    EXPECT_LE(cache->Memoria_Cache(), int64_t(1.2 * 0.9 * 1048576) + 131072);
    TBlockerCelda mira;
    EXPECT_NE(cache->Busca(l, 0, 1, mira, false), nullptr);
    EXPECT_EQ(cache->Busca(l, 0, 0, mira, false), nullptr) << "the oldest idle cell went first";
    EXPECT_EQ(entorno.Cuenta(1080), 0) << "cells 5 s old are not over-caching";
    // Cells used a moment ago: the warning comes, once.
    for (int c = 12; c < 30; ++c) {
        // At 100 ms a request, the cells that have to go were in use moments before, which is the
        // sign of a budget too small for the view. Eighteen requests follow, yet the warning and
        // its log line come a single time.
        entorno.reloj += 100;
        TBlockerCelda b;
        cache->Busca_o_Crea(l, 0, c, p, b);
    }
    EXPECT_EQ(entorno.Cuenta(1080), 1);
    EXPECT_EQ(entorno.Cuenta_Registro("Raster Over-Cached"), 1);
    // Nothing idle to evict: 1009.
    std::vector<std::unique_ptr<TBlockerCelda>> todas;
    // Every blocker is kept, so the thirty cells, 3.75 MB in all, are held together far above the
    // budget with none that may be evicted.
    for (int c = 0; c < 30; ++c) {
        todas.emplace_back(new TBlockerCelda());
        cache->Busca_o_Crea(l, 0, c, p, *todas.back());
    }
    EXPECT_GE(entorno.Cuenta(1009), 1);
    // Short of memory: the log line.
    todas.clear();
    // The holds were dropped first, so there are idle cells to unload when free memory falls to
    // 1000 bytes.
    entorno.libre = 1000;
    TBlockerCelda b;
    cache->Busca_o_Crea(l, 0, 40, p, b);
    EXPECT_EQ(entorno.Cuenta_Registro(
                  "TCacheCeldas_GENERAL::Descarga_Antiguo Descargamos celdas antiguas, Memory Low [1000 bytes]"),
              1);
}

// The target is 0.9 of the configured size. A hundred cells of 0.125 MB add up to 12.5 MB, well
// past every target, so the highest size seen is the cap itself. For 5.4 MB that is 43 cells, or
// 5.375 MB.
TEST_F(Mapas, BudgetTargetsAndTheViewMode) {
    // 6 MB: 5.4 MB target, halved to 2.7 with a view mode other than 2; 5 MB: 4.5, never halved.
    struct Caso {
        int mb;
        int32_t modo;
        bool con_modo;
        double objetivo;
    } casos[] = {{6, 0, false, 5.4}, {6, 1, true, 2.7}, {6, 2, true, 5.4}, {5, 1, true, 4.5}};
    for (const Caso& c : casos) {
        Config_EscribeInt("Mapa", "Maximum_MegaRAM_Cache_Maps_v25", c.mb);
        TCacheada s(65536, 256, 256, false);
        TCacheCeldas_GENERAL* cache = CacheCeldas();
        // The cache keeps the pointer, not the number. Without a pointer no halving applies, which
        // is why the first row reaches 5.4 although its mode is 0.
        Cache_Celdas_Pon_Modo_Vista(c.con_modo ? &c.modo : nullptr);
        TParamsSubTDib p;
        int64_t maximo = 0;
        for (int col = 0; col < 100; ++col) {
            entorno.reloj += 5000;
            TBlockerCelda b;
            cache->Busca_o_Crea(s.cache->niveles[0], 0, col, p, b);
            maximo = std::max(maximo, cache->Memoria_Cache());
        }
        double mb = double(maximo) / 1048576.0;
        // Cells of 128 KB: the cache fills up to the target and no further.
        EXPECT_LE(mb, c.objetivo) << c.mb << " " << c.modo;
        // One cell is 0.125 MB, so a margin of 0.14 accepts a cache that stops because the next
        // cell would not fit, and rejects one that stops two cells short.
        EXPECT_GT(mb, c.objetivo - 0.14) << c.mb << " " << c.modo;
        // The mode lives in this function's table, so the cache must not keep its address.
        Cache_Celdas_Pon_Modo_Vista(nullptr);
    }
}

// A failed read leaves the cell in the cache with an error text, neither pending nor asked for
// again, until a retry clears the failure.
TEST_F(Mapas, FailedCellsAndTheRetry) {
    TCacheada s(1024, 1024, 256, true);
    s.fuente->falla = true;
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    TParamsSubTDib p;
    TLevelRaster_BASE* l = s.cache->niveles[0];
    {
        TBlockerCelda b;
        cache->Busca_o_Crea(l, 0, 0, p, b);
    }
    // Waits for both a finished load and an idle loader; an idle loader alone could also be one
    // that has not started yet.
    for (int i = 0; i < 2000 && (CacheCeldas()->cargas.load() < 1 || CacheCeldas()->Hilo_Global_Trabajando()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    TBlockerCelda b;
    TCeldaRaster_GENERAL* c = cache->Busca(l, 0, 0, b, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Texto(), "Error Reading Tile Image");
    EXPECT_EQ(entorno.Cuenta(1011), 1);
    EXPECT_TRUE(c->Es_Fallida());
    EXPECT_FALSE(c->pending.load());
    b.Desbloquea();
    // The next eviction run more than two minutes later queues it again.
    entorno.reloj += 121000;
    TBlockerCelda x;
    s.fuente->falla = false;
    s.cache->segundo_plano = 0;
    // Asks for a different cell on purpose: the eviction run that goes with it puts the failed one
    // back to pending, without anyone having asked for that one.
    ASSERT_NE(cache->Busca_o_Crea(l, 1, 0, p, x), nullptr);
    EXPECT_TRUE(c->pending.load());
    EXPECT_FALSE(c->failed.load());
}

// A level is emptied by waiting for its busy cells for a limited number of rounds, set to 3 here
// so the case is quick. When they run out it warns with 1008 and leaves the held cell where it is.
TEST_F(Mapas, EmptyingALevelWithABusyCellTimesOut) {
    entorno.rondas_vacia = 3;
    TCacheada s(1024, 1024, 256, false);
    TParamsSubTDib p;
    TBlockerCelda b;
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    ASSERT_NE(cache->Busca_o_Crea(s.cache->niveles[0], 0, 0, p, b), nullptr);
    {
        TBlockerCelda c;
        cache->Busca_o_Crea(s.cache->niveles[0], 0, 1, p, c);
    }
    cache->VaciaCapa(s.cache->niveles[0]);
    EXPECT_EQ(entorno.Cuenta(1008), 1);
    EXPECT_NE(entorno.textos.back().find("nth=1 umapa=sintetica.png"), std::string::npos) << entorno.textos.back();
    EXPECT_EQ(cache->Num_Entradas(), 1) << "the busy cell stays, the idle one goes";
    b.Desbloquea();
}

TEST_F(Mapas, ReleasingTheCacheStopsAPerCellLoaderBeforeItsCellGoes) {
    TCacheada s(1024, 256, 256, true, 10);
    // Makes the gated read give up when cancelled. Without it the shut gate would keep the loader
    // in the read and the release would run out its wait.
    s.fuente->para_al_cancelar = true;
    s.fuente->Abre_Puerta(false);
    {
        TParamsSubTDib p;
        TBlockerCelda b;
        ASSERT_NE(CacheCeldas()->Busca_o_Crea(s.cache->niveles[0], 0, 0, p, b), nullptr);
    }
    // The loader must be inside the read before the cache is released; otherwise the case could
    // pass without a loader to stop.
    ASSERT_TRUE(s.fuente->Espera_Leyendo(1));
    Libera_Cache_Celdas();
    EXPECT_EQ(CacheCeldas(), nullptr);
    EXPECT_EQ(entorno.Cuenta(1002), 0) << "the loader let its cell go before the cell was freed";
    EXPECT_EQ(entorno.Cuenta(1003), 0) << "the cancelled loader stopped within the wait";
    // A loader still reading would now run into the freed cell and cache.
    s.fuente->Abre_Puerta(true);
    // Gives a loader that had wrongly survived the time to go on and be noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(s.fuente->Lecturas(), 1);
    s.cache->cache = nullptr;  // the source must not reach the released cache when it goes
}

// The opposite of a loader that stops when told: closing gives up after three rounds, warns and
// drops its levels while the read goes on, so the loader itself must keep alive what it is using.
TEST_F(Mapas, AReloadWhoseLoaderOutlivesTheWaitLeavesItTheLevelAndTheImage) {
    entorno.rondas_vacia = 3;
    TCacheada s(1024, 256, 256, true, 10);
    s.fuente->Abre_Puerta(false);  // this read ignores the cancellation
    TCeldaRaster_GENERAL* c;
    {
        TParamsSubTDib p;
        TBlockerCelda b;
        c = CacheCeldas()->Busca_o_Crea(s.cache->niveles[0], 0, 0, p, b);
        ASSERT_NE(c, nullptr);
    }
    ASSERT_TRUE(s.fuente->Espera_Leyendo(1));
    s.cache->Cierra();
    EXPECT_EQ(entorno.Cuenta(1008), 1);
    EXPECT_TRUE(s.cache->niveles.empty());
    // The late read ends in the image and the level it began with, which are still there.
    s.fuente->Abre_Puerta(true);
    // The cell is read here with no blocker on it and its level already closed; the unfinished
    // load is what keeps it.
    for (int i = 0; i < 2000 && c->Cargando(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(c->Cargando());
    EXPECT_EQ(s.fuente->Lecturas(), 1);
}

// Counts its uses; makes a blank copy of the bitmap's size.
struct TFiltroContado : TFiltroDib {
    // Asks for no neighbours, so the loader can filter a cell from that cell alone.
    bool Necesita_Vecinas(int) override { return false; }
    bool Necesita_Transformacion(int) override { return false; }
    bool Aplica(const TDibIG& origen, TDibIG& destino, TDibIG* const*, double, TMonitorProc*, int,
                const TMatriz3*) override {
        ++usos;
        return destino.Crea(origen.Width(), origen.Height(), 24);
    }
    int Bits_Salida() override { return 24; }
    bool Pasa_Sin_Cambio(int) override { return false; }
    // Atomic because the filter is applied from loader threads.
    std::atomic<int> usos{0};
};

TEST_F(Mapas, AMapClosedUnderALoaderThatOutlivesTheWaitLeavesItTheSourceAndTheFilter) {
    entorno.rondas_vacia = 3;
    auto* fuente = new TFuenteSintetica(1024, 256);
    auto* cacheada = new TVisorQuorvGPSFormat_Cache(fuente, 256, 256, true, 0.75f, false, false, false, 10, 0);
    DString e;
    ASSERT_TRUE(cacheada->Abre("sintetica.png", &e, 1, nullptr));
    auto imagen = std::make_unique<TDibIGformat>();
    imagen->Pon_Fuente(cacheada);
    // Weak references watch the source and the filter without prolonging their lives, so when they
    // expire nobody holds them any longer.
    std::weak_ptr<TVisorGrandesBitmaps> viva = imagen->Comparte_Fuente();
    auto filtro = std::make_shared<TFiltroContado>();
    std::weak_ptr<TFiltroContado> filtro_vivo = filtro;
    imagen->Aplica_Filtro(filtro);
    fuente->Abre_Puerta(false);  // this read ignores the cancellation
    {
        TParamsSubTDib p;
        TBlockerCelda b;
        ASSERT_NE(CacheCeldas()->Busca_o_Crea(cacheada->niveles[0], 0, 0, p, b), nullptr);
    }
    ASSERT_TRUE(fuente->Espera_Leyendo(1));
    // The map goes, and with it its filter's owner, while the loader is still reading.
    imagen.reset();
    // From here on the case owns neither object. The raw fuente used below stays valid only
    // because the loader shares in the source it is reading.
    filtro.reset();
    EXPECT_FALSE(viva.expired()) << "the loader holds the source it reads";
    EXPECT_FALSE(filtro_vivo.expired()) << "the loader holds the filter it will apply";
    fuente->Abre_Puerta(true);
    // Both have to expire, and in either order; the wait is bounded at about ten seconds.
    for (int i = 0; i < 10000 && !(viva.expired() && filtro_vivo.expired()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(viva.expired()) << "the source goes with its last loader";
    EXPECT_TRUE(filtro_vivo.expired());
    EXPECT_EQ(CacheCeldas()->Num_Entradas(), 0) << "the source's cells went with it";
}

// Twelve cells are asked for with at most ten loaders, so cells 10 and 11 are put off. What
// decides whether a deferred cell is still read is how long ago it was last wanted.
TEST_F(Mapas, PerCellThreadsAtMostTenAndStaleOnesCancelled) {
    TCacheada s(65536, 256, 256, true, 10);
    s.fuente->Abre_Puerta(false);
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    TLevelRaster_BASE* l = s.cache->niveles[0];
    TParamsSubTDib p;
    for (int c = 0; c < 12; ++c) {
        TBlockerCelda b;
        cache->Busca_o_Crea(l, 0, c, p, b);
    }
    ASSERT_TRUE(s.fuente->Espera_Leyendo(10));
    // Once ten are reading, a short pause gives an eleventh loader the chance to start if the
    // limit did not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(s.fuente->Lecturas(), 10) << "ten read, the others are deferred";
    // Cell 10 is wanted again now; cell 11 is not, and goes stale.
    entorno.reloj += 20000;
    {
        TBlockerCelda b;
        // Renews the stamp of cell 10 after the clock has moved 20 seconds, which leaves cell 11
        // with its old one.
        cache->Busca_o_Crea(l, 0, 10, p, b);
    }
    s.fuente->Abre_Puerta(true);
    for (int i = 0; i < 5000 && s.fuente->Lecturas() < 11; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The eleventh read is the one expected; the pause is there to catch a twelfth.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(s.fuente->Lecturas(), 11) << "the stale deferred cell is never read";
    // The blockers keep both cells from being evicted while their state is polled.
    TBlockerCelda b10, b11;
    TCeldaRaster_GENERAL* c10 = cache->Busca(l, 0, 10, b10, false);
    TCeldaRaster_GENERAL* c11 = cache->Busca(l, 0, 11, b11, false);
    ASSERT_TRUE(c10 && c11);
    for (int i = 0; i < 2000 && (c10->Cargando() || c11->Cargando()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(c10->ready.load());
    EXPECT_FALSE(c11->ready.load());
    // The stale cell keeps its entry but must not stay marked as loading, or whoever waits for it
    // would wait in vain.
    EXPECT_FALSE(c11->Cargando());
}

TEST_F(Mapas, ADeferredCellStartsAsSoonAsOneLoaderFinishes) {
    TCacheada s(65536, 256, 256, true, 10);
    s.fuente->Abre_Puerta(false);
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    TLevelRaster_BASE* l = s.cache->niveles[0];
    TParamsSubTDib p;
    for (int c = 0; c < 11; ++c) {
        TBlockerCelda b;
        cache->Busca_o_Crea(l, 0, c, p, b);
    }
    ASSERT_TRUE(s.fuente->Espera_Leyendo(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Reads are counted as they begin, which is why ten show up with the gate still shut.
    ASSERT_EQ(s.fuente->Lecturas(), 10);
    // One load ends while the nine others still wait: its slot goes to the deferred cell.
    s.fuente->Deja_Pasar(1);
    // Only one read was let through, so an eleventh can begin only in the slot that one freed.
    for (int i = 0; i < 3000 && s.fuente->Lecturas() < 11; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(s.fuente->Lecturas(), 11) << "the deferred cell waited for a second loader to finish";
    s.fuente->Abre_Puerta(true);
    // Drains all the loads, the deferred one included, before the source goes.
    for (int c = 0; c < 11; ++c) {
        TBlockerCelda b;
        TCeldaRaster_GENERAL* x = cache->Busca(l, 0, c, b, false);
        ASSERT_NE(x, nullptr);
        for (int i = 0; i < 2000 && x->Cargando(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(x->ready.load()) << c;
    }
}

// A search that wants its cell at once may find a coarser one being read by another thread. It
// must wait without holding what that loader needs to finish, or each would wait for the other.
TEST_F(Mapas, AReadThatNeedsItsPreviewNowDoesNotStallTheLoaderOfThatPreview) {
    TCacheada s(2048, 2048, 256, true, 10);
    // 2048 is halved down to 128 in five levels, so level 3 is 256 pixels wide: a single cell
    // covering the whole image.
    ASSERT_EQ(s.cache->GetNumLevels(), 5);
    s.fuente->Abre_Puerta(false);
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    // The coarse preview cell is being read by its own loader.
    {
        TParamsSubTDib p;
        TBlockerCelda b;
        ASSERT_NE(cache->Busca_o_Crea(s.cache->niveles[3], 0, 0, p, b), nullptr);
    }
    ASSERT_TRUE(s.fuente->Espera_Leyendo(1));
    // A read that wants every cell now looks for the fallback of a finer cell meanwhile.
    TCeldaRaster_GENERAL* padre = nullptr;
    int factor = 0;
    // The search runs in its own thread because it waits for the loader, and it is this thread
    // that has to open the gate. The 20 ms below give it time to get into that wait.
    std::thread t([&] {
        TParamsSubTDib p;
        p.multithread = 0;
        TBlockerCelda b;
        padre = Busca_Celda_Padre(s.cache->niveles[0], 0, 0, p, factor, b);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    s.fuente->Abre_Puerta(true);
    t.join();
    EXPECT_EQ(entorno.Cuenta(1072), 0) << "the fallback search waited out the loader it held up";
    ASSERT_NE(padre, nullptr);
    // From level 0 to level 3 there are three halvings, so one pixel of the parent stands for 2^3
    // = 8 along each side.
    EXPECT_EQ(factor, 8);
    EXPECT_TRUE(padre->ready.load());
}

TEST_F(Mapas, AFailedCellOfAParallelSourceIsReadAgainAfterTheRetry) {
    TCacheada s(1024, 256, 256, true, 10);
    s.fuente->falla = true;
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    TLevelRaster_BASE* l = s.cache->niveles[0];
    TParamsSubTDib p;
    // Asks for the cell and waits until its loader is done, whether it succeeded or failed, so the
    // read count can be checked right after.
    auto pide = [&] {
        TBlockerCelda b;
        TCeldaRaster_GENERAL* c = cache->Busca_o_Crea(l, 0, 0, p, b);
        EXPECT_NE(c, nullptr);
        for (int i = 0; c && i < 2000 && c->Cargando(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return c;
    };
    TCeldaRaster_GENERAL* c = pide();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Es_Fallida());
    EXPECT_EQ(s.fuente->Lecturas(), 1);
    // The retry makes it pending again; wanted again, it gets a loader and is read.
    s.fuente->falla = false;
    // Called directly, so the clock need not move. It only marks the cell as pending; the request
    // that follows must give the existing cell a loader, as no new cell is created to start one.
    cache->Reintenta_Erroneas();
    c = pide();
    EXPECT_EQ(s.fuente->Lecturas(), 2) << "a pending cell of a parallel source was left without a loader";
    EXPECT_TRUE(c->ready.load());
    EXPECT_FALSE(c->pending.load());
}

TEST_F(Mapas, DiskCacheHookServesTilesWhenInstalled) {
    struct TDisco : ICacheDiscoRaster {
        int lecturas = 0;
        std::string ultima_ruta;
        // Holds a single tile, the first of level 0. For the others it returns false and names a
        // path, after which the cache has to turn to the source.
        bool Lee_Tesela(TVisorQuorvGPSFormat_BASE&, int nivel, int columna, int fila, TDibIG& dib,
                        DString& ruta) override {
            ++lecturas;
            if (nivel == 0 && columna == 0 && fila == 0) {
                dib.Crea(256, -256, 24);
                dib.SetAllPixels(TColorIG(1, 2, 3));
                return true;
            }
            ruta = "tile.png";
            ultima_ruta = ruta.c_str();
            return false;
        }
        void Anyade_Fichero(const DString&) override {}
    } disco;
    // Without a disk cache installed no source uses one, whatever it asks for.
    SetCacheDiscoRaster(nullptr);
    Config_EscribeBool("Directorios", "use_cache_webmaps", true);
    auto* f0 = new TFuenteSintetica(1024, 1024);
    // The sixth argument asks for the disk cache; the helper used by the other cases passes false
    // there.
    TVisorQuorvGPSFormat_Cache sin(f0, 256, 256, false, 0.75f, true, false, false, 0, 0);
    EXPECT_EQ(sin.cache_disco, 0);
    SetCacheDiscoRaster(&disco);
    auto* f = new TFuenteSintetica(1024, 1024);
    // The hook must be installed before this line, since whether a source uses the disk cache is
    // settled in its constructor, as the check on the one above shows before any opening.
    TVisorQuorvGPSFormat_Cache con(f, 256, 256, false, 0.75f, true, false, false, 0, 0);
    DString e;
    ASSERT_TRUE(con.Abre("web.png", &e, 1, nullptr));
    TParamsSubTDib p;
    TBlockerCelda a, b;
    TCeldaRaster_GENERAL* c = CacheCeldas()->Busca_o_Crea(con.niveles[0], 0, 0, p, a);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->ready.load());
    EXPECT_EQ(f->Lecturas(), 0) << "served from the disk cache";
    // Column 1 is not on the disk, so the request falls through to exactly one read of the source.
    ASSERT_NE(CacheCeldas()->Busca_o_Crea(con.niveles[0], 0, 1, p, b), nullptr);
    EXPECT_EQ(f->Lecturas(), 1);
    EXPECT_EQ(disco.ultima_ruta, "tile.png");
    a.Desbloquea();
    b.Desbloquea();
    // The hook points to a local object, so it is taken out before that object goes.
    SetCacheDiscoRaster(nullptr);
}

TEST_F(Mapas, TheRegisteredViewGivesItsModeAndRepaintsOnEveryLoad) {
    IDC_ZazadoROR vista;
    std::atomic<int> repintados{0};
    std::atomic<int> inmediatos{0};
    struct Ctx {
        std::atomic<int>* n;
        std::atomic<int>* ya;
    } ctx{&repintados, &inmediatos};
    // Counts the repaint requests and, apart, those that ask for painting at once; atomics,
    // because a loader's thread makes the calls.
    vista.Set_Callback_Repinta(
        [](void* c, bool ya) {
            static_cast<Ctx*>(c)->n->fetch_add(1);
            if (ya) static_cast<Ctx*>(c)->ya->fetch_add(1);
        },
        &ctx);
    Mapas_Registra_Vista(&vista);
    // The eviction reads the view's mode as it is now: halved budget outside relief mode only.
    Config_EscribeInt("Mapa", "Maximum_MegaRAM_Cache_Maps_v25", 6);
    // Mode 0 is halved here, unlike with no mode registered at all: what counts is that a view is
    // there and its mode is not 2. Sixty cells make 7.5 MB, enough to pass either target.
    for (auto [modo, objetivo] : {std::pair{1, 2.7}, {2, 5.4}, {0, 2.7}}) {
        vista.Set_Modo_3D(modo);
        TCacheada s(65536, 256, 256, false);
        TParamsSubTDib p;
        int64_t maximo = 0;
        for (int col = 0; col < 60; ++col) {
            entorno.reloj += 5000;
            TBlockerCelda b;
            CacheCeldas()->Busca_o_Crea(s.cache->niveles[0], 0, col, p, b);
            maximo = std::max(maximo, CacheCeldas()->Memoria_Cache());
        }
        double mb = double(maximo) / 1048576.0;
        EXPECT_LE(mb, objetivo) << "mode " << modo;
        EXPECT_GT(mb, objetivo - 0.14) << "mode " << modo;
    }
    // Every cell the loader brings asks the view for a repaint, never a paint at once.
    {
        TCacheada s(1024, 1024, 256, true);
        s.fuente->Abre_Puerta(false);
        TDibIG dib;
        TParamsSubTDib p;
        p.dib = &dib;
        ASSERT_TRUE(s.cache->Lee_Zona_Ex(TRectIG(0, 0, 512, 512), TRectIG(0, 0, 512, 512), p));
        // The 180 cells read at once in the loop above asked for no repaint either: only those
        // brought by a loader do.
        EXPECT_EQ(repintados.load(), 0) << "nothing loaded yet";
        s.fuente->Abre_Puerta(true);
        for (int i = 0; i < 2000 && repintados.load() < 4; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_GE(repintados.load(), 4);
        EXPECT_EQ(inmediatos.load(), 0);
        // The loader must be idle before the block ends and takes the source with it.
        for (int i = 0; i < 2000 && CacheCeldas()->Hilo_Global_Trabajando(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Withdrawn: the cache holds neither the mode nor the repaint.
    Mapas_Registra_Vista(nullptr);
    EXPECT_EQ(CacheCeldas()->modo_vista, nullptr);
    EXPECT_EQ(CacheCeldas()->al_cargar, nullptr);
    EXPECT_EQ(CacheCeldas()->contexto_al_cargar, nullptr);
}

// The callback stops inside until told to go on, which keeps a loader in the middle of a call
// while another thread withdraws it. A withdrawal that returned early would let the caller free a
// context still in use.
TEST_F(Mapas, WithdrawingTheLoadCallbackWaitsForACallInProgress) {
    struct Ctx {
        std::mutex m;
        std::condition_variable cv;
        bool dentro = false;
        bool suelta = false;
        int llamadas = 0;
    } ctx;
    Cache_Celdas_Pon_Al_Cargar(
        [](void* c) {
            auto* x = static_cast<Ctx*>(c);
            std::unique_lock<std::mutex> l(x->m);
            ++x->llamadas;
            x->dentro = true;
            x->cv.notify_all();
            // Waiting on the condition gives up the mutex, so the test can look at dentro and set
            // suelta meanwhile. Since suelta stays true, later calls would pass straight through.
            x->cv.wait(l, [x] { return x->suelta; });
            x->dentro = false;
        },
        &ctx);
    TCacheada s(1024, 1024, 256, true);
    TDibIG dib;
    TParamsSubTDib p;
    p.dib = &dib;
    // Four cells are queued, so after the first notice there are further loads that could still
    // call the callback wrongly.
    ASSERT_TRUE(s.cache->Lee_Zona_Ex(TRectIG(0, 0, 512, 512), TRectIG(0, 0, 512, 512), p));
    {
        std::unique_lock<std::mutex> l(ctx.m);
        ASSERT_TRUE(ctx.cv.wait_for(l, std::chrono::seconds(10), [&] { return ctx.dentro; }));
    }
    // The loader is inside the callback: the withdrawal must not return before it leaves.
    std::atomic<bool> retirado{false};
    // In its own thread, because the withdrawal has to block until this one lets the callback go.
    std::thread t([&] {
        Cache_Celdas_Pon_Al_Cargar(nullptr, nullptr);
        retirado.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(retirado.load()) << "withdrawn while a loader was still calling the callback";
    {
        std::lock_guard<std::mutex> l(ctx.m);
        ctx.suelta = true;
        ctx.cv.notify_all();
    }
    t.join();
    int llamadas;
    {
        std::lock_guard<std::mutex> l(ctx.m);
        EXPECT_FALSE(ctx.dentro);
        llamadas = ctx.llamadas;
    }
    EXPECT_GE(llamadas, 1);
    // Lets the remaining cells finish loading, so an unchanged count means that loads took place
    // without a call, not that none had happened yet.
    for (int i = 0; i < 2000 && CacheCeldas()->Hilo_Global_Trabajando(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard<std::mutex> l(ctx.m);
    EXPECT_EQ(ctx.llamadas, llamadas) << "no call after the withdrawal";
}

namespace {
// A 3D view that refuses the coarser-level background.
class TVistaSinFondo : public IDC_ZazadoROR {
public:
    // The veto belongs to the view and wins over the configured number of coarser levels.
    bool Veta_Fondo_Multiresolucion() const override { return true; }
};
}  // namespace

// With n layers and a step s, levels s, 2s up to n times s are read besides level 0, as long as
// the pyramid has them. Two layers at step 2 give 0, 2 and 4; three at step 3 give 0, 3 and 6,
// since 9 is beyond the last index, 7.
TEST_F(Mapas, ThreeDViewsPaintCoarserLevelsFirstUnlessTheViewRefuses) {
    IDC_ZazadoROR vista;
    TVistaSinFondo sin_fondo;
    struct Caso {
        IDC_QuorvGPS* dc;
        int modo;
        int capas, prop;
        std::vector<int> leidos;  // levels of the pyramid whose first cell got read
    } casos[] = {
        {&vista, 1, 1, 3, {0, 3}},
        {&vista, 2, 2, 3, {0, 3, 6}},
        {&vista, 1, 2, 2, {0, 2, 4}},
        {&vista, 1, 3, 3, {0, 3, 6}},  // level 9 is past the pyramid
        {&vista, 1, 0, 3, {0}},
        {&vista, 0, 1, 3, {0}},  // a 2D view
        {&sin_fondo, 1, 1, 3, {0}},
        {nullptr, 0, 1, 3, {0}},
    };
    for (const Caso& c : casos) {
        Config_EscribeInt("3D", "MultiResolution3DLevels", c.capas);
        Config_EscribeInt("3D", "MultiResolution3DProp", c.prop);
        // The same view object serves several rows, so its mode is set again for each.
        if (c.dc) c.dc->Set_Modo_3D(c.modo);
        // A new source for each row, so that cells read for the row before are not counted.
        TCacheada s(20000, 10000, 256, false);
        ASSERT_EQ(s.cache->niveles.size(), 8u);
        TDibIG dib;
        TParamsSubTDib p;
        p.dib = &dib;
        p.dc = c.dc;
        p.multithread = 0;
        // One cell's area at 1:1 needs just cell (0, 0) of level 0, so a coarser cell found
        // afterwards can only come from the background layers.
        s.cache->Lee_Zona_Ex(TRectIG(0, 0, 256, 256), TRectIG(0, 0, 256, 256), p);
        std::vector<int> leidos;
        for (int n = 0; n < 8; ++n) {
            TBlockerCelda b;
            // Busca only looks and does not create, so checking a level does not make its cell
            // appear.
            TCeldaRaster_GENERAL* celda = CacheCeldas()->Busca(s.cache->niveles[size_t(n)], 0, 0, b, false);
            if (celda && celda->ready.load()) leidos.push_back(n);
        }
        EXPECT_EQ(leidos, c.leidos) << "mode " << c.modo << " levels " << c.capas << " step " << c.prop;
    }
}
