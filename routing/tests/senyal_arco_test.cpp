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
    }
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
