#include "comms/gps/protocolo.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "base/services/servicios.h"

namespace {

// A request to run on the window thread. It lives while its asker or its runner holds it; whether
// it started or was given up is decided under the one lock below.
struct TPeticionVentana {
    TProtocolo::FuncionVentana funcion = nullptr;
    void* datos = nullptr;
    bool empezada = false;
    bool hecha = false;
    std::condition_variable cv;
};

std::mutex g_mtx_peticiones;
std::map<intptr_t, std::shared_ptr<TPeticionVentana>> g_peticiones;
std::atomic<intptr_t> g_siguiente_peticion{1};
std::atomic<int> g_espera_ventana{5000};

}  // namespace

void Error_No_Implementado() {
    throw TErrorPr(0, "Operation not implemented by this protocol", "");
}

TProtocolo::TProtocolo(const char* nombre, const char* codigo)
    : nombre_(nombre ? nombre : ""), codigo_(codigo && *codigo ? codigo : "XXX") {}

void TProtocolo::Texto_Recibido(DString& s) const {
    std::lock_guard<std::mutex> l(mtx_textos_);
    s = ultimo_recibido_;
}
void TProtocolo::Texto_Rechazado(DString& s) const {
    std::lock_guard<std::mutex> l(mtx_textos_);
    s = ultimo_rechazado_;
}
void TProtocolo::Pon_Texto_Recibido(const char* s) {
    std::lock_guard<std::mutex> l(mtx_textos_);
    ultimo_recibido_ = s;
}
void TProtocolo::Pon_Texto_Rechazado(const char* s) {
    std::lock_guard<std::mutex> l(mtx_textos_);
    ultimo_rechazado_ = s;
}

bool TProtocolo::Identifica(TContextoComm&, TIdentidadGPS& id, TPuertoCom&, bool, int, TErrorPr&) {
    id.producto = "!!!!";
    return true;
}

bool TProtocolo::ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                          TErrorPr& error) {
    int fallos = 0;
    for (;;) {
        TErrorPr local;
        bool ok;
        try {
            ok = Identifica(ctx, id, port, espera, operacion, local);
        } catch (const TErrorPr& e) {
            local = e;
            ok = false;
        }
        if (!ok) {
            ++fallos;
            if (fallos >= 5 || !local.Reintentable()) {
                error = local;
                return false;
            }
        } else {
            fallos = 0;
        }
        if (!id.producto.IsEmpty()) break;
        if (ctx.Cancelado() || !espera) break;
    }
    if (ctx.Cancelado()) {
        error = TErrorPr(0, Texto_Idioma("Comunicaciones", 8).c_str(), "");
        return false;
    }
    return true;
}

void TProtocolo::Set_Espera_Ventana(int ms) {
    g_espera_ventana.store(ms);
}

bool TProtocolo::Ejecuta_En_Ventana(TContextoComm& ctx, FuncionVentana f, void* datos) {
    auto p = std::make_shared<TPeticionVentana>();
    p->funcion = f;
    p->datos = datos;
    const intptr_t id = g_siguiente_peticion.fetch_add(1);
    {
        std::lock_guard<std::mutex> l(g_mtx_peticiones);
        g_peticiones[id] = p;
    }
    if (ctx.Evento) ctx.Evento->Envia(kMsgEnVentana, id, 0);
    std::unique_lock<std::mutex> l(g_mtx_peticiones);
    const bool a_tiempo = p->cv.wait_for(l, std::chrono::milliseconds(g_espera_ventana.load()), [&] { return p->hecha; });
    if (!a_tiempo && !p->empezada) {
        // Given up: the window side finds no request any more.
        g_peticiones.erase(id);
        return false;
    }
    p->cv.wait(l, [&] { return p->hecha; });
    g_peticiones.erase(id);
    return true;
}

bool TProtocolo::Atiende_En_Ventana(intptr_t id) {
    std::shared_ptr<TPeticionVentana> p;
    {
        std::lock_guard<std::mutex> l(g_mtx_peticiones);
        auto it = g_peticiones.find(id);
        if (it == g_peticiones.end()) return false;
        p = it->second;
        p->empezada = true;
    }
    if (p->funcion) p->funcion(p->datos);
    {
        std::lock_guard<std::mutex> l(g_mtx_peticiones);
        p->hecha = true;
    }
    p->cv.notify_all();
    return true;
}
