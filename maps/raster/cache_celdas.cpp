/*
 * Serves raster cells from a list guarded by cerrojo, a lock that methods already holding it take
 * again through the methods they call. A request blocks its cell before giving the pointer back,
 * and eviction, VaciaCapa and Libera_Texturas pass over blocked or loading cells, so the pointer
 * stays usable meanwhile. A cell not yet listed is looked for in the disk cache, then queued for a
 * loader thread (the shared one or one of its own) or read on the calling thread. Where both locks
 * are held, cerrojo is taken before the cell's own. Shutdown withdraws the global pointer, stops
 * the loaders and only then deletes the cache.
 */
#include "maps/raster/cache_celdas.h"


#include <cstdio>

#include "base/services/servicios.h"
#include "graphics/pictures/dib_format.h"
#include "maps/raster/cache_disco.h"
#include "maps/raster/entorno_raster.h"
#include "maps/raster/threads_cache.h"
#include "maps/raster/visor_base.h"

namespace {
TCacheCeldas_GENERAL* g_cache = nullptr;
// Free memory in bytes, 1.5 times 1048576: below it cells are evicted even when the cache is
// within its budget.
constexpr uint64_t kMemoriaBaja = 1572864;
// Descarga_Antiguo never picks an entry whose uso has reached this value.
constexpr uint32_t kUsoMaximo = 268435455;

// A cell gets its own lock in Pon_Hilo_Celda together with its first loader, so a cell without one
// has no thread to look at. The pointer is read under that lock because it is also written under
// it.
bool Tiene_Hilo(TCeldaRaster_GENERAL* c) {
    if (!c->cerrojo) return false;
    TCriticalSectionKVXEntra cs(c->cerrojo);
    return c->thread != nullptr;
}
}  // namespace

TCacheCeldas_GENERAL* CacheCeldas() { return g_cache; }

namespace {
// Atomic, so it can be installed or withdrawn while other threads read it. The object is not owned
// here.
std::atomic<ICacheDiscoRaster*> g_disco{nullptr};
}
void SetCacheDiscoRaster(ICacheDiscoRaster* c) { g_disco.store(c); }
ICacheDiscoRaster* CacheDiscoRaster() { return g_disco.load(); }
void Crea_Cache_Celdas() {
    if (!g_cache) g_cache = new TCacheCeldas_GENERAL();
}
void Libera_Cache_Celdas() {
    TCacheCeldas_GENERAL* c = g_cache;
    // Withdrawn before the wait, so that CacheCeldas() gives null and the functions below do
    // nothing while the loaders are being stopped.
    g_cache = nullptr;
    if (!c) return;
    if (!c->Para_Cargadores()) {
        // A loader that outlives the wait still reaches the cache and its cell: both are left to it.
        EntornoRaster().Aviso(1003, "Libera_Cache_Celdas: a loader thread did not stop; the cache is left to it");
        return;
    }
    delete c;
}
// The pointer itself is kept, so the mode it names must stay alive until another pointer, or null,
// is registered.
void Cache_Celdas_Pon_Modo_Vista(const int32_t* modo) {
    if (!g_cache) return;
    // The eviction reads the mode under the lock: once withdrawn, no loader reads the old view.
    TCriticalSectionKVXEntra cs(g_cache->cerrojo);
    g_cache->modo_vista = modo;
}
void Cache_Celdas_Pon_Al_Cargar(FuncionCeldaCargada f, void* contexto) {
    if (!g_cache) return;
    // Function and context change together under this lock, so a load that ends meanwhile cannot
    // pair the new function with the old context.
    TCriticalSectionKVXEntra cs(g_cache->cerrojo_al_cargar);
    g_cache->al_cargar = f;
    g_cache->contexto_al_cargar = contexto;
}
int64_t Memoria_Cache_Celdas() { return g_cache ? g_cache->Memoria_Cache() : 0; }

TCacheCeldas_GENERAL::TCacheCeldas_GENERAL() {
    entradas.reserve(100);
    // The first retry of failed cells thus comes a whole intervalo_reintento after the start, not
    // at the first eviction.
    ultimo_reintento = EntornoRaster().Tick();
}

