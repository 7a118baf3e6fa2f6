// The routing section read back: networks, failures, every format version and storage against
// the writer's graph, hand-built blocks made from the layout tables, and the road names.
#include <cstring>

#include "base/files/zip_utils.h"
#include "routing/network/tests/red_prueba.h"
#include "routing/network/tests/secciones_a_mano.h"

using namespace prueba_red;

namespace {

class RedMapaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Reinicia();
    }
};

// A damaged block's line may take any position: the fixed-point map stops at the world's edge,
// never overflows.
TEST(LineaFija, TheFixedPointMapSaturates) {
    const int32_t limite = int32_t(1) << 30;  // 180 degrees
    TLineaFija l;
    l.pendiente_fija = int64_t(1) << 21;  // slope 2
    l.origen_fijo = 5;
    EXPECT_EQ(l.Aplica(10), 25);
    EXPECT_EQ(l.Aplica(-10), -15);
    EXPECT_EQ(l.Aplica(int64_t(1) << 40), limite);
    EXPECT_EQ(l.Aplica(-(int64_t(1) << 40)), -limite);
    l.pendiente_fija = int64_t(1) << 50;
    EXPECT_EQ(l.Aplica(int64_t(1) << 40), limite);  // the product itself beyond 64 bits
    EXPECT_EQ(l.Aplica(-(int64_t(1) << 40)), -limite);
    l.pendiente_fija = -(int64_t(1) << 50);
    EXPECT_EQ(l.Aplica(int64_t(1) << 40), -limite);
}

TEST_F(RedMapaTest, AThreeNetworkSectionReadsTwoSkipsTheThirdAndEndsWhereTheWriterEnded) {
    TGrafoRed a = Grafo_12(), b = Grafo_12(), c = Grafo_12();
    a.tolerancia = 1e-6;  // its square lies below the floor
    b.tolerancia = 0.5;
    b.nodos.resize(5);
    for (auto& n : b.nodos)
        std::erase_if(n.arcos, [](const TArcoGrafo& x) { return x.destino >= 5 || x.enlace; });
    std::vector<uint8_t> bytes = Seccion({&a, &b, &c}, TOpcionesRed());
    const size_t fin = bytes.size();
    bytes.push_back(0x5A);  // what follows the section in a map file
    TSeccion s("tres.net", bytes);
    ASSERT_TRUE(s.ok) << s.error.c_str();
    EXPECT_EQ(s.fin, int64_t(fin));
    EXPECT_EQ(s.redes.num_redes, 3);
    EXPECT_EQ(s.Red(0).num_nodos, 13);
    EXPECT_EQ(s.Red(1).num_nodos, 5);
    EXPECT_EQ(s.redes.Subred(2), nullptr);
    EXPECT_DOUBLE_EQ(s.Red(0).tolerancia2, 9e-11);
    EXPECT_DOUBLE_EQ(s.Red(1).tolerancia2, 1e-05);
    EXPECT_TRUE(s.Red(0).detalle);
    EXPECT_FALSE(s.Red(1).detalle);
    EXPECT_EQ(s.Red(0).Red_Gruesa(), s.redes.Subred(1));
    EXPECT_EQ(s.redes.Red_Perfil(true), &s.Red(1));
    EXPECT_EQ(s.redes.Red_Perfil(false), &s.Red(0));
}

