// Binary waypoint files: the framing of the binary element files read from streams built byte by
// byte here, the waypoint record of every version, and our writer's files judged by python3's zlib.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/files/archivo_multiple.h"
#include "base/files/zip_utils.h"
#include "base/monitors/monitor_proc.h"
#include "elements/binario/binario_elementos.h"
#include "elements/contenedor/contenedor.h"
#include "elements/tests/prueba_balizas.h"

namespace {

void Pon32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Pon16(std::string& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
void Pon_Texto(std::string& b, const std::string& s) {
    Pon16(b, static_cast<uint16_t>(s.size()));
    b += s;
    b.push_back('\0');
}

std::string Cabecera(uint32_t version, uint32_t cuenta, const std::string& magic = "QuorvGPS.BWPT") {
    std::string b;
    Pon_Texto(b, magic);
    Pon32(b, version);
    for (int i = 0; i < 4; ++i) Pon32(b, 0);
    Pon32(b, cuenta);
    Pon32(b, 0);
    Pon32(b, 65536);
    return b;
}

struct RegistroBwpt {
    int32_t lon = 0x10000000;  // 45 degrees
    int32_t lat = 0x08000000;  // 22.5 degrees
    std::string nombre = "A";
    std::string descripcion;
    uint8_t direccion = 255;
    uint8_t velocidad = 0;
    uint8_t flag = 0;
    uint16_t altitud = 0;
    std::string simbolo;
    uint16_t proximidad = 0;
    std::string link;
};

std::string Bytes_Registro(const RegistroBwpt& r, int v) {
    std::string b;
    Pon32(b, static_cast<uint32_t>(r.lon));
    Pon32(b, static_cast<uint32_t>(r.lat));
    Pon_Texto(b, r.nombre);
    Pon_Texto(b, r.descripcion);
    b.push_back(static_cast<char>(r.direccion));
    b.push_back(static_cast<char>(r.velocidad));
    if (v >= 2) b.push_back(static_cast<char>(r.flag));
    if (v >= 3) {
        Pon16(b, r.altitud);
        Pon_Texto(b, r.simbolo);
        b.push_back('\0');
    }
    if (v >= 4) Pon16(b, r.proximidad);
    if (v >= 7) Pon_Texto(b, r.link);
    return b;
}

// A block of records as the writer lays it out; the sizes can be made to lie.
std::string Bloque(const std::string& datos, uint32_t registros, int64_t tam = -1, int relleno = 0) {
    int32_t n = 0;
    char* z = Enzipa_MEM_MEM(datos.data(), static_cast<int32_t>(datos.size()), n);
    std::string comprimido(z, static_cast<size_t>(n));
    delete[] z;
    comprimido.append(static_cast<size_t>(relleno), '\0');
    std::string b;
    Pon32(b, 2);
    Pon32(b, 0);
    Pon32(b, 0);
    Pon32(b, static_cast<uint32_t>(comprimido.size()));
    Pon32(b, tam < 0 ? static_cast<uint32_t>(datos.size()) : static_cast<uint32_t>(tam));
    Pon32(b, registros);
    return b + comprimido;
}

std::string Fin() {
    std::string b;
    Pon32(b, 1);
    return b;
}

// The stream as the member "main.data" of a multi-file container.
std::string En_Contenedor(const std::string& stream) {
    const std::string miembro = "main.data";
    std::string b("QuorvGPS File Packet file\0", 26);
    Pon32(b, 1);
    const uint64_t indice = 38 + 12 + miembro.size() + stream.size();
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>((indice >> (8 * i)) & 0xFF));
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>((stream.size() >> (8 * i)) & 0xFF));
    Pon32(b, static_cast<uint32_t>(miembro.size()));
    b += miembro + stream;
    Pon32(b, 0x5234AABB);
    Pon32(b, 1);
    Pon_Texto(b, miembro);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>((uint64_t{38} >> (8 * i)) & 0xFF));
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>((stream.size() >> (8 * i)) & 0xFF));
    return b;
}

class Bwpt : public BalizasPrueba {
  protected:
    // The engine's start installs the container reader; so do the tests.
    void SetUp() override {
        BalizasPrueba::SetUp();
        Crea_Hook_Contenedores();
    }
    void TearDown() override {
        Libera_Hook_Contenedores();
        BalizasPrueba::TearDown();
    }
    // Reads the bytes as a ".bwpt" file: the result, the error text and the names read.
    bool Lee(const std::string& bytes, TBalizas& l, DString& error, const char* hoja = "w.bwpt") {
        const std::string f = Ruta(hoja);
        Escribe(f, bytes);
        return l.Lee(f.c_str(), error, nullptr);
    }
    static std::string Nombres(TBalizas& l) {
        std::string s;
        for (int i = 0; i < l.Num_Balizas(); ++i) s += std::string(l.GetBaliza(i)->GetSubString(0).c_str()) + ";";
        return s;
    }
};

