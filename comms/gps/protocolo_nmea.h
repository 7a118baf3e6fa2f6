// The text-stream protocols: TProtocolo_Terminal waits for the first bytes and reads lines ending
// in a terminator, keeping what follows a line in the port's receive buffer; TProtocoloNMEA reads
// NMEA 0183 sentences into the current fix, detects an NMEA receiver and writes sentences to a
// listening device. The reading state of a connection lives in its port; the counters here are
// shared by every connection.
#pragma once
#include <atomic>
#include <string>

#include "comms/gps/mensaje_nmea.h"
#include "comms/gps/protocolo.h"

// The run-time NMEA log switch (off at start): connection bytes and sentences go to the engine log.
bool Log_NMEA();
void Conmuta_Log_NMEA();

// The text of the NMEA reader's silence report, and of data that belongs to another protocol.
constexpr const char* kTextoSinMensajeNMEA = " Error receiving NMEA, no message received! ";
constexpr const char* kTextoNoNMEA = "Error: Receiving no-nmea bytes. Perhaps the GPS is using an other protocol.";
constexpr const char* kTextoSinPosicionNMEA = "No se reciben mensajes NMEA de posicion";

// The rates of the serial receivers (4800 to 115200, default 4800).
void Lista_Baudios_Serie(Vector<int>& lista, int& defecto, DString& nota);

class TProtocolo_Terminal : public TProtocolo {
  public:
    TProtocolo_Terminal(const char* nombre, int caracter_inicio, int timeout_linea, const char* codigo);

    bool ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                  TErrorPr& error) override;
    bool Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int x, TErrorPr& error,
                               TContextoComm& ctx) override;

    bool Lee_Linea(TRscombase& port, std::string& linea, int& pos_terminador, TErrorPr& error, bool informa_silencio,
                   int max_silencios, int max_bytes);
    bool Lee_Sentencia(TRscombase& port, std::string& linea, TErrorPr& error, bool segundo, bool informa_silencio,
                       int max_silencios);

    int terminador = 10;
    int timeout_linea;
    int caracter_inicio;
    std::atomic<int> lecturas{0};
    std::atomic<int> lineas{0};
};

class TProtocoloNMEA : public TProtocolo_Terminal {
  public:
    TProtocoloNMEA() : TProtocolo_Terminal("NMEA", '$', 500, "NMEA") {}

    // The next sentence ("$" to LF) of the port's buffer, reading when needed: the position of its
    // LF in the buffer, or -1 with the error.
    static int Lee_Sentencia_NMEA(TRscombase& port, std::string& sentencia, bool espera, int& estadistica,
                                  TErrorPr& error);
    // One sentence into the fix, with a connection's reading state: true when it gave a fix.
    static bool Interpreta_Sentencia(TEstadoLecturaNMEA& estado, const std::string& sentencia, TDatosGPSActual& fijo,
                                     int& sin_posicion, DString& tipo, const TConexionNMEA& conexion, TErrorPr& error);
    static void Envia_Sentencia(TPuertoCom& port, const char* tipo, const TDatosGPSActual& fijo);
    static void Envia_WPL(TPuertoCom& port, const DString& nombre, const TPuntoCoord& p);

    bool Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool saltar, int operacion,
                    TErrorPr& error) override;
    bool Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int x, TErrorPr& error,
                               TContextoComm& ctx) override;
    void Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override;
    void Envia_Track(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port) override;
    bool Envia_Punto(TPuertoCom& port, const TDatosGPSActual& fijo) override;
    void Recibe_Tracks(TContextoComm&, IListaTracksGPS&, TPuertoCom&, bool, int) override { Error_No_Implementado(); }
    void Envia_Ruta(TContextoComm&, IRutaGPS&, TPuertoCom&) override { Error_No_Implementado(); }
    void Envia_Baliza(TPuertoCom&, const DString&, const TPuntoCoord&) override { Error_No_Implementado(); }
    void Opciones_Conexion(bool& a, bool& b) override { a = b = true; }
    void Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) override;
    int Baudios_Defecto(TPuertoCom*, int) override { return -1; }
    int Max_Elementos() override { return 2147483647; }
    bool Reservada_D() override { return false; }
    bool Admite_Tiempo_Real(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Balizas(TPuertoCom*, int) override { return true; }

    // Detection attempts of every connection.
    static std::atomic<int> intentos_deteccion;
};
