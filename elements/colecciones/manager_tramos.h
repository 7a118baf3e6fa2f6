// The segment manager: the properties of one track point, or of the segment that a point begins,
// as the viewer shows them for a clicked point. One shared instance, re-aimed by Prepara.
#pragma once
#include "elements/model/elemento_gps.h"

class TPuntVol;
class TVolGPS;

class TManagerTramos : public TElementoGPS {
  public:
    TManagerTramos();
    ~TManagerTramos() override;

    void Obten_Campos_Props(TCampos& campos) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo campo) override;
    TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo campo) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override { return campo != 34 && campo != 35; }
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;

    static TManagerTramos* Prepara(TVolGPS* track, int indice, bool segmento);
    static void Libera();
    void Olvida(const TElementoGPS* e);

    TVolGPS* track = nullptr;
    TPuntVol* punto = nullptr;
    int indice = -1;
    bool segmento = false;
    DString simbolo;
    DString descripcion;
};
