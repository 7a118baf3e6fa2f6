// The display, device and sound commands: display options kept as plain settings, the night
// vision, the device's brightness, battery pack and backlight time-out through the hardware
// library, the user-interface theme, the main window and the map-window states, the volume and the
// mute flag, and the fixed sounds.
#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "engine/dispositivo/hal.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/interfaz/engine_interface.h"
#include "platform/window/ventana_ui.h"
#include "settings/config/config.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The brightness the night vision sets, in percent.
constexpr int kBrilloNocturno = 25;
// The map-window states of 1904 and 1905.
constexpr int kEstado1904 = 19;
// The window show command that minimises.
constexpr int kVistaMinimizada = plat::VISTA_MINIMIZADA;
// The sound thread's option for the fixed sounds.
constexpr int kOpcionSonidoFijo = 3;


// ---- display options kept as settings -----------------------------------------------------------

// What a display switch does after it toggles its setting.
constexpr int kRepinta = 1;
// The effects are single bits, so a registration can join several with |, and Conmuta tests each
// with &. For example kRepinta | kActuChecks is 3 and carries both. A further effect needs a free
// power of two, such as 16.
constexpr int kActuChecks = 2;
constexpr int kAvisaModif = 4;
// The elevation models shade their pictures anew with the new setting.
constexpr int kRelieves = 8;

// The setting and its effects are template arguments, so each pair becomes a plain function with
// the signature that Registra_Comandas takes, and no table has to tie an id to a setting. It
// returns 1 even when there is no configuration and nothing was toggled.
template <TboolConfig TConfig::*Ajuste, int Efectos>
int Conmuta(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TConfig* c = Config();
    if (!c) return 1;
    // A reference, not a copy: the assignment below must change the setting inside the
    // configuration. It also comes before the effects, so whatever they refresh already finds the
    // new value.
    TboolConfig& a = c->*Ajuste;
    a = !a.GetValor();
    // The elevation pictures are reset before the repaint is requested, so that the repaint does
    // not reuse pictures shaded under the old setting. Without a hub there is nothing to reset,
    // and the other effects still run.
    if ((Efectos & kRelieves) && v.Hub()) v.Hub()->elevationModels.Reinicia_Imagenes();
    if (Efectos & kActuChecks) v.ActuChecks();
    if (Efectos & kRepinta) v.Solicita_Repintado(nullptr);
    if (Efectos & kAvisaModif) v.Avisa_DatosModif(nullptr);
    return 1;
}

// Writes just the style and the mark. Visibility and activity keep what the caller put in e, so a
// state function that needs them sets them itself, as Estado_Linea_Elastica does.
void Estado_Marca(TEstadoComanda& e, bool marcada) {
    e.estilo = 1;
    e.marcada = marcada ? 1 : 0;
}

// Must be given the same member as the Conmuta it is registered with, or the mark would follow a
// different setting from the one the command toggles. Without a configuration e is left untouched.
template <TboolConfig TConfig::*Ajuste>
void Estado_Conmuta(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    if (TConfig* c = Config()) Estado_Marca(e, (c->*Ajuste).GetValor());
}
// Here the setting decides whether the command is shown, not whether it is marked: command 339
// appears while Pintar_RecuadrosMapas, which command 329 toggles, is on.
void Estado_Recuadros_Visible(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    if (TConfig* c = Config()) e.visible = c->Pintar_RecuadrosMapas ? 1 : 0;
}
// The mark and the activity are independent: the option can be marked and yet inactive, when the
// setting is on but the hub has no active mobile.
void Estado_Linea_Elastica(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    if (TConfig* c = Config()) Estado_Marca(e, c->Elastic_Line);
    e.activa = v.Hub() && v.Hub()->fleet.Hay_Movil_Activo() ? 1 : 0;
}
void Estado_Pantalla_Completa(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    if (TConfig* c = Config()) Estado_Marca(e, c->WindowsMaximizeMode == 3);
}
void Estado_Oculto(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    e.visible = 0;
}
void Estado_ANT(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    if (TConfig* c = Config()) e.visible = c->IsANTPlus ? 1 : 0;
}
// Serves two commands that exclude each other: a stored 1 marks 2101, a stored 0 marks 2102. With
// nothing stored the default -1 equals neither, so both stay unmarked.
void Estado_Eje_Graficas(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, TEstadoComanda& e) {
    Estado_Marca(e, Config_LeeInt("Graficas", "ParamX_Graficas", -1) == (id == 2101 ? 1 : 0));
}

// ---- night vision --------------------------------------------------------------------------------

