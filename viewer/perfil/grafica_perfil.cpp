/*
 * Draws an altitude profile through one drawing context whose scales are worked out anew on each
 * drawing. Pinta takes the altitude extremes of the whole element, derives the band, the left
 * margin and the X range from them, and only then fixes the two scales and paints the curve and,
 * unless the graph is compact, the axes. World x is an axis value plus Margen_Izq_X, and world y
 * grows downwards from the band's top. The curve, both axes and the position queries share these
 * fields, so Columna_De_X and Fila_De_Y mean something only after Pinta.
 */
#include "viewer/perfil/grafica_perfil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/dib_ig_mask.h"
#include "platform/draw/objetos.h"
#include "settings/units/unidades.h"
#include "tracks/punt_vol.h"
#include "tracks/track_ruta_base.h"
#include "tracks/vol_gps.h"

namespace {

constexpr int kMaxEtiquetas = 49;
constexpr double kDia = 86400.0;

// Cuts towards zero rather than rounding, so 99.9 gives "99"; v must fit an int.
DString Entero(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%d", static_cast<int>(v));
    return DString(b);
}

// Seconds since 1970 of a local time's fields (the fields taken as they stand).
double Segundos(const TTemps& t) {
    return t.Segundos1970();
}

// The inverse of Segundos: it splits a count of seconds into calendar fields, so that Inicio_Paso
// can zero some of them and Etiqueta_Tiempo can print them.
TTemps Campos(double segundos) {
    TTemps t;
    t.Set_Segundos1970(segundos);
    return t;
}

// The start of the tick range: the local time truncated to a boundary that suits the step.
double Inicio_Paso(double local, double paso) {
    TTemps t = Campos(local);
    t.segundos = std::floor(t.segundos);
    // The thresholds sit between the steps of Paso_Tiempo: 365 days goes back to 1 January, 30
    // days to the first of the month, one day to midnight, 1800 and 3600 to the whole hour. With a
    // step of 300, 22:13:20 becomes 22:10:00. A step of 1 only loses the fraction of a second.
    if (paso > 60 * kDia) {
        t.mes = 1;
        t.dia = 1;
        t.hora = t.minuto = 0;
        t.segundos = 0;
    } else if (paso > 2 * kDia) {
        t.dia = 1;
        t.hora = t.minuto = 0;
        t.segundos = 0;
    } else if (paso > 7200) {
        t.hora = t.minuto = 0;
        t.segundos = 0;
    } else if (paso > 600) {
        t.minuto = 0;
        t.segundos = 0;
    } else if (paso > 120) {
        t.minuto -= t.minuto % 5;
        t.segundos = 0;
    } else if (paso > 30) {
        t.segundos = 0;
    } else if (paso > 2) {
        t.segundos = static_cast<float>(static_cast<int>(t.segundos) / 5 * 5);
    }
    return Segundos(t);
}

// The label of a tick at a local time for a step (or a major unit).
DString Etiqueta_Tiempo(double local, double paso, bool mayor) {
    const TTemps t = Campos(local);
    DString s;
    char b[32];
    // The same thresholds as in Inicio_Paso, but a major tick arrives here with its major unit
    // instead of its step. With ticks every 600 s, 22:50 is printed as "50", while 23:00 comes
    // with 3600 and is printed as "23h".
    if (paso > 60 * kDia) {
        std::snprintf(b, sizeof b, "%d", t.anyo);
    } else if (paso > 2 * kDia) {
        std::snprintf(b, sizeof b, "%d-%d", t.mes, t.anyo);
    } else if (paso > 7200) {
        std::snprintf(b, sizeof b, "%02d-%02d-%04d", t.dia, t.mes, t.anyo);
    } else if (paso > 600) {
        std::snprintf(b, sizeof b, mayor ? "%dh" : "%d", t.hora);
    } else if (paso > 30) {
        std::snprintf(b, sizeof b, mayor ? "%dm" : "%d", t.minuto);
    } else {
        std::snprintf(b, sizeof b, "%d", static_cast<int>(t.segundos));
    }
    s = b;
    return s;
}

// The picture of a named point: a track point's attached icon, a route point's waypoint symbol.
TDibIGyMask* Icono_Punto(TTrackRutaBase& e, int i) {
    if (e.Tipo_Obj() == TOG_Track) {
        // The type check above is what makes this cast valid.
        auto& v = static_cast<TVolGPS&>(e);
        if (!v.Puntos.Existe(i)) return nullptr;
        int indice = -1;
        TStringNomFitx fichero;
        if (!v.Puntos[i].GetIcon(indice, fichero) || fichero.d_str().IsEmpty() || !DibCache()) return nullptr;
        return DibCache()->Busca_o_Carga(fichero.nom_total());
    }
    int baliza = 0, vertice = 0;
    // Only vertex 0 of a route's section can have a picture; the vertices after it return null.
    if (!e.Vertice_A_Tramo(i, baliza, vertice) || vertice != 0) return nullptr;
    TValCampo v;
    TParamsRetValCampo p;
    p.SinConvertir = true;
    if (!e.Retorna_Val_Campo_Vertice(703, baliza, 0, v, p)) return nullptr;
    return v.icono;
}

}  // namespace

