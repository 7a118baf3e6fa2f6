/*
 * Runs a derived object's Run on a system thread of its own, logs what escapes from it, and maps
 * levels 0 to 5 to platform priorities. Start passes the object's address to Proc, which uses it
 * until Run has ended, so the object must live at least that long. The atomic running is written
 * by both the starting thread and the new one.
 */
#include "base/threads/thread_kvx.h"

#include "base/services/servicios.h"

TThreadKVX::TThreadKVX(const char* n) : nombre(n) {}

TThreadKVX::~TThreadKVX() = default;

void TThreadKVX::Proc(void* p) {
    TThreadKVX* t = static_cast<TThreadKVX*>(p);
    t->running.store(1);
    // Workers report their own failures inside Run; whatever still escapes is logged here,
    // so that no thread dies silently.
    try {
        t->Run();
    } catch (const char* e) {
        DString m("Exception in thread ");
        m << t->nombre << ": " << e;
        RegistraComun(m.c_str(), true);
    } catch (...) {
        DString m("Undef Exception in thread ");
        m << t->nombre;
        RegistraComun(m.c_str(), true);
    }
    t->running.store(0);
}

bool TThreadKVX::Start() {
    // Set before the thread exists, so Running is already true when Start returns, even if Proc
    // has not begun; a failed creation takes it back.
    running.store(1);
    uint32_t id = 0;
    plat::THandleHilo h = plat::Hilo_Crea(&TThreadKVX::Proc, this, &id);
    if (!h) {
        running.store(0);
        return false;
    }
    handle = h;
    thread_id = id;
    return true;
}

int TThreadKVX::Nivel_a_Prioridad(int nivel) {
    static const int kTabla[6] = {plat::PRIORIDAD_INACTIVA, plat::PRIORIDAD_MINIMA, plat::PRIORIDAD_BAJA,
                                  plat::PRIORIDAD_NORMAL,   plat::PRIORIDAD_ALTA,   plat::PRIORIDAD_MAXIMA};
    return (nivel >= 0 && nivel <= 5) ? kTabla[nivel] : -1;
}

void TThreadKVX::SetPrioridad(int nivel) {
    if (!handle) return;
    int p = Nivel_a_Prioridad(nivel);
    plat::Hilo_SetPrioridad(handle, p >= 0 ? p : plat::Hilo_GetPrioridad(handle));
}

void TThreadKVX::SetPrioridadActual(int nivel) {
    int p = Nivel_a_Prioridad(nivel);
    plat::Hilo_SetPrioridadActual(p >= 0 ? p : plat::Hilo_GetPrioridadActual());
}

int TThreadKVX::GetPrioridadSistema() const {
    return handle ? plat::Hilo_GetPrioridad(handle) : plat::PRIORIDAD_NORMAL;
}
