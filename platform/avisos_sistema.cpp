/*
 * Keeps two lists in memory, the settings notices given and the restarts refused, behind one mutex
 * in a single shared record. The getters hand back copies, so a caller can go through them while
 * other threads add entries, and each list grows until its own function empties it.
 */
#include "platform/avisos_sistema.h"

#include <cstdio>
#include <mutex>

namespace plat {

namespace {

struct TAvisos {
    std::mutex m;
    std::vector<uint32_t> ajustes;
    std::vector<std::string> reinicios;
};

TAvisos& Avisos() {
    static TAvisos a;
    return a;
}

}  // namespace

void Aviso_Ajustes_Cambiados(uint32_t parametro) {
    TAvisos& a = Avisos();
    std::lock_guard<std::mutex> g(a.m);
    a.ajustes.push_back(parametro);
}

std::vector<uint32_t> Avisos_Ajustes_Dados() {
    TAvisos& a = Avisos();
    std::lock_guard<std::mutex> g(a.m);
    return a.ajustes;
}

void Vacia_Avisos_Ajustes() {
    TAvisos& a = Avisos();
    std::lock_guard<std::mutex> g(a.m);
    a.ajustes.clear();
}

bool Pide_Reinicio(const char* quien) {
    const std::string q = quien ? quien : "";
    {
        TAvisos& a = Avisos();
        std::lock_guard<std::mutex> g(a.m);
        a.reinicios.push_back(q);
    }
    // Written after the lock is released, so a slow standard error does not hold up the other
    // functions.
    std::fprintf(stderr, "%s: restart request refused; the host is never restarted\n", q.c_str());
    return false;
}

std::vector<std::string> Reinicios_Pedidos() {
    TAvisos& a = Avisos();
    std::lock_guard<std::mutex> g(a.m);
    return a.reinicios;
}

void Vacia_Reinicios_Pedidos() {
    TAvisos& a = Avisos();
    std::lock_guard<std::mutex> g(a.m);
    a.reinicios.clear();
}

}  // namespace plat