// The factor x / p lies between 1 and 10 and picks the multiple: 37 gives p = 10 and m = 3.7, so
// 50. The extra 0.001 absorbs rounding in log10 and pow, so 1000 stays 1000 while 1001.5 already
// gives 2000. The early return also keeps zero and negative values away from the logarithm.
double Paso_Bonito(double x) {
    if (x < 1) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    const double m = x / p;
    if (m < 1.001) return p;
    if (m < 2.001) return p * 2;
    if (m < 5.001) return p * 5;
    return p * 10;
}

// The two tables run in parallel and in rising order, and each limit equals the step of its own
// entry. As the comparison is strict, 599 gives 600 but 600 gives 1800. From 30 days upwards the
// step is 365 days, however large the input.
TPasoTiempo Paso_Tiempo(double bruto) {
    static const TPasoTiempo tabla[] = {{1, 60},      {5, 60},      {60, 3600}, {300, 3600},   {600, 3600},
                                        {1800, kDia}, {3600, kDia}, {kDia, 0},  {30 * kDia, 0}};
    static const double limites[] = {1, 5, 60, 300, 600, 1800, 3600, kDia, 30 * kDia};
    for (size_t k = 0; k < sizeof limites / sizeof limites[0]; ++k)
        if (bruto < limites[k]) return tabla[k];
    return {365 * kDia, 0};
}

// The top is a whole step strictly above the maximum: 870 gives 900, and 900 gives 1000.
// Truncation goes towards zero, so a negative minimum is first moved down one step: -20 becomes
// -120 and then -100. Equal extremes still leave a band, 0 and 0 giving 0 to 100, so Rango is not
// zero.
void TVisualizacionY::Calcula_Limites(double minimo, double maximo) {
    Maximo = static_cast<float>((std::trunc(maximo / Paso) + 1) * Paso);
    if (minimo < 0) minimo -= Paso;
    Minimo = static_cast<float>(std::trunc(minimo / Paso) * Paso);
    Rango = Maximo - Minimo;
    Offset = std::trunc(Rango * Factor);
}

TGraficaPerfil::TGraficaPerfil(TTrackRutaBase* elemento) : Origen(elemento), Eje_Y(new TVisualizacionY) {
    // The axis keeps the addresses of this object's own members, so it follows later changes to
    // them, and the object must stay where it was built.
    Eje_X.Tipo_X = &Tipo_X;
    Eje_X.Origen = &Origen;
    Margen_Der = 6.0f;
    if (elemento && elemento->Tipo_Obj() == TOG_Ruta) {
        Tipo_X = 1;
    } else {
        // A missing or negative setting becomes distance and is stored at once. Zero selects time
        // and other values select distance. Routes neither read nor write the setting.
        int x = Config_LeeInt("Graficas", "ParamX_Graficas", -1);
        if (x < 0) {
            x = 1;
            Config_EscribeInt("Graficas", "ParamX_Graficas", x);
        }
        Tipo_X = x == 0 ? 0 : 1;
    }
}

