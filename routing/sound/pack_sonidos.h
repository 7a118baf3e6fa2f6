// Voice packs: tar archives of Ogg word files in "symbols/sounds/store" of the program folder, one
// per language and voice ("en1.tar"). The installed pack lives, decoded to WAV, in
// "symbols/sounds/current" with the marker "current.ini" naming it ("en\1").
#pragma once
#include "base/strings/dstring.h"

class TMonitorProc;

// What an installation did.
struct TResultadoPack {
    DString identidad;  // "en\1"
    DString pack;       // the archive installed, "" when none
    int ficheros = 0;   // WAV files made
};

// The pack the current language and "General"/"voice" call for.
DString Identidad_Pack_Sonidos();
// Deletes the "blankfile" marker; true when "current.ini" of the program folder's current folder
// already names the identity (exactly, case included).
bool Pack_Sonidos_Instalado(const char* programa, const DString& identidad);
// The installation into the program folder: the pack is chosen first (the voice asked for, the
// language's other voice, then "en1.tar"; without one "No sounds files" and nothing changes), the
// current folder's files are deleted, the pack unpacked ("No tar sounds files" when that fails) and
// every ".ogg" decoded to ".wav", and "current.ini" written.
bool Instala_Pack_En(const char* programa, const DString& identidad, DString& error, TMonitorProc* monitor,
                     TResultadoPack* resultado = nullptr);
// The slow operation of the installation in the program folder (the user value is ignored).
bool Proceso_Instala_Sonidos(void* user, DString& error, TMonitorProc* monitor);
// Checks the current folder and, when it holds another pack, installs as a slow operation.
void Instala_Pack_Sonidos();
