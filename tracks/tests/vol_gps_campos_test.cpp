// The track's global fields: the texts of short and untimed tracks, the typed values of summary
// tracks, the edits that are refused or limited, the property groups, the extremes of a point
// field and the category filter of the track lists.
#include "elements/campos/val_campo.h"
#include "settings/fields/campos.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

// Reads and edits a track's global fields by their number and checks the text, the value and the
// effect on the track. Texto and Cambia wrap the two entry points with a fresh TValCampo per call,
// so nothing carries over between reads and edits except the track itself. Cambia passes a number
// and a text together, and the field decides which one counts: 108 takes the text, 119 the number.
// Some answers also depend on global settings, which have to be written before the call.
class CamposTrack : public TracksPrueba {
  protected:
    // The number is handed back only when the caller asks for it; most checks need just the text.
    static DString Texto(TVolGPS& v, TEnumCampo f, double* valor = nullptr) {
        TValCampo c;
        TParamsRetValCampo p;
        v.Retorna_Val_Campo_Global2(f, c, p);
        if (valor) *valor = c.valor;
        return c.texto;
    }
    static bool Cambia(TVolGPS& v, TEnumCampo f, double numero, const char* texto, DString* error = nullptr) {
        TValCampo c;
        c.valor = numero;
        c.texto = texto;
        DString e;
        const bool ok = v.Modifica_Campo_Global2(f, c, e);
        // Overwritten on each call, so the message of an earlier refusal does not linger after an
        // edit that succeeds.
        if (error) *error = e;
        return ok;
    }
};

TEST_F(CamposTrack, OnePointAndUntimedTexts) {
    TVolGPS uno;
    Llena(uno, {Punto(41.5, 2.1, 100, 1678874400)});
    for (TEnumCampo f : {107, 122, 125, 137, 138, 200, 208}) {
        double valor = -1;
        EXPECT_STREQ(Texto(uno, f, &valor).c_str(), "Vuelos 20") << f;
        EXPECT_EQ(valor, 0) << f;
    }
    TVolGPS sin;
    Llena(sin, {Punto(41.5, 2.1, 100, 0), Punto(41.51, 2.1, 100, 0)});
    sin.sin_tiempos = 1;
    EXPECT_STREQ(Texto(sin, 109).c_str(), "Vuelos 102");

    // Typed vertical speeds count from 1 m/s on; 0.5 falls back to the computed value.
    TVolGPS v;
    Llena(v, {Punto(41.5, 2.1, 100, 1678874400), Punto(41.5, 2.1, 200, 1678874500)});
    double valor = 0;
    // Only VZ_Max_Usuario changes between the two reads of field 104, so the choice between typed
    // and computed value is made at reading time.
    v.VZ_Max_Usuario = 0.5f;
    Texto(v, 104, &valor);
    EXPECT_NEAR(valor, v.VZ_Max, 1e-6);
    v.VZ_Max_Usuario = 3.0f;
    Texto(v, 104, &valor);
    EXPECT_NEAR(valor, 3.0, 1e-6);
    // The first valid altitude skips a point without one; 122 is the climb from it to the end.
    TVolGPS w;
    Llena(w, {Punto(41.5, 2.1, kSinAltitud, 1678874400), Punto(41.5, 2.1, 150, 1678874410),
              Punto(41.5, 2.1, 190.7f, 1678874420)});
    EXPECT_EQ(w.Altitud_Inicial_Valida(), 150);
    // Altitudes are cut to whole metres, not rounded: 190.7 gives 190.
    EXPECT_EQ(w.Altitud_Final(), 190);
}

