// Command execution: the two dispatch levels of Ejecuta_Comanda, the state query's framework and the
// shared operations that the command handlers, the element commands and the dialog answers call.
// The per-command actions and state rules join the index below as their parts land; until then
// their numbers answer as unknown ones do.
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "elements/contenedor/contenedor.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/waypoints/baliza.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/engine_interface.h"
#include "platform/clock.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The tick of the last check whether the hub's selected element is still known.
std::atomic<uint32_t> g_tick_comprobacion{0};

// Yes, no and cancel with the question icon, system-modal.
constexpr int kEstiloPreguntaGuardar = 4131;
// OK with the stop icon, system-modal.
constexpr int kEstiloAvisoAdjunto = 4112;
// The playback kind of an attachment the user asked for from the selection.
constexpr int kReproduccionSeleccion = 5;
// The list dialog's code for the attached files of an element.
constexpr int kDlgListaAdjuntos = 56;

// Null means that attachments go to the viewer's own Reproduce_Adjunto_Contenedor.
TReproductorAdjuntos g_reproductor = nullptr;

// Takes no text parameter for the command, so only its number can reach the log.
void Log_Comanda(const char* prefijo, TComandasQuorvGPS id, const char* fin) {
    DString l = prefijo;
    l << static_cast<int>(id) << fin;
    RegistraComun(l.c_str(), true);
}


// Numbers the device level accepts without doing anything. They answer 1 and stop there, so an
// action installed for one of them on the common level would not be reached through the Pocket
// viewer.
bool Es_Noop_Dispositivo(TComandasQuorvGPS id) {
    switch (id) {
        case 170:
        case 171:
        case 172:
        case 181:
        case 230:
        case 232:
        case 247:
        case 365:
        case 408:
        case 501:
        case 553:
        case 561:
        case 563:
        case 808:
        case 1013:
        case 2509:
        case 2520:
            return true;
        default:
            return false;
    }
}

// The same for the common level: these answer 1 although no action is installed, while other
// numbers without an action answer 0.
bool Es_Noop_Comun(TComandasQuorvGPS id) {
    return id == 127 || id == 605 || id == 903 || id == 2543 || id == 2544;
}

// The actions of the two levels by number; the command parts install theirs.
std::map<TComandasQuorvGPS, TAccionComanda>& Acciones(bool dispositivo) {
    static std::map<TComandasQuorvGPS, TAccionComanda> dispositivo_, comun_;
    return dispositivo ? dispositivo_ : comun_;
}

// The state rules by number; the command parts install theirs.
std::map<TComandasQuorvGPS, TReglaEstado>& Reglas() {
    static std::map<TComandasQuorvGPS, TReglaEstado> reglas;
    return reglas;
}

// Sets (or with null removes) the function of a number; answers the one it replaces.
template <typename F>
F Pon_En_Indice(std::map<TComandasQuorvGPS, F>& indice, TComandasQuorvGPS id, F f) {
    const auto it = indice.find(id);
    // The old function is read before the index changes, because the assignment below overwrites
    // it and the erase invalidates the iterator.
    F antes = it != indice.end() ? it->second : nullptr;
    if (f)
        indice[id] = f;
    else if (it != indice.end())
        indice.erase(it);
    return antes;
}

int Ejecuta_Accion(TVisor_QuorvGPS_Comun& v, bool dispositivo, TComandasQuorvGPS id, const char* texto,
                   int argumento, bool& hay) {
    const auto& a = Acciones(dispositivo);
    // Uses find and not the index operator, which would add an empty entry for each unknown number
    // asked for.
    const auto it = a.find(id);
    // Reports whether an action exists separately from its result, since an action may itself
    // answer 0.
    hay = it != a.end() && it->second;
    return hay ? it->second(v, id, texto, argumento) : 0;
}

}  // namespace

TAccionComanda Pon_Accion_Comanda(TComandasQuorvGPS id, bool dispositivo, TAccionComanda f) {
    return Pon_En_Indice(Acciones(dispositivo), id, f);
}