TCacheCeldas_GENERAL::~TCacheCeldas_GENERAL() {
    // Without the lock: a finishing per-cell loader still takes it before it lets its cell go.
    while (true) {
        TElemCeldaCache_GENERAL* e;
        {
            TCriticalSectionKVXEntra cs(cerrojo);
            if (entradas.empty()) break;
            e = entradas.back();
            entradas.pop_back();
        }
        // A cell somebody still holds is never freed under them (its destructor reports it).
        if (e->celda->blocked_use.load() > 0 || En_Carga(e->celda)) {
            EntornoRaster().Aviso(1002, "~TCacheCeldas_GENERAL: a cell still in use is left to its holder");
        } else {
            delete e->celda;
        }
        // The list record goes in both cases; only the cell may be left behind.
        delete e;
    }
    Libera_Hilos_Acabados(true);
}

// The flag covers a read in progress, whoever does it; Tiene_Hilo adds the cells whose own loader
// is still deferred and has read nothing yet.
bool TCacheCeldas_GENERAL::En_Carga(TCeldaRaster_GENERAL* c) { return c->flag_thread_ahora.load() || Tiene_Hilo(c); }

// Stops the shared loader first, then polls the per-cell ones. With esperas_hilo_celda at 3 the
// list is checked four times with three sleeps between, and false is returned if the last check
// still finds one busy. A shared loader that did not stop also gives false, but only after the
// others have been waited for.
bool TCacheCeldas_GENERAL::Para_Cargadores() {
    TEntornoRaster& en = EntornoRaster();
    bool global_parado = true;
    if (hilo_global) {
        // A shared loader that does not stop in time keeps its object: never freed under it.
        global_parado = hilo_global->Para();
        if (global_parado) {
            // Other methods test hilo_global and then use it under the lock, so it is deleted and
            // cleared under the lock too.
            TCriticalSectionKVXEntra cs(cerrojo);
            delete hilo_global;
            hilo_global = nullptr;
        }
    }
    for (int ronda = 0;; ++ronda) {
        bool ocupado = false;
        {
            TCriticalSectionKVXEntra cs(cerrojo);
            // A deferred loader is started cancelled, so that it ends without reading.
            for (TElemCeldaCache_GENERAL* e : entradas)
                if (En_Carga(e->celda)) {
                    // Repeated in each round, which also reaches a cell that was given a loader
                    // since the last one.
                    Cancela(*e);
                    ocupado = true;
                }
            // These have ended their run, but their system thread may still be leaving, so they
            // count as busy until Acabado() says otherwise.
            for (TThreadCacheCelda* h : acabados_)
                if (!h->Acabado()) ocupado = true;
        }
        if (!ocupado) break;
        if (ronda >= en.esperas_hilo_celda) return false;
        en.Duerme(en.paso_espera);
    }
    Libera_Hilos_Acabados(false);
    return global_parado;
}

int TCacheCeldas_GENERAL::Num_Entradas() {
    TCriticalSectionKVXEntra cs(cerrojo);
    return static_cast<int>(entradas.size());
}

bool TCacheCeldas_GENERAL::Hilo_Global_Trabajando() {
    TCriticalSectionKVXEntra cs(cerrojo);
    return hilo_global && !hilo_global->waiting.load();
}

bool TCacheCeldas_GENERAL::Carga_En_Curso() {
    TEntornoRaster& en = EntornoRaster();
    TCriticalSectionKVXEntra cs(cerrojo);
    if (hilo_global && !hilo_global->waiting.load()) return true;
    // Ticks are unsigned 32-bit values, so the difference below stays right when they wrap: a last
    // use at 4294967290 and a tick of 10 give 16.
    const uint32_t ahora = en.Tick();
    for (TElemCeldaCache_GENERAL* e : entradas) {
        TCeldaRaster_GENERAL* c = e->celda;
        if (!c) continue;
        if (En_Carga(c)) return true;
        // As the shared loader picks its next cell.
        if (hilo_global && c->pending.load() && !c->cerrojo && ahora - e->ultimo_uso < en.ventana_global) return true;
    }
    return false;
}

