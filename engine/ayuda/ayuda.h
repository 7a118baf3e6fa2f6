// The help page: "zelnorhelp_<language>.htm" in the folder "help" of the program folder, opened
// with the desktop's handler of documents.
#pragma once
#include "base/files/nom_fitx.h"

// The page of the current language: language 8 takes the Spanish page; a language without its own
// page takes the English one, except Spanish (1), which has no fallback.
TStringNomFitx Fichero_Ayuda();
// Opens the page, or tells in a system message box owned by the dialog-owner window that there is
// none ("DuvidAZI" lines 233 and 1). True when the page was handed to the desktop.
bool Abre_Ayuda();
