// Opening files and the view around opening: Abre_Fichero .. Zoom_A_Elemento. The open body runs
// as a slow operation; what it opened, the error text and the extent stay in a request that both
// the caller and the worker hold, so that a worker the user gave up waiting for never writes into
// a finished call. Downloads go the same way into a new temporary file; no path, address or
// server name ever starts a program or loads a library.
#include "viewer/visor/visor_ficheros.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "base/logs/registra.h"
#include "base/monitors/monitor_proc.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "base/files/fitx_utils.h"
#include "comms/web/cliente_http.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/ficheros/registro_formatos.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "geodesy/proyeccion_handle.h"
#include "maps/mapa/mapa.h"
#include "platform/caja_mensaje.h"
#include "platform/threads.h"
#include "settings/config/config.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Error icon, system-modal (4112).
constexpr int kEstiloErrorSistema = plat::kMB_ICONSTOP | 0x1000;

// One call of Abre_Ficheros.
struct TPeticionApertura {
    Vector<TStringNomFitx> ficheros{4, 4};
    VectorI<TElementoGPS> abiertos{4, 4, false};
    int32_t reservado = 0;
    TVisor_QuorvGPS_Comun* visor = nullptr;
    bool zoom = false;
    TRectCoord extension;
    DString opciones;
    int32_t tipo = -1;
    // Maps among the opened elements.
    bool mapas = false;
};

// The runner deletes this once the body has ended; the caller keeps its own reference.
template <class T>
struct TEstadoCompartido : public TObjetoVirtual {
    std::shared_ptr<T> p;
};

// The body runs as the viewer's slow operation over a state held by both the caller and the
// runner's object; the body's error text goes to resultado.
template <class T>
bool Lento_Compartido(TVisor_QuorvGPS_Comun& v, const std::shared_ptr<T>& estado, TFuncProcesoLento cuerpo,
                      const char* mensaje, const char* caption, bool en_hilo, DString& resultado) {
    TDatosProcesoLento d;
    d.operacion = cuerpo;
    d.user = estado.get();
    d.mensaje = mensaje;
    d.caption = caption;
    d.en_hilo = en_hilo;
    d.errores_visibles = false;
    auto* compartido = new TEstadoCompartido<T>;
    compartido->p = estado;
    d.objeto = compartido;
    const bool ok = v.Proceso_Lento(d);
    resultado = d.resultado;
    return ok;
}

bool Contiene_Opcion(const char* opciones, const char* palabra) {
    return opciones && std::strstr(opciones, palabra) != nullptr;
}

// Sin_Zoom_Total holds while the body runs, however it ends.
struct TSinZoomTotal {
    explicit TSinZoomTotal(TVisor_QuorvGPS_Comun& v) : v_(v) { v_.Sin_Zoom_Total = true; }
    ~TSinZoomTotal() { v_.Sin_Zoom_Total = false; }
    TSinZoomTotal(const TSinZoomTotal&) = delete;
    TSinZoomTotal& operator=(const TSinZoomTotal&) = delete;
    TVisor_QuorvGPS_Comun& v_;
};

}  // namespace

// An action line of the engine log, time-stamped: the prefix and the text.
void Log_Accion(const char* prefijo, const char* texto) {
    if (TRegistraGPS* r = RegistroGPS()) {
        DString l = prefijo;
        l << (texto ? texto : "");
        r->Escribe_Linea(l.c_str(), true);
    }
}

DString Opciones_Apertura(const Vector<TStringNomFitx>& ficheros, const DString& opciones) {
    if (ficheros.Num_Elem() > kMaxTifSinTeselas && ficheros[0].es_extension("tif"))
        return kOpcionForzarTeselas;
    return opciones;
}

