/*
 * Downloads packs of data files that a server lists, after letting the user pick one of them.
 * Lista_Descargas runs the list download as a slow operation, leaves the whole answer with the
 * pending dialog and shows the choice. The reply comes back through Continua to Elige_Lista_Datos,
 * which looks up the pack key in that same text and starts Descarga_Paquete_Datos. The kept text
 * is what joins the two halves, so its markers and line order must survive untouched. A record of
 * a pack becomes a local path in Lee_Fichero_Paquete, which can refuse it, and the map index is
 * rebuilt after every pack download.
 */
#include "viewer/online/descargas_datos.h"

#include "base/files/fitx_utils.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "comms/web/cliente_http.h"
#include "elements/colecciones/colecciones.h"
#include "engine/interfaz/callbacks_host.h"
#include "settings/config/config.h"
#include "settings/menus/version_programa.h"
#include "viewer/online/visor_online.h"

namespace {

// The order must match the bases array in Lee_Fichero_Paquete, which pairs prefix i with folder i.
constexpr const char* kPrefijos[3] = {"/documents/Maps/", "/documents/Radars/", "/documents/Data/"};

// Logged with the answer that caused it: the text, ">>>", the answer and a line feed.
void Registra_Error(const DString& texto, const DString& respuesta) {
    DString l(texto);
    l << ">>>" << respuesta << "\n";
    RegistraComun(l.c_str());
}

// Callers drop the same six characters with SubString(6) to get the server's reason, so the two
// lengths must change together.
bool Empieza_Error(const DString& t) {
    return t.strlen() >= 6 && std::strncmp(t.c_str(), "ERROR=", 6) == 0;
}

// Any key other than "Maps2" selects the data folders while a configuration exists. Without one
// the setting is read directly as a list split at ";", so "a;b" gives "a" and an empty setting
// gives an empty string, which Lee_Fichero_Paquete later refuses as a base.
DString Primera_Carpeta(const char* clave) {
    if (TConfig* c = Config()) {
        TConfigDirectorios& d = Dstrcmpi(clave, "Maps2") == 0 ? c->Maps2 : c->Data;
        d.Lee_Lista(false);
        return d.Primera();
    }
    Vector<DString> v;
    Config_LeeString("Directorios", clave, "").Separa_En_Palabras(";", v, -1, false);
    return v.Num_Elem() > 0 ? v[0] : DString();
}

// A name or folder component that must stay where it is put.
bool Componente_Seguro(const char* c, int n) {
    if (n == 0) return false;
    if ((n == 1 && c[0] == '.') || (n == 2 && c[0] == '.' && c[1] == '.')) return false;
    for (int i = 0; i < n; ++i) {
        // Compared as unsigned, since the bytes of accented UTF-8 letters are negative in a signed
        // char and would count as control characters.
        const unsigned char u = static_cast<unsigned char>(c[i]);
        // The colon is refused because it could introduce a drive, as in "C:".
        if (u < 0x20 || u == 0x7F || c[i] == ':') return false;
    }
    return true;
}

bool Subcarpeta_Segura(const DString& sub) {
    const char* s = sub.c_str();
    const int n = sub.strlen();
    int inicio = 0;
    // Runs one step past the last character so that the end of the text closes the last component
    // as a separator would. "a/../b" is checked as "a", then "..", which refuses the whole path;
    // an empty path has nothing to check and passes.
    for (int i = 0; i <= n; ++i) {
        if (i < n && s[i] != '/' && s[i] != '\\') continue;
        // Empty components ("a//b") are harmless; leading separators are gone before this.
        if (i > inicio && !Componente_Seguro(s + inicio, i - inicio)) return false;
        inicio = i + 1;
    }
    return true;
}

bool Descarga_Texto_Datos(const DString& url, DString& respuesta, DString& error, TMonitorProc* monitor) {
    TClienteHTTP cliente(nullptr, nullptr, nullptr);
    cliente.maxBytes = kMaxRespuestaDatos;
    respuesta = "";
    return cliente.Descarga_Texto(url.c_str(), respuesta, &error, monitor);
}

}  // namespace

// ---- answers ----------------------------------------------------------------------------------------

void Lineas_Respuesta(const DString& texto, Vector<DString>& lineas) {
    texto.Separa_En_Palabras("\r\n", lineas, -1, false);
}