// Call with cerrojo held. The id is compared besides the pointer, so a new level allocated at the
// address of a deleted one does not match the old entries unless its id is the same too.
TElemCeldaCache_GENERAL* TCacheCeldas_GENERAL::Busca_Entrada(TLevelRaster_BASE* nivel, int fila, int columna) {
    for (TElemCeldaCache_GENERAL* e : entradas)
        if (e->id_nivel == nivel->id && e->nivel == nivel && e->fila == fila && e->columna == columna) return e;
    return nullptr;
}

// With contador_uso at 105, an entry stamped 104 is already the newest and keeps its stamp, while
// one stamped 101 becomes 105 and the counter 106. The tick is refreshed in both cases, as it
// measures time and not order.
void TCacheCeldas_GENERAL::Renueva(TElemCeldaCache_GENERAL& e) {
    // Only when it is not the last stamp given: two requests in a row advance the counter once.
    if (e.uso != contador_uso - 1) e.uso = contador_uso++;
    e.ultimo_uso = EntornoRaster().Tick();
}

// Call with cerrojo held; from here on the list owns the cell. It enters as the most recently used
// one.
void TCacheCeldas_GENERAL::Anyade(TCeldaRaster_GENERAL* celda, TLevelRaster_BASE* nivel) {
    auto* e = new TElemCeldaCache_GENERAL();
    e->celda = celda;
    e->nivel = nivel;
    e->id_nivel = nivel->id;
    e->columna = celda->columna;
    e->fila = celda->fila;
    e->uso = contador_uso++;
    e->ultimo_uso = EntornoRaster().Tick();
    entradas.push_back(e);
}

// Call with cerrojo held, for a cell that is neither blocked nor loading. The entries after i move
// down one place, so callers walk the list backwards or search it again after each removal.
void TCacheCeldas_GENERAL::Quita(size_t i) {
    TElemCeldaCache_GENERAL* e = entradas[i];
    entradas.erase(entradas.begin() + static_cast<std::ptrdiff_t>(i));
    delete e->celda;
    delete e;
}

// Counts the per-cell loaders that have started and not finished; deferred ones and the shared
// loader are left out. Call with cerrojo held, but not from inside a cell's lock, as it takes
// those one after another.
int TCacheCeldas_GENERAL::Hilos_Leyendo() {
    int n = 0;
    for (TElemCeldaCache_GENERAL* e : entradas) {
        TCeldaRaster_GENERAL* c = e->celda;
        if (!c->cerrojo) continue;
        TCriticalSectionKVXEntra cs(c->cerrojo);
        if (c->thread && c->thread->Arrancado() && !c->thread->finished.load()) ++n;
    }
    return n;
}

void TCacheCeldas_GENERAL::Hilo_Acabado(TThreadCacheCelda* hilo) {
    TCriticalSectionKVXEntra cs(cerrojo);
    acabados_.push_back(hilo);
}

// Makes a single pass when esperando is false. Otherwise it repeats, with the lock free during the
// sleeps, until the list is empty or esperas_parada_global sleeps have gone by; loaders still
// ending then stay listed for a later call.
void TCacheCeldas_GENERAL::Libera_Hilos_Acabados(bool esperando) {
    TEntornoRaster& en = EntornoRaster();
    for (int ronda = 0;; ++ronda) {
        std::vector<TThreadCacheCelda*> quedan;
        {
            TCriticalSectionKVXEntra cs(cerrojo);
            for (TThreadCacheCelda* h : acabados_) {
                if (h->Acabado()) delete h;
                else quedan.push_back(h);
            }
            acabados_.swap(quedan);
            if (acabados_.empty() || !esperando || ronda >= en.esperas_parada_global) return;
        }
        en.Duerme(10);
    }
}

// Never starts a load, so the cell may come back pending or failed. With refresca false its place
// in the use order does not change.
TCeldaRaster_GENERAL* TCacheCeldas_GENERAL::Busca(TLevelRaster_BASE* nivel, int fila, int columna,
                                                  TBlockerCelda& bloqueo, bool refresca) {
    TCriticalSectionKVXEntra cs(cerrojo);
    TElemCeldaCache_GENERAL* e = Busca_Entrada(nivel, fila, columna);
    if (!e) return nullptr;
    // Done under the lock: between finding the cell and blocking it, an eviction on another thread
    // could delete it.
    bloqueo.Block(e->celda, refresca);
    if (refresca) Renueva(*e);
    return e->celda;
}