namespace {

bool Cuerpo_Apertura(void* user, DString& error, TMonitorProc* monitor) {
    TPeticionApertura& p = *static_cast<TPeticionApertura*>(user);
    const int n = p.ficheros.Num_Elem();
    if (n > 1 && monitor) monitor->Start(n * 1000);
    const DString opciones = Opciones_Apertura(p.ficheros, p.opciones);
    TSinZoomTotal sin_zoom(*p.visor);
    for (int i = 0; i < n; ++i) {
        if (monitor && monitor->HayStop()) break;
        const TStringNomFitx& f = p.ficheros[i];
        TElementoGPS* e = nullptr;
        if (n > 1 && monitor) {
            monitor->SetTexto(f.nom_fitx_ext());
            TMonitorProcHijo hijo(monitor, 1000);
            e = p.visor->Abre_Archivo(f, error, &hijo, opciones.c_str(), p.tipo);
        } else {
            e = p.visor->Abre_Archivo(f, error, monitor, opciones.c_str(), p.tipo);
        }
        if (e) {
            p.abiertos.Inserta(e);
            if (e->Tipo_Obj() == TOG_Mapa) p.mapas = true;
            if (p.zoom) e->Incre_Extremos(p.extension);
        }
        if (monitor && monitor->HayStop()) break;
    }
    return p.abiertos.Num_Elem() > 0;
}

bool Es_URL_Web(const char* ruta) {
    return ruta && (Dstrncmpi(ruta, "http://", 7) == 0 || Dstrncmpi(ruta, "https://", 8) == 0);
}

// 1 a program, 2 a library, 0 neither: by the extension (of an address, before its query), also
// when parameters follow it after a blank.
int Clase_Programa(const TStringNomFitx& f) {
    const DString inet = Es_URL_Web(f.nom_total()) ? f.ExtensionInet() : DString(f.extension());
    const char* ext = inet.c_str();
    for (int clase = 1; clase <= 2; ++clase) {
        const char* x = clase == 1 ? "exe" : "dll";
        if (strncasecmp(ext, x, 3) == 0 && (ext[3] == 0 || ext[3] == ' ')) return clase;
    }
    return 0;
}

// A name from outside made a plain base name: the text after its last separator, without control
// characters and leading dots; empty when nothing is left or it is "..".
DString Nombre_Base_Plano(const char* nombre) {
    if (!nombre) return "";
    const char* hoja = nombre;
    for (const char* c = nombre; *c; ++c)
        if (Es_Separador_Nombre(*c)) hoja = c + 1;
    DString r;
    for (const char* c = hoja; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < ' ' || u == 0x7F || (r.IsEmpty() && *c == '.')) continue;
        r << *c;
    }
    if (r.strlen() > 0 && std::strstr(r.c_str(), "..") != nullptr) return "";
    return r;
}

// The file name of an address without a query: the text after the last '/' of its path.
DString Nombre_De_URL(const DString& url) {
    const char* t = url.c_str();
    const char* p = std::strstr(t, "://");
    p = p ? p + 3 : t;
    const char* fin = p + std::strcspn(p, "?#");
    const char* hoja = nullptr;
    for (const char* c = p; c < fin; ++c)
        if (*c == '/') hoja = c + 1;
    return hoja ? DString(std::string(hoja, fin).c_str()) : DString("");
}

// A downloaded file goes once the open is over, unless a program it was handed to still needs it
// (it then goes with the other temporary files at the end).
class TBorraTemporal {
  public:
    explicit TBorraTemporal(const TStringNomFitx& f) : f_(f) {}
    ~TBorraTemporal() {
        if (f_.IsEmpty() || conserva_) return;
        if (TRegistroTemporales* t = TFitxUtils::Temporales()) TFitxUtils::Borra_Temporal(*t, f_);
    }
    TBorraTemporal(const TBorraTemporal&) = delete;
    TBorraTemporal& operator=(const TBorraTemporal&) = delete;
    void Conserva() { conserva_ = true; }

  private:
    const TStringNomFitx& f_;
    bool conserva_ = false;
};

