/*
 * Guards elements with two counters kept in each element, nblw for writers and nblr for readers. A
 * guard's constructor polls while a conflicting block of another thread stands, then raises one
 * counter and records the element and thread in a shared table; its destructor undoes both. The
 * table says whose block came first, which lets a thread nest its own blocks without waiting.
 * Constructor and destructor touch counters and table only while holding g_lock, which is let go
 * around each sleep.
 */
#include "elements/model/bloqueo_elemento.h"

#include <vector>

#include "base/logs/registra.h"
#include "base/services/servicios.h"
#include "base/threads/critical_section.h"
#include "elements/model/elemento_gps.h"
#include "platform/threads.h"

namespace {

// One row per recorded block, so a thread that nests two guards on an element has two rows. A null
// elemento marks a free slot.
struct THolder {
    const TElementoGPS* elemento = nullptr;
    uint32_t hilo = 0;
};

constexpr int kRondasDefecto = 1000;
constexpr uint32_t kMsDefecto = 10;

// Constant-initialised: usable before and after the subsystem's start.
TCriticalSectionKVX g_lock;
// Grows as needed; entries below the count may be free, those from the count up are never read.
std::vector<THolder>* g_holders = nullptr;
int g_cuenta = 0;
int g_rondas = kRondasDefecto;
uint32_t g_ms = kMsDefecto;
void (*g_duerme)(uint32_t) = nullptr;

// Created at first use and not synchronised by itself: callers must already hold g_lock.
std::vector<THolder>& Holders() {
    if (!g_holders) g_holders = new std::vector<THolder>();
    return *g_holders;
}

// The thread of the first recorded entry of the element; 0 when none.
uint32_t Propietario(const TElementoGPS* e) {
    std::vector<THolder>& h = Holders();
    for (int i = 0; i < g_cuenta; ++i)
        if (h[static_cast<size_t>(i)].elemento == e) return h[static_cast<size_t>(i)].hilo;
    return 0;
}

void Anota_Holder(const TElementoGPS* e, uint32_t hilo) {
    std::vector<THolder>& h = Holders();
    for (int i = 0; i < g_cuenta; ++i) {
        // Fill the lowest hole first, so that free slots in the middle do not make the table grow.
        if (!h[static_cast<size_t>(i)].elemento) {
            h[static_cast<size_t>(i)] = {e, hilo};
            return;
        }
    }
    // Quita_Holder lowers the count without shrinking the vector, so there may still be room from
    // an earlier peak; push only when there is none.
    if (static_cast<size_t>(g_cuenta) == h.size()) h.push_back({});
    h[static_cast<size_t>(g_cuenta++)] = {e, hilo};
}

void Quita_Holder(const TElementoGPS* e, uint32_t hilo) {
    std::vector<THolder>& h = Holders();
    int quitar = -1;
    // The entry of this thread first, so that another thread's entry keeps its place as owner.
    for (int i = 0; i < g_cuenta && quitar < 0; ++i)
        if (h[static_cast<size_t>(i)].elemento == e && h[static_cast<size_t>(i)].hilo == hilo) quitar = i;
    for (int i = 0; i < g_cuenta && quitar < 0; ++i)
        if (h[static_cast<size_t>(i)].elemento == e) quitar = i;
    // Clearing leaves a hole and the loop below drops the free tail. With rows A, free, B and a
    // count of 3, removing B brings the count down to 1.
    if (quitar >= 0) h[static_cast<size_t>(quitar)] = {};
    while (g_cuenta > 0 && !h[static_cast<size_t>(g_cuenta - 1)].elemento) --g_cuenta;
}

void Duerme(uint32_t ms) {
    if (g_duerme)
        g_duerme(ms);
    else
        plat::Duerme(ms);
}

void Escribe_Log(const DString& linea) {
    if (TRegistraGPS* r = RegistroGPS())
        r->Escribe(linea.c_str(), true);
    else
        RegistraComun(linea.c_str(), true);
}

}  // namespace

bool TElementoGPS::Blockeado() const {
    // Both counters are read under one lock, so the answer cannot mix two moments of a guard's
    // change.
    TCriticalSectionKVXEntra l(g_lock);
    return nblw != 0 || nblr != 0;
}

uint8_t TElementoGPS::Bloqueos_Escritura() const {
    TCriticalSectionKVXEntra l(g_lock);
    return nblw;
}