TEST_F(Bwpt, StreamsAndTheirFailures) {
    RegistroBwpt a, b, c;
    a.nombre = "A";
    b.nombre = "B";
    c.nombre = "C";
    const std::string ab = Bytes_Registro(a, 9) + Bytes_Registro(b, 9);
    const std::string doce = [&] {
        std::string s;
        for (int i = 0; i < 12; ++i) s += Bytes_Registro(a, 9);
        return s;
    }();
    const std::string bloque_max = Bloque(ab, 2, -1, 0);
    const int relleno = 300000 - static_cast<int>(bloque_max.size() - 24);
    struct Caso {
        const char* que;
        std::string bytes;
        bool ok;
        const char* error;
        const char* nombres;
    } casos[] = {
        {"a header and the end", Cabecera(9, 0) + Fin(), true, "", ""},
        {"two blocks", Cabecera(9, 3) + Bloque(ab, 2) + Bloque(Bytes_Registro(c, 9), 1) + Fin(), true, "", "A;B;C;"},
        {"the count only reserves room", Cabecera(9, 10) + Bloque(doce, 12) + Fin(), true, "", "A;A;A;A;A;A;A;A;A;A;A;A;"},
        {"a wrong magic", Cabecera(9, 0, "QuorvGPS.BWPX") + Fin(), false, "QuorvGPS Binary file: File is corrupted", ""},
        {"version 10", Cabecera(10, 0) + Fin(), false, "QuorvGPS Binary file: version error.", ""},
        {"a cut header", Cabecera(9, 0).substr(0, 20), false, "QuorvGPS Binary file: File is corrupted", ""},
        {"an unknown marker after a block", Cabecera(9, 2) + Bloque(ab, 2) + std::string("\x03\0\0\0", 4), false,
         "Error reading BWPT file", "A;B;"},
        {"a stored size of exactly 300000", Cabecera(9, 2) + Bloque(ab, 2, -1, relleno) + Fin(), true, "", "A;B;"},
        {"a stored size of 300001", Cabecera(9, 2) + Bloque(ab, 2, -1, relleno + 1) + Fin(), false,
         "Error reading BWPT file", ""},
        {"a size above the inflated length", Cabecera(9, 2) + Bloque(ab, 2, static_cast<int64_t>(ab.size()) + 1) + Fin(),
         false, "Error reading BWPT file", ""},
        {"a size below the inflated length", Cabecera(9, 2) + Bloque(ab, 2, static_cast<int64_t>(ab.size()) - 1) + Fin(),
         false, "Error reading BWPT file", ""},
        {"a record running past its block", Cabecera(9, 2) + Bloque(Bytes_Registro(a, 9), 2) + Fin(), false,
         "Error reading BWPT file", "A;"},
        {"a text past the bytes left", Cabecera(9, 1) + Bloque(Bytes_Registro(a, 9).substr(0, 10), 1) + Fin(), false,
         "Error reading BWPT file", ""},
        {"no end marker", Cabecera(9, 2) + Bloque(ab, 2), false, "Error reading BWPT file", "A;B;"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        TBalizas l;
        DString e;
        EXPECT_EQ(Lee(k.bytes, l, e), k.ok);
        EXPECT_STREQ(e.c_str(), k.error);
        EXPECT_EQ(Nombres(l), k.nombres);
    }
}

TEST_F(Bwpt, AContainerMemberReadsAsThePlainStreamAndAMissingFileIsNamed) {
    RegistroBwpt r;
    r.nombre = "Inside";
    const std::string stream = Cabecera(9, 1) + Bloque(Bytes_Registro(r, 9), 1) + Fin();
    for (const std::string& bytes : {stream, En_Contenedor(stream)}) {
        TBalizas l;
        DString e;
        ASSERT_TRUE(Lee(bytes, l, e, bytes.size() == stream.size() ? "plain.bwpt" : "pack.bwpt")) << e.c_str();
        EXPECT_EQ(Nombres(l), "Inside;");
    }
    TBalizas l;
    DString e;
    const std::string falta = Ruta("missing.bwpt");
    EXPECT_FALSE(l.Lee(falta.c_str(), e, nullptr));
    EXPECT_NE(std::string(e.c_str()).find(falta), std::string::npos) << e.c_str();
}

TEST_F(Bwpt, EachVersionReadsItsFields) {
    RegistroBwpt r;
    r.nombre = "Caf\xE9";  // code page 1252 below version 5
    r.descripcion = "d";
    r.direccion = 45;
    r.velocidad = 0xF3;
    r.flag = 1;
    r.altitud = 1234;
    r.simbolo = "Flag";
    r.proximidad = 0x1234;
    r.link = "http://example.org/";
    struct Caso {
        int version;
        const char* nombre;
        float altitud;
        bool marca;
        const char* simbolo;
        int16_t proximidad;
        const char* link;
    } casos[] = {
        {1, "Caf\xC3\xA9", 0, false, "", 0, ""},
        {2, "Caf\xC3\xA9", 0, true, "", 0, ""},
        {3, "Caf\xC3\xA9", 1234, true, "Flag", 0, ""},
        {4, "Caf\xC3\xA9", 1234, true, "Flag", 0x1234, ""},
        {5, "Caf\xE9", 1234, true, "Flag", 0x1234, ""},  // UTF-8 from here: the byte is no letter
        {7, "Caf\xE9", 1234, true, "Flag", 0x1234, "http://example.org/"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.version);
        RegistroBwpt x = r;
        if (k.version >= 5) x.nombre = "Caf\xC3\xA9";
        TBalizas l;
        DString e;
        ASSERT_TRUE(Lee(Cabecera(k.version, 1) + Bloque(Bytes_Registro(x, k.version), 1) + Fin(), l, e)) << e.c_str();
        ASSERT_EQ(l.Num_Balizas(), 1);
        TBaliza& b = *l.GetBaliza(0);
        EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), k.version >= 5 ? "Caf\xC3\xA9" : k.nombre);
        EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str(), "d");
        EXPECT_NEAR(b.coord.Lon_Grados(), 45.0, 1e-6);
        EXPECT_NEAR(b.coord.Lat_Grados(), 22.5, 1e-6);
        EXPECT_FLOAT_EQ(b.coord.altura, k.altitud);
        EXPECT_EQ(b.Direccion(), 45);
        EXPECT_EQ(b.Velocidad_Pasos(), 3);
        EXPECT_EQ((b.atributos & TBaliza::bitMarca) != 0, k.marca);
        EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), k.simbolo);
        EXPECT_EQ(b.radio_proximidad, k.proximidad);
        EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_LINK).c_str(), k.link);
    }
}

