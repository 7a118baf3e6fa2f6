/*
 * Keeps decoded cells and road shapes in two lists under one lock, cerrojo_, with one stamp
 * counter, sello_, that orders both by last use. Busca_o_Crea and Trazado look in the list, take
 * the map file's lock, look again, and then read with cerrojo_ free, so hits on other cells go on
 * during a slow read. Drawn cells are kept alive by their blocker's count, road shapes by shared
 * ownership. Elimina_Nivel must run before a level is destroyed, because entries are keyed by the
 * level's address.
 */
#include "maps/vector/cache_mpvf.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/logs/registra.h"
#include "maps/vector/mapa_vectorial_fast.h"

namespace {

std::unique_ptr<TCacheCeldasMPVF> g_cache;

}  // namespace

TCacheCeldasMPVF* Cache_MPVF() { return g_cache.get(); }
void Crea_Cache_MPVF() {
    if (!g_cache) g_cache = std::make_unique<TCacheCeldasMPVF>();
}
void Destruye_Cache_MPVF() { g_cache.reset(); }

TCeldaMPVF::TCeldaMPVF(TLevelVectorialFast* n, int32_t num, int32_t c, int32_t f)
    : numero_nivel(num), columna(c), fila(f), nivel(n) {}

// The cast is unchecked: the blocker must hold a cell of this cache, or nothing, in which case the
// result is null.
TCeldaMPVF* Celda_MPVF(const TBlockerCelda& b) { return static_cast<TCeldaMPVF*>(b.Uso()); }

// Needs cerrojo_ held by the caller. Blocking the cell inside the same lock matters: between
// finding it and raising its use count, Libera_Una in another thread could otherwise destroy it.
TCeldaMPVF* TCacheCeldasMPVF::Busca_(const TLevelVectorialFast* nivel, int fila, int columna, TBlockerCelda& b) {
    for (TElem& e : celdas_) {
        if (e.nivel != nivel || e.fila != fila || e.columna != columna) continue;
        e.sello = sello_++;
        b.Block_Uso(e.celda.get());
        return e.celda.get();
    }
    return nullptr;
}

TCeldaMPVF* TCacheCeldasMPVF::Busca(const TLevelVectorialFast* nivel, int fila, int columna, TBlockerCelda& b) {
    TCriticalSectionKVXEntra cs(cerrojo_);
    return Busca_(nivel, fila, columna, b);
}

TCeldaMPVF* TCacheCeldasMPVF::Busca_o_Crea(TMapaVectorialFast& mapa, TLevelVectorialFast& nivel, int fila,
                                           int columna, TBlockerCelda& b) {
    if (TCeldaMPVF* c = Busca(&nivel, fila, columna, b)) return c;
    // Checked after the lookup, so hits cost nothing extra; a cell outside the grid never reaches
    // the file and is not counted in lecturas_.
    if (fila < 0 || columna < 0 || fila >= nivel.filas || columna >= nivel.columnas) return nullptr;
    // Lock order is the file first, then cerrojo_. Busca has already let cerrojo_ go here, and
    // code holding cerrojo_ must not wait for a file, or two threads could block each other.
    TCriticalSectionKVXEntra archivo(mapa.Fichero().cerrojo);
    // Another thread may have read it while this one waited for the file.
    if (TCeldaMPVF* c = Busca(&nivel, fila, columna, b)) return c;
    {
        // Room is made before the read, so an idle cell's memory is given back before the new one
        // is allocated. A read that then fails has still cost the cache that cell.
        TCriticalSectionKVXEntra cs(cerrojo_);
        Libera_Una();
    }
    lecturas_.fetch_add(1);
    auto c = std::make_unique<TCeldaMPVF>(&nivel, nivel.numero, columna, fila);
    if (!mapa.Carga_Celda(c->dib, nivel, fila, columna)) return nullptr;
    if (!mapa.contenido_3d.load() && !c->dib.atributos3d.empty()) mapa.contenido_3d = true;
    TCriticalSectionKVXEntra cs(cerrojo_);
    TCeldaMPVF* r = c.get();
    // Blocked before it is added and under the same lock, so no other thread sees the new cell
    // idle and evicts it before the caller gets it.
    b.Block_Uso(r);
    Anyade(std::move(c));
    return r;
}

