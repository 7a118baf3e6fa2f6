// The geocache field notes: one line per visit to a cache in "geocache_visits.txt" of the data
// folder, in UTF-16 (little-endian) without a byte-order mark:
//
//     CODE,yyyy-mm-ddThh:mi:ssZ,STATE,"COMMENT"<CR><LF>
//
// CODE is the cache code (the waypoint's name), the time is the UTC time of the last change and
// STATE one of the four visit states. The waypoint's fields 738 (state), 739 (time) and 740
// (comment) read and write the record of its cache; the last line of a cache wins. A comment is
// written with CR and LF as blanks and double quotes as apostrophes (codes and states with CR and LF
// as blanks), so that a record can never add a line of its own.
//
// One object holds the record of the last cache asked for and remembers the line it wrote last:
// changing the same cache again rewrites that line in place, any other cache appends a line. The
// parsed file is kept and read again only when its size or modification time changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "settings/fields/campos.h"

class TValCampo;

constexpr TEnumCampo kCampoEstadoVisita = 738;
constexpr TEnumCampo kCampoTiempoVisita = 739;
constexpr TEnumCampo kCampoComentarioVisita = 740;

class TVisitasGeocache {
  public:
    // The visit states as the file writes them; their index is the value of field 738.
    static constexpr int kNumEstados = 4;
    static const char* const kEstados[kNumEstados];
    // The state a record without one, and an unknown state, stand for.
    static constexpr int kEstadoDefecto = 1;

    TVisitasGeocache() = default;
    TVisitasGeocache(const TVisitasGeocache&) = delete;
    TVisitasGeocache& operator=(const TVisitasGeocache&) = delete;

    // "geocache_visits.txt" in the first data folder.
    static DString Nombre_Fichero();
    // The state's name as shown (a language line), by its value.
    static DString Nombre_Estado(int estado);

    // Makes the record of the cache current; false when the file cannot be read (the record is then
    // empty apart from the code).
    bool Carga(const char* codigo);
    // Writes the current record; nothing without a code or a time, or when the file cannot be
    // opened or created.
    void Graba();
    // Fields 738, 739 and 740 of the cache; false for another field.
    bool Get_Campo(const char* codigo, TEnumCampo campo, TValCampo& valor);
    // Changes field 738 or 740 (another field only refreshes the time) and writes the line.
    void Set_Campo(const char* codigo, TEnumCampo campo, const TValCampo& valor);
    // The four states as choices: the state's value and its name.
    static void Lista_Estados(VectorP<TValCampo>& lista);
    // The cache's state is "Found it".
    bool Encontrado(const char* codigo);

    // The held record.
    const DString& Codigo() const { return codigo_; }
    const DString& Tiempo() const { return tiempo_; }
    const DString& Estado() const { return estado_; }
    const DString& Comentario() const { return comentario_; }

  private:
    // The file's lines, decoded; false when it cannot be read.
    bool Lineas_Fichero(const std::vector<std::string>*& lineas);

    DString codigo_, tiempo_, estado_, comentario_;
    DString ultimo_codigo_;
    int64_t ultimo_offset_ = 0;
    // Where that line ended: while the file still ends there, nothing was added behind it.
    int64_t ultimo_fin_ = -1;

    // The parsed file and what it was parsed from.
    std::vector<std::string> lineas_;
    bool lineas_validas_ = false;
    std::string nombre_lineas_;
    uint64_t tamano_lineas_ = 0;
    int64_t fecha_lineas_ = 0;
};

// The engine-wide notes, from the subsystem's start to its release; null outside.
TVisitasGeocache* VisitasGeocache();
void Crea_Visitas_Geocache();
void Libera_Visitas_Geocache();