// Patches of a good one-network section and the text each failure leaves.
TEST_F(RedMapaTest, EachBrokenHeaderFailsWithItsText) {
    TGrafoRed g = Grafo_12();
    TOpcionesRed o;
    o.version = '9';
    const std::vector<uint8_t> bien = Seccion({&g}, o);
    // Offsets in the section: magic 0, version 4, count 8, version char 12, node count 13, data
    // size 17, blocks 21, spare 25, tolerance 26, spare 34, storage 38, link count 42, size 46.
    struct Caso {
        const char* nombre;
        size_t offset;
        std::vector<uint8_t> bytes;
        bool corta;  // cut the section there instead
    } casos[] = {
        {"magic", 0, {0x11}, false},
        {"section version 2", 4, {2}, false},
        {"no network", 8, {0}, false},
        {"version char above ';'", 12, {'<'}, false},
        {"link size 11", 46, {11}, false},
        {"no blocks", 21, {0, 0, 0, 0}, false},
        {"descriptors cut", 120, {}, true},
        {"blocks cut", bien.size() - 3, {}, true},
    };
    for (const Caso& c : casos) {
        std::vector<uint8_t> b = bien;
        if (c.corta) b.resize(c.offset);
        else std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + std::ptrdiff_t(c.offset));
        TSeccion s("rota.net", b);
        EXPECT_FALSE(s.ok) << c.nombre;
        EXPECT_STREQ(s.error.c_str(), kErrorRouting) << c.nombre;
    }
    // A version below '7' gives the maps' language text, never an empty one.
    std::vector<uint8_t> b = bien;
    b[12] = '6';
    TSeccion s("vieja.net", b);
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.error.IsEmpty());
}

TEST_F(RedMapaTest, AShortTmcRecordIsRefused) {
    TGrafoRed g = Grafo_12();
    TOpcionesRed o;
    o.version = '9';
    std::vector<uint8_t> b = Seccion({&g}, o);
    // The TMC record size follows the link records (one of 12 bytes) at 50 + 12 + 4.
    b[66] = 3;
    TSeccion s("tmc.net", b);
    EXPECT_FALSE(s.ok);
    EXPECT_STREQ(s.error.c_str(), kErrorRouting);
}

struct Forma {
    char version;
    bool bits, extension;
};

// The graph as the network gives it back: positions within one step of the block's grid, every
// arc field, names, links and TMC texts.
void Compara(TRedMapa& r, const TGrafoRed& g, const Forma& f) {
    ASSERT_EQ(r.num_nodos, int32_t(g.nodos.size()));
    const bool mitad = !f.bits || f.version < ';';
    for (int32_t i = 1; i < r.num_nodos; ++i) {
        SCOPED_TRACE(i);
        const TNodoGrafo& n = g.nodos[size_t(i)];
        TNodoRed nr;
        ASSERT_TRUE(r.Lee_Nodo(i, nr));
        ASSERT_EQ(nr.num, int(n.arcos.size()));
        int32_t x = 0, y = 0;
        ASSERT_TRUE(r.Punto_Nodo(i, x, y));
        // The position from the record read matches the one read afresh.
        int32_t rx = 0, ry = 0;
        ASSERT_TRUE(r.Punto_Nodo(nr, rx, ry));
        EXPECT_EQ(rx, x);
        EXPECT_EQ(ry, y);
        const int32_t b = r.Busca_Bloque(i);
        const TDescriptorBloque& d = r.Descriptores()[size_t(b)];
        const double pasos = f.extension ? 4193791.0 : 16381.0;
        const double k = 1073741824.0 / 180.0;
        const double paso_x = (d.caja[2] - d.caja[0]) * k / pasos, paso_y = (d.caja[3] - d.caja[1]) * k / pasos;
        // One step, plus the reader's own rounding of its 20-bit fixed-point slope.
        EXPECT_NEAR(x, n.lon * k, paso_x + 4);
        EXPECT_NEAR(y, n.lat * k, paso_y + 4);
        for (int a = 0; a < nr.num; ++a) {
            SCOPED_TRACE(a);
            const TArcoGrafo& ga = n.arcos[size_t(a)];
            const uint8_t* reg = nr.Registro(a);
            ASSERT_NE(reg, nullptr);
            EXPECT_EQ(Es_Enlace(nr.cabecera, a), ga.enlace);
            EXPECT_EQ(nr.Destino(a), ga.enlace ? 0 : ga.destino);
            EXPECT_EQ(Arco_Saliente(nr.cabecera, a), ga.pasable);
            EXPECT_EQ(Mascara_Giros(nr.cabecera, a), ga.giros);
            EXPECT_EQ(Velocidad_Registro(reg), mitad ? ga.velocidad / 2 * 2 : ga.velocidad);
            EXPECT_EQ(Clase_Registro(reg), ga.clase);
            EXPECT_EQ(Carretera_Registro(reg), ga.carretera);
            EXPECT_EQ(Longitud_Registro(reg), uint32_t(std::lround(ga.metros)));
            EXPECT_EQ(Nivel_Registro(reg), ga.nivel);
            EXPECT_EQ(Interno_Registro(reg), ga.interno);
            EXPECT_EQ((reg[6] & 4) != 0, ga.flag_a);
            EXPECT_EQ((reg[6] & 8) != 0, ga.flag_b);
            const char* nombre = r.Nombre_Arco(i, a);
            if (f.version >= '9') {
                EXPECT_STREQ(nombre ? nombre : "", ga.nombre.c_str());
            }
        }
    }
    int32_t red = 0, otro = 0;
    if (f.version >= '8') {
        ASSERT_TRUE(r.Busca_Enlace(12, red, otro));
        EXPECT_EQ(red, 3);
        EXPECT_EQ(otro, 44);
    }
    if (f.version >= '9') {
        // The arc of node 6 that names TMC location 1, found from the block at its position.
        DString texto;
        int32_t carretera = -1;
        for (const TArcoGrafo& a : g.nodos[6].arcos)
            if (a.tmc >= 0) carretera = a.carretera;
        EXPECT_TRUE(r.TMC_En_Punto(r.PuntoCoord_Nodo(6), carretera, texto));
        EXPECT_STREQ(texto.c_str(), "-101N00007");
    }
}

