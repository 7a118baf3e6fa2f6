// APRS positions from the text lines of a terminal node controller: each line is one packet in the
// monitor form "SOURCE>DEST,PATH:information"; the station's position becomes the current fix.
// Read are uncompressed positions, objects, time-stamped and compressed positions, Mic-E and NMEA
// sentences carried as information. Nothing is sent and nothing is transferred.
#pragma once
#include "comms/gps/protocolo_nmea.h"

// The longest line read; longer ones give no position.
constexpr int kMaxLineaAPRS = 512;

// True when the line gave a position (into the fix). The connection's datum applies to the
// uncompressed positions; an NMEA sentence is read as the NMEA protocol reads it.
bool Lee_Linea_APRS(const char* linea, TDatosGPSActual& f, TErrorPr& error, const TConexionNMEA& conexion);

class TProtocolo_APRS : public TProtocolo_Terminal {
  public:
    // The APRS place of the catalogue has an empty short code.
    TProtocolo_APRS() : TProtocolo_Terminal("APRS", 0, 500, "") { codigo_ = ""; }

    bool ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                  TErrorPr& error) override;
    bool Identifica(TContextoComm&, TIdentidadGPS&, TPuertoCom&, bool, int, TErrorPr&) override {
        return true;
    }
    bool Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int x, TErrorPr& error,
                               TContextoComm& ctx) override;
    void Envia_Balizas(TContextoComm&, IListaBalizasGPS&, TPuertoCom&) override { Error_No_Implementado(); }
    void Recibe_Balizas(TContextoComm&, IListaBalizasGPS&, TPuertoCom&) override { Error_No_Implementado(); }
    void Envia_Ruta(TContextoComm&, IRutaGPS&, TPuertoCom&) override { Error_No_Implementado(); }
    void Recibe_Rutas(TContextoComm&, IListaRutasGPS&, TPuertoCom&) override { Error_No_Implementado(); }
    void Envia_Track(TContextoComm&, IListaTracksGPS&, TPuertoCom&) override {}
    void Apaga_GPS(TPuertoCom&) override { Error_No_Implementado(); }
    void Envia_Baliza(TPuertoCom&, const DString&, const TPuntoCoord&) override { Error_No_Implementado(); }
    int Baudios_Defecto(TPuertoCom*, int) override { return -1; }
    void Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) override;
    int Max_Elementos() override { return -1; }
    bool Reservada_D() override { return false; }
    bool Usa_Puerto_Serie() override { return true; }
    bool Aparece_En_Lista() override { return true; }
    bool Admite_Tiempo_Real(TPuertoCom*, int) override { return true; }
    bool Requiere_Comprobacion() override { return true; }
    bool Admite_USB() override { return true; }
};

// The catalogue's constructor of the protocol.
TProtocolo* Nuevo_Protocolo_APRS();
