// The viewer's services that reach outside the map view: the navigation link given at start-up,
// web pages in the browser, the status report archive for support, and the viewer's own global
// data fields.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/files/zip_utils.h"
#include "base/logs/registra.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/waypoints/baliza.h"
#include "engine/datos/datos_quorvgps.h"
#include "graphics/pictures/dib_format.h"
#include "engine/rutas/thread_routing.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/mapa.h"
#include "platform/escritorio.h"
#include "settings/config/config.h"
#include "tracks/track_ruta_base.h"
#include "viewer/visor/cachea_mapas.h"
#include "viewer/visor/visor_inicio.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Must stay in lower case, because Abre_Link_Navegacion compares it with the lowered copy of the
// link.
constexpr const char* kPrefijoEnlace = "zelnor://navigateto/";
constexpr int kEstiloError = 16;

// Global data fields the viewer answers itself.
constexpr TEnumCampo kCampoNinguno = 29;
constexpr TEnumCampo kCampoAlarma = 319;
constexpr TEnumCampo kCampoTextoAlarma = 352;
// Not a case of the switch in Retorna_Val_Campo_Global2: it is the code under which the alarm
// waypoint is asked for its text when kCampoTextoAlarma is requested.
constexpr TEnumCampo kCampoTextoBaliza = 728;
constexpr TEnumCampo kCampoElementoAlarma = 374;
constexpr TEnumCampo kCampoMemoriaIndice = 831;
constexpr TEnumCampo kCampoValorVista = 2103;
constexpr TEnumCampo kCampoTipoVisor = 2205;
constexpr TEnumCampo kCampoProgreso = 2206;
// The image levels whose tiles the remote-map caching fetches around each point.
constexpr int kNivelesCacheados = 4;
constexpr TEnumCampo kCampoMemoriaEngine = 2706;

// The value of a parameter of the link: read in the lower-case copy, taken from the original at
// the same place so that a label keeps its case. Empty when absent.
DString Parametro(const DString& original, const DString& minusculas, const char* nombre) {
    // Both strings must have the same length and byte positions, since the offset found in one
    // cuts the other. For "description=" (12 characters) found at 40 with a value of 4 characters,
    // the result is the original's characters 52 up to, but not including, 56.
    const int a = minusculas.strstr(nombre);
    if (a < 0) return DString();
    const DString valor = minusculas.GetUrlParam(nombre);
    return original.SubString(a + static_cast<int>(std::strlen(nombre)),
                              a + static_cast<int>(std::strlen(nombre)) + valor.strlen());
}

// The settings a report must not carry: the enciphered ones and the key they are enciphered under.
bool Ajuste_Secreto(const DString& seccion, const DString& clave) {
    // These pairs are secret whatever the settings table says about them; the table rows are
    // consulted only when none of them matches. Section and key are both compared without regard
    // to case.
    static const std::pair<const char*, const char*> kOtros[] = {
        {"General", "Clave_Cifrado"}, {"Dropbox", "Secreto_Aplicacion"}, {"Tracks", "IGC_Authenticity_Key"}};
    for (const auto& [s, k] : kOtros)
        if (Dstrcmpi(seccion.c_str(), s) == 0 && Dstrcmpi(clave.c_str(), k) == 0) return true;
    const TFilaAjuste* filas = Filas_Ajustes();
    for (int i = 0; i < Num_Filas_Ajustes(); ++i) {
        const TFilaAjuste& f = filas[i];
        // Either sign is enough to make a row secret: the kMarcaSecreto mark or the type "crypt".
        // Other rows are passed over before their names are compared.
        if ((f.marcas & kMarcaSecreto) == 0 && std::strcmp(f.tipo, "crypt") != 0) continue;
        if (Dstrcmpi(seccion.c_str(), f.seccion) == 0 && Dstrcmpi(clave.c_str(), f.clave) == 0) return true;
    }
    return false;
}

