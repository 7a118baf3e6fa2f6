// The geocache field notes: records read from and written to "geocache_visits.txt", the bytes
// judged by iconv.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/campos/val_campo.h"
#include "elements/elementos_inicio.h"
#include "elements/ficheros/visitas_geocache.h"
#include "elements/tests/prueba_elementos.h"
#include "platform/clock.h"

namespace {

int64_t g_ahora_visitas = 0;
int64_t Reloj_Visitas() {
    return g_ahora_visitas;
}
constexpr int64_t k20260101 = 1767225600000;  // 2026-01-01T00:00:00Z

class Visitas : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Elementos_Inicia();
        Config_Memoria_Vacia();
        SetCodepageGlobal(65001);
        SetServiciosIdioma(&idioma_);
        Config_EscribeString("Directorios", "Data", dir_.c_str());
        g_ahora_visitas = k20260101;
        plat::Set_Fuente_Hora_UTC(Reloj_Visitas);
    }
    void TearDown() override {
        plat::Set_Fuente_Hora_UTC(nullptr);
        SetServiciosIdioma(nullptr);
        Config_Memoria_Vacia();
        Elementos_Libera();
        CarpetaPrueba::TearDown();
    }
    std::string Fichero() const { return Ruta("geocache_visits.txt"); }
    // ASCII text as UTF-16 little-endian bytes.
    static std::string UTF16(const std::string& t) {
        std::string b;
        for (char c : t) b += std::string(1, c) + '\0';
        return b;
    }
    // The file as iconv reads it; iconv must be there.
    std::string Por_Iconv() const {
        std::string out;
        FILE* p = ::popen(("iconv -f UTF-16LE -t UTF-8 '" + Fichero() + "' 2>&1").c_str(), "r");
        if (!p) return "(no iconv)";
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int r = ::pclose(p);
        EXPECT_EQ(r, 0) << "iconv is missing or refused the file: " << out;
        return out;
    }
    static TValCampo Texto(const char* t) {
        TValCampo v;
        v.SetString(t);
        return v;
    }
    TIdiomaPrueba idioma_;
};

TEST_F(Visitas, RecordsReadFromTheFile) {
    Escribe(Fichero(), UTF16("GC1234,2025-05-01T10:00:00Z,Found it,\"nice\"\r\n"
                             "GC12345,2025-05-02T10:00:00Z,Found it,\"other cache\"\r\n"
                             "GC1234,2025-05-03T10:00:00Z,Didn't find it,\"a, b, c\"\r\n"
                             "GC77,2025-05-04T10:00:00Z,Lost in space,\"\"\r\n"
                             "GC88,,,,\r\n"));
    struct Caso {
        const char* codigo;
        int estado;
        const char* texto_estado;
        const char* tiempo;
        const char* comentario;
    } casos[] = {
        // The last line of a cache wins; a comment keeps its commas.
        {"GC1234", 1, "Balizas 739", "2025-05-03T10:00:00Z", "a, b, c"},
        // A code must be followed by a comma.
        {"GC12345", 0, "Balizas 738", "2025-05-02T10:00:00Z", "other cache"},
        {"GC123", 1, "Balizas 739", "", ""},
        // A state that is none of the four reads as 1.
        {"GC77", 1, "Balizas 739", "2025-05-04T10:00:00Z", ""},
        // Empty words are not counted: too few for a record.
        {"GC88", 1, "Balizas 739", "", ""},
    };
    TVisitasGeocache notas;
    for (const Caso& c : casos) {
        TValCampo v;
        ASSERT_TRUE(notas.Get_Campo(c.codigo, kCampoEstadoVisita, v));
        EXPECT_EQ(v.AsInteger(), c.estado) << c.codigo;
        EXPECT_STREQ(v.texto.c_str(), c.texto_estado) << c.codigo;
        ASSERT_TRUE(notas.Get_Campo(c.codigo, kCampoTiempoVisita, v));
        EXPECT_STREQ(v.texto.c_str(), c.tiempo) << c.codigo;
        ASSERT_TRUE(notas.Get_Campo(c.codigo, kCampoComentarioVisita, v));
        EXPECT_STREQ(v.texto.c_str(), c.comentario) << c.codigo;
        EXPECT_FALSE(notas.Get_Campo(c.codigo, 741, v));
    }
    EXPECT_FALSE(notas.Encontrado("GC1234"));
    EXPECT_TRUE(notas.Encontrado("GC12345"));

    // A missing file: no record, state 1.
    std::remove(Fichero().c_str());
    TVisitasGeocache vacia;
    EXPECT_FALSE(vacia.Carga("GC1"));
    TValCampo v;
    vacia.Get_Campo("GC1", kCampoEstadoVisita, v);
    EXPECT_EQ(v.AsInteger(), 1);

    VectorP<TValCampo> lista(4, 4, true);
    TVisitasGeocache::Lista_Estados(lista);
    ASSERT_EQ(lista.Num_Elem(), 4);
    EXPECT_EQ(lista[3].AsInteger(), 3);
    EXPECT_STREQ(lista[3].texto.c_str(), "Balizas 741");
}

