// The engine's language definition: its 26 sections, the language codes by number, the sub-languages
// in force, the macros and where language errors go. One definition serves the whole process; the
// engine's start-up creates and reads it (Inicia_Idioma_GPS) and its shut-down releases it.
#pragma once
#include <atomic>

#include "settings/lang/idioma_def.h"

// The section titles in registration order: the letter is 'A' plus the position, and the language
// file holds the sections in this order.
constexpr int kNumSeccionesGPS = 26;
inline constexpr const char* kTitulosSeccionesGPS[kNumSeccionesGPS] = {
    "Idiomas", "Windows", "Printer",     "Macros",    "DuvidAZI", "Competicion",     "Opciones",
    "Menu",    "Vuelos",  "Rutas",       "Mapas",     "Balizas",  "Comunicaciones",  "Relieves",
    "Race",    "OLC",     "TrackServer", "MovingMap", "Graphs",   "QuorvPocketComm", "Layers",
    "3D",      "Fotos",   "Video",       "Project1",  "Terrandel"};

// The position of a section from its title or its letter, at compile time: the generated tables
// name sections either way, and an unknown name does not compile.
consteval int Seccion_GPS(const char* nombre) {
    if (nombre[0] >= 'A' && nombre[0] <= 'Z' && nombre[1] == 0) return nombre[0] - 'A';
    for (int i = 0; i < kNumSeccionesGPS; ++i) {
        const char* t = kTitulosSeccionesGPS[i];
        int j = 0;
        while (t[j] && t[j] == nombre[j]) ++j;
        if (t[j] == 0 && nombre[j] == 0) return i;
    }
    throw "unknown language section";
}

// Every engine text is held in this code page whatever code page a language line names.
constexpr int kCodepageTextosGPS = 65001;

// Section E: keeps a pointer to the text of its line 20, set after every successful reading.
class TIdiomaGPS : public TIdiomaSeccion {
  public:
    TIdiomaGPS() : TIdiomaSeccion("DuvidAZI", 'E') {}
    const char* Texto20() const { return texto20_.load(); }
    void Set_Texto20(const char* t) { texto20_.store(t); }

  private:
    std::atomic<const char*> texto20_{""};
};

class TIdiomaDefGPS : public TIdiomaDef {
  public:
    static constexpr int kPrimario = 4;
    static constexpr int kSecundario = 1;
    static constexpr const char* kProducto = "QuorvGPS Zelnor";
    static constexpr const char* kMascaraDefecto = "111111111111111111111";

    explicit TIdiomaDefGPS(const char* fichero = "idioma.def");
    ~TIdiomaDefGPS() override;

    // Registers the sections and reads language n (the two sub-language numbers are ignored).
    bool Init2(int idioma, DString& error, int primario = 0, int secundario = 0) override;
    bool Lee(DString& error, bool anyade = true) override;
    const char* NomCurtIdioma2(int idioma) override;
    void Revisa_Macros(TMacrosIdiomaDef& macros) override;
    void Error_Idioma(const char* mensaje) override;

    // The configuration's code page for the engine's texts (the start-up sets it before reading).
    void Set_Codepage_Textos(int cp) { codepage_textos_ = cp; }

    TIdiomaWindows seccion_B;
    TIdiomaPrinter seccion_C;
    TIdiomaSeccion seccion_D{"Macros", 'D'};
    TIdiomaGPS seccion_E;
    TIdiomaSeccion seccion_F{"Competicion", 'F'};
    TIdiomaSeccion seccion_G{"Opciones", 'G'};
    TIdiomaSeccion seccion_H{"Menu", 'H'};
    TIdiomaSeccion seccion_I{"Vuelos", 'I'};
    TIdiomaSeccion seccion_J{"Rutas", 'J'};
    TIdiomaSeccion seccion_K{"Mapas", 'K'};
    TIdiomaSeccion seccion_L{"Balizas", 'L'};
    TIdiomaSeccion seccion_M{"Comunicaciones", 'M'};
    TIdiomaSeccion seccion_N{"Relieves", 'N'};
    TIdiomaSeccion seccion_O{"Race", 'O'};
    TIdiomaSeccion seccion_P{"OLC", 'P'};
    TIdiomaSeccion seccion_Q{"TrackServer", 'Q'};
    TIdiomaSeccion seccion_R{"MovingMap", 'R'};
    TIdiomaSeccion seccion_S{"Graphs", 'S'};
    TIdiomaSeccion seccion_T{"QuorvPocketComm", 'T'};
    TIdiomaSeccion seccion_U{"Layers", 'U'};
    TIdiomaSeccion seccion_V{"3D", 'V'};
    TIdiomaSeccion seccion_W{"Fotos", 'W'};
    TIdiomaSeccion seccion_X{"Video", 'X'};
    TIdiomaSeccion seccion_Y{"Project1", 'Y'};
    TIdiomaSeccion seccion_Z{"Terrandel", 'Z'};

  private:
    int codepage_textos_ = kCodepageTextosGPS;
};

// ---- the process's definition -------------------------------------------------------------------
// Creates the definition (nothing is read), reads the language of "General"/"num_idioma" (-1 reads
// language 0) from "idioma.def" in the program folder, and installs it behind Texto_Idioma. The
// texts are held in the configuration's code page. On failure the error text holds the reader's
// message and nothing is installed.
bool Inicia_Idioma_GPS(DString& error, const char* fichero = "idioma.def",
                       int codepage_textos = kCodepageTextosGPS);
// Removes the hook and releases the definition with every text it ever held.
void Libera_Idioma_GPS();
// Null outside Inicia_Idioma_GPS and Libera_Idioma_GPS.
TIdiomaDefGPS* IdiomaGPS();

// The short name of the current language ("en", "es", ...): the process's definition's, else that
// of "General"/"num_idioma".
const char* Nom_Curt_Idioma_Actual();

// A line of the process's definition by section letter, "_???_" when missing or before the
// definition is read. The reference stays valid until the definition is released.
const DString& Linea_Idioma(char letra, int linea);
