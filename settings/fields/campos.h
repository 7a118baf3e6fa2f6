// Data fields: every value the system can show or edit is named by an integer id. The ids of the
// tables fields/*.tab have their name, abbreviation, magnitude kind and unit; fields defined at run
// time are registered by name and get ids from 10000 upward, valid for one run only. A list of
// fields (TCampos) has a text form that carries every registered field with its name, so that it is
// registered again when read in a later run.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "settings/units/unidades.h"

using TEnumCampo = int32_t;

constexpr TEnumCampo kPrimerCampoRegistrado = 10000;
// The kind of a registered field that only groups child fields.
constexpr int kMagnitudGrupo = 27;
// Element types that a registered name's prefix selects.
constexpr int kTipoTrack = 0;
constexpr int kTipoWaypoint = 2;
constexpr int kTipoPuntoTrack = 33;

// ---- the id vocabulary --------------------------------------------------------------------------
// The display name; option 0 the long form, 1 the medium, 2 the short (a language line holds
// long|medium|short). Ids without a name give the registered label, else "Error (id)".
void Nombre_Campo(TEnumCampo id, DString& texto, int opcion = 0);
void Abreviacion_Campo(TEnumCampo id, DString& texto);
TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo id);
TEnumUnidades Unidad_Campo(TEnumCampo id);
// The short name of that unit; valid while the units service lives.
const char* Str_Unidad_Campo(TEnumCampo id);
// The kind of file offered when the user picks a file for the field: 58 an attached file, 48 a
// sound, 45 any other.
int Tipo_Fichero_Campo(TEnumCampo id);

// The tables, for those that walk them: the ids with a name source and those with a magnitude, in
// ascending order.
int Num_Campos_Con_Nombre();
TEnumCampo Campo_Con_Nombre(int i);
int Num_Campos_Con_Magnitud();
TEnumCampo Campo_Con_Magnitud(int i);

// ---- the registry -------------------------------------------------------------------------------
// Registered fields are read on any thread while others register: a readers-writer lock guards the
// registry and records keep their address, so a name handed out stays valid until the registry is
// released. A ',' of a name or label becomes a blank: it would split the entry of a list's text.
TEnumCampo Registra_Campo(const char* nombre, const char* etiqueta, int tipo, int tipo_elemento);
// The name of the registered field (empty for an empty name), null when no field has the id.
const char* Nombre_Campo_Registrado(TEnumCampo id);
// A number written as text (leading digits), or the id of the field of that name; -1 when neither.
TEnumCampo Id_Campo_Registrado(const char* texto);
// Name, label, kind and element type of a registered field; false when none has the id.
bool Datos_Campo_Registrado(TEnumCampo id, DString& nombre, DString& etiqueta, int& tipo, int& tipo_elemento);
// The labels given as language references, translated again after a change of language.
void Retraduce_Campos_Registrados();
// Empties the registry (engine shut-down; tests, for a fresh run).
void Libera_Campos_Registrados();
int Num_Campos_Registrados();

// ---- flight-log codes and lines -----------------------------------------------------------------
TEnumCampo Campo_De_Codigo_IGC(const char* codigo);
// "XXX" for a field without a code.
void Codigo_IGC_De_Campo(TEnumCampo id, DString& texto);
// "LXQV FIELD:" name "," long name "," kind.
void Linea_IGC_Campo(TEnumCampo id, DString& texto);
// Registers the field that such a line declares; -1 for a line too short or with fewer than three
// words.
TEnumCampo Lee_Linea_IGC_Campo(const char* linea);

// ---- field lists --------------------------------------------------------------------------------
class TCampos;

// One field of a list.
class TDatosCampo {
  public:
    explicit TDatosCampo(TEnumCampo id = 0);
    TDatosCampo(const TDatosCampo& o);
    TDatosCampo& operator=(const TDatosCampo& o);
    ~TDatosCampo();

    // The child list, made on first call.
    TCampos& GetCampos();
    TCampos* Hijos() const { return hijos_; }
    TDatosCampo& Anyade(TEnumCampo id);

    TEnumCampo id;
    const char* texto = nullptr;  // kept and copied for the users of the list; not read here
    int32_t entero = 0;           // likewise
    int32_t parametro = -1;       // -1 when none
    uint8_t lista = 0;            // the "sort" attribute of the element definitions
    DString disposicion;          // where a property sheet places the field

  private:
    friend class TCampos;
    TCampos* hijos_ = nullptr;
};

class TCampos : public VectorP<TDatosCampo> {
  public:
    TCampos() : VectorP<TDatosCampo>(0, 10, true) {}
    TCampos(const TCampos&) = delete;

    int Numero() const { return Num_Elem(); }
    using VectorP<TDatosCampo>::Vacia;

    TDatosCampo& Anyade(TEnumCampo id);
    int Busca(TEnumCampo id) const;
    void Elimina(TEnumCampo id);
    void Swap(int a, int b);
    // Sorts the positions by the long names of their ids (byte order); not stable.
    void ReordenaAlpha(int primero, int ultimo);
    // Child fields move into the list right after their parents (one level).
    void Cancela_Forma_Arbol();
    // Copies the ids only.
    TCampos& operator=(const TCampos& o);
    // Appends the fields of a text form: "id", "id:parameter" or, for a registered field,
    // "id:parameter:name:label:kind:element type", entries separated by ','.
    TCampos& operator<<(const char* texto);
    // Appends the list's text form (each entry followed by ',').
    void operator>>(DString& texto) const;

    // The fields the moving map's data panels may show: mask bit 1 the basic set, bit 2 the
    // advanced set (with the registered moving-map fields); the list is replaced and sorted by name.
    void Set_Campos_Disponibles_MovingMap(int mascara);
    // Appends the fields by whose value a track can be coloured.
    void Set_Campos_Disponibles_Colorv();
};
