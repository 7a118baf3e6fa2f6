// MLR receivers: "$PMLR" commands and answers, tracks and waypoints as NMEA sentences (the NMEA mode,
// TProtocolo_MLR_Nmea) or as binary blocks at 19200 or 38400 baud (TProtocoloMLR). Every block
// transfer ends with Termina, also when it fails, so that receiver and port are back at 4800 baud.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "comms/gps/protocolo_nmea.h"
#include "comms/magellan/protocolo_magellan.h"

class TBaliza;
class TPuntVol;

// The state of the binary block reader: the last header and the records of the last data block.
struct TBloqueMLR {
    enum { kInicio = 1, kDatos = 2, kFin = 3 };
    static constexpr int kTamTrack = 18;
    static constexpr int kTamBaliza = 22;

    int paquete = 0;
    char tipo = 0;  // 'T' track, 'W' waypoints, 'R' routes
    uint8_t subtipo = 0;
    int estado = 0;
    std::vector<std::string> registros;

    // Reads the next header (and what it announces); false when no header came in time. With
    // resincroniza, bytes before a 0x8B are skipped; without, they throw "Error MLR-1".
    bool Lee_Cabecera(TRscombase& port, TContextoComm& ctx, bool resincroniza);
    // Reads headers until a start header of the type and the 4 bytes after it; false when none came.
    bool Espera_Inicio(TRscombase& port, char tipo, TContextoComm& ctx);
    void Lee_Datos(TRscombase& port, const uint8_t cabecera[6]);
    // "npaq=..." for error details.
    DString Describe_Cabecera() const;
};

// Reads exactly n bytes within the block time limit (3000 ms), from the port's buffer first; the
// bytes that came, fewer on a time-out.
std::string Lee_Bytes_MLR(TRscombase& port, size_t n);

class TProtocolo_MLR_Nmea : public TProtocoloNMEA {
  public:
    TProtocolo_MLR_Nmea();

    bool Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool espera, int operacion,
                    TErrorPr& error) override;
    void Recibe_Tracks(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port, bool, int) override {
        Recibe_Tracks_Nmea(ctx, tracks, port);
    }
    void Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override {
        Envia_Balizas_Nmea(ctx, balizas, port);
    }
    void Recibe_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override {
        Recibe_Balizas_Nmea(balizas, ctx, port);
    }
    void Envia_Ruta(TContextoComm& ctx, IRutaGPS& ruta, TPuertoCom& port) override;
    void Recibe_Rutas(TContextoComm&, IListaRutasGPS&, TPuertoCom&) override {}
    void Opciones_Conexion(bool& a, bool& b) override {
        a = true;
        b = false;
    }
    int Baudios_Defecto(TPuertoCom*, int) override { return 4800; }
    void Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) override;
    bool Texto_Tipo_Datos(TPuertoCom*, int operacion, DString& texto) override;
    bool Texto_Tipo_Datos2(TPuertoCom*, int operacion, DString& texto) override;
    bool Admite_Tiempo_Real(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Tracks(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Track(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Balizas(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Balizas(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Rutas(TPuertoCom*, int) override { return true; }
    virtual int Num_Puntos_Track(TPuertoCom*, int) { return 8000; }

    // Back to 4800 baud and the end-of-transfer command; the receive buffer emptied.
    static void Termina(TPuertoCom& port);
    // The MLR-style WPL sentence of the waypoint, then a 500 ms pause.
    static void Envia_WPL(TPuertoCom& port, const TBaliza& b);

  protected:
    void Recibe_Tracks_Nmea(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port);
    void Recibe_Balizas_Nmea(IListaBalizasGPS& balizas, TContextoComm& ctx, TPuertoCom& port);
    void Envia_Balizas_Nmea(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port);
};

class TProtocoloMLR : public TProtocolo_MLR_Nmea {
  public:
    TProtocoloMLR();

    void Recibe_Tracks(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port, bool,
                       int indice) override;
    void Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override;
    void Recibe_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override;
    void Recibe_Rutas(TContextoComm& ctx, IListaRutasGPS& rutas, TPuertoCom& port) override;
    void Apaga_GPS(TPuertoCom&) override { Error_No_Implementado(); }
    void Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) override;
    bool Admite_Info_GPS(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Rutas(TPuertoCom*, int) override { return true; }
    // Binary waypoints only from the SP24XC.
    bool Admite_Recibir_Balizas(TPuertoCom* port, int) override;
    bool Reservada_D() override { return true; }
    static void Ajusta_Baudios(int& baudios);

    // One 18-byte track record into the point: its number out.
    static void Lee_Punto_Track(const std::string& registro, TPuntVol& p, int& numero);
    // One 22-byte waypoint record.
    static void Lee_Baliza(const std::string& registro, TBaliza& b);
    // The waypoints downloaded again and compared with the sent ones by name and position.
    void Verifica_Balizas(TContextoComm& ctx, IListaBalizasGPS& enviadas, TPuertoCom& port);
};

// The track name of the receiver whose log runs 13 s late.
constexpr const char* kTrackRetrasadoMLR = "MLR  SP24XC 2.70  VL1  21/01/02   VOL LIBRE";

// The catalogue's constructors of the two protocols.
TProtocolo* Nuevo_Protocolo_MLR();
TProtocolo* Nuevo_Protocolo_MLR_Nmea();
