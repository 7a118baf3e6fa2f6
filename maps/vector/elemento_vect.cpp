// The vector map as an element of the data tree: the hint of a selected feature, its fields (code
// page, 3D content, network, first level to draw, file version), the first level as the one
// editable field, the highlight of the feature under the pointer, a language change and a refresh.
#include <cstring>

#include "elements/campos/val_campo.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/model/seleccion_elementos.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "settings/fields/campos.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// Retorna_Val_Campo_Global2 answers these codes and also the bare codes 821 and 822; only
// kCampoPrimerNivel can be written.
constexpr TEnumCampo kCampoCodepage = 808, kCampo3D = 819, kCampoRed = 835, kCampoPrimerNivel = 851,
                     kCampoVersion = 854;

// Adds one further line to a hint. Null or blank text adds nothing, not even the line break, so a
// missing name leaves no empty line.
void Anyade_Texto(DString& texto, const char* t, int codepage) {
    if (!t) return;
    DString d(t);
    d.Trim();
    if (d.IsEmpty()) return;
    d.SetCodepage(codepage);
    texto += "\r\n";
    texto += d;
}

}  // namespace

// The level is the low byte of a and the record index the bits above it; b holds the row in bits
// 16 to 31 and the column in the low 16. So a = 0x503 is record 5 of level 3, and b = 0x20007 is
// row 2, column 7. The cell is only looked up in the cache, never loaded, so null is a normal
// answer. The caller must keep bl alive while it uses the cell.
TCeldaMPVF* TMapaVectorialFast::Celda_Seleccion(int64_t a, int64_t b, TBlockerCelda& bl, int& registro) {
    TLevelVectorialFast* n = Nivel(static_cast<int>(a & 0xFF));
    TCacheCeldasMPVF* cache = Cache_MPVF();
    if (!n || !cache) return nullptr;
    const int fila = static_cast<int>((b >> 16) & 0xFFFF), columna = static_cast<int16_t>(b & 0xFFFF);
    TCeldaMPVF* c = cache->Busca(n, fila, columna, bl);
    registro = static_cast<int>(a >> 8);
    // The index comes from the selection, so it is checked against the cell before callers use it
    // on registros; a negative a gives a negative index and is refused here.
    return c && registro >= 0 && registro < c->dib.num_registros ? c : nullptr;
}

// Only a map view can show the highlight; on another kind of device context the cast gives null
// and nothing is drawn.
void TMapaVectorialFast::Pinta_Elemento(IDCcoord& dc, TParamsSubTDib*, TTElementoGPS_Sels* sels) {
    auto* v = dynamic_cast<IDC_QuorvGPS*>(&dc);
    if (v && sels) Pinta_Seleccion(*v, *sels);
}

bool TMapaVectorialFast::Pinta_Seleccion(IDC_QuorvGPS& v, const TTElementoGPS_Sels& s) {
    if (v.Modo_3D() == 2 || (s.elemento == -1 && s.celda == -1)) return false;
    if (!(s.flags & TTElementoGPS_Sels::kBajoPuntero)) return false;
    TBlockerCelda bl;
    int r = -1;
    TCeldaMPVF* c = Celda_Seleccion(s.elemento, s.celda, bl, r);
    if (!c) return false;
    bool empujada = false;
    // A matrix is pushed only when the map's projection or datum differs from the view's; empujada
    // records it so that the pop below matches. A return added between the two would leave the
    // matrix on the view's stack.
    if (!Prepara_Transformacion(*c, v, empujada)) return false;
    c->dib.Pinta_Grupo(v, r, true, codepage);
    if (empujada) v.Pop_Matriz2D();
    return true;
}

// The hint is emptied first, so a failed lookup leaves it blank. The record's first text decides
// the rest: with it, texts 2 to 4 follow on their own lines; without it they are ignored and the
// layer supplies the name.
void TMapaVectorialFast::Hint_Elemento(DString& texto, int64_t a, TPuntoCoord*, int64_t b) {
    texto = "";
    TBlockerCelda bl;
    int r = -1;
    TCeldaMPVF* c = Celda_Seleccion(a, b, bl, r);
    if (!c) return;
    const TDibVect& d = c->dib;
    if (const char* t = d.Texto(r)) {
        texto = t;
        texto.SetCodepage(codepage);
    }
    if (!texto.IsEmpty()) {
        Anyade_Texto(texto, d.Texto_2(r), codepage);
        Anyade_Texto(texto, d.Texto_3(r), codepage);
        Anyade_Texto(texto, d.Texto_4(r), codepage);
        return;
    }
    if (TCapaPolilineas* capa = d.registros[size_t(r)].capa) capa->Nom__Elemento(texto);
}

bool TMapaVectorialFast::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& v, TParamsRetValCampo& p) {
    try {
        switch (campo) {
            case kCampoCodepage: v.SetInteger(codepage); break;
            case kCampo3D: v.SetInteger(contenido_3d.load() ? 1 : 0); break;
            case 821:
            case 822: v.SetInteger(0); break;
            case kCampoRed: v.SetInteger(Tiene_Red() ? 1 : 0); break;
            case kCampoPrimerNivel: v.SetInteger(primer_nivel); break;
            case kCampoVersion: v.SetInteger(version); break;
            default: v.texto = "Internal Error"; return false;
        }
        // The cases set only the raw value; the field's text is prepared from it here, so a new
        // case must break, not return.
        Prepara_String_Campo(campo, v, p);
        return true;
    } catch (...) {
        v.texto = "Undef. error in TMapaVectorialFast::Retorna_Val_Campo_Global2";
        return false;
    }
}

void TMapaVectorialFast::Obten_Campos_Props(TCampos& campos) {
    TElementoGPS::Obten_Campos_Props(campos);
    campos.Anyade(kCampoRed);
    campos.Anyade(kCampoPrimerNivel);
}

bool TMapaVectorialFast::Campo_Global_Editable(TEnumCampo campo) const { return campo == kCampoPrimerNivel; }

bool TMapaVectorialFast::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& v, DString&) {
    if (campo != kCampoPrimerNivel) return false;
    // The value is clamped to the levels present: with 5 levels, 9 becomes 4 and -2 becomes 0.
    // Above 0 it also makes Dibuja skip its scale threshold test when no level is forced.
    const int n = v.AsInteger();
    // A level the file does not have would draw nothing.
    primer_nivel = n < 0 ? 0 : n >= niveles.Num_Elem() ? std::max(0, niveles.Num_Elem() - 1) : n;
    return true;
}

bool TMapaVectorialFast::Busca_Elemento_GPS(const TElementoGPS& e) const {
    return capas && (&e == capas || capas->Busca_Elemento_GPS(e));
}

// The zone names are read again only when the language index really changes; the result tells
// whether the language was found, not whether anything changed.
bool TMapaVectorialFast::Cambia_Idioma() {
    const uint8_t antes = indice_idioma;
    const bool hallado = Selecciona_Idioma();
    if (indice_idioma != antes) Relee_Nombres_Zonas();
    return hallado;
}

void TMapaVectorialFast::Refresca() {
    // Styles may have changed: the layers' icons and scales are taken again on the next paint.
    if (capas) capas->TeModifique(nullptr);
}
