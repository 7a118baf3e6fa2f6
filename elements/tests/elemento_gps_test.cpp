// The element base: a bare element's answers and the tree protocol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/carpeta_prueba.h"
#include "elements/campos/val_campo.h"
#include "elements/model/elemento_gps.h"
#include "elements/tests/prueba_elementos.h"
#include "geodesy/editor/coords_manager.h"

namespace {

// Exercises TElementoGPS, first bare and then in small trees whose parent is handed to the
// constructor, and checks what each call returns together with the flags and lists it changes.
// Most tests run on this empty fixture over ElementosPrueba, while the naming tests use one that
// adds a scratch folder. Several tests touch global state, namely the message box engine, the
// registry of aimed instances and the name counter. Such state outlives a test body, so the order
// of installing, using and removing it matters.
class ElementoGPS : public ElementosPrueba {};

TEST_F(ElementoGPS, ABareElementAnswersWithTheBaseDefaults) {
    // Kind -1 comes back as TOG_Ninguno, and with no parent the element is its own main element.
    TElementoGPS e(-1, nullptr);
    EXPECT_EQ(e.Tipo_Obj(), TOG_Ninguno);
    EXPECT_TRUE(e.IsVisible());
    EXPECT_TRUE(e.IsLoadChecked());
    EXPECT_FALSE(e.Modificado());
    EXPECT_FALSE(e.Blockeado());
    EXPECT_TRUE(e.nombre.IsEmpty());
    EXPECT_EQ(e.GetMain(), &e);
    EXPECT_EQ(e.GetPersistentElem(), nullptr);
    EXPECT_EQ(e.GetScaleMPixZooms(), -1.0f);
    EXPECT_EQ(e.Rumbo(0), -1.0f);
    EXPECT_EQ(e.Tipo_Obj_Hijo(), TOG_Ninguno);
    EXPECT_TRUE(e.NombreElemNatural());
    EXPECT_TRUE(e.Cancela_Firma(1));
    EXPECT_TRUE(e.BitsLoaded());
    EXPECT_EQ(e.GetPathIcons(), "");
    VectorP<TElementoGPS> v(4, 4, false);
    // The answer is -1, not 0, so a caller must not use it as a count of children without testing
    // it first.
    EXPECT_EQ(e.ObtenHijos_Adv(v, nullptr), -1);
    EXPECT_EQ(v.Num_Elem(), 0);
    // Both outputs start with believable values, so the checks show that GetIcon overwrites them
    // (index to -1, name to empty) and does not merely return null.
    int indice = 5;
    TStringNomFitx f("x.png");
    EXPECT_EQ(e.GetIcon(indice, f), nullptr);
    EXPECT_EQ(indice, -1);
    EXPECT_TRUE(f.IsEmpty());
    DString t("keep");
    EXPECT_EQ(e.GetComandaCampo(1, t), 1);
    EXPECT_EQ(t, "keep");

    DString error;
    EXPECT_FALSE(e.GravateI(error, nullptr));
    EXPECT_EQ(error, "Save: Command not implemented");
    // error still holds the "Save:" text here, so the exact match below shows that LeeEx replaces
    // the text instead of adding to it.
    EXPECT_FALSE(e.LeeEx(TStringNomFitx("a.wpt"), error, nullptr, true, "/x"));
    EXPECT_EQ(error, "Load: Command not implemented");

    // Emptying makes it new; saving clears both.
    e.Vacia();
    EXPECT_TRUE(e.Flag(bNuevo));
    e.TeModifique(nullptr);
    EXPECT_TRUE(e.Modificado());
    e.TeGuarde();
    EXPECT_FALSE(e.Flag(bNuevo));
    EXPECT_FALSE(e.Modificado());
    // Loading state shows through visibility: unloading hides the element and loading shows it
    // again.
    EXPECT_TRUE(e.UnLoad());
    EXPECT_FALSE(e.IsVisible());
    EXPECT_TRUE(e.Load());
    EXPECT_TRUE(e.IsVisible());
}

TEST_F(ElementoGPS, AssignmentCopiesTheWholeHeader) {
    TElemPrueba padre;
    TElementoGPS a(2, &padre);
    a.nombre.Set_nom_total("/d/a.wpt");
    a.TeModifique(nullptr);
    // b starts with another kind, no parent and no name, so whatever matches a below can only have
    // come from the assignment.
    TElementoGPS b(0, nullptr);
    b = a;
    EXPECT_EQ(b.Tipo_Obj(), TOG_Baliza);
    EXPECT_EQ(b.GetPadre(), &padre);
    EXPECT_EQ(b.Flags(), a.Flags());
    EXPECT_STREQ(b.nombre.nom_total(), "/d/a.wpt");
    padre.hijos.Vacia(false);
}

// Modification marks up to the first read-only ancestor; read-only is inherited.
TEST_F(ElementoGPS, ChangesPropagateUpToAReadOnlyAncestor) {
    struct Caso {
        const char* que;
        int solo_lectura;  // 0 none, 1 root, 2 file, 3 waypoint
        bool raiz, fichero, baliza;
    };
    // The mark climbs from the waypoint and stops below the first read-only element. With the file
    // read-only, the waypoint is marked but the file is not, and the root stays clean although it
    // could be changed itself.
    const Caso casos[] = {
        {"nothing read-only", 0, true, true, true},
        {"read-only root", 1, false, true, true},
        {"read-only file", 2, false, false, true},
        {"read-only waypoint", 3, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The tree is built anew for each case, since flags set in one case would carry over to
        // the next.
        TElemPrueba raiz(27);
        auto* fichero = new TElemPrueba(3, &raiz);
        auto* baliza = new TElemPrueba(2, fichero);
        // Indexed by solo_lectura; entry 0 is null, so the first case sets no flag.
        TElemPrueba* ro[] = {nullptr, &raiz, fichero, baliza};
        if (ro[c.solo_lectura]) ro[c.solo_lectura]->Set_Flag(bSoloLectura, true);
        baliza->TeModifique(nullptr);
        EXPECT_EQ(raiz.Modificado(), c.raiz);
        EXPECT_EQ(fichero->Modificado(), c.fichero);
        EXPECT_EQ(baliza->Modificado(), c.baliza);
        // Read-only through any ancestor, never from below.
        EXPECT_EQ(baliza->EsSoloLectura(), c.solo_lectura != 0);
        EXPECT_EQ(raiz.EsSoloLectura(), c.solo_lectura == 1);
        EXPECT_EQ(baliza->GetMain(), &raiz);
        // The search begins at the element itself, so a waypoint asked for TOG_Baliza finds
        // itself. It then climbs as far as the root, and gives null when no kind on the way
        // matches.
        EXPECT_EQ(baliza->GetPadreTipo(TOG_Baliza), baliza);
        EXPECT_EQ(baliza->GetPadreTipo(TOG_CjtoBalizas), &raiz);
        EXPECT_EQ(baliza->GetPadreTipo(TOG_Track), nullptr);
    }
}

TEST_F(ElementoGPS, SiblingsWrapAndTellTheirPosition) {
    TElemPrueba raiz;
    std::vector<TElemPrueba*> h;
    // Each child joins raiz in order of creation, so h[i] is the child at index i.
    for (int i = 0; i < 7; ++i) h.push_back(new TElemPrueba(2, &raiz));
    struct Caso {
        int desde, direccion, hacia;  // -1: none
    };
    // A step of 1 from the last child (6) wraps to 0, and -1 from 0 wraps to 6. Only 1 and -1 are
    // steps: 2 and 0 give null.
    const Caso casos[] = {{6, 1, 0}, {0, -1, 6}, {2, 1, 3}, {2, -1, 1}, {2, 2, -1}, {2, 0, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.desde << " " << c.direccion);
        TElementoGPS* r = h[static_cast<size_t>(c.desde)]->Siguiente_Elem(c.direccion);
        EXPECT_EQ(r, c.hacia < 0 ? nullptr : h[static_cast<size_t>(c.hacia)]);
    }
    EXPECT_EQ(raiz.Siguiente_Elem(1), nullptr);

    DString t("pos ");
    bool ant = false, sig = false;
    // The position is counted from 1 and added after the text already in t, so index 2 of seven
    // children turns "pos " into "pos 3/7".
    EXPECT_TRUE(h[2]->Siguientes_Info(t, ant, sig));
    EXPECT_EQ(t, "pos 3/7");
    EXPECT_TRUE(ant && sig);

    // An only child, and an element its parent does not list, leave the text alone.
    TElemPrueba solo_padre;
    auto* solo = new TElemPrueba(2, &solo_padre);
    DString u("keep");
    EXPECT_FALSE(solo->Siguientes_Info(u, ant, sig));
    EXPECT_EQ(u, "keep");
    // Names raiz as its parent, yet the base constructor does not enter it among raiz's children.
    TElementoGPS fuera(2, &raiz);
    EXPECT_FALSE(fuera.Siguientes_Info(u, ant, sig));
    EXPECT_EQ(u, "keep");
    // Not listed: +1 gives the first child, -1 none.
    EXPECT_EQ(fuera.Siguiente_Elem(1), h[0]);
    EXPECT_EQ(fuera.Siguiente_Elem(-1), nullptr);
}

TEST_F(ElementoGPS, NameSortsAreCaseBlindAndVisibleFirst) {
    const char* nombres[] = {"delta", "Alpha", "charlie", "Bravo"};
    // es owns the elements and lista only points to them, so sorting moves pointers in lista while
    // es keeps its order: es[1] is still Alpha after any sort.
    std::vector<std::unique_ptr<TElementoGPS>> es;
    VectorP<TElementoGPS> lista(4, 4, false);
    for (const char* n : nombres) {
        es.emplace_back(new TElementoGPS(2, nullptr));
        es.back()->nombre.Set_nom_total(n);
        lista.Inserta(es.back().get());
    }
    auto orden = [&]() {
        std::string s;
        for (int i = 0; i < lista.Num_Elem(); ++i)
            s += std::string(lista.Elem(i)->StrForComparations()) + " ";
        return s;
    };
    TElementoGPS::Ordena_Por_Nombre(lista, -1, -1);
    EXPECT_EQ(orden(), "Alpha Bravo charlie delta ");
    es[1]->Modifica_Visible(false);  // Alpha
    es[0]->Modifica_Visible(false);  // delta
    // An end of -1 means up to the last element. The visible Bravo and charlie come first, then
    // the hidden Alpha and delta, each group sorted by name.
    TElementoGPS::Ordena_Por_Visible_Nombre(lista, 0, -1);
    EXPECT_EQ(orden(), "Bravo charlie Alpha delta ");
    // Only the range given is sorted.
    TElementoGPS::Ordena_Por_Nombre(lista, 2, 3);
    EXPECT_EQ(orden(), "Bravo charlie Alpha delta ");

    // A list with empty slots (placed beyond its end) sorts them after the elements.
    for (auto ordena : {TElementoGPS::Ordena_Por_Nombre, TElementoGPS::Ordena_Por_Visible_Nombre}) {
        VectorP<TElementoGPS> huecos(4, 4, false);
        // Filling slots 1 and 3 gives a list of four: empty, delta, empty, Bravo. Bravo is visible
        // and delta hidden, so both sorts must give the same order.
        huecos.Inserta(es[0].get(), 1);
        huecos.Inserta(es[3].get(), 3);
        ordena(huecos, -1, -1);
        ASSERT_EQ(huecos.Num_Elem(), 4);
        EXPECT_EQ(huecos.Elem(0), es[3].get());
        EXPECT_EQ(huecos.Elem(1), es[0].get());
        EXPECT_FALSE(huecos.Hay_Elem(2));
        EXPECT_FALSE(huecos.Hay_Elem(3));
    }
}

// Starts the elements subsystem inside a scratch folder and releases it before the folder is torn
// down. Both tests below expect numbering to begin at 1, so the name counter must not carry over
// between them.
class NombresAutomaticos : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Elementos_Inicia();
    }
    void TearDown() override {
        Elementos_Libera();
        CarpetaPrueba::TearDown();
    }
};