void Vision_Nocturna(TVisor_QuorvGPS_Comun& v, const char* texto) {
    TRelojTierra reloj;
    TConfig* c = Config();
    if (!c) return;
    // A text sets the value, "1" on and "0" off; without one the stored value is flipped, 0 to 1
    // and any other number to 0. The result is stored before the skin, the brightness and the
    // icons are refreshed, so they can read the new state.
    const int valor = texto && *texto ? DString(texto).atoi() : (c->Vision_Nocturna == 0 ? 1 : 0);
    c->Vision_Nocturna = valor;
    if (TCallbacksHost* cb = CallbacksEngine()) cb->Skin_Changed();
    TFuncionesHAL& hal = FuncionesHAL();
    // The night value is sent to the device but never written to c->Brightness, so switching back
    // to 0 restores the person's own percentage: with 80 stored, on sends 25 and off sends 80
    // again.
    if (hal.HAL_SetBrightness) hal.HAL_SetBrightness(valor != 0 ? kBrilloNocturno : c->Brightness.GetValor());
    if (TDatos_QuorvGPS* d = v.Hub()) d->routes.Actualiza_Iconos_DiaNoche();
    v.Solicita_Repintado(nullptr);
}

int Conmuta_Vision_Nocturna(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    // A switch without a value is the person's choice: the automatic night vision must not undo it
    // at its next look at the sun, nor at the next start.
    if (!(texto && *texto))
        if (TConfig* c = Config()) c->Vision_Nocturna__Auto = 0;
    Vision_Nocturna(v, texto);
    return 1;
}

// Passes the current state as an explicit text, because a null text would make Vision_Nocturna
// flip it. It also goes round Conmuta_Vision_Nocturna, so a refresh leaves Vision_Nocturna__Auto
// as it was.
int Refresca_Vision_Nocturna(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TConfig* c = Config();
    Vision_Nocturna(v, c && c->Vision_Nocturna != 0 ? "1" : "0");
    return 1;
}

void Estado_Vision_Nocturna(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    TConfig* c = Config();
    if (!c) return;
    e.estilo = 1;
    e.marcada = c->Vision_Nocturna;
    // The automatic night vision owns the choice.
    e.visible = c->Vision_Nocturna__Auto == 0 ? 1 : 0;
}

// ---- the device ----------------------------------------------------------------------------------

int Refresca_Brillo(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    // The hardware functions are pointers that can be null, so this command and the two below test
    // theirs before the call. When one is absent the device is left alone and the command still
    // returns 1.
    TFuncionesHAL& hal = FuncionesHAL();
    TConfig* c = Config();
    if (hal.HAL_SetBrightness && c) hal.HAL_SetBrightness(c->Brightness.GetValor());
    return 1;
}

int Pon_Bateria(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    TFuncionesHAL& hal = FuncionesHAL();
    TConfig* c = Config();
    if (hal.HAL_SetBatteryPack && c) hal.HAL_SetBatteryPack(c->BatteryPackType.GetValor());
    return 1;
}

int Pon_Tiempo_Luz(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    TFuncionesHAL& hal = FuncionesHAL();
    TConfig* c = Config();
    if (hal.HAL_SetBacklightTimeout && c) hal.HAL_SetBacklightTimeout(c->BacklightSaveBatsTimer.GetValor());
    return 1;
}

int Apaga_Pantalla(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    EnergiaPantalla().Apaga();
    return 1;
}

int Cambia_Tema(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char* texto, int) {
    // A null or empty text selects "green"; any other name is handed to the host as it came.
    if (TCallbacksHost* c = CallbacksEngine()) c->Change_UI_Theme(texto && *texto ? texto : "green");
    return 1;
}

int Minimiza(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (plat::TVentanaUI* w = v.Ventana_Principal()) w->Muestra(kVistaMinimizada);
    return 1;
}

// The host is never rebooted from here: the closing is prepared and the request logged.
int Reinicia(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    v.Prepara_Cierre(true, id);
    RegistraComun("Command_Archivo_Reboot: the closing is prepared; the host is not rebooted\n", true);
    return 1;
}

int Estado_Normal(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.SetEstado(ESTADO_NORMAL);
    return 1;
}

int Estado_19(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.SetEstado(kEstado1904);
    return 1;
}

// Reads vista_vacia as an input, so the caller has to fill it in before asking for the state. The
// mark follows the viewer's state alone, even over an empty view.
void Estado_Estado_19(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    Estado_Marca(e, v.Estado == kEstado1904);
    e.activa = e.vista_vacia ? 0 : 1;
}

// The state word is written as it stands, without SetEstado's side effects.
int Arrastra_Objetos(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    // The earlier state is not remembered: leaving the move state ends in ESTADO_NORMAL, whichever
    // state it was entered from.
    v.Estado = v.Estado == ESTADO_MUEVE_ELEMENTO ? ESTADO_NORMAL : ESTADO_MUEVE_ELEMENTO;
    return 1;
}

int Sin_Comanda_Inicial(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    Config_EscribeInt("General", "ExecCommand_at_Start", -1);
    return 1;
}

