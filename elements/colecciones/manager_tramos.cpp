/*
 * Presents one track point, or the segment it belongs to, as an element with fields that can be
 * shown and edited. Prepara must run first: it aims the shared instance at a track and index, and
 * the field methods then read and write straight through to that point. When no point is aimed at,
 * those methods refuse with false or null. A notice of destroyed elements clears the pointers, so
 * the instance may outlive the track. Libera ends it, and a later Prepara starts afresh.
 */
#include "elements/colecciones/manager_tramos.h"

#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/gestores/gestores.h"
#include "elements/model/servicios_elementos.h"
#include "geodesy/editor/coords_manager.h"
#include "graphics/icons/dib_cache.h"
#include "tracks/vol_gps.h"

namespace {

// Null until the first Prepara and again after Libera.
TManagerTramos* g_tramos = nullptr;

class TAvisoTramos : public TInstanciaApuntada {
  public:
    void Elemento_Destruido(const TElementoGPS* e) override {
        if (g_tramos) g_tramos->Olvida(e);
    }
};
TAvisoTramos g_aviso;

// In this attachment the name holds the symbol and the description holds the text of the note.
constexpr int kTipoAdjuntoNota = 3;

class TListaIconos : public TListaIconosCombo {
  public:
    explicit TListaIconos(VectorP<TValCampo>& l) : lista_(l) {}
    void Anyade_Item(double valor, const DString& texto, TDibIGyMask* icono) override {
        lista_.Inserta(new TValCampo(valor, texto.c_str(), icono));
    }

  private:
    VectorP<TValCampo>& lista_;
};

}  // namespace

TManagerTramos::TManagerTramos() : TElementoGPS(TOG_Ninguno, nullptr) {}

TManagerTramos::~TManagerTramos() = default;

// For a segment the index moves back to the point that begins it: on four points with a segment
// starting at 2, asking for 3 aims at 2. Callers share the result, so a new call changes what
// earlier callers see.
TManagerTramos* TManagerTramos::Prepara(TVolGPS* t, int i, bool s) {
    if (!g_tramos) {
        g_tramos = new TManagerTramos();
        Registra_Instancia_Apuntada(&g_aviso);
    }
    g_tramos->track = t;
    g_tramos->SetPadre(t);
    g_tramos->segmento = s;
    g_tramos->indice = s && t ? t->Inicio_Tramo(i) : i;
    g_tramos->punto = t && t->Puntos.Existe(g_tramos->indice) ? &t->Puntos[g_tramos->indice] : nullptr;
    return g_tramos;
}

// The notice goes first, so that it is no longer registered once the instance is gone.
void TManagerTramos::Libera() {
    if (g_tramos) Desregistra_Instancia_Apuntada(&g_aviso);
    delete g_tramos;
    g_tramos = nullptr;
}

// Compares addresses without touching e, which is being destroyed. The parent is the same track,
// so it is dropped too.
void TManagerTramos::Olvida(const TElementoGPS* e) {
    if (e != track) return;
    track = nullptr;
    punto = nullptr;
    padre = nullptr;
}

void TManagerTramos::Obten_Campos_Props(TCampos& c) {
    if (segmento) {
        for (TEnumCampo f : {169, 160, 113}) c.Anyade(f);
        return;
    }
    for (TEnumCampo f : {331, 97, 24, 34, 35, 717}) c.Anyade(f);
}

bool TManagerTramos::Retorna_Val_Campo_Global2(TEnumCampo f, TValCampo& v, TParamsRetValCampo& p) {
    if (!track || !punto) return false;
    if (segmento) {
        TDatosTramoTrack* t = punto->tramo;
        if (!t) return false;
        switch (f) {
            case 113: v.SetString(t->nombre.c_str()); return true;
            case 160:
                // A thickness of zero or less leaves v as it came, though the field still counts
                // as answered.
                if (t->grosor > 0) v.SetInteger(t->grosor);
                return true;
            case 169: v.SetDouble(t->color.Palabra()); return true;
            default: return false;
        }
    }
    if (f == 97 || f == 331) {
        TFitxCont* nota = punto->contenedor ? punto->contenedor->GetFitxCont_Tipo(kTipoAdjuntoNota, false) : nullptr;
        if (f == 97) {
            descripcion = nota ? nota->descripcion : DString();
            v.SetString(descripcion.c_str());
        } else {
            simbolo = "";
            if (nota) simbolo = nota->nombre.d_str();
            v.SetString(simbolo.c_str());
        }
        return true;
    }
    if (f == 332) return true;
    return track->Retorna_Val_Campo_Punto(f, indice, v, p);
}

TEnumTipoMagnitudes TManagerTramos::Magnitud_Campo(TEnumCampo f) {
    // The leading :: reaches the free function; without it the method would call itself.
    return f == 24 || f == 717 ? 27 : ::Magnitud_Campo(f);
}

TElementoGPS* TManagerTramos::Retorna_Val_Campo_Elemento(TEnumCampo f) {
    if (!track || !punto) return nullptr;
    // Both managers get the address of the point's own member, so what they edit is the point and
    // not a copy.
    if (f == 24) return TCoordsManager::Prepara(&punto->coord, track, true, true);
    if (f == 717) return TContenedorManager::Prepara(&punto->contenedor, track, true);
    return nullptr;
}

bool TManagerTramos::Get_Lista_Campo(IDCcoord* dc, TEnumCampo f, VectorP<TValCampo>& lista) {
    // Without an icon cache the base class answers for the symbol field as well.
    if (f == 331 && DibCache()) {
        TListaIconos l(lista);
        DibCache()->Rellena_Combo_Iconos_Balizas(l);
        return true;
    }
    return TElementoGPS::Get_Lista_Campo(dc, f, lista);
}

bool TManagerTramos::Modifica_Campo_Global2(TEnumCampo f, TValCampo& v, DString&) {
    if (!track || !punto) return false;
    track->TeModifique(nullptr);
    if (segmento) {
        TDatosTramoTrack* t = punto->tramo;
        if (!t) return false;
        switch (f) {
            case 113: t->nombre = v.texto; return true;
            case 160: t->grosor = static_cast<int16_t>(v.AsInteger()); return true;
            case 169: t->color = TColorIG(static_cast<uint32_t>(static_cast<int64_t>(v.valor))); return true;
            default: return false;
        }
    }
    if (f == 97 || f == 331) {
        (f == 97 ? descripcion : simbolo) = v.texto;
        punto->Set_Nota(simbolo.c_str(), descripcion.c_str());
    }
    return true;
}