// One download, held by the caller and by the runner's object, so that a worker the user gave up
// waiting for writes into nothing freed. The worker reads into a name of its own and puts the file
// in place under the lock, unless the caller gave up meanwhile: then the worker is cancelled and
// removes what it read, so no file turns up after the caller has cleaned up.
struct TDescarga {
    DString url;
    DString local;
    DString servidor;
    std::mutex m;
    TMonitorProc* monitor = nullptr;  // the worker's, while it reads
    bool acabada = false;
    bool abandonada = false;
};

void Borra_Parcial(const TStringNomFitx& f) {
    TFitxUtils::Delete_File(f);
    // The safe write's backup of what it replaced.
    TFitxUtils::Delete_File(TStringNomFitx(f.d_str() + ".BAK"));
}

bool Cuerpo_Descarga(void* user, DString& error, TMonitorProc* monitor) {
    TDescarga& d = *static_cast<TDescarga*>(user);
    {
        std::lock_guard<std::mutex> l(d.m);
        if (d.abandonada) {
            d.acabada = true;
            return false;
        }
        d.monitor = monitor;
    }
    const TStringNomFitx parcial(d.local + ".part");
    TClienteHTTP cliente(nullptr, nullptr, nullptr);
    DString fallo, servidor;
    bool ok = cliente.Descarga_Fichero(d.url.c_str(), parcial.nom_total(), &fallo, monitor, &servidor);
    std::lock_guard<std::mutex> l(d.m);
    d.monitor = nullptr;
    d.acabada = true;
    if (d.abandonada) {
        Borra_Parcial(parcial);
        return false;
    }
    if (ok) {
        // The caller's placeholder (an empty file) gives way to the download.
        TFitxUtils::Delete_File(TStringNomFitx(d.local));
        ok = TFitxUtils::Move_File(parcial, TStringNomFitx(d.local));
        if (!ok) fallo << "Cannot write " << d.local;
        d.servidor = servidor;
    }
    Borra_Parcial(parcial);
    if (ok) return true;
    error = fallo.IsEmpty() ? DString("Download failed: ") << TClienteHTTP::URL_Para_Registro(d.url.c_str())
                            : fallo;
    return false;
}

}  // namespace

TElementoGPS* TVisor_QuorvGPS_Comun::Abre_Fichero(const TStringNomFitx& fichero, int reservado,
                                                  const char* opciones, bool zoom, int tipo) {
    if (fichero.IsEmpty()) return nullptr;
    Vector<TStringNomFitx> lista(1, 1);
    lista.Anyade(fichero);
    return Abre_Ficheros(lista, reservado, zoom, tipo, opciones);
}

TElementoGPS* TVisor_QuorvGPS_Comun::Abre_Fichero_Sin_Hilo(const TStringNomFitx& fichero,
                                                           const char* opciones) {
    DString o = opciones ? opciones : "";
    o << kOpcionSinHilo;
    return Abre_Fichero(fichero, 0, o.c_str(), false, -1);
}