// True for a number with a rule but no action on either level, as 1309 is in the view commands.
bool Solo_Estado_Comanda(TComandasQuorvGPS id) {
    return Reglas().count(id) != 0 && Acciones(false).count(id) == 0 && Acciones(true).count(id) == 0;
}

TReglaEstado Pon_Regla_Estado(TComandasQuorvGPS id, TReglaEstado f) {
    return Pon_En_Indice(Reglas(), id, f);
}

void Registra_Comandas(std::initializer_list<int> ids, bool dispositivo, TAccionComanda accion,
                       TReglaEstado regla) {
    for (int id : ids) {
        // A null here is skipped and not passed on: given to Pon_Accion_Comanda or
        // Pon_Regla_Estado it would remove what is already installed. This lets one part bring the
        // action and another the rule.
        if (accion) Pon_Accion_Comanda(id, dispositivo, accion);
        if (regla) Pon_Regla_Estado(id, regla);
    }
}

void Instala_Comandas_Visor() {
    static std::once_flag hecho;
    // The installation runs once per process, so another call cannot overwrite functions replaced
    // since then. Among the installers a later one wins when two register the same number on the
    // same level.
    std::call_once(hecho, [] {
        Instala_Comandas_Vista();
        Instala_Comandas_Movil();
        Instala_Comandas_Pantalla();
        Instala_Comandas_Demo();
        Instala_Comandas_Elementos();
        Instala_Comandas_Navegacion();
        Instala_Comandas_Online();
    });
}

// Returns the player it replaces, so that a caller can put it back later; null restores the
// viewer's own playback.
TReproductorAdjuntos Pon_Reproductor_Adjuntos(TReproductorAdjuntos f) {
    TReproductorAdjuntos antes = g_reproductor;
    g_reproductor = f;
    return antes;
}

// The one way to play an attachment from here: an installed player takes over completely and its
// answer is final, with no second try through the viewer.
bool Reproduce_Con_Reproductor(TVisor_QuorvGPS_Comun& v, TContenedor* c, int tipo, DString* mensaje, int indice) {
    if (g_reproductor) return g_reproductor(v, c, tipo, mensaje, indice);
    return v.Reproduce_Adjunto_Contenedor(c, tipo, nullptr, indice, 0, nullptr, mensaje);
}

uint32_t Tick_Comprobacion_Seleccion() {
    return g_tick_comprobacion.load();
}

// At zero the next state query with a selection repeats the check at once, provided the clock has
// passed 100 ms.
void Reinicia_Estado_Comandas() {
    g_tick_comprobacion = 0;
}

// ---- the two dispatch levels -------------------------------------------------------------------

int TVisor_QuorvGPSPocket::Ejecuta_Comanda(TComandasQuorvGPS id, int pasa, const char* texto, int argumento) {
    // Only the number: a command's text may carry a password ("/pwd=").
    Log_Comanda("command:", id, "");
    // The catch only records which command failed; the exception continues to the caller, so it is
    // not turned into an answer of 0.
    try {
        bool hay = false;
        Ejecuta_Accion(*this, true, id, texto, argumento, hay);
        // The common level is tried only if the device level has neither an action nor an accepted
        // number. An action found there ends the dispatch even when it returned 0.
        if (hay || Es_Noop_Dispositivo(id)) return 1;
        return TVisor_QuorvGPS_Comun::Ejecuta_Comanda(id, pasa, texto, argumento);
    } catch (...) {
        Log_Comanda("UEx: EC-", id, "\n");
        throw;
    }
}

int TVisor_QuorvGPS_Comun::Ejecuta_Comanda(TComandasQuorvGPS id, int, const char* texto, int argumento) {
    bool hay = false;
    // The action's own result is dropped: the answer 1 says that the number is known, not that the
    // command achieved anything.
    Ejecuta_Accion(*this, false, id, texto, argumento, hay);
    return hay || Es_Noop_Comun(id) ? 1 : 0;
}

