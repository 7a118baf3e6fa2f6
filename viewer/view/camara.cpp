// The operations that change the view: camera placement, scale and distance, zoom with its limits,
// pans, rotations and tilts, centring at once or smoothly, zoom to a rectangle, autozoom, and the
// record of a user's change that tells the moving map when to recentre.
#include <cmath>

#include "base/numeric/numeros.h"
#include "viewer/view/ajustes_vista.h"
#include "viewer/view/idc_quorvgps.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// In radians, about 79.6 degrees from looking straight down, so the view stays short of the
// horizontal.
constexpr float kInclinacionMaxima = 1.39f;

// The view's field of view in whole degrees, as the scale and distance conversions use it.
double Tan_Medio_Fov() {
    // Dividing by 360 instead of 180 halves the angle: 60 degrees gives tan(30) = 0.577.
    return std::tan(static_cast<int>(ajustes_vista::Fov()) * kPi / 360.0);
}
}  // namespace

// Derives the eye from the target, the distance and the two angles, so it has to run after a
// change to any of them. With no tilt the eye is straight above the target; with heading 0 and
// some tilt it moves back along -y by D * sin(t).
void IDC_QuorvGPS::Coloca_Camara() {
    Rumbo_Vista = Rotacion - Offset_Rotacion;
    const double h = Rumbo_Vista, t = Inclinacion, D = Distancia;
    const float zp = ajustes_vista::Z_Proportion();
    const float v = static_cast<float>(-D * std::cos(t)), s = static_cast<float>(D * std::sin(t));
    // The height is divided by the vertical proportion because distances are measured with heights
    // multiplied by it, as in Fin_Desplazamiento.
    const vector3D off(static_cast<float>(s * std::sin(-h)), static_cast<float>(s * std::cos(-h)),
                       static_cast<float>(v / zp));
    Ojo = Objetivo - off;
    if (modo != 2) {
        Altura_Suelo = 0;
        return;
    }
    float a = 0;
    TPuntoCoord c;
    if (Servidor_Alturas && Servidor_Alturas->Hay_Datos_Relieve() &&
        Proy_a_Coord_Vista(vector3D(Ojo.x, Ojo.y, 0), c)) {
        // A failed query may have left something in the variable, so the ground counts as 0.
        if (!Servidor_Alturas->Altura_En(a, c)) a = 0;
    }
    Altura_Suelo = a;
    // Keeps the eye at least 5 units above the ground under it. Distancia stays as it was, so here
    // the eye can be further from the target than it says.
    if (Ojo.z < Altura_Suelo + 5) Ojo.z = Altura_Suelo + 5;
}

float IDC_QuorvGPS::Escala_De_Distancia(float d) {
    // Half the height the camera sees at that distance, in world units. With a 300-pixel view, 60
    // degrees and a distance of 100 it is 57.7, so the scale is 150 / 57.7 = 2.6 pixels per unit.
    const double k = Tan_Medio_Fov() * d;
    const int medio = Rect_Vista().Height() / 2;
    return k > 1e-6 ? static_cast<float>(medio / k) : 0.0f;
}

float IDC_QuorvGPS::Distancia_De_Escala(float s) {
    // The inverse of Escala_De_Distancia. It divides by the scale, so the caller must rule out
    // zero first.
    return static_cast<float>((Rect_Vista().Height() * 0.5 / s) / Tan_Medio_Fov());
}

void IDC_QuorvGPS::Escala_Desde_Distancia() {
    if (Distancia > 0.1f) Escala = Escala_De_Distancia(Distancia);
}

void IDC_QuorvGPS::Distancia_Desde_Escala() {
    if (Escala < 1e-8f) return;
    const float d = Distancia_De_Escala(Escala);
    // Written as a negation so that a NaN is rejected too.
    if (!(d >= 1e-7f)) return;
    Distancia = d;
    if (Distancia < Distancia_Minima) {
        Distancia = Distancia_Minima;
        // The distance was raised to its minimum, so the scale is computed back from it to keep
        // the two in agreement.
        Escala_Desde_Distancia();
    }
}

void IDC_QuorvGPS::Limita_Inclinacion() {
    if (Inclinacion > kInclinacionMaxima) Inclinacion = kInclinacionMaxima;
    if (Inclinacion < 0) Inclinacion = 0;
}