// Device scale for tick lengths and label gaps, at least 1 so that they don't shrink to nothing.
int TGraficaPerfil::Factor() const {
    return std::max(1, IDC_Grafica.escala_dispositivo);
}

// Turns the running index into a section and a vertex within it, then reads the field named by
// Eje_Y. 'valor' may already be overwritten when the result is false, so callers must test the
// result before using it.
bool TGraficaPerfil::Altitud(int i, double& valor) const {
    int baliza = 0, vertice = i;
    if (!Origen->Vertice_A_Tramo(i, baliza, vertice)) return false;
    TValCampo v;
    TParamsRetValCampo p;
    p.SinConvertir = true;
    if (!Origen->Retorna_Val_Campo_Vertice(Eje_Y->Campo, baliza, vertice, v, p)) return false;
    valor = v.valor;
    return valor > kSinAltitudLimite;
}

// 'valor' is on the axis' own scale: seconds since the first point, or metres from the element's
// start even when a window is set. Unlike X_De, it doesn't truncate to whole world units.
float TGraficaPerfil::Columna_De_X(double valor) {
    const vector2D m = vector2D::XY(valor - Eje_X.Inicio_X + Margen_Izq_X, 0);
    return static_cast<float>(IDC_Grafica.Mundo_a_Pixel_Graf(m).x);
}

// With a band of 100 to 900, Escala_Y 0.05 and Offset_Y 8, the altitude 500 has world y 400 and
// lands on row 28.
float TGraficaPerfil::Fila_De_Y(double valor) const {
    return static_cast<float>(Eje_Y->Y_De(valor) * IDC_Grafica.Escala_Y + IDC_Grafica.Offset_Y);
}

void TGraficaPerfil::Calcula_Eje_X() {
    const int n = Origen->Num_Vertices();
    if (n <= 0) return;
    if (Tipo_X == 0) {
        Origen->Tiempo_UTC_Vertice(Eje_X.Inicio_Tiempo, 0);
        Origen->Tiempo_UTC_Vertice(Eje_X.Fin_Tiempo, n - 1);
        Eje_X.Inicio_X = 0;
        // The subtraction is done in double before narrowing: a float near 1.7e9 can only tell
        // apart times 128 seconds from each other. The time axis spans the whole element even when
        // a window is set.
        Eje_X.Extension_X =
            static_cast<float>(Eje_X.Fin_Tiempo.Segundos1970() - Eje_X.Inicio_Tiempo.Segundos1970());
        return;
    }
    // The length as the points measure it: a track's total is its ground (2D) length, while its
    // points carry distances along the 3D line.
    Eje_X.Inicio_X = 0;
    Eje_X.Extension_X = Origen->Distancia_Vertice(n - 1);
    // On the distance axis a window narrows the range to the distances of its two end points: 1200
    // m and 3000 m give a start of 1200 and an extension of 1800. If either time finds no point,
    // the whole length stays.
    if (Ventana && Ventana[1] > Ventana[0]) {
        const int a = Origen->Vertice_En_Tiempo(Ventana[0], true);
        const int b = Origen->Vertice_En_Tiempo(Ventana[1], true);
        if (a >= 0 && b >= 0) {
            const float d1 = Origen->Distancia_Vertice(a), d2 = Origen->Distancia_Vertice(b);
            Eje_X.Inicio_X = d1;
            Eje_X.Extension_X = d2 - d1;
        }
    }
}

