// The proximity alerts of the followed mobile's positions and the attachment player that they, the
// element commands and the data hub share.
#include <cctype>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "elements/contenedor/contenedor.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/movil/movil_moving_map.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The playback kinds: waypoint alert, speed-camera alert, explicit request.
constexpr int kAlertaBaliza = 2;
constexpr int kAlertaRadar = 11;
constexpr int kPeticionAdjuntos = 9;
// The modes of a negative index.
constexpr int kModoTodos = -1;
constexpr int kModoSinSonidos = -2;
constexpr int kModoSoloAlarma = -3;
constexpr int kModoSinAlarma = -4;
// The question box and its yes.
constexpr int kPreguntaSiNo = 36;
constexpr int kRespuestaSi = 6;

constexpr const char* kFicheroBalizaActual = "ZELNOR_WPT_ACTUAL.wpt";
constexpr const char* kTextoAutoplay = "autoplay.txt";

bool Ajuste(const char* clave, bool defecto) {
    return Config_LeeBool("TiempoReal", clave, defecto);
}

// Whether an attachment of the kind may play on its own in the mode.
bool Adjunto_Permitido(int tipo, int modo) {
    switch (tipo) {
        case kAdjuntoSonido:
            return modo != kModoSinSonidos && Ajuste("PlaySoundsAttached", true);
        case kAdjuntoImagen:
            return Ajuste("PlayImagesAttached", true);
        case kAdjuntoDocumento:
            return true;
        case kAdjuntoVideo:
            return Ajuste("PlayVideosAttached", true);
        case kAdjuntoTexto:
            return Ajuste("PlayTextsAttached", true);
        default:
            return false;
    }
}

std::string Minusculas(const char* t) {
    std::string s = t ? t : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Contiene_Tipo(TContenedor& c, int tipo) {
    for (int i = 0; i < c.adjuntos.Num_Elem(); ++i)
        if (TFitxCont* a = c.adjuntos.Elem(i); a && a->Tipo() == tipo) return true;
    return false;
}

// A copy of the waypoint as the only one of a waypoint file in the application-data folder, or
// that file removed when there is no waypoint.
void Guarda_Baliza_Actual(TBaliza* b) {
    TStringNomFitx f(kFicheroBalizaActual);
    f.Set_Path_AppData();
    if (!b) {
        if (TFitxUtils::Existe_Fichero(f)) TFitxUtils::Delete_File(f);
        return;
    }
    TBalizas fichero(nullptr);
    auto* copia = new TBaliza(&fichero);
    copia->Copia(*b);
    fichero.Anyade_Baliza(copia, -1, false);
    DString error;
    if (!fichero.Guarda_WPT(f, error, nullptr)) {
        DString linea = "Alerta_Proximidad: ";
        linea << f.nom_total() << ": " << error;
        RegistraComun(linea.c_str(), true);
    }
}

// The alarm sound of the setting, when it is a WAV file. A file that is not there is looked for once
// in the data folder, then among the program's tones (symbols/sounds/current, where the default
// "Alarm1.wav" lies); the setting then keeps the path found.
void Suena_Alarma() {
    TStringNomFitx f(Config_LeeString("TiempoReal", "Nombre_Fitx_Alarma2", "Alarm1.wav"));
    if (Minusculas(f.extension()) != "wav") return;
    if (!f.Path_Absoluto() || !TFitxUtils::Existe_Fichero(f)) {
        TConfig* c = Config();
        TStringNomFitx en_datos, en_programa(f.nom_fitx_ext());
        if (c) en_datos.Set_Path_y_Fitx(c->Dir_Datos(0).c_str(), f.nom_fitx_ext());
        en_programa.Set_Path_Exe();
        en_programa.cd("symbols", true).cd("sounds", true).cd("current", true);
        if (c && TFitxUtils::Existe_Fichero(en_datos))
            f = en_datos;
        else if (TFitxUtils::Existe_Fichero(en_programa))
            f = en_programa;
        else
            return;
        Config_EscribeString("TiempoReal", "Nombre_Fitx_Alarma2", f.nom_total());
    }
    Sonidos_Movil().Ejecuta_WAV(f, 0, 0, 0);
}

}  // namespace

void TVisor_QuorvGPS_Comun::Alerta_Proximidad(const TPuntoCoord& p, TDatosMovilMovingMap* movil) {
    if (!Datos || !movil) return;
    float distancia = -1.0f;
    TBaliza* b = Datos->Baliza_Alerta(p, movil->bearing, distancia);
    if (b == Ultima_Alarma) return;
    const bool guardar = Ajuste("SaveNearWaypoints", false);
    if (guardar) Guarda_Baliza_Actual(b);
    if (!b) {
        Cierra_Vista_Imagen();
        Cierra_Vista_Texto();
        Comanda_172();
        Ultima_Alarma = nullptr;
        return;
    }
    TContenedor* c = b->GetContenedor(0);
    Ultima_Alarma = b;
    if (guardar && !c) return;

    const int limite = b->Velocidad_Pasos() * 10;
    DString texto;
    const DString nombre = b->GetSubString(0).c_str();
    if (limite > 0) {
        texto << limite << "km/h";
        if (!nombre.IsEmpty()) texto << " \r\n";
    }
    texto << nombre;

    if (Ajuste("WakeUpScreenAtWPT", false))
        if (TCallbacksHost* h = CallbacksEngine()) h->Wake_Up();
    if (Ajuste("Waypoint_Alarm", false)) Suena_Alarma();

    const double margen = Config_LeeDouble("TiempoReal", "SpeedAlertRadar", -1.0);
    const bool bajo_limite = limite > 0 && margen >= 0 && movil->speed * 3.6 + margen <= limite;

    if (!c || !c->Hay_Otros_Adjuntos(kAdjuntoImagenPequenya)) return;
    bool alarma_tocada = false;
    if (Ajuste("AskForPlayAttached", false) &&
        (Contiene_Tipo(*c, kAdjuntoVideo) || Contiene_Tipo(*c, kAdjuntoSonido))) {
        alarma_tocada = Reproduce_Adjunto(b, kAlertaBaliza, nullptr, kModoSoloAlarma, 0, texto.c_str());
        DString pregunta;
        TStringNomFitx autoplay(kTextoAutoplay);
        autoplay.Set_Path_Exe();
        Lee_Texto_Idioma(autoplay, pregunta);
        // idioma-lineas: DuvidAZI 1
        const DString titulo = Texto_Idioma(SECCION_DUVIDAZI, 1);
        if (Datos->MessageBox(pregunta.c_str(), titulo.c_str(), kPreguntaSiNo) != kRespuestaSi) return;
    }
    auto* fichero = dynamic_cast<TBalizas*>(b->GetPadre());
    const int tipo = fichero && fichero->fichero_radar ? kAlertaRadar : kAlertaBaliza;
    const int modo = bajo_limite ? kModoSinSonidos : alarma_tocada ? kModoSinAlarma : kModoTodos;
    Reproduce_Adjunto(b, tipo, nullptr, modo, 0, texto.c_str());
}

