// The list of relief maps: which grid answers at a point, altitude ranges, the finest cell, the
// terrain under a view ray, the cell-size order, and altitudes asked from several threads while the
// lists are refilled.
#include <atomic>
#include <thread>

#include "elements/campos/val_campo.h"
#include "geodesy/datums.h"
#include "geodesy/rect_coord.h"
#include "maps/relieve/relieve.h"
#include "maps/relieve/relieves.h"
#include "maps/relieve/tests/prueba_relieve.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"

using namespace prueba_relieve;

namespace {

constexpr double kX = 420000, kY = 4600000;  // a point all the grids below cover

// A flat relief map of the height, cells of the size, its upper-left sample at (x0, y0); columns
// and rows enough to reach past (kX, kY) by margen metres. Full open, or header only.
TRelieve* Relieve_Plano(const std::string& dir, const std::string& nombre, double celda, int altura, double x0,
                        double y0, int columnas, int filas, bool completo = true,
                        const std::function<int(int, int)>& f = nullptr) {
    const std::string fichero = dir + "/" + nombre + ".cdem";
    // Without f the grid is flat at altura; with f, altura is ignored. A write that fails reports
    // its own failure and returns only from Escribe_Cdem, so the read below still runs.
    Escribe_Cdem(fichero, Rejilla(columnas, filas, celda, x0, y0, f ? f : [altura](int, int) { return altura; }));
    auto* r = new TRelieve(nullptr);
    DString error;
    // The fourth argument asks for the header alone, hence the negation of completo. ASSERT macros
    // can't be used in a function that returns a value, so a failed read is reported with
    // ADD_FAILURE, the map is deleted and the caller gets nullptr.
    if (!r->LeeEx(TStringNomFitx(fichero.c_str()), error, nullptr, !completo, "/nofilter")) {
        ADD_FAILURE() << error.c_str();
        delete r;
        return nullptr;
    }
    // The caller owns the map until it hands it to a list with Anyade_Relieve; a caller that keeps
    // it holds it in a unique_ptr.
    return r;
}

}  // namespace

// Each case fills a list of its own and asks for the altitude at the same point p. The flat
// heights name the grid that answered: 900 for the 90 m grid, 300 for the 30 m one, and -9999, the
// default passed to Altura, when none did.
TEST_F(Relieve, TheFinestCoveringGridAnswers) {
    const std::string dir = Carpeta("elige");
    const TPuntoCoord p = Coord(kX, kY);
    struct Caso {
        const char* que;
        std::function<void(TRelieves&)> carga;
        float esperado;
    } casos[] = {
        {"no relief map", [](TRelieves&) {}, -9999.0f},
        {"one map that does not cover the point",
         [&](TRelieves& l) { l.Anyade_Relieve(Relieve_Plano(dir, "lejos", 30, 300, kX + 5000, kY, 10, 10)); },
         -9999.0f},
        {"30 m beats 90 m",
         [&](TRelieves& l) {
             // The coarse grid goes in first, so an answer of 300 can't come from insertion order.
             // Both grids have p on their middle sample: 900 / 90 and 300 / 30 are each 10 cells
             // in from the corner, of 21 samples.
             l.Anyade_Relieve(Relieve_Plano(dir, "g90", 90, 900, kX - 900, kY + 900, 21, 21));
             l.Anyade_Relieve(Relieve_Plano(dir, "g30", 30, 300, kX - 300, kY + 300, 21, 21));
         },
         300.0f},
        {"30 m within one cell of its border still beats 90 m",
         [&](TRelieves& l) {
             l.Anyade_Relieve(Relieve_Plano(dir, "g90", 90, 900, kX - 900, kY + 900, 21, 21));
             // The first column of samples lies 20 m east of p, so p is outside the samples'
             // centres by two thirds of a 30 m cell, and 5 m beyond the outer edge of the first
             // cell, which reaches 15 m out.
             l.Anyade_Relieve(Relieve_Plano(dir, "borde", 30, 300, kX + 20, kY + 300, 21, 21));
         },
         300.0f},
        {"the finer grid without data there gives way",
         [&](TRelieves& l) {
             l.Anyade_Relieve(Relieve_Plano(dir, "g90", 90, 900, kX - 900, kY + 900, 21, 21));
             // p falls on sample (10, 10), and the hole covers columns and rows 9 to 11, so the
             // samples next to it on every side have no data either and interpolation finds no
             // valid neighbour to use.
             l.Anyade_Relieve(Relieve_Plano(dir, "hueco", 30, 300, kX - 300, kY + 300, 21, 21, true,
                                            [](int x, int y) { return x >= 9 && x <= 11 && y >= 9 && y <= 11 ? -9999 : 300; }));
         },
         900.0f},
    };
    for (const Caso& c : casos) {
        TRelieves l(nullptr);
        c.carga(l);
        EXPECT_FLOAT_EQ(l.Altura(p, false, -9999.0f), c.esperado) << c.que;
    }
}