// The settings file without its secret settings, line by line as it stands.
bool Copia_Ajustes_Sin_Secretos(const TStringNomFitx& de, const TStringNomFitx& a) {
    TFicheroKVX entrada;
    if (!entrada.Abre(de.nom_total(), ABRE_LECTURA | ABRE_TEXTO)) return false;
    DString todo;
    entrada.Lee_Todo_Str(todo);
    entrada.Cierra();
    std::string salida;
    DString seccion;
    const char* s = todo.c_str();
    while (*s) {
        const char* fin = s;
        while (*fin && *fin != '\n') ++fin;
        // The trimmed copy serves only to recognise the line. What gets written is the raw text
        // from s to fin, so indentation and a trailing carriage return survive.
        DString limpia = std::string(s, static_cast<size_t>(fin - s)).c_str();
        limpia.Trim();
        bool fuera = false;
        // "[General]" sets seccion to "General", which holds for the keys below it until the next
        // header. Keys ahead of the first header are looked up under an empty section.
        if (limpia.strlen() >= 2 && limpia[0] == '[' && limpia[limpia.strlen() - 1] == ']') {
            seccion = limpia.SubString(1, limpia.strlen() - 1);
        } else if (const int igual = limpia.strchr(0, '='); igual > 0 && limpia[0] != ';') {
            DString clave = limpia.SubString(0, igual);
            clave.Trim();
            fuera = Ajuste_Secreto(seccion, clave);
        }
        // A secret line goes together with its newline, leaving no blank line behind. A last line
        // without a newline is copied without one.
        if (!fuera) {
            salida.append(s, static_cast<size_t>(fin - s));
            if (*fin) salida.push_back('\n');
        }
        s = *fin ? fin + 1 : fin;
    }
    TFicheroKVX f;
    if (!f.Abre(a.nom_total(), ABRE_ESCRITURA)) return false;
    // An empty result skips the write and still counts as success, leaving an empty file.
    const bool ok = salida.empty() || f.PonTokenBin(salida.data(), static_cast<int>(salida.size()));
    // Cierra stands first so that the file is closed even when the write failed; a failure of
    // either makes the copy fail.
    return f.Cierra() && ok;
}

}  // namespace

// Everything is checked before anything is changed: a wrong prefix, a missing coordinate or an
// invalid position returns false with the settings and the history untouched. Only then are
// vehicle and mode stored, the destination added to the history and navigation started.
bool TVisor_QuorvGPSPocket::Abre_Link_Navegacion(const char* texto) {
    if (!texto || !*texto || !Datos) return false;
    const DString original = texto;
    // Byte for byte, so that a position in the copy is the same position in the original.
    std::string bajo = texto;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of accented text can have where char is signed.
    for (char& ch : bajo) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const DString l = bajo.c_str();
    if (l.strncmp(kPrefijoEnlace, static_cast<int>(std::strlen(kPrefijoEnlace))) != 0) return false;
    const DString lat = l.GetUrlParam("lat="), lon = l.GetUrlParam("lon=");
    if (lat.IsEmpty() || lon.IsEmpty()) return false;
    TGeoCode destino;
    // Longitude goes first, as x, and latitude second, as y: "lat=41.5&lon=2.1" gives the pair
    // (2.1, 41.5).
    destino.posicion.Vector2Df_a_Coord(static_cast<float>(std::strtod(lon.c_str(), nullptr)),
                                       static_cast<float>(std::strtod(lat.c_str(), nullptr)));
    // A position no receiver could give (or one that does not convert) starts nothing.
    if (!destino.posicion.Rellenado() || !destino.posicion.Es_Valido()) {
        DString aviso = "Navigation link refused: the coordinates are not valid: ";
        aviso << original;
        RegistraComun(aviso.c_str(), true);
        return false;
    }
    TConfig* c = Config();
    // The values come from the lowered copy, so "vehicle=Car" matches "car". An absent or unknown
    // value leaves the current setting as it was.
    const DString vehiculo = l.GetUrlParam("vehicle="), modo = l.GetUrlParam("mode=");
    if (c) {
        if (vehiculo == "foot") c->Vehicle_Type = 0;
        if (vehiculo == "bike") c->Vehicle_Type = 1;
        if (vehiculo == "car") c->Vehicle_Type = 2;
        if (modo == "offroad") c->OffRoadOnRoadMode = 0;
        if (modo == "onroad") c->OffRoadOnRoadMode = 1;
    }
    destino.nombre_lugar = Parametro(original, l, "description=");
    Datos->fleet.Anyade_Historico(destino);
    // Navigation needs the waypoint held by the history, not the local destino, which ends with
    // this call. It is therefore fetched back right after being added, while it is still the last
    // one.
    TBaliza* w = Datos->fleet.Ultimo_Historico();
    if (!w) return false;
    w->SetSubString(1, "");
    Datos->fleet.Navega_A_Baliza(w);
    return true;
}

