// The host dialogs' answers. The viewer never waits inside a dialog: the command that needs the user
// records a pending code in DlgStat (with DlgElem and DlgTexto), calls the host's callback and
// returns; the engine interface hands every answer the engine itself does not wait for to the
// End* operations here, which finish the command by that code. A command that chains dialogs (the
// questions before closing several elements, the saves before quitting) queues its further steps
// on PilaDlgStats; Continua_Pasos walks them.
//
// The answers that start a navigation or the simulated drive call visor_navegacion.cpp, those
// that edit a track or an element call its own operations; the longer actions are in
// visor_respuestas.cpp.
#include <algorithm>
#include <cstring>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "base/strings/palabras.h"
#include "elements/colecciones/colecciones.h"
#include "elements/colecciones/manager_files.h"
#include "elements/contenedor/contenedor.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/waypoints/balizas.h"
#include "engine/alarmas/alarms_manager.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/hal.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/conjunto/servicios_conjunto.h"
#include "maps/mapa/mapa.h"
#include "settings/config/config.h"
#include "platform/caja_mensaje.h"
#include "tracks/track_ruta_base.h"
#include "tracks/vol_gps.h"
#include "viewer/online/canales_broadcast.h"
#include "viewer/online/descargas_datos.h"
#include "settings/pages/config_manager.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Element flag of a waypoint made by a new-waypoint page and not accepted yet.
constexpr uint32_t kFlagElementoNuevo = 0x40;

// The list dialog's kinds: an element's attached files, and the plain element chooser; its menu
// flags for both.
constexpr int kDlgAdjuntos = 56;
constexpr int kListaAdjuntos = 135;
// Brings the view back to the position.
constexpr int kComandaVolverPosicion = 2512;
constexpr int kListaElementos = 131;
constexpr int kFlagsListaSimple = 2;

// The waypoint-file kind of the temporary result lists a chooser shows.
constexpr int kBalizasResultado = 3;

// The reason the view records for a move the user asked for.
constexpr int kVistaMovidaUsuario = 3;

constexpr const char* kPasoContinuar = "stepShowContinueOrNewNavigation";

// Removes every occurrence of a word from a text.
void Quita_Todo(DString& texto, const char* palabra) {
    const size_t n = std::strlen(palabra);
    std::string s = texto.c_str();
    for (size_t i = s.find(palabra); i != std::string::npos; i = s.find(palabra, i)) s.erase(i, n);
    texto = s.c_str();
}

// A file manager's entry chosen in a list stands for the first element of the file it opens.
TElementoGPS* Primer_Hijo_Cargado(TElementoGPS* e) {
    auto* m = dynamic_cast<TManagerFiles*>(e);
    if (!m) return e;
    if (!m->Load() || !m->elemento) return nullptr;
    VectorP<TElementoGPS> hijos(4, 4, false);
    m->elemento->ObtenHijos_Adv(hijos, nullptr);
    return hijos.Num_Elem() > 0 ? hijos.Elem(0) : nullptr;
}

}  // namespace

// The engine interface's answer, forwarded unchanged.
void Responde_Dialogo_Visor(void* contexto, const TRespuestaDialogo& r) {
    auto* v = static_cast<TVisor_QuorvGPSPocket*>(contexto);
    switch (r.tipo) {
        case RESPUESTA_MESSAGEBOX:
            v->EndMessageBox(r.resultado);
            break;
        case RESPUESTA_INPUTTEXT:
            v->EndInputText(r.resultado, r.texto);
            break;
        case RESPUESTA_ASKRADIO:
            v->EndAskRadio(r.resultado, r.indice);
            break;
        case RESPUESTA_ASKGEOCODE:
            if (r.geocode) v->EndAskGeoCode(r.resultado, *r.geocode);
            break;
        case RESPUESTA_PROPERTIES:
            v->EndProperties(r.elemento, r.resultado);
            break;
        case RESPUESTA_LISTS:
            v->EndLists(r.elemento, nullptr, r.elegido);
            break;
        case RESPUESTA_FILEOPEN:
            v->EndFileOpen(r.resultado, r.texto, r.indice);
            break;
    }
}

// ---- the viewer's dialogs -------------------------------------------------------------------------

namespace {

// The text naming a file that does not exist (DuvidAZI line 50); false when it exists.
bool Falta_Fichero(const TStringNomFitx& f, DString& error) {
    if (TFitxUtils::Verifica_Existencia_Archivo(f)) return false;
    // idioma-lineas: DuvidAZI 50
    error = Formatea_Texto(Texto_Idioma(SECCION_DUVIDAZI, 50).c_str(), {f.nom_fitx_ext()});
    return true;
}

}  // namespace

