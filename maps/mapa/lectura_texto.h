// Small readers of the map text files: the whole file as bytes, lines that end in LF, CR LF or CR,
// fields split at a separator, and numbers in the C form whatever the locale.
#pragma once
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

// The file's bytes; false with the opener's text.
bool Lee_Fichero_Texto(const TStringNomFitx& fichero, std::string& texto, DString& error);
// The line from pos on, without its end; pos goes behind the end. False at the end of the text.
bool Lee_Linea_Texto(const std::string& texto, size_t& pos, std::string& linea);
std::string Recorta(const std::string& s);
std::vector<std::string> Separa_Campos(const std::string& s, char separador, bool vacias);
// The leading decimal of the text, blanks before it skipped; 0 when there is none.
double Numero(const std::string& s);
// The pattern with its first "%s" replaced by the text (never used as a format).
DString Formatea_Texto(const DString& patron, const char* texto);
// A float of a value read from a file: beyond the float range it is clamped to it.
float A_Float(double v);
// A pixel coordinate read from a file: not a number beyond a billion pixels, so the point is left
// out as an invalid one.
float Pixel_Float(double v);

// The map files being read on this thread, outermost first: a file that names one of them again
// (a "File" line, a hipermap layer) would never end. A scope holds its file in the chain.
struct TEnCadenaLectura {
    explicit TEnCadenaLectura(const char* fichero);
    ~TEnCadenaLectura();
    TEnCadenaLectura(const TEnCadenaLectura&) = delete;
    TEnCadenaLectura& operator=(const TEnCadenaLectura&) = delete;
};
bool En_Cadena_Lectura(const TStringNomFitx& fichero);
int Profundidad_Cadena_Lectura();
// The file read innermost is this one (case-blind); false for an empty chain.
bool Ultimo_Cadena_Lectura(const TStringNomFitx& fichero);
