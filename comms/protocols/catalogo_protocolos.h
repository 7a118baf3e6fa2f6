// The protocol catalogue: every receiver protocol in one list, filled once at engine start-up, and
// the connection routine through which the real-time threads and the operation runner connect a
// settings slot's protocol, walking the serial ports for an automatic port choice.
#pragma once
#include <cstdint>
#include <vector>

#include "base/containers/vector_templates.h"
#include "comms/gps/protocolo_nmea.h"
#include "comms/mlr/protocolo_mlr.h"

// The receiver information of one connection: the identity the protocol fills, then the display
// name of the protocol and the settings' port number, which the connection routine writes.
struct TInfoDispositivoGPS : TIdentidadGPS {
    DString protocolo;
    int32_t puerto = 0;
};

// The NMEA protocol that also takes waypoint sentences (WPL) as positions.
class TProtocolo_Kenwood_Nmea : public TProtocoloNMEA {
  public:
    TProtocolo_Kenwood_Nmea();
    bool ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                  TErrorPr& error) override;
    bool Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int x, TErrorPr& error,
                               TContextoComm& ctx) override;
    void Opciones_Conexion(bool& a, bool& b) override {
        a = true;
        b = false;
    }
};

// The catalogue's places whose class is built elsewhere. Crea_Protocolo makes each one.
enum TClaseProtocolo {
    kClaseGarmin,
    kClaseMLR,
    kClaseMagellan,
    kClaseAPRS,
    kClaseExterno,          // a plug-in's GPS protocol
    kClaseAmigos,           // "Quorv-Friends"
    kClaseAmigosBroadcast,  // "Quorv-Broadcast"
};
// The protocol of a class (the name and short code are those of a plug-in's protocol); null for a
// value that names no class.
TProtocolo* Crea_Protocolo(TClaseProtocolo clase, const char* nombre, const char* codigo);

class TListaProtocolos : public VectorP<TProtocolo> {
  public:
    TListaProtocolos() : VectorP<TProtocolo>(20, 10, true) {}
    // The broadcast live-tracking protocol (the last entry), not owned apart from the list.
    TProtocolo* broadcast = nullptr;
};

// The engine's catalogue (made by Inicia_Protocolos, freed by Libera_Protocolos).
TListaProtocolos* Protocolos();
// Fills the catalogue and installs the settings' protocol names; the plug-ins must be loaded.
void Inicia_Protocolos();
void Libera_Protocolos();

void Crea_Lista_Protocolos(TListaProtocolos& lista);
int Busca_Protocolo(TListaProtocolos& lista, const char* nombre);
TProtocolo* GetProtocoloConexion(TListaProtocolos& lista, int slot);
TProtocolo* GetProtocoloGPS(TListaProtocolos& lista);
void Texto_Conexion(TListaProtocolos& lista, int slot, DString& texto);

bool Abre_Puerto_GPS(TListaProtocolos& lista, int baudios, int puerto, TPuertoCom& port, int baudios_ajuste,
                     TErrorPr& error, const TConfigPuerto& ajustes);
bool Conecta_Protocolo(TListaProtocolos& lista, TInformeComm& informe, TInfoDispositivoGPS& info,
                       int operacion, int slot, TPuertoCom& port, bool conecta, TErrorPr& error,
                       TConfigPuerto* ajustes);

// The settings entry of a slot (null when the configuration has none) and the saving of the
// connection settings; by default the configuration's port entries. Tests install their own.
struct TAccesoAjustesPuertos {
    TConfigPuerto* (*entrada)(int slot) = nullptr;
    void (*guarda)() = nullptr;
};
void Set_Acceso_Ajustes_Puertos(const TAccesoAjustesPuertos& a);  // nulls: the configuration's
TConfigPuerto* Ajustes_Conexion(int slot);
void Guarda_Ajustes_Puertos();

// The GPS protocols the loaded plug-ins declare, "description|code" each; by default the plug-in
// host's list.
using FuncionDescriptoresGPS = void (*)(std::vector<DString>& descriptores);
void Set_Descriptores_GPS(FuncionDescriptoresGPS f);

// The port where an automatic search of a slot last found a receiver (-1 none), kept in the settings.
int32_t Puerto_Encontrado(int slot);
void Pon_Puerto_Encontrado(int slot, int32_t puerto);
