// Polylines, quad meshes, extrusions and surfaces of revolution.
#include <cmath>

#include "graphics/scene3d/objeto_3d.h"

namespace {
// Used for the angle steps of the surface of revolution.
constexpr double kPi = 3.14159265358979323846;
}

using modelo3d::Lee_Coordenada;
using modelo3d::Separa_Campos;

// ---- polyline ---------------------------------------------------------------------------------

TElementoPolilinea& TElementoPolilinea::operator=(const TElementoPolilinea& o) {
    // Copies the points and the lengths derived from them. Colour, texture and the other inherited
    // members of the target keep their values.
    if (this != &o) {
        vertices_ = o.vertices_;
        distancias = o.distancias;
        longitud_total = o.longitud_total;
    }
    return *this;
}

void TElementoPolilinea::Lee(const DString& parametros, DString& error) {
    Vector<DString> c(10, 10);
    parametros.Separa_En_Palabras(":", c, -1, true);
    // A line needs two points. On failure the points already held are left alone, and since the
    // method returns nothing, callers learn of it from error.
    if (c.Num_Elem() < 2) {
        error << "Error reading POLYLINE "
              << "\r\n";
        return;
    }
    vertices_.clear();
    vertices_.reserve(static_cast<size_t>(c.Num_Elem()));
    for (int i = 0; i < c.Num_Elem(); ++i) vertices_.push_back(Lee_Coordenada(c[i]));
    // distancias and longitud_total are derived from the points, so they are recomputed after each
    // change of vertices_.
    Calcula_Distancias();
}

bool TElementoPolilinea::Lee_Con_Valores(const DString& parametros, std::vector<double>& valores,
                                         DString& error) {
    Vector<DString> c(10, 10);
    parametros.Separa_En_Palabras(":", c, -1, true);
    // Fields come in pairs, a point and then its value: "p0:1:p1:0.5" has four fields and gives
    // two points with values 1 and 0.5. The integer division drops an unpaired last field.
    const int n = c.Num_Elem() / 2;
    if (n < 2) {
        error << "Error reading POLYLINE Number \r\n";
        return false;
    }
    vertices_.clear();
    valores.clear();
    vertices_.reserve(static_cast<size_t>(n));
    valores.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        vertices_.push_back(Lee_Coordenada(c[2 * i]));
        valores.push_back(c[2 * i + 1].atof_formula());
    }
    Calcula_Distancias();
    return true;
}

// distancias[i] is the length from point i to the next, and the last entry stays 0 so the array
// matches vertices_ in size. Points at x = 0, 3 and 7 give 3, 4, 0 and a total of 7.
void TElementoPolilinea::Calcula_Distancias() {
    distancias.assign(vertices_.size(), 0.0);
    longitud_total = 0;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < vertices_.size(); ++i) {
        distancias[i] = vector3D::Distancia(vertices_[i], vertices_[i + 1]);
        longitud_total += distancias[i];
    }
}

// Adds cuenta evenly spaced points between inicio - 1 and inicio, with values interpolated in the
// same proportion. It does nothing unless both ends exist and valores has one entry per point.
void TElementoPolilinea::Inserta_Puntos(int inicio, int cuenta, std::vector<double>& valores) {
    const int n = Num_Puntos();
    if (cuenta <= 0 || inicio <= 0 || n <= inicio || static_cast<int>(valores.size()) != n) return;
    const vector3D a = vertices_[static_cast<size_t>(inicio - 1)];
    const vector3D b = vertices_[static_cast<size_t>(inicio)];
    const double va = valores[static_cast<size_t>(inicio - 1)];
    const double vb = valores[static_cast<size_t>(inicio)];
    std::vector<vector3D> puntos;
    std::vector<double> nuevos;
    for (int k = 1; k <= cuenta; ++k) {
        // Dividing by cuenta + 1 leaves the ends out: three new points fall at 0.25, 0.5 and 0.75.
        const double f = static_cast<double>(k) / (cuenta + 1);
        puntos.push_back(a + (b - a) * f);
        nuevos.push_back(va + (vb - va) * f);
    }
    // Both lists grow at the same position by the same number, which keeps each value beside its
    // point.
    vertices_.insert(vertices_.begin() + inicio, puntos.begin(), puntos.end());
    valores.insert(valores.begin() + inicio, nuevos.begin(), nuevos.end());
    Calcula_Distancias();
}