void TVisor_QuorvGPS_Comun::Estado_Comanda(TComandasQuorvGPS id, int& estilo, int& marcada, uint8_t& visible,
                                           uint8_t& activa, const char* texto) {
    // These defaults are the full answer for a number without a rule: visible, active, no style
    // and no mark.
    visible = 1;
    activa = 1;
    estilo = 0;
    marcada = 0;
    // The one slow test, at most every 100 ms.
    if (Datos && Datos->currentElement) {
        const uint32_t ahora = plat::Tick_Ms();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32. The stored tick is shared by all viewers, so a check by one also delays the
        // others.
        if (ahora - g_tick_comprobacion.load() > 100) {
            g_tick_comprobacion = ahora;
            // A selected element that is no longer known is dropped before the rules run, since
            // they read the selection.
            if (!Elemento_Conocido(Datos->currentElement, 0)) Datos->currentElement = nullptr;
        }
    }
    // Only a command with a rule pays for what the rules read.
    const auto& reglas = Reglas();
    const auto it = reglas.find(id);
    if (it == reglas.end() || !it->second) return;
    TEstadoComanda e;
    e.vista_vacia = Vista_Vacia();
    // With no selection this is true; only a selected element with flag 0x10 makes it false.
    e.editable = !(Datos && Datos->currentElement && Datos->currentElement->Flag(0x10));
    TListaProtocolos* protocolos = Protocolos();
    e.protocolo = protocolos ? GetProtocoloGPS(*protocolos) : nullptr;
    // A null text becomes an empty one, so the rules can read it without testing.
    e.texto = texto ? texto : "";
    // The rule works on a local record, and the outputs are copied after it returns; if it throws,
    // they keep the defaults set at the top.
    it->second(*this, id, e);
    estilo = e.estilo;
    marcada = e.marcada;
    visible = e.visible;
    activa = e.activa;
}

// ---- shared operations -------------------------------------------------------------------------

void TVisor_QuorvGPS_Comun::Propiedades_Elemento(TElementoGPS* e) {
    // Null means the selected element. With no selection the notice goes out with null.
    if (!e && Datos) e = Datos->currentElement;
    Avisa_Properties(e, 1);
}

// Answers 1 only if the element has been removed. A 0 covers a null element, a failed save and a
// question still waiting for its answer, so the caller must not take the element as gone.
int TVisor_QuorvGPS_Comun::Cierra_Elemento(TElementoGPS* e) {
    if (!e) return 0;
    if (!e->Modificado()) {
        Elimina_Objeto(e, 0);
        return 1;
    }
    // An element with flag 0x2 and without 0x1 is saved under its own name without asking. If that
    // fails it stays open, so the changes are not lost.
    if (e->Flag(0x2) && !e->Flag(0x1)) {
        TFicherosElementos* fe = FicherosElementos();
        const bool guardado = fe && fe->Guarda_Como(e->nombre, *e, "");
        if (!guardado) return 0;
        Elimina_Objeto(e, 0);
        return 1;
    }
    Pregunta_Guardar(e);
    return 0;
}

void TVisor_QuorvGPS_Comun::Pregunta_Guardar(TElementoGPS* e) {
    if (!e || !Datos) return;
    // idioma-lineas: DuvidAZI 52, DuvidAZI 8, DuvidAZI 1
    DString texto = Formatea_Texto(Texto_Idioma(SECCION_DUVIDAZI, 52).c_str(),
                                   {TFicherosElementos::Nom_Fitx_Ext(e->nombre)});
    texto << " " << Texto_Idioma(SECCION_DUVIDAZI, 8);
    // The state and the element are set before the box opens, because the answer is handled
    // through them and could arrive during the call.
    DlgStat = 52;
    DlgElem = e;
    Datos->MessageBox(texto.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), kEstiloPreguntaGuardar);
}