// Gives null when lookup_only finds nothing, when the position lies outside the level, or when a
// direct read fails, in which case params.error has the text. The lock is entered and left by hand
// because waits and direct reads must run without it; each return path has to leave it exactly
// once.
TCeldaRaster_GENERAL* TCacheCeldas_GENERAL::Busca_o_Crea(TLevelRaster_BASE* nivel, int fila, int columna,
                                                         TParamsSubTDib& params, TBlockerCelda& bloqueo) {
    TEntornoRaster& en = EntornoRaster();
    cerrojo->Entra();
    TElemCeldaCache_GENERAL* e = Busca_Entrada(nivel, fila, columna);
    if (e) {
        bloqueo.Block(e->celda);
        Renueva(*e);
    }
    if (params.lookup_only) {
        cerrojo->Sale();
        return e ? e->celda : nullptr;
    }
    if (e) {
        TCeldaRaster_GENERAL* c = e->celda;
        c->marca_pedida.store(params.variant_mark);
        if (hilo_global && hilo_global->waiting.load() && c->pending.load() && !Tiene_Hilo(c))
            hilo_global->evento.SetEvent();
        // A cell of a parallel source that has no loader is given one when wanted: a per-cell load
        // cancelled before it ran left it empty, and the retry of failed cells leaves it pending
        // (the shared loader never reads cells of such sources).
        TVisorQuorvGPSFormat_BASE* f = c->fuente;
        // A failed cell that is not pending gets no loader here; it waits until Reintenta_Erroneas
        // marks it pending.
        if (params.multithread && f && f->segundo_plano && f->hilos_celda > 0 && !c->ready.load() &&
            !c->flag_thread_ahora.load() && !Tiene_Hilo(c) && (c->pending.load() || !c->Es_Fallida())) {
            c->pending.store(1);
            Pon_Hilo_Celda(c);
        }
        // A multithread caller takes the cell in whatever state it is. Any other caller gets it at
        // once only if it is neither pending nor being read.
        if ((!c->pending.load() && !c->flag_thread_ahora.load()) || params.multithread) {
            cerrojo->Sale();
            return c;
        }
        if (c->flag_thread_ahora.load()) {
            cerrojo->Sale();
            int i = 0;
            // Waits without the lock, for at most esperas_busca sleeps. After a time-out the cell
            // is still returned, perhaps unfinished.
            for (; i < en.esperas_busca && c->flag_thread_ahora.load(); ++i) en.Duerme(en.paso_espera);
            if (c->flag_thread_ahora.load())
                en.Aviso(1072,
                         "TCacheCeldas_GENERAL::Busca_o_Crea: params.multithread=false; pero la celda esta siendo "
                         "procesasa en un thread AHORA!: FATAL!!!!");
            return c;
        }
        // The cell is claimed before the lock is left: with pending cleared it is no longer queued
        // for the shared loader, and the flag keeps eviction away and makes other requests wait.
        c->pending.store(0);
        c->flag_thread_ahora.store(1);
        cerrojo->Sale();
        Carga_Celda(c, params.monitor);
        c->flag_thread_ahora.store(0);
        return c;
    }
    // Busca_Vecinas counts on this null for neighbours beyond the border, such as row -1 above row
    // 0.
    if (fila < 0 || fila >= nivel->filas || columna < 0 || columna >= nivel->columnas) {
        cerrojo->Sale();
        return nullptr;
    }
    Libera_Hilos_Acabados(false);
    TVisorQuorvGPSFormat_BASE* f = nivel->fuente;
    auto* c = new TCeldaRaster_GENERAL(f, nivel, columna, fila);
    double s = nivel->escala;
    // The right edge uses the same formula as the left edge of the next column, so truncation
    // leaves no gap or overlap. With paso_x 5 and escala 0.5, column 0 goes from 0 to 2 and column
    // 1 from 2 to 5.
    c->left = static_cast<int>(double(columna) * f->paso_x * s);
    c->right = static_cast<int>(double(columna + 1) * f->paso_x * s);
    c->top = static_cast<int>(double(fila) * f->paso_y * s);
    c->bottom = static_cast<int>(double(fila + 1) * f->paso_y * s);
    c->marca_pedida.store(params.variant_mark);
    ICacheDiscoRaster* disco = f->cache_disco ? CacheDiscoRaster() : nullptr;
    DString ruta;
    if (disco && Lee_De_Disco(c, *disco, ruta)) {
        // Blocked before it is listed, or the Descarga_Antiguo call below could evict the very
        // cell being returned.
        bloqueo.Block(c);
        Anyade(c, nivel);
        cerrojo->Sale();
        Descarga_Antiguo();
        return c;
    }
    if (f->segundo_plano && params.multithread) {
        c->pending.store(1);
        // Zero or less sends the source's cells to the one shared loader, made on first need; a
        // positive value gives each cell a loader of its own.
        if (f->hilos_celda <= 0) {
            if (!hilo_global) {
                hilo_global = new TThreadCacheGlobal(this);
                hilo_global->Start();
            }
            bloqueo.Block(c);
            c->Calcula_Memoria();
            Anyade(c, nivel);
            // Signalled once the cell is listed, so that the woken loader can find it.
            hilo_global->evento.SetEvent();
            cerrojo->Sale();
            return c;
        }
        bloqueo.Block(c);
        Anyade(c, nivel);
        Pon_Hilo_Celda(c);
    } else {
        // Read before the cell is listed: nobody else can reach it meanwhile.
        cerrojo->Sale();
        c->flag_thread_ahora.store(1);
        bool ok = Carga_Celda(c, params.monitor);
        c->flag_thread_ahora.store(0);
        cerrojo->Entra();
        if (!ok) {
            // The text is taken before the cell goes. A cell that failed this way is never listed,
            // so the next request for it starts afresh.
            params.error = c->Texto();
            delete c;
            cerrojo->Sale();
            return nullptr;
        }
        bloqueo.Block(c);
        Anyade(c, nivel);
    }
    cerrojo->Sale();
    Descarga_Antiguo();
    return c;
}

