#include "maps/raster/threads_cache.h"

#include <memory>

#include "graphics/pictures/dib_format.h"
#include "maps/raster/cache_celdas.h"
#include "maps/raster/cache_disco.h"
#include "maps/raster/entorno_raster.h"
#include "maps/raster/visor_base.h"

namespace {
bool Potencia2(int v) { return v > 0 && (v & (v - 1)) == 0; }

void Avisa_Cargada(TCacheCeldas_GENERAL* cache) {
    // Called under the callback's own lock, so that a withdrawal never returns while a loader
    // still calls the old callback (its view may be destroyed right after).
    TCriticalSectionKVXEntra cs(cache->cerrojo_al_cargar);
    if (cache->al_cargar) cache->al_cargar(cache->contexto_al_cargar);
}

void Anota_Duracion(TCacheCeldas_GENERAL* cache, uint32_t inicio) {
    uint32_t t = EntornoRaster().Tick() - inicio;
    cache->duracion_esperada.store(t + 500);
    cache->duracion_ultima.store(t);
}
}  // namespace

bool Carga_Celda(TCeldaRaster_GENERAL* celda, TMonitorProc* monitor) {
    TVisorQuorvGPSFormat_BASE* f = celda->fuente;
    if (!f || !f->interior) return false;
    DString ruta;
    ICacheDiscoRaster* disco = f->cache_disco ? CacheDiscoRaster() : nullptr;
    if (disco && Lee_De_Disco(celda, *disco, ruta)) return true;
    auto temp = std::make_unique<TDibIGformat>();
    TParamsSubTDib params;
    params.dib = temp.get();
    params.monitor = monitor;
    params.multithread = 0;
    params.variant_mark = celda->marca_pedida.load();
    if (!ruta.IsEmpty()) params.tile_path = &ruta;
    bool ok;
    try {
        ok = f->interior->Lee_Zona_Ex(TRectIG(celda->left, celda->top, celda->right, celda->bottom),
                                      TRectIG(0, 0, f->celda_ancho, f->celda_alto), params);
    } catch (...) {
        ok = false;
        params.error = "Exception in pVisorGrandesBitmaps->Lee_Zona_Ex";
    }
    if (ok && !temp->Es_Ok(1)) ok = false;
    if (!ok) {
        if (params.error.IsEmpty()) {
            celda->Pon_Texto("Error Reading Tile Image");
            EntornoRaster().Aviso(1011, "Error Reading Tile Image");
        } else {
            celda->Pon_Texto(params.error.c_str());
        }
    } else {
        if ((temp->Height() > 0) != (f->alto > 0)) temp->SetYDirection(f->alto > 0);
        {
            TCriticalSectionKVXEntra cs(Cerrojo_Global_Dibs());
            celda->dib->Swap(*temp);
            celda->marca_cargada = params.variant_mark;
        }
        f->valor_fuente.store(params.valor_fuente);
        celda->Pon_Texto("");
    }
    celda->GetDibFiltrado(true, monitor, 1);
    celda->directo16 = Potencia2(f->paso_x) && Potencia2(f->paso_y) && celda->dib->Width() == f->paso_x &&
                       celda->dib->AHeight() == f->paso_y && f->bits == 16;
    celda->Calcula_Memoria();
    celda->ready.store(ok ? 1 : 0);
    if (ok && disco && params.tile_saved && !ruta.IsEmpty()) disco->Anyade_Fichero(ruta);
    return ok;
}

bool Lee_De_Disco(TCeldaRaster_GENERAL* celda, ICacheDiscoRaster& disco, DString& ruta) {
    TDibIGformat temp;
    if (!disco.Lee_Tesela(*celda->fuente, static_cast<int>(celda->nivel->nivel), celda->columna, celda->fila, temp,
                          ruta))
        return false;
    {
        TCriticalSectionKVXEntra cs(Cerrojo_Global_Dibs());
        celda->dib->Swap(temp);
    }
    celda->GetDibFiltrado(true, nullptr, 1);
    TVisorQuorvGPSFormat_BASE* f = celda->fuente;
    celda->directo16 = Potencia2(f->paso_x) && Potencia2(f->paso_y) && celda->dib->Width() == f->paso_x &&
                       celda->dib->AHeight() == f->paso_y && f->bits == 16;
    celda->Calcula_Memoria();
    celda->ready.store(1);
    return true;
}