TElementoGPS* TVisor_QuorvGPS_Comun::Abre_Ficheros(const Vector<TStringNomFitx>& ficheros, int reservado,
                                                   bool zoom, int tipo, const char* opciones) {
    if (!Datos || ficheros.Num_Elem() == 0) return nullptr;
    auto p = std::make_shared<TPeticionApertura>();
    for (int i = 0; i < ficheros.Num_Elem(); ++i) p->ficheros.Anyade(ficheros[i]);
    p->reservado = reservado;
    p->visor = this;
    p->zoom = zoom;
    p->opciones = opciones ? opciones : "";
    p->tipo = tipo;

    // idioma-lineas: DuvidAZI 1, DuvidAZI 82
    const DString caption = Texto_Idioma(SECCION_DUVIDAZI, 1);
    DString titulo = "Opening Files...";
    if (ficheros.Num_Elem() == 1) {
        titulo = Formatea_Texto(Texto_Idioma(SECCION_DUVIDAZI, 82).c_str(), {ficheros[0].nom_fitx_ext()});
    }

    const bool gui = plat::Es_Hilo_GUI();
    bool en_hilo = gui && !Contiene_Opcion(opciones, kOpcionSinHilo);
    bool hay_mapa = false;
    for (int i = 0; i < ficheros.Num_Elem(); ++i) {
        const int t = Tipo_Fichero_Por_Extension(ficheros[i], tipo, -1);
        if (t == TOG_Workspace) en_hilo = false;
        if (t == TOG_Mapa) hay_mapa = true;
    }
    TVistaGuardada vista;
    if (hay_mapa) {
        Guarda_Vista(vista);
        if (Datos->fleet.Hay_Movil_Activo()) en_hilo = false;
    }

    DString error;
    Lento_Compartido(*this, p, Cuerpo_Apertura, titulo.c_str(), caption.c_str(), en_hilo, error);

    TElementoGPS* r = p->abiertos.Num_Elem() > 0 ? p->abiertos.Elem(0) : nullptr;
    if (p->mapas && r) Vista_Tras_Mapas(true, vista);
    if (!gui) return r;

    if (!error.IsEmpty()) {
        if (error[0] == '@') {
            if (TFicherosElementos* fe = FicherosElementos())
                fe->Mensaje(error.c_str() + 1, caption.c_str(), plat::kMB_ICONINFORMATION);
        } else if (!r) {
            Datos->MessageBox(error.c_str(), caption.c_str(), kEstiloErrorSistema);
        }
    }
    if (zoom) {
        if (p->extension.valido)
            Zoom_A_Rectangulo(p->extension, 100, true);
        else if (r)
            Zoom_A_Elemento(r, -1, 100, false);
    }
    if (r) {
        Zoom_Todo(false, r);
        Datos->currentElement = r;
    }
    return r;
}

