// The field operations that every element answers: the name fields, value lists, the text of a
// value with its unit, and the painting of colour and icon values into a cell.
#include <cmath>
#include <cstdint>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/model/elemento_gps.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/dib_ig_mask.h"
#include "settings/config/config.h"
#include "settings/units/unidades.h"

namespace {

// A value as a whole number, truncated. Beyond the 64-bit integers it stops at the largest one of
// its sign and a value that is no number is 0: a plain conversion is undefined there.
int64_t Entero_Acotado(double v) {
    // 2^63 is exact as a double while INT64_MAX is not, so the limit is tested with >= and the
    // largest integer is returned by name.
    constexpr double kLimite = 9223372036854775808.0;  // 2^63
    if (std::isnan(v)) return 0;
    if (v >= kLimite) return INT64_MAX;
    // The negative end is -INT64_MAX, not INT64_MIN, so that the result can be negated, as
    // Prepara_String_Campo_S does to write its digits.
    if (v <= -kLimite) return -INT64_MAX;
    return static_cast<int64_t>(v);
}

// Magnitudes whose value already is text: Prepara_String_Campo_S leaves v.texto as it came.
bool Magnitud_Texto(TEnumTipoMagnitudes m) {
    return m == 0 || m == 28 || m == 29 || m == 32 || m == 101;
}

// Fields that follow the distance rules of Prepara_String_Campo_S: the switch from metres to
// kilometres, the rounding to tens or hundreds and their own choice of decimals.
bool Campo_Distancia(TEnumCampo f) {
    switch (f) {
        case 300:
        case 301:
        case 320:
        case 351:
        case 367:
        case 368:
        case 369:
        case 370:
        case 371:
        case 713:
        case 1301:
            return true;
        default:
            return false;
    }
}

int Modo_OnRoad() {
    // The live configuration wins; the stored setting, with 0 as default, is read only when there
    // is no configuration object.
    if (TConfig* c = Config()) return c->OffRoadOnRoadMode;
    return Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0);
}

// The texts that name a choice in a colour list rather than a colour.
bool Es_Color_Con_Nombre(const DString& t) {
    // An empty text names no choice, so the caller paints the value as a plain colour.
    if (t.IsEmpty()) return false;
    return t == Texto_Idioma(SECCION_DUVIDAZI, 54) || t == Texto_Idioma("Mapas", 164) ||
           t == Texto_Idioma(SECCION_DUVIDAZI, 163) || t == Texto_Idioma(SECCION_MENU, 337);
}

}  // namespace

bool TElementoGPS::Retorna_Val_Campo_Global1(TEnumCampo campo, TValCampo& valor, bool sin_convertir,
                                             bool con_unidad) {
    TParamsRetValCampo p;
    p.SinConvertir = sin_convertir;
    p.ConUnidad = con_unidad;
    return Retorna_Val_Campo_Global2(campo, valor, p);
}

// Answers the two name fields only. For other fields it returns false and leaves valor untouched.
bool TElementoGPS::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo&) {
    if (campo == kCampoNombre) {
        valor.texto = nombre.nom_total();
        return true;
    }
    if (campo == kCampoNombreFichero) {
        valor.texto = nombre.nom_fitx_ext();
        return true;
    }
    return false;
}

