// TAlarmsManager: the element through which the user edits one field alarm in the host's property
// sheet. It owns nothing: the viewer points it at the fleet's alarm before each use.
#pragma once
#include "elements/model/elemento_gps.h"
#include "engine/alarmas/alarma_campo.h"

// The property fields, in the order the sheet offers them.
constexpr TEnumCampo kCampoAlarmaNombre = 3101;    // the watched field's name
constexpr TEnumCampo kCampoAlarmaEncima = 3102;    // alarm above the limit
constexpr TEnumCampo kCampoAlarmaMaximo = 3103;    // upper limit, in the watched field's unit
constexpr TEnumCampo kCampoAlarmaDebajo = 3104;    // alarm below the limit
constexpr TEnumCampo kCampoAlarmaMinimo = 3105;    // lower limit
constexpr TEnumCampo kCampoAlarmaSonido = 3106;    // sound on
constexpr TEnumCampo kCampoAlarmaFichero = 3107;   // sound file with extension
constexpr TEnumCampo kCampoAlarmaRepite = 3108;    // repeat the sound
constexpr TEnumCampo kCampoAlarmaSegundos = 3109;  // seconds between sounds

class TAlarmsManager : public TElementoGPS {
  public:
    TAlarmsManager();

    void Set_Alarma(TAlarmaCampo* a) { alarma = a; }

    void Obten_Campos_Props(TCampos& campos) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo campo) override;

    // Depth fields: their limits follow the boat's draught ("TiempoReal"/"CaladoBarco") and are not
    // edited here.
    static bool Es_Campo_Profundidad(int campo) { return campo >= 385 && campo <= 387; }

    TAlarmaCampo* alarma = nullptr;  // not owned
};