TEST_F(NombresAutomaticos, NumbersAreNeverReusedAndExistingFilesAreSkipped) {
    const std::string patron = Ruta("Waypoints%d.wpt");
    TElementoGPS a(3, nullptr), b(3, nullptr), c(3, nullptr);
    EXPECT_TRUE(a.SetNewNameAutoNumeric(TStringNomFitx(patron.c_str())));
    EXPECT_EQ(std::string(a.nombre.nom_total()), Ruta("Waypoints1.wpt"));
    // Numbers 2 and 3 are taken on disk.
    Escribe(Ruta("Waypoints2.wpt"), "x");
    Escribe(Ruta("Waypoints3.wpt"), "x");
    EXPECT_TRUE(b.SetNewNameAutoNumeric(TStringNomFitx(patron.c_str())));
    EXPECT_EQ(std::string(b.nombre.nom_total()), Ruta("Waypoints4.wpt"));
    // The counter serves every pattern; only the first "%d" is filled, nothing else is a format.
    EXPECT_TRUE(c.SetNewNameAutoNumeric(TStringNomFitx(Ruta("T%d_%s_%d%n.trk").c_str())));
    EXPECT_EQ(std::string(c.nombre.nom_total()), Ruta("T5_%s_%d%n.trk"));
    // Without "%d" nothing changes.
    EXPECT_FALSE(c.SetNewNameAutoNumeric(TStringNomFitx(Ruta("plain.trk").c_str())));
    EXPECT_EQ(std::string(c.nombre.nom_total()), Ruta("T5_%s_%d%n.trk"));
    // The counter holds the next number to try: 5 was the last one used, and the pattern without
    // "%d" consumed none.
    EXPECT_EQ(TElementoGPS::Contador_Nombres(), 6);
}

