// The waypoint's fields: values, texts and edits with their clamps, what a read-only waypoint still
// edits, the property and list fields alone and inside a track, the hooks of the compound fields
// and the field notes, and the context menu's command sequences.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "base/dates/temps.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/vector_comandas.h"
#include "elements/tests/prueba_balizas.h"
#include "elements/tests/prueba_elementos.h"
#include "elements/waypoints/servicios_baliza.h"
#include "elements/ficheros/visitas_geocache.h"
#include "geodesy/editor/coords_manager.h"
#include "base/services/servicios.h"

namespace {

// Each test starts with one waypoint, WP1, created in lista_ while the test language is installed,
// so texts read back as a table name and a number, such as "Balizas 21".
class CamposBaliza : public BalizasPrueba {
  protected:
    void SetUp() override {
        BalizasPrueba::SetUp();
        SetServiciosIdioma(&idioma_);
        b_ = Nueva(lista_, "WP1", 41.4, 2.1);
    }
    void TearDown() override {
        Libera_Servicios_Baliza();
        // The hour difference is process-wide, so it goes back to zero for the tests that follow.
        Set_Diferencia_Horaria(0);
        // The language object is a member of the fixture and must be uninstalled before the
        // fixture goes away.
        SetServiciosIdioma(nullptr);
        BalizasPrueba::TearDown();
    }
    // Edits a field with a number (metric) and a text.
    bool Edita(TEnumCampo f, double numero, const char* texto = "") {
        TValCampo v(numero, texto, nullptr);
        v.unidad = 10;
        DString error;
        return b_->Modifica_Campo_Global2(f, v, error);
    }
    // Returns the value even when the query answers false, so a test can look at both the text and
    // the answer; the answer is stored only if ok is given.
    TValCampo Lee(TEnumCampo f, bool* ok = nullptr) {
        TValCampo v;
        TParamsRetValCampo p;
        p.SinConvertir = true;
        const bool r = b_->Retorna_Val_Campo_Global2(f, v, p);
        if (ok) *ok = r;
        return v;
    }
    // Reduces a field set to its ids in order, skipping empty slots, so one comparison checks both
    // membership and order.
    static std::vector<int> Ids(const TCampos& c) {
        std::vector<int> v;
        for (int i = 0; i < c.Num_Elem(); ++i)
            if (c.Hay_Elem(i)) v.push_back(c.Elem(i)->id);
        return v;
    }
    TIdiomaPrueba idioma_;
    TBalizas lista_;
    TBaliza* b_ = nullptr;
};

TEST_F(CamposBaliza, EditsStoreTheRecordsFormsWithTheirClamps) {
    struct Caso {
        TEnumCampo campo;
        double entrada;
        double leido;  // the number read back
    } casos[] = {
        {707, 20000, 12000},                   // altitude above the highest
        {707, -1000, -500},                    // and below the lowest
        {707, 812.5, 812.5},
        {1401, -5, 0},                         // a negative radius
        {1401, 2e6, 1000000},                  // and one beyond a thousand kilometres
        {727, 90, M_PI / 2},                   // degrees in, radians out, in two-degree steps
        {727, 450, M_PI / 2},                  // taken modulo a full turn
        {727, 359, 358 * M_PI / 180},
        {728, 13.9, 5 * 10 / 3.6},             // 50 km/h
        {728, 100, 15 * 10 / 3.6},             // stops at 150 km/h, the last of four bits
        {718, 0, 0},
        {724, 1, 1},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(Edita(c.campo, c.entrada)) << c.campo;
        // The text form rounds whole numbers up by a tenth.
        EXPECT_NEAR(Lee(c.campo).valor, c.leido, 0.101) << c.campo << " " << c.entrada;
    }
    // The tolerance above is about 0.1 radian, wider than a two-degree step, so the stored steps
    // are compared exactly here: 359 / 2 truncates to 179, and 90 / 2 gives 45.
    ASSERT_TRUE(Edita(727, 359));
    EXPECT_EQ(b_->Direccion(), 179);
    ASSERT_TRUE(Edita(727, 90));
    EXPECT_EQ(b_->Direccion(), 45);
    // A negative direction means none: it is stored as 255, outside the 0 to 179 that real
    // directions use, and reads back as -1 with no text.
    EXPECT_TRUE(Edita(727, -1));
    EXPECT_EQ(b_->Direccion(), 255);
    TValCampo sin = Lee(727);
    EXPECT_EQ(sin.valor, -1);
    EXPECT_STREQ(sin.texto.c_str(), "");
    ASSERT_TRUE(Edita(728, 13.9));
    EXPECT_EQ(b_->Velocidad_Pasos(), 5);
    // Speed zero is accepted as an edit but reads back as an empty text.
    EXPECT_TRUE(Edita(728, 0));
    EXPECT_STREQ(Lee(728).texto.c_str(), "");

    // The scale limit goes in as a text of hundreds.
    ASSERT_TRUE(Edita(706, 0, "150"));
    // The text 150 counts hundreds, so the decoded limit is 150 * 100 = 15000, while reading the
    // field gives 150 again.
    EXPECT_EQ(Decimal16_a_Int(b_->escala_limite), 15000);
    EXPECT_NEAR(Lee(706).valor, 150, 1e-3);
    // The field also takes a named choice in place of a number, and must read back as that same
    // name.
    ASSERT_TRUE(Edita(706, 0, "DuvidAZI 143"));
    EXPECT_STREQ(Lee(706).texto.c_str(), "DuvidAZI 143");

    EXPECT_TRUE(b_->Modificado());
}

TEST_F(CamposBaliza, TextsOfTheFieldsThatHaveNone) {
    // An altitude of -9999 stands for none; the field must give 0 and an empty text, so the marker
    // never shows up as a height.
    b_->coord.altura = -9999;
    TValCampo alt = Lee(707);
    EXPECT_STREQ(alt.texto.c_str(), "");
    EXPECT_EQ(alt.valor, 0);

    // Transparent background: the named choice; a colour clears it.
    b_->Set_Transparente(true);
    TValCampo fondo = Lee(709);
    EXPECT_EQ(fondo.valor, -1);
    EXPECT_STREQ(fondo.texto.c_str(), "DuvidAZI 54");
    ASSERT_TRUE(Edita(709, 0x00FF00, "rgb=0,255,0"));
    EXPECT_FALSE(b_->Transparente());
    // Green 255 becomes 63 in six bits and expands to 252, which is 0xFC.
    EXPECT_EQ(b_->Color_Fondo(), 0x00FC00u);  // RGB565 keeps six bits of green
    // The named choice wins over the number passed with it: 0 would otherwise be black.
    ASSERT_TRUE(Edita(709, 0, "DuvidAZI 54"));
    EXPECT_TRUE(b_->Transparente());

    // Label position by its text, background mode by its number, each read back with its text.
    ASSERT_TRUE(Edita(711, 0, "Balizas 21"));
    EXPECT_EQ(b_->Pos_Texto(), 3);
    EXPECT_STREQ(Lee(711).texto.c_str(), "Balizas 21");
    ASSERT_TRUE(Edita(710, 2));
    EXPECT_EQ(b_->Modo_Fondo(), 2);
    EXPECT_STREQ(Lee(710).texto.c_str(), "Menu 584");

    // No proximity centre: neither distance nor bearing.
    bool ok = true;
    Lee(713, &ok);
    EXPECT_FALSE(ok);
    Lee(741, &ok);
    EXPECT_FALSE(ok);
    // The symbol that names no icon reads as its text.
    ASSERT_TRUE(Edita(703, 0, "/some/folder/Nothing Here.bmp"));
    EXPECT_STREQ(b_->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "Nothing Here");
    EXPECT_STREQ(Lee(703).texto.c_str(), "Nothing Here");
    // This named choice stands for no symbol, so it clears the stored text and is not kept as a
    // name.
    ASSERT_TRUE(Edita(703, 0, "Balizas 26"));
    EXPECT_STREQ(b_->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "");
    // A field nobody knows: no text, false; its edit only marks the waypoint.
    Lee(9999, &ok);
    EXPECT_FALSE(ok);
    // Clears the modified mark left by the edits above; without this the last check would pass
    // whatever field 9999 did.
    b_->TeGuarde();
    EXPECT_TRUE(Edita(9999, 1));
    EXPECT_TRUE(b_->Modificado());
}

TEST_F(CamposBaliza, DateAndTimeAreLocalAndEditTheStoredUtcTime) {
    // The difference is what is added to local time to get UTC, in seconds, hence the negative
    // sign for a zone ahead of UTC.
    Set_Diferencia_Horaria(-7200);  // local time is two hours ahead
    TTemps t;
    // 23:30 UTC on 10 March is 01:30 on 11 March locally, so the example shows that the date
    // shifts along with the hour.
    t.anyo = 2024, t.mes = 3, t.dia = 10, t.hora = 23, t.minuto = 30;
    b_->tiempo = t.Segundos1970();
    EXPECT_STREQ(Lee(725).texto.c_str(), "2024-03-11 01:30:00");
    EXPECT_STREQ(Lee(730).texto.c_str(), "11-03-2024");
    EXPECT_STREQ(Lee(731).texto.c_str(), "01:30:00");
    // The numeric value of the time field is in local seconds too: the stored UTC time plus 7200.
    EXPECT_NEAR(Lee(731).valor, b_->tiempo + 7200, 1e-6);

    // A new local day keeps the time of day.
    TTemps dia;
    dia.anyo = 2025, dia.mes = 1, dia.dia = 2, dia.hora = 12;
    ASSERT_TRUE(Edita(730, dia.Segundos1970()));
    TTemps r;
    r.Set_Segundos1970(b_->tiempo);
    EXPECT_EQ(r.anyo, 2025);
    EXPECT_EQ(r.mes, 1);
    EXPECT_EQ(r.dia, 2);
    EXPECT_EQ(r.hora, 23);
    EXPECT_EQ(r.minuto, 30);
    // A local time replaces the whole time.
    ASSERT_TRUE(Edita(731, 1000000 + 7200));
    EXPECT_DOUBLE_EQ(b_->tiempo, 1000000);
    // No time: no text.
    b_->tiempo = 0;
    EXPECT_STREQ(Lee(725).texto.c_str(), "");
}

// Checks the editable answer for both states of the read-only flag, then the magnitudes and which
// fields offer a list of choices.
TEST_F(CamposBaliza, AReadOnlyWaypointEditsOnlyItsCompoundAndNoteFields) {
    b_->Set_Flag(bSoloLectura, true);
    for (TEnumCampo f : {705, 717, 738, 740, 732, 736}) EXPECT_TRUE(b_->Campo_Global_Editable(f)) << f;
    for (TEnumCampo f : {701, 702, 707, 1401, 725}) EXPECT_FALSE(b_->Campo_Global_Editable(f)) << f;
    b_->Set_Flag(bSoloLectura, false);
    for (TEnumCampo f : {701, 703, 706, 711, 716, 724, 727, 731, 1401, 2707, 2711}) EXPECT_TRUE(b_->Campo_Global_Editable(f)) << f;
    // These stay closed even on a writable waypoint. 725 shows date and time together, while its
    // time part, 731, is open to edits; 713 depends on a proximity centre.
    for (TEnumCampo f : {725, 713, 714}) EXPECT_FALSE(b_->Campo_Global_Editable(f)) << f;
    EXPECT_EQ(b_->Magnitud_Campo(705), 27);
    EXPECT_EQ(b_->Magnitud_Campo(717), 27);
    EXPECT_EQ(b_->Magnitud_Campo(707), 2);
    EXPECT_TRUE(b_->Hay_Lista_Campo(708));
    EXPECT_TRUE(b_->Hay_Lista_Campo(711));
    EXPECT_FALSE(b_->Hay_Lista_Campo(701));
}

// The same calls give different field sets depending on the waypoint's own attributes and on the
// type of its parent.
TEST_F(CamposBaliza, PropertyAndListFieldsAloneAndInsideATrack) {
    TCampos props, listas;
    b_->Obten_Campos_Props(props);
    EXPECT_EQ(Ids(props), (std::vector<int>{732, 705, 733, 734, 735, 717, 736}));
    b_->Obten_Campos_Listas(listas);
    EXPECT_EQ(Ids(listas), (std::vector<int>{701, 702}));

    TCampos reducida;
    // The reduced attribute replaces the compound fields with four plain ones. It stays set on b_
    // for the rest of this test.
    b_->atributos |= TBaliza::bitReducida;
    b_->Obten_Campos_Props(reducida);
    EXPECT_EQ(Ids(reducida), (std::vector<int>{701, 702, 722, 703}));

    TElemPrueba track(0);
    // Only the parent pointer is set; the point is not added to the track's children, so it
    // remains a plain local that is destroyed before its parent.
    TBaliza punto(&track);
    TCampos en_track, listas_track;
    punto.Obten_Campos_Props(en_track);
    EXPECT_EQ(Ids(en_track), (std::vector<int>{701, 703, 707, 314}));
    punto.Obten_Campos_Listas(listas_track);
    EXPECT_EQ(Ids(listas_track), (std::vector<int>{1301, 1302}));

    TCampos grupo;
    // 733 is a group, one of the property fields above, and expands to its members; 737 is not a
    // group and answers false.
    EXPECT_TRUE(b_->Campos_Grupo(733, grupo));
    EXPECT_EQ(Ids(grupo), (std::vector<int>{707, 713, 741, 1401, 727}));
    EXPECT_FALSE(b_->Campos_Grupo(737, grupo));
}

// The notes of one cache, recorded.
class TNotasPrueba : public INotasGeocache {
  public:
    // Answers for one cache code and one field only, so a value read through the waypoint proves
    // that the right code and field number were passed on.
    bool Get_Campo(const char* codigo, TEnumCampo campo, TValCampo& v) override {
        if (codigo != std::string("GC1234") || campo != 738) return false;
        v.valor = estado;
        v.texto = estado == 0 ? "Found it" : "Didn't find it";
        return true;
    }
    void Set_Campo(const char* codigo, TEnumCampo campo, const TValCampo& v) override {
        // Keeps just the last write, as code:field:text, for example "GC1234:740:nice".
        escrito = std::string(codigo) + ":" + std::to_string(campo) + ":" + v.texto.c_str();
    }
    void Lista_Estados(VectorP<TValCampo>& l) override {
        // The values are allocated here and handed over to the list, so the caller must pass a
        // list that owns its elements.
        l.Inserta(new TValCampo(0, "Found it", nullptr));
        l.Inserta(new TValCampo(1, "Didn't find it", nullptr));
    }
    int estado = 1;
    std::string escrito;
};

// The editors of the compound fields as the hooks hand them out.
TElementoGPS* g_editor = nullptr;
// What the last call of Editor_Prueba was told, kept for the test to compare; the element it hands
// back is g_editor.
bool g_editable = false, g_con_altura = false;
TElementoGPS* Editor_Prueba(TPuntoCoord&, TElementoGPS*, bool editable, bool con_altura) {
    g_editable = editable;
    g_con_altura = con_altura;
    return g_editor;
}
std::vector<int> g_sub;
// Records the ids of the member fields it receives, replacing those of the previous call, and
// hands back the same g_editor.
TElementoGPS* Sub_Prueba(TElementoGPS*, TEnumCampo, const TCampos& c) {
    g_sub.clear();
    for (int i = 0; i < c.Num_Elem(); ++i) g_sub.push_back(c.Elem(i)->id);
    return g_editor;
}

TEST_F(CamposBaliza, ThePositionAndTheNotesGoToTheEnginesEditorAndFieldNotes) {
    // The position is edited by the coordinate subsystem's shared editor, aimed at this waypoint.
    b_->coord.altura = 250;
    TElementoGPS* editor = b_->Retorna_Val_Campo_Elemento(705);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor, TCoordsManager::Compartido());
    // The editor is a single shared object, so it is the parent pointer that tells which waypoint
    // it is working on.
    EXPECT_EQ(editor->GetPadre(), b_);
    EXPECT_TRUE(editor->Campo_Global_Editable(kCampoCoordLatitud));