// Writes v.texto from v.valor. On the numeric path it also changes its input: v.unidad becomes the
// unit shown and v.valor the converted, and for distances rounded, number.
void TElementoGPS::Prepara_String_Campo_S(TEnumCampo f, TValCampo& v, TParamsRetValCampo& p,
                                          TEnumTipoMagnitudes m) {
    // These magnitudes get no text here; whatever v.texto holds stays.
    if (m == 10 || m == 16 || m == 18 || m == 26 || m == 41) return;
    if (m == 14) {
        // The lowest byte is red: 255 gives "rgb=255,0,0" and 16711680 gives "rgb=0,0,255".
        const uint32_t c = static_cast<uint32_t>(Entero_Acotado(v.valor));
        v.texto = "rgb=";
        v.texto << static_cast<int>(c & 0xFF) << "," << static_cast<int>((c >> 8) & 0xFF) << ","
                << static_cast<int>((c >> 16) & 0xFF);
        return;
    }
    // A yes/no value kept as a double, split at 0.5. Each '&' is removed so that a caption's
    // shortcut mark does not show.
    if (m == 22) {
        v.texto = v.valor > 0.5 ? Texto_Idioma("Windows", 7) : Texto_Idioma("Windows", 8);
        v.texto.Elimina_Caracter_Todos('&');
        return;
    }
    if (Magnitud_Texto(m)) return;

    // Without a unit service nothing is converted, the unit name stays empty and the defaults
    // below are one decimal and no fixed digit count.
    const TUnidades* u = Unidades();
    DString unidad_nombre;
    if (u) unidad_nombre = u->Nombre_Unidad_Mag(m);
    const bool distancia = Campo_Distancia(f);

    if (!p.SinConvertir && u) {
        // The shift works together with the truncation further down. For a value that stays in
        // metres, 560 becomes 609 and is cut to 600, while 540 becomes 589 and is cut to 500.
        if (distancia && v.unidad == kUnidadMetro) {
            // Prepares the rounding to hundreds below.
            if (v.valor > 500)
                v.valor += 49;
            else if (v.valor < -500)
                v.valor -= 49;
        }
        const TEnumUnidades de = u->Unidad_Internacional(m);
        // 0 and -1 both stand for a unit not given.
        if (v.unidad == 0 || v.unidad == -1) v.unidad = u->Unidad_Por_Defecto(m);
        // The test sees the shifted value: 960 m is 1009 by now and already goes to kilometres.
        if (v.unidad == kUnidadMetro && distancia && std::fabs(v.valor) > 1000) v.unidad = kUnidadKm;
        // Unit 102 adapts to the size of the value before conversion: 90 goes to unit 100, 600 to
        // unit 101, and 5000 stays in 102.
        if (v.unidad == 102) {
            if (std::fabs(v.valor) < 120)
                v.unidad = 100;
            else if (std::fabs(v.valor) < 4000)
                v.unidad = 101;
        }
        // The number is taken to be in the magnitude's international unit, and v.unidad is the
        // target. As the result replaces v.valor, a second call with the same v would convert it
        // again.
        v.valor = u->Convierte(v.valor, m, de, v.unidad);
        unidad_nombre = u->Nombre_Unidad(v.unidad);
    }

    v.texto = "";
    if (m == kMagEscalaMapa && u && u->Unidad_Por_Defecto(kMagEscalaMapa) == kUnidadEscala) v.texto = "1:";

    // The decimals pass through a chain of rules in which a later one overrides an earlier one, so
    // the order of the blocks down to field 152 matters.
    int d = u ? u->Decimales_Display(m) : 1;
    const int n = u ? u->Cifras_Display(m) : 0;
    if (m == kMagVelocidad && std::fabs(v.valor) > 10) d = 0;
    if (f == 322 && v.unidad == 100) d = 0;
    if ((m == kMagDistancia || m == kMagDistanciaCorta) && v.valor > 1.0) {
        const double t = std::trunc(v.valor);
        // k is the count of digits before the point, and decimals fill up to four digits in all,
        // three decimals at most: 12.3 has k = 2 and gets 2 decimals, 1234 has k = 4 and gets
        // none.
        const int k = t <= 0.01 ? 1 : static_cast<int>(std::trunc(std::log10(t) + 1));
        d = std::min(std::max(4 - k, 0), 3);
        if (v.unidad == kUnidadMetro && d > 1) d = 1;
    }
    if (distancia) {
        // Distance fields drop the choice made above. One decimal is shown below 5 in a nonzero
        // on-road mode and below 1000 otherwise, and none in metres: 7.3 km keeps its decimal only
        // in mode 0.
        const double umbral = Modo_OnRoad() != 0 ? 5 : 1000;
        d = (std::fabs(v.valor) < umbral && v.unidad != kUnidadMetro) ? 1 : 0;
        if (v.unidad == kUnidadMetro) {
            if (std::fabs(v.valor) > 500)
                v.valor = std::trunc(v.valor * 0.01) * 100;
            else if (std::fabs(v.valor) > 99)
                v.valor = std::trunc(v.valor * 0.1) * 10;
        }
    }
    if (f == 152) d = 0;

    if (n > 0) {
        // At least n characters, zero-padded after the sign, as "%0nd" writes them.
        const int64_t entero = Entero_Acotado(v.valor);
        DString cifras;
        cifras << (entero < 0 ? -entero : entero);
        v.texto = entero < 0 ? "-" : "";
        // The sign takes one place of the width: -7 with n = 4 gives "-007".
        for (int i = cifras.strlen() + (entero < 0 ? 1 : 0); i < n; ++i) v.texto << '0';
        v.texto << cifras;
    } else {
        // Small map scales need decimals to tell them apart: two below 1, one below 10. This
        // overrides the chain above.
        if (m == kMagEscalaMapa) {
            if (v.valor < 1)
                d = 2;
            else if (v.valor < 10)
                d = 1;
        }
        // The text rounds once, half away from zero, at the decimals shown; the value stays exact.
        double escala = 1;
        for (int i = 0; i < d; ++i) escala *= 10;
        // Rounding before printing settles ties: 2.25 with one decimal gives 2.3, where printf
        // alone would round the exact tie to the even 2.2. Infinities and NaN are shown as 0.
        double r = std::isfinite(v.valor) ? std::round(v.valor * escala) / escala : 0.0;
        if (r == 0) r = 0;  // no "-0"
        DString numero;
        numero.Dsprintf("%.*f", d, r);
        // Only a single ".0" is cut, so "12.0" becomes "12" but "3.00" stays.
        if (d == 1 && numero.strlen() > 2 && numero[numero.strlen() - 2] == '.' &&
            numero.Ultimo_Caracter() == '0')
            numero.Elimina(numero.strlen() - 2, 2);
        v.texto << numero;
    }
    if (p.ConUnidad) v.texto << " " << unidad_nombre;
}

