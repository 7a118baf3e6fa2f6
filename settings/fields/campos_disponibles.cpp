// The field sets offered to the user: the moving map's data panels and the colouring of tracks.
#include "settings/config/config.h"
#include "settings/fields/campos.h"

namespace {

constexpr int kBasicos[] = {21, 41, 337, 338, 47, 300, 301, 304, 305, 64, 65, 59, 86, 366, 313, 66, 339, 373};
constexpr int kAvanzados[] = {302, 303, 307, 306, 22,  152, 350, 72,  321, 80,  19,  62,  74,  308,
                              317, 334, 89,  90,  363, 91,  92,  17,  39,  25,  46,  311, 314, 372,
                              318, 319, 601, 607, 608, 609, 602, 605, 606, 57,  335, 79,  71,  346,
                              124, 186, 83,  85,  99,  98,  340, 341, 342, 344, 133, 352, 351};
constexpr int kColorear[] = {6, 3, 10, 11, 60, 35, 2, 13, 43, 44, 56, 94};
constexpr TEnumCampo kPrimerDistPoi = 367;
constexpr int kMaxDistPoi = 5;
constexpr int kTipoObjetoMovingMap = 12;

void Anyade_Registrados(TCampos& l, int tipo_elemento) {
    int n = Num_Campos_Registrados();
    for (int i = 0; i < n; ++i) {
        DString nombre, etiqueta;
        int tipo = 0, elem = 0;
        if (Datos_Campo_Registrado(kPrimerCampoRegistrado + i, nombre, etiqueta, tipo, elem) && elem == tipo_elemento)
            l.Anyade(kPrimerCampoRegistrado + i);
    }
}

}  // namespace

void TCampos::Set_Campos_Disponibles_MovingMap(int mascara) {
    Vacia();
    TConfig* c = Config();
    DString basico, avanzado;
    if (c) {
        basico = c->Fields_List_Basic2.Valor();
        avanzado = c->Fields_List_Adv2.Valor();
    }
    if (mascara & 1) {
        if (!basico.IsEmpty())
            *this << basico.c_str();
        else
            for (int id : kBasicos) Anyade(id);
    }
    if (mascara & 2) {
        if (!avanzado.IsEmpty()) {
            *this << avanzado.c_str();
        } else {
            for (int id : kAvanzados) Anyade(id);
            int poi = 0;
            if (c) {
                c->DistToNext_Poi_Types.Lee_Lista();
                poi = c->DistToNext_Poi_Types.Num_Elem();
            }
            if (poi > kMaxDistPoi) poi = kMaxDistPoi;
            for (int i = 0; i < poi; ++i) Anyade(kPrimerDistPoi + i);
        }
        Anyade_Registrados(*this, kTipoObjetoMovingMap);
    }
    if (Numero() > 1) ReordenaAlpha(0, Numero() - 1);
}

void TCampos::Set_Campos_Disponibles_Colorv() {
    for (int id : kColorear) Anyade(id);
    Anyade_Registrados(*this, kTipoPuntoTrack);
}