int TVisor_QuorvGPSPocket::Avisa_Listas(TElementoGPS* e, int codigo) {
    TCallbacksHost* h = CallbacksEngine();
    if (!h || !h->Hay_Listas()) return 0;
    DlgStat = codigo;
    DlgElem = e;
    const int tipo = codigo == kDlgAdjuntos ? kListaAdjuntos : kListaElementos;
    return h->Listas(e, tipo, nullptr, static_cast<EFlagsContextMenuElemGPS>(kFlagsListaSimple), nullptr);
}

bool TVisor_QuorvGPSPocket::Muestra_Imagen(TStringNomFitx& fichero, DString& error, const char* titulo, int) {
    if (Falta_Fichero(fichero, error)) return false;
    if (TCallbacksHost* h = CallbacksEngine()) h->Foto_View(fichero, titulo, error);
    return true;
}

bool TVisor_QuorvGPSPocket::Muestra_Texto(const char* fichero, DString& error, const char* titulo, int) {
    const TStringNomFitx f(fichero ? fichero : "");
    if (Falta_Fichero(f, error)) return false;
    if (TCallbacksHost* h = CallbacksEngine()) h->Text_View(f.nom_total(), titulo);
    return true;
}

void TVisor_QuorvGPSPocket::Cierra_Vista_Imagen() {
    if (TCallbacksHost* h = CallbacksEngine()) h->Cierra_Foto_View();
}

void TVisor_QuorvGPSPocket::Cierra_Vista_Texto() {
    if (TCallbacksHost* h = CallbacksEngine()) h->Cierra_Text_View();
}

// ---- the dialog-step stack -----------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Apila_Dlg(const TElemPilaDlgStats& paso) {
    PilaDlgStats.Inserta(new TElemPilaDlgStats(paso));
}

void TVisor_QuorvGPSPocket::Vacia_Pila_Dlg() {
    PilaDlgStats.Vacia();
}

bool TVisor_QuorvGPSPocket::RefreshMenu() {
    const bool r = Menu_Refrescar;
    Menu_Refrescar = false;
    return r;
}

// ---- the answers ---------------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::EndMessageBox(int boton) {
    if (DlgStat == 26 || DlgStat == 33) {
        // The demonstration start (on-road 26, off-road 33), whatever the button.
        Inicia_Demo();
        DlgStat = 0;
        return;
    }
    if (DlgStat == 52) {
        if (boton == 2) {
            Vacia_Pila_Dlg();
            DlgStat = 0;
            return;
        }
        if (boton == 7) {
            Elimina_Objeto(DlgElem, 0);
            Continua_Pasos();
            return;
        }
        if (boton == 6) {
            DlgStat = 0;
            // The save walks the rest of the queue, whatever it gave.
            Guarda_Archivo(DlgElem, true);
            return;
        }
    }
    Vacia_Pila_Dlg();
    DlgStat = 0;
}

void TVisor_QuorvGPSPocket::EndAskRadio(int resultado, int indice) {
    const int codigo = DlgStat;
    DlgStat = 0;
    if (resultado != 1) return;
    // The record the choice was made from: the action may ask the next question.
    const DString registro = DlgTexto;
    if (codigo == kDialogoCanales) Canales_Broadcast->Elige_Canal_Broadcast(indice, registro);
    if (codigo == kDialogoListaDatos) Descargas_Datos->Elige_Lista_Datos(indice, registro);
}