// The upper-case copy is only for finding the page extension; the browser receives the address as
// given. An address that is not a page, or that the browser call refuses, ends in the error
// message.
void TVisor_QuorvGPSPocket::Abre_Fichero_Web(const char* url) {
    DString m = url ? url : "";
    m.A_Mayusculas();
    const char* resto = m.strlen() > 1 ? m.c_str() + 1 : "";
    const bool pagina = std::strstr(resto, ".PHP") || std::strstr(resto, ".HTM");
    // The browser gets web pages over http and https only (plat::Abre_URL), never a local file.
    if (pagina && plat::Abre_URL(url)) return;
    if (!Datos) return;
    // idioma-lineas: DuvidAZI 1
    const DString titulo = Texto_Idioma(SECCION_DUVIDAZI, 1);
    Datos->MessageBox("Unable to open webfile", titulo.c_str(), kEstiloError);
}

DString TVisor_QuorvGPSPocket::Nombre_Informe_Estado(const TTempsLocal& hora) {
    DString n;
    n.Dsprintf("Zelnor_%04d%02d%02d_%02d%d_report.zip", hora.anyo, hora.mes, hora.dia, hora.hora,
               hora.minuto);
    return n;
}

// Collects the current log, a filtered copy of the settings and the old log into one zip in the
// folder above the data folder. The settings copy is compulsory: if it fails, no archive is made,
// whereas a log that does not exist is just left out.
void TVisor_QuorvGPSPocket::Crea_Informe_Estado() {
    TConfig* c = Config();
    TRegistraGPS* log = RegistroGPS();
    if (!c || !Datos) return;
    TTempsLocal ahora;
    ahora.Set_Ahora();
    DString carpeta = c->Dir_Datos(0);
    carpeta << kSeparadorNombre << "..";
    TStringNomFitx archivo;
    archivo.Set_Path_y_Fitx(carpeta.c_str(), Nombre_Informe_Estado(ahora).c_str());
    // The name goes no finer than the minute, so a second report within the same minute replaces
    // the first.
    if (TFitxUtils::Existe_Fichero(archivo)) TFitxUtils::Delete_File(archivo);

    // Parallel lists: entry i of miembros is the name inside the archive and entry i of fuentes
    // the file it is read from. Add to both or neither, or contents end up under the wrong names.
    Vector<DString> miembros(3, 3), fuentes(3, 3);
    auto anyade = [&](const TStringNomFitx& f) {
        if (!TFitxUtils::Existe_Fichero(f)) return;
        miembros.Anyade(DString(f.nom_fitx_ext()));
        fuentes.Anyade(f.d_str());
    };
    if (log) anyade(log->Nombre());
    // The settings go as a copy without the secret settings.
    TStringNomFitx ajustes;
    // Lives until the function returns, so the registry of the temporary copy is still there when
    // Enzipa_Ficheros reads that file.
    TRegistroTemporales temporales;
    bool ok = TFitxUtils::Crea_Nombre_Temporal(temporales, ajustes, "ini") &&
              Copia_Ajustes_Sin_Secretos(TStringNomFitx(c->Nombre()), ajustes);
    if (ok) {
        // The member takes the name of the real settings file, while its contents come from the
        // temporary copy.
        miembros.Anyade(DString(TStringNomFitx(c->Nombre()).nom_fitx_ext()));
        fuentes.Anyade(ajustes.d_str());
    }
    if (log) anyade(log->Nombre_Old());
    ok = ok && Enzipa_Ficheros(archivo.nom_total(), miembros, fuentes);
    // idioma-lineas: DuvidAZI 1
    const DString titulo = Texto_Idioma(SECCION_DUVIDAZI, 1);
    if (ok) {
        // idioma-lineas: Menu 537
        Datos->MessageBox(Texto_Idioma("Menu", 537).c_str(), titulo.c_str(), 0);
        return;
    }
    // idioma-lineas: Menu 424
    Datos->MessageBox(Texto_Idioma("Menu", 424).c_str(), titulo.c_str(), 0);
    RegistraComun("Click_Command_Popup_Archivo_Create_Status_Report_Quorv. Enzipa(). return ok=false", true);
}

