#include "engine/alarmas/alarms_manager.h"

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "settings/fields/campos.h"
#include "settings/units/unidades.h"

TAlarmsManager::TAlarmsManager() : TElementoGPS(-1, nullptr) {
    nombre.Set_nom_total("Alarm");
}

void TAlarmsManager::Obten_Campos_Props(TCampos& campos) {
    if (!alarma) return;
    const bool alguna = alarma->aboveOn || alarma->belowOn;
    const bool sonido = alguna && alarma->soundOn;
    campos.Anyade(kCampoAlarmaNombre);
    campos.Anyade(kCampoAlarmaEncima);
    if (alarma->aboveOn) campos.Anyade(kCampoAlarmaMaximo);
    campos.Anyade(kCampoAlarmaDebajo);
    if (alarma->belowOn) campos.Anyade(kCampoAlarmaMinimo);
    if (alguna) campos.Anyade(kCampoAlarmaSonido);
    if (sonido) {
        campos.Anyade(kCampoAlarmaFichero);
        campos.Anyade(kCampoAlarmaRepite);
        if (alarma->repeatSeconds > 0) campos.Anyade(kCampoAlarmaSegundos);
    }
}

bool TAlarmsManager::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& v, TParamsRetValCampo& p) {
    if (!alarma) return false;
    const TAlarmaCampo& a = *alarma;
    switch (campo) {
        case kCampoAlarmaNombre: {
            DString texto;
            Nombre_Campo(a.fieldId, texto);
            v.SetString(texto.c_str());
            return true;
        }
        case kCampoAlarmaEncima:
            v.SetInteger(a.aboveOn ? 1 : 0);
            break;
        case kCampoAlarmaMaximo:
            v.SetDouble(a.limitHigh);
            break;
        case kCampoAlarmaDebajo:
            v.SetInteger(a.belowOn ? 1 : 0);
            break;
        case kCampoAlarmaMinimo:
            v.SetDouble(Es_Campo_Profundidad(a.fieldId) ? Config_LeeDouble("TiempoReal", "CaladoBarco", 1.0)
                                                        : a.limitLow);
            break;
        case kCampoAlarmaSonido:
            v.SetInteger(a.soundOn ? 1 : 0);
            break;
        case kCampoAlarmaFichero:
            v.SetString(a.soundFile.nom_fitx_ext());
            return true;
        case kCampoAlarmaRepite:
            v.SetInteger(a.repeatSeconds > 0 ? 1 : 0);
            break;
        case kCampoAlarmaSegundos:
            v.SetInteger(a.repeatSeconds);
            break;
        default:
            return false;
    }
    Prepara_String_Campo(campo, v, p);
    return true;
}

bool TAlarmsManager::Campo_Global_Editable(TEnumCampo campo) const {
    switch (campo) {
        case kCampoAlarmaEncima:
        case kCampoAlarmaMaximo:
        case kCampoAlarmaDebajo:
        case kCampoAlarmaMinimo:
            return !(alarma && Es_Campo_Profundidad(alarma->fieldId));
        case kCampoAlarmaSonido:
        case kCampoAlarmaFichero:
        case kCampoAlarmaRepite:
        case kCampoAlarmaSegundos:
            return true;
        default:
            return false;
    }
}

bool TAlarmsManager::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& v, DString&) {
    if (!alarma) return true;
    TAlarmaCampo& a = *alarma;
    auto metrico = [&](double valor) {
        const TUnidades* u = Unidades();
        return u ? u->Convierte_a_Metrico(valor, ::Magnitud_Campo(a.fieldId)) : valor;
    };
    switch (campo) {
        case kCampoAlarmaEncima:
            a.aboveOn = v.valor != 0 ? 1 : 0;
            break;
        case kCampoAlarmaDebajo:
            a.belowOn = v.valor != 0 ? 1 : 0;
            break;
        case kCampoAlarmaSonido:
            a.soundOn = v.valor != 0 ? 1 : 0;
            break;
        case kCampoAlarmaMaximo:
            a.limitHigh = metrico(v.valor);
            break;
        case kCampoAlarmaMinimo:
            a.limitLow = metrico(v.valor);
            break;
        case kCampoAlarmaFichero:
            a.soundFile.Set_nom_total(v.texto);
            break;
        // Turning repetition on repeats every 5 seconds.
        case kCampoAlarmaRepite:
            a.repeatSeconds = v.valor != 0 ? 5 : 0;
            break;
        case kCampoAlarmaSegundos:
            a.repeatSeconds = v.AsInteger();
            break;
        default:
            break;
    }
    return true;
}

TEnumTipoMagnitudes TAlarmsManager::Magnitud_Campo(TEnumCampo campo) {
    if ((campo == kCampoAlarmaMaximo || campo == kCampoAlarmaMinimo) && alarma)
        return ::Magnitud_Campo(alarma->fieldId);
    return ::Magnitud_Campo(campo);
}
