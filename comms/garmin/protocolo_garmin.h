// The Garmin serial protocol: the link layer (DLE/ETX frames, ACK and NAK), the identification of
// the receiver and its capability array, the D-type record codecs, the transfers of waypoints,
// routes and tracks, and the live position (PVT stream or polled position and time). What one
// receiver announced (capabilities, product id, the PVT-started flag) lives in its port.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/temps.h"
#include "comms/gps/protocolo.h"

class TBaliza;
class TBalizas;
class TPuntVol;
class TVolGPS;
class TRuta;

constexpr uint8_t kDLE = 0x10;
constexpr uint8_t kETX = 0x03;
constexpr int kPidAck = 6;
constexpr int kPidNak = 21;
constexpr int kPidComando = 10;
// The record number the satellite packet (114) is read with.
constexpr int kTipoSatelites = 800114;

struct TPaqueteRx {
    int id = 0;
    std::string datos;
    bool operator==(const TPaqueteRx& o) const { return id == o.id && datos == o.datos; }
    DString Descripcion() const;
};

struct TPaqueteTx {
    TPaqueteTx() = default;
    TPaqueteTx(int id, std::string datos) : id(id), datos(std::move(datos)) {}
    // An id with up to two data bytes.
    TPaqueteTx(int id, int n, uint8_t b0 = 0, uint8_t b1 = 0);
    static TPaqueteTx Orden(int comando) {
        return TPaqueteTx(kPidComando, 2, static_cast<uint8_t>(comando & 0xFF),
                          static_cast<uint8_t>(comando >> 8));
    }
    static TPaqueteTx Ack(int id) { return TPaqueteTx(kPidAck, 2, static_cast<uint8_t>(id), 0); }
    int id = 0;
    std::string datos;
};

// One D-type record: its bytes and its number.
struct TRegistroGarmin {
    TRegistroGarmin() = default;
    TRegistroGarmin(int tipo, std::string bytes) : bytes(std::move(bytes)), tipo(tipo) {}
    std::string bytes;
    int tipo = 0;
};

struct TProtCaps {
    int32_t producto = -1;
    int32_t tipo_baliza = 100;
    int32_t tipo_cabecera_ruta = 201;
    int32_t tipo_enlace_ruta = -1;
    int32_t tipo_punto_track = 300;
    int32_t tipo_cabecera_track = -1;
    int32_t tipo_almanaque = -1;
    int32_t tipo_fecha = 600;
    int32_t tipo_posicion = -1;
    int32_t tipo_pvt = -1;
    int32_t enlace = 1;
    int32_t prot_comandos = -1;
    int32_t prot_balizas = -1;
    int32_t prot_rutas = 200;
    int32_t prot_tracks = -1;
    int32_t prot_almanaque = -1;
    int32_t prot_fecha = -1;
    int32_t prot_posicion = -1;
    int32_t prot_pvt = -1;
    int32_t prot_vueltas = -1;
    uint8_t vueltas = 0;
    uint8_t cursos = 0;
};

// What the protocol keeps for one connection, in its port.
struct TEstadoGarmin : TEstadoProtocolo {
    TProtCaps caps;
    int32_t producto = -1;
    uint8_t pvt_arrancado = 0;
};

// The question before a track upload (message 5702): answers 0 send nothing, 1 go ahead with the
// name text, 3 go ahead without asking. The main program installs a hook that registers the
// request on the window thread; without one the upload goes ahead under the track's own name.
using FuncionPreguntaTrack = int (*)(TContextoComm& ctx, TVolGPS& primero, DString& nombre, int opciones);
void Set_Pregunta_Envio_Track(FuncionPreguntaTrack f);

class TProtocoloGarmin : public TProtocolo {
  public:
    TProtocoloGarmin();
    ~TProtocoloGarmin() override = default;

    // The per-connection state (made on first use).
    static TEstadoGarmin& Estado(TPuertoCom& port);
    static TProtCaps& Caps(TPuertoCom& port) { return Estado(port).caps; }

    // ---- link --------------------------------------------------------------------------------------
    static std::string Monta_Trama(const TPaqueteTx& p);
    static std::string Duplica_DLE(const std::string& trama);
    static std::string Quita_DLE(const std::string& bytes);
    // True when the stuffed bytes so far form a whole frame; else the bytes still missing.
    static bool Bytes_Pendientes(uint8_t tam, const std::string& bytes, int& faltan);
    static void Lee_Trama(const std::string& trama, TPaqueteRx& p);
    static void Envia_Paquete(TPuertoCom& port, const TPaqueteTx& p, bool purga);
    static void Envia_Orden(TPuertoCom& port, const TPaqueteTx& p, bool segunda, int intentos = 1);
    static bool Recibe(TPuertoCom& port, TPaqueteRx& p, TErrorPr& error, int ms = 0);
    static void Recibe_Paquete(TPuertoCom& port, TPaqueteRx& p, int ms = -1);
    static void RecibeTrans(TPuertoCom& port, TPaqueteRx& p, const TPaqueteTx& antes);
    static void Envia_Y_Recibe(TPuertoCom& port, const TPaqueteTx& p, TPaqueteRx& r);
    static int Timeout_Setting();

