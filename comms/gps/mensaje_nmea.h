// One NMEA 0183 sentence being read or built: its words, its checksum, the word operations for
// positions and times, the position writers and the readers of every sentence type.
//
// Grammar: a sentence starts at the first "$"; its text runs to the first CR, LF or the end; the
// body is that text up to a "*"; the words are separated by "," (empty words count). An optional
// checksum "*HH" is the XOR of every byte between "$" and "*". The type is the address word
// without its two-letter talker when the word is longer than three characters.
#pragma once
#include <cstdint>
#include <string>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include <vector>

#include "comms/gps/datos_gps.h"
#include "comms/gps/error_pr.h"

class TConfigPuerto;
class TTemps;

// The NMEA settings (section "TiempoReal") as the readers use them.
struct TAjustesNMEA {
    int min_satelites = 0;         // "MINSatellitesPosition"
    bool usa_checksum = true;      // "Use_Checksum_NMEA"
    DString comanda;               // "Comanda_NMEA_MovingMap": "", "GGA", "RMC" or "GLL"
    // From the settings store.
    static TAjustesNMEA Lee_Config();
    bool Preferido(const char* tipo) const { return comanda.IsEmpty() || comanda == tipo; }
};

// What a connection's settings tell the readers.
struct TConexionNMEA {
    int datum = 0;                 // of the receiver's positions
    double offset_altura = 0.0;    // metres added to GGA altitudes
    bool corrige_geoide = true;
    TAjustesNMEA ajustes;
    TConexionNMEA() = default;
    explicit TConexionNMEA(const TConfigPuerto& c);
};

// Pressure altitude of the standard atmosphere, hectopascals to metres (-300 to 9999).
double Altitud_Presion(double hpa);

// The failure of a sentence whose checksum part is malformed, or, where a transfer needs it, missing
// or wrong.
constexpr const char* kTextoChecksumNMEA = "Error in NMEA message in checksum section";

class TMensajeNMEA {
  public:
    TMensajeNMEA() = default;
    // A sentence to build: its first word is "GP" and the type.
    explicit TMensajeNMEA(const char* tipo);
    TMensajeNMEA(const TMensajeNMEA&) = delete;
    TMensajeNMEA& operator=(const TMensajeNMEA&) = delete;

    bool Lee(const char* texto, TErrorPr& error);
    bool Lee(const char* texto, int longitud, TErrorPr& error);
    static int Calcula_Checksum(const char* bytes, int longitud);
    void Genera(DString& salida) const;

    // Output words.
    void Anyade_Palabra(const char* texto);
    DString& Nueva_Palabra();
    int Num_Palabras_Salida() const { return salida_.Num_Elem(); }

    // Words of the sentence read.
    int Num_Palabras() const { return static_cast<int>(palabras_.size()); }
    CDString Palabra(int i) const {
        return i >= 0 && i < Num_Palabras() ? CDString(palabras_[static_cast<size_t>(i)]) : CDString("");
    }
    double Num(int i) const;
    int Ent(int i) const;

    static bool Lee_Coordenada(const char* palabra, const char* hemisferio, double& grados);
    static bool Lee_Posicion(TPuntoCoord& p, const char* lat, const char* ns, const char* lon, const char* ew,
                             int datum);
    static void Lee_Hora(TTemps& t, const char* hora, const char* fecha);
    // A two-digit year in full, within 80 years before and 20 after the device clock's year.
    static int Siglo_Anyo(int anyo);
    static double Lee_Altitud_GGAM(const char* alt, const char* unidad, const char* geoide, const char* unidad_g);
    static void Escribe_Grados(double grados, DString& numero, DString& hemisferio, bool latitud, int decimales);
    static void Escribe_Posicion(const TPuntoCoord& p, DString& lat, DString& ns, DString& lon, DString& ew,
                                 int datum, int decimales);
    static void Escribe_Hora(const TTemps& t, DString& salida);

    // The output words of a position sentence ("RMC", "GGA" or "GGAM") for a fix.
    void Genera_Posicion(const char* tipo, const TDatosGPSActual& fijo, int decimales);
    // A waypoint sentence GPWPL.
    void Genera_WPL(const TPuntoCoord& p, const char* nombre, int decimales);

    // Readers of the sentence last read.
    bool Lee_GGA(TDatosGPSActual& f, const TConexionNMEA& c);
    bool Lee_RMC(TDatosGPSActual& f, const TConexionNMEA& c);
    bool Lee_GLL(TDatosGPSActual& f, const TConexionNMEA& c);
    bool Lee_GGAM(TDatosGPSActual& f, const TConexionNMEA& c);
    bool Lee_WPL(TPuntoCoord& p, DString& nombre, const TConexionNMEA& c);
    void Lee_WPL_DatosGPS(TDatosGPSActual& f, const TConexionNMEA& c);
    bool Lee_DBT(double& profundidad);
    bool Lee_VTG(float& velocidad, float& rumbo);
    bool Lee_Viento(float& velocidad, float& angulo);
    bool Lee_MTW(float& temperatura);
    bool Lee_VHW(float& velocidad);
    bool Lee_HDT(float& rumbo);
    bool Lee_D(TDatosGPSActual& f);
    bool Lee_d(TDatosGPSActual& f);
    bool Lee_VABD(TDatosGPSActual& f);
    bool Lee_Datos_Posicion(TDatosGPSActual& f, const TConexionNMEA& c, const char* tipo_anterior);

    DString tipo;
    DString direccion;
    DString texto;        // after "$", checksum and line end included
    DString cuerpo;
    DString checksum_texto;
    int32_t checksum_calculado = 0;
    bool checksum_valido = false;

  private:
    VectorP<DString> salida_{20, 20, true};
    std::string trozos_;  // the body split in place: every "," became a 0 byte
    std::vector<const char*> palabras_;
};
