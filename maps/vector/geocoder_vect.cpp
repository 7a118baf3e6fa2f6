// The vector map's geocoder: its address index's answers behind the map element's seam, and the
// address added to a position's road.
#include <algorithm>
#include <cmath>

#include "elements/capas/capa_polilineas.h"

#include "elements/geocode/geocode.h"
#include "maps/mapa/red_mapa.h"
#include "maps/vector/mapa_vectorial_fast.h"

namespace {

FuncionLeeIndice g_lector_indice = nullptr;

// The texts a search reads and writes, moved between code pages.
void Cambia_Textos(TGeoCode& g, int cp) {
    for (DString* t : {&g.pais, &g.ciudad, &g.region, &g.distrito, &g.calle, &g.codigo_postal,
                       &g.prefijo_calle, &g.nombre_calle, &g.sufijo_calle, &g.nombre_poi, &g.calle_cruce})
        if (!t->IsEmpty())
            t->ChangeCodepage(cp);
        else
            t->SetCodepage(cp);
}

}  // namespace

void Set_Lector_Indice(FuncionLeeIndice f) {
    g_lector_indice = f;
}
FuncionLeeIndice Lector_Indice() {
    return g_lector_indice;
}

bool TMapaVectorialFast::Geocoder_Con_Datos() const {
    return indice != nullptr;
}

const char16_t* TMapaVectorialFast::Teclado() const {
    return indice ? indice->Teclado() : nullptr;
}

void TMapaVectorialFast::Limpia_Cache_Geocode() {
    if (indice) indice->Libera_Memoria();
}

void TMapaVectorialFast::Pon_Iconos_GeoCodes(VectorP<TGeoCode>& r, int desde) {
    if (!capas) return;
    for (int i = std::max(desde, 0); i < r.Num_Elem(); ++i) {
        if (!r.Hay_Elem(i) || r[i].id_capa < 0) continue;
        if (TCapaPolilineas* c = capas->Busca_Capa_Id(r[i].id_capa)) {
            TStringNomFitx f;
            int k = 0;
            r[i].num_icono = c->GetIcon(k, f) ? k : -1;
        }
    }
}

int TMapaVectorialFast::Busca_GeoCode(TPeticionGeoCode& p, int) {
    if (!indice) return 0;
    TGeoCode propia;
    VectorP<TGeoCode> propios(10, 10, true);
    TGeoCode& q = p.consulta ? *p.consulta : propia;
    if (!p.consulta) q.ParseString(p.texto.c_str());
    const DString region = q.pais;
    if (q.pais.IsEmpty()) q.pais = p.pais;
    // A map that names its countries answers only for one of them; a country asked by its other
    // name is searched by the name the index holds.
    if (!q.pais.IsEmpty() && Num_Paises() > 0) {
        bool listado = false;
        for (int i = 0; i < Num_Paises() && !listado; ++i) {
            DString nombre = q.pais;
            nombre.ChangeCodepage(Pais(i)->GetCodepage());
            listado = Pais(i)->Strcmpi(nombre.c_str()) == 0;
            const DString* a = Pais_Alternativo(i);
            if (!listado && a && a->Strcmpi(nombre.c_str()) == 0) {
                listado = true;
                q.pais = *Pais(i);
            }
        }
        if (!listado) {
            q.pais = region;
            return 0;
        }
    }
    VectorP<TGeoCode>& r = p.resultados ? *p.resultados : propios;
    const int cp = codepage ? codepage : 1252, global = GetCodepageGlobal();
    Cambia_Textos(q, cp);
    const int antes = r.Num_Elem();
    const int n = indice->Busca(q, r, p.flags, p.limite, p.siguientes, p.referencia);
    const bool refina = !q.texto_busqueda.IsEmpty() && (p.flags & 1);
    for (int i = antes; i < r.Num_Elem(); ++i) {
        if (!r.Hay_Elem(i)) continue;
        TGeoCode& g = r[i];
        if (refina) {
            if (g.texto_busqueda == "...") continue;
            // The map's own feature of that text near the index's place.
            TGeoCode f(g);
            f.nombre_poi = q.nombre_poi;
            if (Busca_Cercano(g.posicion, 4000.0f, f, kBuscaNombre, -1.0f, 0.0f)) {
                f.distancia = TPuntoCoord::Distancia(p.referencia, f.posicion, 0);
                g = f;
            }
            if (g.id_capa >= 0 && capas)
                if (TCapaPolilineas* c = capas->Busca_Capa_Id(g.id_capa)) g.nombre_capa = c->Nombre_Mostrado();
        } else {
            g.fichero = fichero.nom_fitx_ext();
        }
        if (!region.IsEmpty()) g.pais = region;
    }
    Pon_Iconos_GeoCodes(r, antes);
    Cambia_Textos(q, global);
    q.pais = region;
    for (int i = antes; i < r.Num_Elem(); ++i)
        if (r.Hay_Elem(i)) Cambia_Textos(r[i], global);
    if (!p.siguientes.IsEmpty()) p.siguientes.ChangeCodepage(global);
    return n;
}

