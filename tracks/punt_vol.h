// TPuntVol: one position of a track, a plain fixed-size record (no virtual table) so that a whole
// track can live in one block of the point vector. With it the records that hang off a point: the
// segment record TDatosTramoTrack (drawing attributes of the segment that begins at the point), the
// extension-field descriptor TCampoPuntVol (which columns of a flight-log position record carry a
// field), and the averaging point TPuntVolPromedio that smooths noisy fixes.
//
// Byte counts (MemoriaUsada, the block limit of the point vector) use the device's record size of
// 64 bytes a point, never the host's size of the record.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"
#include "graphics/colors/color_ig.h"
#include "settings/fields/campos.h"

class TContenedor;
struct TCampoPuntVol;
class TElementoGPS;
class TFicheroStreamElementoGPS;
class TRectCoord;
class TValCampo;

// Flag bits of a point.
constexpr uint8_t kPuntoValido = 0x01;      // plausible position
constexpr uint8_t kPuntoAltitud1 = 0x02;    // altitude bits of the fix
constexpr uint8_t kPuntoAltitud2 = 0x04;
constexpr uint8_t kPuntoFix1 = 0x08;        // both fix bits: a valid fix letter
constexpr uint8_t kPuntoFix2 = 0x10;
constexpr uint8_t kPuntoNuevo = 0x20;       // no meaning; set on new points
constexpr uint8_t kPuntoContinua = 0x40;    // joined by a line to the previous point
constexpr uint8_t kPuntoCambiaColor = 0x80; // two-colour drawing switches after this point

// The size of a point on the device, which byte counts use.
constexpr int kBytesPuntVol = 64;

// No altitude: anything below kSinAltitudLimite; kSinAltitud is what is stored.
constexpr float kSinAltitud = -9999.0f;
constexpr float kSinAltitudLimite = -1000.0f;

// The attributes of a segment, owned by the point on which the segment begins.
class TDatosTramoTrack {
  public:
    TDatosTramoTrack() = default;
    virtual ~TDatosTramoTrack();
    TDatosTramoTrack(const TDatosTramoTrack&) = delete;
    TDatosTramoTrack& operator=(const TDatosTramoTrack&) = delete;
    // 32 plus the name, 56 for the extents, plus the attachments.
    virtual unsigned int MemoriaUsada();

    // Colour, name, widths and style (neither the extents nor the attachments).
    void Copia_Atributos(const TDatosTramoTrack& o);

    TColorIG color{0xFFFFFFFFu};  // all bits: the track's colour
    DString nombre;
    int16_t grosor = -1;          // below 1: the track's width
    float grosor_metros = -1.0f;  // above 0: at least this wide on the ground
    int16_t estilo = -1;          // below 0: the track's style
    TRectCoord* extremos = nullptr;     // owned; no operation fills it
    TContenedor* contenedor = nullptr;  // owned
};

class TPuntVol {
  public:
    TPuntVol() { Inicializa(); }
    ~TPuntVol();
    TPuntVol(const TPuntVol& o);
    // Moves the attachments and the segment record with the values (the point vector's conversion
    // from block to separate points).
    TPuntVol(TPuntVol&& o) noexcept;
    TPuntVol& operator=(const TPuntVol& o);
    TPuntVol& operator=(TPuntVol&& o) noexcept;

    // The new-point values; attachments and segment record are not touched.
    void Inicializa();

    TContenedor* CreateContenedor(TElementoGPS* padre);
    TDatosTramoTrack* CreateTramo();
    void Borra_Contenedor();
    void Borra_Tramo();
    // One attachment line into the point's container, or with the segment flag into its segment
    // record's container (nothing stored, and success, without a segment record).
    bool Lee_Linea_Adjunto_TRK(const char* linea, bool segmento, TElementoGPS* padre);
    // Icon 19, then the attachments' answer; false without attachments.
    bool GetIcon(int& indice, TStringNomFitx& fichero);
    bool Tiene_Adjuntos() const { return contenedor != nullptr || tramo != nullptr; }
    unsigned int MemoriaUsada() const;
    void Set_Altitud(float altitud, float defecto);
    bool Tiene_Altitud() const { return coord.altura >= kSinAltitudLimite; }
    void Cambia_Datum(int de, int a);
    bool Valida_Posicion();
    char Letra_Validez_IGC(double altitud) const;
    bool Retorna_Val_Campo(TEnumCampo campo, TValCampo& valor);
    bool Modifica_Campo(TEnumCampo campo, TValCampo& valor);
    // The note is the kind-3 attachment; both texts empty remove it (and an emptied container).
    void Set_Nota(const char* fichero, const char* texto);
    void Set_Nota_Icono(const char* subcarpeta, const char* icono, const char* texto);
    // The kind-3 attachment, when there is one.
    bool Tiene_Nota() const;
    bool LeeStream(TFicheroStreamElementoGPS& s);
    bool GravaStream(TFicheroStreamElementoGPS& s) const;