// Splits segments along which the value changes strongly, where the smaller end is under 0.7 of
// the larger. valores must have one entry per point and still does afterwards.
void TElementoPolilinea::Refina(std::vector<double>& valores) {
    Calcula_Distancias();
    if (Num_Puntos() < 2 || static_cast<int>(valores.size()) != Num_Puntos()) return;
    // A fifth of the mean segment length, the shortest piece a split may leave. Three points over
    // a length of 10 give q = 1.
    const double q = 0.2 * longitud_total / (Num_Puntos() - 1);
    // q divides below, so a line with practically no length is left as it is.
    if (q < 0.00001) return;
    for (int e = 1; e < Num_Puntos(); ++e) {
        const double a = valores[static_cast<size_t>(e - 1)];
        const double b = valores[static_cast<size_t>(e)];
        const double mayor = std::fmax(a, b), menor = std::fmin(a, b);
        // The first test keeps the division away from a zero or tiny larger value.
        if (mayor > 0.001 && menor / mayor < 0.7) {
            const double r = menor / mayor;
            // The stronger the change, the more points: values 1 and 0.25 give a ratio of 0.25 and
            // ask for 4, while 1 and 0.65 ask for 1.
            int extra = r < 0.2 ? 5 : r < 0.3 ? 4 : r < 0.4 ? 3 : r < 0.6 ? 2 : 1;
            // Splitting with limite points makes limite + 1 pieces, none shorter than q. With q =
            // 1 a segment of length 5 takes at most 4 points, even if 5 were asked for.
            const int limite = static_cast<int>(distancias[static_cast<size_t>(e - 1)] / q) - 1;
            if (extra > limite) extra = limite;
            if (extra > 0) {
                Inserta_Puntos(e, extra, valores);
                // Moves e to the old end point, now extra places further on, so the pieces just
                // made are not split again.
                e += extra;
            }
        }
    }
}

void TElementoPolilinea::Pinta(TDriver3D& driver, bool, int vertice) {
    if (vertices_.empty()) return;
    driver.SetColor(color);
    driver.Polyline3D(vertices_.data(), Num_Puntos());
    // Callers pass -1 when no vertex is to be marked.
    if (vertice >= 0 && vertice < Num_Puntos())
        Marca_Vertice(driver, vertices_[static_cast<size_t>(vertice)]);
}

// ---- mesh -------------------------------------------------------------------------------------

void TElementoQuads::Construye_Malla(const std::vector<std::vector<vector3D>>& filas,
                                     TElementoPolilinea& perfil, TElementoPolilinea& ruta) {
    // Rows follow the route and columns the profile, so vertex (i, j) is stored at i * n + j; the
    // texture coordinates, the normals and the quads rely on that layout. Starting from empty
    // lists lets the same element be built again.
    vertices_.clear();
    quads.clear();
    normales.clear();
    coord_textura.clear();
    if (filas.empty()) return;
    const size_t n = filas[0].size();
    for (const auto& f : filas)
        for (size_t j = 0; j < n && j < f.size(); ++j) vertices_.push_back(f[j]);
    // Rows shorter than the first would leave holes; the mesh keeps only full rows.
    const size_t num_filas = vertices_.size() / (n ? n : 1);
    vertices_.resize(num_filas * n);
    normales.assign(vertices_.size(), vector3D(0, 0, 0));
    // Texture coordinates exist only if textura was set before the mesh is built, as Lee_3di does
    // before calling Lee.
    if (textura) {
        ruta.Calcula_Distancias();
        perfil.Calcula_Distancias();
        coord_textura.resize(vertices_.size());
        double u = 0;
        for (size_t i = 0; i < num_filas; ++i) {
            double v = 0;
            for (size_t j = 0; j < n; ++j) {
                // u is the share of the route covered so far and v the share of the profile. Route
                // segments of 3 and 4 give rows with u = 0, 3/7 and 1. A line of zero length gives
                // 0 instead of a division by zero.
                coord_textura[i * n + j] = {ruta.longitud_total > 0 ? u / ruta.longitud_total : 0,
                                            perfil.longitud_total > 0 ? v / perfil.longitud_total : 0};
                if (j < perfil.distancias.size()) v += perfil.distancias[j];
            }
            if (i < ruta.distancias.size()) u += ruta.distancias[i];
        }
    }
    for (size_t i = 0; i + 1 < num_filas; ++i) {
        for (size_t j = 0; j + 1 < n; ++j) {
            // The corners go round the quad. With three columns the first quad is 0, 1, 4, 3.
            const std::array<int32_t, 4> q = {
                static_cast<int32_t>(i * n + j), static_cast<int32_t>(i * n + j + 1),
                static_cast<int32_t>((i + 1) * n + j + 1), static_cast<int32_t>((i + 1) * n + j)};
            const vector3D& p0 = vertices_[static_cast<size_t>(q[0])];
            const vector3D& p1 = vertices_[static_cast<size_t>(q[1])];
            const vector3D& p2 = vertices_[static_cast<size_t>(q[2])];
            vector3D nc = vector3D::Producto_Vectorial(p1 - p0, p2 - p1);
            if (normales_invertidas) nc = nc.Opuesto();
            // A quad collapsed to almost no area has no reliable direction; left at its tiny
            // length it adds next to nothing to the sums.
            if (nc.Modulo() > 0.001) nc.Normaliza();
            // A vertex collects the normals of the quads that share it, and normalising the sum
            // afterwards gives smooth shading across their edges.
            for (int k = 0; k < 4; ++k) normales[static_cast<size_t>(q[k])] += nc;
            quads.push_back(q);
        }
    }
    for (auto& nv : normales) nv.Normaliza();
}