TEST_F(Visitas, WritingReplacesTheLastLineOrAppends) {
    TVisitasGeocache notas;
    notas.Set_Campo("GC1", kCampoComentarioVisita, Texto("first"));
    g_ahora_visitas += 60000;
    notas.Set_Campo("GC1", kCampoComentarioVisita, Texto("second, longer comment"));
    g_ahora_visitas += 60000;
    notas.Set_Campo("GC1", kCampoComentarioVisita, Texto("third"));
    EXPECT_EQ(Por_Iconv(), "GC1,2026-01-01T00:02:00Z,Didn't find it,\"third\"\r\n");

    g_ahora_visitas += 60000;
    notas.Set_Campo("GC2", kCampoEstadoVisita, Texto("Balizas 738"));  // the shown name of "Found it"
    g_ahora_visitas += 60000;
    notas.Set_Campo("GC1", kCampoEstadoVisita, Texto("Needs maintenance"));
    EXPECT_EQ(Por_Iconv(),
              "GC1,2026-01-01T00:02:00Z,Didn't find it,\"third\"\r\n"
              "GC2,2026-01-01T00:03:00Z,Found it,\"\"\r\n"
              "GC1,2026-01-01T00:04:00Z,Needs maintenance,\"third\"\r\n");
    EXPECT_TRUE(notas.Encontrado("GC2"));

    // The file changed under us: our last line is no longer where it was, so the next change of
    // that cache appends instead of cutting someone else's line (the record of GC1 is read again,
    // as GC2 was asked for in between).
    Escribe(Fichero(), UTF16("GC9,2025-01-01T00:00:00Z,Found it,\"kept\""));
    g_ahora_visitas += 60000;
    notas.Set_Campo("GC1", kCampoComentarioVisita, Texto("after"));
    EXPECT_EQ(Por_Iconv(),
              "GC9,2025-01-01T00:00:00Z,Found it,\"kept\"\r\n"
              "GC1,2026-01-01T00:05:00Z,Didn't find it,\"after\"\r\n");
    // And the changed file is read again.
    TValCampo v;
    notas.Get_Campo("GC9", kCampoComentarioVisita, v);
    EXPECT_STREQ(v.texto.c_str(), "kept");
}

TEST_F(Visitas, ALineAddedBehindOursIsNotCut) {
    TVisitasGeocache notas;
    notas.Set_Campo("GC1", kCampoComentarioVisita, Texto("first"));
    // Another program adds a record behind our line.
    Escribe(Fichero(), Contenido(Fichero()) + UTF16("GC2,2025-01-01T00:00:00Z,Found it,\"theirs\"\r\n"));
    g_ahora_visitas += 60000;
    notas.Set_Campo("GC1", kCampoComentarioVisita, Texto("second"));
    EXPECT_EQ(Por_Iconv(),
              "GC1,2026-01-01T00:00:00Z,Didn't find it,\"first\"\r\n"
              "GC2,2025-01-01T00:00:00Z,Found it,\"theirs\"\r\n"
              "GC1,2026-01-01T00:01:00Z,Didn't find it,\"second\"\r\n");
    // The appended line is ours now, and the last one: it is rewritten in place again.
    g_ahora_visitas += 60000;
    notas.Set_Campo("GC1", kCampoComentarioVisita, Texto("third"));
    EXPECT_EQ(Por_Iconv(),
              "GC1,2026-01-01T00:00:00Z,Didn't find it,\"first\"\r\n"
              "GC2,2025-01-01T00:00:00Z,Found it,\"theirs\"\r\n"
              "GC1,2026-01-01T00:02:00Z,Didn't find it,\"third\"\r\n");
}

TEST_F(Visitas, ACommentWithQuotesAndLineBreaksStaysOneRecord) {
    TVisitasGeocache notas;
    notas.Set_Campo("GC5", kCampoComentarioVisita, Texto("said \"hi\",\r\nthen left\nCaf\xC3\xA9"));
    EXPECT_EQ(Por_Iconv(),
              "GC5,2026-01-01T00:00:00Z,Didn't find it,\"said 'hi',  then left Caf\xC3\xA9\"\r\n");
    TVisitasGeocache otra;
    TValCampo v;
    otra.Get_Campo("GC5", kCampoComentarioVisita, v);
    EXPECT_STREQ(v.texto.c_str(), "said 'hi',  then left Caf\xC3\xA9");
    otra.Get_Campo("GC5", kCampoTiempoVisita, v);
    EXPECT_STREQ(v.texto.c_str(), "2026-01-01T00:00:00Z");
}

TEST_F(Visitas, NothingIsWrittenWhereTheFileCannotBe) {
    // The data folder is missing: no file is made and nothing fails.
    Config_EscribeString("Directorios", "Data", Ruta("no/such").c_str());
    TVisitasGeocache notas;
    notas.Set_Campo("GC1", kCampoComentarioVisita, Texto("x"));
    EXPECT_FALSE(notas.Carga("GC2"));
    EXPECT_EQ(notas.Comentario().c_str(), std::string());
    EXPECT_FALSE(std::ifstream(Ruta("no/such/geocache_visits.txt")).good());
}

}  // namespace