bool IDC_QuorvGPS::Set_Camara(int modo_3d, const TPuntoCoord& ojo, const TPuntoCoord& objetivo,
                              float rotacion, float inclinacion) {
    if (!Get_Proyeccion()) return false;
    Inclinacion = inclinacion;
    Rotacion = rotacion;
    Set_Modo_3D(modo_3d);
    vector3D o, t;
    if (!Coord_a_Proy(ojo, o) || !Coord_a_Proy(objetivo, t)) return false;
    Ojo = o;
    Objetivo = t;
    Distancia = static_cast<float>(vector3D::Distancia(Ojo, Objetivo));
    Escala_Desde_Distancia();
    // The eye is computed again from the angles, so the one passed in contributes only its
    // distance to the target.
    Coloca_Camara();
    Actualiza_Matrices();
    Calcula_Rect_Documento();
    Repinta(nullptr);
    return true;
}

// ---- zoom and movement ----------------------------------------------------------------------------

void IDC_QuorvGPS::Zoom_Factor(float factor, const TOpcionesRepinta* o) {
    Escala *= factor;
    if (Limita_Zoom) {
        const float lejos = ajustes_vista::Max_Zoom_Out(), cerca = ajustes_vista::Max_Zoom_In();
        // The flags are taken before the scale is clamped; afterwards it would no longer lie
        // beyond the limit.
        En_Zoom_Max_Alejado = Escala < lejos;
        if (En_Zoom_Max_Alejado) Escala = lejos;
        En_Zoom_Max_Acercado = Escala > cerca;
        if (En_Zoom_Max_Acercado) Escala = cerca;
    } else {
        En_Zoom_Max_Alejado = En_Zoom_Max_Acercado = false;
    }
    // This can change the scale once more when the distance hits its minimum, which is why the
    // scale is saved only at the end.
    Distancia_Desde_Escala();
    Coloca_Camara();
    Repinta(o);
    Guarda_Escala(Escala);
}

void IDC_QuorvGPS::Mueve_Camara(const vector3D& v, bool interactivo, const TOpcionesRepinta* o) {
    // The inverse of a scale near zero would throw the target far away.
    if (std::fabs(Escala) < 1e-6f) return;
    const double m = 1.0 / Escala;
    // Pixels become world units: at a scale of 0.5, 10 pixels are 20 units. Screen y grows
    // downwards and world y upwards, hence the minus.
    const double wx = m * v.x, wy = -m * v.y, wz = m * v.z;
    const double c = std::cos(Rumbo_Vista), s = std::sin(Rumbo_Vista);
    // The step is turned by the heading and subtracted: the target goes against the drag, so the
    // map follows the pointer.
    Objetivo = Objetivo - vector3D(c * wx - s * wy, s * wx + c * wy, wz);
    Coloca_Camara();
    Arrastrando = interactivo;
    Repinta(o);
    const vector2D off = Offset_Arrastre();
    // Both this step and the whole drag so far must stay below 6 pixels to count as still. A slow
    // drag of small steps is thus noticed through its sum, while a trembling finger does not put
    // off the recentring.
    const bool quieto = std::fabs(v.x) < 6 && std::fabs(v.y) < 6 && std::fabs(v.z) < 6 &&
                        std::fabs(off.x) < 6 && std::fabs(off.y) < 6;
    if (!quieto) Marca_Vista_Movida(1);
}

void IDC_QuorvGPS::Desplaza_Vista(const vector2D& v, bool interactivo, const TOpcionesRepinta* o) {
    Mueve_Camara(vector3D(v.x, v.y, 0), interactivo, o);
}

void IDC_QuorvGPS::Rota_Vista(const vector2D& v, bool angulos) {
    float a = static_cast<float>(v.x), b = static_cast<float>(v.y);
    if (!angulos) {
        // A drag of 30 pixels turns the view by 0.1 radians, about 5.7 degrees.
        a *= 1.0f / 300;  // 300 pixels per radian
        b *= 1.0f / 300;
    } else if (modo == 0) {
        // In mode 0 a turn given in angles is ignored, while a pointer drag still rotates the map,
        // without tilt.
        return;
    }
    Rotacion += a;
    if (modo != 0) {
        Inclinacion += b;
        Limita_Inclinacion();
    }
    Coloca_Camara();
    // A factor of 1 asks for no change of scale but applies the zoom limits, repaints and saves
    // the scale.
    Zoom_Factor(1.0f, nullptr);
    Marca_Vista_Movida(12);
}