int TVisor_QuorvGPS_Comun::Cierra_Elementos(VectorP<TElementoGPS>& lista) {
    // Goes backwards so that removing a position does not shift those still to be visited.
    // Unmodified elements close at once and empty places are dropped, which leaves only the
    // modified ones in the caller's list.
    for (int i = lista.Num_Elem() - 1; i >= 0; --i) {
        TElementoGPS* e = lista.Elem(i);
        if (e && e->Modificado()) continue;
        if (e) Elimina_Objeto(e, 0);
        lista.Elimina_Pos(i);
    }
    if (lista.Num_Elem() == 0) return 1;
    // A single element goes through Cierra_Elemento and may be saved without a question; with
    // several, each gets its own question.
    if (lista.Num_Elem() == 1) return Cierra_Elemento(lista.Elem(0));
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        // The steps are taken from the end of the stack, so the last element of the list is asked
        // about first: A, B, C are asked as C, B, A.
        TElemPilaDlgStats* paso = PilaDlgStats.Anyade_Nuevo();
        paso->estado = 52;
        paso->elemento = lista.Elem(i);
    }
    Continua_Pasos();
    return 0;
}

// Runs one pending step per call, so the next waits until this is called again. An empty stack
// resets the dialog state, element and text, which ends the sequence.
void TVisor_QuorvGPS_Comun::Continua_Pasos() {
    const int n = PilaDlgStats.Num_Elem();
    if (n == 0) {
        DlgStat = 0;
        DlgElem = nullptr;
        DlgTexto = "";
        return;
    }
    // The step is copied before it is removed from the stack, as a reference would point to an
    // entry that no longer exists.
    TElemPilaDlgStats paso = PilaDlgStats[n - 1];
    PilaDlgStats.Elimina(n - 1);
    DlgStat = paso.estado;
    DlgElem = paso.elemento;
    DlgTexto = paso.texto;
    switch (DlgStat) {
        case 17:
            Guarda_Archivo(DlgElem, false);
            break;
        case 18:
        case 52:
            // Both states ask the same question, and Pregunta_Guardar leaves 52 as the state, so
            // the answer to an 18 is also handled as a 52.
            Pregunta_Guardar(DlgElem);
            break;
        case 20:
            Borra_Todo(true);
            if (TCallbacksHost* c = CallbacksEngine()) c->Quit();
            break;
        case 21:
            Borra_Todo(false);
            break;
        case 32: {
            // A local copy of the name, because opening a file may change DlgTexto while the name
            // is still in use.
            const DString fichero = DlgTexto;
            Abre_Fichero(TStringNomFitx(fichero.c_str()), 0, "", true, -1);
            break;
        }
        default:
            // The record stays as popped.
            break;
    }
}

// Finds the attachments of the selection: for a track those of the selected point or, failing
// that, of its segment, and for a TBaliza its own. Other types and a subindex outside the track
// answer null.
TContenedor* TVisor_QuorvGPS_Comun::Contenedor_Seleccion() {
    TElementoGPS* s = Datos ? Datos->currentElement : nullptr;
    if (!s) return nullptr;
    if (s->Tipo_Obj() == TOG_Track) {
        TVolGPS* t = Datos->Busca_Track(s);
        const int i = Subindice_Seleccionado[0];
        if (!t || !t->Puntos.Existe(i)) return nullptr;
        if (TContenedor* c = t->Puntos[i].contenedor) return c;
        // A point without attachments answers with its segment's.
        const int inicio = t->Inicio_Tramo(i);
        // The segment record is reached through the first point of the segment, so both that point
        // and its record must exist.
        if (!t->Puntos.Existe(inicio) || !t->Puntos[inicio].tramo) return nullptr;
        return t->Puntos[inicio].tramo->contenedor;
    }
    if (s->Tipo_Obj() == TOG_Baliza) {
        TBaliza* b = Datos->Busca_Baliza(s);
        return b ? b->GetContenedor(-1) : nullptr;
    }
    return nullptr;
}

