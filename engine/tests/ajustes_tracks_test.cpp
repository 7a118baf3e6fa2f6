// The tracks' side of the settings pages, as the engine installs it: the flight-log name preview,
// the category names and lists, and the colouring choices.
#include <gtest/gtest.h>

#include <vector>

#include "base/dates/temps.h"
#include "engine/interfaz/ajustes_tracks.h"
#include "settings/pages/servicios_paginas.h"
#include "tracks/tracks_inicio.h"

namespace {

TEST(AjustesTracks, ThePagesSeeTheTracksNamesAndLists) {
    Tracks_Inicia();
    std::vector<TEntradaLista> l;
    // Before the engine installs them the pages list nothing.
    Servicios_Tracks_Ajustes().Lista_Categorias(402, l);
    EXPECT_TRUE(l.empty());

    Instala_Ajustes_Tracks();
    // The sample flight's local date is its UTC date in a zone without offset.
    const int32_t zona = Diferencia_Horaria.load();
    Set_Diferencia_Horaria(0);
    IServiciosTracksAjustes& s = Servicios_Tracks_Ajustes();
    DString nombre;
    ASSERT_TRUE(s.Nombre_IGC_Muestra(nombre));
    EXPECT_STREQ(nombre.c_str(), "2002-03-23-QVR-xYYY-01.igc");
    Set_Diferencia_Horaria(zona);

    s.Lista_Categorias(402, l);
    ASSERT_EQ(l.size(), 5u);
    DString texto;
    ASSERT_TRUE(s.Texto_Categoria(402, static_cast<int>(l[0].numero), texto));
    EXPECT_STREQ(texto.c_str(), l[0].texto.c_str());
    EXPECT_FALSE(s.Texto_Categoria(402, 99, texto));

    std::vector<TEntradaLista> colores;
    s.Lista_Colorear(colores);
    ASSERT_GT(colores.size(), 1u);
    EXPECT_EQ(colores[0].numero, -1.0);

    Retira_Ajustes_Tracks();
    l.clear();
    Servicios_Tracks_Ajustes().Lista_Categorias(402, l);
    EXPECT_TRUE(l.empty());
    Tracks_Libera();
}

}  // namespace
