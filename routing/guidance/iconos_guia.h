// The guidance icon and the voice words of every manoeuvre code of a route point: icons are members
// of "navigation.zip" (or "navigation_night.zip" with night vision) in the folder of
// "Directorios"/"IconosBalizas_Tot_2"; words are WAV files of the installed voice pack in
// "symbols/sounds/current" of the program folder.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"

class TBaliza;

// The member of the icon archives for a code; null for codes without an icon (504 among them).
const char* Miembro_Icono_Maniobra(int codigo);
// The word of a code ("turnleft"); null for codes without a word. Numbered roundabouts give
// "rbexit" and the exit's digit in the caller's buffer of 8 characters.
const char* Palabra_Codigo(int codigo, char* buffer);

// The icon file of a code in the archive of the current theme; false, the name unchanged, without one.
bool Icono_Maniobra(int codigo, TStringNomFitx& fichero);
// Follows the current theme in a stored icon name.
void Tema_Iconos_Navegacion(TStringNomFitx& fichero);
void Tema_Iconos_Navegacion(DString& fichero);
// The route point's icons from its codes: text 2 from the first, text 3 from the second (empty when
// 0), the icon looked up again. Nothing changes unless both codes have icons (or the second is 0).
void Asigna_Iconos(TBaliza& punto);

// The WAV file of a word in the installed voice pack.
void Fichero_Sonido_Voz(const char* palabra, TStringNomFitx& fichero);
bool Es_Rotonda_Numerada(int codigo, bool solo_L);
// The word file of a code; false without one.
bool Palabra_Maniobra(int codigo, TStringNomFitx& fichero);
// Appends the words of a manoeuvre: a numbered roundabout as "rbcross", the turn of its second code
// (559 to 566) and "rbexit" with the exit; any other code its one word. False when it has none.
bool Palabras_Maniobra(int codigo, Vector<TStringNomFitx>& lista, int segundo);
// Appends "after", the number and "meters" (below 1000 m) or "after" and "1Km" / "3Km".
bool Palabras_Distancia(double metros, Vector<TStringNomFitx>& lista);
