// The host dialogs' answers. The viewer never waits inside a dialog: the command that needs the user
// records a pending code in DlgStat (with DlgElem and DlgTexto), calls the host's callback and
// returns; the engine interface hands every answer the engine itself does not wait for to the
// End* operations here, which finish the command by that code. A command that chains dialogs (the
// questions before closing several elements, the saves before quitting) queues its further steps
// on PilaDlgStats; Continua_Pasos walks them.
//
// Actions of parts not built yet (broadcast channels, data-download lists, the navigation starts,
// the track operations, the new-element and threshold actions, the demonstration start) are marked
// where they plug in; until they land those answers only reset the record as their code says.
#include <cstring>

#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "base/strings/palabras.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/hal.h"
#include "engine/interfaz/engine_interface.h"
#include "settings/config/config.h"
#include "settings/pages/config_manager.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

TCallbacksHost* Host() {
    TQuorvGPSEngineInterface* e = EngineInterface();
    return e ? &e->Callbacks() : nullptr;
}

// Element flag of a waypoint made by a new-waypoint page and not accepted yet.
constexpr uint32_t kFlagElementoNuevo = 0x40;

constexpr const char* kPasoContinuar = "stepShowContinueOrNewNavigation";

// Removes every occurrence of a word from a text.
void Quita_Todo(DString& texto, const char* palabra) {
    const size_t n = std::strlen(palabra);
    std::string s = texto.c_str();
    for (size_t i = s.find(palabra); i != std::string::npos; i = s.find(palabra, i)) s.erase(i, n);
    texto = s.c_str();
}

// Saves an element in place through the element file manager; closes it after a good save when
// asked. The full save (a new element goes to save-as) lands with the viewer's file operations.
bool Guarda_En_Sitio(TVisor_QuorvGPSPocket& v, TElementoGPS* e, bool cerrar) {
    TFicherosElementos* f = FicherosElementos();
    if (!e || !f) return false;
    const bool ok = f->Guarda_Como(e->nombre, *e, "");
    if (ok && cerrar) v.Elimina_Objeto(e, 0);
    return ok;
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

// ---- the dialog-step stack -----------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Apila_Dlg(const TElemPilaDlgStats& paso) {
    PilaDlgStats.Inserta(new TElemPilaDlgStats(paso));
}

TElementoGPS* TVisor_QuorvGPSPocket::Desapila_Dlg() {
    if (PilaDlgStats.Num_Elem() == 0) {
        DlgStat = 0;
        return nullptr;
    }
    const int ultimo = PilaDlgStats.Base() + PilaDlgStats.Num_Elem() - 1;
    const TElemPilaDlgStats paso = PilaDlgStats[ultimo];
    PilaDlgStats.Elimina(ultimo);
    DlgStat = paso.estado;
    DlgTexto = paso.texto;
    return paso.elemento;
}

void TVisor_QuorvGPSPocket::Vacia_Pila_Dlg() {
    PilaDlgStats.Vacia();
}

void TVisor_QuorvGPSPocket::Continua_Pasos() {
    TElementoGPS* e = Desapila_Dlg();
    DlgElem = e;
    switch (DlgStat) {
        case 17:
            Guarda_En_Sitio(*this, e, false);
            break;
        case 18:
        case 52:
            Pregunta_Guardar(e);
            break;
        case 32:
            Abre_Fichero(TStringNomFitx(DlgTexto.c_str()), 0, "", true, -1);
            break;
        // 20 (clear everything, then quit) and 21 (clear everything) run the clear-all of the
        // start-up and closing part; until it lands the record stays as popped.
        default:
            break;
    }
}

void TVisor_QuorvGPSPocket::Pregunta_Guardar(TElementoGPS* e) {
    if (!e || !Datos) return;
    DString texto;
    texto = Formatea_Texto(Texto_Idioma(SECCION_DUVIDAZI, 52).c_str(),
                           {TFicherosElementos::Nom_Fitx_Ext(e->nombre)});
    texto << " " << Texto_Idioma(SECCION_DUVIDAZI, 8);
    DlgStat = 52;
    DlgElem = e;
    Datos->MessageBox(texto.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 4131);
}

bool TVisor_QuorvGPSPocket::RefreshMenu() {
    const bool r = Menu_Refrescar;
    Menu_Refrescar = false;
    return r;
}