void TElementoQuads::Pinta(TDriver3D& driver, bool resaltado, int) {
    if (resaltado) driver.SetColor(color);
    // The size check keeps uv from being read when the mesh was built without texture coordinates.
    const bool con_textura = Prepara_Textura(driver) && coord_textura.size() == vertices_.size();
    for (const auto& q : quads) {
        vector3D p[4];
        TColorIG c[4];
        TPuntoTextura uv[4];
        for (int k = 0; k < 4; ++k) {
            const size_t v = static_cast<size_t>(q[static_cast<size_t>(k)]);
            p[k] = vertices_[v];
            c[k] = color;
            LuzObjeto3D().Sombrea(c[k], normales[v], false);
            if (con_textura) uv[k] = coord_textura[v];
        }
        if (con_textura)
            driver.PolygonTexturado(p, uv, 4, textura->gl);
        else
            driver.Polygon(p, c, 4, resaltado ? 3 : 2);
    }
    if (con_textura) driver.FinUso(textura->gl);
}

// ---- extrusion --------------------------------------------------------------------------------

void TElementoXtrusion::Lee(const DString& parametros, DString& error) {
    // The fields are the origin, the profile, the route with a scale after each point, and an
    // optional sign for the normals. error must be empty on entry, since perfil.Lee reports
    // failure only through it.
    Vector<DString> c(5, 4);
    parametros.Separa_En_Palabras("|", c, 4, true);
    if (c.Num_Elem() > 0) origen = Lee_Coordenada(c[0]);
    if (c.Num_Elem() > 1) {
        perfil.Lee(c[1], error);
        if (!error.IsEmpty()) return;
    }
    if (c.Num_Elem() > 2) {
        if (!ruta.Lee_Con_Valores(c[2], escalas, error)) return;
    }
    if (c.Num_Elem() < 3) {
        error << "XTRUSION: Needs three fields separated by | \r\n";
        return;
    }
    // Refining has to come before the size check because it adds route points. It extends escalas
    // as well, so the rows below still find a scale for each point.
    if (textura) ruta.Refina(escalas);
    // The mesh has one vertex per pair of route and profile points, so the product is checked
    // before the rows are built.
    if (ruta.Puntos().size() * perfil.Puntos().size() > static_cast<size_t>(TElementoQuads::kMaxVertices)) {
        error << "XTRUSION: mesh too large\r\n";
        return;
    }
    if (c.Num_Elem() > 3) {
        normales_invertidas = !(c[3].atoi() > 0);
    } else {
        // The profile's winding against the direction the route sets off in.
        vector3D giro(0, 0, 0);
        // Summing the cross products round the closed profile gives a vector along its normal,
        // twice its area long. A unit square anticlockwise in x and y gives (0, 0, 2): a route
        // setting off towards +z leaves the normals as they are, one towards -z inverts them.
        const auto& pp = perfil.Puntos();
        for (size_t i = 0; i < pp.size(); ++i)
            giro += vector3D::Producto_Vectorial(pp[i], pp[(i + 1) % pp.size()]);
        const auto& rp = ruta.Puntos();
        // rp[1] exists because Lee_Con_Valores refuses a route of fewer than two points.
        normales_invertidas = !(vector3D::Producto_Escalar(giro, rp[1] - rp[0]) > 0);
    }
    std::vector<std::vector<vector3D>> filas;
    filas.reserve(ruta.Puntos().size());
    for (size_t i = 0; i < ruta.Puntos().size(); ++i) {
        std::vector<vector3D> fila;
        fila.reserve(perfil.Puntos().size());
        // The profile is scaled and moved but not turned to follow the route. Point (1, 0, 0) with
        // scale 0.5, route point (0, 0, 3) and origin (10, 0, 0) lands at (10.5, 0, 3).
        for (const auto& p : perfil.Puntos()) fila.push_back(origen + p * escalas[i] + ruta.Puntos()[i]);
        filas.push_back(std::move(fila));
    }
    Construye_Malla(filas, perfil, ruta);
}

