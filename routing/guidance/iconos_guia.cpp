/*
 * Translates a manoeuvre code into names of files, one for the picture and a sequence for the
 * voice. Pictures go from the code through a table to a member, then into the day or night archive
 * under the configured folder; words go from the code to a WAV name in the voice pack. Because a
 * stored picture name contains its archive, Tema_Iconos_Navegacion has to be applied to it after
 * the theme changes. The functions keep no state of their own and don't check that a file exists.
 */
#include "routing/guidance/iconos_guia.h"

#include <cstring>
#include <string>

#include "elements/waypoints/baliza.h"
#include "platform/files.h"
#include "settings/config/config.h"

namespace {

struct TIconoCodigo {
    int codigo;
    const char* miembro;
};

// Each code appears once, so the order of the rows has no effect on the linear search. The exits
// of 505 to 512 and 551 to 558 share their pictures, so a renamed member needs both rows changed.
constexpr TIconoCodigo kIconos[] = {
    {100, "strait"},
    {200, "right_light"},
    {201, "right"},
    {202, "right_strong"},
    {203, "right_lane"},
    {301, "left_light"},
    {302, "left"},
    {303, "left_strong"},
    {304, "left_lane"},
    {401, "start"},
    {402, "end"},
    {505, "Roundpoint_1"},
    {551, "Roundpoint_1"},
    {506, "Roundpoint_2"},
    {552, "Roundpoint_2"},
    {507, "Roundpoint_3"},
    {553, "Roundpoint_3"},
    {508, "Roundpoint_4"},
    {554, "Roundpoint_4"},
    {509, "Roundpoint_5"},
    {555, "Roundpoint_5"},
    {510, "Roundpoint_6"},
    {556, "Roundpoint_6"},
    {511, "Roundpoint_7"},
    {557, "Roundpoint_7"},
    {512, "Roundpoint_8"},
    {558, "Roundpoint_8"},
    {559, "Roundpoint_straight"},
    {560, "Roundpoint_right"},
    {561, "Roundpoint_left"},
    {562, "Roundpoint_Uturn"},
    {563, "Roundpoint_straight_L"},
    {564, "Roundpoint_right_L"},
    {565, "Roundpoint_left_L"},
    {566, "Roundpoint_Uturn_L"},
    {700, "enter_hw_right"},
    {701, "right_hw_exit"},
    {702, "left_hw_exit"},
    {704, "follow_hw_right"},
    {705, "follow_hw_left"},
    {801, "now_onroad"},
    {802, "now_offroad"},
    {1000, "continue_derecha"},
    {1001, "continue_izquierda"},
    {1100, "permanezca_carril_izquierdo"},
    {1101, "permanezca_carril_derecho"},
    {1200, "tome_primera_derecha"},
    {1201, "tome_segunda_derecha"},
    {1202, "tome_tercera_derecha"},
    {1303, "tome_primera_izquierda"},
    {1304, "tome_segunda_izquierda"},
    {1305, "tome_tercera_izquierda"},
    {1400, "tome_salida_izquierda"},
    {1401, "tome_salida_derecha"},
    {1500, "tome_coja_ferry"},
    {1700, "waypoint_default"},
    {2001, "Roundpoint2_L"},
};

constexpr const char* kDia = "navigation.zip";
constexpr const char* kNoche = "navigation_night.zip";

bool Noche() {
    // Without a configuration the day theme applies.
    TConfig* c = Config();
    return c && c->Vision_Nocturna.GetValor() != 0;
}

// Replaces the first occurrence of one text by another.
void Cambia(DString& t, const char* de, const char* a) {
    std::string s = t.c_str();
    const size_t p = s.find(de);
    if (p == std::string::npos) return;
    s.replace(p, std::strlen(de), a);
    t = s.c_str();
}

}  // namespace

const char* Miembro_Icono_Maniobra(int codigo) {
    for (const TIconoCodigo& i : kIconos)
        if (i.codigo == codigo) return i.miembro;
    return nullptr;
}

// The result is either a literal or the caller's buffer, so it must be used before that buffer
// goes out of scope.
const char* Palabra_Codigo(int codigo, char* buffer) {
    if ((codigo >= 505 && codigo <= 512) || (codigo >= 551 && codigo <= 558)) {
        // Both ranges reduce to an exit from 1 to 8: 507 - 504 and 553 - 550 are both 3, giving
        // "rbexit3". Six letters, one digit and the terminator fill the 8 characters exactly.
        const int n = codigo <= 512 ? codigo - 504 : codigo - 550;
        std::strcpy(buffer, "rbexit");
        buffer[6] = static_cast<char>('0' + n);
        buffer[7] = 0;
        return buffer;
    }
    switch (codigo) {
        case 100: return "straight";
        case 200: case 704: return "bearright";
        case 201: case 202: return "turnright";
        case 203: case 304: return "lnright";
        case 301: case 705: return "bearleft";
        case 302: case 303: return "turnleft";
        case 402: return "arrive";
        case 600: return "then";
        case 700: return "mwenter";
        case 701: return "mwexitright";
        case 702: return "mwexitleft";
        case 801: return "onroad";
        case 802: return "offroad";
        case 1700: return "arrivalwpt";
        default: return nullptr;
    }
}

