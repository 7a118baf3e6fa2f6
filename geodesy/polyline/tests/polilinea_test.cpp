// The polyline element: validation, names, editing, containment, stretches, end bearings, chaining,
// rings, the binary stream, and lengths held against GeographicLib's GeodSolve on the sphere.
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/files/fichero_kvx.h"
#include "geodesy/polyline/tests/prueba_polilinea.h"
#include "geodesy/rect_coord.h"
#include "viewer/view/alt_server.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string Fichero(const char* hoja) {
    std::system((std::string("mkdir -p ") + QUORV_TEST_OUT).c_str());
    return std::string(QUORV_TEST_OUT) + "/polilinea_" + std::to_string(::getpid()) + "_" + hoja;
}

// A straight line north along a meridian, a vertex every paso metres on the sphere.
std::vector<TPuntoCoord> Meridiano(int n, double paso, double lon = 2.0, double lat0 = 41.0) {
    std::vector<TPuntoCoord> v;
    for (int i = 0; i < n; ++i) v.push_back(Grados(lon, lat0 + i * paso / METROS_GRADO_ESFERA));
    return v;
}

}  // namespace

TEST_F(Polilinea, ValidaLooksAtTheFirstSixPoints) {
    struct {
        int puntos;
        int vacio;  // index of an empty point, -1 none
        bool valida;
        const char* texto;
    } casos[] = {{2, -1, false, ""}, {10, 3, false, "Error in Coordinates"}, {10, 7, true, ""}, {3, -1, true, ""}};
    for (const auto& c : casos) {
        std::vector<TPuntoCoord> v = Meridiano(c.puntos, 100);
        if (c.vacio >= 0) v[static_cast<size_t>(c.vacio)].Vacia();
        TPolilineaCoords l;
        Pon_Puntos(l, v);
        DString error;
        EXPECT_EQ(l.Valida(error), c.valida) << c.puntos << " " << c.vacio;
        EXPECT_STREQ(error.c_str(), c.texto) << c.puntos << " " << c.vacio;
    }
}

TEST_F(Polilinea, NameHintAndRecords) {
    TPolilineaCoords l;
    EXPECT_EQ(l.Tipo_Obj(), TOG_Polilinea);
    l.nombre = "A|B| |C";
    DString n, h;
    l.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "A");
    l.Hint_Elemento(h, 0, nullptr, 0);
    EXPECT_STREQ(h.c_str(), "A\r\nB\r\nC");
    // A style altitude comes after a line break and two blanks.
    EXPECT_EQ(l.Estilo_Propio(), nullptr);
    l.Get_Estilo()->Altitud = 120.0f;
    l.Hint_Elemento(h, 0, nullptr, 0);
    EXPECT_EQ(std::string(h.c_str()).rfind("A\r\nB\r\nC\r\n  120 ", 0), 0u) << h.c_str();
    // A new style has its defaults; a copy shares the icon.
    TEstiloPolilinea defecto;
    EXPECT_EQ(l.Get_Estilo()->Color_Linea.Palabra(), 0xFFFFFFFFu);
    EXPECT_EQ(defecto.Estilo_Relleno, -1);
    EXPECT_EQ(defecto.Escala_Limite, 0.0f);
    TDibIG* icono = reinterpret_cast<TDibIG*>(&defecto);
    l.Get_Estilo()->Icono = icono;
    l.Get_Etiqueta()->Tam_Metros = 7;
    l.Direccion = 1;
    TPolilineaCoords copia;
    Pon_Puntos(l, Meridiano(4, 10));
    copia.Copia_De(l);
    EXPECT_EQ(copia.Num_Puntos(), 4);
    ASSERT_NE(copia.Estilo_Propio(), nullptr);
    EXPECT_NE(copia.Estilo_Propio(), l.Estilo_Propio());
    EXPECT_EQ(copia.Estilo_Propio()->Icono, icono);
    EXPECT_EQ(copia.Estilo_Propio()->Altitud, 120.0f);
    EXPECT_EQ(copia.Etiqueta_Propia()->Tam_Metros, 7);
    EXPECT_EQ(copia.Direccion, 1);
    EXPECT_STREQ(copia.nombre.d_str().c_str(), "A|B| |C");
    // A stretch copies the points between two indices.
    TPolilineaCoords tramo;
    tramo.Copia_Tramo(l, 1, 2);
    ASSERT_EQ(tramo.Num_Puntos(), 2);
    EXPECT_EQ(tramo.Punto(0), l.Punto(1));
}

