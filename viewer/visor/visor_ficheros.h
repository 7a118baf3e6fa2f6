// What the viewer's file opening shares with its callers: the saved view (the view part of a
// workspace record), the option words of the open and the file-type codes it dispatches on.
#pragma once

#include "engine/perfil/cjto_fitx_perfil.h"

// The view kept around opening maps: a workspace record used only for its view part (the
// visible rectangle and its valid flag, the 3D mode, the two camera positions, zoom and tilt).
struct TVistaGuardada : public TCjtoFitxPerfil {};

// Option words of the open.
constexpr const char* kOpcionSinHilo = "/nothread";
constexpr const char* kOpcionForzarTeselas = "/forcetiles";

// With more than this many files whose first is a "tif" image, the open takes "/forcetiles".
constexpr int kMaxTifSinTeselas = 5;

// The options an open of these files runs with: the request's, or "/forcetiles" alone for a
// large set of "tif" images.
DString Opciones_Apertura(const Vector<TStringNomFitx>& ficheros, const DString& opciones);

// An action line of the engine log, time-stamped: the prefix and the text.
void Log_Accion(const char* prefijo, const char* texto);
