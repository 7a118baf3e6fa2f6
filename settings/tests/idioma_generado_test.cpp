// The project's language file, generated from data/lang/ into the program folder: it loads with the
// product name, holds every text of the source table, and iconv reads it back as those texts.
#include <algorithm>
#include <cstdio>

#include "settings/lang/idioma_gps.h"
#include "settings/tests/idioma_prueba.h"
#include "tools/idioma/tabla_idioma.h"

namespace {

// Checks the language file in the program folder against the source table it must match. Tabla()
// parses the table, and the tests compare it with the file in two ways: through the engine's own
// loader, and as plain text converted by iconv. Further tests feed the table reader faulty lines
// and run the separate checking program over a small source tree.
class IdiomaGenerado : public IdiomaPrueba {
  protected:
    static std::string Def() { return std::string(QUORV_DIST) + "/idioma.def"; }
    // Uses EXPECT and ADD_FAILURE because the ASSERT macros can't return from a function that
    // gives a value. The table comes back even after errors, so a caller that loops over it should
    // first see that it isn't empty.
    static TTablaIdioma Tabla() {
        TTablaIdioma t;
        std::vector<std::string> errores;
        EXPECT_TRUE(Lee_Tabla_Idioma(Ficheros_Tabla(QUORV_FUENTES_IDIOMA), t, errores));
        for (const std::string& e : errores) ADD_FAILURE() << e;
        return t;
    }
    // The button words at least, and every line of the table's Windows section.
    static int Lineas_Windows(const TTablaIdioma& t) {
        int n = TIdiomaWindows::kLineas;
        for (const auto& [clave, fuente] : t)
            if (clave.first == 1 && clave.second + 1 > n) n = clave.second + 1;
        return n;
    }
};

TEST_F(IdiomaGenerado, CargaConLosTextosDeLaTabla) {
    TIdiomaDefGPS d(Def().c_str());
    DString e;
    ASSERT_TRUE(d.Init2(0, e)) << e.c_str();
    EXPECT_EQ(d.seccion_E[1], "QuorvGPS Zelnor");
    EXPECT_EQ(d.Numero_Idiomas(), 1);
    EXPECT_EQ(d.Nombre_Idioma(0), "English");
    EXPECT_EQ(d.seccion_A.Codigo(), "eng");
    TTablaIdioma t = Tabla();
    ASSERT_FALSE(t.empty());
    for (const auto& [clave, fuente] : t) {
        // A backslash in the table stands for a line break, which the engine returns as CR: a\b in
        // the table is expected as a, CR, b.
        std::string esperado = fuente.texto;
        for (char& c : esperado)
            if (c == '\\') c = '\r';
        TIdiomaSeccion* s = d.Seccion(clave.first);
        // Fatal, because the section is dereferenced just below.
        ASSERT_NE(s, nullptr);
        if (clave.first == 4 && clave.second == 1) continue;  // the product name is the engine's
        EXPECT_EQ(std::string((*s)[clave.second].c_str()), esperado) << fuente.origen;
    }
    // Lines nobody asks for are there, empty.
    EXPECT_TRUE(d.seccion_E.Existe(36));
    EXPECT_EQ(d.seccion_E[36], "");
    EXPECT_EQ(d.seccion_B.Numero_Lineas(), Lineas_Windows(t));
}

// The lines that name the element collections and lists: the map list (command 342 and the hub's
// map set, capitalised by their callers), the waypoint files and waypoint list, and the tracks.
TEST_F(IdiomaGenerado, LasColeccionesSeLlamanPorLoQueSon) {
    TIdiomaDefGPS d(Def().c_str());
    DString e;
    ASSERT_TRUE(d.Init2(0, e)) << e.c_str();
    // Index 7 is the Menu section, letter H. The indices count from A = 0.
    TIdiomaSeccion* menu = d.Seccion(7);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(std::string((*menu)[5].c_str()), "maps");
    EXPECT_EQ(std::string((*menu)[17].c_str()), "Waypoints");
    EXPECT_EQ(std::string((*menu)[42].c_str()), "tracks");
}

TEST_F(IdiomaGenerado, IconvDevuelveLosTextos) {
    std::string salida = Ruta("idioma.utf8");
    // With UTF-16 as the source, iconv takes the byte order from the mark and drops it, so the
    // converted text starts directly at "[Idiomas]".
    std::string cmd = "iconv -f UTF-16 -t UTF-8 '" + Def() + "' > '" + salida + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "iconv is needed (libc-bin)";
    std::string texto = Contenido(salida);
    // rfind with position 0 can match at the very start alone, so this is a test of the prefix.
    EXPECT_EQ(texto.rfind("[Idiomas]\r\n\"English|eng|65001|1|0\"\r\nFINIDIOMA\r\n[Windows]\r\nnumero=" +
                              std::to_string(Lineas_Windows(Tabla())) + "\r\n",
                          0),
              0u);
    for (const auto& [clave, fuente] : Tabla()) {
        std::string t;
        // A bare semicolon would open a comment in the language file, so the file holds it as \;
        // and the expected text must be escaped the same way.
        for (char c : fuente.texto) t += c == ';' ? std::string("\\;") : std::string(1, c);
        // Rebuilds the entry as the file spells it: key {7, 5} with the text Five becomes H5, then
        // "Five" in quotes, then FINIDIOMA, each on its own line.
        std::string entrada = std::string(1, static_cast<char>('A' + clave.first)) +
                              std::to_string(clave.second) + "\r\n\"" + t + "\"\r\nFINIDIOMA\r\n";
        EXPECT_NE(texto.find(entrada), std::string::npos) << fuente.origen;
    }
}

TEST_F(IdiomaGenerado, TablaRechazaDuplicadosYErrores) {
    Escribe(Ruta("a.txt"), "# comment\nMenu\t5\tFive\nDuvidAZI\t7\tSeven\n");
    Escribe(Ruta("b.txt"),
            "Menu\t5\tOther five\nNowhere\t1\tx\nMenu\tx\ty\nMenu 3 no tabs\nMenu\t6\t\xC3(\n");
    TTablaIdioma t;
    std::vector<std::string> errores;
    EXPECT_FALSE(Lee_Tabla_Idioma(Ficheros_Tabla(dir_), t, errores));
    // One error for each bad line of b.txt: the reader goes on after a fault and collects them
    // all.
    ASSERT_EQ(errores.size(), 5u);
    EXPECT_EQ(errores[0],
              Ruta("b.txt") + ":1: Menu line 5 is given twice (first at " + Ruta("a.txt") + ":2)");
    EXPECT_EQ(errores[1], Ruta("b.txt") + ":2: unknown language section 'Nowhere'");
    EXPECT_EQ(errores[2], Ruta("b.txt") + ":3: bad line number 'x'");
    EXPECT_EQ(errores[3], Ruta("b.txt") + ":4: expected SECTION<TAB>LINE<TAB>TEXT");
    // The byte C3 opens a two-byte sequence, and the parenthesis after it can't continue one.
    EXPECT_EQ(errores[4], Ruta("b.txt") + ":5: the text is not UTF-8");
    // The first text wins: a duplicate is reported but does not replace it.
    EXPECT_EQ(t.at({7, 5}).texto, "Five");
}

}  // namespace