void TElementoGPS::Prepara_String_Campo(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    Prepara_String_Campo_S(campo, valor, p, Magnitud_Campo(campo));
}

// Appends the choices of a field to lista and returns whether the field has a list at all. The
// entries are made with new and handed over to lista.
bool TElementoGPS::Get_Lista_Campo(IDCcoord* dc, TEnumCampo f, VectorP<TValCampo>& lista) {
    const TEnumTipoMagnitudes m = Magnitud_Campo(f);
    if (m == kMagEscalaMapa) {
        TValCampo actual;
        // Asked for without conversion, so that the scales are built from the raw number.
        Retorna_Val_Campo_Global1(f, actual, true, false);
        Lista_Escalas_Mapa(dc, actual.valor, lista);
        return true;
    }
    if (m == 14) {
        if (f == kCampoColorFondo) {
            // White, with a text that Es_Color_Con_Nombre recognises, so PintaPropiedad writes the
            // words instead of filling the cell.
            TValCampo* v = new TValCampo(16777215.0, Texto_Idioma(SECCION_DUVIDAZI, 54).c_str(), nullptr);
            lista.Inserta(v);
        }
        // The smaller bound keeps the loop inside the array whatever the count says.
        const int n = std::min<int>(TColoresIG::num_colores_predeterminados, TColoresIG::kMaxPredeterminados);
        for (int i = 0; i < n; ++i) {
            TValCampo* v =
                new TValCampo(static_cast<double>(TColoresIG::predeterminados[i].Palabra()), "", nullptr);
            lista.Inserta(v);
        }
        return true;
    }
    if (f == 160 || f == 1205) {
        for (int k : {1, 3, 5, 7}) {
            DString t;
            t << k;
            lista.Inserta(new TValCampo(k, t.c_str(), nullptr));
        }
        return true;
    }
    if (f == kCampoHermano) {
        // The choices are the grandparent's children of the parent's type, the parent among them,
        // so two levels above are needed.
        if (!padre || !padre->padre) return false;
        VectorP<TElementoGPS> hijos(100, 100, false);
        padre->padre->ObtenHijos_Adv(hijos, nullptr);
        for (int i = 0; i < hijos.Num_Elem(); ++i) {
            if (!hijos.Hay_Elem(i)) continue;
            TElementoGPS* e = hijos.Elem(i);
            // Skipped children still use up their position: if only children 0 and 2 have the
            // right type, the values are 0 and 2. Resuelve_Campo_Hermano relies on this numbering.
            if (e->tipo != padre->tipo) continue;
            // The position in the grandparent's listing names the element; no address travels.
            lista.Inserta(new TValCampo(i, e->nombre.nom_fitx_ext(), nullptr));
        }
        return true;
    }
    return false;
}

// The inverse of the kCampoHermano list. It asks the grandparent for its children again, so a
// value holds only while their order is the one it had when the list was made.
TElementoGPS* TElementoGPS::Resuelve_Campo_Hermano(double valor) {
    if (!padre || !padre->padre) return nullptr;
    // Written as a negation so that NaN is refused too; the upper limit keeps the conversion to
    // int in range.
    if (!(valor >= 0) || valor > 1e9) return nullptr;
    const int i = static_cast<int>(valor);
    // A fraction is no position: 2.5 converts to 2, differs and is refused.
    if (i != valor) return nullptr;
    VectorP<TElementoGPS> hijos(100, 100, false);
    padre->padre->ObtenHijos_Adv(hijos, nullptr);
    if (!hijos.Hay_Elem(i)) return nullptr;
    TElementoGPS* e = hijos.Elem(i);
    // The position may now hold a child of another type, which would not have been offered.
    return e->tipo == padre->tipo ? e : nullptr;
}

// Builds the whole list and throws it away just for the answer, so it costs as much as
// Get_Lista_Campo.
bool TElementoGPS::Hay_Lista_Campo(TEnumCampo campo) {
    VectorP<TValCampo> lista(10, 10, true);
    return Get_Lista_Campo(nullptr, campo, lista);
}

// A precondition for PintaPropiedad, not a promise: the version here draws magnitudes 14, 19 and
// 42 and answers false for the others in this list.
bool TElementoGPS::HayPintaPropiedad(TEnumCampo campo) {
    switch (Magnitud_Campo(campo)) {
        case 14:
        case 19:
        case 38:
        case 39:
        case 40:
        case 42:
        case 45:
        case 102:
            return true;
        default:
            return false;
    }
}