TElementoGPS* TVisor_QuorvGPS_Comun::Abre_Archivo(const TStringNomFitx& fichero_, DString& error,
                                                  TMonitorProc* monitor, const char* opciones, int tipo) {
    if (fichero_.IsEmpty()) return nullptr;
    DString linea_log = "---> Abre Archivo : ";
    linea_log << fichero_.nom_total();
    Log_Accion(linea_log.c_str(), "");

    // "\"file\"parameters": the quoted text is the file.
    TStringNomFitx fichero = fichero_;
    DString parametros;
    const char* t = fichero_.nom_total();
    if (t[0] == '"') {
        const char* cierre = std::strchr(t + 1, '"');
        if (cierre && cierre - t >= 3) {
            fichero.Set_nom_total(std::string(t + 1, cierre).c_str());
            parametros = cierre + 1;
        }
    }
    // No path ever starts a program or loads a library here.
    if (Rechaza_Programa(fichero)) return nullptr;

    DString o = opciones && *opciones ? DString(opciones) : parametros;
    DString ruta = fichero.d_str();
    if (std::strncmp(ruta.c_str(), "|sel:", 5) == 0) {
        TStringNomFitx carpeta;
        if (Datos && Datos->currentElement) carpeta = Datos->currentElement->nombre.Obten_Carpeta();
        TStringNomFitx f;
        f.Set_Path_y_Fitx(carpeta.npath().c_str(), ruta.c_str() + 5);
        ruta = f.d_str();
    }
    if (TConfig* c = Config()) c->Sustituye_Macros(ruta);
    fichero.Set_nom_total(ruta);
    if (Rechaza_Programa(fichero)) return nullptr;
    // A download is opened from its temporary file, which goes once the open is over.
    TStringNomFitx temporal;
    if (Es_URL_Web(ruta.c_str())) {
        if (!Descarga_Para_Abrir(ruta, temporal)) return nullptr;
        fichero = temporal;
    } else {
        Anyade_Fichero_Reciente(fichero);
    }
    TBorraTemporal borra_temporal(temporal);
    if (!Datos) return nullptr;

    if (TElementoGPS* ya = Datos->Busca_Elemento_Por_Fichero(fichero)) {
        TConfig* c = Config();
        if (ya->Tipo_Obj() == TOG_Mapa && !(c && c->PrimaryMapMode.GetValor() == 1))
            Datos->mapSet.Pon_Mapa_Activo(static_cast<TMapa*>(ya));
        return ya;
    }

    TElementoGPS* e = nullptr;
    const int clase = Tipo_Fichero_Por_Extension(fichero, tipo, -1);
    switch (clase) {
        case TOG_Track:
        case TOG_Ruta:
        case TOG_Balizas:
        case TOG_Relieve:
        case TOG_Tipo35:
            e = Datos->Crea_Lee_Anyade(clase, fichero, o.c_str(), error, false);
            break;
        case TOG_Mapa: {
            TMapa* m = Datos->Abre_Mapa(fichero, error, false, o.c_str());
            if (m && Datos->mapSet.Num_Mapas() == 1) Dc->Set_Proyeccion(m->Get_Proyeccion_Vista());
            e = m;
            break;
        }
        case TOG_Intercambio:
            e = Datos->Abre_Fichero_Elementos(fichero, error, o.c_str());
            break;
        case TOG_Workspace:
            // The workspace's own files are the elements opened; it gives none itself.
            Abre_Espacio(fichero, &error, o.c_str(), true);
            break;
        case TOG_Video:
            borra_temporal.Conserva();
            Abre_Con_Shell(fichero, parametros.c_str());
            break;
        case TOG_Sonido:
            borra_temporal.Conserva();
            if (fichero.es_extension("WAV"))
                Sonidos_Movil().Ejecuta_WAV(fichero, 0, 3, 3);
            else
                Abre_Con_Shell(fichero, parametros.c_str());
            break;
        case TOG_Tipo46:
        case TOG_Script:
            break;
        case TOG_PaginaTexto:
        case TOG_Imagen: {
            // Shown by the host's text and picture views, which read the file after this returns.
            borra_temporal.Conserva();
            const DString titulo = fichero.nom_fitx_ext();
            if (clase == TOG_Imagen)
                Muestra_Imagen(fichero, error, titulo.c_str(), 0);
            else
                Muestra_Texto(fichero.nom_total(), error, titulo.c_str(), 0);
            break;
        }
        default:
            // Told only when nothing else was: the error text shows when nothing opened.
            if (error.IsEmpty()) {
                error = Texto_Idioma("Mapas", 24);
                error << " " << fichero.extension();
            }
            break;
    }
    (void)monitor;
    if (e) {
        DString l = linea_log;
        l << " [MEM: " << static_cast<int>(e->MemoriaUsada()) << " bytes]";
        if (TRegistraGPS* r = RegistroGPS()) r->Escribe_Linea(l.c_str(), true);
    }
    return e;
}

bool TVisor_QuorvGPS_Comun::Rechaza_Programa(const TStringNomFitx& fichero) {
    const int clase = Clase_Programa(fichero);
    if (clase == 0) return false;
    DString texto = clase == 2 ? "Cannot Load DLL: " : "Programs are not started: ";
    texto << fichero.nom_total();
    Log_Accion("---> Refused : ", texto.c_str());
    // idioma-lineas: DuvidAZI 1
    if (Datos)
        Datos->MessageBox(texto.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), plat::kMB_ICONSTOP);
    return true;
}