namespace {

TEST(IdiomaCompleto, NombraCadaLineaQueFalta) {
    std::string salida = std::string(QUORV_TEST_OUT) + "/comprueba_idioma.txt";
    // The output redirection comes before 2>&1, so that both streams end up in the same file.
    std::string cmd = std::string("mkdir -p '") + QUORV_TEST_OUT + "' && '" + QUORV_COMPRUEBA_IDIOMA + "' '" +
                      QUORV_DIST + "/idioma.def' '" + QUORV_TEST_DATA + "/idioma/arbol' > '" + salida +
                      "' 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream f(salida);
    std::vector<std::string> lineas;
    // Drops everything through "arbol/", six characters, to compare paths relative to the tree. On
    // a line without it, npos + 6 wraps around to 5 and the first five characters go instead.
    for (std::string l; std::getline(f, l);) lineas.push_back(l.substr(l.find("arbol/") + 6));
    std::vector<std::string> esperado = {
        "sub/codigo.cc:7: section constant SECCION_NADA is not defined as a text",
        "sub/codigo.cc:8: computed language line (\"Menu\", 370 + i) without a comment declaring its range",
        "sub/codigo.cc:5: Menu line 9999 (H9999) is not in the language file",
        "sub/codigo.cc:6: DuvidAZI line 36 (E36) is empty in the language file",
        "sub/codigo.cc:12: unknown language section 'Nowhere'",
        "datos.txt:1: TrackServer line 5 (Q5) is not in the language file",
        "tabla.tab:3: Menu line 9998 (H9998) is not in the language file",
        "tabla.tab:6: malformed text source 'bad cell'",
        "tabla.tab:8: Balizas line 9997 (L9997) is not in the language file",
    };
    // The order of the messages is left open. The count below catches surplus ones: nine expected
    // lines and the summary make ten.
    for (const std::string& e : esperado)
        EXPECT_NE(std::find(lineas.begin(), lineas.end(), e), lineas.end()) << e;
    EXPECT_EQ(lineas.size(), esperado.size() + 1);  // and the summary
}

}  // namespace
