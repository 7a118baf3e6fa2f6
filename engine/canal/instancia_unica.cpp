#include "engine/canal/instancia_unica.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "engine/canal/peticiones_api.h"
#include "platform/files.h"
#include "platform/libreria.h"
#include "platform/window/ventana_ui.h"

namespace {

constexpr size_t kMaxTramasPendientes = 16;

std::mutex g_m;
plat::TServidorInstancia g_servidor;
plat::TVentanaUI* g_ventana = nullptr;
std::vector<plat::TTramaInstancia> g_pendientes;

void Anota(const char* texto) {
    RegistraComun(texto, true);
}

void Aviso_Servidor(void*, const char* texto) {
    Anota(texto);
}

// On the socket's thread, under g_m.
void Entrega(plat::TVentanaUI* v, const plat::TTramaInstancia& t) {
    switch (t.tipo) {
        case plat::TRAMA_MENSAJE:
            if (t.mensaje == WM_QUORVGPS_API)
                v->Post(t.mensaje, t.p1, t.p1 == kApiTransporte ? t.p2 : 0);
            else
                v->Post(t.mensaje, 0, 0);
            break;
        case plat::TRAMA_AL_FRENTE:
            v->Al_Frente();
            break;
        case plat::TRAMA_ABRE_FICHERO: {
            auto* ruta = new DString(t.datos.c_str());
            ruta->SetCodepage(65001);
            if (GetCodepageGlobal() != 65001) ruta->ChangeCodepage(GetCodepageGlobal());
            if (!v->Post(WM_QUORVGPS_API, kApiAbreFichero, reinterpret_cast<intptr_t>(ruta))) delete ruta;
            break;
        }
        default:
            break;
    }
}

void Recibe_Trama(void*, const plat::TTramaInstancia& t) {
    DString motivo;
    if (!Trama_Instancia_Admitida(t, motivo)) {
        DString linea = "Instance: frame dropped: ";
        linea << motivo;
        Anota(linea.c_str());
        return;
    }
    std::lock_guard<std::mutex> l(g_m);
    if (g_ventana)
        Entrega(g_ventana, t);
    else if (g_pendientes.size() < kMaxTramasPendientes)
        g_pendientes.push_back(t);
    else
        Anota("Instance: frame dropped before the main window exists");
}

bool Envia(const char* clase, const plat::TTramaInstancia& t) {
    std::string error;
    if (plat::Envia_Tramas_Instancia(clase, {t}, error)) return true;
    DString linea = "Instance: ";
    linea << error.c_str();
    Anota(linea.c_str());
    return false;
}

// The outside library delivers the file; missing, or without both entries, nothing is forwarded.
void Reenvia_Por_Port(const DString& linea) {
    // From the program folder only, never from the system's search.
    void* lib = plat::Libreria_Carga((plat::Carpeta_Programa() + "/QuorvPORT.dll").c_str());
    if (!lib) return;
    using FuncionInit = int (*)();
    using FuncionOpenFile = int (*)(const char*);
    auto init = reinterpret_cast<FuncionInit>(plat::Libreria_Funcion(lib, "QuorvGPSPort_Init"));
    auto abre = reinterpret_cast<FuncionOpenFile>(plat::Libreria_Funcion(lib, "QuorvGPSPort_OpenFile"));
    if (init && abre) {
        init();
        abre(linea.c_str());
    }
    plat::Libreria_Libera(lib);
}

}  // namespace

bool Trama_Instancia_Admitida(const plat::TTramaInstancia& t, DString& motivo) {
    switch (t.tipo) {
        case plat::TRAMA_MENSAJE:
            if (t.mensaje == WM_KVX_RELOADMENU || t.mensaje == WM_KVX_RELOADKEYS) return true;
            if (t.mensaje == WM_QUORVGPS_API &&
                (t.p1 == kApiPosiciones ||
                 (t.p1 == kApiTransporte && t.p2 >= 0 && t.p2 <= kMaxTransporteApi)))
                return true;
            motivo.Dsprintf("message %u with parameters %d, %d", t.mensaje, t.p1, t.p2);
            return false;
        case plat::TRAMA_AL_FRENTE:
            return true;
        case plat::TRAMA_ABRE_FICHERO:
            if (t.datos.empty() || t.datos[0] != '/' || t.datos.find('\0') != std::string::npos) {
                motivo = "open-file frame without an absolute path";
                return false;
            }
            return true;
        default:
            motivo.Dsprintf("unknown frame kind %u", t.tipo);
            return false;
    }
}

void Instancia_Pon_Ventana(plat::TVentanaUI* v) {
    std::lock_guard<std::mutex> l(g_m);
    g_ventana = v;
    if (!v) return;
    for (const plat::TTramaInstancia& t : g_pendientes) Entrega(v, t);
    g_pendientes.clear();
}

void Instancia_Libera() {
    g_servidor.Libera();
    std::lock_guard<std::mutex> l(g_m);
    g_ventana = nullptr;
    g_pendientes.clear();
}

std::string Clase_Instancia(const char* clase) {
    return plat::Clase_Carpeta(clase, plat::Carpeta_Programa());
}

bool Ejecuta_CmdLine(const char16_t* linea, const char* clase_ventana) {
    std::string error;
    const std::string nombre = Clase_Instancia(clase_ventana);
    const char* clase = nombre.c_str();
    const int r = g_servidor.Reserva(clase, &Recibe_Trama, &Aviso_Servidor, nullptr, error);
    if (r == plat::TServidorInstancia::RESERVA_PRIMERA) return true;
    if (r == plat::TServidorInstancia::RESERVA_ERROR) {
        // Without a socket of our own this start cannot tell; it goes on alone.
        DString aviso = "Instance: ";
        aviso << error.c_str();
        Anota(aviso.c_str());
        return true;
    }
    const DString orden(linea ? linea : u"");
    plat::TTramaInstancia t;
    t.tipo = plat::TRAMA_MENSAJE;
    if (orden == "/reloadkey") {
        t.mensaje = WM_KVX_RELOADKEYS;
        Envia(clase, t);
    } else if (orden == "/reloadmenu") {
        t.mensaje = WM_KVX_RELOADMENU;
        Envia(clase, t);
    } else if (orden != "/compileskins" && orden != "/compileSplashes") {
        Reenvia_Por_Port(orden);
    }
    t = plat::TTramaInstancia();
    t.tipo = plat::TRAMA_AL_FRENTE;
    Envia(clase, t);
    return false;
}