// The maps go in unsorted, as 60, 10, 90 and 30 m, and are opened by header only: the order needs
// the cell size and no samples.
TEST_F(Relieve, TheOwnListStaysSortedByCellSize) {
    const std::string dir = Carpeta("orden");
    TRelieves l(nullptr);
    for (double celda : {60.0, 10.0, 90.0, 30.0})
        l.Anyade_Relieve(Relieve_Plano(dir, "c" + std::to_string(int(celda)), celda, 1, kX, kY, 4, 4, false));
    ASSERT_EQ(l.Num_Relieves(), 4);
    float antes = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast is unchecked; it holds because this list was filled with TRelieve objects only.
        // Starting from 0 and comparing strictly also rejects a zero size or two equal ones.
        const float c = static_cast<TRelieve*>(l.GetRelieve(i))->Celda_Metros();
        EXPECT_GT(c, antes) << i;
        antes = c;
    }
    EXPECT_NEAR(l.Tamanyo_Celda_Minimo(), 10.0f, 0.2f);
    TRelieves vacia(nullptr);
    // An empty list has no smallest cell and answers -1, which no real size can be.
    EXPECT_EQ(vacia.Tamanyo_Celda_Minimo(), -1.0f);
}

TEST_F(Relieve, RangesSkipMapsThatGiveNone) {
    const std::string dir = Carpeta("rango");
    TRelieves l(nullptr);
    // A header-only map has no samples to give a range; the second map's range comes unchanged.
    l.Anyade_Relieve(Relieve_Plano(dir, "cabecera", 10, 5, kX - 100, kY + 100, 21, 21, false));
    // Samples grow by 1 a column and 10 a row, so each extreme of the range points to one corner
    // of the rectangle.
    l.Anyade_Relieve(Relieve_Plano(dir, "datos", 30, 0, kX - 300, kY + 300, 21, 21, true,
                                   [](int x, int y) { return 100 + x + 10 * y; }));
    TRectCoord r;
    r.Set_Esquinas(Coord(kX - 250, kY + 250), Coord(kX + 250, kY - 250));
    float lo = 0, hi = 0;
    ASSERT_TRUE(l.Rango_Alturas(r, lo, hi));
    // The rectangle's corners fall 50 m inside the grid's, at column and row 1.67 and 18.33. The
    // outward samples are (1, 1) = 111 and (19, 19) = 309; the tolerance of 11 is one column plus
    // one row.
    EXPECT_NEAR(lo, 100 + 1 + 10, 11);
    EXPECT_NEAR(hi, 100 + 19 + 190, 11);
    EXPECT_LT(lo, hi);
    TRelieves vacia(nullptr);
    EXPECT_FALSE(vacia.Rango_Alturas(r, lo, hi));
}

TEST_F(Relieve, AViewRayMeetsTheTerrain) {
    const std::string dir = Carpeta("rayo");
    TRelieves l(nullptr);
    // 201 samples of 30 m centred on (kX, kY) reach 3000 m each way, well past the expected hit.
    l.Anyade_Relieve(Relieve_Plano(dir, "llano", 30, 300, kX - 3000, kY + 3000, 201, 201));
    TPuntoCoord c;
    // From 2000 m down at 45 degrees: the terrain 1700 m further along the ground.
    ASSERT_TRUE(l.Corta_Terreno(vector3D(kX - 1000, kY, 2000), vector3D(kX, kY, 1000), UTM31(), c));
    vector2D q;
    ASSERT_TRUE(UTM31().Coord_a_Proy(c, q));
    EXPECT_NEAR(q.x, kX - 1000 + 1700, 40);
    EXPECT_NEAR(c.altura, 300, 1);
    // A ray that starts below the terrain answers its start.
    ASSERT_TRUE(l.Corta_Terreno(vector3D(kX, kY, 100), vector3D(kX + 10, kY, 100), UTM31(), c));
    ASSERT_TRUE(UTM31().Coord_a_Proy(c, q));
    // Not exact, because a coordinate is held in truncated 32-bit words, which can shift it by up
    // to about 2 cm.
    EXPECT_NEAR(q.x, kX, 0.02);
    // Upwards: nothing before the ceiling.
    EXPECT_FALSE(l.Corta_Terreno(vector3D(kX, kY, 2000), vector3D(kX, kY, 2100), UTM31(), c));
    EXPECT_FALSE(l.Corta_Terreno(vector3D(kX, kY, 2000), vector3D(kX, kY, 2000), UTM31(), c)) << "no direction";
}