void TGraficaPerfil::Pinta(TPointIG& salida, const TColorIG& texto, const TColorIG& eje,
                           const TColorIG& rejilla, const TColorIG& relleno, const TColorIG& fondo,
                           const TColorIG& linea) {
    IDCgraficas& dc = IDC_Grafica;
    // Text is measured before the real scales are known, so both are put back to 1 from the
    // previous drawing.
    dc.Escala_X = dc.Escala_Y = 1;
    dc.Alto_Texto = dc.GetTextExtent("W", 1, 0).height;
    // With no element or no points the surface stays as the frame left it, and 'salida' is not
    // written.
    const int n = Origen ? Origen->Num_Vertices() : 0;
    if (n <= 0) return;

    double minimo = 0, maximo = 0;
    bool alguna = false;
    // The extremes come from all the points, not just those in the window, so the band doesn't
    // change when the window moves. If no point has an altitude, both stay 0.
    for (int i = 0; i < n; ++i) {
        double a;
        if (!Altitud(i, a)) continue;
        if (!alguna || a < minimo) minimo = a;
        if (!alguna || a > maximo) maximo = a;
        alguna = true;
    }
    TVisualizacionY& y = *Eje_Y;
    y.Calcula_Limites(minimo, maximo);

    // The topmost altitude label is centred on the band's first row, so half a text height has to
    // fit above it.
    const int t = dc.Alto_Texto / 2 + 2;
    margen_superior_ = t;
    dc.Offset_Y = static_cast<float>(t);

    const double mayor = std::max(std::fabs(y.Minimo), std::fabs(y.Maximo));
    const DString etiqueta = Entero(mayor);
    // Room for the altitude labels, with a tenth to spare; the 8 scaled pixels are the gap that
    // Pinta_Eje_Y leaves between label and axis.
    const int l = static_cast<int>(dc.GetTextExtent(etiqueta.c_str(), -1, 0).width * 1.1 + 8 * Factor());
    Margen_Izq = 4.0f + static_cast<float>(l);
    y.Columna_Etiquetas = Margen_Izq;

    Calcula_Eje_X();

    const bool compacta = Compacta();
    const double h = dc.Alto_Texto * 1.1 + 2;
    // The height left between the top margin and the row of X labels. A compact graph has no such
    // row and takes at least two thirds of the bitmap: with 44 rows and a text height of 12, 21
    // becomes 30. The floor of 10 keeps the scale positive on tiny bitmaps.
    int a = dc.Alto - (static_cast<int>(h) + t);
    if (compacta) a = std::max(a, dc.Alto - dc.Alto / 3);
    a = std::max(a, 10);
    const double offset = std::fabs(y.Offset) < 1e-5 ? 0.001 : y.Offset;
    dc.Escala_Y = static_cast<float>(a / offset);
    double w = std::max(10.0, static_cast<double>(dc.Ancho) - Margen_Izq - Margen_Der);
    if (compacta) w *= 1.1;
    // The added 1 keeps the division finite when the extension is 0, as with a single point.
    dc.Escala_X = static_cast<float>(w / (Eje_X.Extension_X + 1));
    // The left margin in world units, which needs Escala_X first: 40 pixels at 0.5 pixels per
    // metre are 80 m. The curve and both axes add it to their x values, so it must be set before
    // they are drawn.
    Margen_Izq_X = Margen_Izq / dc.Escala_X;
    if (compacta) Margen_Izq_X *= 0.2f;

    // The curve goes first because its filled area would cover the grid and the axis lines.
    Pinta_Curva(texto, relleno, fondo, linea);
    if (!compacta) {
        Pinta_Eje_Y(eje, rejilla);
        Pinta_Eje_X(eje);
    }
    salida = dc.Mundo_a_Pixel_Graf(vector2D::XY(Eje_X.Extension_X + Margen_Izq, h + y.Offset));
}

double TGraficaPerfil::X_De(int i) const {
    double x;
    if (Tipo_X == 0) {
        TTempsUTC u;
        Origen->Tiempo_UTC_Vertice(u, i);
        x = u.Segundos1970() - Eje_X.Inicio_Tiempo.Segundos1970();
    } else {
        x = Origen->Distancia_Vertice(i) - Eje_X.Inicio_X;
    }
    return std::trunc(x + Margen_Izq_X);
}