// Sorts pairs of link id and record number, then splits them into two parallel arrays. Records 0,
// 1, 2 with links 7, 3, 7 give enlaces_ 3, 7, 7 and registros_ 1, 0, 2, so the records of one link
// stay together and in record order.
void TTrazadoCelda::Indexa() {
    std::vector<std::pair<uint32_t, int32_t>> v;
    for (int i = 0; i < dib.num_registros; ++i) {
        const uint32_t id = dib.registros[size_t(i)].id_enlace & 0xFFFFFF;
        if (id != kSinEnlace) v.emplace_back(id, i);
    }
    std::sort(v.begin(), v.end());
    enlaces_.resize(v.size());
    registros_.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        enlaces_[i] = v[i].first;
        registros_[i] = v[i].second;
    }
}

// Binary search over enlaces_, with the positions found carried over to registros_. In the example
// of Indexa, link 7 gives the range holding 0 and 2. An unknown link gives two equal pointers. The
// pointers last as long as this object, unless Indexa runs again.
std::pair<const int32_t*, const int32_t*> TTrazadoCelda::Registros(uint32_t enlace) const {
    const uint32_t id = enlace & 0xFFFFFF;
    const auto r = std::equal_range(enlaces_.begin(), enlaces_.end(), id);
    const int32_t* base = registros_.data();
    return {base + (r.first - enlaces_.begin()), base + (r.second - enlaces_.begin())};
}

std::shared_ptr<const TTrazadoCelda> TCacheCeldasMPVF::Busca_Trazado_(const TLevelVectorialFast* nivel, int fila,
                                                                      int columna) {
    for (TElemTrazado& e : trazados_) {
        if (e.nivel != nivel || e.fila != fila || e.columna != columna) continue;
        e.sello = sello_++;
        return e.trazado;
    }
    return nullptr;
}

std::shared_ptr<const TTrazadoCelda> TCacheCeldasMPVF::Trazado(TMapaVectorialFast& mapa, TLevelVectorialFast& nivel,
                                                               int fila, int columna) {
    {
        TCriticalSectionKVXEntra cs(cerrojo_);
        if (auto t = Busca_Trazado_(&nivel, fila, columna)) return t;
    }
    if (fila < 0 || columna < 0 || fila >= nivel.filas || columna >= nivel.columnas) return nullptr;
    TCriticalSectionKVXEntra archivo(mapa.Fichero().cerrojo);
    {
        TCriticalSectionKVXEntra cs(cerrojo_);
        if (auto t = Busca_Trazado_(&nivel, fila, columna)) return t;
    }
    lecturas_.fetch_add(1);
    auto t = std::make_shared<TTrazadoCelda>();
    if (!mapa.Carga_Celda(t->dib, nivel, fila, columna, true)) return nullptr;
    // Indexed before it is published: from then on the shape is shared as const and read without a
    // lock.
    t->Indexa();
    TElemTrazado e;
    e.nivel = &nivel;
    e.columna = columna;
    e.fila = fila;
    // The size is kept with the entry, so that exactly the amount added to bytes_trazados_ is
    // taken off again on removal.
    e.bytes = t->Memoria();
    TCriticalSectionKVXEntra cs(cerrojo_);
    e.sello = sello_++;
    e.trazado = t;
    bytes_trazados_ += e.bytes;
    trazados_.push_back(std::move(e));
    // The oldest go first; the one just read stays, however large.
    while (bytes_trazados_ > kMaxBytesTrazados && trazados_.size() > 1) {
        size_t viejo = 0;
        for (size_t i = 1; i < trazados_.size(); ++i)
            if (trazados_[i].sello < trazados_[viejo].sello) viejo = i;
        // Dropping the entry releases only the cache's share; a route still holding the shape
        // keeps it alive.
        bytes_trazados_ -= trazados_[viejo].bytes;
        trazados_.erase(trazados_.begin() + static_cast<std::ptrdiff_t>(viejo));
    }
    return t;
}