    // The geocache fields read and write the field notes of the started subsystem.
    Config_EscribeString("Directorios", "Data", dir_.c_str());
    // The waypoint's name serves as the cache code under which the note is stored.
    b_->SetSubString(TBaliza::TEXTO_NOMBRE, "GC77");
    EXPECT_TRUE(Edita(740, 0, "under the bridge"));
    // The note lives outside the waypoint, so editing it must not mark the waypoint as having
    // unsaved changes.
    EXPECT_FALSE(b_->Modificado());
    EXPECT_STREQ(Lee(740).texto.c_str(), "under the bridge");
    ASSERT_NE(VisitasGeocache(), nullptr);
    TValCampo v;
    // Asks the notes directly, without the waypoint in between, to show that the text was stored
    // under GC77.
    ASSERT_TRUE(VisitasGeocache()->Get_Campo("GC77", 740, v));
    EXPECT_STREQ(v.texto.c_str(), "under the bridge");
}

TEST_F(CamposBaliza, CompoundFieldsAndFieldNotesGoThroughTheirHooks) {
    // Without the other hooks and notes: no sub-field editor, no notes, and the edit of a note
    // changes nothing.
    Set_Notas_Geocache(nullptr);
    Set_Sub_Campos(nullptr);
    EXPECT_EQ(b_->Retorna_Val_Campo_Elemento(733), nullptr);
    bool ok = true;
    Lee(738, &ok);
    EXPECT_FALSE(ok);
    b_->TeGuarde();
    EXPECT_TRUE(Edita(740, 0, "nice"));
    EXPECT_FALSE(b_->Modificado());

    TElemPrueba editor(56);
    g_editor = &editor;
    Set_Editor_Coordenadas(Editor_Prueba);
    Set_Sub_Campos(Sub_Prueba);
    b_->coord.altura = 100;
    EXPECT_EQ(b_->Retorna_Val_Campo_Elemento(705), &editor);
    // Editable because the position is not fixed, and with altitude because 100 is a real one; the
    // second call below turns both answers round.
    EXPECT_TRUE(g_editable);
    EXPECT_TRUE(g_con_altura);
    b_->Set_Flag(bBaliza80, true);  // a fixed position
    b_->coord.altura = -9999;
    b_->Retorna_Val_Campo_Elemento(705);
    EXPECT_FALSE(g_editable);
    EXPECT_FALSE(g_con_altura);
    EXPECT_EQ(b_->Retorna_Val_Campo_Elemento(736), &editor);
    // For a compound field the hook receives the group's members, here the two of field 736.
    EXPECT_EQ(g_sub, (std::vector<int>{728, 729}));
    // A plain field has no editor element, even with both hooks installed.
    EXPECT_EQ(b_->Retorna_Val_Campo_Elemento(701), nullptr);

    TNotasPrueba notas;
    Set_Notas_Geocache(&notas);
    b_->SetSubString(TBaliza::TEXTO_NOMBRE, "GC1234");
    EXPECT_EQ(Lee(738).valor, 1);
    // The answer follows the state in the notes and is read again on each call: false for state 1,
    // and true once the notes report state 0.
    EXPECT_FALSE(b_->Geocache_Sin_Nota());
    notas.estado = 0;
    EXPECT_TRUE(b_->Geocache_Sin_Nota());
    EXPECT_TRUE(Edita(740, 0, "nice"));
    EXPECT_EQ(notas.escrito, "GC1234:740:nice");
    EXPECT_FALSE(b_->Modificado());
    // Created as an owning list, because Lista_Estados fills it with newly allocated values.
    VectorP<TValCampo> estados(4, 4, true);
    EXPECT_TRUE(b_->Get_Lista_Campo(nullptr, 738, estados));
    EXPECT_EQ(estados.Num_Elem(), 2);
}