    // ---- identification -------------------------------------------------------------------------
    bool Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool espera, int operacion,
                    TErrorPr& error) override;
    static void Lee_Producto(const TPaqueteRx& p, TIdentidadGPS& id);
    static void Lee_Protocolos(const TPaqueteRx& p, TProtCaps& caps, TIdentidadGPS& id);
    static void Anyade_Protocolo(TProtCaps& caps, char etiqueta, int numero);
    static void Lee_Numero_Serie(TPuertoCom& port, DString& serie);

    // ---- records ---------------------------------------------------------------------------------
    static TRegistroGarmin Nuevo_Registro(int tipo);
    static void Lee_Baliza_Garmin(const TRegistroGarmin& r, TBaliza& b);
    static void Escribe_Baliza_Garmin(TRegistroGarmin& r, const TBaliza& b);
    static void Lee_Punto_Track(const TRegistroGarmin& r, TPuntVol& p);
    static void Escribe_Punto_Track(TRegistroGarmin& r, const TPuntVol& p);
    static void Lee_Cabecera_Track(const TRegistroGarmin& r, TVolGPS& t);
    static void Escribe_Cabecera_Track(TRegistroGarmin& r, const TVolGPS& t);
    static void Lee_Cabecera_Ruta(const TRegistroGarmin& r, TRuta& ruta);
    static void Escribe_Cabecera_Ruta(TRegistroGarmin& r, const TRuta& ruta);
    static void Escribe_Enlace_Ruta(TRegistroGarmin& r);
    static void Lee_Fecha_Hora(const TRegistroGarmin& r, TTemps& t);
    static void Escribe_Fecha_Hora(TRegistroGarmin& r, const TTemps& t);
    static void Lee_Posicion(const TRegistroGarmin& r, TDatosGPSActual& d, const TPaqueteRx* p = nullptr);
    static void Lee_PVT(const TRegistroGarmin& r, TDatosGPSActual& d);
    static int Indice_Color(const TColorIG& c);
    static TColorIG Color_Indice(int i);

    // ---- transfers ---------------------------------------------------------------------------------
    // The base's slots: whole elements where the lists answer them (the caller's track vector,
    // whole waypoints and routes), else names, positions and times through the base lists.
    void Recibe_Tracks(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port, bool cabeceras,
                       int) override;
    void Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override;
    void Envia_Track(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port) override;
    void Recibe_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override;
    void Envia_Ruta(TContextoComm& ctx, IRutaGPS& ruta, TPuertoCom& port) override;
    void Recibe_Rutas(TContextoComm& ctx, IListaRutasGPS& rutas, TPuertoCom& port) override;

    void Recibe_Balizas_Garmin(TContextoComm& ctx, TBalizas& lista, TPuertoCom& port);
    void Envia_Balizas_Garmin(TContextoComm& ctx, TBalizas& lista, TPuertoCom& port);
    void Envia_Baliza_Garmin(TPuertoCom& port, const TBaliza& b, bool en_ruta);
    void Recibe_Tracks_Garmin(TContextoComm& ctx, VectorP<TVolGPS>& tracks, TPuertoCom& port, bool cabeceras);
    void Envia_Track_Garmin(TContextoComm& ctx, VectorP<TVolGPS>& tracks, TPuertoCom& port);
    void Envia_Ruta_Garmin(TContextoComm& ctx, TRuta& ruta, TPuertoCom& port);
    void Recibe_Rutas_Garmin(TContextoComm& ctx, VectorP<TRuta>& rutas, TPuertoCom& port);
    void Envia_Numero_Registros(TContextoComm& ctx, TPuertoCom& port, int n);
    void Envia_Fin_Transferencia(TPuertoCom& port, int comando);
    void Envia_Cabecera_Track(TPuertoCom& port, const TVolGPS& t);
    void Envia_Punto_Track(TPuertoCom& port, const TPuntVol& p);
    bool Lee_Baliza_Recibida(TContextoComm& ctx, TPuertoCom& port, TBaliza& b);
    bool Lee_Record_Track(TContextoComm& ctx, TPuertoCom& port, VectorP<TVolGPS>& tracks, bool cabeceras,
                          int& registros);
    int Pregunta_Envio_Track(TContextoComm& ctx, TPuertoCom& port, VectorP<TVolGPS>& tracks, DString& nombre);

    // ---- live data and answers ----------------------------------------------------------------------
    bool Pregunta_Datos_Actual(TListaDatosGPS& lista, TPuertoCom& port, int, TErrorPr&,
                               TContextoComm& ctx) override;
    void Apaga_GPS(TPuertoCom& port) override;
    void Arranca_PVT(TPuertoCom& port);
    void Lee_PVT_Fix(TContextoComm& ctx, TPuertoCom& port, TDatosGPSActual& d);
    void Lee_Posicion_Fix(TPuertoCom& port, TDatosGPSActual& d);
    void Lee_Fecha_Hora_Fix(TPuertoCom& port, TDatosGPSActual& d);
    void Envia_Baliza(TPuertoCom& port, const TBaliza& b) { Envia_Baliza_Garmin(port, b, false); }
    // The runner's single waypoint upload: a waypoint of that name at that position.
    void Envia_Baliza(TPuertoCom& port, const DString& nombre, const TPuntoCoord& p) override;
    void Pon_Hora_Receptor(TPuertoCom& port, const TTemps& t);

    int Baudios_Defecto(TPuertoCom*, int) override { return 9600; }
    void Lista_Baudios(Vector<int>& lista, int& elegido, DString&) override;
    bool Reservada_D() override { return true; }
    bool Admite_Info_GPS(TPuertoCom*, int) override { return true; }
    bool Admite_Tiempo_Real(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Tracks(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Track(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Balizas(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Balizas(TPuertoCom*, int) override { return true; }
    bool Admite_Apagar_GPS(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Rutas(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Rutas(TPuertoCom*, int) override { return true; }
    bool Reservada_C() override { return true; }
    bool Admite_Pregunta_Posicion(TPuertoCom*, int) override { return true; }
    bool Requiere_Comprobacion() override { return true; }
};

// The catalogue's maker of the Garmin protocol.
TProtocolo* Nuevo_Protocolo_Garmin();
