// The file-format registry of the file dialogs and the file-type detection by extension.
//
// Every file dialog offers a list of formats: a description, its extensions and sometimes a default
// folder. The registry builds that list per dialog kind in the filter-text form the host's dialog
// takes ("description|*.a;*.b|description|*.c"), and keeps the parallel list of entries, one per
// pair in the same order, so that the pair the user chose maps back to a format code and an
// extension. The code reaches the element's writer as the option "/subtipo=CODE".
//
// The detection guesses the element type of a file from its extension alone (the content is never
// read): a TXT file is a track when tracks are expected, a waypoint file when waypoints are, and a
// text page otherwise.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

// One format entry.
class TDatosSubtipo {
  public:
    TDatosSubtipo() = default;
    TDatosSubtipo(const TDatosSubtipo&) = delete;
    TDatosSubtipo& operator=(const TDatosSubtipo&) = delete;

    // Without the dot, as entered; the first is the main extension ("*" for every file).
    VectorP<DString> extensiones{5, 5, true};
    DString carpeta;
    // -1 for the combined entry that lists every format of the dialog.
    int32_t codigo = 0;
};

// The entries of one dialog, built afresh for each; owns and deletes its entries.
class TVecDatosSubtipo : public VectorP<TDatosSubtipo> {
  public:
    TVecDatosSubtipo() : VectorP<TDatosSubtipo>(10, 10, true) {}
};

// What the registry asks of the loaded data plug-ins. Until the plug-in host installs its form no
// plug-in is loaded: no file type is a plug-in's and no dialog offers a plug-in's format.
enum ECategoriaPlugIn { PLUGIN_TRACKS = 0, PLUGIN_BALIZAS = 1, PLUGIN_MAPAS = 2, PLUGIN_IMAGENES = 3 };
class IFormatosPlugIns {
  public:
    virtual ~IFormatosPlugIns() = default;
    // A loaded plug-in declares the file's type as a track, a waypoint file, a map (raster or one
    // of its two other map categories) or an elevation model (plain or raster).
    virtual bool Es_Track(const TStringNomFitx& fichero) = 0;
    virtual bool Es_Balizas(const TStringNomFitx& fichero) = 0;
    virtual bool Es_Mapa(const TStringNomFitx& fichero) = 0;
    virtual bool Es_Relieve(const TStringNomFitx& fichero) = 0;
    // Appends one entry and its filter pair (as Anyade_Subtipo does) per file type of the loaded
    // plug-ins of the category.
    virtual void Anyade_Formatos(TVecDatosSubtipo& lista, DString& filtro, ECategoriaPlugIn categoria,
                                 bool guardando) = 0;
};
// Null restores the default: no plug-in.
void Set_Formatos_PlugIns(IFormatosPlugIns* p);
// Whether a loaded plug-in declares the file's type an elevation model (plain or raster).
bool Es_Relieve_PlugIn(const TStringNomFitx& fichero);

// The data folder list of the configuration, whole or its first folder; the settings store when no
// configuration was made (tools and tests).
DString Carpetas_Datos(bool entera);

// Appends the entry of a format code and its pair to the filter; an unknown code adds nothing.
void Anyade_Subtipo(TVecDatosSubtipo& lista, int codigo, DString& filtro);
// Puts the combined entry of every extension of the list in front of the list and of the filter;
// nothing for fewer than two entries.
void Anyade_Todos(TVecDatosSubtipo& lista, const char* titulo, DString& filtro, const char* carpeta);
// The track formats: fewer when saving; with todos (and not saving) the combined entry too.
void Anyade_Subtipos_Track(TVecDatosSubtipo& lista, DString& filtro, bool guardando, bool todos);

// Sets up one dialog kind: the filter, the default extension, the initial folder, the folder list
// and a fifth text left empty; for kind 43 the pair last chosen, 0 for the others. False for a kind
// the registry does not know.
bool Prepara_Filtro_Tipo_Fichero(int tipo, DString& filtro, DString& extension_defecto,
                                 DString& carpeta_inicial, DString& carpetas, DString& extra, bool guardando,
                                 const TStringNomFitx& fichero, TVecDatosSubtipo& lista, int* ultimo_formato);

// The format code an options text carries as "/subtipo=CODE"; -1 when it carries none.
int32_t Subtipo_Opciones(const char* opciones);

// Index of the first entry with the code, -1 when none.
int Busca_Codigo(const TVecDatosSubtipo& lista, int codigo);
// Index of the first entry with an extension the file's matches (case-blind); -1 when none or when
// the file has no extension.
int Busca_Extension(const TVecDatosSubtipo& lista, const TStringNomFitx& fichero);

// The last-used folder of a dialog kind (0 to 63), kept for the library's life and never saved.
void Recuerda_Carpeta(int tipo, const char* carpeta);
// Every last-used folder forgotten (the subsystem's start; tests).
void Olvida_Carpetas();

// The element type (a TTipoObjetoGPS value) a file is taken for, from its extension; -1 when
// unknown. esperado and tipo_dialogo are -1 when no type or dialog kind is expected.
int Tipo_Fichero_Por_Extension(const TStringNomFitx& fichero, int esperado, int tipo_dialogo);
// The two groups of the detection, on the extension in upper case.
bool Es_Fichero_Track(const TStringNomFitx& fichero, const char* extension_mayusculas);
bool Es_Fichero_Balizas(const TStringNomFitx& fichero, const char* extension_mayusculas);
