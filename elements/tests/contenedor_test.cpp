// The attachment container: attachment lines, the binary and text streams, kinds from picture
// sizes, look-ups, proximity warnings and the GPX extensions, delayed ones included.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/fichero_stream_elemento.h"
#include "elements/model/vector_comandas.h"
#include "elements/tests/escritor_stream_prueba.h"
#include "elements/tests/prueba_elementos.h"
#include "graphics/tests/ficheros_prueba.h"

namespace {

using escritor_stream::Adjunto;
using escritor_stream::Stream_Binario;

std::vector<std::pair<int, std::string>> g_avisos;
void Anota_Aviso(int codigo, const char* texto, int) {
    g_avisos.emplace_back(codigo, texto);
}

class Contenedor : public CarpetaImagenes {
  protected:
    void SetUp() override {
        CarpetaImagenes::SetUp();
        Elementos_Inicia();
        SetServiciosIdioma(&idioma_);
        g_avisos.clear();
        Set_Aviso_Elementos(Anota_Aviso);
    }
    void TearDown() override {
        SetServiciosIdioma(nullptr);
        Elementos_Libera();
        CarpetaImagenes::TearDown();
    }
    // Reads a stream record over the bytes.
    bool Lee_Stream(TContenedor& c, const std::string& bytes, int version, int tipo,
                    DString* error = nullptr) {
        TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, bytes.data(), static_cast<int>(bytes.size()));
        TFicheroStreamElementoGPS s(f);
        s.tipo = tipo;
        s.version = version;
        const bool r = c.LeeStream(s);
        if (error) *error = s.error;
        return r;
    }
    static void Escribe_Texto(const std::string& ruta, const std::string& t) {
        Escribe(ruta, Bytes(t.begin(), t.end()));
    }
    TIdiomaPrueba idioma_;
};