void TElementoXtrusion::Pinta(TDriver3D& driver, bool resaltado, int vertice) {
    TElementoQuads::Pinta(driver, resaltado, vertice);
    if (!resaltado) return;
    driver.SetColor(TColoresIG::F_White());
    // Draws the vertex normals as lines; a vertex shared by several quads is drawn once for each.
    for (const auto& q : quads)
        for (int32_t v : q)
            driver.Line3D(vertices_[static_cast<size_t>(v)],
                          vertices_[static_cast<size_t>(v)] + normales[static_cast<size_t>(v)]);
    // The profile and route are kept relative to origen, while the mesh vertices already include
    // it, so only these two need the shift.
    driver.PushMatrix();
    driver.Traslada(static_cast<float>(origen.x), static_cast<float>(origen.y), static_cast<float>(origen.z));
    perfil.color = TColoresIG::F_Black();
    ruta.color = TColoresIG::F_Black();
    // Items of the text: 0 the origin, 1..m the profile, then a point and a scale per route point.
    const int m = perfil.Num_Puntos();
    perfil.Pinta(driver, false, vertice >= 1 && vertice <= m ? vertice - 1 : -1);
    // With a profile of 4 points, items 5 and 6 both mark route point 0, and 7 and 8 mark point 1.
    ruta.Pinta(driver, false, vertice > m ? (vertice - m - 1) / 2 : -1);
    driver.PopMatrix();
    // origen is in the outer coordinates, so it is marked after the shift has been undone.
    if (vertice == 0) Marca_Vertice(driver, origen);
}

// ---- surface of revolution --------------------------------------------------------------------

void TElementoRevolution::Lee(const DString& parametros, DString& error) {
    // The fields are two points of the axis and the profile to turn round it.
    Vector<DString> c(4, 4);
    parametros.Separa_En_Palabras("|", c, 3, true);
    if (c.Num_Elem() > 0) eje_a = Lee_Coordenada(c[0]);
    if (c.Num_Elem() > 1) eje_b = Lee_Coordenada(c[1]);
    if (c.Num_Elem() < 3) {
        error << "REVOLUTION: Needs three fields separated by | \r\n";
        return;
    }
    perfil.Lee(c[2], error);
    if (!error.IsEmpty()) return;
    if (textura) {
        TRecta3D eje;
        eje.Desde_Puntos(eje_a, eje_b);
        std::vector<double> radios;
        // The distance to the axis plays the part the scale has in an extrusion: Refina adds
        // profile points where the radius changes strongly.
        for (const auto& p : perfil.Puntos()) radios.push_back(Distancia_Punto_Recta3D(p, eje));
        perfil.Refina(radios);
    }
    std::vector<std::vector<vector3D>> filas;
    TElementoPolilinea ruta;
    std::vector<vector3D> puntos_ruta;
    // Each step turns the profile by 22.5 degrees, so d = 4 is a quarter turn. The end is
    // included, giving one row more than there are steps.
    for (int d = 0; d <= kPasos; ++d) {
        TMatriz4 r;
        r.Rotacion_Puntos(eje_a, eje_b, d * kPi / 8);
        std::vector<vector3D> fila;
        for (const auto& p : perfil.Puntos()) fila.push_back(r.Transforma(p));
        filas.push_back(std::move(fila));
        // This route is not a path in space. Its evenly spaced points make u grow by the same
        // amount at each step in Construye_Malla.
        puntos_ruta.push_back(vector3D(d, 0, 0));
    }
    ruta.Pon_Puntos(puntos_ruta);
    Construye_Malla(filas, perfil, ruta);
}

void TElementoRevolution::Pinta(TDriver3D& driver, bool resaltado, int vertice) {
    TElementoQuads::Pinta(driver, resaltado, vertice);
    // Shows the axis of the selected element over its mesh.
    if (resaltado) driver.Line3D(eje_a, eje_b);
}