bool TVisor_QuorvGPS_Comun::Descarga_Para_Abrir(const DString& url, TStringNomFitx& local) {
    local.Vacia();
    TRegistroTemporales* registro = TFitxUtils::Temporales();
    if (!registro) return false;
    const TStringNomFitx direccion(url);
    if (std::strchr(url.c_str(), '?')) {
        TFitxUtils::Crea_Nombre_Temporal(*registro, local, direccion.ExtensionInet().c_str());
    } else {
        const DString base = Nombre_Base_Plano(Nombre_De_URL(url).c_str());
        if (base.IsEmpty())
            TFitxUtils::Crea_Nombre_Temporal(*registro, local, "");
        else
            TFitxUtils::Registra_Temporal(*registro, local, TStringNomFitx(base));
    }
    if (local.IsEmpty()) return false;
    DString servidor;
    const bool ok = Descarga_URL_Fichero(url.c_str(), local, "Downloading...", &servidor);
    // The safe write keeps the empty file it replaced as a backup: ours, and of no use.
    TFitxUtils::Delete_File(TStringNomFitx(local.d_str() + ".BAK"));
    if (!ok) {
        TFitxUtils::Borra_Temporal(*registro, local);
        local.Vacia();
        return false;
    }
    const DString base = Nombre_Base_Plano(servidor.c_str());
    if (!base.IsEmpty() && !(base == local.nom_fitx_ext())) {
        TStringNomFitx nuevo;
        nuevo.Set_Path_y_Fitx(local.npath().c_str(), base.c_str());
        // A name taken already keeps the download under its own.
        if (TFitxUtils::Renombra_Temporal(*registro, local, nuevo)) local = nuevo;
    }
    // The server's name may make it a program.
    if (Rechaza_Programa(local)) {
        TFitxUtils::Borra_Temporal(*registro, local);
        local.Vacia();
        return false;
    }
    return true;
}

bool TVisor_QuorvGPS_Comun::Descarga_URL_Fichero(const char* url, const TStringNomFitx& local,
                                                 const char* titulo, DString* nombre_servidor) {
    auto d = std::make_shared<TDescarga>();
    d->url = url ? url : "";
    d->local = local.d_str();
    // idioma-lineas: DuvidAZI 1
    const DString caption = Texto_Idioma(SECCION_DUVIDAZI, 1);
    DString error;
    if (!Lento_Compartido(*this, d, Cuerpo_Descarga, titulo, caption.c_str(), true, error)) {
        {
            // The user gave up on a worker still reading: it stops and writes nothing more.
            std::lock_guard<std::mutex> l(d->m);
            if (!d->acabada) {
                d->abandonada = true;
                if (d->monitor) d->monitor->Cancelar();
            }
        }
        if (Datos) Datos->MessageBox(error.c_str(), caption.c_str(), plat::kMB_ICONSTOP);
        return false;
    }
    if (nombre_servidor) *nombre_servidor = d->servidor;
    return true;
}

// ---- the view around opening ------------------------------------------------------------------------

bool TVisor_QuorvGPS_Comun::Guarda_Vista(TVistaGuardada& r) {
    r.rect_vista_valido = Rect_Visible(r.rect_vista, 1.0f);
    if (!r.rect_vista_valido) return false;
    r.modo_vista = Dc->Modo_3D();
    if (r.modo_vista != 0) {
        Dc->Proy_a_Coord_Vista(Dc->Ojo, r.pos_vista1);
        Dc->Proy_a_Coord_Vista(Dc->Objetivo, r.pos_vista2);
        r.valor_vista1 = Dc->Escala;
        r.valor_vista2 = Dc->Inclinacion;
    }
    return true;
}

bool TVisor_QuorvGPS_Comun::Restaura_Vista(const TVistaGuardada& r) {
    if (!r.rect_vista_valido) return false;
    if (r.modo_vista == 0) {
        Dc->Set_Modo_3D(0);
        Dc->Inclinacion = 0;
        Dc->Zoom_A_Rect(r.rect_vista, false);
    } else {
        Dc->Escala = r.valor_vista1;
        Dc->Set_Camara(r.modo_vista, r.pos_vista1, r.pos_vista2, Dc->Rotacion, r.valor_vista2);
    }
    Dc->Recalcula_Matrices();
    if (TConfig* c = Config()) c->Preferred_3Dmode = Dc->Modo_3D();
    return true;
}

