#include "elements/ficheros/ficheros_elementos.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "elements/ficheros/registro_formatos.h"
#include "elements/model/elemento_gps.h"
#include "elements/waypoints/balizas.h"

namespace {

TFicherosElementos* g_ficheros = nullptr;

TElementoGPS* Crea_Elemento_Defecto(int tipo) {
    if (tipo == TOG_Balizas) return new TBalizas;
    return nullptr;
}
FuncionCreaElementoFichero g_crea_elemento = Crea_Elemento_Defecto;

// Set while the fallback message is being shown, so that a second one does not pile up on it.
std::atomic<bool> g_mensaje_en_curso{false};

// What the open and save workers are handed: one element or a list, the file, the options. The
// runner owns it and frees it once the worker has ended, also when the user gave up waiting.
struct TDatosProcesoFichero : TObjetoVirtual {
    TElementoGPS* elemento = nullptr;
    TStringNomFitx fichero;
    DString opciones;
};

// What a save worker is handed, shared by the caller and the runner. The worker writes the files
// and records each outcome here; only the caller, once it is back and the worker has ended, marks
// the elements saved. A worker the user gave up on thus never changes an element or a list
// afterwards: its late outcomes land in this record alone.
struct TDatosGuardado {
    std::vector<TElementoGPS*> elementos;  // the list as it stood when the save began
    std::vector<TStringNomFitx> ficheros;  // one per element
    DString opciones;
    std::vector<uint8_t> correctos;  // written by the worker
    std::atomic<bool> acabado{false};  // set once the worker no longer touches any element
};

struct TParteGuardado : TObjetoVirtual {
    std::shared_ptr<TDatosGuardado> datos;
};

const char* Opciones_O_Nada(const DString& o) {
    return o.IsEmpty() ? nullptr : o.c_str();
}

bool Es_Direccion_Internet(const char* n) {
    return std::strncmp(n, "http://", 7) == 0 || std::strncmp(n, "https://", 8) == 0;
}

// Exceptions of the readers are caught here, so that the answer and the text are the same inline
// and on the runner's thread.
bool Trabajo_Abre(void* user, DString& error, TMonitorProc* monitor) {
    auto& d = *static_cast<TDatosProcesoFichero*>(user);
    const char* n = d.fichero.nom_total();
    if (Es_Direccion_Internet(n)) {
        error = "Files cannot be opened from an internet address: ";
        error << n;
        return false;
    }
    try {
        return d.elemento->LeeEx(d.fichero, error, monitor, false, Opciones_O_Nada(d.opciones));
    } catch (...) {
        error = "Undefined Exception reading ";
        error << n;
        return false;
    }
}

// One element written. A writer's exception counts as its failure.
bool Graba_Uno(TElementoGPS& e, const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
               const char* opciones) {
    // A list shares one error text: what the elements before this one reported stays in it.
    const DString antes = error;
    try {
        return e.GravateComo(fichero, error, monitor, opciones);
    } catch (...) {
        error = antes;
        if (!error.IsEmpty()) error << "\r\n";
        error << "Undefined Exception writing " << fichero.nom_total();
        return false;
    }
}

bool Trabajo_Guarda(void* user, DString& error, TMonitorProc* monitor) {
    auto& d = *static_cast<TDatosGuardado*>(user);
    bool todos = true;
    for (size_t i = 0; i < d.elementos.size(); ++i) {
        const bool ok = Graba_Uno(*d.elementos[i], d.ficheros[i], error, monitor, Opciones_O_Nada(d.opciones));
        d.correctos[i] = ok ? 1 : 0;
        if (!ok) todos = false;
    }
    d.acabado.store(true, std::memory_order_release);
    return todos;
}

bool Ejecuta_Fichero(TFuncProcesoLento trabajo, void* user, TObjetoVirtual* propio, DString& error,
                     const char* mensaje, const char* titulo, bool en_hilo) {
    TDatosProcesoLento p;
    p.operacion = trabajo;
    p.user = user;
    p.objeto = propio;
    p.mensaje = mensaje;
    p.caption = titulo;
    p.en_hilo = en_hilo;
    const bool ok = Ejecuta_Proceso_Lento_Ex(p);
    error = p.resultado;
    return ok;
}

// Saves the elements on the runner, then marks those written as saved and clears the direct save of
// the others; false when one failed or the user gave up waiting (then no element is marked).
bool Guarda_En_Hilo(std::vector<TElementoGPS*> elementos, std::vector<TStringNomFitx> ficheros,
                    const char* opciones, DString& error, const char* mensaje, const char* titulo) {
    auto d = std::make_shared<TDatosGuardado>();
    d->elementos = std::move(elementos);
    d->ficheros = std::move(ficheros);
    d->opciones = opciones ? opciones : "";
    d->correctos.assign(d->elementos.size(), 0);
    auto* parte = new TParteGuardado;
    parte->datos = d;
    const bool ok = Ejecuta_Fichero(Trabajo_Guarda, d.get(), parte, error, mensaje, titulo, true);
    if (!d->acabado.load(std::memory_order_acquire)) return false;
    for (size_t i = 0; i < d->elementos.size(); ++i) {
        if (d->correctos[i])
            d->elementos[i]->TeGuarde();
        else
            d->elementos[i]->Set_Flag(bGuardarDirecto, false);
    }
    return ok;
}

}  // namespace