TEST_F(NombresAutomaticos, AfterAHundredTakenNamesTheNextIsTakenAnyway) {
    for (int i = 1; i <= 150; ++i) Escribe(Ruta("w" + std::to_string(i)), "x");
    TElementoGPS e(3, nullptr);
    EXPECT_TRUE(e.SetNewNameAutoNumeric(TStringNomFitx(Ruta("w%d").c_str())));
    // Names w1 to w100 are tried and found taken, then w101 is accepted without regard to the file
    // on disk. A true answer therefore does not promise an unused name.
    EXPECT_EQ(std::string(e.nombre.nom_total()), Ruta("w101"));
}

TEST_F(ElementoGPS, ChangeParentRefusedIsRestored) {
    TElemPrueba viejo, nuevo;
    auto* e = new TElemPrueba(2, &viejo);
    TElementoGPS raiz(2, nullptr);
    // An element without a parent cannot be moved, even to a parent that would accept it.
    EXPECT_FALSE(raiz.ChangeParent(nuevo));

    // The new parent refuses, so e has to end up back in the old parent's list and not be left
    // without an owner.
    nuevo.rechaza = true;
    EXPECT_FALSE(e->ChangeParent(nuevo));
    EXPECT_EQ(e->GetPadre(), &viejo);
    EXPECT_EQ(viejo.hijos.Indice(e), 0);
    EXPECT_EQ(nuevo.hijos.Num_Elem(), 0);

    // Now the refusal comes from the old parent, so the change fails although nuevo would accept.
    viejo.no_suelta = true;
    nuevo.rechaza = false;
    EXPECT_FALSE(e->ChangeParent(nuevo));
    EXPECT_EQ(e->GetPadre(), &viejo);

    viejo.no_suelta = false;
    EXPECT_TRUE(e->ChangeParent(nuevo));
    EXPECT_EQ(e->GetPadre(), &nuevo);
    EXPECT_EQ(viejo.hijos.Num_Elem(), 0);
    EXPECT_EQ(nuevo.hijos.Indice(e), 0);
}