bool TElementoGPS::PintaPropiedad(IDC& dc, const TRectIG& rect, TColorIG& fondo, TColorIG& color_texto,
                                  TEnumCampo f, TValCampo* dado, bool con_texto) {
    if (!HayPintaPropiedad(f)) return false;
    TValCampo propio;
    TValCampo* v = dado;
    // With no value given the element is asked for its own, converted and without unit.
    if (!v) {
        Retorna_Val_Campo_Global1(f, propio, false, false);
        v = &propio;
    }
    const TEnumTipoMagnitudes m = Magnitud_Campo(f);
    if (m == 14) {
        if (Es_Color_Con_Nombre(v->texto)) {
            if (con_texto) {
                TRectIG r(rect.left + 1, rect.top, rect.right - 1, rect.bottom);
                dc.SetBkMode(1);
                dc.SetTextColor(fondo.OppositeBW());
                dc.DrawTextA(v->texto.c_str(), -1, r, 8, v->texto.GetCodepage());
            }
        } else {
            const TColorIG c(static_cast<uint32_t>(Entero_Acotado(v->valor)));
            dc.SetBrush(c);
            dc.Rectangle(rect);
        }
        return true;
    }
    if (m == 19 || m == 42) {
        // Pure magenta as background means that the cell is not filled.
        if (!(fondo.Red() == 255 && fondo.Green() == 0 && fondo.Blue() == 255)) {
            dc.SetBrush(fondo);
            dc.Rectangle(rect);
        }
        TDibIGyMask* icono = v->icono;
        // An icon carried by the value comes first; otherwise its text is used as the file name to
        // look up or load.
        if (!icono && !v->texto.IsEmpty() && DibCache()) icono = DibCache()->Busca_o_Carga(v->texto.c_str());
        int x_texto = rect.left;
        if (icono && icono->Width() > 0 && icono->Height() > 0) {
            const int w = icono->Width(), h = icono->Height(), H = rect.Height();
            TRectIG destino;
            // An icon taller than the cell is scaled to its height in proportion: 32x32 in a cell
            // 16 high becomes 16x16. Otherwise it keeps its size, one pixel in from the corner.
            if (H < h)
                destino = TRectIG(rect.left, rect.top, rect.left + w * H / h, rect.top + H);
            else
                destino = TRectIG(rect.left + 1, rect.top + 1, rect.left + 1 + w, rect.top + 1 + h);
            dc.StretchDIBits_Transparent(destino, icono->Dib().Rect(), icono->Dib(), nullptr);
            // The text starts 3 pixels after the icon, or at the left edge when none was drawn.
            x_texto = destino.right + 3;
        }
        if (con_texto) {
            DString t = TStringNomFitx(v->texto).nom_fitx_sinext();
            TRectIG r(x_texto, rect.top + 1, rect.right, rect.bottom - 1);
            dc.SetBkMode(2);
            dc.SetBkColor(fondo);
            dc.SetTextColor(color_texto);
            dc.DrawTextA(t.c_str(), -1, r, 8, 0);
        }
        return true;
    }
    return false;
}

bool TElementoGPS::GetValorStringCampo(TEnumCampo campo, TValCampo& v) {
    VectorP<TValCampo> lista(10, 10, true);
    Get_Lista_Campo(nullptr, campo, lista);
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        if (!lista.Hay_Elem(i)) continue;
        const TValCampo& e = *lista.Elem(i);
        // Compared as floats with a tolerance. A float holds whole numbers up to 16777216 exactly,
        // so neighbouring 24-bit colours still differ.
        if (std::fabs(static_cast<float>(e.valor) - static_cast<float>(v.valor)) < 0.001f) {
            v.texto = e.texto;
            return true;
        }
    }
    // No entry matched: the truncated number is appended to the text v already has, and false
    // tells the caller that it is no list text.
    v.texto << Entero_Acotado(v.valor);
    return false;
}

void TElementoGPS::Obten_String_Campos(DString& texto, const TCampos& campos, bool abreviado) {
    texto = "";
    for (int i = 0; i < campos.Num_Elem(); ++i) {
        if (!campos.Hay_Elem(i)) continue;
        const TEnumCampo f = campos.Elem(i)->id;
        DString nombre_campo;
        if (abreviado)
            Abreviacion_Campo(f, nombre_campo);
        else
            Nombre_Campo(f, nombre_campo);
        TValCampo v;
        // The result is not tested: a field without an answer still gets its name in the line.
        // Each pair ends in two spaces, the last one included.
        Retorna_Val_Campo_Global1(f, v, false, true);
        texto << nombre_campo << ": " << v.texto << "  ";
    }
}
