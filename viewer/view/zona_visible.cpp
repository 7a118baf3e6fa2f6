// The visible ground of the view with its depth limit and its refinement for terrain heights, the
// visibility test of a coordinate rectangle, and the OpenGL 3D begin, layer, end and per-object
// operations of the map drawing context.
#include <algorithm>
#include <cmath>

#include "graphics/opengl/idc_opengl.h"
#include "viewer/view/ajustes_vista.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

vector2D Unitario(const vector2D& v) {
    vector2D u = v;
    u.Normaliza();
    return u;
}

void Caja_De(const vector2D e[4], TRectIGd& caja) {
    IDCcoord::Cuadrilatero_Rect_Doubles(e, caja);
}

}  // namespace

// Finds where the view's edges meet the ground, then lets Ajusta_Profundidad limit the depth.
// False means no projection or no usable ground; the visible corners are written only after the
// pixel tests pass.
bool IDCcoord::Calcula_Zona_Visible() {
    if (!Get_Proyeccion()) return false;
    const TRectIG C = GetClientRect();
    int y0 = C.top;
    // With a horizon the search starts at its row, but at least 10 rows above the bottom so that
    // one try remains.
    if (modo != 0) y0 = Fila_Horizonte >= C.bottom ? C.bottom - 10 : Fila_Horizonte;
    vector2D izq, der;
    // Goes down 10 rows at a time until both side pixels hit the ground. With the bottom at 600
    // and a start at 95 it tries 95, 105 and so on to 595, then gives up.
    for (;;) {
        if (Pixel_a_Suelo(TPointIG(C.left, y0), izq) && Pixel_a_Suelo(TPointIG(C.right, y0), der)) break;
        y0 += 10;
        if (y0 >= C.bottom) return false;
    }
    vector2D abajo_der, abajo_izq, base;
    if (!Pixel_a_Suelo(TPointIG(C.right, C.bottom), abajo_der) ||
        !Pixel_a_Suelo(TPointIG(C.left, C.bottom), abajo_izq))
        return false;
    if (!Pixel_a_Suelo(TPointIG((C.left + C.right) / 2, C.bottom), base))
        base = (abajo_der + abajo_izq) * 0.5;
    // The order is far left, far right, near right, near left. Ajusta_Profundidad relies on it
    // when it shortens the sides 3-0 and 2-1.
    Esquinas_Visibles[0] = izq;
    Esquinas_Visibles[1] = der;
    Esquinas_Visibles[2] = abajo_der;
    Esquinas_Visibles[3] = abajo_izq;
    Caja_De(Esquinas_Visibles, Caja_Visible);
    if (!Caja_a_Zona(Caja_Visible, Zona_Visible)) Zona_Visible.Vacia();
    Punto_Base = base;
    Punto_Base3D = vector3D(base.x, base.y, 0);
    // Ajusta_Profundidad works on the enlarged set, so the visible one is copied in, trimmed there
    // and copied back. In the flat mode it returns at once and the copies change nothing.
    for (int i = 0; i < 4; ++i) Esquinas_Ampliadas[i] = Esquinas_Visibles[i];
    Caja_Ampliada = Caja_Visible;
    Zona_Ampliada = Zona_Visible;
    Ajusta_Profundidad(0);
    for (int i = 0; i < 4; ++i) Esquinas_Visibles[i] = Esquinas_Ampliadas[i];
    Caja_Visible = Caja_Ampliada;
    Zona_Visible = Zona_Ampliada;
    for (int i = 0; i < 4; ++i) Puntos_Frustum[i] = Esquinas_Visibles[i];
    Puntos_Frustum[4] = Punto_Base;
    return true;
}