// Four readers ask for altitudes while this thread empties, refills and combines the list of layer
// maps 300 times. The own map stays in throughout, so a reader may see 300 or the layer's 100; any
// other value, -9999 included, means it caught the lists half changed.
TEST_F(Relieve, AltitudesFromFourThreadsWhileTheListsAreRefilled) {
    const std::string dir = Carpeta("hilos");
    TRelieves l(nullptr);
    l.Anyade_Relieve(Relieve_Plano(dir, "propio", 30, 300, kX - 300, kY + 300, 21, 21));
    // The test keeps ownership of this map, and the list only borrows it through Anyade_De_Mapa.
    std::unique_ptr<TRelieve> de_mapa(Relieve_Plano(dir, "capa", 10, 100, kX - 100, kY + 100, 21, 21));
    std::atomic<bool> fin{false};
    std::atomic<int> malas{0};
    std::vector<std::thread> hilos;
    for (int t = 0; t < 4; ++t)
        hilos.emplace_back([&] {
            const TPuntoCoord p = Coord(kX, kY);
            while (!fin.load()) {
                const float h = l.Altura(p, true, -9999.0f);
                if (h != 300.0f && h != 100.0f) ++malas;
            }
        });
    for (int i = 0; i < 300; ++i) {
        l.Vacia_De_Mapas();
        l.Anyade_De_Mapa(de_mapa.get());
        l.Combina();
    }
    fin = true;
    for (std::thread& h : hilos) h.join();
    EXPECT_EQ(malas.load(), 0);
    // de_mapa is declared after l and so destroyed before it; the borrowed pointer is taken out of
    // the list while the map still exists.
    l.Vacia_De_Mapas();
}

TEST_F(Relieve, AReliefMapAnswersAltitudesHintsAndItsModel) {
    const std::string dir = Carpeta("relieve");
    std::unique_ptr<TRelieve> r(Relieve_Plano(dir, "r", 30, 420, kX - 300, kY + 300, 21, 21));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Tipo_Obj(), kTipoElementoRelieve);
    EXPECT_FLOAT_EQ(r->Altura(Coord(kX, kY), -1), 420.0f);
    DString hint;
    TPuntoCoord p = Coord(kX, kY);
    r->Hint_Elemento(hint, 0, &p, 0);
    // Only the start of the hint is compared, so text may follow the number.
    EXPECT_EQ(std::string(hint.c_str()).rfind("420", 0), 0u) << hint.c_str();
    TPuntoCoord lejos = Coord(kX + 90000, kY);
    // The same string, still holding the first hint, is passed again: outside the grid the call
    // must clear it, not leave the old altitude.
    r->Hint_Elemento(hint, 0, &lejos, 0);
    EXPECT_TRUE(hint.IsEmpty());
    TModeloRelieve* m = r->Modelo_Relieve();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Hay_Datos());
    EXPECT_FLOAT_EQ(m->Altura(Coord(kX, kY), -1), 420.0f);
    EXPECT_EQ(r->Get_Relieve(), r.get());
    DString error;
    TRelieve x(nullptr);
    // Neither file was written. The error must name the file, and after both failures the object
    // must still be empty.
    EXPECT_FALSE(x.Lee(TStringNomFitx((dir + "/r.xyz").c_str()), error, nullptr));
    EXPECT_NE(std::string(error.c_str()).find("r.xyz"), std::string::npos);
    EXPECT_FALSE(x.Lee(TStringNomFitx((dir + "/r.3dr").c_str()), error, nullptr));
    EXPECT_TRUE(x.Es_Vacio());
}

namespace {

// The ids come in the order the object lists them, and the comparisons below check that order too.
std::vector<int> Ids(TElementoGPS& e) {
    TCampos c;
    e.Obten_Campos_Props(c);
    std::vector<int> v;
    for (int i = 0; i < c.Numero(); ++i) v.push_back(c[i].id);
    return v;
}

}  // namespace