TEST_F(CamposBaliza, TheParentFieldMovesTheWaypointToASiblingFile) {
    TElemPrueba raiz(27);
    auto* a = new TElemPrueba(3, &raiz, "a.wpt");
    auto* otra = new TElemPrueba(3, &raiz, "b.wpt");
    auto* w = new TBaliza(a);
    // The waypoint's constructor sets the parent only; the child list has to be filled by hand or
    // the file would not know its child.
    a->hijos.Inserta(w);
    TValCampo v;
    TParamsRetValCampo p;
    ASSERT_TRUE(w->Retorna_Val_Campo_Global2(2711, v, p));
    EXPECT_STREQ(v.texto.c_str(), "a.wpt");
    DString error;
    // Position 7 lies beyond the two files of the listing, so the move is refused and the waypoint
    // stays where it was.
    TValCampo nada(7, "", nullptr);
    EXPECT_FALSE(w->Modifica_Campo_Global2(2711, nada, error));
    EXPECT_EQ(w->GetPadre(), a);
    // 0.95 + 0.1 = 1.05, which truncates to 1 and names the second file, b.wpt.
    TValCampo destino(0.95, "", nullptr);  // position 1 of the listing, as number + 0.1 truncated
    EXPECT_TRUE(w->Modifica_Campo_Global2(2711, destino, error));
    EXPECT_EQ(w->GetPadre(), otra);
}

