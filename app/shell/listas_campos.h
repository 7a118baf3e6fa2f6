// The lists of data fields the status bar and the data panels show: groups separated by ";", field
// numbers inside a group separated by ",". One codec reads and writes them for every user.
#pragma once
#include <cstdint>
#include <vector>

#include "base/strings/dstring.h"

// The field standing for an empty group between two others.
constexpr int32_t kCampoVacio = 86;

// Groups of field numbers; a word that is not a whole number within int32 is left out.
std::vector<std::vector<int32_t>> Lee_Lista_Campos(const char* texto);
DString Escribe_Lista_Campos(const std::vector<std::vector<int32_t>>& grupos);
// The list without field b in any group; a middle group it empties becomes kCampoVacio.
DString Quita_Campo_Lista(const char* texto, int32_t b);

// The panel list of the data panel pages and the map page's data bar: panels separated by ";", panel
// 0 the data bar. A panel is an optional header and ":" before its field list; the header is a title
// and "_" and the template number. The one list of the current routing profile is read and written
// here (the "General" "IsANTPlus" setting chooses its key).
struct TPanelDatos {
    DString cabecera;           // before the first ":" (empty without one)
    DString campos;             // the field list text
    bool con_cabecera = false;  // a ":" was there
};
constexpr int kMaxPaneles = 10;
TPanelDatos Lee_Panel(const char* panel);
DString Escribe_Panel(const TPanelDatos& p);
std::vector<DString> Parte_Texto(const char* texto, char separador);
DString Une_Textos(const std::vector<DString>& partes, char separador);
// The title: the header before its first "_".
DString Titulo_Panel(const DString& cabecera);
// The template number after the header's first "_"; sin_guion when there is none.
int Plantilla_Panel(const DString& cabecera, int sin_guion);
// The field slots a template fills (5, 8, 7, 5, 4; 8 for any other number).
int Huecos_Plantilla(int plantilla);
// An entry that is a whole number within int32, with no blanks.
bool Lee_Entrada(const char* entrada, int32_t& v);
// The field id of an entry; 0 for text that is not a whole number.
int32_t Campo_Entrada(const char* entrada);
// A page title as a header can hold it: the separators of the list and of the profiles, and line
// breaks, become blanks; blanks and tabs at the ends go.
DString Limpia_Titulo(const char* titulo);
DString Lee_Lista_Paneles();
void Escribe_Lista_Paneles(const DString& texto);
// The field chooser's replacement: with code 0 the first entry that reads "viejo" becomes "nuevo";
// with a code panel * 256 + position (1-based) the entry at that position of that panel does, the
// list padded with "-1" first. Only the first kMaxPaneles panels are looked at; every panel that is
// not changed is written back as it was. False, and nothing changed, when no entry was replaced (a
// position part of 0 names none).
bool Reemplaza_Campo(const char* lista, int codigo, int32_t viejo, int32_t nuevo, DString& salida);
// The editor's panels (header and field list, at most kMaxPaneles) written over a stored list: an
// empty field list becomes kCampoVacio, and the stored panels beyond kMaxPaneles follow unchanged.
DString Escribe_Paneles_Editados(const char* original, const std::vector<DString>& cabeceras,
                                 const std::vector<DString>& campos);