// ---- colouring by a field ------------------------------------------------------------------------

int Colorea(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    // Without a text the stored field is kept and only the zoom below runs. With one, say "3", the
    // field becomes 3 before the zoom.
    if (texto && *texto) Config_EscribeInt("Campos", "Colorear", DString(texto).atoi());
    v.Zoom_Todo(false, nullptr);
    return 1;
}

void Estado_Colorea(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    const int campo = Config_LeeInt("Campos", "Colorear", -1);
    e.estilo = 1;
    e.activa = v.Hub() && v.Hub()->tracks.Num_Vuelos() > 0 ? 1 : 0;
    // With a field number in its text the command is marked only if that field is the stored one:
    // "3" is marked for 3, not for 5. With an empty text it is marked while any field is chosen,
    // -1 meaning none. e.texto is read directly, so it must point to a string, even an empty one.
    e.marcada = (*e.texto ? DString(e.texto).atoi() == campo : campo != -1) ? 1 : 0;
}

// ---- any setting by its section and key ----------------------------------------------------------

// The words of the parameter "section|key[|value]" and the stored text; false with fewer than two
// words or a key that is not stored.
bool Ajuste_Del_Texto(const char* texto, Vector<DString>& palabras, DString& guardado) {
    // A true result also guarantees that Config() exists and that palabras holds at least the
    // section and the key. Pon_Ajuste relies on this when it uses both without testing again.
    TConfig* c = Config();
    if (!c || !texto) return false;
    DString(texto).Separa_En_Palabras("|", palabras, -1, true);
    if (palabras.Num_Elem() < 2) return false;
    return c->GetValorStr(palabras[0].c_str(), palabras[1].c_str(), guardado);
}

int Pon_Ajuste(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    Vector<DString> palabras(4, 4);
    DString guardado;
    if (!Ajuste_Del_Texto(texto, palabras, guardado)) return 1;
    // A third word sets the value: "S|K|5" stores 5. With two words, or an empty third, the stored
    // value is switched between 0 and 1: "0" becomes 1, and "7" becomes 0.
    const int valor = palabras.Num_Elem() > 2 && !palabras[2].IsEmpty() ? palabras[2].atoi()
                                                                        : (guardado.atoi() == 0 ? 1 : 0);
    DString nuevo;
    // The value goes through an integer, so what is stored is its plain decimal form: a third word
    // "05" is saved as "5".
    nuevo << valor;
    Config()->SetValorStr(palabras[0].c_str(), palabras[1].c_str(), nuevo.c_str());
    v.Solicita_Repintado(nullptr);
    v.ActuChecks();
    return 1;
}

void Estado_Ajuste(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    // Set before the text is parsed, so a command whose key is not stored still gets the style,
    // while its mark stays as the caller left it.
    e.estilo = 1;
    Vector<DString> palabras(4, 4);
    DString guardado;
    if (!Ajuste_Del_Texto(e.texto, palabras, guardado)) return;
    // The third word is compared as text, not as a number, so it has to be written just as
    // Pon_Ajuste stores it: "5" matches a stored "5", "05" does not. With two words the stored
    // number itself becomes the mark.
    if (palabras.Num_Elem() > 2)
        e.marcada = guardado == palabras[2] ? 1 : 0;
    else
        e.marcada = guardado.atoi();
}

// ---- sound ---------------------------------------------------------------------------------------

// The fixed sounds of the program's folder "symbols/sounds".
void Suena(const char* fichero, bool en_current, int tipo) {
    TStringNomFitx f(fichero);
    // The program's folder has to be set first, since the cd calls go down from it. "300.wav" with
    // en_current ends as symbols/sounds/current/300.wav, and without it the file is looked for one
    // level higher.
    f.Set_Path_Exe();
    f.cd("symbols", true).cd("sounds", true);
    if (en_current) f.cd("current", true);
    Sonidos_Movil().Ejecuta_WAV(f, 0, tipo, kOpcionSonidoFijo);
}

// Commands 2430 and 2433 play the same file and differ only in the type passed on, 0 against 1.
// 2433 has no case of its own and arrives through default, which Volumen counts on.
int Sonido_Fijo(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, const char*, int) {
    switch (id) {
        case 2430:
            Suena("soundClick.wav", false, 0);
            break;
        case 2431:
            Suena("300.wav", true, 2);
            break;
        case 2432:
            Suena("soundMaxVelocityReached.wav", false, 3);
            break;
        default:
            Suena("soundClick.wav", false, 1);
            break;
    }
    return 1;
}

int Conmuta_Silencio(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    ISonidosMovil& s = Sonidos_Movil();
    s.SetSoundMute(!s.GetSoundMute());
    return 1;
}

// Writing the flag back re-applies a mute's volume 0.
int Reaplica_Silencio(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    ISonidosMovil& s = Sonidos_Movil();
    s.SetSoundMute(s.GetSoundMute());
    return 1;
}