void TVisor_QuorvGPS_Comun::Vista_Tras_Mapas(bool restaura, TVistaGuardada& r) {
    Dc->Escala_Guardada = 1.0;
    Dc->scroll_acumulado = vector2D::XY(0, 0);
    Ajusta_Proyeccion_Vista();
    const bool restaurada = restaura && Restaura_Vista(r);
    Zoom_Todo(false, nullptr);
    Solicita_Repintado(nullptr);
    // Nothing to come back to: everything shown.
    if (!restaurada) Zoom_Todo(true, nullptr);
}

void TVisor_QuorvGPS_Comun::Ajusta_Proyeccion_Vista() {
    TConfig* c = Config();
    bool hecho = false;
    if (c && c->PrimaryMapMode.GetValor() == 3) {
        TProyeccion p;
        DString error;
        if (p.String_a_Proyeccion(c->PrimaryProjection.c_str(), error)) {
            Dc->Set_Proyeccion(p);
            hecho = true;
        }
    }
    if (!hecho && Datos && Datos->mapSet.HayMapas())
        if (TMapa* m = Datos->mapSet.GetMapaActivo()) Dc->Set_Proyeccion(m->Get_Proyeccion_Vista());
    Dc->Recalcula_Matrices();
}

void TVisor_QuorvGPS_Comun::Zoom_A_Rectangulo(const TRectCoord& r_, float margen, bool animar) {
    TRectCoord r = r_;
    if (margen < 0) margen = 1000;
    if (r.Es_Pequenyo()) r.Amplia_Margen(margen);
    // Animated: a flight to the centre at the scale that fits; when none starts, the view shows
    // the rectangle at once.
    TPuntoCoord centro;
    if (animar && r.Center(centro)) {
        const float metros_pixel = Escala_Ajuste(r, *Dc, 0);
        if (metros_pixel > 1e-7f && Vuela_A(centro, 1.0f / metros_pixel, -10.0f)) return;
    }
    Dc->Zoom_A_Rect(r, false);
    Solicita_Repintado(nullptr);
}

bool TVisor_QuorvGPS_Comun::Zoom_A_Elemento(TElementoGPS* e, float escala, float margen, bool animar) {
    if (!e) return false;
    TRectCoord r;
    if (!e->Incre_Extremos(r) || !r.valido) {
        r.Vacia();
        TElementoGPS* padre = e->GetPadre();
        if (!padre || !padre->Incre_Extremos(r) || !r.valido) return false;
    }
    const TRectIG v = Dc->Rect_Vista();
    const double ancho = v.Width() > 0 ? v.Width() : 1;
    if (escala > 0.00001f && r.Height_Metros() / ancho > escala) escala = -1;
    const float propia = e->GetScaleMPixZooms();
    if (propia > 0.00001f) escala = propia;
    if (escala < 0.000001f) {
        // The scale that fits the rectangle with the margin.
        TRectCoord m = r;
        m.Amplia_Margen(margen);
        const double alto = v.Height() > 0 ? v.Height() : 1;
        const double ex = m.Width_Metros() / ancho, ey = m.Height_Metros() / alto;
        escala = static_cast<float>(ex > ey ? ex : ey);
    }
    if (!(escala > 0.00001f)) {
        Zoom_A_Rectangulo(r, margen, animar);
        Solicita_Repintado(nullptr);
        Dc->Marca_Vista_Movida(3);
        return true;
    }
    TPuntoCoord centro;
    if (!r.Center(centro)) return false;
    if (animar) {
        // A flight shows where the view goes: the moving map must not pull the camera back.
        TConfig* c = Config();
        if (c && c->CenterMode_MovingMap.GetValor() == 0) {
            c->CenterMode_MovingMap = 3;
            ActuChecks();
        }
        if (Vuela_A(centro, 1.0f / escala, -10.0f)) return true;
    }
    Dc->Centra_En_Coord_Escala(centro, 1.0f / escala);
    Solicita_Repintado(nullptr);
    return true;
}