TEST_F(RedMapaTest, EveryVersionAndStorageReadsBackAsTheWritersGraph) {
    const Forma formas[] = {
        {'7', false, false}, {'8', false, true}, {'9', false, false}, {'9', false, true}, {':', false, true},
        {';', false, false}, {'9', true, false}, {':', true, true},   {';', true, true},  {';', true, false},
    };
    const TGrafoRed g = Grafo_12();
    for (const Forma& f : formas) {
        SCOPED_TRACE(std::string(1, f.version) + (f.bits ? " bits" : " zlib") + (f.extension ? " ext" : ""));
        TOpcionesRed o;
        o.version = f.version;
        o.bits = f.bits;
        o.extension = f.extension;
        o.nodos_bloque = 5;
        TSeccion s("forma.net", Seccion({&g}, o));
        ASSERT_TRUE(s.ok) << s.error.c_str();
        ASSERT_TRUE(s.Red().Set_Nombres(true) || f.version < '9');
        EXPECT_EQ(s.Red().Num_Bloques(), 3);
        Compara(s.Red(), g, f);
    }
}

TEST_F(RedMapaTest, AHandBuiltZlibBlockReadsAsTheLayoutSays) {
    TSeccion s("mano_zlib.net", Seccion_Zlib_A_Mano());
    ASSERT_TRUE(s.ok) << s.error.c_str();
    TRedMapa& r = s.Red();
    TNodoRed n1, n2;
    ASSERT_TRUE(r.Lee_Nodo(1, n1));
    ASSERT_TRUE(r.Lee_Nodo(2, n2));
    EXPECT_FALSE(Es_Compacto(n1.cabecera));
    EXPECT_EQ(n1.Destino(0), 2);
    EXPECT_TRUE(Arco_Saliente(n1.cabecera, 0));
    EXPECT_FALSE(Es_Enlace(n1.cabecera, 0));
    EXPECT_EQ(Mascara_Giros(n1.cabecera, 0), 0x0003);
    const uint8_t* r0 = n1.Registro(0);
    ASSERT_NE(r0, nullptr);
    EXPECT_EQ(Velocidad_Registro(r0), 10);
    EXPECT_EQ(Clase_Registro(r0), 3);
    EXPECT_NE(r0[6] & 4, 0);
    EXPECT_EQ(Carretera_Registro(r0), 0x123456);
    EXPECT_EQ(Longitud_Registro(r0), 524280u);
    EXPECT_EQ(Nivel_Registro(r0), 2);
    // A compact entry with offset -1 leads to the node just before.
    EXPECT_EQ(n2.Destino(0), 1);
    EXPECT_EQ(Velocidad_Registro(n2.Registro(0)), 4);
    EXPECT_EQ(Clase_Registro(n2.Registro(0)), 7);
    EXPECT_EQ(Mascara_Giros(n2.cabecera, 0), 0xFFFF);
    // q = 100 on the 14-bit line through (1, 7 degrees) and (16382, 8 degrees).
    int32_t x = 0, y = 0;
    ASSERT_TRUE(r.Punto_Nodo(1, x, y));
    const double k = 1073741824.0 / 180.0;
    EXPECT_NEAR(x, 7.0 * k + 99.0 * k / 16381.0, 2.0);
    EXPECT_NEAR(y, 43.0 * k + 199.0 * k / 16381.0, 2.0);
    DString texto;
    EXPECT_TRUE(r.TMC_En_Punto(r.PuntoCoord_Nodo(1), 0x123456, texto));
    EXPECT_STREQ(texto.c_str(), "+D01+12345");
    EXPECT_EQ(r.Arco_Entre(1, 2), 0x123456);
    EXPECT_EQ(r.Arco_Entre(2, 1), 7);
}