// Limits the ground depth to 20 times the eye's height above g, with that height taken as at least
// 100. An eye at 500 over g = 0 allows 10000, so a side of 25000 is cut to 10000. Also sets the
// clipping planes, which is why the base point must be up to date before the call.
void IDCcoord::Ajusta_Profundidad(float g) {
    if (modo == 0) return;
    vector2D* e = Esquinas_Ampliadas;
    const double c = vector2D::Distancia(e[3], e[0]);
    const double altura = std::max(static_cast<double>(Ojo.z) - g, 100.0);
    const double L = altura * 20;
    double profundidad = c;
    // The length of the left side decides for both. The near corners stay, and each far corner
    // slides back along its own side, so the quadrilateral keeps its directions.
    if (c > L) {
        e[0] = e[3] + Unitario(e[0] - e[3]) * L;
        e[1] = e[2] + Unitario(e[1] - e[2]) * L;
        profundidad = L;
    }
    Caja_De(e, Caja_Ampliada);
    if (!Caja_a_Zona(Caja_Ampliada, Zona_Ampliada)) Zona_Ampliada.Vacia();
    if (modo == 2) {
        // The far plane reaches at least twice the greater of the height and Distancia, even when
        // the ground depth is short.
        Plano_Lejano =
            static_cast<float>(std::max(profundidad, 2 * std::max(altura, static_cast<double>(Distancia))));
        // Half the distance to the base point, but no more than 0.8 of the distance to the target,
        // so the target is not clipped. Base at 300 and target at 100 give 150, lowered to 80. The
        // floor of 0.05 keeps the plane off zero.
        Plano_Cercano = static_cast<float>(vector3D::Distancia(Punto_Base3D, Ojo) / 2);
        const double D = vector3D::Distancia(Ojo, Objetivo);
        if (D > 10) Plano_Cercano = std::min(Plano_Cercano, static_cast<float>(0.8 * D));
        if (Plano_Cercano < 0.05f) Plano_Cercano = 0.05f;
    } else {
        Plano_Lejano = 1000;
        Plano_Cercano = 1;
    }
}

// Needs a prior Calcula_Zona_Visible: it starts from the visible corners and writes only the
// enlarged set, the base point and the planes.
bool IDCcoord::Ajusta_Zona_Visible_Alturas(int hmin, int hmax) {
    if (!Get_Proyeccion()) return false;
    Altura_Min = hmin;
    Altura_Max = hmax;
    // The excess over Altura_Suelo is halved: with 200 and an hmax of 1000, 600 is used.
    // Altura_Max keeps the 1000.
    if (hmax > Altura_Suelo) hmax = static_cast<int>((Altura_Suelo + hmax) / 2);
    // Follows the ray from the eye through a ground point to the horizontal plane at height z.
    const auto corta = [&](const vector2D& p, double z, vector3D& out) {
        const TRecta3D plano_h(vector3D(0, 0, z), vector3D(0, 0, 1));
        return Interseccion_Recta_Plano3D(plano_h, Ojo, vector3D(p.x, p.y, 0), out);
    };
    vector3D r;
    // Far corners use the lowest height, which pushes them outwards, and near ones the highest,
    // which draws them towards the eye. A corner without an intersection keeps its previous
    // enlarged value.
    for (int i = 0; i < 4; ++i)
        if (corta(Esquinas_Visibles[i], i < 2 ? hmin : hmax, r))
            Esquinas_Ampliadas[i] = vector2D::XY(r.x, r.y);
    // Must come before Ajusta_Profundidad, which measures the near plane from this point.
    if (corta(Punto_Base, hmax, r)) Punto_Base3D = r;
    Ajusta_Profundidad(std::min(Altura_Suelo, static_cast<float>(hmin)));
    return true;
}

bool IDCcoord::Rect_Coord_Visible(const TRectCoord& r) {
    if (!r.valido) return false;
    TPuntoCoord e[4];
    r.Esquinas(e);
    // With OpenGL no rectangle with valid bounds is rejected here.
    if (const_cast<IDCcoord*>(this)->GetOpenGL()) return true;
    TPointIG p[4];
    bool alguno = false;
    for (int i = 0; i < 4; ++i) {
        if (Coord_a_Pixel(e[i], p[i]))
            alguno = true;
        else
            p[i] = TPointIG(0, 0);
    }
    // Outside the flat mode, one corner that projects is enough, wherever on the screen it lands.
    if (modo != 0) return alguno;
    const TRectIG C = GetClientRect();
    // Rejects only when all four corners lie beyond the same edge. A rectangle wider than the
    // view, with corners to its left and right but none inside, still counts as visible.
    bool derecha = true, izquierda = true, arriba = true, abajo = true;
    for (const TPointIG& q : p) {
        derecha &= q.x >= C.right;
        izquierda &= q.x <= C.left;
        arriba &= q.y <= C.top;
        abajo &= q.y >= C.bottom;
    }
    return !(derecha || izquierda || arriba || abajo);
}

// ---- OpenGL 3D rendering ----------------------------------------------------------------------------