// Call with cerrojo held. The cell's lock, once made, also tells Carga_En_Curso that the shared
// loader does not serve this cell.
void TCacheCeldas_GENERAL::Pon_Hilo_Celda(TCeldaRaster_GENERAL* c) {
    TEntornoRaster& en = EntornoRaster();
    if (!c->cerrojo) c->cerrojo = new TCriticalSectionKVX();
    // Within the shared limit and the source's own (the server's connections of a web map).
    const int leyendo = Hilos_Leyendo();
    // Held until the loader is attached and either started or marked deferred, so that Cancela and
    // Arranca_Diferidos never meet one in between.
    TCriticalSectionKVXEntra cs(c->cerrojo);
    auto* h = new TThreadCacheCelda(this, c);
    c->thread = h;
    // The shared limit is tested first, so no place is taken from the source for a loader that
    // will not start: with a limit of 4 and 4 reading, it is deferred without asking the source.
    if (leyendo < en.max_hilos_celda && c->fuente->Toma_Plaza_Lectura()) {
        h->plaza.store(1);
        h->Arranca();
    } else {
        h->deferred.store(1);
    }
}

int64_t TCacheCeldas_GENERAL::Memoria_Cache() {
    TCriticalSectionKVXEntra cs(cerrojo);
    int64_t m = 0;
    for (TElemCeldaCache_GENERAL* e : entradas) m += e->celda->memoria.load();
    return m;
}