void IDC_QuorvGPS::Zoom_Rota(float factor, const vector2D& desplazamiento, float rotacion) {
    (void)desplazamiento;
    (void)rotacion;
    Zoom_Factor(factor, nullptr);
    Marca_Vista_Movida(2);
}

void IDC_QuorvGPS::Fin_Desplazamiento(bool movido) {
    Arrastrando = false;
    if (movido) Repinta(nullptr);
    const vector2D off = Offset_Arrastre();
    if (std::fabs(off.x) > 20 || std::fabs(off.y) > 20) Marca_Vista_Movida(1);
    if (modo != 2 || !Servidor_Alturas || !Servidor_Alturas->Hay_Datos_Relieve() || !Get_Proyeccion()) return;
    // The camera pivots on the ground actually under the anchor.
    Actualiza_Matrices();
    TPuntoCoord c;
    vector3D p;
    if (!Servidor_Alturas->Pantalla_A_Coord(Pixel_Ancla, c) || !Coord_a_Proy(c, p)) return;
    // The target jumps to the terrain point, so distance and scale are measured again from the
    // present eye. Without that Coloca_Camara would use the old distance and shift the eye.
    Objetivo = p;
    const double zp = ajustes_vista::Z_Proportion();
    Distancia = static_cast<float>(vector3D::Distancia(vector3D(Ojo.x, Ojo.y, Ojo.z * zp),
                                                       vector3D(Objetivo.x, Objetivo.y, Objetivo.z * zp)));
    Escala_Desde_Distancia();
    Coloca_Camara();
}

void IDC_QuorvGPS::Actualiza_Rect_Cliente() {
    rect_cliente = Usa_Rect_Vista_Fijo ? Rect_Vista_Fijo : Rect_Vista();
    Centra_En(rect_cliente.Centro(), objetivo_vista);
}

void IDC_QuorvGPS::Calcula_Rect_Documento() {
    // The result is the box around those corners that have a pixel. If none has one, the previous
    // rectangle stays.
    if (!Rect_Documento.valido) return;
    TPuntoCoord e[4];
    Rect_Documento.Esquinas(e);
    bool primero = true;
    for (const TPuntoCoord& c : e) {
        TPointIG p;
        if (!Coord_a_Pixel(c, p)) continue;
        if (primero) {
            // The first corner starts an empty rectangle; growing the old one would keep its
            // former extent.
            rect_documento = TRectIG(p.x, p.y, p.x, p.y);
            primero = false;
        } else {
            rect_documento.Crece_Incluyendo(p);
        }
    }
}

void IDC_QuorvGPS::Centra_En(const TPointIG& p, vector2D& objetivo) {
    // A pixel without a point in the projection, as can happen in a tilted view, falls back to the
    // camera's target.
    if (!Pantalla_a_Proy(vector2D::XY(p.x, p.y), objetivo)) objetivo = vector2D::XY(Objetivo.x, Objetivo.y);
}

// ---- centring -------------------------------------------------------------------------------------

bool IDC_QuorvGPS::Centra_En_Punto3D(const vector3D& p, const TPointIG* pixel, float escala,
                                     const TOpcionesRepinta* o) {
    Objetivo = p;
    if (Get_Escala() == 0) return false;
    // Zero or less keeps the current scale; Centra_Suave and Escala_Autozoom rely on this for a
    // negative one.
    if (escala > 0) Escala = escala;
    if (modo != 2) Objetivo.z = 0;
    Distancia_Desde_Escala();
    Coloca_Camara();
    if (!pixel)
        Pixel_Ancla = Rect_Vista().Centro();
    else if (*pixel != Pixel_Ancla)
        Pixel_Ancla = *pixel;
    Repinta(o);
    return true;
}

bool IDC_QuorvGPS::Centra_En_Coord_Pixel(const TPuntoCoord& c, const TPointIG* pixel, float escala,
                                         const TOpcionesRepinta* o) {
    if (!Get_Proyeccion()) return false;
    vector3D p;
    if (!Coord_a_Proy(c, p)) return false;
    return Centra_En_Punto3D(p, pixel, escala, o);
}