// A route that answers its point fields, or fails while answering them.
class TRutaPrueba : public TElemPrueba {
  public:
    TRutaPrueba() : TElemPrueba(1) {}
    // Gives the position among the children, or -1 for an element that is not one of them.
    int Indice_Subobjeto(const TElementoGPS* e) const override {
        for (int i = 0; i < hijos.Num_Elem(); ++i)
            if (hijos.Elem(i) == e) return i;
        return -1;
    }
    bool Retorna_Val_Campo_Punto(TEnumCampo campo, int punto, TValCampo& v, TParamsRetValCampo&) override {
        if (falla) throw std::runtime_error("broken");
        // Mixes field and point into one number, so that a wrong field or a wrong index would show
        // in the result.
        v.valor = campo * 10 + punto;
        return true;
    }
    bool falla = false;
};

TEST_F(CamposBaliza, FieldsAnsweredByTheParentAndTheAttachments) {
    TRutaPrueba ruta;
    auto* a = new TBaliza(&ruta);
    auto* b = new TBaliza(&ruta);
    ruta.hijos.Inserta(a);
    ruta.hijos.Inserta(b);
    TValCampo v;
    TParamsRetValCampo p;
    ASSERT_TRUE(b->Retorna_Val_Campo_Global2(1303, v, p));
    // The second child has index 1, so field 1303 gives 1303 * 10 + 1 = 13031, which shows that
    // the waypoint asked its parent with its own index.
    EXPECT_EQ(v.valor, 13031);
    // Without a parent nobody can answer a point field, so the query returns false.
    TBaliza suelta;
    EXPECT_FALSE(suelta.Retorna_Val_Campo_Global2(1303, v, p));
    // A failure inside a query is caught and named.
    ruta.falla = true;
    // The exception thrown by the parent must not leave the query: it becomes false plus a text
    // that names the function.
    EXPECT_FALSE(b->Retorna_Val_Campo_Global2(1301, v, p));
    EXPECT_STREQ(v.texto.c_str(), "Undef. error in TBaliza::Retorna_Val_Campo_Global2");

    // Pictures and attachment summaries come from the container.
    bool ok = false;
    // Without a container the two fields differ: 717 still succeeds with an empty text, while 742
    // answers false.
    EXPECT_STREQ(Lee(717, &ok).texto.c_str(), "");
    EXPECT_TRUE(ok);
    Lee(742, &ok);
    EXPECT_FALSE(ok);
    b_->CreateContenedor();
    b_->contenedor->Anyade_Fichero("/data/run.exe", "", 4);
    b_->contenedor->Anyade_Fichero("/data/thumb.jpg", "a thumbnail", 8);
    EXPECT_STREQ(Lee(314).texto.c_str(), "/data/run.exe");
    EXPECT_STREQ(Lee(319).texto.c_str(), "/data/thumb.jpg");
    TValCampo resumen = Lee(742, &ok);
    EXPECT_TRUE(ok);
    EXPECT_STREQ(resumen.texto.c_str(), "a thumbnail");
    // The value carries the waypoint's own container by pointer, not a copy of it.
    EXPECT_EQ(resumen.dato, b_->contenedor);
    EXPECT_EQ(Lee(717).dato, b_->contenedor);
    b_->num_icono = 801;
    EXPECT_EQ(Lee(314).valor, -1);

    // The attachment manager's container becomes the waypoint's own content; none removes it.
    TContenedor otro(nullptr);
    otro.Anyade_Fichero("/data/song.mp3", "", 1);
    TValCampo nuevo;
    nuevo.dato = &otro;
    DString error;
    ASSERT_TRUE(b_->Modifica_Campo_Global2(717, nuevo, error));
    ASSERT_NE(b_->contenedor, nullptr);
    // The container passed in is a local of this test, so the waypoint must keep a separate one
    // with the same content; holding this address would leave it dangling.
    EXPECT_NE(b_->contenedor, &otro);
    ASSERT_EQ(b_->contenedor->adjuntos.Num_Elem(), 1);
    // A value without a container in dato is how the attachments are removed, after which the
    // waypoint has no container at all.
    TValCampo nada;
    ASSERT_TRUE(b_->Modifica_Campo_Global2(717, nada, error));
    EXPECT_EQ(b_->contenedor, nullptr);
}