// Picks the idle cell with the lowest use stamp, removes it and measures again. Call it after
// blocking any cell still needed.
void TCacheCeldas_GENERAL::Descarga_Antiguo() {
    TEntornoRaster& en = EntornoRaster();
    TCriticalSectionKVXEntra cs(cerrojo);
    if (entradas.size() < 2) return;
    float usado = float(Memoria_Cache()) * (1.0f / 1048576.0f);
    // The default of 6 gives a target of 5.4 megabytes, halved to 2.7 when a registered view mode
    // is not 2. A setting of 5 gives 4.5, which is not above 5 and so is never halved.
    float objetivo = float(Config_LeeInt("Mapa", "Maximum_MegaRAM_Cache_Maps_v25", 6)) * 0.9f;
    // The view writes its mode on the painting thread.
    if (modo_vista && __atomic_load_n(modo_vista, __ATOMIC_RELAXED) != 2 && objetivo > 5.0f) objetivo /= 2;
    uint64_t libre = en.Memoria_Libre();
    // A setting of zero switches the budget off, but low memory still evicts.
    if ((usado > objetivo && objetivo > 0) || libre < kMemoriaBaja) {
        if (libre < kMemoriaBaja && avisos_memoria < 16) {
            ++avisos_memoria;
            char m[160];
            std::snprintf(m, sizeof m,
                          "TCacheCeldas_GENERAL::Descarga_Antiguo Descargamos celdas antiguas, Memory Low [%d bytes]",
                          static_cast<int>(libre));
            en.Registra(m);
        }
        float umbral = objetivo;
        int quitadas = 0;
        do {
            // The list's size stands for no candidate found.
            size_t mejor = entradas.size();
            for (size_t i = 0; i < entradas.size(); ++i) {
                TElemCeldaCache_GENERAL* e = entradas[i];
                if (e->uso >= kUsoMaximo || e->celda->blocked_use.load() > 0 || e->celda->flag_thread_ahora.load() ||
                    Tiene_Hilo(e->celda))
                    continue;
                if (mejor == entradas.size() || e->uso < entradas[mejor]->uso) mejor = i;
            }
            // Whatever is left is blocked or loading, so the cache stays over its limit until a
            // later call.
            if (mejor == entradas.size()) break;
            // If even the least recently used idle cell was wanted this recently, the budget does
            // not hold the cells in current use. Reported once, as the flag stays set.
            if (en.Tick() - entradas[mejor]->ultimo_uso < en.ventana_sobrecarga && !sobrecarga_avisada) {
                en.Registra("Raster Over-Cached");
                en.Aviso(1080, "Raster Over-Cached");
                sobrecarga_avisada = 1;
            }
            Quita(mejor);
            ++quitadas;
            usado = float(Memoria_Cache()) * (1.0f / 1048576.0f);
            libre = en.Memoria_Libre();
            // From the first removal on, the limit is 1.2 times the target. With a target of 5.4,
            // a cache of 6.3 drops one cell and stops, being under 6.48; a larger one goes on
            // until it is no longer above that.
            umbral = objetivo * 1.2f;
        } while (usado > umbral || libre < kMemoriaBaja);
        if (quitadas == 0) en.Aviso(1009, "TCacheCeldas_GENERAL::Descarga_Antiguo : no puede descargar!");
    }
    if (en.Tick() - ultimo_reintento > en.intervalo_reintento) {
        Reintenta_Erroneas();
        ultimo_reintento = en.Tick();
    }
}

// A deferred loader has to be started even to be cancelled, since it ends and lets go of its cell
// only by running. The monitor is cancelled first so that it does not read, and deferred is
// cleared under the cell's lock so that Arranca_Diferidos cannot start it a second time.
void TCacheCeldas_GENERAL::Cancela(TElemCeldaCache_GENERAL& e) {
    TCeldaRaster_GENERAL* c = e.celda;
    if (c->cerrojo) {
        TCriticalSectionKVXEntra cs(c->cerrojo);
        if (c->thread) {
            c->thread->monitor.Cancelar();
            if (c->thread->deferred.load()) {
                c->thread->deferred.store(0);
                c->thread->Arranca();
            }
            return;
        }
    }
    // The shared loader has one monitor for whatever it is reading, so it is cancelled only when
    // this cell is marked as being read; a cell that is merely pending stays queued.
    if (hilo_global && c->flag_thread_ahora.load()) hilo_global->monitor.Cancelar();
}

// Only asks the loads to stop and returns at once; VaciaCapa is the one that waits.
void TCacheCeldas_GENERAL::CancelaCapa(TLevelRaster_BASE* nivel) {
    TCriticalSectionKVXEntra cs(cerrojo);
    for (size_t i = entradas.size(); i-- > 0;)
        if (entradas[i]->nivel == nivel && entradas[i]->id_nivel == nivel->id) Cancela(*entradas[i]);
}

