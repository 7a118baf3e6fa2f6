// Projections whose constants are derived once, for one datum, compute a point on any other datum
// with a local object derived for that datum, so an object shared between threads never changes
// while it projects. P gives Proyecta, Desproyecta and Deriva_Para (and befriends this record).
#pragma once
#include "geodesy/proyeccion.h"
#include "geodesy/punto_coord.h"

template <class P>
struct TDerivaDatum {
    // propio: the datum the object's constants belong to; listo: whether they are usable.
    static bool Adelante(const P& s, int propio, bool listo, const TPuntoGrados& g, vector3D& p, int d) {
        if (d < 0) d = Datum_Configurado();
        if (d == propio && listo) return s.Proyecta(g, p);
        P local;
        return s.Deriva_Para(d, local) && local.Proyecta(g, p);
    }
    static bool Atras(const P& s, int propio, bool listo, const vector3D& p, TPuntoGrados& g, int d) {
        if (d < 0) d = Datum_Configurado();
        if (d == propio && listo) return s.Desproyecta(p, g);
        P local;
        return s.Deriva_Para(d, local) && local.Desproyecta(p, g);
    }
};
