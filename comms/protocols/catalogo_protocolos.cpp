#include "comms/protocols/catalogo_protocolos.h"

#include <atomic>
#include <mutex>

#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "base/monitors/monitor_proc.h"
#include "comms/aprs/protocolo_aprs.h"
#include "comms/garmin/protocolo_garmin.h"
#include "comms/gps/protocolo_sirf.h"
#include "comms/magellan/protocolo_magellan.h"
#include "comms/online/protocolo_jhw.h"
#include "comms/protocols/protocolo_externo.h"
#include "comms/protocols/protocolo_global.h"
#include "comms/threads/puertos_serie.h"
#include "maps/plugins/lista_plugins.h"
#include "settings/config/config.h"

namespace {

TListaProtocolos* g_protocolos = nullptr;

// ASCII comparison without regard to case (names are ASCII; no locale).
bool Igual_Sin_Caso(const char* a, const char* b) {
    const auto baja = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a && *b; ++a, ++b)
        if (baja(*a) != baja(*b)) return false;
    return *a == *b;
}

TConfigPuerto* Entrada_Config(int slot) {
    TConfig* c = Config();
    if (!c || slot < 0 || slot >= c->Puertos.Num_Entradas()) return nullptr;
    return &c->Puertos.Puerto(slot);
}
void Guarda_Config() {
    if (TConfig* c = Config()) c->Puertos.Guarda();
}
std::mutex g_mtx_acceso;
TAccesoAjustesPuertos g_acceso;

void Descriptores_Host(std::vector<DString>& d) {
    if (const TListaMapasPlugIn* l = ListaPlugIns()) l->Lista_Protocolos_GPS(d);
}
std::atomic<FuncionDescriptoresGPS> g_descriptores{nullptr};

DString Nombre_En_Catalogo(int indice) {
    DString n;
    if (g_protocolos && g_protocolos->Hay_Elem(indice)) g_protocolos->Elem(indice)->Nombre(n);
    return n;
}

// The next port of an automatic search, with its status text; false (the error set) when the
// search is exhausted or cancelled.
bool Siguiente_Puerto(TListaProtocolos&, TInformeComm& informe, TPuertoCom& port, int32_t& actual,
                      TErrorPr& error, TProtocolo* protocolo) {
    actual = Siguiente_Puerto_Serie(Puertos_Serie(), actual);
    if (actual < 0) {
        error = TErrorPr(0, Texto_Idioma(SECCION_COMUNICACIONES, 63).c_str(), "");
        return false;
    }
    port.Cierra();
    DString com("COM");
    com << (actual + 1);
    const DString t = Formatea_Texto(Texto_Idioma(SECCION_COMUNICACIONES, 12).c_str(), {com});
    Pon_Texto_Estado_Comm(t.c_str());
    informe.Mensaje_Estado(t.c_str());
    if (informe.Cancelado()) {
        protocolo->Desconecta();
        error = TErrorPr(0, Texto_Idioma(SECCION_COMUNICACIONES, 8).c_str(), "");
        return false;
    }
    return true;
}

}  // namespace

// ---- Protocols of the catalogue -------------------------------------------------------------------

TProtocolo_Kenwood_Nmea::TProtocolo_Kenwood_Nmea() {
    nombre_ = "Kenwood nmea";
}

bool TProtocolo_Kenwood_Nmea::ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion,
                                       bool espera, TErrorPr& error) {
    port.estado_nmea.posicion_wpl = true;
    return TProtocoloNMEA::ConectaP(ctx, port, id, operacion, espera, error);
}

bool TProtocolo_Kenwood_Nmea::Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int x,
                                                    TErrorPr& error, TContextoComm& ctx) {
    port.estado_nmea.posicion_wpl = true;
    return TProtocoloNMEA::Pregunta_Datos_Actual(l, port, x, error, ctx);
}

TProtocolo* Crea_Protocolo(TClaseProtocolo clase, const char* nombre, const char* codigo) {
    switch (clase) {
        case kClaseGarmin:
            return Nuevo_Protocolo_Garmin();
        case kClaseMagellan:
            return Nuevo_Protocolo_Magellan();
        case kClaseAPRS:
            return Nuevo_Protocolo_APRS();
        case kClaseMLR:
            return Nuevo_Protocolo_MLR();
        case kClaseExterno: {
            DString d(nombre);
            d << "|" << (codigo ? codigo : "");
            return new TProtocolo_Externo(d.c_str());
        }
        case kClaseAmigos:
            return new TProtocolo_JHW();
        case kClaseAmigosBroadcast:
            return new TProtocolo_JHW_Broadcast();
    }
    return nullptr;
}