TEST_F(Polilinea, AppendSkipsTheJunctionPrependKeepsIt) {
    const std::vector<TPuntoCoord> v = Meridiano(5, 100);
    TPolilineaCoords a, b;
    Pon_Puntos(a, {v[0], v[1], v[2]});
    Pon_Puntos(b, {v[2], v[3], v[4]});
    a.Anyade_Puntos(b);
    ASSERT_EQ(a.Num_Puntos(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Punto(i), v[static_cast<size_t>(i)]);
    EXPECT_NEAR(a.Longitud(), 400.0, 0.1);
    TPolilineaCoords c, d;
    Pon_Puntos(c, {v[2], v[3], v[4]});
    Pon_Puntos(d, {v[0], v[1], v[2]});
    c.Antepone_Puntos(d);
    ASSERT_EQ(c.Num_Puntos(), 6);
    EXPECT_EQ(c.Punto(2), c.Punto(3));
    EXPECT_EQ(c.Punto(0), v[0]);
    // The bounds follow.
    EXPECT_EQ(c.Extremos().lat0, v[0].lat);
    EXPECT_EQ(c.Extremos().lat1, v[4].lat);
}

TEST_F(Polilinea, ReversingTwiceRestoresOrderAndDirection) {
    const std::vector<TPuntoCoord> v = Meridiano(4, 50);
    TPolilineaCoords l;
    Pon_Puntos(l, v);
    l.Direccion = 1;
    ASSERT_TRUE(l.Proyecta(id_utm_, false));
    l.Invierte();
    EXPECT_EQ(l.Punto(0), v[3]);
    EXPECT_EQ(l.Direccion, -1);
    EXPECT_EQ(l.Id_Cache(), 0);
    l.Invierte();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l.Punto(i), v[static_cast<size_t>(i)]);
    EXPECT_EQ(l.Direccion, 1);
}

TEST_F(Polilinea, ContainsInsideOutsideAndTheHoleOfTwoRings) {
    const std::vector<TPuntoCoord> exterior = {Grados(2, 41), Grados(3, 41), Grados(3, 42), Grados(2, 42), Grados(2, 41)};
    const std::vector<TPuntoCoord> hueco = {Grados(2.4, 41.4), Grados(2.6, 41.4), Grados(2.6, 41.6), Grados(2.4, 41.6),
                                            Grados(2.4, 41.4)};
    TPolilineaCoords cuadrado, anillos, abierto;
    Pon_Puntos(cuadrado, exterior);
    std::vector<TPuntoCoord> dos = exterior;
    dos.insert(dos.end(), hueco.begin(), hueco.end());
    Pon_Puntos(anillos, dos);
    // Without the closing point the last edge is added.
    Pon_Puntos(abierto, {exterior[0], exterior[1], exterior[2], exterior[3]});
    struct {
        TPolilineaCoords* l;
        double lon, lat;
        bool dentro;
    } casos[] = {{&cuadrado, 2.0, 41.5, false},  {&cuadrado, 2.5, 41.5, true},  {&cuadrado, 3.5, 41.5, false},
                 {&abierto, 2.5, 41.5, true},    {&abierto, 2.5, 42.0, false},  {&anillos, 2.5, 41.5, false},
                 {&anillos, 2.2, 41.5, true},    {&anillos, 2.5, 41.7, true}};
    for (const auto& c : casos) EXPECT_EQ(c.l->Contiene(Grados(c.lon, c.lat)), c.dentro) << c.lon << " " << c.lat;
}