TEST_F(Relieve, TheGridTheReliefMapAndTheListAnswerTheirFields) {
    const std::string dir = Carpeta("campos");
    // 25 columns by 21 rows, unequal so that swapped counts would show.
    std::unique_ptr<TRelieve> r(Relieve_Plano(dir, "r", 30, 420, kX - 300, kY + 300, 25, 21));
    ASSERT_TRUE(r);
    // Listing and answering are separate: 813, 814 and 815 are answered below without being listed
    // here, and 807 is listed but gets no answer from the map.
    EXPECT_EQ(Ids(*r), (std::vector<int>{1601, 1602, 812, 816, 1603, 1604, 807}));
    DString datum;
    ListaDatums().Get_Nombre(datum, r->Dem()->datum);
    struct Caso {
        int id;
        bool responde;
        std::string texto;
        double numero;
    } casos[] = {
        {1601, true, "r.cdem", 0},     {813, true, "25 x 21", 0}, {814, true, "16", 16},
        {815, true, "", 0},            {816, true, datum.c_str(), 0}, {1603, true, "21", 21},
        {1604, true, "25", 25},        {807, false, "", 0},       {999, false, "", 0},
    };
    TParamsRetValCampo p;
    p.SinConvertir = true;
    for (const Caso& c : casos) {
        TValCampo v;
        // The old text must be replaced even when the field is refused or its text is empty, as
        // with 815, 807 and 999.
        v.texto = "stale";
        EXPECT_EQ(r->Retorna_Val_Campo_Global2(c.id, v, p), c.responde) << c.id;
        EXPECT_EQ(std::string(v.texto.c_str()), c.texto) << c.id;
        // A numero of 0 in the table means that the value isn't checked.
        if (c.numero != 0) {
            EXPECT_EQ(v.valor, c.numero) << c.id;
        }
    }
    // With an empty name the comparison for 816 would pass without proving anything.
    EXPECT_FALSE(datum.IsEmpty());
    // The cell on the ground: 30 m by the projection's scale at the corner (UTM's 0.9996 or so).
    TValCampo celda;
    ASSERT_TRUE(r->Retorna_Val_Campo_Global2(1602, celda, p));
    double ancho = 0, alto = 0;
    ASSERT_EQ(std::sscanf(celda.texto.c_str(), "%lf x %lf", &ancho, &alto), 2) << celda.texto.c_str();
    EXPECT_NEAR(ancho, 30, 0.05);
    EXPECT_NEAR(alto, 30, 0.05);
    TValCampo unidad;
    ASSERT_TRUE(r->Retorna_Val_Campo_Global2(812, unidad, p));
    EXPECT_FALSE(unidad.texto.IsEmpty());
    int icono = 0;
    // Starts with a name, so that the empty one expected below can only come from GetIcon.
    TStringNomFitx f("x.png");
    EXPECT_EQ(r->GetIcon(icono, f), nullptr);
    EXPECT_EQ(icono, 1);
    EXPECT_TRUE(f.IsEmpty());

    // Without a grid only the file name is known.
    TRelieve vacio(nullptr);
    EXPECT_EQ(Ids(vacio), std::vector<int>{1601});
    TValCampo v;
    EXPECT_FALSE(vacio.Retorna_Val_Campo_Global2(1603, v, p));
    EXPECT_STREQ(v.texto.c_str(), "Internal Error");

    TRelieves l(nullptr);
    EXPECT_EQ(Ids(l), std::vector<int>{2001});
    TValCampo n;
    ASSERT_TRUE(l.Retorna_Val_Campo_Global2(2001, n, p));
    EXPECT_EQ(n.valor, 0);
    // The list owns the map from here on and r is null, so the map's own checks have to come
    // before this.
    l.Anyade_Relieve(r.release());
    ASSERT_TRUE(l.Retorna_Val_Campo_Global2(2001, n, p));
    EXPECT_EQ(n.valor, 1);
    EXPECT_STREQ(n.texto.c_str(), "1");
    // The list doesn't pass the question on: 1603 is refused although the map it holds answers it.
    EXPECT_FALSE(l.Retorna_Val_Campo_Global2(1603, n, p));
    icono = 0;
    EXPECT_EQ(l.GetIcon(icono, f), nullptr);
    EXPECT_EQ(icono, 1);
    TVectorComandas menu;
    EXPECT_TRUE(l.SetMenuPopup(menu, 0, 0));
    std::vector<int> comandas;
    for (int i = 0; i < menu.Numero(); ++i) comandas.push_back(menu[i]->comanda);
    EXPECT_EQ(comandas, (std::vector<int>{601, 602, 605, 151}));
}
