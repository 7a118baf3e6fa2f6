// The SiRF binary protocol: listens only (the receiver must already speak binary), takes position
// and time from message 2 (measured navigation data) and the satellites from message 4 (measured
// tracker data).
#pragma once
#include <cstdint>
#include <string>

#include "comms/gps/protocolo.h"

struct TPaqueteSirf {
    uint16_t longitud = 0;
    std::string datos;  // payload; the first byte is the message id
    int Id() const { return datos.empty() ? -1 : static_cast<uint8_t>(datos[0]); }
};

class TProtocolo_Sirf : public TProtocolo {
  public:
    TProtocolo_Sirf() : TProtocolo("Sirf", "Sirf") {}

    bool ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                  TErrorPr& error) override;
    bool Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool saltar, int operacion,
                    TErrorPr& error) override;
    bool Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int x, TErrorPr& error,
                               TContextoComm& ctx) override;
    void Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) override;
    int Baudios_Defecto(TPuertoCom*, int) override { return -1; }
    bool Admite_Tiempo_Real(TPuertoCom*, int) override { return true; }
    bool Reservada_D() override { return true; }

    // One packet from the port (bytes left over stay in its receive buffer). A frame with a wrong
    // checksum is taken, and logged.
    static bool Lee_Paquete(TRscombase& port, TPaqueteSirf& paquete, TErrorPr& error);
    // Message 2 into the current fix of the list.
    static bool Lee_Navegacion(const TPaqueteSirf& paquete, TListaDatosGPS& l);
    // Message 4 into the satellite text of the current fix.
    static bool Satelites_Texto(const TPaqueteSirf& paquete, TListaDatosGPS& l);
    // The checksum a frame should carry: the 15-bit sum of the payload bytes.
    static uint16_t Suma_Control(const std::string& datos);
};