void Estado_Silencio(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    Estado_Marca(e, Sonidos_Movil().GetSoundMute());
}

int Volumen(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    TConfig* c = Config();
    if (!c) return 1;
    // Command 2434 adds 10 and 2435 takes 10 away; the result is then held within 0 to 100. From
    // 95 up gives 105, stored as 100; from 5 down gives -5, stored as 0.
    int valor = c->Volumen.GetValor() + (id == 2434 ? 10 : -10);
    if (valor > 100) valor = 100;
    if (valor < 0) valor = 0;
    c->Volumen = valor;
    // The click follows the storing of the new volume and also sounds at either limit, where the
    // value no longer changes. The id 2433 is passed instead of the command's own, because it
    // selects the sound.
    Sonido_Fijo(v, 2433, nullptr, -1);
    v.Avisa_DatosModif(nullptr);
    return 1;
}

}  // namespace

// Ties each command id to its function and its state function. A null first function registers a
// state alone, as for 339, and a null second one registers an action without a state. Several ids
// can share one function, which then tells them apart by the id it receives.
void Instala_Comandas_Pantalla() {
    Registra_Comandas({107}, false, Conmuta<&TConfig::Ver_Hints_Mapa, kActuChecks>,
                      Estado_Conmuta<&TConfig::Ver_Hints_Mapa>);
    Registra_Comandas({117}, false, Conmuta<&TConfig::Pintar_mapas_halftone, kRepinta | kActuChecks>,
                      Estado_Conmuta<&TConfig::Pintar_mapas_halftone>);
    Registra_Comandas({329}, false, Conmuta<&TConfig::Pintar_RecuadrosMapas, kRepinta | kAvisaModif>,
                      Estado_Conmuta<&TConfig::Pintar_RecuadrosMapas>);
    Registra_Comandas({339}, false, nullptr, Estado_Recuadros_Visible);
    Registra_Comandas({652}, false, Conmuta<&TConfig::Pintar_Grid_Todo__DEM, kRepinta>,
                      Estado_Conmuta<&TConfig::Pintar_Grid_Todo__DEM>);
    // The order in which the effects are joined here does not matter: Conmuta fixes the sequence,
    // pictures first, then the checks, then the repaint.
    Registra_Comandas({308}, false,
                      Conmuta<&TConfig::DrawMapsShadingRelief, kRelieves | kActuChecks | kRepinta>,
                      Estado_Conmuta<&TConfig::DrawMapsShadingRelief>);
    Registra_Comandas({226}, false, Conmuta<&TConfig::Elastic_Line, kActuChecks>, Estado_Linea_Elastica);
    Registra_Comandas({128}, false, nullptr, Estado_Pantalla_Completa);
    Registra_Comandas({152}, false, nullptr, Estado_Oculto);
    Registra_Comandas({129}, false, Conmuta_Vision_Nocturna, Estado_Vision_Nocturna);
    Registra_Comandas({166}, false, Refresca_Vision_Nocturna, nullptr);
    Registra_Comandas({164}, true, Refresca_Brillo, nullptr);
    Registra_Comandas({167}, true, Pon_Bateria, nullptr);
    Registra_Comandas({168}, true, Pon_Tiempo_Luz, nullptr);
    Registra_Comandas({141}, true, Apaga_Pantalla, nullptr);
    Registra_Comandas({3061}, false, nullptr, Estado_ANT);
    Registra_Comandas({169}, true, Cambia_Tema, nullptr);
    Registra_Comandas({564}, true, Minimiza, nullptr);
    Registra_Comandas({677}, true, Reinicia, nullptr);
    Registra_Comandas({1903}, true, Estado_Normal, nullptr);
    Registra_Comandas({1904}, true, Estado_19, Estado_Estado_19);
    Registra_Comandas({1905}, true, Arrastra_Objetos, nullptr);
    Registra_Comandas({2425}, true, Sin_Comanda_Inicial, nullptr);
    // Both 711 and 772 run Colorea, but only 711 has its mark and activity worked out from the
    // chosen field and the loaded tracks.
    Registra_Comandas({711}, false, Colorea, Estado_Colorea);
    Registra_Comandas({772}, false, Colorea, nullptr);
    Registra_Comandas({2101, 2102}, false, nullptr, Estado_Eje_Graficas);
    Registra_Comandas({566}, false, Pon_Ajuste, Estado_Ajuste);
    Registra_Comandas({2420}, false, Conmuta_Silencio, Estado_Silencio);
    Registra_Comandas({2436}, false, Reaplica_Silencio, nullptr);
    Registra_Comandas({2434, 2435}, false, Volumen, nullptr);
    Registra_Comandas({2430, 2431, 2432, 2433}, false, Sonido_Fijo, nullptr);
}
