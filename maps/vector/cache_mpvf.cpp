#include "maps/vector/cache_mpvf.h"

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

TCeldaMPVF* Celda_MPVF(const TBlockerCelda& b) { return static_cast<TCeldaMPVF*>(b.Uso()); }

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
    if (fila < 0 || columna < 0 || fila >= nivel.filas || columna >= nivel.columnas) return nullptr;
    TCriticalSectionKVXEntra archivo(mapa.Fichero().cerrojo);
    // Another thread may have read it while this one waited for the file.
    if (TCeldaMPVF* c = Busca(&nivel, fila, columna, b)) return c;
    {
        TCriticalSectionKVXEntra cs(cerrojo_);
        Libera_Una();
    }
    lecturas_.fetch_add(1);
    auto c = std::make_unique<TCeldaMPVF>(&nivel, nivel.numero, columna, fila);
    if (!mapa.Carga_Celda(c->dib, nivel, fila, columna)) return nullptr;
    if (!mapa.contenido_3d.load() && !c->dib.atributos3d.empty()) mapa.contenido_3d = true;
    TCriticalSectionKVXEntra cs(cerrojo_);
    TCeldaMPVF* r = c.get();
    b.Block_Uso(r);
    Anyade(std::move(c));
    return r;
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
    const auto inicio = std::chrono::steady_clock::now();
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
    for (TElem& e : celdas_)
        if (e.celda && e.celda->blocked_use.load() != 0) e.celda.release();
    celdas_.clear();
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
