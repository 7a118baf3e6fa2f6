#include "engine/hooks/servicios_movil.h"

#include <atomic>

namespace {

std::atomic<FabricaFuenteTiempoReal> g_fabrica_fuente{nullptr};

std::mutex g_mtx_envio;
FabricaEnvioPosiciones g_fabrica_envio = nullptr;
IEnvioPosiciones* g_envio = nullptr;

std::atomic<ISonidosMovil*> g_sonidos{nullptr};
std::atomic<IFrasesGuia*> g_frases{nullptr};
std::atomic<FuncionDibujoCarril> g_dibujo_carril{nullptr};

}  // namespace

void Pon_Fabrica_Fuente_Tiempo_Real(FabricaFuenteTiempoReal f) {
    g_fabrica_fuente.store(f);
}

FabricaFuenteTiempoReal Fabrica_Fuente_Tiempo_Real() { return g_fabrica_fuente.load(); }

IFuenteTiempoReal* Crea_Fuente_Tiempo_Real(int tipo, TControlFlota& flota) {
    FabricaFuenteTiempoReal f = g_fabrica_fuente.load();
    return f ? f(tipo, flota) : nullptr;
}

void Pon_Fabrica_Envio_Posiciones(FabricaEnvioPosiciones f) {
    std::lock_guard<std::mutex> l(g_mtx_envio);
    g_fabrica_envio = f;
}

IEnvioPosiciones* Envio_Posiciones() {
    std::lock_guard<std::mutex> l(g_mtx_envio);
    if (!g_envio && g_fabrica_envio) g_envio = g_fabrica_envio();
    return g_envio;
}

IEnvioPosiciones* Envio_Posiciones_Existente() {
    std::lock_guard<std::mutex> l(g_mtx_envio);
    return g_envio;
}

void Libera_Envio_Posiciones() {
    IEnvioPosiciones* e;
    {
        std::lock_guard<std::mutex> l(g_mtx_envio);
        e = g_envio;
        g_envio = nullptr;
    }
    delete e;
}

void TSonidosGrabados::Ejecuta_WAV(const TStringNomFitx& fichero, int a, int b, int c) {
    (void)a;
    TSonidoPedido p;
    p.ficheros.push_back(fichero.d_str());
    p.tipo = b;
    p.prioridad = c;
    std::lock_guard<std::mutex> l(mtx_);
    if (!mudo_) pedidos_.push_back(p);
}

void TSonidosGrabados::Encola_WAVs(const Vector<TStringNomFitx>& frases, int tipo, int prioridad) {
    TSonidoPedido p;
    for (int i = 0; i < frases.Num_Elem(); ++i) p.ficheros.push_back(frases[i].d_str());
    p.tipo = tipo;
    p.prioridad = prioridad;
    std::lock_guard<std::mutex> l(mtx_);
    if (!mudo_) pedidos_.push_back(p);
}

bool TSonidosGrabados::GetSoundMute() {
    std::lock_guard<std::mutex> l(mtx_);
    return mudo_;
}

void TSonidosGrabados::SetSoundMute(bool mudo) {
    std::lock_guard<std::mutex> l(mtx_);
    mudo_ = mudo;
}

int TSonidosGrabados::GetSoundVolume() {
    std::lock_guard<std::mutex> l(mtx_);
    return volumen_;
}

void TSonidosGrabados::SetSoundVolume(int volumen) {
    std::lock_guard<std::mutex> l(mtx_);
    volumen_ = volumen;
}

std::vector<TSonidoPedido> TSonidosGrabados::Pedidos() {
    std::lock_guard<std::mutex> l(mtx_);
    return pedidos_;
}

void TSonidosGrabados::Borra() {
    std::lock_guard<std::mutex> l(mtx_);
    pedidos_.clear();
    mudo_ = false;
    volumen_ = 100;
}

TSonidosGrabados& Sonidos_Grabados() {
    static TSonidosGrabados grabados;
    return grabados;
}

void Pon_Sonidos_Movil(ISonidosMovil* s) {
    g_sonidos.store(s);
}

ISonidosMovil& Sonidos_Movil() {
    ISonidosMovil* s = g_sonidos.load();
    return s ? *s : Sonidos_Grabados();
}

ISonidosMovil* Sonidos_Movil_Instalados() {
    return g_sonidos.load();
}

void Pon_Frases_Guia(IFrasesGuia* f) {
    g_frases.store(f);
}

IFrasesGuia* Frases_Guia() {
    return g_frases.load();
}

void Pon_Dibujo_Carril(FuncionDibujoCarril f) {
    g_dibujo_carril.store(f);
}

TDibIG* Dibujo_Carril(char16_t caracter) {
    FuncionDibujoCarril f = g_dibujo_carril.load();
    return f ? f(caracter) : nullptr;
}