// ---- The catalogue ------------------------------------------------------------------------------------

TListaProtocolos* Protocolos() {
    return g_protocolos;
}

void Inicia_Protocolos() {
    if (!g_protocolos) g_protocolos = new TListaProtocolos();
    Crea_Lista_Protocolos(*g_protocolos);
    Set_Nombre_Protocolo(Nombre_En_Catalogo);
}

void Libera_Protocolos() {
    Set_Nombre_Protocolo(nullptr);
    delete g_protocolos;
    g_protocolos = nullptr;
}

void Set_Acceso_Ajustes_Puertos(const TAccesoAjustesPuertos& a) {
    std::lock_guard<std::mutex> l(g_mtx_acceso);
    g_acceso = a;
}

void Guarda_Ajustes_Puertos() {
    std::lock_guard<std::mutex> l(g_mtx_acceso);
    (g_acceso.guarda ? g_acceso.guarda : Guarda_Config)();
}

TConfigPuerto* Ajustes_Conexion(int slot) {
    std::lock_guard<std::mutex> l(g_mtx_acceso);
    return (g_acceso.entrada ? g_acceso.entrada : Entrada_Config)(slot);
}

void Set_Descriptores_GPS(FuncionDescriptoresGPS f) {
    g_descriptores.store(f);
}

int32_t Puerto_Encontrado(int slot) {
    DString clave("Puerto_Encontrado_");
    clave << slot;
    return Config_LeeInt("Com", clave.c_str(), -1);
}

void Pon_Puerto_Encontrado(int slot, int32_t puerto) {
    DString clave("Puerto_Encontrado_");
    clave << slot;
    Config_EscribeInt("Com", clave.c_str(), puerto);
}

void Crea_Lista_Protocolos(TListaProtocolos& lista) {
    if (lista.Num_Elem() > 0) return;
    lista.Inserta(new TProtocoloGlobal());
    lista.Inserta(Crea_Protocolo(kClaseGarmin, "Garmin", "GAR"));
    lista.Inserta(Crea_Protocolo(kClaseMLR, "MLR", "MLR"));
    lista.Inserta(Crea_Protocolo(kClaseMagellan, "Magellan", "MAG"));
    lista.Inserta(new TProtocoloNMEA());
    lista.Inserta(new TProtocolo_Sirf());
    lista.Inserta(Crea_Protocolo(kClaseAPRS, "APRS", ""));
    lista.Inserta(new TProtocolo_MLR_Nmea());
    lista.Inserta(new TProtocolo_Kenwood_Nmea());
    std::vector<DString> descriptores;
    FuncionDescriptoresGPS f = g_descriptores.load();
    (f ? f : Descriptores_Host)(descriptores);
    for (const DString& d : descriptores) lista.Inserta(new TProtocolo_Externo(d.c_str()));
    lista.Inserta(Crea_Protocolo(kClaseAmigos, "Quorv-Friends", "Friends"));
    lista.broadcast = Crea_Protocolo(kClaseAmigosBroadcast, "Quorv-Broadcast", "Brod");
    lista.Inserta(lista.broadcast);
}

int Busca_Protocolo(TListaProtocolos& lista, const char* nombre) {
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        DString n;
        lista.Elem(i)->Nombre(n);
        if (Igual_Sin_Caso(n.c_str(), nombre ? nombre : "")) return i;
    }
    return -1;
}

TProtocolo* GetProtocoloConexion(TListaProtocolos& lista, int slot) {
    int indice = 0;
    if (const TConfigPuerto* e = Ajustes_Conexion(slot))
        indice = e->nombre_protocolo.IsEmpty() ? e->protocolo
                                               : Busca_Protocolo(lista, e->nombre_protocolo.c_str());
    if (lista.Hay_Elem(indice)) return lista.Elem(indice);
    return lista.Hay_Elem(0) ? lista.Elem(0) : nullptr;
}

TProtocolo* GetProtocoloGPS(TListaProtocolos& lista) {
    return GetProtocoloConexion(lista, 0);
}