void Set_Crea_Elemento_Fichero(FuncionCreaElementoFichero f) {
    g_crea_elemento = f ? f : Crea_Elemento_Defecto;
}

TElementoGPS* Crea_Elemento_Fichero(int tipo) {
    return g_crea_elemento(tipo);
}

// ==== TFicherosElementos ==============================================================================

TFicherosElementos* FicherosElementos() {
    return g_ficheros;
}

void Crea_Ficheros_Elementos() {
    if (!g_ficheros) g_ficheros = new TFicherosElementos;
}

void Libera_Ficheros_Elementos() {
    delete g_ficheros;
    g_ficheros = nullptr;
    Set_Dialogo_Fichero(nullptr, nullptr);
    Set_Crea_Elemento_Fichero(nullptr);
}

void TFicherosElementos::Set_Callback(FuncionMessageBoxEngine f, void* contexto) {
    mensaje_ = f;
    contexto_ = f ? contexto : nullptr;
}

int TFicherosElementos::Tipo_Dialogo(const TElementoGPS& e) {
    switch (e.Tipo_Obj()) {
        case TOG_Track:
            return 0;
        case TOG_Ruta:
            return 5;
        case TOG_Baliza:
        case TOG_Polilinea:
        case TOG_Tipo9:
        case TOG_Tipo39:
            return 51;
        case TOG_Balizas:
            return 4;
        case TOG_Relieve:
            return e.nombre.es_extension("3dr") ? 15 : 16;
        case TOG_Dem:
            return 16;
        case TOG_Mapa:
            return e.nombre.es_extension("mpv") ? 24 : 2;
        case TOG_MapaVectorial:
            return 24;
        case TOG_Polar:
            return 35;
        case TOG_ListaCapas:
            return 55;
        case TOG_Imagen:
            return 52;
        case TOG_Tipo59:
            return 59;
        default:
            return -1;
    }
}

void TFicherosElementos::Titulo_Dialogo(const TElementoGPS& e, DString& titulo) {
    switch (e.Tipo_Obj()) {
        case TOG_Balizas:
            titulo = Texto_Idioma("Menu", 16);
            break;
        case TOG_Mapa:
            titulo = Texto_Idioma("Mapas", 17);
            break;
        case TOG_Track:
            titulo = Texto_Idioma("Vuelos", 8);
            titulo.Elimina_Caracter_Todos('&');
            break;
        default:
            break;
    }
}

bool TFicherosElementos::LeeEx_Directo(TElementoGPS& e, const TStringNomFitx& fichero, const char* opciones,
                                       DString& error, TMonitorProc* monitor) {
    return e.LeeEx(fichero, error, monitor, false, opciones);
}

bool TFicherosElementos::Abre_Con_Progreso(TElementoGPS& e, const TStringNomFitx& fichero, DString& error,
                                           bool progreso, const char* opciones, TMonitorProc* monitor) {
    if (!progreso) return LeeEx_Directo(e, fichero, opciones, error, monitor);
    try {
        auto* d = new TDatosProcesoFichero;
        d->elemento = &e;
        d->fichero = fichero;
        d->opciones = opciones ? opciones : "";
        const DString mensaje =
            Formatea_Texto(Texto_Idioma("DuvidAZI", 82).c_str(), {fichero.nom_fitx_ext()});
        if (monitor) {
            std::unique_ptr<TDatosProcesoFichero> propio(d);
            return Trabajo_Abre(d, error, monitor);
        }
        const DString titulo = Texto_Idioma("DuvidAZI", 1);
        return Ejecuta_Fichero(Trabajo_Abre, d, d, error, mensaje.c_str(), titulo.c_str(), progreso);
    } catch (...) {
        error = "Undefined Exception reading ";
        error << fichero.nom_total();
        return false;
    }
}