// Leaves only the records in the vector when it returns 0; on an error the vector still holds the
// raw lines. Five lines with both markers in place give three records.
int Registros_Datos(const DString& texto, Vector<DString>& registros, int corto, int sin_marcas) {
    Lineas_Respuesta(texto, registros);
    const int n = registros.Num_Elem();
    if (n <= 2) return corto;
    if (registros[0] != kInicioZelnorData || registros[n - 1] != kFinZelnorData) return sin_marcas;
    // The last line goes first, while n - 1 is still its index.
    registros.Elimina(n - 1);
    registros.Elimina(0);
    return 0;
}

// Divides until the number is at most 16384 or the unit is Gb, dropping the remainder each time.
// 20000000 becomes 19531, still too large, and then 19, shown as "19 Mb"; 16385 becomes "16 Kb".
DString Texto_Tamanyo(int64_t bytes) {
    static const char* const kUnidades[] = {"bytes", "Kb", "Mb", "Gb"};
    int u = 0;
    while (bytes > 16384 && u < 3) {
        bytes /= 1024;
        ++u;
    }
    DString t;
    t << bytes << " " << kUnidades[u];
    return t;
}

// Field 0 holds the number and key, field 1 the name and field 2 the size, so
// "1=es|Spain|20000000" shows as "Spain (19 Mb)". A record without a second field is shown whole,
// which keeps one option per record and the option indexes in step with the list lines.
DString Texto_Paquete(const DString& registro) {
    Vector<DString> campos;
    registro.Separa_En_Palabras("|", campos, -1, true);
    if (campos.Num_Elem() < 2) return registro;
    DString t(campos[1]);
    if (campos.Num_Elem() >= 3 && !campos[2].IsEmpty()) t << " (" << Texto_Tamanyo(campos[2].atoi64()) << ")";
    return t;
}

bool Clave_Paquete(const DString& lista, int indice, DString& clave) {
    Vector<DString> lineas;
    Lineas_Respuesta(lista, lineas);
    if (indice < 0 || indice + 1 >= lineas.Num_Elem()) return false;
    DString cabeza = lineas[indice + 1];
    const int barra = cabeza.strchr('|');
    if (barra >= 0) cabeza = cabeza.SubString(0, barra);
    Vector<DString> partes;
    cabeza.Separa_En_Palabras("=", partes, -1, false);
    if (partes.Num_Elem() != 2 || !partes[0].is_numeric() || partes[0].atoi() != indice + 1) return false;
    clave = partes[1];
    return true;
}

// The number tells which check failed: 1 to 3 belong to a pack answer, 4 to 6 to the list answer
// and 7 to the choice.
DString Texto_Error_Datos(int numero) {
    return Formatea_Texto(Texto_Idioma(SECCION_MENU, 262).c_str(), {numero});
}

TCarpetasDatos TCarpetasDatos::Actuales() {
    TCarpetasDatos c;
    c.mapas = Primera_Carpeta("Maps2");
    c.radares = TVecBalizasPOIs::Carpeta_Datos("SpeedCams", "Radars").nom_total();
    c.datos = Primera_Carpeta("Data");
    return c;
}

TLecturaPaquete Lee_Fichero_Paquete(const DString& registro, const TCarpetasDatos& carpetas,
                                    TFicheroPaquete& f, DString& motivo) {
    Vector<DString> campos;
    registro.Separa_En_Palabras("=|", campos, 4, false);
    if (campos.Num_Elem() < 4) return PAQUETE_CAMPOS;
    const DString& ruta = campos[1];
    const DString* carpeta = nullptr;
    DString sub;
    const DString* bases[3] = {&carpetas.mapas, &carpetas.radares, &carpetas.datos};
    for (int i = 0; i < 3 && !carpeta; ++i) {
        const int n = static_cast<int>(std::strlen(kPrefijos[i]));
        // The prefix is compared without regard to case, and the first match ends the search.
        if (Dstrncmpi(ruta.c_str(), kPrefijos[i], n) != 0) continue;
        carpeta = bases[i];
        // The folder under the base is relative however the server writes it: a separator after the
        // prefix ("/documents/Data//documents/Maps/") would make it a folder of its own elsewhere.
        int desde = n;
        while (ruta.c_str()[desde] == '/' || ruta.c_str()[desde] == '\\') ++desde;
        sub = ruta.SubString(desde);
    }
    if (!carpeta) return PAQUETE_RUTA;
    const DString& nombre = campos[3];
    const bool nombre_ok = Componente_Seguro(nombre.c_str(), nombre.strlen()) && nombre.strchr('/') < 0 &&
                           nombre.strchr('\\') < 0;
    // An empty base folder is refused too, because the destination would then no longer be
    // anchored to a configured folder.
    if (carpeta->IsEmpty() || !nombre_ok || !Subcarpeta_Segura(sub)) {
        motivo = "Refused pack file outside its folder: ";
        motivo << ruta << " " << nombre;
        return PAQUETE_INSEGURO;
    }
    f.url = campos[2];
    TStringNomFitx dir(*carpeta);
    // Without a sub-folder the file goes straight into the base folder.
    if (!sub.IsEmpty()) dir.cd(sub.c_str(), false);
    f.destino.Set_Path_y_Fitx(dir.nom_total(), nombre.c_str());
    return PAQUETE_OK;
}

