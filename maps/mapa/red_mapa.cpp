// Snapping a position onto the routing network of one map.
#include "maps/mapa/red_mapa.h"

#include "maps/mapa/mapa.h"

namespace {

FuncionVectorialRed g_vectorial = nullptr;

}  // namespace

void Set_Vectorial_Red(FuncionVectorialRed f) {
    g_vectorial = f;
}

TVectorialRed* Vectorial_Red(TMapa& mapa) {
    return g_vectorial ? g_vectorial(mapa) : nullptr;
}

bool TMapa::Busca_Tramo(const TPuntoCoord& p, float& radio, int flag, TPuntoRed& punto) {
    TVectorialRed* v = Vectorial_Red(*this);
    if (!v) return false;
    // This may already reduce radio, and the node search below starts from the reduced value.
    IRedMapa* red = v->Red_En_Punto(p, radio);
    if (!red) return false;
    const int trabajo = Datum_Configurado();
    punto.mismo_datum = red->Datum() == trabajo ? 1 : 0;
    // Nodo_Cercano gets the position in the network's own datum; p itself stays unchanged.
    TPuntoCoord q = p;
    if (!punto.mismo_datum) TPuntoCoord::Cambia_Datum(q, trabajo, red->Datum());
    if (!red->Nodo_Cercano(q, radio, flag, punto.segmento, punto.punto)) return false;
    // Set only on success: a failed node search leaves red as the caller had it, though
    // mismo_datum is already overwritten.
    punto.red = red;
    return true;
}
