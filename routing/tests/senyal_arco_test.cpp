// The guidance a routing network keeps in an arc's text: its parts read back, and the lanes of a
// turn chosen by its angle.
#include <gtest/gtest.h>

#include "routing/guidance/senyal_arco.h"

namespace {

TEST(SenyalArco, AnArcsTextGivesBackItsNameSignpostAndLanes) {
    const struct {
        std::string texto, nombre, senyal, carriles;
    } casos[] = {
        {"Rue Grimaldi", "Rue Grimaldi", "", ""},
        {Texto_Arco("Avenue Centrale", "BA8~ANice", "c1a1ab"), "Avenue Centrale", "BA8~ANice", "c1a1ab"},
        {Texto_Arco("", "", "a1b"), "", "", "a1b"},
        {Texto_Arco("Route #5", "ANice", ""), "Route #5", "ANice", ""},
        {Texto_Arco("Quai", "", ""), "Quai", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Nombre_Texto_Arco(c.texto), c.nombre);
        EXPECT_EQ(Senyal_Texto_Arco(c.texto), c.senyal);
        EXPECT_EQ(Carriles_Texto_Arco(c.texto), c.carriles);
        EXPECT_TRUE(Senyales_Carriles_Texto_Arco(c.texto).empty());
        EXPECT_FALSE(Ferry_Texto_Arco(c.texto));
    }
}

// The signs over the lanes and the ferry mark come after the older parts, which read as before; signs
// that are not one for each lane, or all empty, are not written.
TEST(SenyalArco, TheSignsOverTheLanesAndTheFerryMarkFollowTheOlderParts) {
    using V = std::vector<std::string>;
    const struct {
        std::string texto, nombre, senyal, carriles;
        V senyales;
        bool ferry;
    } casos[] = {
        {Texto_Arco("Quai", "BA8", "c1a", {"ANice", "AMenton@AGênes"}), "Quai", "BA8", "c1a",
         V{"ANice", "AMenton@AGênes"}, false},
        {Texto_Arco("Quai", "", "c1a1b", {"ANice", "", "AMenton"}), "Quai", "", "c1a1b", V{"ANice", "", "AMenton"},
         false},
        {Texto_Arco("Quai", "", "c1a", {"ANice"}), "Quai", "", "c1a", V{}, false},
        {Texto_Arco("Quai", "", "c1a", {"", ""}), "Quai", "", "c1a", V{}, false},
        {Texto_Arco("", "", "", {"ANice"}), "", "", "", V{}, false},
        {Texto_Arco("Bateau", "", "", {}, true), "Bateau", "", "", V{}, true},
        {Texto_Arco("", "ACorse", "a1b", {"A1", "A2"}, true), "", "ACorse", "a1b", V{"A1", "A2"}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Nombre_Texto_Arco(c.texto), c.nombre);
        EXPECT_EQ(Senyal_Texto_Arco(c.texto), c.senyal);
        EXPECT_EQ(Carriles_Texto_Arco(c.texto), c.carriles);
        EXPECT_EQ(Senyales_Carriles_Texto_Arco(c.texto), c.senyales);
        EXPECT_EQ(Ferry_Texto_Arco(c.texto), c.ferry);
    }
}

// The signpost of the lanes to take: the lines over every chosen lane, each once.
TEST(SenyalArco, TheSignpostOfTheLanesTakenJoinsTheirSignsOnce) {
    using V = std::vector<std::string>;
    const struct {
        const char* elegidos;
        V senyales;
        const char* senyal;
    } casos[] = {
        {"c1A1AB", V{"ANice", "AMenton", "AMenton@AGênes"}, "AMenton@AGênes"},
        {"C1a1ab", V{"ANice", "AMenton", "AMenton"}, "ANice"},
        {"c1a1ab", V{"ANice", "AMenton", "AMenton"}, ""},
        {"C1A", V{"", "AMenton"}, "AMenton"},
        {"C1A", V{"ANice"}, ""},
        {"C1A", V{}, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(Senyal_Carriles_Elegidos(c.elegidos, c.senyales), c.senyal) << c.elegidos;
}

TEST(SenyalArco, TheLanesOfATurnAreThoseMarkedNearestItsAngle) {
    const struct {
        const char* carriles;
        double giro;
        const char* elegidos;
    } casos[] = {
        {"c1a1ab", -90, "C1a1ab"},
        {"c1a1ab", 85, "c1a1AB"},
        {"c1a1ab", 5, "c1A1AB"},
        {"c1a1ab", -30, "c1A1AB"},
        {"e1a1d", -50, "E1a1d"},
        {"fc1a", -175, "FC1a"},
        {"fc1a", 170, "FC1a"},
        {"h1a1g", 140, "h1a1G"},
        {"a", 90, "A"},
        {"x1y", 0, "x1y"},
        {"", 0, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Elige_Carriles(c.carriles, c.giro), c.elegidos) << c.carriles << " " << c.giro;
}

}  // namespace
