// What the waypoint's fields reach in other parts of the engine, each behind a hook with a safe
// default: the shared elements that edit a compound field (the coordinate editor, the sub-field
// element, the attachment manager) and the geocache field notes. The coordinate editor is the
// coordinate subsystem's shared one unless a test installs another; the field notes are the
// element subsystem's once it has started. Until the others are installed the waypoint offers no
// editor for that field.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "settings/fields/campos.h"

class TCampos;
class TContenedor;
class TElementoGPS;
class TPuntoCoord;
class TValCampo;

// The shared coordinate editor aimed at a position: the owner element, whether it may change the
// position, whether it shows the altitude. By default (and after null) the coordinate subsystem's
// shared editor, `TCoordsManager::Prepara`.
using FuncionEditorCoordenadas = TElementoGPS* (*)(TPuntoCoord& posicion, TElementoGPS* propietario,
                                                   bool editable, bool con_altura);
void Set_Editor_Coordenadas(FuncionEditorCoordenadas f);
FuncionEditorCoordenadas Editor_Coordenadas();

// The shared sub-field element aimed at an element, named after the compound field it edits and
// showing the given fields of it.
using FuncionSubCampos = TElementoGPS* (*)(TElementoGPS* elemento, TEnumCampo campo,
                                           const TCampos& campos);
void Set_Sub_Campos(FuncionSubCampos f);
FuncionSubCampos Sub_Campos();

// The shared attachment manager aimed at the place that holds an owner's container pointer (the
// pointer null while it has none: the manager makes one there on the first edit).
using FuncionGestorAdjuntos = TElementoGPS* (*)(TContenedor** lugar, TElementoGPS* propietario, bool editable);
void Set_Gestor_Adjuntos(FuncionGestorAdjuntos f);
FuncionGestorAdjuntos Gestor_Adjuntos();

// The geocache field notes kept under a cache's code (the waypoint's name): visit state (738),
// time of the visit (739) and comment (740).
class INotasGeocache {
  public:
    virtual ~INotasGeocache() = default;
    virtual bool Get_Campo(const char* codigo, TEnumCampo campo, TValCampo& valor) = 0;
    virtual void Set_Campo(const char* codigo, TEnumCampo campo, const TValCampo& valor) = 0;
    // The visit states as choices: number the state's value, text its name. The list owns them.
    virtual void Lista_Estados(VectorP<TValCampo>& lista) = 0;
};
// Null restores the default: no notes (the fields answer nothing, edits are dropped).
void Set_Notas_Geocache(INotasGeocache* n);
INotasGeocache* Notas_Geocache();

// Every hook back to its default (the subsystem's release; tests).
void Libera_Servicios_Baliza();