int TCacheCeldasMPVF::Num_Trazados() {
    TCriticalSectionKVXEntra cs(cerrojo_);
    return static_cast<int>(trazados_.size());
}

void TCacheCeldasMPVF::Anyade(std::unique_ptr<TCeldaMPVF> c) {
    TElem e;
    e.nivel = c->nivel;
    e.columna = c->columna;
    e.fila = c->fila;
    e.sello = sello_++;
    e.celda = std::move(c);
    celdas_.push_back(std::move(e));
}

// Needs cerrojo_ held. Frees at most one cell, the idle one with the lowest stamp: with stamps 7
// (held), 9 and 8, the cell stamped 8 goes. When all are held nothing is freed and the list grows
// past kMaxCeldas.
void TCacheCeldasMPVF::Libera_Una() {
    if (celdas_.size() < size_t(kMaxCeldas)) return;
    size_t mejor = celdas_.size();
    for (size_t i = 0; i < celdas_.size(); ++i) {
        if (celdas_[i].celda->blocked_use.load() != 0) continue;
        if (mejor == celdas_.size() || celdas_[i].sello < celdas_[mejor].sello) mejor = i;
    }
    if (mejor < celdas_.size()) Elimina_Pos(mejor);
}

void TCacheCeldasMPVF::Elimina_Pos(size_t i) { celdas_.erase(celdas_.begin() + static_cast<std::ptrdiff_t>(i)); }

void TCacheCeldasMPVF::Elimina_Nivel(const TLevelVectorialFast* nivel) {
    {
        // A road shape in use is its holder's: it goes when the holder lets it go.
        TCriticalSectionKVXEntra cs(cerrojo_);
        // Walks backwards, so that erasing an entry does not shift the ones still to be visited.
        for (size_t i = trazados_.size(); i-- > 0;) {
            if (trazados_[i].nivel != nivel) continue;
            bytes_trazados_ -= trazados_[i].bytes;
            trazados_.erase(trazados_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const auto inicio = std::chrono::steady_clock::now();
    // Each pass frees the level's idle cells and looks for held ones. The lock is dropped while
    // sleeping, so other threads can go on using the cache during the wait.
    for (;;) {
        bool retenidas = false;
        {
            TCriticalSectionKVXEntra cs(cerrojo_);
            for (size_t i = celdas_.size(); i-- > 0;) {
                if (celdas_[i].nivel != nivel) continue;
                if (celdas_[i].celda->blocked_use.load() != 0) {
                    retenidas = true;
                    continue;
                }
                Elimina_Pos(i);
            }
            if (!retenidas) return;
            if (std::chrono::steady_clock::now() - inicio > std::chrono::milliseconds(kEsperaNivelMs)) {
                // Never free a cell in use: its holder keeps the memory, which is lost.
                int n = 0;
                for (size_t i = celdas_.size(); i-- > 0;) {
                    if (celdas_[i].nivel != nivel) continue;
                    celdas_[i].celda.release();
                    celdas_.erase(celdas_.begin() + static_cast<std::ptrdiff_t>(i));
                    ++n;
                }
                if (TRegistra* log = TRegistra::Comun()) {
                    DString t;
                    t << "Vector map closed while " << n << " of its cells were in use; they are left allocated";
                    log->Escribe(t.c_str());
                }
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TCacheCeldasMPVF::Destruye() {
    TCriticalSectionKVXEntra cs(cerrojo_);
    // Held cells are let go from their unique_ptr first, since clear() would destroy them under
    // their holders.
    for (TElem& e : celdas_)
        if (e.celda && e.celda->blocked_use.load() != 0) e.celda.release();
    celdas_.clear();
    trazados_.clear();
    bytes_trazados_ = 0;
}

int64_t TCacheCeldasMPVF::Memoria() {
    TCriticalSectionKVXEntra cs(cerrojo_);
    int64_t m = 0;
    for (const TElem& e : celdas_)
        if (e.celda) m += e.celda->dib.Memoria();
    return m;
}

int TCacheCeldasMPVF::Num_Celdas() {
    TCriticalSectionKVXEntra cs(cerrojo_);
    return static_cast<int>(celdas_.size());
}