// ---- the answers ---------------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::EndMessageBox(int boton) {
    if (DlgStat == 26 || DlgStat == 33) {
        // The demonstration start (on-road 26, off-road 33) runs here once the dialog answer
        // actions land, whatever the button.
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
            if (Guarda_En_Sitio(*this, DlgElem, true)) Continua_Pasos();
            return;
        }
    }
    Vacia_Pila_Dlg();
    DlgStat = 0;
}

void TVisor_QuorvGPSPocket::EndAskRadio(int resultado, int) {
    const int codigo = DlgStat;
    DlgStat = 0;
    if (resultado != 1) return;
    // 48 starts the chosen broadcast channel, 49 downloads the chosen data list: they plug in here
    // with the broadcast and the data-download parts.
    (void)codigo;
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
    // 54 (a one-point track named by the text) and 23 to 25 (mobile thresholds 0 to 2) act only on
    // a confirmed text; their actions plug in with the dialog answer actions. So do 10, 11 and 34
    // (the track operations), 38 and 39 (new waypoint file, new route), 53 (new waypoint) and 28
    // (map rotation).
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
            if (TCallbacksHost* h = Host()) h->Actu_Screen();
        if (Config_LeeString("Directorios", "Maps2", "") != s.texto_visor) {
            // The catalogue scan of the start-up part runs again from here when it lands.
            Mapas_Indexados = false;
        }
        if (s.flag_visor && Datos && Datos->fleet.Fuente_Activa(0)) {
            if (Datos->fleet.Hay_Movil_Activo()) {
                Datos->fleet.Para_Moving_Map(0);
                ActuChecks();
            }
            Conmuta_Moving_Map();
        }
        // The relief images' reset and the static-navigation switch of the fleet plug in here with
        // the elevation models and the router.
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
        // The start-up's second stage runs here when it lands.
    }
    if ((DlgStat == 3 || DlgStat == 4) && e) {
        if (resultado >= 1) {
            e->Set_Flag(kFlagElementoNuevo, false);
            e->Predeterminar();
            TElementoGPS* padre = e->GetPadre();
            if (DlgStat == 3 && padre) {
                padre->Set_Flag(bGuardarDirecto, true);
                DlgStat = 0;
                Guarda_En_Sitio(*this, padre, false);
                return;
            }
            Zoom_Todo(false, nullptr);
        } else {
            if (e == Ultima_Alarma) Ultima_Alarma = nullptr;
            Elimina_Objeto(e, 0);
        }
    }
    // 13 (centre on the edited position), 47 (the fleet's alarms), 22 and 55 (a calculated route
    // shown) and 35 (navigate to the picked position) plug in here with their parts.
    if (DlgStat != 49) DlgStat = 0;
}

void TVisor_QuorvGPSPocket::EndLists(TElementoGPS*, TElementoGPS*, TElementoGPS* elegido) {
    switch (DlgStat) {
        case 1:
            // Going to the chosen waypoint lands with navigation; a choice that is no waypoint
            // keeps the code.
            if (elegido && elegido->Tipo_Obj() == TOG_Baliza) DlgStat = 0;
            break;
        case 5:
            // The navigation along the chosen track or route lands with navigation.
            DlgStat = 0;
            break;
        case 40:
            // The layer-set action plugs in with the dialog answer actions.
            DlgStat = 0;
            DlgElem = nullptr;
            break;
        default:
            break;
    }
}

void TVisor_QuorvGPSPocket::EndFileOpen(int resultado, const char* ruta, int indice_filtro) {
    const int codigo = DlgStat;
    if (codigo == 9 && resultado == 1 && ruta) {
        Config_EscribeInt("Windows", "Last_Open_Format", indice_filtro);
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
        const bool ok = f && f->Guarda_Como(destino, *e, "");
        if (!ok) e->nombre = anterior;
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

void TVisor_QuorvGPSPocket::EndAskGeoCode(int resultado, TGeoCode&) {
    // 14 (centre on the found place), 41 (a waypoint at it) and 51 (sort a waypoint file by
    // distance to it) plug in with the address search of the dialog answer actions.
    (void)resultado;
    if (Datos) Datos->mapSet.ClearGeocodeCache();
    DlgStat = 0;
}