bool TVisor_QuorvGPS_Comun::Reproduce_Adjunto(TElementoGPS* e, int tipo, const char* datos, int indice,
                                              int parametro, const char* titulo) {
    if (!e) return false;
    DString t = titulo ? titulo : "";
    if (t.IsEmpty()) e->GetTitulo(t);
    return Reproduce_Adjunto_Contenedor(e->GetContenedor(0), tipo, datos, indice, parametro, t.c_str(), nullptr);
}

bool TVisor_QuorvGPS_Comun::Reproduce_Adjunto_Contenedor(TContenedor* c, int tipo, const char* datos, int indice,
                                                         int parametro, const char* titulo, DString* mensaje) {
    if (!c) return false;
    const bool una_vez = tipo == kAlertaBaliza || tipo == kAlertaRadar;
    if (indice < 0) {
        if (una_vez && c->reproducido) return false;
        const DString alarma = Config_LeeString("TiempoReal", "AlarmWithoutAsk", "ruc.wav");
        bool alguno = false;
        for (int i = 0; i < c->adjuntos.Num_Elem(); ++i) {
            TFitxCont* a = c->adjuntos.Elem(i);
            if (!a || !Adjunto_Permitido(a->Tipo(), indice)) continue;
            if (indice == kModoSoloAlarma || indice == kModoSinAlarma) {
                const bool es_alarma = Dstrcmpi(a->nombre.nom_fitx_ext(), alarma.c_str()) == 0;
                if (es_alarma != (indice == kModoSoloAlarma)) continue;
            }
            if (Reproduce_Adjunto_Contenedor(c, tipo, datos, i, parametro, titulo, mensaje)) alguno = true;
            // The alarm attachment alone does not count as the container played: the others follow
            // when the user says yes.
            if (una_vez && alguno && indice != kModoSoloAlarma) c->reproducido = true;
        }
        return alguno;
    }
    if (!c->adjuntos.Hay_Elem(indice)) return false;
    TFitxCont& a = c->adjuntos[indice];
    TStringNomFitx f = a.nombre;
    if (!TFitxUtils::Existe_Fichero(f)) {
        // A member of a container file: a plain copy in the temporary folder, under its own name.
        if (!TFitxUtils::Extrae_Miembro(f, TFitxUtils::Carpeta_Temporal().c_str())) return false;
        if (!TFitxUtils::Existe_Fichero(f)) return false;
    }
    const std::string ext = Minusculas(f.extension());
    if (ext == "wav") {
        Sonidos_Movil().Ejecuta_WAV(f, 0, tipo == kAlertaRadar ? 3 : 0, 0);
        return true;
    }
    DString nombre = f.nom_fitx_ext();
    DString error;
    bool mostrado;
    if (ext == "jpg" || ext == "bmp" || ext == "cbmp" || ext == "png" || ext == "svg")
        mostrado = Muestra_Imagen(f, error, nombre.c_str(), parametro);
    else if (ext == "txt" || ext == "htm" || ext == "html" || ext == "xhtml")
        mostrado = Muestra_Texto(f.nom_total(), error, nombre.c_str(), parametro);
    else
        return Abre_Con_Shell(f, datos);
    if (!mostrado && mensaje && !error.IsEmpty()) *mensaje = error;
    return mostrado;
}

bool TVisor_QuorvGPS_Comun::Reproduce_Adjuntos(TElementoGPS* e, int parametro) {
    return Reproduce_Adjunto(e, kPeticionAdjuntos, nullptr, kModoTodos, parametro, nullptr);
}

bool TVisor_QuorvGPS_Comun::Lee_Texto_Idioma(const TStringNomFitx& fichero, DString& texto) {
    TStringNomFitx variante = fichero;
    DString hoja = fichero.nom_fitx_sinext();
    hoja << "_" << Nom_Curt_Idioma_Actual();
    if (const char* ext = fichero.extension(); ext && *ext) hoja << "." << ext;
    variante.Set_nom_fitx_ext(hoja.c_str());
    const TStringNomFitx* candidatos[] = {&variante, &fichero};
    for (const TStringNomFitx* f : candidatos) {
        TFicheroKVX k;
        if (!k.Abre(f->nom_total(), ABRE_LECTURA | ABRE_TEXTO)) continue;
        texto = "";
        k.Lee_Todo_Str(texto);
        k.Cierra();
        return true;
    }
    return false;
}