TEST_F(RedMapaTest, AHandBuiltBitPackedBlockReadsAsTheDecodingOrderSays) {
    for (char version : {':', ';'}) {
        SCOPED_TRACE(version);
        TSeccion s("mano_bits.net", Seccion_Bits_A_Mano(version));
        ASSERT_TRUE(s.ok) << s.error.c_str();
        TRedMapa& r = s.Red();
        TNodoRed n1, n2;
        ASSERT_TRUE(r.Lee_Nodo(1, n1));
        ASSERT_TRUE(r.Lee_Nodo(2, n2));
        ASSERT_EQ(n1.num, 2);
        EXPECT_EQ(n1.Destino(0), 2);
        EXPECT_TRUE(Arco_Saliente(n1.cabecera, 0));
        EXPECT_FALSE(Arco_Saliente(n1.cabecera, 1));
        EXPECT_TRUE(Es_Enlace(n1.cabecera, 1));
        EXPECT_EQ(Mascara_Giros(n1.cabecera, 0), 0xFFF3);
        EXPECT_EQ(Giro_Permitido(n1.cabecera, 1, 0), 0);
        EXPECT_EQ(Giro_Permitido(n1.cabecera, 0, 1), 3);
        EXPECT_EQ(Giro_Permitido(n1.cabecera, -1, 0), 3);
        EXPECT_EQ(n2.Destino(0), 1);
        const uint8_t* a = n1.Registro(0);
        EXPECT_EQ(Velocidad_Registro(a), version == ';' ? 7 : 6);
        EXPECT_EQ(Clase_Registro(a), 1);
        EXPECT_NE(a[6] & 4, 0);
        EXPECT_EQ(Carretera_Registro(a), 11);
        EXPECT_EQ(Longitud_Registro(a), 2000u);
        EXPECT_EQ(Nivel_Registro(a), 3);
        EXPECT_NE(n1.Registro(1)[6] & 8, 0);
        EXPECT_EQ(Interno_Registro(n2.Registro(0)), 3);
        // x 16381 and y 1 on the line through (1, min) and (16382, max).
        float x = 0, y = 0;
        ASSERT_TRUE(r.Coord_Nodo(1, x, y));
        EXPECT_NEAR(x, 7.0 + 16380.0 / 16381.0, 1e-5);
        EXPECT_NEAR(y, 43.0, 1e-5);
        EXPECT_EQ(r.Arcos_Utiles(n1), 1);
    }
}