struct Caja {
    static int respuesta;
    static std::vector<std::string> preguntas;
    // A static function, as the engine takes a plain function and a context pointer. It notes
    // text, title and style in one string and gives the answer set beforehand.
    static int Pregunta(void* ctx, const char* texto, const char* titulo, int estilo) {
        EXPECT_EQ(ctx, &respuesta);
        preguntas.push_back(std::string(texto) + "|" + titulo + "|" + std::to_string(estilo));
        return respuesta;
    }
};
int Caja::respuesta = kIDSi;
std::vector<std::string> Caja::preguntas;

TEST_F(ElementoGPS, SignedElementsAskThroughTheMessageBox) {
    // firma is the kind of signature, b the argument of the question, and cancelada the kind
    // expected to be cancelled, with 0 for none.
    struct Caso {
        int firma;
        bool b, solo_lectura;
        int respuesta;
        bool resultado, pregunta;
        int cancelada;
    };
    const Caso casos[] = {
        {0, true, false, kIDNo, true, false, 0},   // unsigned: no question
        {1, false, false, kIDNo, true, false, 0},  // kind 1 asks only when b
        {1, true, false, kIDSi, true, true, 1},
        {1, true, false, kIDNo, false, true, 0},
        {2, false, false, kIDSi, true, true, 2},
        {2, true, true, kIDSi, false, false, 0},  // read-only: never
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.firma << c.b << c.respuesta);
        TElemPrueba padre;
        auto* e = new TElemPrueba(0, &padre, "/tracks/f.igc");
        e->firma = c.firma;
        // The flag goes on the parent, so the refusal depends on read-only being inherited.
        if (c.solo_lectura) padre.Set_Flag(bSoloLectura, true);
        Caja::respuesta = c.respuesta;
        Caja::preguntas.clear();
        Set_MessageBox_Engine(Caja::Pregunta, &Caja::respuesta);
        EXPECT_EQ(e->Pregunta_Firma_Editable(c.b), c.resultado);
        EXPECT_EQ(Caja::preguntas.size(), c.pregunta ? 1u : 0u);
        if (c.pregunta) {
            // The question names the file without its folder: "/tracks/f.igc" appears as "f.igc".
            EXPECT_EQ(Caja::preguntas[0], "f.igc: Vuelos 124|DuvidAZI 1|4");
        }
        EXPECT_EQ(e->firma_cancelada, c.cancelada);
    }
    // Without a message box installed the answer is No: a signed element is not changed.
    Set_MessageBox_Engine(nullptr, nullptr);
    // The last answer left in Caja is Yes, so the No expected here cannot come from the old
    // callback.
    TElemPrueba f(0, nullptr, "g.igc");
    f.firma = 2;
    EXPECT_FALSE(f.Pregunta_Firma_Editable(true));
    EXPECT_EQ(f.firma_cancelada, 0);
}

