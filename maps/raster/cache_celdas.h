// The one raster cell cache of the process: finds or creates cells by level, row and column,
// queues them for the loader threads or reads them at once, keeps their use order and evicts the
// least recently used idle cells when the cells' memory exceeds the budget or memory runs short.
#pragma once
#include <cstdint>
#include <vector>

#include "base/threads/critical_section.h"
#include "maps/raster/celdas.h"

class TThreadCacheGlobal;
class TThreadCacheCelda;
class TMonitorProc;
struct TParamsSubTDib;

class TCacheCeldas_BASE {
public:
    TCacheCeldas_BASE() : cerrojo(new TCriticalSectionKVX()) {}
    virtual ~TCacheCeldas_BASE() { delete cerrojo; }
    virtual bool VaciaCapa(TLevelRaster_BASE* nivel) = 0;
    virtual void CancelaCapa(TLevelRaster_BASE* nivel) = 0;
    virtual TCeldaRaster_GENERAL* Busca_o_Crea(TLevelRaster_BASE* nivel, int fila, int columna, TParamsSubTDib& params,
                                               TBlockerCelda& bloqueo) = 0;
    virtual TCeldaRaster_GENERAL* Busca(TLevelRaster_BASE* nivel, int fila, int columna, TBlockerCelda& bloqueo,
                                        bool refresca) = 0;
    virtual void Reset_Filtro_Fuente(TVisorQuorvGPSFormat_BASE* fuente) = 0;
    // Above, below, left, right: a ready neighbour's bitmap goes to its place in the list.
    virtual void Busca_Vecinas(TCeldaRaster_BASE* celda, TDibIG* lista[4], bool& incompleta,
                               TBlockerCelda bloqueos[4]) = 0;
    virtual void Reintenta_Erroneas() = 0;

    TCriticalSectionKVX* cerrojo;
};

struct TElemCeldaCache_GENERAL {
    TCeldaRaster_GENERAL* celda = nullptr;  // owned
    TLevelRaster_BASE* nivel = nullptr;
    uint32_t id_nivel = 0;
    int32_t columna = 0;
    int32_t fila = 0;
    uint32_t uso = 0;
    uint32_t ultimo_uso = 0;
};

using FuncionCeldaCargada = void (*)(void* contexto);

class TCacheCeldas_GENERAL : public TCacheCeldas_BASE {
public:
    TCacheCeldas_GENERAL();
    // Its owner has stopped the loaders (Libera_Cache_Celdas): only a cache whose loaders all
    // stopped is deleted.
    ~TCacheCeldas_GENERAL() override;

    // False when a loader of the level's cells did not stop in time (reported as 1008): its
    // cells stay listed and the level, its source and what it reads must stay too.
    bool VaciaCapa(TLevelRaster_BASE* nivel) override;
    void CancelaCapa(TLevelRaster_BASE* nivel) override;
    TCeldaRaster_GENERAL* Busca_o_Crea(TLevelRaster_BASE* nivel, int fila, int columna, TParamsSubTDib& params,
                                       TBlockerCelda& bloqueo) override;
    TCeldaRaster_GENERAL* Busca(TLevelRaster_BASE* nivel, int fila, int columna, TBlockerCelda& bloqueo,
                                bool refresca) override;
    void Reset_Filtro_Fuente(TVisorQuorvGPSFormat_BASE* fuente) override;
    // Every cell's terrain is read from the elevation models and shaded again on next draw.
    void Reinicia_Terreno();
    void Busca_Vecinas(TCeldaRaster_BASE* celda, TDibIG* lista[4], bool& incompleta, TBlockerCelda bloqueos[4]) override;
    void Reintenta_Erroneas() override;

    // A ready cell at the level or up to four coarser ones; contador counts the levels tried.
    TCeldaRaster_GENERAL* Busca_Celda_Lista(TLevelRaster_BASE* nivel, int& contador, int fila, int columna,
                                            TBlockerCelda& bloqueo, bool refresca);
    // The level of a source of that file whose number is the first not below the one wanted.
    TLevelRaster_BASE* Busca_Nivel(const char* fichero, float& numero);
    int64_t Memoria_Cache();
    void Libera_Texturas();
    // Evicts the oldest idle cells while over budget or short of memory.
    void Descarga_Antiguo();
    // Starts per-cell threads whose start was deferred, while fewer than the limit read.
    void Arranca_Diferidos();
    // Cancels the load of the entry's cell.
    void Cancela(TElemCeldaCache_GENERAL& e);
    // A per-cell loader whose run ended; freed once its system thread is gone.
    void Hilo_Acabado(TThreadCacheCelda* hilo);
    // Cancels every loader and waits, bounded, until none runs or holds a cell; false when one
    // is still at work (the cache must then not be freed: the loader still reaches it).
    bool Para_Cargadores();

    int Num_Entradas();
    bool Hilo_Global_Trabajando();
    // Whether a cell is being read or will be read without another request: the shared loader at
    // work or with a recent pending cell it takes, or a cell in a loader of its own.
    bool Carga_En_Curso();

    // Under the lock, entries newest first.
    std::vector<TElemCeldaCache_GENERAL*> entradas;
    const int32_t* modo_vista = nullptr;  // under the lock
    // The callback after each load, called with its own lock held: withdrawing it waits for a
    // call in progress, so the view it names may go once the withdrawal returns.
    FuncionCeldaCargada al_cargar = nullptr;
    void* contexto_al_cargar = nullptr;
    TCriticalSectionKVX cerrojo_al_cargar;
    uint32_t contador_uso = 100;
    std::atomic<uint32_t> cargas{0};
    std::atomic<uint32_t> duracion_ultima{0};
    TThreadCacheGlobal* hilo_global = nullptr;
    std::atomic<uint32_t> duracion_esperada{4000};
    uint32_t ultimo_reintento = 0;
    uint8_t sobrecarga_avisada = 0;
    int avisos_memoria = 0;

private:
    TElemCeldaCache_GENERAL* Busca_Entrada(TLevelRaster_BASE* nivel, int fila, int columna);
    void Renueva(TElemCeldaCache_GENERAL& e);
    void Anyade(TCeldaRaster_GENERAL* celda, TLevelRaster_BASE* nivel);
    void Quita(size_t i);
    int Hilos_Leyendo();
    // Gives a pending cell of a parallel-loading source its own loader, started or deferred.
    void Pon_Hilo_Celda(TCeldaRaster_GENERAL* c);
    void Libera_Hilos_Acabados(bool esperando);
    // The cell is read, or about to be read, by a loader.
    static bool En_Carga(TCeldaRaster_GENERAL* c);

    std::vector<TThreadCacheCelda*> acabados_;
};

// The global cache: made by the maps' start, deleted by their release.
TCacheCeldas_GENERAL* CacheCeldas();
void Crea_Cache_Celdas();
void Libera_Cache_Celdas();

// The viewer's registrations and queries.
void Cache_Celdas_Pon_Modo_Vista(const int32_t* modo);
void Cache_Celdas_Pon_Al_Cargar(FuncionCeldaCargada f, void* contexto);
int64_t Memoria_Cache_Celdas();