// Each round removes the level's idle cells and cancels the rest again, then sleeps without the
// lock so that loaders can finish. The level may be freed only after true, since entries that
// remain still point to it.
bool TCacheCeldas_GENERAL::VaciaCapa(TLevelRaster_BASE* nivel) {
    TEntornoRaster& en = EntornoRaster();
    CancelaCapa(nivel);
    int quedan = 0;
    DString fichero;
    for (int ronda = 0; ronda < en.rondas_vacia; ++ronda) {
        quedan = 0;
        {
            TCriticalSectionKVXEntra cs(cerrojo);
            for (size_t i = entradas.size(); i-- > 0;) {
                TElemCeldaCache_GENERAL* e = entradas[i];
                if (e->nivel != nivel || e->id_nivel != nivel->id) continue;
                TCeldaRaster_GENERAL* c = e->celda;
                if (c->blocked_use.load() <= 0 && !c->flag_thread_ahora.load() && !Tiene_Hilo(c)) {
                    Quita(i);
                } else {
                    Cancela(*e);
                    // Kept for the time-out message, which names the file of a cell that did not
                    // go.
                    if (c->fuente) fichero = c->fuente->nombre.nom_fitx_ext();
                    ++quedan;
                }
            }
        }
        if (quedan == 0) return true;
        en.Duerme(en.paso_espera);
    }
    DString m("TCacheCeldas_GENERAL::VaciaCapa: time-out: algun thread no acaba ");
    m << "nth=" << quedan << " umapa=" << fichero;
    en.Aviso(1008, m.c_str());
    return false;
}

void TCacheCeldas_GENERAL::Reset_Filtro_Fuente(TVisorQuorvGPSFormat_BASE* fuente) {
    TCriticalSectionKVXEntra cs(cerrojo);
    for (TElemCeldaCache_GENERAL* e : entradas)
        if (e->celda->fuente == fuente) e->celda->Deja_Derivadas();
}

void TCacheCeldas_GENERAL::Reinicia_Terreno() {
    TCriticalSectionKVXEntra cs(cerrojo);
    for (TElemCeldaCache_GENERAL* e : entradas) e->celda->Deja_Terreno();
}

void TCacheCeldas_GENERAL::Busca_Vecinas(TCeldaRaster_BASE* celda, TDibIG* lista[4], bool& incompleta,
                                         TBlockerCelda bloqueos[4]) {
    // Row and column shifts: for the cell at row 3, column 5 they give (2,5), (4,5), (3,4) and
    // (3,6).
    static const int kDf[4] = {-1, 1, 0, 0}, kDc[4] = {0, 0, -1, 1};
    TParamsSubTDib params;
    for (int k = 0; k < 4; ++k) {
        TCeldaRaster_GENERAL* v =
            Busca_o_Crea(celda->nivel, celda->fila + kDf[k], celda->columna + kDc[k], params, bloqueos[k]);
        // A place without a ready neighbour is left as it was, and incompleta is only ever raised,
        // so the caller must set both beforehand.
        if (!v) continue;
        if (v->ready.load()) lista[k] = v->dib;
        else if (v->Cargando()) incompleta = true;
    }
}

// Starts no load itself: it puts failed cells back to pending, for the shared loader or the next
// request to take up. Blocked cells are left for a later retry.
void TCacheCeldas_GENERAL::Reintenta_Erroneas() {
    TCriticalSectionKVXEntra cs(cerrojo);
    for (size_t i = entradas.size(); i-- > 0;) {
        TCeldaRaster_GENERAL* c = entradas[i]->celda;
        if (c->blocked_use.load() > 0 || !c->Es_Fallida()) continue;
        // Raised before failed is cleared, so a thread reading the flags without the lock never
        // finds both down.
        c->pending.store(1);
        c->failed.store(0);
    }
}

