// Glider polars: the parabola through exact points, the least-squares fit against numpy's polyfit,
// the file's first line skipped and an empty line ending it, sorting, the case-blind look-up in
// the program's "polars" folder, writing, and the shared default polar with the shipped file.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/files/nom_fitx.h"
#include "platform/files.h"
#include "tracks/polares.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

class Polar : public TracksPrueba {
  protected:
    void SetUp() override {
        TracksPrueba::SetUp();
        programa_ = plat::Carpeta_Programa();
        std::filesystem::create_directories(dir_ + "/polars");
        plat::Set_Carpeta_Programa(dir_.c_str());
    }
    void TearDown() override {
        Libera_Default_Polar();
        plat::Set_Carpeta_Programa(programa_.c_str());
        TracksPrueba::TearDown();
    }
    bool Lee(TPolar& p, const std::string& f) {
        DString error;
        return p.Lee(TStringNomFitx(f.c_str()), error, nullptr);
    }
    std::string programa_;
};

TEST_F(Polar, ThreePointsOfAParabolaGiveItBack) {
    const double A = 0.012, B = -0.21, C = 1.95;
    std::string t = "anything at all\r\n";
    // Out of order: sorted by speed before the fit.
    for (double x : {11.0, 7.0, 9.0}) {
        char l[96];
        std::snprintf(l, sizeof l, "Point=%.6f,%.6f,%d\r\n", x, (A * x + B) * x + C, x == 9.0 ? 1 : 0);
        t += l;
    }
    Escribe(Ruta("p.pol"), t);
    TPolar p;
    ASSERT_TRUE(Lee(p, Ruta("p.pol")));
    ASSERT_EQ(p.puntos.Num_Elem(), 3);
    EXPECT_EQ(p.puntos[0].velocidad, 7.0);
    EXPECT_EQ(p.puntos[2].velocidad, 11.0);
    EXPECT_EQ(p.puntos[1].flag, 1);
    auto* f = dynamic_cast<const TFormulaParabolica*>(p.Formula());
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->A, A, 1e-6);
    EXPECT_NEAR(f->B, B, 1e-5);
    EXPECT_NEAR(f->C, C, 1e-4);
    EXPECT_NEAR(p.velocidad_sink_min, -B / (2 * A), 1e-3);
    EXPECT_NEAR(p.sink_min, f->Evalua(-B / (2 * A)), 1e-9);
    EXPECT_NEAR(p.velocidad_planeo, std::sqrt(C / A), 1e-3);
    EXPECT_NEAR(p.planeo_max, p.velocidad_planeo / f->Evalua(p.velocidad_planeo), 1e-9);
    EXPECT_FALSE(p.Flag(bNuevo));
}

TEST_F(Polar, LeastSquaresMatchesPolyfit) {
    // Recorded from numpy:
    // python3 -c "import numpy; print(numpy.polyfit([25,30,35,40,45,50,55],
    //                                 [1.3,1.12,1.05,1.1,1.25,1.5,1.85], 2).tolist())"
    const double A = 0.0021190476190476185, B = -0.15088095238095334, C = 3.742857142857186;
    std::string t = "version=1\r\n";
    const double x[] = {25, 30, 35, 40, 45, 50, 55}, y[] = {1.3, 1.12, 1.05, 1.1, 1.25, 1.5, 1.85};
    for (int i = 0; i < 7; ++i) {
        char l[96];
        std::snprintf(l, sizeof l, "Point=%.6f,%.6f,0\r\n", x[i], y[i]);
        t += l;
    }
    // An empty line ends the points; what follows is lost. Other keys and short values are ignored.
    t += "Name=x\r\nPoint=60,2\r\n\r\nPoint=70.000000,9.000000,0\r\n";
    Escribe(Ruta("fit.pol"), t);
    TPolar p;
    ASSERT_TRUE(Lee(p, Ruta("fit.pol")));
    ASSERT_EQ(p.puntos.Num_Elem(), 7);
    auto* f = dynamic_cast<const TFormulaParabolica*>(p.Formula());
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->A, A, 1e-12);
    EXPECT_NEAR(f->B, B, 1e-10);
    EXPECT_NEAR(f->C, C, 1e-8);
    // The tangent through (-q, -p) of the parabola: from the origin it is the best glide speed.
    EXPECT_NEAR(f->Punto_Tangente(0, 0), std::sqrt(C / A), 1e-9);
    EXPECT_EQ(TFormulaCubica(1, 1).Evalua(0.00001), -100.0);
    EXPECT_EQ(TFormulaCubica(1, 2).Evalua(2), 9.0);

    // Fewer than three points: no formula, no derived values.
    Escribe(Ruta("dos.pol"), "version=1\r\nPoint=10,1,0\r\nPoint=12,1.2,0\r\n");
    TPolar d;
    ASSERT_TRUE(Lee(d, Ruta("dos.pol")));
    EXPECT_EQ(d.Formula(), nullptr);
    EXPECT_EQ(d.sink_min, -1.0);
}

TEST_F(Polar, FoundCaseBlindInThePolarsFolderAndWrittenBack) {
    Escribe(dir_ + "/polars/Wing_A.POL", "version=1\r\nPoint=8,1.2,0\r\nPoint=10,1.0,0\r\nPoint=12,1.3,1\r\n");
    TPolar p;
    DString error;
    EXPECT_TRUE(p.Lee(TStringNomFitx("wing_a.pol"), error, nullptr)) << error.c_str();
    EXPECT_EQ(p.puntos.Num_Elem(), 3);
    TPolar q;
    EXPECT_FALSE(q.Lee(TStringNomFitx("missing.pol"), error, nullptr));
    EXPECT_FALSE(error.IsEmpty());

    ASSERT_TRUE(p.GravateComo(TStringNomFitx(Ruta("out.pol").c_str()), error, nullptr, nullptr));
    EXPECT_EQ(Texto(Ruta("out.pol")),
              "version=1\r\nPoint=8.000000,1.200000,0\r\nPoint=10.000000,1.000000,0\r\nPoint=12.000000,1.300000,1\r\n");
    EXPECT_FALSE(p.Modificado());

    TPolar n;
    Escribe(dir_ + "/polars/polar1.pol", "x");
    n.Set_Default_New_Name();
    EXPECT_EQ(std::string(n.nombre.nom_total()), dir_ + "/polars/polar2.pol");
}

TEST_F(Polar, TheSharedDefaultPolar) {
    EXPECT_EQ(GetDefaultPolar(false), nullptr);
    // No file yet: nothing, and a later call tries again.
    EXPECT_EQ(GetDefaultPolar(true), nullptr);
    std::filesystem::copy(QUORV_DIST "/polars/sport2_paraglider.POL", dir_ + "/polars/sport2_paraglider.POL");
    TPolar* p = GetDefaultPolar(true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetDefaultPolar(false), p);
    EXPECT_GE(p->puntos.Num_Elem(), 3);
    ASSERT_NE(p->Formula(), nullptr);
    // A paraglider: minimum sink about 1 m/s near 9 to 10 m/s, glide between 7 and 10.
    EXPECT_NEAR(p->sink_min, 1.05, 0.1);
    EXPECT_GT(p->velocidad_sink_min, 8.0);
    EXPECT_LT(p->velocidad_sink_min, 11.0);
    EXPECT_GT(p->planeo_max, 7.0);
    EXPECT_LT(p->planeo_max, 10.0);
}

}  // namespace
