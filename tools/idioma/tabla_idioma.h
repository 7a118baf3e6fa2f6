// The English source table of the language file: the files data/lang/*.txt, UTF-8, one text a line
// written "SECTION<TAB>LINE<TAB>TEXT" with SECTION the section's title; '#' starts a comment line.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

struct TTextoFuente {
    std::string texto;
    std::string origen;  // file:line, for messages
};

// Section title and line number to text.
using TTablaIdioma = std::map<std::pair<int, int>, TTextoFuente>;

// Reads every file into the table; false with one message per fault (unknown section, bad line,
// a (section, line) given twice).
bool Lee_Tabla_Idioma(const std::vector<std::string>& ficheros, TTablaIdioma& tabla,
                      std::vector<std::string>& errores);
// The files *.txt of a folder, sorted.
std::vector<std::string> Ficheros_Tabla(const std::string& carpeta);
// Position of a section title, -1 when the engine has no such section.
int Seccion_De_Titulo(const std::string& titulo);