void TGraficaPerfil::Pinta_Curva(const TColorIG& texto, const TColorIG& relleno, const TColorIG& fondo,
                                 const TColorIG& linea) {
    IDCgraficas& dc = IDC_Grafica;
    const TVisualizacionY& y = *Eje_Y;
    dc.SetTextColor(texto);
    dc.SetBrush(relleno);
    const int n = Origen->Num_Vertices();
    int primero = 0, ultimo = n - 1;
    // On the time axis this cuts the curve to the window while the axis keeps its full span. An
    // end time that finds no point makes the last index negative, and nothing is drawn.
    if (Ventana && Ventana[1] > Ventana[0]) {
        primero = std::max(0, Origen->Vertice_En_Tiempo(Ventana[0], true));
        ultimo = std::min(n - 1, Origen->Vertice_En_Tiempo(Ventana[1], true));
        if (ultimo < primero) return;
    }
    const bool compacta = Compacta();

    std::vector<vector2D> puntos;
    puntos.reserve(static_cast<size_t>(n) + 10);
    // Runs parallel to 'puntos': while a scale exists, each point added to the curve adds one
    // colour too.
    std::vector<TColorIG> colores;
    IColorVariable* escala = nullptr;
    const int campo_color = Config_LeeInt("Campos", "Colorear", -1);
    if (campo_color >= 0 && Origen->Tipo_Obj() == TOG_Track)
        escala = static_cast<TVolGPS*>(Origen)->Escala_Color(campo_color);
    if (escala) colores.reserve(static_cast<size_t>(n) + 10);

    // The last point's label is right-aligned at its point; the others keep clear of it and of
    // the label drawn before them.
    const int fila = 1 + dc.Alto_Texto / 2;
    DString nombre_ultimo;
    Origen->Nombre_Vertice(nombre_ultimo, ultimo);
    TDibIGyMask* icono_ultimo = Icono_Punto(*Origen, ultimo);
    int ancho_ultimo = 0;
    if (!nombre_ultimo.IsEmpty())
        ancho_ultimo = dc.GetTextExtent(nombre_ultimo.c_str(), -1, 0).width;
    else if (icono_ultimo)
        ancho_ultimo = icono_ultimo->Width();
    const bool ultimo_con_etiqueta = !nombre_ultimo.IsEmpty() || icono_ultimo;
    int col_ultimo = 0;
    if (ultimo_con_etiqueta) {
        const double xu = std::max(X_De(primero), X_De(ultimo));
        col_ultimo = dc.Mundo_a_Pixel_Graf(vector2D::XY(xu, 0)).x;
    }
    int fin_anterior = -1000000;  // right end of the last label drawn
    int nombrados = 0;

    double x_anterior = -1e300;
    bool hay_descartado = false, dentro = false;
    double y_descartado = 0;
    for (int i = primero; i <= ultimo; ++i) {
        double x = X_De(i);
        // x never decreases along the curve. A point whose time or distance goes back is drawn at
        // the furthest x reached so far, which keeps the filled outline from folding over itself.
        if (x < x_anterior) x = x_anterior;
        x_anterior = x;
        double alt;
        if (!Altitud(i, alt)) continue;
        const double yy = y.Y_De(alt);
        // X_De truncates, so even the first point can fall just left of the margin: 80.4 becomes
        // 80. Such points are held back, and only the altitude of the last one is kept.
        if (!compacta && x < Margen_Izq_X) {
            hay_descartado = true;
            y_descartado = yy;
            continue;
        }
        TColorIG color;
        if (escala) {
            TValCampo v;
            TParamsRetValCampo p;
            p.SinConvertir = true;
            int b = 0, k = i;
            Origen->Vertice_A_Tramo(i, b, k);
            Origen->Retorna_Val_Campo_Vertice(campo_color, b, k, v, p);
            color = escala->Color_Valor(v.valor);
        }
        // Runs once, on the first point inside the plot: the curve then starts exactly at the
        // margin, at the altitude held back, instead of at this point's x.
        if (!compacta && !dentro && hay_descartado) {
            puntos.push_back(vector2D::XY(Margen_Izq_X, y_descartado));
            if (escala) colores.push_back(color);
        }
        dentro = true;
        puntos.push_back(vector2D::XY(x, yy));
        if (escala) colores.push_back(color);

        if (compacta) continue;
        DString nombre;
        Origen->Nombre_Vertice(nombre, i);
        TDibIGyMask* icono = nombre.IsEmpty() ? Icono_Punto(*Origen, i) : nullptr;
        if (nombre.IsEmpty() && !icono) continue;
        // Counts named points, including those dropped below for lack of room. The last point is
        // exempt from the limit.
        if (++nombrados > kMaxEtiquetas && i != ultimo) continue;
        const TPointIG c = dc.Mundo_a_Pixel_Graf(vector2D::XY(x, yy));
        const TSizeIG t = nombre.IsEmpty() ? TSizeIG(icono->Width(), icono->Height())
                                           : dc.GetTextExtent(nombre.c_str(), -1, 0);
        const bool es_ultimo = i == ultimo;
        if (!es_ultimo) {
            // A point under the previous label is skipped, as its line would run through that
            // text. The second test keeps the last label's place free with 5 pixels to spare: with
            // the last point at column 290 and a label 20 wide the limit is 262, so a label 14
            // wide fits at column 244 but not at 245.
            if (c.x <= fin_anterior) continue;
            if (ultimo_con_etiqueta && c.x + 3 + t.width >= col_ultimo - 3 - ancho_ultimo - 5) continue;
        }
        dc.SetPen(linea, 1, plat::PS_SOLID);
        // The line is drawn before the label because an icon is centred on the same column and has
        // to cover its upper end.
        dc.Line(c, TPointIG(c.x, fila + t.height / 2));
        if (!nombre.IsEmpty()) {
            dc.SetBkColor(fondo);
            const int modo = dc.SetBkMode(plat::FONDO_OPACO);
            TRectIG r = es_ultimo ? TRectIG(c.x - 3 - t.width, fila, c.x - 3, fila + t.height)
                                  : TRectIG(c.x + 3, fila, c.x + 3 + t.width, fila + t.height);
            dc.DrawTextA(nombre.c_str(), r, es_ultimo ? plat::DT_RIGHT : 0, 0);
            dc.SetBkMode(modo);
        } else {
            const TRectIG src(0, 0, t.width, t.height);
            const TRectIG dst(c.x - t.width / 2, fila, c.x - t.width / 2 + t.width, fila + t.height);
            dc.StretchDIBits_Mask(dst, src, *icono);
        }
        fin_anterior = es_ultimo ? c.x : c.x + 3 + t.width;
    }
    if (puntos.size() < 2) return;

    // The filled area first: its edge runs along the curve, and a fill over the curve hides it.
    const int n_curva = static_cast<int>(puntos.size());
    const double base = y.Offset;
    // Right corner first, then left: the outline goes on from the curve's end and returns along
    // the base without crossing.
    puntos.push_back(vector2D::XY(puntos.back().x, base));
    puntos.push_back(vector2D::XY(puntos.front().x, base));
    dc.SetPen(linea, 1, plat::PS_SOLID);
    dc.SetBrush(relleno);
    dc.Polygon_V2D(puntos.data(), static_cast<int>(puntos.size()));
    // The constant holds red in its low byte, so the plain curve is red (204, 0, 0).
    dc.SetPen(TColorIG(0x0000CCu), 1, plat::PS_SOLID);
    dc.Polyline_V2D(puntos.data(), n_curva, colores.empty() ? nullptr : colores.data(), 1);
}