    // ---- track text files (trk.cpp) ----------------------------------------------------------
    // The point line with its segment and attachment lines, without the final CR LF.
    static void Escribe_Linea_TRK(const TPuntVol& p, DString& out, int sistema, const TStringNomFitx& fichero);
    static bool Lee_Linea_TRK(TPuntVol& p, const DString& linea, int sistema);
    static bool Lee_Linea_Tramo_TRK(TPuntVol& p, const DString& linea);
    // ---- OziExplorer track points (plt.cpp) ----------------------------------------------------
    static bool Lee_Linea_PLT(TPuntVol& p, const DString& linea, bool pies, int datum, int version);
    // ---- flight logs (igc.cpp) ----------------------------------------------------------------
    // The position record of a flight log on the given day (UTC midnight), with the midnight
    // crossing against the previous time (read and updated).
    bool Lee_Linea_IGC(const DString& linea, double dia, double& anterior, const Vector<TCampoPuntVol>& campos);

    bool Continua() const { return (flags & kPuntoContinua) != 0; }
    void Set_Continua(bool c) { flags = c ? (flags | kPuntoContinua) : (flags & ~kPuntoContinua); }
    bool Valido() const { return (flags & kPuntoValido) != 0; }

    TPuntoCoord coord;
    uint8_t flags;
    int8_t satelites;
    uint8_t rumbo;  // units of 2 degrees; 255 = not stored
    double tiempo;  // seconds since 1970 UTC; below 1 = none
    TContenedor* contenedor = nullptr;  // owned
    int32_t x_pantalla, y_pantalla;
    float x_proy, y_proy;
    TColorIG color;
    TDatosTramoTrack* tramo = nullptr;  // owned
    float distancia;   // along the track from its first point; -1 = not computed
    float distancia2;  // a second cumulative distance, copied with the point; -1 = none

  private:
    void Copia_Valores(const TPuntVol& o);
};

// The point vector counts 64 bytes a point against its block limit.
template <>
struct Bytes_Item_VectorQ<TPuntVol> {
    static constexpr int64_t valor = kBytesPuntVol;
};

// Registers the field that a flight-log declaration line names and appends its id (-1 for a line
// with fewer than three words) to the list.
void Anyade_Campo_Declarado_IGC(const char* linea, TCampos& campos);

// One per-point extension field: its id and the 1-based inclusive columns of a position record.
struct TCampoPuntVol {
    TEnumCampo campo = -1;
    int32_t primera = -1;
    int32_t ultima = -1;

    // Seven characters: first and last column as two digits each, then the three-letter code.
    // False (descriptor unchanged) for an entry shorter than that or with no digits.
    bool Lee(const char* entrada);
    void Escribe(DString& out, const char* sustituto = nullptr) const;
    // The value of the columns, in the field's international unit; 0 outside the line.
    double Lee_Valor(const char* linea) const;
    // Writes the value into the columns; the line ends right after the last column.
    void Escribe_Valor(double valor, DString& linea) const;
};

// Empties the descriptors and reads an I-record-like text: record letter, two-digit count, seven
// characters an entry from position 3. Entries that the text does not hold whole are not read.
// With a list of field ids, an entry whose fifth character is ">" takes the id at the index that
// follows it.
void Lee_Campos_IGC(Vector<TCampoPuntVol>& campos, const char* texto, const VectorI<TEnumCampo>* ids = nullptr);

// Averages up to 2^level points into one.
class TPuntVolPromedio : public TPuntVol {
  public:
    TPuntVolPromedio() { Reinicia(); }
    void Reinicia();
    void Inicia_Desde(const TPuntVol& p);
    void Set_Nivel(int nivel);
    void Anyade(const TPuntVol& p);
    bool Lleno() const { return peso > 31; }
    bool Vacio() const { return peso == 0; }
    bool Activo() const { return nivel > 0; }

    int32_t nivel = 0;
    int32_t paso = 32;
    int64_t suma_tiempos = 0;
    int32_t peso = 0;
    int32_t sin_altitud = 0;
    float ultima_altitud = kSinAltitud;
};

using VectorPuntVol = VectorQ<TPuntVol>;