uint8_t TElementoGPS::Bloqueos_Lectura() const {
    TCriticalSectionKVXEntra l(g_lock);
    return nblr;
}

TThreadBlockElem::TThreadBlockElem(TElementoGPS* e, bool escritor, const char* etiqueta)
    : elemento_(e), escritor_(escritor), hilo_(0) {
    // elemento_ stays null, which the destructor tests before it touches anything.
    if (!e) return;
    hilo_ = plat::Hilo_IdActual();
    g_lock.Entra();
    if (escritor) {
        if (e->nblw || e->nblr) {
            const uint32_t p = Propietario(e);
            // No recorded owner, or this very thread, means no wait: a nested block would
            // otherwise wait for itself.
            if (p != 0 && p != hilo_) {
                // The owner is looked up once; from here only the counters are watched. By default
                // 1000 rounds of 10 ms give about 10 seconds. With 0 rounds the block is broken at
                // once.
                for (int i = 0; i < g_rondas && (e->nblw || e->nblr); ++i) {
                    // The lock must be free during the sleep, or the holder's destructor could
                    // never lower its counter.
                    g_lock.Sale();
                    Duerme(g_ms);
                    g_lock.Entra();
                }
                if (e->nblw || e->nblr) {
                    DString l("Block error W in TThreadBlockElem");
                    l << " nblw=" << static_cast<int>(e->nblw) << " nblr=" << static_cast<int>(e->nblr)
                      << " typ=" << static_cast<int>(e->tipo) << " deb=" << (etiqueta ? etiqueta : "");
                    Escribe_Log(l);
                    e->nblw = 0;
                    e->nblr = 0;
                }
            }
        }
    } else if (e->nblw) {
        // Only nblw matters to a reader, since other readers do not stop it.
        const uint32_t p = Propietario(e);
        if (p != 0 && p != hilo_) {
            for (int i = 0; i < g_rondas && e->nblw; ++i) {
                g_lock.Sale();
                Duerme(g_ms);
                g_lock.Entra();
            }
            if (e->nblw) {
                DString l("Block R error in TThreadBlockElem");
                l << " nblw=" << static_cast<int>(e->nblw) << " nblr=" << static_cast<int>(e->nblr) << "\r\n"
                  << " typ=" << static_cast<int>(e->tipo) << " deb=" << (etiqueta ? etiqueta : "");
                Escribe_Log(l);
                // Only the writer count is broken; the readers counted in nblr keep their blocks.
                e->nblw = 0;
            }
        }
    }
    // The 8-bit counters saturate rather than wrap round to "free".
    uint8_t& c = escritor ? e->nblw : e->nblr;
    if (c < 255) ++c;
    Anota_Holder(e, hilo_);
    g_lock.Sale();
}

TThreadBlockElem::~TThreadBlockElem() {
    if (!elemento_) return;
    TCriticalSectionKVXEntra l(g_lock);
    uint8_t& c = escritor_ ? elemento_->nblw : elemento_->nblr;
    // A waiter may have zeroed the counter while this guard was alive; the test keeps it from
    // wrapping from 0 to 255.
    if (c > 0) --c;
    Quita_Holder(elemento_, hilo_);
}

void TThreadBlockElem::Set_Espera(int rondas, uint32_t ms, void (*duerme)(uint32_t)) {
    TCriticalSectionKVXEntra l(g_lock);
    // A negative count becomes 0, which means no waiting at all.
    g_rondas = rondas < 0 ? 0 : rondas;
    g_ms = ms;
    g_duerme = duerme;
}

void TThreadBlockElem::Reinicia() {
    TCriticalSectionKVXEntra l(g_lock);
    // Only the table goes; counters inside elements keep their values. The vector is created again
    // at the next use.
    delete g_holders;
    g_holders = nullptr;
    g_cuenta = 0;
    g_rondas = kRondasDefecto;
    g_ms = kMsDefecto;
    g_duerme = nullptr;
}

int TThreadBlockElem::Num_Holders() {
    TCriticalSectionKVXEntra l(g_lock);
    int n = 0;
    std::vector<THolder>& h = Holders();
    for (int i = 0; i < g_cuenta; ++i)
        if (h[static_cast<size_t>(i)].elemento) ++n;
    return n;
}

int TThreadBlockElem::Cuenta_Holders() {
    TCriticalSectionKVXEntra l(g_lock);
    // Free slots below the last used row are counted too, unlike in Num_Holders.
    return g_cuenta;
}
