// Opening files and the view around opening: Abre_Fichero .. Zoom_A_Elemento. The open body runs
// as a slow operation; what it opened, the error text and the extent stay in a request that both
// the caller and the worker hold, so that a worker the user gave up waiting for never writes into
// a finished call.
#include "viewer/visor/visor_ficheros.h"

#include <cstring>
#include <memory>
#include <string>

#include "base/logs/registra.h"
#include "base/monitors/monitor_proc.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/ficheros/registro_formatos.h"
#include "engine/datos/datos_quorvgps.h"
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
struct TPeticionCompartida : public TObjetoVirtual {
    std::shared_ptr<TPeticionApertura> p;
};

// An action line of the engine log, time-stamped: the prefix and the text.
void Log_Accion(const char* prefijo, const char* texto) {
    if (TRegistraGPS* r = RegistroGPS()) {
        DString l = prefijo;
        l << (texto ? texto : "");
        r->Escribe_Linea(l.c_str(), true);
    }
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

bool Cuerpo_Apertura(void* user, DString& error, TMonitorProc* monitor) {
    TPeticionApertura& p = *static_cast<TPeticionApertura*>(user);
    const int n = p.ficheros.Num_Elem();
    if (n > 1 && monitor) monitor->Start(n * 1000);
    DString opciones = p.opciones;
    if (n > kMaxTifSinTeselas && p.ficheros[0].es_extension("tif")) opciones = kOpcionForzarTeselas;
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

    TDatosProcesoLento d;
    d.operacion = Cuerpo_Apertura;
    d.user = p.get();
    d.mensaje = titulo.c_str();
    d.caption = caption.c_str();
    d.en_hilo = en_hilo;
    d.errores_visibles = false;
    auto* compartida = new TPeticionCompartida;
    compartida->p = p;
    d.objeto = compartida;
    Proceso_Lento(d);
    const DString& error = d.resultado;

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
    // Programs and libraries are started by later parts of the viewer.
    if (fichero.es_extension("EXE") || fichero.es_extension("DLL")) return nullptr;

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
    // Downloads are opened by later parts of the viewer.
    if (std::strncmp(ruta.c_str(), "http://", 7) == 0) return nullptr;
    Anyade_Fichero_Reciente(fichero);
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
        default:
            // Texts, pictures, videos, sounds and workspaces are shown by later parts; an unknown
            // file opens nothing and reports nothing.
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
    // Animated flights belong to the pointer part; without one the view shows the rectangle at once.
    (void)animar;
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
    Dc->Centra_En_Coord_Escala(centro, 1.0f / escala);
    Solicita_Repintado(nullptr);
    return true;
}