struct CasoMenu {
    const char* nombre;
    int tipo_padre;  // -1 no parent
    uint32_t flags;
    bool link;
    bool solo_lectura;
    std::vector<int> comandas;  // -1 a submenu
};

TEST_F(CamposBaliza, ContextMenuCommandSequences) {
    // In the first five rows, 157 appears just where flag 2 is set. 452 is absent from the
    // read-only rows and from those whose parent is of type 0, a track. 10 is the separator.
    const CasoMenu casos[] = {
        {"file, full", 3, 2, false, false, {451, 406, 403, 452, 10, 455, 157, 10, -1, 453, 461}},
        {"file, with a link", 3, 0, true, false, {451, 406, 403, 452, 583, 10, 455, 10, 453, 461}},
        {"file, read-only, no delete", 3, 6, false, true, {451, 406, 403, 10, 455, 157, 10, 461}},
        {"route", 1, 2, false, false, {451, 452, 10, 455, 157, 10, -1, 453, 2601, 2602, 461}},
        {"track", 0, 0, false, false, {451, 10, 455, 10, 453, 461}},
        {"sheet", 3, 0x80, false, false, {453, 157, 452}},
        {"sheet, read-only", 3, 0x80, false, true, {453, 157}},
        {"sheet, in a track", 0, 0x80, false, false, {453, 157}},
        {"chooser, no geocache", 3, 8, false, false, {453, 157}},
        {"data list", 3, 0x40, false, false, {451, 408, 157, 452}},
        {"data list, read-only", 3, 0x40, false, true, {451, 408, 157}},
    };
    for (const CasoMenu& c : casos) {
        // A fresh parent and waypoint for each row, so that no flag or link carries over into the
        // next menu.
        TElemPrueba padre(c.tipo_padre);
        TBaliza w(&padre);
        if (c.link) w.SetSubString(TBaliza::TEXTO_LINK, "https://example.org/");
        w.Set_Flag(bSoloLectura, c.solo_lectura);
        TVectorComandas menu;
        EXPECT_TRUE(w.SetMenuPopup(menu, c.flags, 0));
        std::vector<int> obtenidas;
        for (int i = 0; i < menu.Numero(); ++i) obtenidas.push_back(menu[i]->comanda);
        EXPECT_EQ(obtenidas, c.comandas) << c.nombre;
        if (c.link) {
            // When there is a link, opening it is the menu's default command.
            EXPECT_TRUE(menu[menu.Busca(583)]->defecto);
        }
        // Only the first row meets this condition. Index 8 is where the -1 stands in its expected
        // sequence.
        if (c.flags == 2 && c.tipo_padre == 3) {
            TItemComanda* sub = menu[8];
            ASSERT_NE(sub->Sub(), nullptr);
            EXPECT_STREQ(sub->nombre.c_str(), "DuvidAZI 96");
            EXPECT_EQ((*sub->Sub())[0]->comanda, 454);
            EXPECT_EQ((*sub->Sub())[1]->comanda, 2619);
        }
    }
}

