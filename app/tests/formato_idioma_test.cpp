// The one formatter of language texts that carry a value: placeholders are filled once, "%%"
// is a percent sign, and nothing in the text is ever read as a printf directive.
#include <gtest/gtest.h>

#include <string>

#include "app/pages/common/formato_idioma.h"

namespace {

struct CasoTexto {
    const char* texto;
    const char* valor;
    const char* esperado;
};

TEST(FormatoIdioma, TextoEnLugarDelMarcador) {
    const CasoTexto casos[] = {
        {"File %s exists. Replace it?", "walk.gpx", "File walk.gpx exists. Replace it?"},
        {"Cannot open %d", "a.gpx", "Cannot open a.gpx"},
        {"%s", "x", "x"},
        // Only the first placeholder takes the value; the rest are text.
        {"%s and %s", "a", "a and %s"},
        {"%s %d", "a", "a %d"},
        // "%%" is one percent sign and never starts a placeholder.
        {"100%% of %s", "b", "100% of b"},
        {"%%s is %s", "v", "%s is v"},
        // Directives printf would read are copied as written.
        {"%n%x%p %s", "v", "%n%x%p v"},
        {"ends in %", "v", "ends in % v"},
        // Without a placeholder the value is appended after one blank.
        {"Not found:", "c.txt", "Not found: c.txt"},
        {"Not found: ", "c.txt", "Not found: c.txt"},
        {"", "c.txt", "c.txt"},
        {"50%% done", "", "50% done "},
        // A value holding "%s" is not read again.
        {"Open %s?", "%s%d", "Open %s%d?"},
        // Multi-byte texts pass through byte for byte.
        {"Fichero «%s» existe", "\xC3\xA9.gpx", "Fichero «\xC3\xA9.gpx» existe"},
    };
    for (const CasoTexto& c : casos) {
        EXPECT_EQ(std::string(Formatea_Texto_Idioma(DString(c.texto), DString(c.valor)).c_str()), c.esperado)
            << c.texto << " / " << c.valor;
    }
}

TEST(FormatoIdioma, NumeroEnLugarDelMarcador) {
    struct Caso {
        const char* texto;
        int valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {"%d files", 12, "12 files"},
        {"%s files", -3, "-3 files"},
        {"Save %d of 100%%?", 2147483647, "Save 2147483647 of 100%?"},
        {"Files:", 0, "Files: 0"},
        {"%d%d", 7, "7%d"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(std::string(Formatea_Texto_Idioma(DString(c.texto), c.valor).c_str()), c.esperado)
            << c.texto;
    }
}

}  // namespace