bool TMapaVectorialFast::GeoCode_En_Punto(const TPuntoCoord& p, int args, TGeoCode& g, float tolerancia,
                                          float rumbo) {
    const bool en_calle = Busca_Cercano(p, tolerancia, g, args & ~0x10, rumbo, tolerancia);
    if (!(args & 0x10) || !indice) return en_calle;
    const int global = GetCodepageGlobal(), cp = codepage ? codepage : 1252;
    // The road's arc and the fraction along its geometry from the network's snap, as the index
    // writer placed its numbers: the snap knows the arcs the index's segments name. The nearest
    // way, and the nearest road that is not a walkers' way: a pedestrian street holds numbers, a
    // footway beside a house does not. A number wins; else the road.
    IRedMapa* red = redes ? redes->Subred(0) : nullptr;
    bool numero = false;
    // With a heading the road found is the one driven along: the snap starts from its foot on that
    // road, so that at a crossing the other street's arc does not take its place.
    const TPuntoCoord q = en_calle && rumbo >= 0.0f ? g.posicion : p;
    for (int filtro : {0, kSnapCalles}) {
        if (!red || !red->HayRed()) break;
        const float grados = std::max(tolerancia, 1.0f) / 80000.0f;
        float radio = grados * grados;
        int32_t nodo = -1;
        TPuntoEnRed r;
        TGeoCode h = g;
        bool hallado = false, en_nodo = false;
        try {
            bool cerca = red->Nodo_Cercano(q, radio, filtro, nodo, r);
            // A snap onto a node (a roundabout's, a junction's) names no arc: the arc of one of its
            // roads at the point does, and the index files its streets by arc, so that arc tells
            // the city; the street stays the nearest way's, as without it.
            en_nodo = cerca && r.indice1 < 0 && r.indice >= 0;
            if (en_nodo) {
                const float alrededor = grados * grados;
                cerca = red->Punto_En_Carretera(r.indice, q, alrededor, r);
            }
            if (cerca && r.indice1 >= 0) {
                Cambia_Textos(h, cp);
                const float fraccion = float(red->Fraccion_Arco(r));
                hallado = indice->Calle_En_Arco(q, r.indice, r.indice1, r.indice2, fraccion, h);
                Cambia_Textos(h, global);
            }
        } catch (...) {
            hallado = false;
        }
        if (!hallado) continue;
        if (en_nodo && en_calle) {
            g.ciudad = h.ciudad;
            g.region = h.region;
            g.codigo_postal = h.codigo_postal;
            g.pais = h.pais;
            g.id_area = h.id_area;
            numero = true;
            continue;
        }
        const bool con_numero = h.numero > 0;
        if (!numero || con_numero) g = h;
        numero = true;
        if (con_numero) break;
    }
    if (numero) return true;
    // Off the network's arcs: the city or region that holds the point; the road keeps its name.
    Cambia_Textos(g, cp);
    const bool ciudad = indice->Ciudad_En_Posicion(p, g);
    Cambia_Textos(g, global);
    return en_calle || ciudad;
}
