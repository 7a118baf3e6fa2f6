/*
 * Starts detached pthreads, maps their 0..7 priorities to Linux nice values, and provides sleeping
 * and auto-reset events. Hilo_Crea hands a start packet to ProcHilo and waits until the new thread
 * has published its kernel id in the shared record. That record's mutex then guards the id, the
 * priority and the end flag, so priority changes and thread exit cannot overlap. TEvento pairs a
 * flag with a condition variable, and a successful wait clears the flag.
 */
#include "platform/threads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <ctime>

namespace plat {

namespace {

int TidActual() { return static_cast<int>(syscall(SYS_gettid)); }

// The 0..7 scale on nice values; 3 (normal) is nice 0.
constexpr int kNice[8] = {-15, -10, -5, 0, 5, 10, 15, 19};

// Heap packet for the new thread, which deletes it. Its handle keeps the record alive even if the
// caller drops its own while the detached thread runs.
struct TArranque {
    THandleHilo h;
    void (*proc)(void*);
    void* arg;
};

void* ProcHilo(void* p) {
    TArranque* a = static_cast<TArranque*>(p);
    THandleHilo h = a->h;
    void (*proc)(void*) = a->proc;
    void* arg = a->arg;
    delete a;
    pthread_mutex_lock(&h->mtx);
    h->tid = TidActual();
    pthread_cond_broadcast(&h->cond);
    pthread_mutex_unlock(&h->mtx);
    proc(arg);
    pthread_mutex_lock(&h->mtx);
    h->terminado = true;
    pthread_mutex_unlock(&h->mtx);
    return nullptr;
}

// On Linux, PRIO_PROCESS with a kernel thread id changes that one thread, not the whole process.
// Priority 5, for example, becomes nice 10.
bool AplicaNice(int tid, int prioridad) {
    if (prioridad < 0 || prioridad > 7) return false;
    // Raising above normal needs privileges; the recorded priority stands either way.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), kNice[prioridad]) == 0;
}

std::atomic<uint32_t> g_hilo_gui{0};
thread_local int t_prioridad = PRIORIDAD_NORMAL;

}  // namespace

THandleHilo Hilo_Crea(void (*proc)(void*), void* arg, uint32_t* id_out) {
    auto h = std::make_shared<THiloSistema>();
    auto* a = new TArranque{h, proc, arg};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    int r = pthread_create(&h->hilo, &attr, ProcHilo, a);
    pthread_attr_destroy(&attr);
    if (r != 0) {
        // ProcHilo never ran, so the packet is still owned here.
        delete a;
        return nullptr;
    }
    // Wait for the kernel id so that priorities can be set at once.
    pthread_mutex_lock(&h->mtx);
    while (h->tid == 0) pthread_cond_wait(&h->cond, &h->mtx);
    pthread_mutex_unlock(&h->mtx);
    if (id_out) *id_out = static_cast<uint32_t>(h->tid);
    return h;
}

int Hilo_GetPrioridad(const THandleHilo& h) {
    if (!h) return PRIORIDAD_NORMAL;
    pthread_mutex_lock(&h->mtx);
    int p = h->prioridad;
    pthread_mutex_unlock(&h->mtx);
    return p;
}

bool Hilo_SetPrioridad(const THandleHilo& h, int prioridad) {
    if (!h || prioridad < 0 || prioridad > 7) return false;
    // The nice value is applied under the record's lock, while the thread cannot have ended:
    // a kernel id is reused once its thread is gone.
    pthread_mutex_lock(&h->mtx);
    // Recorded even if the thread has ended or the system refuses the nice value; the result is
    // true in both cases.
    h->prioridad = prioridad;
    if (!h->terminado) AplicaNice(h->tid, prioridad);
    pthread_mutex_unlock(&h->mtx);
    return true;
}

int Hilo_GetPrioridadActual() { return t_prioridad; }

bool Hilo_SetPrioridadActual(int prioridad) {
    if (prioridad < 0 || prioridad > 7) return false;
    t_prioridad = prioridad;
    AplicaNice(TidActual(), prioridad);
    return true;
}

uint32_t Hilo_IdActual() { return static_cast<uint32_t>(TidActual()); }

void Duerme(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep writes the time left back into ts, so an interrupted sleep resumes rather than
    // starting over.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

void Set_Hilo_GUI(uint32_t id) { g_hilo_gui.store(id); }
uint32_t Get_Hilo_GUI() { return g_hilo_gui.load(); }
bool Es_Hilo_GUI() { return g_hilo_gui.load() == Hilo_IdActual(); }

TEvento::TEvento() {
    pthread_condattr_t ca;
    pthread_condattr_init(&ca);
    // Must be the clock Espera reads for its deadline; being monotonic, it ignores changes to the
    // wall time.
    pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
    pthread_cond_init(&c_, &ca);
    pthread_condattr_destroy(&ca);
}

TEvento::~TEvento() {
    pthread_cond_destroy(&c_);
    pthread_mutex_destroy(&m_);
}

void TEvento::Set() {
    pthread_mutex_lock(&m_);
    senal_ = true;
    pthread_cond_signal(&c_);
    pthread_mutex_unlock(&m_);
}

void TEvento::Reset() {
    pthread_mutex_lock(&m_);
    senal_ = false;
    pthread_mutex_unlock(&m_);
}

int TEvento::Espera(uint32_t ms) {
    pthread_mutex_lock(&m_);
    int r = ESPERA_OK;
    if (ms == ESPERA_INFINITA) {
        while (!senal_) pthread_cond_wait(&c_, &m_);
    } else {
        timespec fin;
        clock_gettime(CLOCK_MONOTONIC, &fin);
        fin.tv_sec += ms / 1000;
        fin.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
        // Carry into seconds, as tv_nsec must stay below one billion: 10.7 s plus 1500 ms gives 11
        // s and 1,200,000,000 ns, which becomes 12 s and 200,000,000 ns.
        if (fin.tv_nsec >= 1000000000L) {
            fin.tv_sec++;
            fin.tv_nsec -= 1000000000L;
        }
        while (!senal_) {
            int e = pthread_cond_timedwait(&c_, &m_, &fin);
            if (e == ETIMEDOUT) break;
            if (e != 0 && e != EINTR) {
                r = ESPERA_FALLO;
                break;
            }
        }
        // The flag decides, not the timeout code: a Set that lands just as the deadline passes
        // still counts as ESPERA_OK.
        if (r == ESPERA_OK && !senal_) r = ESPERA_TIMEOUT;
    }
    if (r == ESPERA_OK) senal_ = false;  // auto-reset: the signal is consumed
    pthread_mutex_unlock(&m_);
    return r;
}

}  // namespace plat