TEST_F(Bwpt, SavedListsReadBackAndTheBlocksInflateWithPythonsZlib) {
    int estado = -1;
    Ejecuta("python3 -c 'import zlib' 2>&1", &estado);
    ASSERT_EQ(estado, 0) << "python3 is missing (scripts/install-deps installs it)";

    TBalizas l;
    for (int i = 0; i < 40; ++i) {
        const std::string n = "Point \xC3\xA9 " + std::to_string(i);
        TBaliza* b = Nueva(l, n.c_str(), 40.0 + i * 0.001, -3.5 - i * 0.002);
        b->SetSubString(TBaliza::TEXTO_DESCRIPCION, "desc");
        b->SetSubString(TBaliza::TEXTO_SIMBOLO, "Flag");
        b->SetSubString(TBaliza::TEXTO_LINK, "https://example.org/p");
        b->coord.altura = i == 0 ? -9999.0f : (i == 1 ? 70000.0f : 100.6f + i);
        b->Set_Direccion(static_cast<uint8_t>(i));
        b->Set_Velocidad_Pasos(i & 15);
        b->radio_proximidad = Float_a_Decimal16(25.0f);
    }
    l.GetBaliza(3)->CreateContenedor();
    l.GetBaliza(3)->contenedor->Anyade_Fichero(Ruta("photo.jpg").c_str(), "a photo", kAdjuntoImagen);

    // The list's own save, and a writer with a block limit that splits the records into many blocks.
    const std::string grande = Ruta("list.bwpt"), pequeno = Ruta("small.bwpt");
    DString e;
    ASSERT_TRUE(l.GravateComo(grande.c_str(), e, nullptr, nullptr)) << e.c_str();
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(pequeno.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
        TEscritorBinarioElementos w(f, kVersionBinarioElementos, 200);
        ASSERT_TRUE(w.Escribe_Cabecera(static_cast<uint32_t>(l.Num_Balizas())));
        for (int i = 0; i < l.Num_Balizas(); ++i) ASSERT_TRUE(w.Escribe_Elemento(*l.GetBaliza(i), e)) << e.c_str();
        ASSERT_TRUE(w.Cierra());
        EXPECT_EQ(w.adjuntos.Num_Elem(), 1);
        f.Cierra();
    }
    // Python walks the blocks on its own: records per block, and the inflated size as announced.
    const std::string script =
        "import sys,struct,zlib\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "n=struct.unpack_from('<H',d,0)[0]; p=2+n+1\n"
        "ver,=struct.unpack_from('<I',d,p); p+=4+16\n"
        "cnt,kind,lim=struct.unpack_from('<III',d,p); p+=12\n"
        "out=[]\n"
        "while True:\n"
        "  m,=struct.unpack_from('<I',d,p); p+=4\n"
        "  if m==1: break\n"
        "  fl,rs,st,sz,rc=struct.unpack_from('<IIIII',d,p); p+=20\n"
        "  raw=zlib.decompress(d[p:p+st]); p+=st\n"
        "  assert len(raw)==sz and sz<=lim+400, (len(raw),sz)\n"
        "  out.append(rc)\n"
        "assert p==len(d)\n"
        "print(ver,cnt,len(out),sum(out))\n";
    Escribe(Ruta("blocks.py"), script);
    EXPECT_EQ(Ejecuta("python3 '" + Ruta("blocks.py") + "' '" + grande + "'"), "9 40 1 40\n");
    const std::string partes = Ejecuta("python3 '" + Ruta("blocks.py") + "' '" + pequeno + "'");
    EXPECT_EQ(partes.substr(0, 5), "9 40 ") << partes;
    EXPECT_GT(std::stoi(partes.substr(5)), 10) << partes;
    EXPECT_EQ(partes.substr(partes.size() - 3), "40\n") << partes;

    for (const std::string& f : {grande, pequeno}) {
        SCOPED_TRACE(f);
        TBalizas r;
        ASSERT_TRUE(r.Lee(f.c_str(), e, nullptr)) << e.c_str();
        ASSERT_EQ(r.Num_Balizas(), 40);
        for (int i = 0; i < 40; ++i) {
            const TBaliza& a = *l.GetBaliza(i);
            const TBaliza& b = *r.GetBaliza(i);
            for (int t : {0, 1, 2, 4}) EXPECT_STREQ(b.GetSubString(t).c_str(), a.GetSubString(t).c_str()) << i;
            EXPECT_EQ(b.coord.lon, a.coord.lon);
            EXPECT_EQ(b.coord.lat, a.coord.lat);
            // Whole metres in 16 bits: none reads as 0, beyond the range as its end.
            const float alt = i == 0 ? 0.0f : (i == 1 ? 65535.0f : static_cast<float>(std::lround(100.6f + i)));
            EXPECT_FLOAT_EQ(b.coord.altura, alt) << i;
            EXPECT_EQ(b.Direccion(), i);
            EXPECT_EQ(b.Velocidad_Pasos(), i & 15);
            EXPECT_EQ(b.radio_proximidad, a.radio_proximidad);
            EXPECT_EQ(b.contenedor != nullptr, i == 3);
        }
        ASSERT_NE(r.GetBaliza(3)->contenedor, nullptr);
        ASSERT_EQ(r.GetBaliza(3)->contenedor->adjuntos.Num_Elem(), 1);
        EXPECT_STREQ(r.GetBaliza(3)->contenedor->adjuntos[0].nombre.nom_total(), Ruta("photo.jpg").c_str());
        EXPECT_STREQ(r.GetBaliza(3)->contenedor->adjuntos[0].descripcion.c_str(), "a photo");
        EXPECT_FALSE(r.Modificado());
    }
}

// A monitor cancelled after the second record.
class MonitorCorta : public TMonitorProc {
  public:
    bool Incre(int k) override {
        if (++pasos >= 2) Cancelar();
        return TMonitorProc::Incre(k);
    }
    int pasos = 0;
};

TEST_F(Bwpt, ACancelledReadSaysStopAndKeepsWhatWasRead) {
    RegistroBwpt a;
    std::string s;
    for (int i = 0; i < 5; ++i) s += Bytes_Registro(a, 9);
    const std::string f = Ruta("stop.bwpt");
    Escribe(f, Cabecera(9, 5) + Bloque(s, 5) + Fin());
    TBalizas l;
    DString e;
    MonitorCorta m;
    EXPECT_FALSE(l.Lee(f.c_str(), e, &m));
    EXPECT_STREQ(e.c_str(), "Stop");
    EXPECT_EQ(l.Num_Balizas(), 2);
}

}  // namespace