bool URL_Datos(const DString& tipo, DString& url, DString* error) {
    DString base;
    if (!Base_Servidor(Host_Datos(), false, base, error)) return false;
    DString clave(tipo);
    // Each value is encoded in its own copy before it joins the query, so a blank or "&" inside it
    // cannot start another parameter.
    clave.Codifica_String_url(true, true);
    DString dispositivo = Id_Dispositivo_Datos(), producto = Producto_Datos(), azar;
    dispositivo.Codifica_String_url(true, true);
    producto.Codifica_String_url(true, true);
    // Random text at the end makes repeated requests for the same list or pack differ in address.
    azar.RandomText(18);
    url = base;
    url << "/zelnordata/?version=" << kVersionPrograma
        << "&Device_product=Zelnor_iphone&lang=" << Config_LeeInt("General", "num_idioma", -1)
        << "&tipo=" << clave << "&devid=" << dispositivo << "&iphoneproduct=" << producto << "&" << azar;
    return true;
}

// ---- the slow bodies --------------------------------------------------------------------------------

bool Descarga_Lista_Datos(DString& respuesta, DString& error, TMonitorProc* monitor) {
    DString url;
    if (!URL_Datos("LISTA", url, &error)) return false;
    if (!Descarga_Texto_Datos(url, respuesta, error, monitor)) return false;
    // The server reports its own failures as text in a normal answer, so this test comes before
    // the line count, which would replace the server's reason with a number.
    if (Empieza_Error(respuesta)) {
        error = respuesta.SubString(6);
        return false;
    }
    Vector<DString> lineas;
    Lineas_Respuesta(respuesta, lineas);
    if (lineas.Num_Elem() > 2) return true;
    error = Texto_Error_Datos(4);
    Registra_Error(error, respuesta);
    return false;
}

// Works through the records one by one and goes on after a failed file, adding each reason to the
// error text. A stop request is looked at after each record; it ends the loop with false and
// leaves the files already fetched on disk.
bool Descarga_Ficheros_Paquete(const DString& clave, DString& error, TMonitorProc* monitor) {
    DString url, respuesta;
    if (!URL_Datos(clave, url, &error)) return false;
    if (!Descarga_Texto_Datos(url, respuesta, error, monitor)) return false;
    if (Empieza_Error(respuesta)) {
        error = respuesta.SubString(6);
        return false;
    }
    Vector<DString> registros;
    if (const int e = Registros_Datos(respuesta, registros, 1, 2); e != 0) {
        error = Texto_Error_Datos(e);
        Registra_Error(error, respuesta);
        return false;
    }
    if (monitor) monitor->Start(registros.Num_Elem());
    // Read once, so every file of the pack is placed by the same settings.
    const TCarpetasDatos carpetas = TCarpetasDatos::Actuales();
    int intentos = 0, buenos = 0;
    for (int i = 0; i < registros.Num_Elem(); ++i) {
        TFicheroPaquete f;
        DString motivo;
        const TLecturaPaquete l = Lee_Fichero_Paquete(registros[i], carpetas, f, motivo);
        if (l == PAQUETE_CAMPOS) error = Texto_Error_Datos(3);
        if (l == PAQUETE_INSEGURO) RegistraComun(motivo.c_str());
        // The destination's folder must exist before the download can write there; a record whose
        // folder cannot be made is not counted as an attempt.
        if (l == PAQUETE_OK && TFitxUtils::Crea_Directorio(f.destino, true)) {
            ++intentos;
            if (monitor) {
                DString t = Texto_Idioma(SECCION_DUVIDAZI, 329);
                t << " " << f.destino.nom_fitx_ext();
                monitor->SetTexto(t.c_str());
            }
            DString fallo;
            bool ok;
            {
                TMonitorProcHijo hijo(monitor, 1);
                TClienteHTTP cliente(nullptr, nullptr, nullptr);
                ok = cliente.Descarga_Fichero(f.url.c_str(), f.destino.nom_total(), &fallo,
                                              monitor ? &hijo : nullptr);
            }
            // A transfer that succeeded may still have saved an error page, so the file itself is
            // examined before it counts as good.
            if (ok && TClienteHTTP::Es_Fichero_Error(f.destino.nom_total())) {
                ok = false;
                fallo = "Error 404";
            }
            if (ok) {
                ++buenos;
            } else {
                DString l2("Error downloading demo file: ");
                l2 << TClienteHTTP::URL_Para_Registro(f.url.c_str()) << " => " << fallo << "\n";
                RegistraComun(l2.c_str());
                error << fallo << " ";
            }
        }
        if (monitor) {
            monitor->n_hecho = i;
            if (monitor->HayStop()) {
                error = Texto_Idioma(SECCION_DUVIDAZI, 81);
                return false;
            }
        }
    }
    // Only downloads that were started are compared: with five records, one of unknown path and
    // four attempts, four good files give true.
    return buenos == intentos;
}

