// Threads, recursive locks and auto-reset events over pthreads.
#pragma once
#include <pthread.h>
#include <cstdint>
#include <memory>

namespace plat {

// Result codes of a wait, as the engine expects them.
constexpr int ESPERA_OK = 0;
constexpr int ESPERA_TIMEOUT = 258;
constexpr int ESPERA_FALLO = -1;
constexpr uint32_t ESPERA_INFINITA = 0xFFFFFFFFu;

// Scheduler priorities, 0 time-critical to 7 idle.
constexpr int PRIORIDAD_CRITICA = 0;
constexpr int PRIORIDAD_MAXIMA = 1;
constexpr int PRIORIDAD_ALTA = 2;
constexpr int PRIORIDAD_NORMAL = 3;
constexpr int PRIORIDAD_BAJA = 4;
constexpr int PRIORIDAD_MINIMA = 5;
constexpr int PRIORIDAD_INACTIVA = 7;

// Shared record of one system thread; the handle of the callers.
struct THiloSistema {
    pthread_t hilo{};
    int tid = 0;                 // kernel thread id, 0 until the thread has begun
    bool terminado = false;      // the body has returned; the kernel id may belong to another thread
    int prioridad = PRIORIDAD_NORMAL;
    void* (*proc)(void*) = nullptr;
    void* arg = nullptr;
    pthread_mutex_t mtx = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
};
using THandleHilo = std::shared_ptr<THiloSistema>;

// Creates and starts a detached thread running proc(arg). Null when the system refuses.
THandleHilo Hilo_Crea(void (*proc)(void*), void* arg, uint32_t* id_out);
// Priority on the 0..7 scale; best effort on Linux (per-thread nice value).
int Hilo_GetPrioridad(const THandleHilo& h);
bool Hilo_SetPrioridad(const THandleHilo& h, int prioridad);
int Hilo_GetPrioridadActual();
bool Hilo_SetPrioridadActual(int prioridad);

uint32_t Hilo_IdActual();
void Duerme(uint32_t ms);

// The thread that loaded the engine: the user-interface thread.
void Set_Hilo_GUI(uint32_t id);
uint32_t Get_Hilo_GUI();
bool Es_Hilo_GUI();

// Recursive lock. Constant-initialised, so global locks need no start-up order.
class TCerrojo {
public:
    constexpr TCerrojo() noexcept = default;
    ~TCerrojo() = default;
    TCerrojo(const TCerrojo&) = delete;
    TCerrojo& operator=(const TCerrojo&) = delete;
    void Entra() const { pthread_mutex_lock(&m_); }
    bool TryEntra() const { return pthread_mutex_trylock(&m_) == 0; }
    void Sale() const { pthread_mutex_unlock(&m_); }

private:
    mutable pthread_mutex_t m_ = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

// Unnamed auto-reset event, created unsignalled.
class TEvento {
public:
    TEvento();
    ~TEvento();
    TEvento(const TEvento&) = delete;
    TEvento& operator=(const TEvento&) = delete;
    void Set();
    void Reset();
    int Espera(uint32_t ms);

private:
    pthread_mutex_t m_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t c_;
    bool senal_ = false;
};

}  // namespace plat