void IDC_QuorvGPS::Centra_En_Coord_Escala(const TPuntoCoord& c, float escala) {
    const TPointIG centro = Rect_Vista().Centro();
    Centra_En_Coord_Pixel(c, &centro, escala, &Opciones_Repinta_Defecto());
}

void IDC_QuorvGPS::Centra_Suave(const TPuntoCoord& c, const TPointIG& pixel_, float s,
                                const TOpcionesRepinta* o, int flags) {
    const uint32_t ahora = GetTickCountAdv();
    // Bit 2 of the flags allows an animated zoom, bit 1 an animated pan of the anchor pixel.
    const bool zoom = (flags & 2) && s > 0.01f;
    TPointIG pixel = pixel_;
    if (ajustes_vista::Paneos_Suaves() && (flags & 1)) {
        if (pixel == Pixel_Ancla) {
            Paneo_Activo = false;
        } else {
            // A new destination starts the pan afresh from the current anchor; the same
            // destination just advances it, so repeated calls do not restart the three seconds.
            if (!Paneo_Activo || pixel != Destino_Paneo_Pixel) {
                Paneo_Activo = true;
                Inicio_Paneo = Ultimo_Paso_Paneo = ahora;
                // Pixels per millisecond that cover the whole way in 3000 ms: 300 pixels give 0.1.
                Velocidad_Paneo = vector2D::XY(pixel.x - Pixel_Ancla.x, pixel.y - Pixel_Ancla.y) / 3000.0;
                Pixel_Paneo = vector2D::XY(Pixel_Ancla.x, Pixel_Ancla.y);
                Destino_Paneo = vector2D::XY(pixel.x, pixel.y);
                Destino_Paneo_Pixel = pixel;
            } else {
                Paso_Animacion();
            }
            // The centring below makes this intermediate pixel the new anchor, which the next call
            // compares with the destination.
            pixel = TPointIG(static_cast<int>(Pixel_Paneo.x), static_cast<int>(Pixel_Paneo.y));
        }
    }
    if (s < 0) Sentido_Zoom = 0;
    if (zoom) {
        const float actual = Get_Escala();
        if (std::fabs(actual - s) > 1e-4f) {
            // Only a zoom that was at rest starts from the current scale and time. One under way
            // keeps both, even if its destination changes, so it does not jump.
            if (Sentido_Zoom == 0) {
                Ultimo_Paso_Zoom = ahora;
                Escala_Animada = actual;
            }
            Sentido_Zoom = actual < s ? 1 : -1;
            Escala_Destino = s;
            Paso_Animacion();
            s = Escala_Animada;
        } else {
            Sentido_Zoom = 0;
        }
    }
    Centra_En_Coord_Pixel(c, &pixel, s, o);
}

// Advances both animations to the present tick. The step that reaches the end still answers true,
// so false comes only from a call that found nothing running.
bool IDC_QuorvGPS::Paso_Animacion() {
    const uint32_t ahora = GetTickCountAdv();
    bool sigue = false;
    if (Sentido_Zoom != 0) {
        sigue = true;
        // The signed difference stays right when the tick counter wraps; with no time elapsed the
        // scale is left alone.
        const int32_t dt = static_cast<int32_t>(ahora - Ultimo_Paso_Zoom);
        if (dt > 0) {
            // Growth is proportional to the time passed: 50 ms multiply or divide the scale by
            // 1.05. A step beyond the destination is set exactly to it.
            const float g = 1.0f + static_cast<float>(dt) * 0.001f;
            Ultimo_Paso_Zoom = ahora;
            bool fin;
            if (Sentido_Zoom < 0) {
                Escala_Animada /= g;
                fin = Escala_Animada < Escala_Destino;
            } else {
                Escala_Animada *= g;
                fin = Escala_Animada > Escala_Destino;
            }
            if (fin) {
                Sentido_Zoom = 0;
                Escala_Animada = Escala_Destino;
            }
        }
    }
    if (Paneo_Activo) {
        sigue = true;
        if (static_cast<int32_t>(ahora - Inicio_Paneo) < 3000) {
            Pixel_Paneo =
                Pixel_Paneo +
                Velocidad_Paneo * static_cast<double>(static_cast<int32_t>(ahora - Ultimo_Paso_Paneo));
            Ultimo_Paso_Paneo = ahora;
            // The product turns negative once the pixel has passed the destination; until then the
            // pan goes on. Past it, or after 3000 ms, the pixel is put exactly on the destination.
            if (vector2D::Producto_Escalar(Destino_Paneo - Pixel_Paneo, Velocidad_Paneo) >= 0) return true;
        }
        Pixel_Paneo = Destino_Paneo;
        Paneo_Activo = false;
    }
    return sigue;
}

