// Services the picture reader reaches above the graphics library: the HTTP client (communications)
// and the elevation colouring of DEM9 tiles (elevation models). Each is installed by its subsystem
// at start-up; without it the reader answers with a clear error. Beside them, the register of
// pictures handed to plug-ins as memory blocks.
#pragma once
#include <cstdint>
#include <string>

#include "base/strings/dstring.h"

class TDibIG;
class TMonitorProc;

// HTTP GET of the address into the local file; the reason of a failure goes into the error text.
using FuncionDescargaFichero = bool (*)(const char* direccion, const char* fichero, DString* error,
                                        TMonitorProc* monitor);
void SetDescargaFichero(FuncionDescargaFichero f);
FuncionDescargaFichero DescargaFichero();

// Fills the 128 x 128 top-down 16-bit bitmap from the bytes of a DEM9 file; 1 means success.
using FuncionColoreaDem = int (*)(const uint8_t* datos, int longitud, TDibIG& dib);
void SetColoreaDibDem(FuncionColoreaDem f);
FuncionColoreaDem ColoreaDibDem();

// A new empty file of our own for a picture in transit (a download, a pack member): created
// exclusively under an unpredictable name in the configured temporary folder ("Directorios" /
// "Temporal", else the system's), with the extension given (letters and digits, at most 8, kept
// so that the reader is chosen by it). The host path, or empty on failure; the caller deletes it.
std::string Crea_Fichero_Temporal(const char* extension);

// Pictures handed to a plug-in as memory carry the name "rmap:" token "," length "." extension.
// The token is registered here while the block lives, so a name made outside never reaches memory:
// a plug-in resolves the name and gets the block only when the token and length are registered.
class TRegistroMemoriaImagen {
public:
    // Registers the block and gives the name to hand over.
    static DString Registra(const uint8_t* datos, int longitud, const char* extension);
    static void Quita(const DString& nombre);
    // True for a registered name; then the block and its length.
    static bool Resuelve(const char* nombre, const uint8_t*& datos, int& longitud);
};