bool Icono_Maniobra(int codigo, TStringNomFitx& fichero) {
    const char* m = Miembro_Icono_Maniobra(codigo);
    if (!m) return false;
    TConfig* c = Config();
    std::string carpeta = c ? c->IconosBalizas_Tot_2.Valor().c_str() : "";
    // Either slash counts as an ending, so no second separator is added. With the folder
    // "D:/guia", code 201 by day gives "D:/guia\navigation.zip\right".
    if (!carpeta.empty() && carpeta.back() != '\\' && carpeta.back() != '/') carpeta += '\\';
    carpeta += Noche() ? kNoche : kDia;
    carpeta += '\\';
    carpeta += m;
    fichero.Set_nom_total(carpeta.c_str());
    return true;
}

void Tema_Iconos_Navegacion(DString& fichero) {
    if (Noche()) {
        // Neither archive name contains the other, so repeating the call on a name with one
        // archive leaves it as it is.
        if (!std::strstr(fichero.c_str(), kNoche)) Cambia(fichero, kDia, kNoche);
    } else {
        Cambia(fichero, kNoche, kDia);
    }
}

void Tema_Iconos_Navegacion(TStringNomFitx& fichero) {
    DString t(fichero.nom_total());
    Tema_Iconos_Navegacion(t);
    fichero.Set_nom_total(t);
}

void Asigna_Iconos(TBaliza& punto) {
    const int c1 = punto.num_icono;
    const int c2 = punto.num_icono2;
    TStringNomFitx i1, i2;
    // Both names are built in locals before the point is touched, which keeps a failed lookup from
    // leaving it half changed.
    if (!Icono_Maniobra(c1, i1)) return;
    if (c2 != 0 && !Icono_Maniobra(c2, i2)) return;
    punto.SetSubString(TBaliza::TEXTO_SIMBOLO, i1.nom_total());
    punto.icono = nullptr;
    punto.SetSubString(TBaliza::TEXTO_ICONO2, c2 ? i2.nom_total() : "");
    punto.atributos &= ~((1u << 20) | (1u << 22) | (1u << 23));
}

void Fichero_Sonido_Voz(const char* palabra, TStringNomFitx& fichero) {
    std::string carpeta = plat::Carpeta_Programa();
    if (!carpeta.empty() && carpeta.back() != '/') carpeta += '/';
    carpeta += "symbols/sounds/current";
    std::string hoja = palabra ? palabra : "";
    hoja += ".wav";
    fichero.Set_Path_y_Fitx(carpeta.c_str(), hoja.c_str());
}

bool Es_Rotonda_Numerada(int codigo, bool solo_L) {
    if (codigo >= 551 && codigo <= 558) return true;
    return !solo_L && codigo >= 505 && codigo <= 512;
}

bool Palabra_Maniobra(int codigo, TStringNomFitx& fichero) {
    char b[8];
    const char* p = Palabra_Codigo(codigo, b);
    if (!p) return false;
    Fichero_Sonido_Voz(p, fichero);
    return true;
}

namespace {
void Anyade_Palabra(Vector<TStringNomFitx>& lista, const char* palabra) {
    TStringNomFitx f;
    Fichero_Sonido_Voz(palabra, f);
    lista.Anyade(f);
}
}  // namespace

bool Palabras_Maniobra(int codigo, Vector<TStringNomFitx>& lista, int segundo) {
    // This accepts the same ranges for which Palabra_Codigo writes an exit, so the word added last
    // can't be null.
    if (Es_Rotonda_Numerada(codigo, false)) {
        Anyade_Palabra(lista, "rbcross");
        // Code 507 with second code 561 adds "rbcross", "turnleft" and "rbexit3"; a second code
        // outside 559 to 566 adds nothing between the two.
        switch (segundo) {
            case 560: case 564: Anyade_Palabra(lista, "turnright"); break;
            case 561: case 565: Anyade_Palabra(lista, "turnleft"); break;
            case 562: case 566: Anyade_Palabra(lista, "takethe"); break;
            case 559: case 563: Anyade_Palabra(lista, "straight"); break;
            default: break;
        }
        char b[8];
        Anyade_Palabra(lista, Palabra_Codigo(codigo, b));
        return true;
    }
    TStringNomFitx f;
    if (!Palabra_Maniobra(codigo, f)) return false;
    lista.Anyade(f);
    return true;
}

bool Palabras_Distancia(double d, Vector<TStringNomFitx>& lista) {
    Anyade_Palabra(lista, "after");
    if (d < 1000.0) {
        // The extra metre lifts values just short of a hundred: 250 gives 2 and "200", 299.5 gives
        // 3 and "300". Results above 8 are capped, so 950 is spoken as "800".
        int n = static_cast<int>((d + 1.0) * 0.01);
        if (n > 8) n = 8;
        char numero[8];
        if (n < 1) {
            // Here the hundreds came out as 0: 70 is spoken as "80" and 40 as "50".
            std::strcpy(numero, d > 65.0 ? "80" : "50");
        } else {
            numero[0] = static_cast<char>('0' + n);
            std::strcpy(numero + 1, "00");
        }
        Anyade_Palabra(lista, numero);
        Anyade_Palabra(lista, "meters");
    } else {
        // 1500 itself is still "1Km"; every greater distance is "3Km".
        Anyade_Palabra(lista, d > 1500.0 ? "3Km" : "1Km");
    }
    return true;
}