TEST_F(RedMapaTest, ADamagedOrTooSmallBlockFailsItsLoadNotTheProcess) {
    // Damaged stored bytes: every read either answers from a sound block or throws the routing
    // error; nothing reads outside a buffer (the sanitizer runs check that).
    for (int forma = 0; forma < 2; ++forma) {
        const std::vector<uint8_t> bien = forma ? Seccion_Bits_A_Mano(';') : Seccion_Zlib_A_Mano();
        for (size_t dano = 1; dano < 24; ++dano) {
            std::vector<uint8_t> b = bien;
            for (size_t k = 0; k < dano; ++k) b[b.size() - 1 - k] ^= uint8_t(0x5A + 7 * k);
            TSeccion s("dano.net", b);
            ASSERT_TRUE(s.ok);
            for (int32_t i = 0; i < 3; ++i) {
                try {
                    TNodoRed n;
                    if (s.Red().Lee_Nodo(i, n))
                        for (int a = 0; a < n.num; ++a) {
                            n.Destino(a);
                            if (const uint8_t* r = n.Registro(a)) (void)Longitud_Registro(r);
                        }
                } catch (const TXErrorRouting&) {
                }
            }
        }
    }
    // U below what the decoded layout needs, and a packed node count other than the descriptor's.
    for (int caso = 0; caso < 2; ++caso) {
        std::vector<uint8_t> b = Seccion_Bits_A_Mano(';');
        // The descriptor follows the 50-byte header, the empty link list and the empty TMC table.
        const size_t d = 58;
        if (caso == 0) b[d + 24] = 20;
        else b[d + 20] = 3;  // last node 3: four nodes for a stream of three
        TSeccion s("pequeno.net", b);
        ASSERT_TRUE(s.ok) << caso;
        TNodoRed n;
        EXPECT_THROW(s.Red().Lee_Nodo(1, n), TXErrorRouting) << caso;
        EXPECT_FALSE(s.Red().Bloque_Cargado(0));
    }
}

TEST_F(RedMapaTest, TmcCodesPackAndPrintBack) {
    struct Caso {
        const char* texto;
        bool ok;
    } casos[] = {{"+D01+12345", true}, {"-101N00007", true}, {"+F99P65535", true},
                 {"*101N1", false},    {"+G01N1", false},     {"+101X1", false}, {"+101N65536", false}};
    for (const Caso& c : casos) {
        uint32_t v = 0;
        EXPECT_EQ(Codifica_TMC(c.texto, 16, v), c.ok) << c.texto;
        if (!c.ok) continue;
        DString t;
        Decodifica_TMC(v, t);
        EXPECT_STREQ(t.c_str(), c.texto);
        EXPECT_EQ((v >> 31) != 0, std::strlen(c.texto) < 11);
    }
}

TEST_F(RedMapaTest, ArcLengthsTakeTheSmallestExponent) {
    struct Caso {
        double metros;
        uint32_t leido;
        int exponente;
    } casos[] = {{0, 0, 0}, {65535, 65535, 0}, {65536, 65536, 1}, {131071, 131070, 1}, {524280, 524280, 3},
                 {9e6, 524280, 3}};
    for (const Caso& c : casos) {
        uint8_t r[8] = {0x1F, 1, 2, 3, 0, 0, 0xF0, 9};
        Set_Longitud_Arco(r, c.metros);
        EXPECT_EQ(Longitud_Registro(r), c.leido) << c.metros;
        EXPECT_EQ(r[6] & 3, c.exponente) << c.metros;
        EXPECT_EQ(r[6] & 0xFC, 0xF0);  // the other bits stay
    }
}

