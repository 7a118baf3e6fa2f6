// The names of the tracks the system makes itself: downloaded and recorded tracks, the moving
// map's automatic log (which may continue the previous log file) and tracks started for drawing.
#include <atomic>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <strings.h>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "elements/model/flags_elemento.h"
#include "tracks/idioma_tracks.h"
#include "tracks/vol_gps.h"

namespace {

// Numbers the names of the language format; shared by the whole program.
std::atomic<int32_t> g_contador_nombres{0};

constexpr const char* kActiveLog = "ACTIVE LOG";
// The name pattern used when the language line is not one number and two texts.
constexpr const char* kPatronNombre = "Track %d %s %s";

// Formats a name pattern that may hold exactly one integer conversion and then two text
// conversions, and "%%"; any other pattern is refused (false) and nothing is formatted.
bool Formatea_Nombre(const char* patron, int numero, const char* a, const char* b, DString& out) {
    out = "";
    int orden = 0;  // 0 the number is next, 1 and 2 the texts
    for (const char* p = patron; *p; ++p) {
        if (*p != '%') {
            out << *p;
            continue;
        }
        ++p;
        if (*p == '%') {
            out << '%';
            continue;
        }
        // Flags and width of the number only: "0" and digits.
        int ancho = 0;
        bool ceros = false;
        if (orden == 0 && *p == '0') {
            ceros = true;
            ++p;
        }
        while (orden == 0 && *p >= '0' && *p <= '9' && ancho < 100) ancho = ancho * 10 + (*p++ - '0');
        if (ancho >= 100) return false;
        if (orden == 0 && (*p == 'd' || *p == 'i')) {
            char b2[128];
            std::snprintf(b2, sizeof b2, ceros ? "%0*d" : "%*d", ancho, numero);
            out << b2;
            orden = 1;
        } else if (orden >= 1 && orden <= 2 && *p == 's') {
            out << (orden == 1 ? a : b);
            ++orden;
        } else {
            return false;
        }
    }
    return orden == 3;
}

}  // namespace

// The system's own texts (the language pattern, the times) keep their other characters.
DString Nombre_Seguro(const DString& nombre, bool reservados) {
    DString out;
    const char* s = nombre.c_str();
    for (int i = 0; s[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 32 || c == 127 || c == '/' || c == '\\') continue;
        if (reservados && (c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|'))
            continue;
        if (c == '.' && s[i + 1] == '.') {
            while (s[i + 1] == '.') ++i;
            continue;
        }
        out << static_cast<char>(c);
    }
    while (out.strlen() > 0 && (out[0] == ' ' || out[0] == '.')) out.Elimina(0, 1);
    while (out.strlen() > 0 && (out.Ultimo_Caracter() == ' ' || out.Ultimo_Caracter() == '.'))
        out.Elimina(out.strlen() - 1, 1);
    if (out.strlen() == 0) out = "track";
    return out;
}

namespace {

// Whether a file of that name exists in its folder, letter case aside; the name found goes in real.
bool Existe_Sin_Mayusculas(const TStringNomFitx& nombre, TStringNomFitx& real) {
    real = nombre;
    if (TFitxUtils::Existe_Fichero(nombre)) return true;
    DString carpeta, fitx;
    nombre.Separa_Path_Fitx(carpeta, fitx);
    DIR* d = opendir(carpeta.strlen() ? carpeta.c_str() : ".");
    if (!d) return false;
    bool hay = false;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, fitx.c_str()) == 0) {
            real.Set_Path_y_Fitx(carpeta.c_str(), e->d_name);
            hay = TFitxUtils::Existe_Fichero(real);
            if (hay) break;
        }
    }
    closedir(d);
    return hay;
}

}  // namespace