TEST_F(Contenedor, AttachmentLinesRoundTrip) {
    struct Caso {
        const char* linea;
        const char* fichero;
        int tipo, atributo;
        const char* descripcion;
    };
    const Caso casos[] = {
        {"photo.jpg,0", "photo.jpg", 0, 0, ""},
        {" photo.jpg ", "photo.jpg", 0, 0, ""},
        {"photo.jpg,1,2,0,At the top", "photo.jpg", 2, 0, "At the top"},
        {"a.wav,1,1,3,one%2C two%0D%0Athree", "a.wav", 1, 3, "one, two\r\nthree"},
        {"b.png,0,7,1,ignored", "b.png", 0, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        TElemPrueba punto(2);
        TContenedor k(&punto);
        EXPECT_TRUE(k.Lee_Linea_Adjunto(c.linea));
        ASSERT_EQ(k.adjuntos.Num_Elem(), 1);
        const TFitxCont& a = *k.adjuntos.Elem(0);
        EXPECT_STREQ(a.nombre.nom_total(), c.fichero);
        EXPECT_EQ(a.tipo_adjunto, c.tipo);
        EXPECT_EQ(a.atributo, c.atributo);
        EXPECT_EQ(std::string(a.descripcion.c_str()), c.descripcion);

        // Written and read back through each line form, it comes back the same.
        DString trk, l;
        k.Escribe_Lineas_TRK(trk, false, TStringNomFitx(""));
        k.Escribe_Lineas_L(l, true, TStringNomFitx(""));
        for (const DString* t : {&trk, &l}) {
            TContenedor r(&punto);
            std::string linea(t->c_str());
            EXPECT_TRUE(r.Lee_Linea_L(linea.c_str())) << linea;
            ASSERT_EQ(r.adjuntos.Num_Elem(), 1);
            EXPECT_STREQ(r.adjuntos.Elem(0)->nombre.nom_total(), c.fichero);
            EXPECT_EQ(r.adjuntos.Elem(0)->tipo_adjunto, c.tipo);
            EXPECT_EQ(std::string(r.adjuntos.Elem(0)->descripcion.c_str()), c.descripcion);
        }
    }
}

TEST_F(Contenedor, LineFormsAndTheirPrefixes) {
    TElemPrueba punto(2);
    TContenedor k(&punto);
    k.Anyade_Fichero((dir_ + "/x.jpg").c_str(), "d,1", 2);
    k.Anyade_Fichero("/other/y.wav", "", 0);
    DString trk, l;
    k.Escribe_Lineas_TRK(trk, true, TStringNomFitx((dir_ + "/track.trk").c_str()));
    EXPECT_EQ(trk, "A x.jpg,1,2,0,d%2C1\r\nA /other/y.wav,0\r\n");
    k.Escribe_Lineas_L(l, false, TStringNomFitx(""));
    EXPECT_EQ(std::string(l.c_str()),
              "LXQV     TRA" + dir_ + "/x.jpg,1,2,0,d%2C1\r\nLXQV     TRA/other/y.wav,0");

    const char* aceptadas[] = {"LQUORVGPSTRAz.bmp,0", "LXQV     TRAz.bmp,0\r\n", "LXQV     TTAz.bmp,0",
                               "A z.bmp,0", "a z.bmp,0"};
    for (const char* a : aceptadas) {
        TContenedor r(&punto);
        EXPECT_TRUE(r.Lee_Linea_L(a)) << a;
        ASSERT_EQ(r.adjuntos.Num_Elem(), 1) << a;
        EXPECT_STREQ(r.adjuntos.Elem(0)->nombre.nom_total(), "z.bmp");
    }
    TContenedor r(&punto);
    for (const char* a : {"LXQV     XXAz.bmp,0", "b z.bmp", "Az.bmp", ""})
        EXPECT_FALSE(r.Lee_Linea_L(a)) << a;
    EXPECT_FALSE(r.Lee_Linea_Texto("w z.bmp"));
    EXPECT_TRUE(r.Lee_Linea_Texto("a z.bmp,0"));
    EXPECT_EQ(r.adjuntos.Num_Elem(), 1);
}

TEST_F(Contenedor, AMissingFileIsFoundBesideTheDataFile) {
    Escribe_Texto(Ruta("foto.jpg"), "x");
    TElemPrueba fichero(3, nullptr, (dir_ + "/puntos.wpt").c_str());
    fichero.es_fichero = true;
    auto* punto = new TElemPrueba(2, &fichero);
    TContenedor k(punto);
    k.Lee_Linea_Adjunto("/somewhere/else/foto.jpg,0");
    k.Lee_Linea_Adjunto("/somewhere/else/nada.jpg,0");
    EXPECT_EQ(std::string(k.adjuntos.Elem(0)->nombre.nom_total()), Ruta("foto.jpg"));
    // Never found: kept with its name.
    EXPECT_STREQ(k.adjuntos.Elem(1)->nombre.nom_total(), "/somewhere/else/nada.jpg");
}

TEST_F(Contenedor, OziExplorerFields) {
    TElemPrueba punto(2);
    TContenedor vacio(&punto);
    Vector<DString> pocos(30, 10, true);
    for (int i = 0; i < 20; ++i) pocos.Anyade(DString("x"));
    EXPECT_FALSE(vacio.Lee_Campos_Ozi(pocos));
    Vector<DString> campos(30, 10, true);
    for (int i = 0; i < 24; ++i)
        campos.Anyade(DString(i == 21 ? "img.bmp" : (i == 22 ? " " : (i == 23 ? "s.wav" : "f"))));
    TContenedor k(&punto);
    EXPECT_TRUE(k.Lee_Campos_Ozi(campos));
    ASSERT_EQ(k.adjuntos.Num_Elem(), 2);
    EXPECT_STREQ(k.adjuntos.Elem(0)->nombre.nom_total(), "s.wav");
    EXPECT_STREQ(k.adjuntos.Elem(1)->nombre.nom_total(), "img.bmp");
    EXPECT_EQ(k.adjuntos.Elem(1)->atributo, 5);
}

TEST_F(Contenedor, BinaryStreamsOfVersionsFourFiveAndEight) {
    const std::vector<Adjunto> adj = {{"Caf\xE9", "foto.jpg", 2, 0}, {"", "s.wav", 1, 5}};
    const std::vector<Adjunto> adj8 = {{"Caf\xC3\xA9", "foto.jpg", 2, 0}};
    struct Caso {
        int version;
        std::string bytes;
        int extensiones;
    };
    const Caso casos[] = {
        {4, Stream_Binario(4, adj), 0},
        {5, Stream_Binario(5, {{"Caf\xC3\xA9", "foto.jpg", 2, 0}, {"", "s.wav", 1, 5}}), 0},
        {8, Stream_Binario(8, adj8, {"<wptx><name>A &amp; B</name></wptx>", "<other v=\"1\"/>"}), 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.version);
        TElemPrueba punto(2);
        TContenedor k(&punto);
        DString error;
        ASSERT_TRUE(Lee_Stream(k, c.bytes, c.version, kStreamBinario, &error)) << error.c_str();
        ASSERT_GE(k.adjuntos.Num_Elem(), 1);
        // Version 4 texts are code page 1252, later ones UTF-8; both end in the engine's code page.
        EXPECT_EQ(std::string(k.adjuntos.Elem(0)->descripcion.c_str()), "Caf\xC3\xA9");
        EXPECT_STREQ(k.adjuntos.Elem(0)->nombre.nom_total(), "foto.jpg");
        EXPECT_EQ(k.adjuntos.Elem(0)->tipo_adjunto, 2);
        if (c.version < 8) {
            EXPECT_EQ(k.adjuntos.Elem(1)->atributo, 5);
        }
        EXPECT_EQ(k.Num_Extensiones(), c.extensiones);
    }
    // The extension records are kept in memory with their names.
    TElemPrueba punto(2);
    TContenedor k(&punto);
    ASSERT_TRUE(Lee_Stream(k, casos[2].bytes, 8, kStreamBinario));
    EXPECT_EQ(k.Texto_Extensiones(), "wptx;other;");
    ASSERT_NE(k.Busca_Extension_Nombre("wptx"), nullptr);
    EXPECT_EQ(k.Busca_Extension_Nombre("wptx")->inicio, -1);
    // A version 7 stream ends after the attachments: the same bytes leave the records unread.
    TContenedor k7(&punto);
    ASSERT_TRUE(Lee_Stream(k7, casos[2].bytes, 7, kStreamBinario));
    EXPECT_EQ(k7.Num_Extensiones(), 0);
}

TEST_F(Contenedor, CorruptStreamsAreRefusedBeforeAnythingIsReserved) {
    std::string grande;
    escritor_stream::Pon32(grande, 65536);
    std::string negativo;
    escritor_stream::Pon32(negativo, 0xFFFFFFFFu);
    std::string mas_que_bytes;
    escritor_stream::Pon32(mas_que_bytes, 1000);
    mas_que_bytes += std::string(20, '\0');
    std::string larga = Stream_Binario(5, {{"", "a.jpg", 0, 0}});
    larga[4 + 2 + 1] = '\x7F';  // the file name claims more bytes than there are
    std::string ext = Stream_Binario(8, {});
    ext.back() = 1;
    escritor_stream::Pon32(ext, 0x7FFFFFFF);
    ext += "<a/>";
    std::string ext_mala = Stream_Binario(8, {}, {"<a><b></a>"});
    struct Caso {
        const char* que;
        std::string bytes;
        int version;
        const char* error;
    };
    const Caso casos[] = {
        {"a count of 65,536", grande, 5, "Error, corrupted file, TContenedor::LeeStream"},
        {"a negative count", negativo, 5, "Error, corrupted file, TContenedor::LeeStream"},
        {"more attachments than bytes", mas_que_bytes, 5, "Error, corrupted file, TContenedor::LeeStream"},
        {"an over-long string", larga, 5, "Error, corrupted file, TContenedor::LeeStream"},
        {"an over-long extension", ext, 8, "Error, corrupted file, TContenedor::LeeStream"},
        {"a broken extension", ext_mala, 8, "Error reading gpx extension:"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TElemPrueba punto(2);
        TContenedor k(&punto);
        DString error;
        EXPECT_FALSE(Lee_Stream(k, c.bytes, c.version, kStreamBinario, &error));
        EXPECT_EQ(std::string(error.c_str()).rfind(c.error, 0), 0u) << error.c_str();
    }
}

TEST_F(Contenedor, TextStreamsHoldAttachmentLines) {
    TElemPrueba punto(2);
    TContenedor k(&punto);
    ASSERT_TRUE(Lee_Stream(k, "a x.jpg,1,2,0,top\r\na y.wav,0\r\n\r\n", 0, kStreamTexto));
    ASSERT_EQ(k.adjuntos.Num_Elem(), 2);
    EXPECT_EQ(k.adjuntos.Elem(0)->descripcion, "top");
    EXPECT_STREQ(k.adjuntos.Elem(1)->nombre.nom_total(), "y.wav");
}

TEST_F(Contenedor, KindsFromExtensionsAndPictureSizes) {
    auto bmp = [&](const std::string& hoja, int w, int h) {
        std::vector<Bytes> filas(static_cast<size_t>(h), Bytes(static_cast<size_t>(w), 0));
        Escribe(Ruta(hoja), BMP_Prueba(w, h, 8, {0x000000, 0xFFFFFF}, filas));
    };
    bmp("icono.bmp", 40, 20);
    bmp("grande.bmp", 640, 480);
    ImagenGIF g;
    g.ancho = 200;
    g.alto = 80;
    g.indices.assign(200 * 80, 1);
    Escribe(Ruta("media.gif"), GIF_Prueba({0x000000, 0xFF0000}, {g}));
    Escribe_Texto(Ruta("rota.jpg"), "not a picture");
    struct Caso {
        std::string fichero;
        int por_extension, determinado;
    };
    const Caso casos[] = {
        {Ruta("icono.bmp"), 6, 3}, {Ruta("media.gif"), 2, 8}, {Ruta("grande.bmp"), 6, 2},
        {Ruta("rota.jpg"), 2, 9},  {"s.OGG", 1, 1},           {"m.3ds", 5, 5},
        {"v.mpeg", 7, 7},          {"p.exe", 4, 4},           {"n.txt", 10, 10},
        {"d.pdf", 6, 6},
    };
    TElemPrueba punto(2);
    TContenedor k(&punto);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        TFitxCont* a = k.Anyade_Fichero(c.fichero.c_str(), "", 0);
        EXPECT_EQ(a->Tipo_Por_Extension(), c.por_extension);
        a->Determina_Tipo();
        EXPECT_EQ(a->tipo_adjunto, c.determinado);
    }
}

// A FIFO named like a picture is not opened to sniff its kind (the open would wait for a writer):
// its kind comes from its extension.
TEST_F(Contenedor, OnlyRegularFilesAreOpenedForTheirKind) {
    const std::string tubo = Ruta("tubo.png");
    ASSERT_EQ(mkfifo(tubo.c_str(), 0600), 0);
    TElemPrueba punto(2);
    TContenedor k(&punto);
    TFitxCont* a = k.Anyade_Fichero(tubo.c_str(), "", 0);
    auto hecho = std::async(std::launch::async, [a] { a->Determina_Tipo(); });
    const bool a_tiempo = hecho.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!a_tiempo) {
        // Unblocks the reader so that the test ends.
        const int fd = open(tubo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    }
    hecho.wait();
    EXPECT_TRUE(a_tiempo);
    EXPECT_EQ(a->tipo_adjunto, 9);  // a picture by its name that could not be read
}

TEST_F(Contenedor, LookUps) {
    TElemPrueba punto(2);
    TContenedor k(&punto);
    EXPECT_EQ(k.Adjunto_Unico(), nullptr);
    k.Anyade_Fichero("/n/garmintrack7.bmp", "note", kAdjuntoIcono);
    k.Anyade_Fichero("/n/clip.AVI", "", kAdjuntoVideo);
    EXPECT_EQ(k.Adjunto_Unico(), k.adjuntos.Elem(1));
    k.Anyade_Fichero("/n/run.exe", "", 0);
    k.Anyade_Fichero("/n/doc.pdf", "", 0);
    k.Anyade_Fichero("/n/alarm.wav", "", 0);
    EXPECT_EQ(k.Adjunto_Unico(), nullptr);
    EXPECT_EQ(k.GetFitxCont_Tipo(kAdjuntoVideo, false), k.adjuntos.Elem(1));
    EXPECT_EQ(k.GetFitxCont_Tipo(kAdjuntoSonido, false), k.adjuntos.Elem(4));
    EXPECT_EQ(k.GetFitxCont_Tipo(kAdjuntoPrograma, false), k.adjuntos.Elem(2));
    EXPECT_EQ(k.GetFitxCont_Tipo(kAdjuntoImagenPequenya, false), nullptr);
    // The filtered search takes only files that order before the "AlarmWithoutAsk" setting.
    EXPECT_EQ(k.GetFitxCont_Tipo(kAdjuntoSonido, true), k.adjuntos.Elem(4));
    k.Anyade_Fichero("/n/zzz.ogg", "", 0);
    k.adjuntos.Elimina(4);
    EXPECT_EQ(k.GetFitxCont_Tipo(kAdjuntoSonido, true), nullptr);
    k.flag = 1;
    EXPECT_EQ(k.GetFitxCont_Tipo(kAdjuntoVideo, true), nullptr);
    EXPECT_EQ(k.Busca_Extension("pdf;avi"), k.adjuntos.Elem(3));
    EXPECT_EQ(k.Busca_Fichero("/n/run.exe"), k.adjuntos.Elem(2));
    EXPECT_EQ(k.Busca_Fichero("run.exe"), nullptr);
    EXPECT_EQ(k.Fichero_Categoria(6), "/n/doc.pdf");
    EXPECT_EQ(k.Fichero_Categoria(7), "/n/clip.AVI");
    EXPECT_EQ(k.Fichero_Categoria(3), "");
    EXPECT_EQ(k.GetFichero_Tipo(5), "/n/garmintrack7.bmp");
    EXPECT_EQ(k.GetFichero_Tipo(10), "/n/garmintrack7.bmp");
    EXPECT_EQ(k.Nombres_Adjuntos(), "garmintrack7.bmp, clip.AVI, run.exe, doc.pdf, zzz.ogg");
    EXPECT_EQ(k.Texto_Adjuntos(), "note");
    EXPECT_TRUE(k.Hay_Otros_Adjuntos(kAdjuntoVideo));
    int n = 0;
    DString t;
    EXPECT_TRUE(k.Nota_Garmin_Track(n, t));
    EXPECT_EQ(t, "note");
    // The small picture goes by its kind.
    EXPECT_EQ(k.Fichero_Categoria(8), "");
    EXPECT_EQ(k.GetFichero_Tipo(4), "");
    k.Anyade_Fichero("/n/thumb.png", "", kAdjuntoImagenPequenya);
    EXPECT_EQ(k.Fichero_Categoria(8), "/n/thumb.png");
    EXPECT_EQ(k.GetFichero_Tipo(4), "/n/thumb.png");

    // Copies are the other's, aimed at this container.
    TElemPrueba otro_punto(2);
    TContenedor copia(&otro_punto);
    copia.Anyade_Fichero("old.jpg", "", 0);
    TAvisoProximidad av;
    av.distancia = 300;
    k.avisos.Anyade(av);
    copia.Copia(k);
    ASSERT_EQ(copia.adjuntos.Num_Elem(), k.adjuntos.Num_Elem());
    EXPECT_EQ(copia.adjuntos.Elem(0)->propietario, &copia);
    EXPECT_EQ(copia.adjuntos.Elem(0)->GetPadre(), &otro_punto);
    EXPECT_EQ(copia.avisos.Num_Elem(), 1);
}

TEST_F(Contenedor, AttachedFileFieldsAndMenu) {
    TElemPrueba punto(2);
    TContenedor k(&punto);
    TFitxCont* a = k.Anyade_Fichero("/n/a.jpg", "d", 2);
    TValCampo v;
    EXPECT_TRUE(a->Retorna_Val_Campo_Global1(2702, v, false, false));
    EXPECT_EQ(v.texto, "d");
    EXPECT_TRUE(a->Retorna_Val_Campo_Global1(2802, v, false, false));
    EXPECT_EQ(v.AsInteger(), 2);
    EXPECT_TRUE(a->Campo_Global_Editable(2702));
    EXPECT_FALSE(a->Campo_Global_Editable(2701));
    TValCampo nuevo;
    nuevo.SetString("new");
    DString error;
    EXPECT_TRUE(a->Modifica_Campo_Global2(2702, nuevo, error));
    EXPECT_EQ(a->descripcion, "new");
    EXPECT_TRUE(punto.Modificado());
    EXPECT_FALSE(k.Retorna_Val_Campo_Global1(2701, v, false, false));
    int indice = 0;
    TStringNomFitx f;
    EXPECT_EQ(a->GetIcon(indice, f), nullptr);
    EXPECT_EQ(indice, 8);

    TVectorComandas m;
    EXPECT_TRUE(a->SetMenuPopup(m, 0, 0));
    ASSERT_EQ(m.Numero(), 3);
    EXPECT_EQ(m[0]->comanda, 151);
    EXPECT_EQ(m[1]->comanda, 2000);
    EXPECT_STREQ(m[1]->parametro.c_str(), "1");
    EXPECT_EQ(m[2]->comanda, 2001);
    TVectorComandas s;
    EXPECT_TRUE(a->SetMenuPopup(s, 0x40, 0));
    EXPECT_EQ(s.Numero(), 1);
    punto.Set_Flag(bSoloLectura, true);
    TVectorComandas r;
    EXPECT_FALSE(a->SetMenuPopup(r, 0, 0));
    EXPECT_EQ(r.Numero(), 0);
}

TEST_F(Contenedor, ProximityWarnings) {
    struct Caso {
        const char* que;
        std::vector<float> avisos;
        float restante, velocidad;
        bool resultado;
        int codigo;
        float restante_despues;
        int quedan;
    };
    const Caso casos[] = {
        {"none", {}, 500, -1, false, -9, 500, 0},
        {"no speed: 800 m due, 300 m not", {800, 300}, 500, -1, true, 0, 500, 1},
        {"no speed: both due", {800, 300}, 200, -1, true, 1, 200, 0},
        {"no speed: none due", {800, 300}, 900, -1, false, -9, 900, 2},
        // 10 m/s: lead 5 m, anticipation 40 m: 1000 - 40 = 960 < 805.
        {"speed: not yet", {800, 300}, 1000, 10, false, -9, 1000, 2},
        {"speed: the first is due", {800, 300}, 830, 10, true, 0, 800, 1},
        // The last one anticipates by the speed alone.
        {"speed: the last one", {300}, 310, 10, true, 0, 300, 0},
        {"speed: passed by far", {800, 300}, 100, 10, false, 1, 100, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TElemPrueba punto(2);
        TContenedor k(&punto);
        int codigo = 0;
        for (float d : c.avisos) {
            TAvisoProximidad a;
            a.distancia = d;
            a.codigo = codigo++ | 0x100;
            k.avisos.Anyade(a);
        }
        float r = c.restante;
        int salida = -9;
        EXPECT_EQ(k.Procesa_Avisos(r, salida, c.velocidad), c.resultado);
        EXPECT_EQ(salida, c.codigo);
        EXPECT_EQ(r, c.restante_despues);
        EXPECT_EQ(k.avisos.Num_Elem(), c.quedan);
    }
}

// Field definitions that name a main field for the waypoint extensions.
class TCamposXMLPrueba : public ICamposXML {
  public:
    bool Obten_Campos(TCampos&, int, int, const char*) override { return false; }
    bool Obten_SubCampos(int, TCampos&, int, int, const char*) override { return false; }
    int Campo_Principal(int tipo, const char* etiqueta) override {
        return tipo == 2 && std::string(etiqueta) == "wptx" ? principal : -1;
    }
    int Campo_Icono(int, const char*) override { return -1; }
    int principal = -1;
};

const char kGPX[] =
    "<gpx>\n<wpt lat=\"1\" lon=\"2\"><extensions>"
    "<wptx><name>Peak</name><a><b><c>one</c><d>two</d></b><e>three</e></a></wptx>"
    "</extensions></wpt>\n</gpx>\n";

// Reads the extension element of kGPX, from the file on storage, into the container.
::testing::AssertionResult Lee_Extension_Wptx(TContenedor& k, const std::string& gpx) {
    TFicheroKVX f;
    if (!f.Abre(gpx.c_str(), ABRE_LECTURA | ABRE_BINARIO)) return ::testing::AssertionFailure() << "not open";
    if (!f.Posicionate(static_cast<int>(std::string(kGPX).find("<wptx>"))))
        return ::testing::AssertionFailure() << "no position";
    DString error, icono;
    if (!k.Lee_Extension_GPX(f, error, icono)) return ::testing::AssertionFailure() << error.c_str();
    return ::testing::AssertionSuccess();
}

TEST_F(Contenedor, ExtensionValuesAndDelayedLoading) {
    const std::string gpx = Ruta("f.gpx");
    Escribe_Texto(gpx, kGPX);
    const TEnumCampo nombre = Registra_Campo("EXT/wptx/name", "Name", 32, -1);
    const TEnumCampo todo = Registra_Campo("EXT/wptx/a/b/ALL", "All", 32, -1);
    const TEnumCampo e = Registra_Campo("EXT/wptx/e", "E", 32, -1);
    const TEnumCampo otro = Registra_Campo("EXT/other/x", "X", 32, -1);
    TCamposXMLPrueba defs;
    defs.principal = nombre;
    Set_Campos_XML(&defs);

    TElemPrueba fichero(3, nullptr, gpx.c_str());
    fichero.es_fichero = true;
    auto* punto = new TElemPrueba(2, &fichero);
    TContenedor k(punto);
    ASSERT_TRUE(Lee_Extension_Wptx(k, gpx));
    // Only the byte range is kept; the main field was taken at once.
    ASSERT_EQ(k.Num_Extensiones(), 1);
    EXPECT_EQ(k.Extension(0)->elemento, nullptr);
    EXPECT_GT(k.Extension(0)->inicio, 0);
    EXPECT_EQ(k.texto_campo_principal, "Peak");

    TValCampo v;
    ASSERT_TRUE(k.Valor_Extension(todo, v, nullptr));
    EXPECT_EQ(std::string(v.texto.c_str()), "one\r\ntwo\r\n\r\n");
    EXPECT_NE(k.Extension(0)->elemento, nullptr);
    ASSERT_TRUE(k.Valor_Extension(e, v, nullptr));
    EXPECT_EQ(v.texto, "three");
    EXPECT_FALSE(k.Valor_Extension(otro, v, nullptr));
    EXPECT_FALSE(k.Valor_Extension(300, v, nullptr));
    EXPECT_TRUE(g_avisos.empty());
    Set_Campos_XML(nullptr);
}

TEST_F(Contenedor, DelayedExtensionsAreReadBackFromTheFileTheyCameFrom) {
    // Waypoints split out of a file that held several kinds live in an element of another name:
    // their extensions are still read back from the file whose byte ranges they keep.
    const std::string gpx = Ruta("f.gpx");
    Escribe_Texto(gpx, kGPX);
    const TEnumCampo e = Registra_Campo("EXT/wptx/e", "E", 32, -1);
    TElemPrueba fichero(3, nullptr, Ruta("Waypoints1.wpt").c_str());
    fichero.es_fichero = true;
    auto* punto = new TElemPrueba(2, &fichero);
    TContenedor k(punto);
    ASSERT_TRUE(Lee_Extension_Wptx(k, gpx));
    ASSERT_EQ(k.Extension(0)->elemento, nullptr);
    TValCampo v;
    ASSERT_TRUE(k.Valor_Extension(e, v, nullptr));
    EXPECT_EQ(v.texto, "three");
    EXPECT_TRUE(g_avisos.empty());
}

TEST_F(Contenedor, ExtensionsFromMemoryAreKeptWholeAndMarkupBecomesRichText) {
    const TEnumCampo d = Registra_Campo("EXT/wptx/desc", "Desc", 32, -1);
    const TEnumCampo n = Registra_Campo("EXT/wptx/name", "Name", 32, -1);
    const std::string xml = "<wptx><name>Peak</name><desc>&lt;b&gt;x&lt;/b&gt;</desc></wptx>";
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, xml.data(), static_cast<int>(xml.size()));
    TElemPrueba punto(2);
    TContenedor k(&punto);
    DString error, icono;
    ASSERT_TRUE(k.Lee_Extension_GPX(f, error, icono)) << error.c_str();
    ASSERT_NE(k.Extension(0)->elemento, nullptr);
    EXPECT_EQ(k.Extension(0)->inicio, -1);
    TValCampo v;
    ASSERT_TRUE(k.Valor_Extension(d, v, nullptr, k.Extension(0)));
    EXPECT_EQ(v.texto, "\\quorvrichtext;\\b;x\\-b;");
    ASSERT_TRUE(k.Valor_Extension(n, v, nullptr));
    EXPECT_EQ(v.texto, "Peak");

    // Copied records are held in memory.
    TContenedor copia(&punto);
    copia.Copia(k);
    ASSERT_EQ(copia.Num_Extensiones(), 1);
    EXPECT_NE(copia.Extension(0)->elemento, k.Extension(0)->elemento);
    ASSERT_TRUE(copia.Valor_Extension(n, v, nullptr));
    EXPECT_EQ(v.texto, "Peak");

    TFicheroKVXdatos roto(ABRE_LECTURA | ABRE_BINARIO, "<a><b>", 6);
    EXPECT_FALSE(k.Lee_Extension_GPX(roto, error, icono));
    EXPECT_EQ(std::string(error.c_str()).rfind("Error reading gpx extension:", 0), 0u);
}

TEST_F(Contenedor, ADeepChainOfLikeNamedElementsIsSearchedOnce) {
    // A path whose words all match every level of a deep chain, and whose last word is nowhere:
    // each element and word is tried once, not once for every way the ancestors take the words.
    const TEnumCampo falta = Registra_Campo("EXT/r/a/a/a/a/z", "Z", 32, -1);
    const TEnumCampo hay = Registra_Campo("EXT/r/a/a/a/a/y", "Y", 32, -1);
    std::string xml = "<r>";
    const int n = 900;
    for (int i = 0; i < n; ++i) xml += "<a>";
    xml += "<y>deep</y>";
    for (int i = 0; i < n; ++i) xml += "</a>";
    xml += "</r>";
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, xml.data(), static_cast<int>(xml.size()));
    TElemPrueba punto(2);
    TContenedor k(&punto);
    DString error, icono;
    ASSERT_TRUE(k.Lee_Extension_GPX(f, error, icono)) << error.c_str();
    TValCampo v;
    EXPECT_FALSE(k.Valor_Extension(falta, v, nullptr));
    ASSERT_TRUE(k.Valor_Extension(hay, v, nullptr));
    EXPECT_EQ(v.texto, "deep");
}