void Texto_Conexion(TListaProtocolos& lista, int slot, DString& texto) {
    texto = "";
    TConfigPuerto* e = Ajustes_Conexion(slot);
    if (!e) return;
    e->Descripcion(texto);
    TProtocolo* p = GetProtocoloConexion(lista, slot);
    if (!p) return;
    Vector<int> baudios;
    int defecto = 0;
    DString nota;
    p->Lista_Baudios(baudios, defecto, nota);
    if (baudios.Num_Elem() <= 1) return;
    int b = e->baudios;
    if (b < 1) b = p->Baudios_Defecto(nullptr, 0);
    if (b >= 1) texto << ' ' << b;
}

bool Abre_Puerto_GPS(TListaProtocolos&, int baudios, int puerto, TPuertoCom& port, int baudios_ajuste,
                     TErrorPr& error, const TConfigPuerto& ajustes) {
    const auto falla = [&](const char* detalle) {
        DString m = Formatea_Texto(Texto_Idioma(SECCION_COMUNICACIONES, 5).c_str(), {puerto + 1});
        if (detalle && *detalle) m << " (" << detalle << ")";
        error = TErrorPr(1, m.c_str(), "");
    };
    try {
        if (port.Conecta(baudios, puerto, baudios_ajuste, error, ajustes)) return true;
        falla(nullptr);
        return false;
    } catch (const TErrorPr& e) {
        falla(e.Texto.c_str());
        throw error;
    }
}

bool Conecta_Protocolo(TListaProtocolos& lista, TInformeComm& informe, TInfoDispositivoGPS& info,
                       int operacion, int slot, TPuertoCom& port, bool conecta, TErrorPr& error,
                       TConfigPuerto* ajustes) {
    TConfigPuerto propia(nullptr);
    TConfigPuerto* e = ajustes ? ajustes : Ajustes_Conexion(slot);
    if (!e) e = &propia;
    TProtocolo* protocolo = GetProtocoloConexion(lista, slot);
    if (!protocolo) {
        error = TErrorPr(0, "NOP", "");
        return false;
    }
    int32_t actual = e->puerto;
    int baudios = protocolo->Baudios_Defecto(&port, operacion);
    bool acepta_sin_identificar = true;
    const bool automatico = e->puerto == kPuertoTextoIdioma;
    if (automatico) {
        Actualiza_Puertos_Serie(Puertos_Serie());
        const int32_t encontrado = ajustes ? e->puerto_trabajo : Puerto_Encontrado(slot);
        actual = Puerto_Serie_Valido(Puertos_Serie(), encontrado);
        if (encontrado >= 0 && actual == encontrado) acepta_sin_identificar = false;
        conecta = true;
    }
    for (;;) {
        try {
            if (baudios == -1) baudios = e->baudios == -1 ? 4800 : e->baudios;
            if (actual == kPuertoUSB && !protocolo->Admite_USB()) {
                error = TErrorPr(
                    0, "This protocol does not admit USB connections. Try a serial COM port connection.", "");
                protocolo->Desconecta();
                return false;
            }
            bool abierto;
            if (protocolo->Usa_Puerto_Serie()) {
                abierto = Abre_Puerto_GPS(lista, baudios, actual, port, e->baudios, error, *e);
            } else {
                port.indice_pedido = e->puerto;
                abierto = true;
            }
            if (abierto) {
                if (!conecta) {
                    protocolo->Nombre(info.protocolo);
                    info.puerto = e->puerto;
                    return true;
                }
                if (protocolo->ConectaP(informe, port, info, operacion, acepta_sin_identificar, error) &&
                    (!info.producto.IsEmpty() || acepta_sin_identificar)) {
                    port.identidad = info.producto;
                    if (automatico) {
                        e->puerto_trabajo = actual;
                        Pon_Puerto_Encontrado(slot, actual);
                        Guarda_Ajustes_Puertos();
                    }
                    protocolo->Nombre(info.protocolo);
                    info.puerto = e->puerto;
                    return true;
                }
            }
            protocolo->Desconecta();
            if (!automatico) return false;
        } catch (...) {
            protocolo->Desconecta();
            if (!automatico || informe.Cancelado()) throw;
        }
        if (!Siguiente_Puerto(lista, informe, port, actual, error, protocolo)) return false;
    }
}