void TVisor_QuorvGPSPocket::EndInputText(int resultado, const char* texto) {
    const DString t = texto ? texto : "";
    const int codigo = DlgStat;
    if (codigo == 7 && resultado == 1) {
        if (DlgElem && Datos) Datos->Renombra_Fichero(DlgElem, t.c_str());
        Avisa_DatosModif(nullptr);
    }
    switch (codigo) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 9:
        case 17:
        case 19:
        case 41:
        case 47:
        case 35:
        case 13:
            // Answered by their own dialogs: a stray text leaves them pending.
            return;
        default:
            break;
    }
    // The track edits, the new waypoint, the one-point track, the thresholds, the new waypoint file,
    // the new route and the map rotation act only on a confirmed text.
    if (resultado == 1) {
        TElementoGPS* e = DlgElem;
        switch (codigo) {
            case 10:
                Reduce_Puntos_Track(e, t.c_str());
                break;
            case 11:
                Ruta_Desde_Track(e, t.c_str());
                break;
            case 34:
                Tiempos_Velocidad_Constante(e, t.c_str());
                break;
            case 53:
                Nueva_Baliza_Seleccion(e && e->Tipo_Obj() == TOG_Baliza ? static_cast<TBaliza*>(e) : nullptr,
                                       t.c_str());
                break;
            case 54:
                Nuevo_Track_Punto(e, t.c_str());
                break;
            case 23:
            case 24:
            case 25:
                Fija_Umbral_Movil(codigo - 23, t.c_str());
                break;
            case 38:
                Nuevo_Fichero_Balizas(t.c_str());
                break;
            case 39:
                Nueva_Ruta(t.c_str());
                break;
            case 28:
                Fija_Rotacion_Mapa(t.c_str());
                break;
            default:
                break;
        }
    }
    if (resultado == 1 && codigo == 44) {
        DString linea("Debug Input: ");
        linea << t;
        RegistraComun(linea.c_str(), false);
    }
    DlgElem = nullptr;
    DlgStat = 0;
}

void TVisor_QuorvGPSPocket::EndProperties(TElementoGPS* e, int resultado) {
    Avisa_DatosModif(e);
    TConfig* c = Config();
    if (Config_Manager && DlgStat == 2 && e && Config_Manager->Busca_Elemento_GPS(*e) && c) {
        const TConfigManagerMain::TInstantanea& s = Config_Manager->instantanea;
        if (c->Datum != s.datum && Datos) Datos->Cambia_Datums_Todo(s.datum, c->Datum);
        if (c->num_idioma != s.idioma || c->voice != s.voz) Cambia_Idioma(c->num_idioma);
        if (c->WindowsMaximizeMode != s.maximizar)
            if (TCallbacksHost* h = CallbacksEngine()) h->Actu_Screen();
        if (Config_LeeString("Directorios", "Maps2", "") != s.texto_visor) {
            Mapas_Indexados = false;
            Indexa_Mapas(nullptr, false, true);
        }
        if (s.flag_visor && Datos && Datos->fleet.Fuente_Activa(0)) {
            if (Datos->fleet.Hay_Movil_Activo()) {
                Datos->fleet.Para_Moving_Map(0);
                ActuChecks();
            }
            Conmuta_Moving_Map();
        }
        // New relief settings or a new hypsometric colour file: the relief is drawn again.
        const bool colores = c->Hypsometric_Colors.Valor() != s.colores_hipsometricos;
        if (colores) Carga_Hipsometricos();
        if (colores || c->Sombreado_Todo_DEM != s.sombreado_dem ||
            static_cast<int>(static_cast<float>(c->Salto_Color_Todo_DEM)) != s.salto_color_dem ||
            c->Pintar_Curvas_Nivel_DEM != s.curvas_nivel_dem)
            if (Datos) Datos->elevationModels.Reinicia_Imagenes();
        const int estatica = static_cast<int>(c->UseStaticNavigation_p);
        if (estatica != s.navegacion_estatica && Datos) Datos->fleet.Set_Navegacion_Estatica(estatica != 0);
        if (c->Advanced_Level != s.nivel_avanzado) Menu_Refrescar = true;
        if (c->CircunferenciaRueda_p != s.circunferencia_rueda && FuncionesHAL().HAL_SetWheel)
            FuncionesHAL().HAL_SetWheel(static_cast<float>(c->CircunferenciaRueda_p));
        const bool pregunta = c->AskReRoutingAtStart;
        if (pregunta != s.pregunta_recalculo) {
            DString pasos = Config_LeeString("Windows", "UIPageInitialSteps", "");
            if (pregunta) {
                if (!std::strstr(pasos.c_str(), kPasoContinuar)) {
                    DString nuevo(kPasoContinuar);
                    nuevo << "," << pasos;
                    pasos = nuevo;
                }
            } else {
                DString con_coma(kPasoContinuar);
                con_coma << ",";
                Quita_Todo(pasos, con_coma.c_str());
                Quita_Todo(pasos, kPasoContinuar);
            }
            Config_EscribeString("Windows", "UIPageInitialSteps", pasos.c_str());
        }
    }
    if (Config_Manager && DlgStat == 36 && c) {
        if (c->num_idioma != Config_Manager->instantanea.idioma) Cambia_Idioma(c->num_idioma);
        Carga_AutoOpen2();
    }
    if ((DlgStat == 3 || DlgStat == 4) && e) {
        if (resultado >= 1) {
            e->Set_Flag(kFlagElementoNuevo, false);
            e->Predeterminar();
            TElementoGPS* padre = e->GetPadre();
            if (DlgStat == 3 && padre) {
                padre->Set_Flag(bGuardarDirecto, true);
                DlgStat = 0;
                Guarda_Archivo(padre, false);
                return;
            }
            Zoom_Todo(false, nullptr);
        } else {
            if (e == Ultima_Alarma) Ultima_Alarma = nullptr;
            Elimina_Objeto(e, 0);
        }
    }
    // The position page of the view centre: the view goes where the user put it.
    if (DlgStat == 13 && resultado == 1 && Datos) Centra_Escala_Mapas(Coord_Propiedades);
    if (DlgStat == 47 && Datos) {
        // The save drops an alarm left with both directions off: the manager lets go of it first.
        if (Alarmas) Alarmas->Set_Alarma(nullptr);
        Datos->fleet.Guarda_Alarmas();
    }
    if ((DlgStat == 22 || DlgStat == 55) && Datos) {
        // A calculated route or a track shown in the zoom-to page: accepting a route with an
        // itinerary starts its simulated drive, 2 brings the view back to the position, any other
        // way out brings it back and drops the itinerary, or cancels the navigation without one.
        if (auto* t = dynamic_cast<TTrackRutaBase*>(Datos->Busca_Track_o_Ruta(DlgElem))) {
            const bool itinerario = t->Tiene_Camino();
            TRuta* ruta = itinerario && resultado == 1 ? Datos->Busca_Ruta(t) : nullptr;
            if (ruta) {
                Inicia_Simulacion(ruta);
            } else {
                Ejecuta_Comanda(static_cast<TComandasQuorvGPS>(kComandaVolverPosicion), 0, "", -1);
                if (resultado != 2) {
                    if (itinerario)
                        Elimina_Objeto(t, 0);
                    else
                        Cancela_Navegacion(false);
                }
            }
        }
    }
    if (DlgStat == 35 && resultado == 1) {
        Moving_Map_Goto_Geocode(Geocode_Seleccion);
        if (DlgStat != 35) return;
    }
    if (DlgStat != kDialogoListaDatos) DlgStat = 0;
}