void IDC_QuorvGPS::Zoom_A_Rect(const TRectCoord& r, bool margen) {
    TPuntoCoord centro;
    double w, h;
    if (!Get_Proyeccion()) {
        if (!r.Center(centro)) return;
        w = r.Width_Metros();
        h = r.Height_Metros();
    } else {
        TRectIGd caja;
        if (!Rect_a_Proy(r, caja)) return;
        if (!Proy_a_Coord_Vista(vector3D((caja.xmin + caja.xmax) / 2, (caja.ymin + caja.ymax) / 2, 0),
                                centro))
            return;
        w = std::fabs(caja.xmax - caja.xmin);
        h = std::fabs(caja.ymax - caja.ymin);
    }
    Actualiza_Rect_Cliente();
    const double W = rect_cliente.Width() < 1 ? 1 : rect_cliente.Width();
    const double H = rect_cliente.Height() < 1 ? 1 : rect_cliente.Height();
    double s;
    // A side shorter than 1 does not limit the scale, so a line is fitted by its length, and a
    // point leaves the view as it is.
    if (w < 1) {
        if (h < 1) return;
        s = H / h;
    } else if (h < 1) {
        s = W / w;
    } else {
        // The smaller scale lets both sides fit: 1000 x 500 in a 400 x 300 client gives min(0.4,
        // 0.6) = 0.4, or 0.36 with the margin.
        s = std::min(W / w, H / h);
    }
    if (margen) s *= 0.9;
    Centra_En_Coord_Escala(centro, static_cast<float>(s));
    Repinta(nullptr);
}

// Answers -1 when no autozoom applies, which the centring methods take as "keep the scale".
float IDC_QuorvGPS::Escala_Autozoom(float v, bool& vuelo, float altura) {
    vuelo = false;
    if (!ajustes_vista::Autozoom_MovingMap() || v <= -0.5f || ajustes_vista::OffRoadOnRoadMode() != 1)
        return -1.0f;
    const int limite = ajustes_vista::Distancia_Modo_Vuelo();
    if (limite > 0 && altura > limite) {
        vuelo = true;
        // One metre per pixel for each 100 of altitude: at 12000 the scale is 1 / 120.
        return 1.0f / (altura * 0.01f);
    }
    float lo, hi;
    if (modo != 0) {
        lo = ajustes_vista::Autozoom_0_3D();
        hi = ajustes_vista::Autozoom_100_3D();
    } else {
        lo = ajustes_vista::Autozoom_0_2D();
        hi = ajustes_vista::Autozoom_100_2D();
    }
    // Values near zero or negative are replaced, since the result is an inverse.
    if (lo < 0.001f) lo = 1.0f;
    if (hi < 0.001f) hi = 2.77777f;
    // With the 2D defaults, 25 m/s is 90 km/h and gives 2.5 metres per pixel, a scale of 0.4. At 5
    // m/s the result of 0.5 is below the minimum of 1, so the scale stays at 1.
    float m = hi * v * 3.6f * 0.01f;  // metres per pixel grow with the speed in km/h
    if (m < lo) m = lo;
    return 1.0f / m;
}

void IDC_QuorvGPS::Marca_Vista_Movida(int razon) {
    // The reasons are bits that add up over several changes; reason 1 sets bits 1 and 2 together.
    Cambios_Vista |= razon == 1 ? 3 : razon;
    const int t = ajustes_vista::Tiempo_Recentrado();
    TTempsUTC ahora;
    ahora.Set_Ahora();
    // Each change starts the wait again from now. A negative setting becomes a very long wait.
    Hora_Recentrado = ahora + TDifTemps(t < 0 ? 100000.0 : static_cast<double>(t));
}