bool TFicherosElementos::Guarda_Como(const TStringNomFitx& fichero, TElementoGPS& e, const char* opciones) {
    const DString mensaje = Formatea_Texto(Texto_Idioma("DuvidAZI", 122).c_str(), {fichero.nom_fitx_ext()});
    const DString titulo = Texto_Idioma("DuvidAZI", 1);
    DString error;
    const bool ok = Guarda_En_Hilo({&e}, {fichero}, opciones, error, mensaje.c_str(), titulo.c_str());
    Informa(ok, error);
    return ok;
}

bool TFicherosElementos::Guarda_Como_Dialogo(TElementoGPS& e, int tipo) {
    TStringNomFitx nombre = e.Get_Nom_Guardar_Como();
    if (tipo == -1) tipo = Tipo_Dialogo(e);
    DString titulo;
    Titulo_Dialogo(e, titulo);
    int codigo = -1;
    if (!Dialogo_Fichero_Host(tipo, nombre, kDialogoGuardarComo, titulo.c_str(), nullptr, &codigo))
        return false;
    const TStringNomFitx anterior = e.nombre;
    DString opciones;
    if (codigo != -1) opciones << "/subtipo=" << codigo;
    const bool ok = Guarda_Como(nombre, e, Opciones_O_Nada(opciones));
    // The writer may have renamed the element.
    if (!ok || !e.NombreElemNatural()) e.nombre = anterior;
    return ok;
}

bool TFicherosElementos::Guarda_Elemento(TElementoGPS& e) {
    if (e.Es_Vacio()) return true;
    if (e.nombre.IsEmpty() || e.Flag(bNuevo)) return Guarda_Como_Dialogo(e, -1);
    const TStringNomFitx nombre = e.nombre;
    return Guarda_Como(nombre, e, nullptr);
}

bool TFicherosElementos::Guarda_Elementos(VectorP<TElementoGPS>& lista, bool uno_a_uno) {
    if (!uno_a_uno) return Guarda_Lista(lista, nullptr);
    for (int i = 0; i < lista.Num_Elem(); ++i)
        if (lista.Hay_Elem(i) && !Guarda_Elemento(lista[i])) return false;
    return true;
}

bool TFicherosElementos::Guarda_Lista(VectorP<TElementoGPS>& lista, const char* opciones) {
    std::vector<TElementoGPS*> elementos;
    std::vector<TStringNomFitx> ficheros;
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        if (!lista.Hay_Elem(i)) continue;
        elementos.push_back(&lista[i]);
        ficheros.push_back(lista[i].nombre);
    }
    const DString titulo = Texto_Idioma("DuvidAZI", 1);
    DString error;
    const bool ok = Guarda_En_Hilo(std::move(elementos), std::move(ficheros), opciones, error, "Saving Files...",
                                   titulo.c_str());
    Informa(ok, error);
    return ok;
}

int TFicherosElementos::Mensaje(const char* texto, const char* titulo, int estilo) {
    if (mensaje_) return mensaje_(contexto_, texto ? texto : "", titulo ? titulo : "", estilo);
    bool libre = false;
    if (!g_mensaje_en_curso.compare_exchange_strong(libre, true)) return kIDOk;
    // No message box without the main program: the text goes to the engine log, answered OK.
    DString linea(titulo ? titulo : "");
    linea << ": " << (texto ? texto : "");
    RegistraComun(linea.c_str(), true);
    g_mensaje_en_curso.store(false);
    return kIDOk;
}

void TFicherosElementos::Informa(bool ok, const DString& texto) {
    if (texto.IsEmpty()) return;
    const DString titulo = Texto_Idioma("DuvidAZI", 1);
    if (ok) {
        if (texto[0] == '@') Mensaje(texto.c_str() + 1, titulo.c_str(), kMB_Informacion);
        return;
    }
    Mensaje(texto.c_str(), titulo.c_str(), kMB_Error);
}

void TFicherosElementos::Informa_Aviso(const char* texto, const char* titulo) {
    Mensaje(texto && *texto ? texto + 1 : "", titulo, kMB_Informacion);
}