// The result is not a plain "value found" flag. The alarm element, viewer type and engine memory
// cases fill valor and still return false, so a caller that needs those must look at valor itself.
// Codes not handled here go to the data hub.
bool TVisor_QuorvGPSPocket::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor,
                                                      TParamsRetValCampo& p) {
    valor.texto = "";
    valor.valor = 0;
    // Null both when there is no last alarm and when that element is not a waypoint; the cases
    // below treat the two alike.
    auto* alarma = dynamic_cast<TBaliza*>(Ultima_Alarma);
    switch (campo) {
        case kCampoNinguno:
            return false;
        case kCampoAlarma:
            return alarma && alarma->Retorna_Val_Campo_Global2(kCampoAlarma, valor, p);
        case kCampoTextoAlarma:
            // The waypoint is asked under its own text code, not under campo. Without an alarm
            // waypoint the hub gets the original code.
            if (alarma) return alarma->Retorna_Val_Campo_Global2(kCampoTextoBaliza, valor, p);
            return Datos && Datos->Retorna_Val_Campo_Global(campo, valor, p);
        case kCampoElementoAlarma:
            valor.dato = Ultima_Alarma;
            return false;
        case kCampoMemoriaIndice: {
            const int64_t m = Datos && Datos->catalogue ? Datos->catalogue->Memoria_Usada() : 0;
            DString t;
            // A kB here is 1000 bytes, unlike the 1024 of kCampoMemoriaEngine: 2048000 bytes count
            // as 2048 here and as 2000 there.
            t << static_cast<double>(m) * 0.001 << " kB";
            valor.SetString(t.c_str());
            return true;
        }
        case kCampoValorVista: {
            if (!Datos) return false;
            float v = 0;
            DString t;
            if (!Datos->mapSet.Valor_Vista(v, t, Dc)) return false;
            valor.SetDouble(v);
            // Set after SetDouble, so that the text from Valor_Vista is the one that remains.
            valor.texto = t;
            return true;
        }
        case kCampoTipoVisor:
            valor.SetInteger(static_cast<int>(Tipo_Obj()));
            return false;
        case kCampoProgreso:
            return Progreso_Trabajo(valor);
        case kCampoMemoriaEngine: {
            // sizeof counts only the viewer object itself, not what its members allocate. The
            // division drops the remainder, so 1535 bytes give 1 kB.
            const int64_t m =
                ((Datos ? Datos->Memoria_Usada() : 0) + static_cast<int64_t>(sizeof(*this))) / 1024;
            valor.SetInteger(static_cast<int>(m));
            DString t;
            t << static_cast<int>(m) << " kB";
            valor.texto = t;
            return false;
        }
        default:
            return Datos && Datos->Retorna_Val_Campo_Global(campo, valor, p);
    }
}

// Route calculation has priority over start-up work. Only the former returns true; while the
// start-up thread runs, its text and percentage are filled in but the result is false. With
// neither, valor is left as the caller passed it.
bool TVisor_QuorvGPSPocket::Progreso_Trabajo(TValCampo& valor) {
    if (Routing_Ocupado()) {
        // idioma-lineas: MovingMap 130
        valor.texto = Texto_Idioma("MovingMap", 130);
        // Datos and its routing thread are used without a test here, relying on Routing_Ocupado
        // being true only when both exist.
        valor.SetDouble(Datos->routingThread->Progreso());
        return true;
    }
    if (Hilo_Inicio && !Hilo_Inicio->terminado.load()) {
        valor.texto = Hilo_Inicio->monitor.Texto_Proceso(true);
        valor.SetDouble(Hilo_Inicio->monitor.Porcentaje());
    }
    return false;
}