bool Lee_Raster_Thread(TCacheCeldas_GENERAL* cache, TCeldaRaster_GENERAL* celda, TMonitorProc* monitor) {
    TEntornoRaster& en = EntornoRaster();
    if (celda) {
        TBlockerCelda b;
        uint32_t inicio;
        {
            TCriticalSectionKVXEntra cs(cache->cerrojo);
            // A read that waits for the cell may have loaded it meanwhile, or be loading it now:
            // the cell is not fetched twice.
            if (celda->ready.load() || celda->flag_thread_ahora.load()) return false;
            inicio = en.Tick();
            celda->inicio_carga.store(inicio);
            celda->pending.store(0);
            celda->duracion_esperada.store(cache->duracion_esperada.load());
            celda->flag_thread_ahora.store(1);
            b.Block(celda);
        }
        cache->cargas.fetch_add(1);
        Carga_Celda(celda, monitor);
        Anota_Duracion(cache, inicio);
        Avisa_Cargada(cache);
        return true;
    }
    try {
        // Declared first, so let go last: when the map closed meanwhile, the source goes here, once
        // its cell is no longer held.
        std::shared_ptr<TVisorGrandesBitmaps> fuente;
        TBlockerCelda b;
        TCeldaRaster_GENERAL* c = nullptr;
        uint32_t inicio;
        {
            TCriticalSectionKVXEntra cs(cache->cerrojo);
            uint32_t ahora = en.Tick();
            TElemCeldaCache_GENERAL* mejor = nullptr;
            for (TElemCeldaCache_GENERAL* e : cache->entradas) {
                TCeldaRaster_GENERAL* x = e->celda;
                if (!x->pending.load() || x->cerrojo || ahora - e->ultimo_uso >= en.ventana_global) continue;
                if (!mejor || e->uso > mejor->uso) mejor = e;
            }
            if (!mejor) return false;
            c = mejor->celda;
            b.Block(c);
            c->pending.store(0);
            bool ida = false;
            fuente = c->Retiene_Fuente(ida);
            if (ida) return true;  // its map is closing: the cell goes unread
            inicio = en.Tick();
            c->inicio_carga.store(inicio);
            c->duracion_esperada.store(cache->duracion_esperada.load());
            c->flag_thread_ahora.store(1);
        }
        cache->cargas.fetch_add(1);
        Carga_Celda(c, monitor);
        Anota_Duracion(cache, inicio);
        Avisa_Cargada(cache);
        c->flag_thread_ahora.store(0);
        cache->Descarga_Antiguo();
        return true;
    } catch (...) {
        en.Aviso(1006, "TCacheCeldas_GENERAL::Lee_Raster_Thread undef exception");
        return false;
    }
}

// ---- the shared loader --------------------------------------------------------------------------

TThreadCacheGlobal::TThreadCacheGlobal(TCacheCeldas_GENERAL* c) : TThreadKVX("TThreadCacheGlobal"), cache(c) {}

TThreadCacheGlobal::~TThreadCacheGlobal() {
    if (!Acabado()) Para();
}

int TThreadCacheGlobal::Run() {
    try {
        while (!stop.load()) {
            waiting.store(1);
            evento.WaitForSingleObject(0xFFFFFFFFu);
            waiting.store(0);
            while (!stop.load()) {
                bool hubo = Lee_Raster_Thread(cache, nullptr, &monitor);
                monitor.cancel.store(0);
                if (!hubo) break;
            }
        }
    } catch (...) {
        EntornoRaster().Aviso(1004, "TThreadCacheGlobal::Run() undef exception");
    }
    finished.store(1);
    return 0;
}

bool TThreadCacheGlobal::Para() {
    TEntornoRaster& en = EntornoRaster();
    monitor.Cancelar();
    stop.store(1);
    evento.SetEvent();
    for (int i = 0; i < en.esperas_parada_global && !Acabado(); ++i) en.Duerme(en.paso_espera);
    // The last step of a run is the thread's own bookkeeping after the body: give it a moment.
    for (int i = 0; i < 100 && finished.load() && Running(); ++i) en.Duerme(1);
    return Acabado();
}

// ---- per-cell loaders ---------------------------------------------------------------------------

TThreadCacheCelda::TThreadCacheCelda(TCacheCeldas_GENERAL* c, TCeldaRaster_GENERAL* x)
    : TThreadKVX("TThreadCacheCelda"), cache(c), celda(x) {}

void TThreadCacheCelda::Arranca() {
    if (arrancado.exchange(1)) return;
    // A thread the system refuses stays with its cell, which the cache then never evicts.
    Start();
}

int TThreadCacheCelda::Run() {
    deferred.store(0);
    // Let go last, once the cell and this object are no longer touched: when the map closed during
    // the read, the source goes on this thread.
    bool ida = false;
    const std::shared_ptr<TVisorGrandesBitmaps> fuente = celda->Retiene_Fuente(ida);
    TBlockerCelda b;
    b.Block(celda);
    // The source's reading place, given back once the read is over (or never begun).
    auto suelta_plaza = [this] {
        if (plaza.exchange(0) && celda->fuente) celda->fuente->leyendo.fetch_sub(1);
    };
    if (ida || monitor.HayStop()) {
        // Cancelled before it ran, or its map is closing: the cell is left empty, not pending,
        // until it is wanted again.
        suelta_plaza();
        TCriticalSectionKVXEntra cs(cache->cerrojo);
        celda->pending.store(0);
    } else {
        try {
            const bool leida = Lee_Raster_Thread(cache, celda, &monitor);
            suelta_plaza();
            if (leida) {
                // The cell's lock, not the cache's: a reader that needs this cell now waits for
                // the flag while it may hold the cache's lock (the fallback search does).
                TCriticalSectionKVXEntra cs(celda->cerrojo);
                celda->flag_thread_ahora.store(0);
            }
            // The read is over: the deferred start must not count this thread among the readers,
            // or the first loader to finish would leave its slot unused.
            finished.store(1);
            cache->Arranca_Diferidos();
        } catch (...) {
            suelta_plaza();
            EntornoRaster().Aviso(1005, "TThreadCacheCelda::Run() undef exception");
        }
    }
    // Hand this object over for freeing, let the cell go, and touch neither afterwards.
    cache->Hilo_Acabado(this);
    b.Desbloquea();
    finished.store(1);
    TCriticalSectionKVX* cs = celda->cerrojo;
    cs->Entra();
    celda->thread = nullptr;
    cs->Sale();
    return 0;
}