// With one model the command stands in the menu itself and its caption carries the file name; with
// two, the models move into a submenu.
TEST_F(CamposBaliza, A3DModelAttachmentAddsItsOpenCommands) {
    b_->CreateContenedor();
    b_->contenedor->Anyade_Fichero("/data/models/tower.3di", "", 5);
    TVectorComandas uno;
    b_->SetMenuPopup(uno, 0, 0);
    const int i = uno.Busca(150);
    // The index is used right below, so a command that was not found has to end the test here.
    ASSERT_GE(i, 0);
    EXPECT_STREQ(uno[i]->nombre.c_str(), "DuvidAZI 137 tower.3di");
    EXPECT_STREQ(uno[i]->parametro.c_str(), "/data/models/tower.3di");
    EXPECT_TRUE(uno[i]->defecto);

    b_->contenedor->Anyade_Fichero("/data/models/house.3di", "", 5);
    TVectorComandas dos;
    b_->SetMenuPopup(dos, 0, 0);
    const int j = dos.Busca(150);
    ASSERT_GE(j, 0);
    EXPECT_STREQ(dos[j]->nombre.c_str(), "DuvidAZI 269");
    // The submenu comes straight after the item that holds command 150, with one entry per model
    // in the order they were attached.
    TItemComanda* sub = dos[j + 1];
    ASSERT_NE(sub->Sub(), nullptr);
    EXPECT_STREQ(sub->nombre.c_str(), "DuvidAZI 137");
    ASSERT_EQ(sub->Sub()->Numero(), 2);
    EXPECT_STREQ((*sub->Sub())[1]->parametro.c_str(), "/data/models/house.3di");
}

}  // namespace