void TGraficaPerfil::Pinta_Eje_Y(const TColorIG& eje, const TColorIG& rejilla) {
    IDCgraficas& dc = IDC_Grafica;
    const TVisualizacionY& y = *Eje_Y;
    const int f = Factor();
    const int x = static_cast<int>(y.Columna_Etiquetas);
    dc.SetPen(eje, 1, plat::PS_SOLID);
    dc.Line(TPointIG(x, static_cast<int>(Fila_De_Y(y.Minimo))),
            TPointIG(x, static_cast<int>(Fila_De_Y(y.Maximo))));
    const int fin_rejilla =
        dc.Mundo_a_Pixel_Graf(vector2D::XY(Margen_Izq_X + Margen_Izq + Eje_X.Extension_X, 0)).x;
    bool primera = true;
    int fila_anterior = 0;
    for (double v = std::trunc(y.Minimo); v <= y.Minimo + y.Rango; v += y.Paso) {
        const int fila = static_cast<int>(Fila_De_Y(v));
        dc.Line(TPointIG(x, fila), TPointIG(x - 4 * f, fila));
        if (dc.Alto > 40) {
            const int arriba = fila - dc.Alto_Texto / 2;
            // Labels closer than a text height to the last one printed are left out, though their
            // ticks stay. With 100 to 900 over 30 rows and a text height of 12, only 100, 500 and
            // 900 are printed. 'primera' is needed because fila_anterior holds no real row at
            // first.
            if (primera || std::abs(arriba - fila_anterior) > dc.Alto_Texto) {
                TRectIG r(0, arriba, x - 8 * f, arriba + dc.Alto_Texto);
                const DString texto = Entero(v);
                dc.DrawTextA(texto.c_str(), r, plat::DT_RIGHT, 0);
                fila_anterior = arriba;
                primera = false;
            }
        }
        const double k = v / 500.0;
        // A multiple of 500, zero included, also gets a grid line. The axis pen is selected again
        // afterwards for the next tick.
        if (std::fabs(k - std::round(k)) < 1e-9) {
            dc.SetPen(rejilla, 1, plat::PS_SOLID);
            dc.Line(TPointIG(x, fila), TPointIG(fin_rejilla, fila));
            dc.SetPen(eje, 1, plat::PS_SOLID);
        }
    }
}