bool IDC_QuorvGPS::Inicia_3D_GL(float desfase, bool niebla_permitida) {
    IDCOpenGL* gl = GetOpenGL();
    if (!gl) return false;
    // Layers with the same offset share one setup. Another offset pops the model view pushed
    // before, so the pushes stay balanced, and sets everything up again.
    if (GL3D_Activo) {
        if (desfase == Desfase_Profundidad_GL) return true;
        gl->PopModelView();
        GL3D_Activo = false;
    }
    Desfase_Profundidad_GL = desfase;
    GL3D_Activo = true;
    // The depth offset and the flip go into a local copy; Matriz_Proyeccion stays clean for the
    // next layer.
    TMatriz4 P = Matriz_Proyeccion;
    P.m[2][2] -= desfase;
    const bool voltea = Voltea_Y_GL;
    if (voltea) {
        TMatriz4 f;
        f.m[1][1] = -1;
        P = f * P;
    }
    // The 3D layers land in the view rectangle, as the matrices the painters use do: a map gadget
    // smaller than the surface keeps them within it.
    const TRectIG V = Rect_Vista();
    gl->SetViewport_Zona(V, voltea);
    // A clip rectangle's planes lie in the flat view's pixels and would cut the camera's space: they
    // are off while the 3D layers draw, and the scissor alone holds them to a map gadget's clip.
    gl->DisableClipPlanes();
    gl->PushModelView();
    gl->perspectiva = true;
    gl->fov = ajustes_vista::Fov();
    gl->cerca = Plano_Cercano;
    gl->lejos = Plano_Lejano;
    gl->SetMatrices(modelo, P, false, false);
    // From here until Fin_3D_GL, object transformations go through the driver.
    Transformacion_GL = true;
    activo_3d = true;
    // Fog thickens from half the far distance to all of it: a far plane at 8000 gives 4000 to
    // 8000.
    if (ajustes_vista::Niebla_3D() && Marca_Horizonte >= -9 && niebla_permitida) {
        TNiebla n;
        n.color = Color_Horizonte;
        n.inicio = Plano_Lejano / 2;
        n.fin = Plano_Lejano;
        gl->SetFog(true, &n);
    } else {
        gl->SetFog(false);
    }
    // Keeps the processor's conversions in line with what the driver draws. P may already hold the
    // flip, so the screen matrix takes the opposite flag; the inverse must be rebuilt after each
    // change of proyeccion.
    const TMatriz4 S = Matriz_Pantalla(V, !voltea);
    proyeccion = S * P * modelo;
    Recalcula_Inversa_Total();
    Matrices_3D_GL = true;
    return true;
}

// Without a begun 3D pass this only clears the flag, so an extra call pops nothing.
void IDC_QuorvGPS::Fin_3D_GL() {
    IDCOpenGL* gl = GetOpenGL();
    if (!gl || !GL3D_Activo) {
        GL3D_Activo = false;
        return;
    }
    gl->DisableClipPlanes();
    gl->PopModelView();
    gl->Restaura_Viewport();
    gl->perspectiva = false;
    Transformacion_GL = false;
    activo_3d = false;
    const int global = IDC::GetOpenGL_Mode();
    // In mode 1 the 3D matrices stay marked as current while the driver itself goes back to 2D.
    if (global != 1) Matrices_3D_GL = false;
    if (global == 3) SwapOpenGL_To_Rasterizer();
    if (global == 1) {
        gl->Set2D();
        gl->SetDepthTest(false);
    }
    GL3D_Activo = false;
}

void IDC_QuorvGPS::Inicia_Transformacion_Objeto(const TMatriz3& m, double x, double y, double escala_z) {
    (void)x;
    (void)y;
    IDCOpenGL* gl = GetOpenGL();
    if (gl && Transformacion_GL) {
        TMatriz4 m4;
        m4.Set_Matriz3(m);
        m4.m[2][2] = escala_z;
        gl->PushMultModelView(m4);
        // One saved copy of each matrix means that object transformations cannot nest on this
        // path: a second begin would overwrite them.
        total_guardada_ = proyeccion;
        vista_guardada_ = modelo;
        proyeccion = proyeccion * m4;
        Recalcula_Inversa_Total();
        modelo = modelo * m4;
        // Records which path was taken, so that the end undoes the same one.
        objeto_gl_ = true;
        return;
    }
    // Without the driver the plane matrix carries the object, and in relief mode the 3D one too.
    objeto_gl_ = false;
    Push_Matriz2D(m, false, true);
    if (modo == 2) {
        TMatriz4 m4;
        m4.Set_Matriz3(m);
        m4.m[2][2] = escala_z;
        Push_Matriz3D(m4, false, true);
    }
}

void IDC_QuorvGPS::Fin_Transformacion_Objeto() {
    IDCOpenGL* gl = GetOpenGL();
    if (objeto_gl_ && gl) {
        proyeccion = total_guardada_;
        Recalcula_Inversa_Total();
        gl->PopModelView();
        modelo = vista_guardada_;
        objeto_gl_ = false;
        return;
    }
    // Pops what the other path pushed. modo must not change between begin and end, or the 3D stack
    // loses its balance.
    Pop_Matriz2D();
    if (modo == 2) Pop_Matriz3D();
}