void TVisor_QuorvGPSPocket::EndLists(TElementoGPS*, TElementoGPS*, TElementoGPS* elegido) {
    switch (DlgStat) {
        case kDlgAdjuntos:
            // The attachment's owner becomes the selection, and the attachment plays.
            if (auto* f = dynamic_cast<TFitxCont*>(elegido); f && Datos && f->GetPadre()) {
                Datos->currentElement = f->GetPadre();
                const DString nombre = f->nombre.nom_total();
                Reproduce_Adjunto_Seleccion(DlgElem, nombre.c_str());
            }
            break;
        case 1:
            elegido = Primer_Hijo_Cargado(elegido);
            if (Datos) Datos->waypointFiles.Set_Indice_Lista(false);
            // A choice that is no waypoint keeps the code.
            if (elegido && elegido->Tipo_Obj() == TOG_Baliza) {
                Moving_Map_Goto_Waypoint(static_cast<TBaliza*>(elegido), nullptr, false, 0, true);
                DlgStat = 0;
            }
            break;
        case 5: {
            DlgStat = 0;
            elegido = Primer_Hijo_Cargado(elegido);
            TTrackRutaBase* camino = dynamic_cast<TTrackRutaBase*>(elegido);
            int inicio = 0;
            if (!camino && elegido && elegido->Tipo_Obj() == TOG_Baliza) {
                // A waypoint of a route or a track: that path from the waypoint on.
                camino = dynamic_cast<TTrackRutaBase*>(elegido->GetPadre());
                inicio = camino ? camino->Busca_Pos_Baliza(static_cast<TBaliza*>(elegido)) : -1;
            }
            if (!camino || inicio < 0) break;
            camino->Recalcula();
            Cancela_Navegacion(false);
            Navega_Ruta(camino, inicio, true);
            break;
        }
        case 40:
            Guarda_Capas(DlgElem);
            DlgStat = 0;
            DlgElem = nullptr;
            break;
        default:
            break;
    }
    // The temporary result lists the chooser showed go whatever was chosen: after the choice has
    // been acted on, since it may be one of their waypoints.
    if (!Datos) return;
    TVecBalizas& v = Datos->waypointFiles;
    for (int i = v.Num_Ficheros() - 1; i >= 0; --i)
        if (TBalizas* f = v.Fichero(i); f && f->modo == kBalizasResultado) {
            if (Datos->currentElement &&
                (Datos->currentElement == f || f->Busca_Elemento_GPS(*Datos->currentElement)))
                Datos->currentElement = nullptr;
            v.Elimina_Fichero(i);
        }
}