void TGraficaPerfil::Etiqueta_X(int x, int fila_eje, const char* texto) {
    IDCgraficas& dc = IDC_Grafica;
    // The same height limit as for the altitude labels: up to 40 rows, ticks are drawn without
    // text.
    if (dc.Alto <= 40) return;
    const TSizeIG t = dc.GetTextExtent(texto, -1, 0);
    const int arriba = fila_eje + 3 * Factor();
    // One spare pixel on each side, with the odd pixel on the right: a text 7 wide gets 4 pixels
    // left of the tick and 5 right of it.
    TRectIG r(x - t.width / 2 - 1, arriba, x + (t.width + 1) / 2 + 1, arriba + t.height);
    dc.DrawTextA(texto, r, plat::DT_CENTER, 0);
}

void TGraficaPerfil::Pinta_Eje_X(const TColorIG& eje) {
    IDCgraficas& dc = IDC_Grafica;
    const double base = Eje_Y->Offset;
    dc.SetPen(eje, 1, plat::PS_SOLID);
    const TPointIG inicio = dc.Mundo_a_Pixel_Graf(vector2D::XY(Margen_Izq_X, base));
    const TPointIG fin = dc.Mundo_a_Pixel_Graf(vector2D::XY(Margen_Izq_X + Eje_X.Extension_X, base));
    dc.Line(inicio, fin);
    if (Tipo_X == 1)
        Pinta_Eje_Distancia(base, inicio, fin);
    else
        Pinta_Eje_Tiempo(base, inicio, fin, eje);
    // The time axis can finish with a dashed pen selected, so the solid one is put back.
    dc.SetPen(eje, 1, plat::PS_SOLID);
    dc.SetTextAlign(plat::TA_LEFT);
}