TCeldaRaster_GENERAL* TCacheCeldas_GENERAL::Busca_Celda_Lista(TLevelRaster_BASE* nivel, int& contador, int fila,
                                                              int columna, TBlockerCelda& bloqueo, bool refresca) {
    TCriticalSectionKVXEntra cs(cerrojo);
    // Counting goes on from the caller's value: starting at 3 leaves two levels to try.
    while (nivel && contador < 5) {
        TElemCeldaCache_GENERAL* e = Busca_Entrada(nivel, fila, columna);
        if (e && e->celda->ready.load()) {
            bloqueo.Block(e->celda, refresca);
            if (refresca) Renueva(*e);
            return e->celda;
        }
        // A listed cell that is not ready ends the search; coarser levels are tried only where
        // nothing is listed.
        if (e) return nullptr;
        ++contador;
        nivel = nivel->coarser;
        // A coarser cell covers two by two finer ones, so row 5, column 6 becomes 2, 3 and then 1,
        // 1.
        fila /= 2;
        columna /= 2;
    }
    return nullptr;
}

// Starts from the level of the first listed cell of that file, so a file without cells gives null.
// With levels 1, 2 and 4 and 3 wanted, a start at 4 goes finer to 2, then coarser to 4, and numero
// becomes 4. On null, numero is unchanged.
TLevelRaster_BASE* TCacheCeldas_GENERAL::Busca_Nivel(const char* fichero, float& numero) {
    TCriticalSectionKVXEntra cs(cerrojo);
    for (TElemCeldaCache_GENERAL* e : entradas) {
        TLevelRaster_BASE* n = e->nivel;
        if (!n->fuente || n->fuente->nombre.nom_fitx_ext() != fichero) continue;
        while (n && n->nivel > numero) n = n->finer;
        if (!n) return nullptr;
        while (n && n->nivel < numero) n = n->coarser;
        if (n) numero = n->nivel;
        return n;
    }
    return nullptr;
}

void TCacheCeldas_GENERAL::Libera_Texturas() {
    TCriticalSectionKVXEntra cs(cerrojo);
    for (size_t i = entradas.size(); i-- > 0;) {
        TCeldaRaster_GENERAL* c = entradas[i]->celda;
        // Libera_Textura stands first in the condition so that it runs for blocked and loading
        // cells too; only the removal depends on the other tests.
        if (c->Libera_Textura() && c->blocked_use.load() <= 0 && !c->flag_thread_ahora.load() && !Tiene_Hilo(c))
            Quita(i);
    }
}

void TCacheCeldas_GENERAL::Arranca_Diferidos() {
    TEntornoRaster& en = EntornoRaster();
    TCriticalSectionKVXEntra cs(cerrojo);
    int libres = en.max_hilos_celda - Hilos_Leyendo();
    if (libres < 1) return;
    int canceladas = 0;
    for (size_t i = entradas.size(); i-- > 0;) {
        // The lock is left inside the loop, so the list may have become shorter than the index
        // since the last step.
        if (i >= entradas.size()) continue;
        TCeldaRaster_GENERAL* c = entradas[i]->celda;
        if (!c->cerrojo || !c->fuente) continue;
        TBlockerCelda b;
        // The block keeps the cell from being deleted while cerrojo is free below.
        b.Block(c, false);
        cerrojo->Sale();
        bool para = false;
        {
            TCriticalSectionKVXEntra cc(c->cerrojo);
            if (c->thread && c->thread->deferred.load()) {
                bool arranca = true;
                if (en.Tick() - c->last_use.load() > en.ventana_obsoleta) {
                    // The view no longer wants the cell: its thread ends without reading.
                    c->thread->monitor.Cancelar();
                    // Cancelled loaders take no reading place. The seventh in one call is
                    // cancelled but not started, as para is set; it stays deferred for a later
                    // call.
                    if (++canceladas > 6) para = true;
                } else if (c->fuente->Toma_Plaza_Lectura()) {
                    --libres;
                    // Records that this loader holds one of its source's places, as Pon_Hilo_Celda
                    // does.
                    c->thread->plaza.store(1);
                } else {
                    // Its source reads as many cells as it may: the cell waits for a place.
                    arranca = false;
                }
                if (!para && arranca) {
                    c->thread->deferred.store(0);
                    c->thread->Arranca();
                }
                if (libres <= 0) para = true;
            }
        }
        // Taken again before the list is touched or the loop is left, because cs releases the lock
        // when the method ends.
        cerrojo->Entra();
        if (para) break;
    }
}