// ---- the remote-map tiles along a track or route -----------------------------------------------

bool Prepara_Cachea_Mapas(TVisor_QuorvGPS_Comun& v, TElementoGPS* e, TPeticionCacheaMapas& q, DString& error) {
    // Some refusals, such as no hub or an element that is not a track or route, leave the error
    // text untouched, so a caller cannot count on having a message whenever the result is false.
    TDatos_QuorvGPS* hub = v.Datos;
    if (!hub) return false;
    VectorP<TMapa> remotos(2, 2, false);
    hub->mapSet.Lista_Mapas_Remotos(remotos);
    // Exactly one remote map is required: none and several are refused with the same text.
    if (remotos.Num_Elem() != 1) {
        // idioma-lineas: DuvidAZI 343
        error = Texto_Idioma(SECCION_DUVIDAZI, 343);
        return false;
    }
    if (!Config_LeeBool("Directorios", "use_cache_webmaps", false)) {
        error = "Cache of remote maps is disabled!";
        return false;
    }
    auto* linea = dynamic_cast<TTrackRutaBase*>(e);
    if (!linea) return false;
    TMapa& mapa = remotos[0];
    // Stays null when the map has no image. Preparation still succeeds, and Cachea_Mapas_Remotos
    // then reads nothing.
    q.fuente = mapa.imagen ? mapa.imagen->Comparte_Fuente() : nullptr;
    const int n = linea->Num_Vertices();
    // One list per vertex, replacing whatever the request held before. A count below zero is taken
    // as zero, since converted to size_t it would become enormous.
    q.vertices.assign(static_cast<size_t>(n > 0 ? n : 0), {});
    for (int i = 0; i < n; ++i) {
        const TPuntoCoord* c = linea->Coord_Vertice(i);
        // A vertex without a position keeps its empty list, so list i still belongs to vertex i
        // and progress counts all vertices.
        if (!c || !c->Rellenado()) continue;
        // Levels 0 to 3 give up to four zones per vertex, so 100 vertices mean at most 400 reads.
        // Equal zones of neighbouring vertices are not merged.
        for (int nivel = 0; nivel < kNivelesCacheados; ++nivel) {
            TZonaLeeZona z;
            if (mapa.Zona_Lee_Zona(*c, nivel, z)) q.vertices[static_cast<size_t>(i)].push_back(z);
        }
    }
    return true;
}

// Reads the zones gathered by Prepara_Cachea_Mapas; user must point to that request and stay alive
// until this returns.
bool Cachea_Mapas_Remotos(void* user, DString& error, TMonitorProc* monitor) {
    auto* q = static_cast<TPeticionCacheaMapas*>(user);
    if (!q) return false;
    // Stands in when the caller gives no monitor, so the loops need no null tests.
    TMonitorProc privado;
    TMonitorProc& m = monitor ? *monitor : privado;
    const int n = static_cast<int>(q->vertices.size());
    // Starting the count clears the cancel mark: one given before is taken first.
    if (!m.HayStop()) m.Start(n);
    for (const std::vector<TZonaLeeZona>& zonas : q->vertices) {
        if (m.HayStop()) break;
        for (const TZonaLeeZona& z : zonas) {
            // The stop is tested before each zone, so a cancel does not wait for the rest of the
            // vertex. A missing source leaves only this inner loop, and the vertices are still
            // counted to the end.
            if (m.HayStop() || !q->fuente) break;
            DString e;
            // The error text of a single zone is dropped on purpose of the loop: one failed read
            // does not end the others or change the result.
            Lee_Zona_Fuente(*q->fuente, z, &m, e);
        }
        if (!m.Incre(1)) break;
    }
    if (m.HayStop()) {
        // idioma-lineas: DuvidAZI 81
        error = Texto_Idioma(SECCION_DUVIDAZI, 81);
        return false;
    }
    return true;
}