void TGraficaPerfil::Pinta_Eje_Distancia(double base, const TPointIG& inicio, const TPointIG& fin) {
    IDCgraficas& dc = IDC_Grafica;
    const int f = Factor();
    const double por_metro = Unidades() ? Unidades()->Convierte_a_Usuario(1.0, kMagDistancia) : 1.0;
    // The smallest step is one user unit in whole metres: 0.001 units per metre give 1000 m. Units
    // shorter than half a metre would round to 0, which would stop the tick loop from advancing,
    // hence the minimum of 1.
    double paso = std::trunc(1.0 / por_metro + 0.5);
    if (paso < 1) paso = 1;
    const DString mayor = Entero(Eje_X.Extension_X * por_metro);
    const int largo = fin.x - inicio.x;
    const int cuantas = std::max(1, largo / (dc.GetTextExtent(mayor.c_str(), -1, 0).width + 1));
    // When unit steps would give more ticks than labels fit, a round number of metres takes over:
    // 5900 m with room for 12 labels is about 491 m each, so 500.
    if (paso < Eje_X.Extension_X / cuantas) paso = Paso_Bonito(Eje_X.Extension_X / cuantas);
    const double desde = Eje_X.Inicio_X, hasta = Eje_X.Inicio_X + Eje_X.Extension_X;
    // Ticks fall on multiples of the step counted from the element's start, not the window's: a
    // window from 1200 m with a step of 500 starts at 1500, and its label shows that distance.
    for (double d = std::ceil(desde / paso) * paso; d < hasta; d += paso) {
        const TPointIG p = dc.Mundo_a_Pixel_Graf(vector2D::XY(d - Eje_X.Inicio_X + Margen_Izq_X, base));
        dc.Line(p, TPointIG(p.x, p.y + 2 * f));
        const DString texto = Entero(d * por_metro);
        Etiqueta_X(p.x, p.y, texto.c_str());
    }
}

void TGraficaPerfil::Pinta_Eje_Tiempo(double base, const TPointIG& inicio, const TPointIG& fin,
                                      const TColorIG& eje) {
    IDCgraficas& dc = IDC_Grafica;
    const int f = Factor();
    const int largo = fin.x - inicio.x;
    // Aims at one tick per 32 pixels: 2700 s over 160 pixels are 540 s each, which Paso_Tiempo
    // raises to 600.
    const double bruto = Eje_X.Extension_X / std::max(1, largo / 32);
    const TPasoTiempo paso = Paso_Tiempo(bruto);
    // The element's own offset from UTC to its local time.
    TTempsUTC u0;
    TTempsLocal l0;
    Origen->Tiempo_UTC_Vertice(u0, 0);
    Origen->Tiempo_Local_Vertice(l0, 0);
    // Taken at the first point and used for the whole axis. If either time is null the shift is 0
    // and the labels show UTC.
    const double desfase = (u0.Es_Nulo() || l0.Es_Nulo()) ? 0.0 : l0.Segundos1970() - u0.Segundos1970();
    const double t0 = Eje_X.Inicio_Tiempo.Segundos1970(), t1 = Eje_X.Fin_Tiempo.Segundos1970();
    // Truncated in local time and shifted back, so ticks fall on round local times even if the
    // zone's offset is not a whole hour. The result can lie before the first point, so the loop
    // skips ticks earlier than t0.
    const double primero = Inicio_Paso(t0 + desfase, paso.paso) - desfase;
    for (double t = primero; t < t1; t += paso.paso) {
        if (t < t0) continue;
        const TPointIG p = dc.Mundo_a_Pixel_Graf(vector2D::XY(t - t0 - Eje_X.Inicio_X + Margen_Izq_X, base));
        const double local = t + desfase;
        bool es_mayor = false;
        // A major unit of a day is left out here, so only 60 and 3600 give major ticks. With 3600,
        // 23:00 is 82800 s into the day and a whole multiple, while 22:50 is not. Midnight itself
        // is not major, as dia must be at least 1.
        if (paso.mayor > 0 && paso.mayor < kDia) {
            const TTemps c = Campos(local);
            const double dia = c.hora * 3600.0 + c.minuto * 60.0 + c.segundos;
            const double k = dia / paso.mayor;
            es_mayor = dia >= 1 && std::fabs(k - std::round(k)) < 1e-4;
        }
        // The previous tick may have left the dashed pen selected, and the short tick mark is
        // always solid.
        dc.SetPen(eje, 1, plat::PS_SOLID);
        dc.Line(p, TPointIG(p.x, p.y + 2 * f));
        const DString texto = Etiqueta_Tiempo(local, es_mayor ? paso.mayor : paso.paso, es_mayor);
        Etiqueta_X(p.x, p.y, texto.c_str());
        // A second line rises from the axis to the top margin, dashed at major ticks and solid at
        // the others.
        dc.SetPen(eje, 1, es_mayor ? plat::PS_DASH : plat::PS_SOLID);
        dc.Line(p, TPointIG(p.x, margen_superior_));
    }
}