void TVisor_QuorvGPS_Comun::Reproduce_Adjunto_Seleccion(TElementoGPS* lista, const char* texto) {
    TContenedor* c = Contenedor_Seleccion();
    if (!c || c->adjuntos.Num_Elem() == 0) return;
    // Stays at -1 when no text is given or no attachment has that name, and the player is called
    // with it all the same; only the text "-2" can lead to the list.
    int indice = -1;
    bool menos_dos = false;
    if (texto && *texto) {
        const TStringNomFitx nombre(texto);
        for (int i = 0; i < c->adjuntos.Num_Elem() && indice < 0; ++i)
            if (c->adjuntos.Hay_Elem(i) && c->adjuntos.Elem(i)->nombre == nombre) indice = i;
        // The names are compared first, so "-2" has its special meaning only if no attachment is
        // called that.
        menos_dos = indice < 0 && std::strcmp(texto, "-2") == 0;
        if (menos_dos) {
            // The one attachment that is neither an icon nor a small picture, when there is one.
            int unico = -1, cuenta = 0;
            for (int i = 0; i < c->adjuntos.Num_Elem(); ++i) {
                if (!c->adjuntos.Hay_Elem(i)) continue;
                const int tipo = c->adjuntos.Elem(i)->Tipo();
                if (tipo == kAdjuntoIcono || tipo == kAdjuntoImagenPequenya) continue;
                ++cuenta;
                unico = i;
            }
            // Example: an icon, a photo at position 1 and a small picture count as one, and
            // position 1 is played. With two photos, or none, the index stays at -1 and the list
            // opens.
            if (cuenta == 1) indice = unico;
        }
    }
    if (menos_dos && indice < 0) {
        Avisa_Listas(lista, kDlgListaAdjuntos);
        return;
    }
    DString mensaje;
    const bool reproducido = Reproduce_Con_Reproductor(*this, c, kReproduccionSeleccion, &mensaje, indice);
    // A failure is shown only if the player left a message; a silent one passes without notice.
    if (!reproducido && !mensaje.IsEmpty() && Datos)
        // idioma-lineas: DuvidAZI 1
        Datos->MessageBox(mensaje.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), kEstiloAvisoAdjunto);
}

// Converts the middle pixel of the view. A conversion that throws counts as no coordinate, so
// callers have only the false answer to handle.
bool TVisor_QuorvGPS_Comun::Coord_Centro_Vista(TPuntoCoord& c) {
    if (Vista_Vacia()) return false;
    const TRectIG r = Dc->Rect_Vista();
    const TPointIG centro((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    try {
        return Dc->Pixel_a_Coord(centro, c);
    } catch (...) {
        return false;
    }
}

int TVisor_QuorvGPS_Comun::Pide_Texto(const char* pregunta, const char* titulo, const char* inicial,
                                      int& abierto, int modo) {
    TCallbacksHost* c = CallbacksEngine();
    if (!c || !c->Hay_Input_Text()) return 0;
    // The host takes the title before the question, the reverse of this method's own order. If
    // there is no text input, abierto keeps the caller's value.
    c->Input_Text(titulo, pregunta, inicial ? inicial : "", modo, false);
    abierto = 1;
    return 1;
}

void TVisor_QuorvGPS_Comun::Cierra_Pagina(int valor) {
    if (TCallbacksHost* c = CallbacksEngine()) c->Close_Page(valor);
}

// Tells the caller whether a moving map was really stopped; with no active mobile nothing is
// touched.
bool TVisor_QuorvGPS_Comun::Detiene_Moving_Map() {
    if (!Datos || !Datos->fleet.Hay_Movil_Activo()) return false;
    Datos->fleet.Para_Moving_Map(0);
    ActuChecks();
    return true;
}

void TVisor_QuorvGPS_Comun::Gira_Vista_A(float angulo) {
    const float actual = Dc->Get_Rotacion();
    const float e = -Diferencia_Angulos(actual, angulo);
    // The sign of the speed has to agree with e, or the turn would run away from its target. With
    // a rotation of 0.5 and e = -0.5 the speed is -0.05 and the target 0.
    Velocidad_Rotacion = e > 0 ? 0.05f : -0.05f;
    Rotacion_Destino = actual + e;
    Dc->Arrastrando = true;
    Activa_CPU100();
}

// While the tilt is falling the view already counts as 2D, although the drawing context may still
// be in 3D. The small margin keeps a speed of practically zero from counting as a fall.
int TVisor_QuorvGPS_Comun::Modo_3D_Visible() {
    if (Velocidad_Inclinacion < -0.0001f) return 0;
    return Dc->Modo_3D();
}