void TVolGPS::Genera_Nombre_Fichero(int numero, const char* sufijo) {
    TTempsUTC inicio;
    Tiempo_Inicio(inicio);
    DString fecha, hora;
    char b[32];
    std::snprintf(b, sizeof b, "%02d-%02d-%04d", inicio.dia, inicio.mes, inicio.anyo);
    fecha = b;
    TTempsLocal local;
    local.Desde_UTC(inicio, ::Get_Diferencia_Horaria());
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", local.hora, local.minuto, static_cast<int>(local.segundos));
    hora = b;

    const int contador = ++g_contador_nombres;
    DString texto;
    const DString linea = Texto_Idioma(SECCION_IDIOMA_TRACKS, 34);
    if (!Formatea_Nombre(linea.c_str(), contador, hora.c_str(), fecha.c_str(), texto))
        Formatea_Nombre(kPatronNombre, contador, hora.c_str(), fecha.c_str(), texto);

    const bool receptor = Nombre_Receptor.strlen() > 0 && Nombre_Receptor != kActiveLog;
    const DString seguro = Nombre_Seguro(Nombre_Receptor);
    if (Nombre_Receptor != kActiveLog) texto << " " << seguro;

    // The name stays in the element's folder whatever its text holds.
    const TStringNomFitx carpeta = nombre.Obten_Carpeta();
    DString base(nombre.nom_fitx_ext());
    base << " " << texto;
    DString sin_barras = Nombre_Seguro(base, false);
    nombre.Set_Path_y_Fitx(carpeta.nom_total(), sin_barras.c_str());

    const int estilo = Config_LeeInt("Tracks", "Default_Naming_Track", 5);
    if (estilo == 2 || estilo == 3) {
        DString igc;
        if (estilo == 2)
            Nombre_IGC_Corto(igc, numero);
        else
            Nombre_IGC(igc, numero);
        nombre.Set_Path_y_Fitx(carpeta.nom_total(), Nombre_Seguro(igc).c_str());
    }
    if (receptor) nombre.Set_Path_y_Fitx(carpeta.nom_total(), seguro.c_str());
    if (sufijo && *sufijo) {
        DString s(nombre.nom_total());
        s << "-" << Nombre_Seguro(DString(sufijo));
        nombre.Set_nom_total(s);
    }
    DString ext;
    if (!Texto_IGC.IsEmpty()) {
        ext = ".IGC";
    } else {
        const int formato = Config_LeeInt("Tracks", "DefaultTrackFormat", 1);
        if (formato == 1) ext = ".TRK";
        if (formato == 2) ext = ".IGC";
    }
    if (ext.strlen()) {
        DString s(nombre.nom_total());
        s << ext;
        nombre.Set_nom_total(s);
    }
    Set_Flag(bNuevo, true);
}

bool TVolGPS::Nombre_Active_Log(TStringNomFitx& fichero, const TStringNomFitx& carpeta, const TTempsLocal& inicio,
                                const char* sufijo) {
    const int estilo = Config_LeeInt("Tracks", "Default_Naming_Track", 5);
    const bool trk = Config_LeeInt("Tracks", "DefaultTrackFormat", 1) == 1;
    TStringNomFitx ultimo;
    bool hay_ultimo = false;
    // Past 98 the numbers go on until a name is free, so that no log is written over another.
    for (int n = 1;; ++n) {
        char b[64];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d-%02d", inicio.anyo, inicio.mes, inicio.dia, n);
        DString f(b);
        if (sufijo && *sufijo && estilo == 5) f << "_" << Nombre_Seguro(DString(sufijo));
        f << (trk ? ".TRK" : ".IGC");
        TStringNomFitx candidato;
        candidato.Set_Path_y_Fitx(carpeta.nom_total(), f.c_str());
        TStringNomFitx real;
        if (!Existe_Sin_Mayusculas(candidato, real)) {
            fichero = candidato;
            break;
        }
        ultimo = real;
        hay_ultimo = true;
        if (n >= 1000000) {
            fichero = candidato;
            break;
        }
    }

    bool nuevo = true;
    const double continuar = Config_LeeDouble("Tracks", "AppendPreviousTrackTime", 0);
    if (continuar > 0 && hay_ultimo) {
        TVolGPS previo;
        DString error;
        if (previo.Lee(ultimo, error, nullptr) && previo.Puntos.Num_Elem() > 0) {
            TTempsLocal fin;
            previo.Tiempo_Local_Vertice(fin, previo.Puntos.Num_Elem() - 1);
            const double hueco = (inicio - fin).segundos;
            if (hueco < continuar) {
                fichero = ultimo;
                nuevo = false;
            }
        }
    }
    if (continuar < 0) {
        DString v;
        v << -continuar;
        Config_EscribeString("Tracks", "AppendPreviousTrackTime", v.c_str());
    }
    return nuevo;
}

void TVolGPS::Nueva_Para_Editar(TElementoGPS& e) {
    DString carpeta = Config_LeeString("Directorios", "Data", ".");
    // A folder list keeps its first folder.
    const int separador = carpeta.strstr(";");
    if (separador >= 0) carpeta = carpeta.SubString(0, separador);
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(carpeta.c_str(), "NewTrackEditing%d.trk");
    e.SetNewNameAutoNumeric(patron);
    e.Set_Flag(bNuevo, true);
}