TEST_F(CamposTrack, SummaryTrackEdits) {
    TVolGPS v;
    Llena(v, {Punto(41.5, 2.1, 100, 1678874400), Punto(41.6, 2.1, 300, 1678874460)});
    for (TEnumCampo f : {104, 108, 119, 137}) EXPECT_FALSE(v.Campo_Global_Editable(f)) << f;
    // The same four fields are refused before this line and accepted after it. Typed values belong
    // to summary tracks only.
    v.Resumen = 1;
    for (TEnumCampo f : {104, 108, 119, 137}) EXPECT_TRUE(v.Campo_Global_Editable(f)) << f;

    // 108 takes a duration as text and moves the last point to the start plus that time: 01:30:00
    // is 5400 s, in place of the 60 s the points were built with.
    EXPECT_TRUE(Cambia(v, 108, 0, "01:30:00"));
    EXPECT_DOUBLE_EQ(v.Puntos[1].tiempo, 1678874400 + 5400.0);
    // A text that is not a time still answers true, but the last point keeps its time. The return
    // value alone does not tell whether anything changed.
    EXPECT_TRUE(Cambia(v, 108, 0, "not a time"));
    EXPECT_DOUBLE_EQ(v.Puntos[1].tiempo, 1678874400 + 5400.0);
    // 138 also takes its value from the text and sets the altitude of the last point; the 0 passed
    // as number is ignored.
    EXPECT_TRUE(Cambia(v, 138, 0, "850"));
    EXPECT_FLOAT_EQ(v.Puntos[1].coord.altura, 850.0f);
    EXPECT_TRUE(Cambia(v, 119, 2000, ""));
    EXPECT_EQ(v.Alt_Max_Usuario, 2000);
    double valor = 0;
    Texto(v, 119, &valor);
    EXPECT_NEAR(valor, 2000, 1e-6);
    // A field outside the typed ones: the first table's change stays and the answer is false.
    EXPECT_FALSE(Cambia(v, 101, 0, "Ana"));
    EXPECT_STREQ(v.Piloto.c_str(), "Ana");
}

TEST_F(CamposTrack, WidthColourAndVisibility) {
    TVolGPS v;
    Llena(v, {Punto(41.5, 2.1, 100, 1678874400), Punto(41.6, 2.1, 300, 1678874460)});
    // A width of 120 is kept when 5 is asked for, while 100 and 2 are replaced. The edit answers
    // true in all three cases, even when the old width stays.
    struct {
        int32_t antes;
        int32_t despues;
    } casos[] = {{120, 120}, {2, 5}, {100, 5}};
    for (const auto& c : casos) {
        v.Grosor = c.antes;
        EXPECT_TRUE(Cambia(v, 160, 5, ""));
        EXPECT_EQ(v.Grosor, c.despues) << c.antes;
    }

    // Gives the first point a segment with a colour of its own, to check below that a colour edit
    // reaches it too.
    v.Puntos[0].CreateTramo();
    // While the track is coloured by a field, an edit of the plain colour is refused with a
    // message and the old colour stays. Writing -1 turns that colouring off.
    Config_EscribeInt("Campos", "Colorear", 116);
    DString error;
    const uint32_t antes = v.Color.Palabra();
    EXPECT_FALSE(Cambia(v, 169, 0x00123456, "", &error));
    EXPECT_STREQ(error.c_str(), "Vuelos 319");
    EXPECT_EQ(v.Color.Palabra(), antes);
    Config_EscribeInt("Campos", "Colorear", -1);
    EXPECT_TRUE(Cambia(v, 169, 0x00123456, "", &error));
    EXPECT_EQ(v.Color.Palabra(), 0x00123456u);
    EXPECT_EQ(v.Puntos[0].tramo->color.Palabra(), 0x00123456u);

    EXPECT_TRUE(Cambia(v, 2708, 0, ""));
    EXPECT_STREQ(Texto(v, 2708).c_str(), "Windows 8");
    EXPECT_TRUE(Cambia(v, 2708, 1, ""));
    double valor = 0;
    Texto(v, 2708, &valor);
    EXPECT_EQ(valor, 1);
}