TEST_F(Contenedor, ADelayedExtensionWhoseFileChangedIsReportedNotMisread) {
    const std::string gpx = Ruta("f.gpx");
    const TEnumCampo e = Registra_Campo("EXT/wptx/e", "E", 32, -1);
    // The same size with another element where the range points, and a file of another size.
    std::string mismo(kGPX);
    mismo.replace(mismo.find("<wptx>"), 6, "<wxyz>");
    mismo.replace(mismo.find("</wptx>"), 7, "</wxyz>");
    const std::string otro_tamano = std::string("<gpx><!-- moved -->") + (kGPX + 5);
    for (const std::string& cambio : {mismo, otro_tamano}) {
        Escribe_Texto(gpx, kGPX);
        TElemPrueba fichero(3, nullptr, gpx.c_str());
        fichero.es_fichero = true;
        auto* punto = new TElemPrueba(2, &fichero);
        TContenedor k(punto);
        ASSERT_TRUE(Lee_Extension_Wptx(k, gpx));
        Escribe_Texto(gpx, cambio);
        g_avisos.clear();
        TValCampo v;
        EXPECT_FALSE(k.Valor_Extension(e, v, nullptr));
        EXPECT_EQ(k.Extension(0)->elemento, nullptr);
        ASSERT_EQ(g_avisos.size(), 1u);
        EXPECT_EQ(g_avisos[0].first, 16002);
        EXPECT_EQ(g_avisos[0].second.rfind("Error in reading gpx extension in delay ", 0), 0u);
    }
}

