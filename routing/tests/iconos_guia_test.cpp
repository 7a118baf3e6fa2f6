// The guidance icons and voice words of the manoeuvre codes, the day and night archives and the
// route point's icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/waypoints/baliza.h"
#include "graphics/icons/dib_ig_mask.h"
#include "routing/guidance/iconos_guia.h"
#include "routing/tests/sonido_prueba.h"

namespace {

// Runs the guidance functions on fixed codes and distances and compares the words, icon names and
// route point fields that come back. The word lists are compared by stem through Hojas, and a full
// path is checked where the folder matters. The icon tests set the icon folder and the night
// setting before the calls, because the archive is chosen from them.
class IconosGuia : public SonidoPrueba {
  protected:
    // Keeps the order of the list, which is the order in which the words are spoken.
    static std::vector<std::string> Hojas(const Vector<TStringNomFitx>& l) {
        std::vector<std::string> h;
        for (int i = 0; i < l.Num_Elem(); ++i) h.push_back(l[i].nom_fitx_sinext().c_str());
        return h;
    }
};

TEST_F(IconosGuia, DistancesSayTheirNumberWord) {
    // The number word is not the nearest hundred or a rounding down: 999 says 800, 349 says 300,
    // but 70 says 80 and 60 says 50. From 1000 on the word carries its own unit, so "meters" is
    // left out.
    struct Caso {
        double metros;
        std::vector<std::string> palabras;
    } casos[] = {{70, {"after", "80", "meters"}},   {60, {"after", "50", "meters"}},
                 {349, {"after", "300", "meters"}}, {999, {"after", "800", "meters"}},
                 {99, {"after", "100", "meters"}},  {1000, {"after", "1Km"}},
                 {1200, {"after", "1Km"}},          {1500, {"after", "1Km"}},
                 {2000, {"after", "3Km"}}};
    for (const Caso& c : casos) {
        Vector<TStringNomFitx> l;
        EXPECT_TRUE(Palabras_Distancia(c.metros, l));
        EXPECT_EQ(Hojas(l), c.palabras) << c.metros;
    }
}

TEST_F(IconosGuia, ManoeuvresSayTheirWordsAndRoundaboutsThree) {
    // Exits are numbered in two ranges: 505 to 512 count from 504 and 551 to 558 from 550, so 507
    // and 553 both say rbexit3. A second code from 561 to 564 puts its direction words between
    // rbcross and the exit.
    struct Caso {
        int codigo, segundo;
        bool hay;
        std::vector<std::string> palabras;
    } casos[] = {{553, 561, true, {"rbcross", "turnleft", "rbexit3"}},
                 {507, 0, true, {"rbcross", "rbexit3"}},
                 {505, 562, true, {"rbcross", "takethe", "rbexit1"}},
                 {558, 563, true, {"rbcross", "straight", "rbexit8"}},
                 {512, 564, true, {"rbcross", "turnright", "rbexit8"}},
                 {304, 0, true, {"lnright"}},
                 {203, 0, true, {"lnright"}},
                 {704, 0, true, {"bearright"}},
                 {705, 0, true, {"bearleft"}},
                 {402, 0, true, {"arrive"}},
                 {1700, 0, true, {"arrivalwpt"}},
                 {504, 0, false, {}},
                 {401, 0, false, {}}};
    for (const Caso& c : casos) {
        Vector<TStringNomFitx> l;
        EXPECT_EQ(Palabras_Maniobra(c.codigo, l, c.segundo), c.hay) << c.codigo;
        EXPECT_EQ(Hojas(l), c.palabras) << c.codigo;
    }
    TStringNomFitx f;
    ASSERT_TRUE(Palabra_Maniobra(600, f));
    EXPECT_EQ(std::string(f.nom_total()), Ruta("symbols/sounds/current/then.wav"));
    // The flag selects the range: 551 counts with it set, 505 only with it clear. 559 lies just
    // past the eighth exit, 558.
    EXPECT_TRUE(Es_Rotonda_Numerada(551, true));
    EXPECT_FALSE(Es_Rotonda_Numerada(505, true));
    EXPECT_TRUE(Es_Rotonda_Numerada(505, false));
    EXPECT_FALSE(Es_Rotonda_Numerada(559, false));
}

TEST_F(IconosGuia, IconsComeFromTheDayOrTheNightArchive) {
    // This folder has no final separator, so a backslash is added before the archive name; the
    // "/i/" of the route point test already ends in one and gets none.
    Config()->IconosBalizas_Tot_2 = "/data/icons";
    struct Caso {
        int codigo;
        const char* miembro;
    } casos[] = {{100, "strait"}, {302, "left"}, {551, "Roundpoint_1"}, {505, "Roundpoint_1"},
                 {566, "Roundpoint_Uturn_L"}, {1500, "tome_coja_ferry"}, {2001, "Roundpoint2_L"}};
    for (int noche : {0, 1}) {
        Config()->Vision_Nocturna = noche;
        for (const Caso& c : casos) {
            TStringNomFitx f;
            ASSERT_TRUE(Icono_Maniobra(c.codigo, f)) << c.codigo;
            EXPECT_EQ(std::string(f.nom_total()),
                      std::string("/data/icons\\") + (noche ? "navigation_night.zip\\" : "navigation.zip\\") + c.miembro);
        }
    }
    // The preset text shows that a failure leaves the output alone. 600 has a word, "then", but no
    // icon.
    TStringNomFitx f("unchanged");
    EXPECT_FALSE(Icono_Maniobra(504, f));
    EXPECT_FALSE(Icono_Maniobra(600, f));
    EXPECT_STREQ(f.nom_total(), "unchanged");
    // A stored name follows the theme either way.
    TStringNomFitx g("/data/icons\\navigation.zip\\left");
    Config()->Vision_Nocturna = 1;
    Tema_Iconos_Navegacion(g);
    EXPECT_STREQ(g.nom_total(), "/data/icons\\navigation_night.zip\\left");
    // A name that already points to the night archive must come through a second call unchanged.
    Tema_Iconos_Navegacion(g);
    EXPECT_STREQ(g.nom_total(), "/data/icons\\navigation_night.zip\\left");
    Config()->Vision_Nocturna = 0;
    Tema_Iconos_Navegacion(g);
    EXPECT_STREQ(g.nom_total(), "/data/icons\\navigation.zip\\left");
}

TEST_F(IconosGuia, TheRoutePointTakesBothIconsOrNone) {
    Config()->IconosBalizas_Tot_2 = "/i/";
    Config()->Vision_Nocturna = 0;
    TBaliza p;
    p.num_icono = 553;
    p.num_icono2 = 561;
    // All bits start set so that the cleared ones show: bits 20, 22 and 23 go, leaving 0xFF2FFFFF.
    p.atributos = 0xFFFFFFFFu;
    TDibIGyMask falso;
    // Plays an icon loaded earlier. It lives on the stack, so Asigna_Iconos may reset the pointer
    // but must not delete what it points to.
    p.icono = &falso;
    Asigna_Iconos(p);
    EXPECT_STREQ(p.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "/i/navigation.zip\\Roundpoint_3");
    EXPECT_STREQ(p.GetSubString(TBaliza::TEXTO_ICONO2).c_str(), "/i/navigation.zip\\Roundpoint_left");
    EXPECT_EQ(p.icono, nullptr);
    EXPECT_EQ(p.atributos, 0xFFFFFFFFu & ~((1u << 20) | (1u << 22) | (1u << 23)));
    // A second code without an icon leaves the point as it was.
    p.num_icono = 302;
    // 302 alone would give "left", but both names have to be found before either text is written.
    p.num_icono2 = 600;
    p.atributos = 0;
    Asigna_Iconos(p);
    EXPECT_STREQ(p.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "/i/navigation.zip\\Roundpoint_3");
    // No second code: text 3 empties.
    p.num_icono2 = 0;
    // The night setting changes too, so the first text has to move to the other archive while the
    // second is emptied.
    Config()->Vision_Nocturna = 1;
    Asigna_Iconos(p);
    EXPECT_STREQ(p.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "/i/navigation_night.zip\\left");
    EXPECT_STREQ(p.GetSubString(TBaliza::TEXTO_ICONO2).c_str(), "");
}

}  // namespace