// A shared instance aimed at an element forgets it when the element goes.
class TInstanciaPrueba : public TInstanciaApuntada {
  public:
    void Elemento_Destruido(const TElementoGPS* e) override {
        // The notice also reaches instances aimed elsewhere, so the pointer is compared before it
        // is cleared.
        if (e == apuntado) apuntado = nullptr;
    }
    const TElementoGPS* apuntado = nullptr;
};

TEST_F(ElementoGPS, DestructionClearsTheSharedInstancesAimedAtIt) {
    TInstanciaPrueba editor, otro;
    Registra_Instancia_Apuntada(&editor);
    Registra_Instancia_Apuntada(&otro);
    // Registering the same instance again adds no second entry, hence a count of 2 after three
    // calls.
    Registra_Instancia_Apuntada(&editor);
    EXPECT_EQ(Num_Instancias_Apuntadas(), 2);
    TElementoGPS queda(2, nullptr);
    {
        TElementoGPS e(2, nullptr);
        editor.apuntado = &e;
        otro.apuntado = &queda;
    }
    EXPECT_EQ(editor.apuntado, nullptr);
    EXPECT_EQ(otro.apuntado, &queda);
    Desregistra_Instancia_Apuntada(&otro);
    EXPECT_EQ(Num_Instancias_Apuntadas(), 1);
}

// The subsystem's release deletes the shared coordinate editor with its registration.
TEST_F(ElementoGPS, ReleaseDeletesTheSharedCoordinateEditor) {
    TPuntoCoord p;
    TElementoGPS duenyo(2, nullptr);
    // The first use creates the shared editor and registers it. The checks after the release mean
    // nothing without it, so a null ends the test here.
    ASSERT_NE(TCoordsManager::Prepara(&p, &duenyo, true, false), nullptr);
    EXPECT_EQ(Num_Instancias_Apuntadas(), 1);
    Elementos_Libera();
    EXPECT_EQ(TCoordsManager::Compartido(), nullptr);
    EXPECT_EQ(Num_Instancias_Apuntadas(), 0);
    // The release above came in the middle of a test, so the subsystem is started again to leave
    // it running.
    Elementos_Inicia();
}

TEST(FlagsElemento, EveryOwnerHasItsOwnBit) {
    const uint32_t bits[] = {bNuevo,      bGuardarDirecto, bVisible, bSoloLectura,
                             bModificado, bManagerFiles,   bBaliza80};
    uint32_t vistos = 0;
    for (uint32_t b : bits) {
        // A single bit gives zero here: 8 & 7 is 0, while 12 & 11 is 8. vistos gathers the bits
        // met so far, so two flags on the same bit fail the next check.
        EXPECT_EQ(b & (b - 1), 0u) << b;
        EXPECT_EQ(vistos & b, 0u) << b;
        vistos |= b;
    }
}

}  // namespace
