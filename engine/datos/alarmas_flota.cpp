// The fleet's field alarms: read from and written to the settings, evaluated on the values the
// current mobile shows, and sounded on the sound thread.
#include "base/files/fitx_utils.h"
#include "base/numeric/numeros.h"
#include "elements/campos/val_campo.h"
#include "engine/datos/control_flota.h"
#include "engine/hooks/servicios_movil.h"
#include "settings/config/config.h"
#include "settings/units/unidades.h"

namespace {

constexpr const char* kSeccionAlarmas = "Alarms";

bool Campo_Profundidad(int campo) {
    return campo >= 385 && campo <= 387;
}

// The sound file, else the same name in the data folder; empty when neither exists.
TStringNomFitx Fichero_Sonido(const TStringNomFitx& fichero) {
    if (fichero.IsEmpty() || TFitxUtils::Existe_Fichero(fichero)) return fichero;
    TStringNomFitx otro;
    if (TConfig* c = Config()) otro.Set_Path_y_Fitx(c->Dir_Datos(0).c_str(), fichero.nom_fitx_ext());
    return TFitxUtils::Existe_Fichero(otro) ? otro : TStringNomFitx();
}

}  // namespace

void TControlFlota::Carga_Alarmas() {
    alarmsLoaded = 1;
    alarms.Vacia();
    TConfig* c = Config();
    if (!c) return;
    DString lista(static_cast<DString>(c->Activated_Alarms));
    DString palabra;
    auto anyade = [&]() {
        if (palabra.IsEmpty()) return;
        auto* a = new TAlarmaCampo(kSeccionAlarmas);
        a->Set_Campo(palabra.atoi());
        alarms.Inserta(a);
        palabra = "";
    };
    for (const char* p = lista.c_str(); *p; ++p) {
        if (*p == ',')
            anyade();
        else
            palabra << *p;
    }
    anyade();
}

TAlarmaCampo* TControlFlota::Busca_Alarma(int campo) {
    if (!alarmsLoaded) Carga_Alarmas();
    for (int i = 0; i < alarms.Num_Elem(); ++i)
        if (alarms.Hay_Elem(i) && alarms.Elem(i)->fieldId == campo) return alarms.Elem(i);
    return nullptr;
}

TAlarmaCampo* TControlFlota::Alarma_Campo(int campo) {
    if (TAlarmaCampo* a = Busca_Alarma(campo)) return a;
    auto* a = new TAlarmaCampo(kSeccionAlarmas);
    a->Set_Campo(campo);
    alarms.Inserta(a);
    return a;
}

void TControlFlota::Guarda_Alarmas() {
    for (int i = 0; i < alarms.Num_Elem(); ++i)
        if (alarms.Hay_Elem(i)) alarms.Elem(i)->Guarda();
    for (int i = alarms.Num_Elem() - 1; i >= 0; --i) {
        if (!alarms.Hay_Elem(i)) continue;
        const TAlarmaCampo* a = alarms.Elem(i);
        if (!a->aboveOn && !a->belowOn) alarms.Elimina(i);
    }
    DString lista;
    for (int i = 0; i < alarms.Num_Elem(); ++i)
        if (alarms.Hay_Elem(i)) lista << alarms.Elem(i)->fieldId << ",";
    if (TConfig* c = Config()) c->Activated_Alarms = lista;
}

void TControlFlota::Comprueba_Alarma(int campo, TValCampo& valor, bool metrico, bool sonido) {
    TAlarmaCampo* a = Busca_Alarma(campo);
    // A value that is only a text ("--": not available) has no number to test.
    if (!a || valor.tipo == kValTexto) return;
    TConfig* c = Config();
    float v = static_cast<float>(valor.AsDouble());
    if (!metrico)
        if (const TUnidades* u = Unidades())
            v = static_cast<float>(u->Convierte_a_Metrico(v, Magnitud_Campo(campo), -1));
    bool dispara = a->Dispara(v);
    if (Campo_Profundidad(campo) && c && v < c->CaladoBarco.GetValor()) dispara = true;
    if (!dispara) return;
    valor.alarma = true;
    if (!sonido || a->repeatSeconds < 0) return;
    if (a->repeatSeconds == 0) a->repeatSeconds = -1;
    const TStringNomFitx fichero = Fichero_Sonido(a->soundFile);
    if (!a->soundOn || fichero.IsEmpty()) return;
    const uint32_t ahora = GetTickCountAdv();
    uint32_t& ultimo = Tick_Sonido_Alarmas();
    // Measured in signed 64 bits: the tick's first seconds do not wrap the interval round.
    const int64_t limite = static_cast<int64_t>(ahora) - static_cast<int64_t>(a->repeatSeconds) * 1000;
    if (ultimo != 0 && static_cast<int64_t>(ultimo) >= limite) return;
    // A zero tick means "never sounded".
    ultimo = ahora ? ahora : 1;
    Sonidos_Movil().Ejecuta_WAV(fichero, 0, 3, 3);
}

void TControlFlota::Comprueba_Alarmas() {
    TCriticalSectionKVXEntra e(lock);
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m) return;
    if (!alarmsLoaded) Carga_Alarmas();
    for (int i = 0; i < alarms.Num_Elem(); ++i) {
        if (!alarms.Hay_Elem(i)) continue;
        const int campo = alarms.Elem(i)->fieldId;
        TValCampo v;
        TParamsRetValCampo p;
        p.SinConvertir = true;
        p.ConUnidad = true;
        if (m->Retorna_Val_Campo_Global2(campo, v, p)) Comprueba_Alarma(campo, v, true, true);
    }
}