TEST_F(Contenedor, WaypointTextKeepsKindsDescriptionsAndExtensions) {
    TElemPrueba punto(2);
    TContenedor k(&punto);
    k.Anyade_Fichero(Ruta("a.jpg").c_str(), "x,y", 2);
    k.Anyade_Fichero("/else/b.wav", "", 0);
    ASSERT_TRUE(Lee_Stream(k, Stream_Binario(8, {}, {"<wptx><e>three</e></wptx>"}), 8, kStreamBinario));
    const std::string salida = Ruta("out.wpt");
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(salida.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
        k.Escribe_Texto(f);
        f.Cierra();
    }
    const Bytes b = Lee(salida);
    const std::string t(b.begin(), b.end());
    EXPECT_EQ(t.rfind("a a.jpg,1,2,0,x%2Cy\r\na /else/b.wav,0\r\ne\r\n<wptx", 0), 0u) << t;
    EXPECT_NE(t.find("three"), std::string::npos) << t;
    EXPECT_EQ(t.substr(t.size() - 4), "ee\r\n");
    TContenedor r(&punto);
    EXPECT_TRUE(r.Lee_Linea_Texto("a a.jpg,1,2,0,x%2Cy"));
    EXPECT_EQ(r.adjuntos.Elem(0)->descripcion, "x,y");
}

TEST_F(Contenedor, MemoryUsed) {
    TElemPrueba punto(2);
    TContenedor k(&punto);
    EXPECT_EQ(k.MemoriaUsada(), 92u);
    TFitxCont* a = k.Anyade_Fichero("ab.jpg", "desc", 2);
    EXPECT_EQ(a->MemoriaUsada(), 44u + 4u + 6u);
    TAvisoProximidad av;
    k.avisos.Anyade(av);
    EXPECT_EQ(k.MemoriaUsada(), 92u + 54u + 8u);
}

}  // namespace