// ---- the commands ---------------------------------------------------------------------------------

TDescargasDatos::TDescargasDatos(TVisorOnline& visor) : visor_(visor) {
    visor_.Host.Pon_Continuacion(kDialogoListaDatos, &Continua, this);
}

TDescargasDatos::~TDescargasDatos() {
    // The host holds a bare pointer to this object, so the registration must go before the object
    // does.
    visor_.Host.Pon_Continuacion(kDialogoListaDatos, nullptr, nullptr);
}

void TDescargasDatos::Continua(void* contexto, const TDialogoPendiente& p, const TRespuestaDialogo& r) {
    // Only the choice dialog answers the choice: a stray answer of another page starts nothing.
    if (r.tipo != RESPUESTA_ASKRADIO) return;
    static_cast<TDescargasDatos*>(contexto)->Elige_Lista_Datos(r.indice, p.texto);
}

bool TDescargasDatos::Lista_Descargas() {
    const DString titulo = Texto_Idioma(SECCION_MENU, 218);
    const DString texto = Texto_Idioma(SECCION_DUVIDAZI, 1);
    RegistraComun(titulo.c_str());
    DString resultado;
    const bool ok = visor_.Ejecuta_Lento(
        [](DString& r, TMonitorProc* m) {
            DString respuesta, error;
            const bool bien = Descarga_Lista_Datos(respuesta, error, m);
            // The single result string carries the list on success and the reason on failure; the
            // returned flag tells which.
            r = bien ? respuesta : error;
            return bien;
        },
        resultado, texto.c_str(), titulo.c_str());
    if (!ok) {
        visor_.Mensaje(resultado.c_str());
        return false;
    }
    Vector<DString> registros;
    if (const int e = Registros_Datos(resultado, registros, 5, 6); e != 0) {
        const DString error = Texto_Error_Datos(e);
        Registra_Error(error, resultado);
        visor_.Mensaje(error.c_str());
        return false;
    }
    Vector<DString> opciones;
    for (int i = 0; i < registros.Num_Elem(); ++i) opciones.Anyade(Texto_Paquete(registros[i]));
    if (!visor_.Host.Hay_Ask_Radio()) return true;
    // The code and text are set before the dialog opens, so they are in place when its answer
    // arrives. The full answer is kept, not the records, because Clave_Paquete counts from the
    // start marker.
    visor_.Espera_Eleccion(kDialogoListaDatos, resultado.c_str());
    const DString pregunta = Texto_Idioma(SECCION_MENU, 261);
    visor_.Host.Ask_Radio(texto.c_str(), pregunta.c_str(), opciones, -1);
    return true;
}

void TDescargasDatos::Elige_Lista_Datos(int indice, const DString& lista) {
    DString clave;
    if (Clave_Paquete(lista, indice, clave)) {
        Descarga_Paquete_Datos(clave);
        return;
    }
    const DString error = Texto_Error_Datos(7);
    Registra_Error(error, lista);
    visor_.Mensaje(error.c_str());
}

bool TDescargasDatos::Descarga_Paquete_Datos(const DString& clave) {
    const DString titulo = Texto_Idioma(SECCION_MENU, 218);
    const DString texto = Texto_Idioma(SECCION_DUVIDAZI, 1);
    RegistraComun(titulo.c_str());
    DString resultado;
    const bool ok = visor_.Ejecuta_Lento(
        [clave](DString& r, TMonitorProc* m) {
            DString error;
            const bool bien = Descarga_Ficheros_Paquete(clave, error, m);
            r = error;
            return bien;
        },
        resultado, texto.c_str(), titulo.c_str());
    if (!ok) visor_.Mensaje(resultado.c_str());
    // Runs after a failure or a stop as well, since some maps may have arrived before it.
    visor_.Indexa_Mapas();
    return ok;
}