TEST_F(CamposTrack, GroupsAndExtremes) {
    TVolGPS v;
    Llena(v, {Punto(41.5, 2.1, 100, 1678874400), Punto(41.5, 2.1, 400, 1678874410),
              Punto(41.5, 2.1, 250, 1678874420), Punto(41.5, 2.1, 50, 1678874430)});
    TCampos props;
    v.Obten_Campos_Props(props);
    ASSERT_EQ(props.Numero(), 10);
    EXPECT_EQ(props.Elem(6)->id, 195);
    EXPECT_EQ(props.Elem(7)->id, 194);

    TCampos g;
    EXPECT_FALSE(v.Campos_De_Grupo(198, g));
    EXPECT_EQ(v.Retorna_Val_Campo_Elemento(198), nullptr);
    ASSERT_TRUE(v.Campos_De_Grupo(194, g));
    EXPECT_EQ(g.Numero(), 3);
    // The fields of group 194 depend on what the track carries: adding point field 94 takes the
    // group from three fields to five, with 181 last.
    TCampoPuntVol c94;
    c94.campo = 94;
    v.Campos_IGC.Anyade(c94);
    TCampos g2;
    ASSERT_TRUE(v.Campos_De_Grupo(194, g2));
    EXPECT_EQ(g2.Numero(), 5);
    EXPECT_EQ(g2.Elem(4)->id, 181);

    double minimo = 0, maximo = 0;
    ASSERT_TRUE(v.Retorna_Extremos_Campo(6, minimo, maximo, true, -1, -1));
    EXPECT_EQ(minimo, 50);
    EXPECT_EQ(maximo, 400);
    // Starts at point 2, so only 250 and 50 count and the 400 of point 1 drops out. The -1 as end
    // reaches the last point.
    ASSERT_TRUE(v.Retorna_Extremos_Campo(6, minimo, maximo, true, 2, -1));
    EXPECT_EQ(minimo, 50);
    EXPECT_EQ(maximo, 250);

    VectorP<TValCampo> estilos(0, 10, true);
    ASSERT_TRUE(v.Get_Lista_Campo(nullptr, 175, estilos));
    ASSERT_EQ(estilos.Num_Elem(), 13);
    EXPECT_STREQ(estilos.Elem(0)->texto.c_str(), "SOLID");
    VectorP<TValCampo> dificultad(0, 10, true);
    ASSERT_TRUE(v.Get_Lista_Campo(nullptr, 402, dificultad));
    ASSERT_EQ(dificultad.Num_Elem(), 5);
    // The place in the list is not the category's value: element 2 reads "Menu 512" here, while
    // value 2 reads "Menu 511" in the test below.
    EXPECT_STREQ(dificultad.Elem(2)->texto.c_str(), "Menu 512");
}

TEST_F(CamposTrack, CategoryFilter) {
    TVolGPS v;
    EXPECT_STREQ(Texto(v, 402).c_str(), "Layers 18");
    EXPECT_TRUE(Cambia(v, 402, 2, ""));
    EXPECT_EQ(v.Categoria(402), 2);
    EXPECT_STREQ(Texto(v, 402).c_str(), "Menu 511");
    // A value outside the known ones is accepted, and then reads with the same text as a category
    // never set.
    EXPECT_TRUE(Cambia(v, 403, 99, ""));
    EXPECT_STREQ(Texto(v, 403).c_str(), "Layers 18");

    // With the difficulty filter at 3, a 402 category of 2 is dropped while 3 and the unset -1
    // pass. Categories of other fields are not touched by this filter.
    Config_EscribeInt("Tracks", "Filtro_Categoria_Dificultad", 3);
    struct {
        TEnumCampo campo;
        int valor;
        bool pasa;
    } casos[] = {{402, 2, false}, {402, -1, true}, {402, 3, true}, {403, 7, true}, {500, 1, true}};
    for (const auto& c : casos) {
        TCategoria k;
        k.campo = c.campo;
        k.valor = static_cast<int8_t>(c.valor);
        EXPECT_EQ(TVolGPS::Filtro_Categoria_Acepta(k), c.pasa) << c.campo << " " << c.valor;
    }
    // The language filter starts as "the current language" and is written back as its number.
    Config_EscribeInt("General", "num_idioma", 4);
    TCategoria idioma;
    idioma.campo = 401;
    idioma.valor = 2;
    // This call also has a side effect: it resolves the filter to the current language, 4, and
    // stores it. The check below reads that stored number, so the order matters.
    EXPECT_FALSE(TVolGPS::Filtro_Categoria_Acepta(idioma));
    EXPECT_EQ(Config_LeeInt("Tracks", "Filtro_Categoria_Idioma", 0), 4);
    idioma.valor = 4;
    EXPECT_TRUE(TVolGPS::Filtro_Categoria_Acepta(idioma));
}

}  // namespace