// Names switched on after a read without them come into the blocks already decoded, loaded or
// kept: none is decoded again, and each arc reads the name a network read with names gives.
TEST_F(RedMapaTest, NamesSwitchedOnComeIntoTheBlocksAlreadyDecoded) {
    TGrafoRed g = prueba_red::Grafo_12();
    for (TNodoGrafo& n : g.nodos)
        for (TArcoGrafo& a : n.arcos)
            if (!a.enlace) a.nombre = "Calle " + std::to_string(a.carretera);
    TOpcionesRed o;
    o.version = ';';
    o.bits = true;
    o.extension = true;
    o.nodos_bloque = 3;
    const std::vector<uint8_t> bytes = prueba_red::Seccion({&g}, o);
    prueba_red::TSeccion con("nombres_desde_el_principio.net", bytes);
    prueba_red::TSeccion s("nombres_despues.net", bytes);
    ASSERT_TRUE(con.ok && s.ok) << s.error.c_str();
    ASSERT_GT(s.Red().Num_Bloques(), 2);
    ASSERT_TRUE(con.Red().Set_Nombres(true));
    TRedMapa& r = s.Red();
    TNodoRed n;
    for (int32_t i = 1; i <= 12; ++i) ASSERT_TRUE(r.Lee_Nodo(i, n));
    // The first blocks kept after a release, the others still loaded.
    r.Libera_Bloques();
    ASSERT_FALSE(Cache_Bloques_Red::guardados.empty());
    for (int32_t i = 7; i <= 12; ++i) ASSERT_TRUE(r.Lee_Nodo(i, n));
    const int64_t decodificados = Cache_Bloques_Red::decodificados;
    ASSERT_TRUE(r.Set_Nombres(true));
    int nombrados = 0;
    for (int32_t i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(r.Lee_Nodo(i, n));
        TNodoRed m;
        ASSERT_TRUE(con.Red().Lee_Nodo(i, m));
        ASSERT_EQ(n.num, m.num);
        for (int a = 0; a < n.num; ++a) {
            const char* t = r.Nombre_Arco(i, a);
            const char* u = con.Red().Nombre_Arco(i, a);
            EXPECT_STREQ(t ? t : "", u ? u : "");
            if (t && *t) ++nombrados;
        }
    }
    EXPECT_GT(nombrados, 12);
    EXPECT_EQ(Cache_Bloques_Red::decodificados - decodificados, con.Red().Num_Bloques())
        << "only the network read with names from the start decodes its blocks here";
}

}  // namespace

namespace {

// Road names are read in the map's code page and handed on in the program's.
TEST(RedMapaNombres, RoadNamesComeInTheProgramsCodePage) {
    const int antes = GetCodepageGlobal();
    SetCodepageGlobal(65001);
    struct Caso {
        const char* nombre;
        int codepage;
        const char* guardado;
        const char* leido;
    } casos[] = {
        {"an accent in 1252", 1252, "Caf\xE9", "Caf\xC3\xA9"},
        {"0xAC in 1252 is an at sign", 1252,
         "a\xAC"
         "b",
         "a@b"},
        {"UTF-8 stays", 65001, "Caf\xC3\xA9", "Caf\xC3\xA9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TGrafoRed g = prueba_red::Grafo_12();
        for (TNodoGrafo& n : g.nodos)
            for (TArcoGrafo& a : n.arcos)
                if (!a.nombre.empty()) a.nombre = c.guardado;
        TOpcionesRed o;
        o.version = ';';
        o.bits = true;
        o.extension = true;
        prueba_red::TSeccion s("nombres.net", prueba_red::Seccion({&g}, o));
        ASSERT_TRUE(s.ok) << s.error.c_str();
        TRedMapa& r = s.Red();
        r.codepage = c.codepage;
        r.Set_Nombres(true);
        // Node 2's first arc is one of the named ones.
        TNodoRed n;
        ASSERT_TRUE(r.Lee_Nodo(2, n));
        bool visto = false;
        for (int a = 0; a < n.num; ++a)
            if (const char* t = r.Nombre_Arco(2, a); t && *t) {
                EXPECT_STREQ(t, c.leido);
                visto = true;
            }
        EXPECT_TRUE(visto);
    }
    SetCodepageGlobal(antes);
}

}  // namespace

namespace {

// The networks and their set are elements: a datum change and emptying reach both networks
// through the element base.
TEST(RedMapaElemento, TheSetForwardsDatumChangesAndEmptyingToBothNetworks) {
    TGrafoRed g = prueba_red::Grafo_12(), h = prueba_red::Grafo_12();
    TOpcionesRed o;
    prueba_red::TSeccion s("elemento.net", prueba_red::Seccion({&g, &h}, o));
    ASSERT_TRUE(s.ok) << s.error.c_str();
    TElementoGPS& e = s.redes;
    e.Cambia_Datums_Todo(0, 7);
    EXPECT_EQ(s.Red(0).Datum(), 7);
    EXPECT_EQ(s.Red(1).Datum(), 7);
    EXPECT_GT(e.MemoriaUsada(), 0u);
    e.Vacia();
    EXPECT_FALSE(s.Red(0).HayRed());
    EXPECT_FALSE(s.Red(1).HayRed());
}

}  // namespace
