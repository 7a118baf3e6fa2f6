/*
 * Checks a font record as first built and after a round trip through its binary form. A new record
 * already has a stock font, and Read finds one again from the fields it has read, so the stock
 * font itself is not stored. Both tests reset the shared skin settings first, to start from the
 * same state.
 */
#include <gtest/gtest.h>

#include "base/files/fichero_kvx_datos.h"
#include "graphics/dc/idc.h"
#include "ui/engine/fonts/fuente_ui.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

TEST(UIFontSpec, ValoresPorDefectoYFuenteDeStock) {
    ResetPDAUIEngineSkinSettings();
    TPDAUIEngineFontSpec f;
    EXPECT_EQ(f.faceName, "Arial");
    EXPECT_EQ(f.size, 12);
    EXPECT_FALSE(f.bold);
    ASSERT_NE(f.stockFont, nullptr);
    EXPECT_EQ(f.stockFont, IDC::GetStockFont(IDC::CreateStockFont("Arial", 12, 0, false, 1.0f)));
}

TEST(UIFontSpec, ElRegistroCompiladoGuardaElTamanyoEnUnByte) {
    ResetPDAUIEngineSkinSettings();
    TPDAUIEngineFontSpec f;
    f.faceName = "Verdana";
    // 300 does not fit the record's single byte, which keeps 300 - 256 = 44; the two-byte
    // orientation brings -90 back with its sign.
    f.size = 300;
    f.bold = true;
    f.underline = true;
    f.shadowed = true;
    f.orientation = -90;
    f.ellipsisPadding = 7;
    TFicheroKVXdatos escrito(ABRE_ESCRITURA | ABRE_BINARIO, 100);
    f.Write(escrito);
    int n = 0;
    char* datos = escrito.Cierra_Retornando_Ptr(n);
    // Face (2-byte length, bytes, 0), size, six flags, orientation, three flags, padding.
    EXPECT_EQ(n, 2 + 7 + 1 + 1 + 6 + 2 + 3 + 2);
    TFicheroKVXdatos leido(ABRE_LECTURA | ABRE_BINARIO, datos, n);
    TPDAUIEngineFontSpec g;
    g.Read(leido);
    delete[] datos;
    EXPECT_EQ(g.size, 44);
    EXPECT_EQ(g.faceName, "Verdana");
    EXPECT_TRUE(g.bold);
    EXPECT_TRUE(g.underline);
    EXPECT_FALSE(g.italic);
    EXPECT_TRUE(g.shadowed);
    EXPECT_FALSE(g.bordered);
    EXPECT_EQ(g.orientation, -90);
    EXPECT_EQ(g.ellipsisPadding, 7);
    ASSERT_NE(g.stockFont, nullptr);
    // The size as read, 44, picks the stock font.
    EXPECT_EQ(g.stockFontIndex, IDC::CreateStockFont("Verdana", 44, 0, true, 1.0f));
    EXPECT_EQ(g.stockFont, IDC::GetStockFont(g.stockFontIndex));
}

}  // namespace