TEST_F(Polilinea, ExtractAStretchOfVertices) {
    // A kilometre in one segment holds no vertex between 100 and 200 m.
    TPolilineaCoords largo, fuera;
    Pon_Puntos(largo, Meridiano(2, 1000));
    largo.Extrae_Tramo(fuera, 100, 200);
    EXPECT_EQ(fuera.Num_Puntos(), 0);
    // A vertex every 50 m: the vertices at 100, 150 and 200 m, no interpolated ends.
    TPolilineaCoords denso, tramo;
    Pon_Puntos(denso, Meridiano(21, 50));
    denso.Extrae_Tramo(tramo, 100, 200);
    ASSERT_EQ(tramo.Num_Puntos(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tramo.Punto(i), denso.Punto(2 + i));
    // Ends between vertices are interpolated on their segments (in single precision on the
    // coordinate words: some tens of words off).
    TPolilineaCoords medio;
    denso.Extrae_Tramo(medio, 125, 225);
    ASSERT_EQ(medio.Num_Puntos(), 4);
    EXPECT_NEAR(TPuntoCoord::Distancia(denso.Punto(0), medio.Punto(0), 1), 125, 0.5);
    EXPECT_EQ(medio.Punto(1), denso.Punto(3));
    EXPECT_NEAR(TPuntoCoord::Distancia(denso.Punto(0), medio.Punto(3), 1), 225, 0.5);
    // Off the middle of their segments the ends lie at their own distances, not mirrored.
    TPolilineaCoords corto;
    denso.Extrae_Tramo(corto, 110, 160);
    ASSERT_EQ(corto.Num_Puntos(), 3);
    EXPECT_NEAR(TPuntoCoord::Distancia(denso.Punto(0), corto.Punto(0), 1), 110, 0.5);
    EXPECT_NEAR(TPuntoCoord::Distancia(denso.Punto(0), corto.Punto(2), 1), 160, 0.5);
}

TEST_F(Polilinea, EndBearings) {
    // 10 m north, 15 m east, then 20 m north.
    TPolilineaCoords l;
    Pon_Puntos(l, {Metros(430000, 4540000), Metros(430000, 4540010), Metros(430015, 4540010), Metros(430015, 4540030)});
    struct {
        bool final;
        float largo;
        double rumbo;
    } casos[] = {{false, -1, 0.0}, {false, 15, M_PI / 2}, {false, 5, 0.0}, {true, 5, 0.0}, {true, 22, 0.6435}};
    for (const auto& c : casos) {
        const double r = l.Rumbo_Extremo(c.final, c.largo);
        EXPECT_NEAR(std::remainder(r - c.rumbo, 2 * M_PI), 0, 0.05) << c.final << " " << c.largo;
    }
    // Below half a metre from the end there is no bearing.
    TPolilineaCoords corto;
    Pon_Puntos(corto, {Metros(430000, 4540000), Metros(430000, 4540000.2), Metros(430000.3, 4540000.2)});
    EXPECT_EQ(corto.Rumbo_Extremo(true, -1), 0.0f);
    TPolilineaCoords uno;
    EXPECT_EQ(uno.Rumbo_Extremo(false, -1), 0.0f);
}

TEST_F(Polilinea, ChainsThreeShuffledPieces) {
    const std::vector<TPuntoCoord> v = Meridiano(10, 100);
    // The target is the middle piece; the others come reversed and in the wrong order.
    VectorP<TPolilineaCoords> piezas;
    auto pieza = [&](std::vector<TPuntoCoord> p) {
        TPolilineaCoords* l = new TPolilineaCoords();
        Pon_Puntos(*l, p);
        piezas.Inserta(l);
    };
    pieza({v[3], v[4], v[5], v[6]});
    pieza({v[9], v[8], v[7], v[6]});
    pieza({v[3], v[2], v[1], v[0]});
    Encadena_Polilineas(piezas);
    const TPolilineaCoords& r = piezas[0];
    // Appending drops the joint point, putting before keeps it.
    ASSERT_EQ(r.Num_Puntos(), 11);
    std::vector<TPuntoCoord> linea;
    for (int i = 0; i < r.Num_Puntos(); ++i)
        if (linea.empty() || linea.back() != r.Punto(i)) linea.push_back(r.Punto(i));
    EXPECT_EQ(r.Punto(3), r.Punto(4));
    ASSERT_EQ(linea.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(linea[i], v[i]) << i;
}

TEST_F(Polilinea, AreasFindTheirRingsOnAChange) {
    const std::vector<TPuntoCoord> q = Meridiano(9, 100);
    // Point 4 repeats point 0 and point 8 repeats point 5.
    std::vector<TPuntoCoord> dos = {q[0], q[1], Grados(2.01, 41.0), q[3], q[0], q[5], q[6], Grados(2.02, 41.0), q[5]};
    TPolilineaCoords a;
    a.Tipo_Polilinea = POLI_AREA;
    Pon_Puntos(a, dos);
    a.TeModifique(nullptr);
    ASSERT_NE(a.Partes(), nullptr);
    EXPECT_EQ(a.Partes()->Tamanyos, (std::vector<int32_t>{5, 4}));
    TPolilineaCoords b;
    b.Tipo_Polilinea = POLI_AREA;
    Pon_Puntos(b, {q[0], q[1], Grados(2.01, 41.0), q[3], q[0]});
    b.TeModifique(nullptr);
    EXPECT_EQ(b.Partes(), nullptr);
    // An automatic list takes the rest of the points in a last part.
    TPolilineaCoords c;
    Pon_Puntos(c, q);
    c.Set_Partes({3, 2}, true);
    c.TeModifique(nullptr);
    EXPECT_EQ(c.Partes()->Tamanyos, (std::vector<int32_t>{3, 2, 4}));
}

TEST_F(Polilinea, BinaryStreamRoundTripsByteForByte) {
    // The stream adds nothing of its own to the point forms: what is read and written again is,
    // byte for byte, the point writer's own output for the points the point reader gives (a point
    // form itself moves a position by at most a word on each reading).
    struct {
        bool geografico;
        uint8_t modo;
        uint32_t version;
        int64_t bytes_punto;
    } casos[] = {{true, 0, 0, 24}, {false, 0, 0, 22}, {true, 2, 21, 28}, {false, 2, 21, 26}, {false, 2, 20, 22}};
    for (const auto& c : casos) {
        TPolilineaCoords l;
        Pon_Puntos(l, {Grados(2.1, 41.2, 10.5f), Grados(-2.2, -41.3, -3.25f), Grados(2.3, 41.1, 0)});
        l.Tipo_Polilinea = POLI_CERRADA;
        l.Modo_Stream = c.modo;
        const std::string a = Fichero("a.bin"), b = Fichero("b.bin"), p = Fichero("p.bin");
        auto escribe = [&](const std::string& ruta, auto&& cuerpo) {
            TFicheroKVX f;
            ASSERT_TRUE(f.Abre(ruta.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
            f.Version = c.version;
            cuerpo(f);
            f.Cierra();
        };
        escribe(a, [&](TFicheroKVX& f) { ASSERT_TRUE(l.Guarda_Binario(f, c.geografico)); });
        EXPECT_EQ(static_cast<int64_t>(Bytes(a).size()), 8 + 3 * c.bytes_punto);
        TPolilineaCoords leida;
        leida.Modo_Stream = c.modo;
        std::vector<TPuntoCoord> puntos;
        {
            TFicheroKVX f;
            ASSERT_TRUE(f.Abre(a.c_str(), ABRE_LECTURA | ABRE_BINARIO));
            f.Version = c.version;
            ASSERT_TRUE(leida.Lee_Binario(f, c.geografico));
            // The same bytes through the point reader alone.
            ASSERT_TRUE(f.Posicionate(8));
            for (int i = 0; i < 3; ++i) {
                TPuntoCoord q;
                TPuntoCoord::Lee_Binario(q, f, c.geografico);
                puntos.push_back(q);
                if (c.bytes_punto - (c.geografico ? 24 : 22) == 4) {
                    int32_t cero = -1;
                    f >> cero;
                    EXPECT_EQ(cero, 0);
                }
            }
        }
        EXPECT_EQ(leida.Tipo_Polilinea, POLI_CERRADA);
        ASSERT_EQ(leida.Num_Puntos(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(leida.Punto(i), puntos[static_cast<size_t>(i)]);
            EXPECT_LE(std::abs(leida.Punto(i).lon - l.Punto(i).lon), 1);
            EXPECT_LE(std::abs(leida.Punto(i).lat - l.Punto(i).lat), 1);
        }
        escribe(b, [&](TFicheroKVX& f) { ASSERT_TRUE(leida.Guarda_Binario(f, c.geografico)); });
        escribe(p, [&](TFicheroKVX& f) {
            f << int32_t{POLI_CERRADA} << int32_t{3};
            for (const TPuntoCoord& q : puntos) {
                TPuntoCoord::Guarda_Binario(q, f, c.geografico);
                if (c.bytes_punto - (c.geografico ? 24 : 22) == 4) f << int32_t{0};
            }
        });
        EXPECT_EQ(Bytes(b), Bytes(p)) << c.geografico << " " << int(c.modo);
        std::remove(a.c_str());
        std::remove(b.c_str());
        std::remove(p.c_str());
    }
}

TEST_F(Polilinea, ShortOrOversizedStreamsAreRefused) {
    struct {
        int32_t cuenta;
        int puntos_escritos;
    } casos[] = {{3, 2}, {-1, 0}, {0x7fffffff, 1}};
    for (const auto& c : casos) {
        const std::string a = Fichero("corto.bin");
        {
            TFicheroKVX f;
            ASSERT_TRUE(f.Abre(a.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
            f << int32_t{0} << c.cuenta;
            for (int i = 0; i < c.puntos_escritos; ++i) TPuntoCoord::Guarda_Binario(Grados(2, 41), f, true);
            f.Cierra();
        }
        TPolilineaCoords l;
        Pon_Puntos(l, Meridiano(2, 10));
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(a.c_str(), ABRE_LECTURA | ABRE_BINARIO));
        EXPECT_FALSE(l.Lee_Binario(f, true)) << c.cuenta;
        EXPECT_EQ(l.Num_Puntos(), 2) << "the points stay as they were";
        f.Cierra();
        std::remove(a.c_str());
    }
}

TEST_F(Polilinea, LengthsAgreeWithGeodSolveOnTheSphere) {
    ASSERT_EQ(std::system("command -v GeodSolve > /dev/null 2>&1"), 0) << "GeodSolve is needed (scripts/install-deps)";
    // A zig-zag of long and short legs across latitudes, vertices 100 m or more apart.
    std::vector<TPuntoCoord> v = {Grados(2.0, 41.0), Grados(2.0013, 41.0004), Grados(2.5, 41.7), Grados(-3.2, 55.1),
                                  Grados(-3.2005, 55.1011), Grados(10.0, 60.0), Grados(12.0, -33.0), Grados(12.2, -33.4)};
    TPolilineaCoords l;
    Pon_Puntos(l, v);
    l.Calcula_Longitud();
    l.Calcula_Distancias(0);
    std::ostringstream entrada;
    entrada.precision(12);
    for (size_t i = 1; i < v.size(); ++i)
        entrada << v[i - 1].Lat_Grados() << " " << v[i - 1].Lon_Grados() << " " << v[i].Lat_Grados() << " "
                << v[i].Lon_Grados() << "\n";
    const std::string ent = Fichero("geod.txt");
    {
        std::ofstream f(ent);
        f << entrada.str();
    }
    FILE* p = ::popen(("GeodSolve -i -e 6371000 0 -p 6 < " + ent).c_str(), "r");
    ASSERT_NE(p, nullptr);
    double suma = 0, a1 = 0, a2 = 0, s = 0;
    int i = 0;
    while (std::fscanf(p, "%lf %lf %lf", &a1, &a2, &s) == 3) {
        ASSERT_GE(s, 100.0);
        suma += s;
        ++i;
        EXPECT_NEAR(l.Distancia_Entre(0, i), suma, suma * 1e-5) << i;
    }
    ::pclose(p);
    std::remove(ent.c_str());
    ASSERT_EQ(i, static_cast<int>(v.size()) - 1);
    EXPECT_NEAR(l.Longitud(), suma, suma * 1e-5);
    EXPECT_EQ(l.Distancia_Entre(0, 99), 0.0);
}

TEST_F(Polilinea, FractionsAndPointsAtADistance) {
    TPolilineaCoords l;
    Pon_Puntos(l, {Metros(430000, 4540000), Metros(430000, 4540100), Metros(430100, 4540100)});
    TPuntoCoord p;
    ASSERT_TRUE(l.Punto_a_Fraccion(0.25, p));
    EXPECT_NEAR(TPuntoCoord::Distancia(l.Punto(0), p, 1), 0.25 * l.Distancias()->operator[](2), 0.2);
    ASSERT_TRUE(l.Punto_a_Fraccion(0, p));
    EXPECT_EQ(p, l.Punto(0));
    float rumbo = 0;
    const double d1 = (*l.Distancias())[1];
    // At the middle of the first leg the heading is the leg's own; near its end it turns towards
    // the second leg, east.
    ASSERT_TRUE(l.Punto_Rumbo_a_Distancia(d1 * 0.5, p, rumbo, nullptr, nullptr));
    EXPECT_NEAR(std::remainder(rumbo, 2 * M_PI), 0, 0.02);
    ASSERT_TRUE(l.Punto_Rumbo_a_Distancia(d1 * 0.9, p, rumbo, nullptr, nullptr));
    EXPECT_NEAR(rumbo, 0.4 * M_PI / 2, 0.03);
    EXPECT_FALSE(l.Punto_Rumbo_a_Distancia(1e6, p, rumbo, nullptr, nullptr));
}

namespace {
// An elevation server that knows the heights of the points north of 41.0005 degrees only.
class TAlturasPrueba : public TAltServer {
  public:
    bool Imagen_Relieve_Area(TDibIG&, const TMatriz3&, int, int, int, int, int&, uint32_t&) override { return false; }
    bool Hay_Datos_Relieve() override { return true; }
    bool Rejilla_Alturas(int, const uint8_t*, int16_t*, const TMatriz3&, int, const vector2D&, const vector2D&, int,
                         uint32_t&) override {
        return false;
    }
    bool Altura_En(float& altura, const TPuntoCoord& c) override {
        ++consultas;
        if (c.Lat_Grados() < 41.0005) return false;
        altura = static_cast<float>((c.Lat_Grados() - 41.0) * 100000);
        return true;
    }
    bool Punto3D_Con_Altura(vector3D&, int) override { return false; }
    bool Pantalla_A_Coord(const TPointIG&, TPuntoCoord&) override { return false; }
    int consultas = 0;
};
}  // namespace

TEST_F(Polilinea, GroundHeightsFromTheElevationServer) {
    TAlturasPrueba alturas;
    struct {
        int inicial;
        double lat0;  // where the line starts
        int final;
    } casos[] = {{7, 41.001, 0}, {7, 41.0, 1}, {-1, 41.0, -1}};
    for (const auto& c : casos) {
        TPolilineaCoords l;
        Pon_Puntos(l, Meridiano(3, 50, 2.0, c.lat0));
        int estado = c.inicial;
        alturas.consultas = 0;
        l.ApoyaSuelo(alturas, &estado);
        EXPECT_EQ(alturas.consultas, 3);
        EXPECT_EQ(estado, c.final) << c.lat0;
        EXPECT_NEAR(l.Punto(2).altura, (l.Punto(2).Lat_Grados() - 41.0) * 100000, 0.01);
    }
    TPolilineaCoords sin_estado;
    Pon_Puntos(sin_estado, Meridiano(2, 50, 2.0, 41.001));
    sin_estado.ApoyaSuelo(alturas, nullptr);
    EXPECT_NEAR(sin_estado.Punto(0).altura, 100, 0.5);
}

TEST_F(Polilinea, JoiningBoundsAndMemory) {
    const std::vector<TPuntoCoord> v = Meridiano(8, 100);
    TPolilineaCoords a, b, lejos;
    Pon_Puntos(a, {v[0], v[1], v[2], v[3], v[4]});
    Pon_Puntos(b, {v[3], v[5], v[6]});
    Pon_Puntos(lejos, {Grados(20, 10), Grados(20.1, 10)});
    // The last n points give way to the other, whose bounds must touch.
    EXPECT_FALSE(a.Empalma(&lejos, 1));
    EXPECT_FALSE(a.Empalma(&b, 4));
    EXPECT_TRUE(a.Empalma(&b, 1));
    ASSERT_EQ(a.Num_Puntos(), 6);
    EXPECT_EQ(a.Punto(3), v[3]);
    EXPECT_EQ(a.Punto(5), v[6]);
    // The bounds grow a rectangle; an empty polyline grows nothing.
    TRectCoord r;
    EXPECT_TRUE(a.Incre_Extremos(r));
    EXPECT_TRUE(r.Contains(v[2]));
    TPolilineaCoords vacia;
    TRectCoord r2;
    EXPECT_FALSE(vacia.Incre_Extremos(r2));
    // 124 bytes and four per storage word: 3 a point, 2 a cached pair, 1 a distance.
    EXPECT_EQ(vacia.MemoriaUsada(), 124u);
    a.Proyecta(id_utm_, false);
    a.Calcula_Distancias(0);
    EXPECT_EQ(a.MemoriaUsada(), 124u + 4 * (6 * 3 + 6 * 2 + 6));
    // Emptying keeps the style and drops the points and the cache.
    a.Get_Estilo()->Ancho_Pluma = 4;
    a.Vacia();
    EXPECT_EQ(a.Num_Puntos(), 0);
    EXPECT_EQ(a.Id_Cache(), 0);
    EXPECT_EQ(a.Estilo_Propio()->Ancho_Pluma, 4);
}

// A projected rectangle grows by every point of the polylines it is given, through the element's
// own operation, and its geographic rectangle by their bounds.
TEST_F(Polilinea, UnRectanguloProyectadoCreceConLosPuntosDeSusPolilineas) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<std::pair<double, double>>> lineas;  // metres of zone 31
        bool resultado;
        double x_min, y_min, x_max, y_max;
    };
    const Caso casos[] = {
        {"one line", {{{431000, 4581000}, {433500, 4579000}, {432000, 4584000}}}, true, 431000, 4579000, 433500,
         4584000},
        {"two lines widen it",
         {{{431000, 4581000}, {433500, 4579000}}, {{429000, 4583000}, {430000, 4586000}}},
         true,
         429000,
         4579000,
         433500,
         4586000},
        {"an empty line grows nothing", {{}}, false, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TRectCoordProy r(&utm_);
        bool resultado = false;
        std::vector<TPuntoCoord> todos;
        for (const auto& linea : c.lineas) {
            TPolilineaCoords l;
            std::vector<TPuntoCoord> v;
            for (const auto& [x, y] : linea) v.push_back(Metros(x, y));
            if (!v.empty()) Pon_Puntos(l, v);
            todos.insert(todos.end(), v.begin(), v.end());
            TElementoGPS& e = l;
            resultado = e.Incre_Extremos2(r);
        }
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(r.proy_valido, c.resultado);
        EXPECT_EQ(r.geografico.valido != 0, c.resultado);
        if (!c.resultado) continue;
        EXPECT_NEAR(r.x_min, c.x_min, 0.05);
        EXPECT_NEAR(r.y_min, c.y_min, 0.05);
        EXPECT_NEAR(r.x_max, c.x_max, 0.05);
        EXPECT_NEAR(r.y_max, c.y_max, 0.05);
        for (const TPuntoCoord& p : todos) EXPECT_TRUE(r.geografico.Contains(p));
    }
    // Without a projection only the geographic rectangle grows.
    TRectCoordProy sin(nullptr);
    TPolilineaCoords l;
    Pon_Puntos(l, {Metros(431000, 4581000), Metros(432000, 4582000)});
    EXPECT_TRUE(l.Incre_Extremos2(sin));
    EXPECT_TRUE(sin.geografico.valido);
    EXPECT_FALSE(sin.proy_valido);
}