void TVisor_QuorvGPSPocket::EndFileOpen(int resultado, const char* ruta, int indice_filtro) {
    const int codigo = DlgStat;
    if (codigo == 9 && resultado == 1 && ruta) {
        // The answer counts the types from 0; the setting, as the file request, from 1.
        Config_EscribeInt("Windows", "Last_Open_Format", indice_filtro + 1);
        DlgStat = 0;
        Abre_Fichero(TStringNomFitx(ruta), 0, "", true, -1);
        return;
    }
    if ((codigo == 17 || codigo == 19) && resultado == 1 && ruta && DlgElem) {
        TElementoGPS* e = DlgElem;
        const TStringNomFitx anterior = e->nombre;
        TStringNomFitx destino(ruta);
        if (!*destino.extension()) {
            TPalabrasStr filtros;
            DString lista = DlgTexto;
            const int n = filtros.Lee(lista, "|", 256, true);
            const int i = 2 * indice_filtro + 1;
            const DString patron = i >= 0 && i < n ? DString(filtros[i]) : DString();
            std::string ext;
            for (const char* p = patron.c_str(); *p; ++p)
                if (*p != '*' && *p != '.') ext += *p;
            if (!ext.empty()) destino.Cambia_Ext(ext.c_str());
        }
        TFicherosElementos* f = FicherosElementos();
        bool ok = false;
        auto* log = dynamic_cast<TVolGPS*>(e);
        if (log && log->Es_Active_Log) {
            // A copy of the whole log goes to the new file; the log keeps its name and file.
            TVolGPS copia;
            DString error;
            ok = log->Copia_Log(copia, error) && f && f->Guarda_Como(destino, copia, "");
            if (!error.IsEmpty() && Datos)
                Datos->MessageBox(error.c_str(), Titulo_Aplicacion().c_str(), plat::kMB_OK);
        } else {
            ok = f && f->Guarda_Como(destino, *e, "");
            if (!ok) e->nombre = anterior;
        }
        if (ok) {
            Zoom_Todo(false, nullptr);
            if (codigo == 19) Elimina_Objeto(e, 0);
        }
        if (Datos) Datos->Invalida_Listas_Archivos();
        Continua_Pasos();
        return;
    }
    DlgStat = 0;
}

void TVisor_QuorvGPSPocket::EndAskGeoCode(int resultado, TGeoCode& lugar) {
    if (resultado == 1 && DlgStat == 14 && Datos) {
        // The place found: centred at the scale of the coarsest loaded map, marked with the cross.
        if (lugar.posicion.Es_Valido() || ReCalcula_Coord_Geocode(lugar)) {
            Centra_Escala_Mapas(lugar.posicion);
            Coord_Elegida = lugar.posicion;
        }
    }
    if (resultado == 1 && (DlgStat == 41 || DlgStat == 51)) {
        const int codigo = DlgStat;
        DlgStat = 0;
        if (codigo == 41)
            Nueva_Baliza_GeoCode(DlgElem, lugar.posicion, Datos ? Datos->Busca_Baliza(lugar.elemento.Get()) : nullptr);
        else
            Ordena_Balizas_GeoCode(DlgElem, lugar.posicion);
        return;
    }
    if (Datos) Datos->mapSet.ClearGeocodeCache();
    DlgStat = 0;
}

// The view scale (pixels per metre) at which the loaded map with the most metres per pixel shows
// at its own resolution; 0 (keep the scale) when no map has a resolution.
void TVisor_QuorvGPSPocket::Centra_Escala_Mapas(const TPuntoCoord& p) {
    Dc_Pocket.Centra_En_Coord_Escala(p, Escala_Mapa_Mas_Basto());
    Dc_Pocket.Marca_Vista_Movida(kVistaMovidaUsuario);
}

float TVisor_QuorvGPSPocket::Escala_Mapa_Mas_Basto() {
    VectorP<TMapa> mapas(8, 8, false);
    Datos->mapSet.Lista_Mapas_Reales(mapas);
    float mayor = 0;
    for (int i = 0; i < mapas.Num_Elem(); ++i)
        if (TMapa* m = mapas.Elem(i)) mayor = std::max(mayor, m->Metros_Por_Pixel());
    return mayor > 1e-7f ? 1.0f / mayor : 0.0f;
}
