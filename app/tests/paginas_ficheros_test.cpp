// The option, save-files, file and folder pages on the headless application: the radio question's
// full-screen rule and answers, the save page's ticks, follow-up and failure, the file dialog over a
// real folder (order, filter, names, questions, the restrict flag, the top, the modal answer) and
// the folder tree.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/page_file_open.h"
#include "app/dialogs/page_input_options.h"
#include "app/dialogs/page_message_box.h"
#include "app/tests/dialogos_prueba.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/datums.h"
#include "ui/elements/box/box.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/elements/widgets/radio_button.h"
#include "ui/harness/golden_gtest.h"

namespace fs = std::filesystem;

namespace {

class TMotorFicheros : public TMotorDialogos {
  public:
    void EndAskRadio(int r, int i) override {
        llamadas.push_back("EndAskRadio " + std::to_string(r) + " " + std::to_string(i));
    }
    // A null path is written as empty text, and the separators stay. A cancelled dialog therefore
    // reads "EndFileOpen 0  0" with two spaces, and expected strings must keep both.
    void EndFileOpen(int r, const char* ruta, int tipo) override {
        llamadas.push_back("EndFileOpen " + std::to_string(r) + " " + (ruta ? ruta : "") + " " +
                           std::to_string(tipo));
    }
    bool Guarda_Elementos_autoguardar() override {
        llamadas.push_back("autoguardar");
        return false;
    }
    // Hands over para_guardar in its order, which is also the order of the check boxes on the save
    // page. With the list empty there is nothing to save and no page is expected.
    void GetElemParaGuardar(VectorP<TElementoGPS>& l) override {
        for (TElementoGPS* e : para_guardar) l.Inserta(e);
    }
    // Logs the file names in one line before giving the result, so a failed save is counted as
    // well. Two ticked files would read "guarda walk.gpx ride.gpx"; "guarda walk.gpx" alone thus
    // shows that the second was left out.
    bool Guarda_Elementos(VectorP<TElementoGPS>& l, bool) override {
        std::string t = "guarda";
        for (int i = 0; i < l.Num_Elem(); ++i) t += std::string(" ") + l.Elem(i)->nombre.nom_fitx_ext();
        llamadas.push_back(t);
        return guarda_bien;
    }
    // Borrowed pointers: the test that fills this must keep the elements alive for as long as the
    // page can ask for them or save them.
    std::vector<TElementoGPS*> para_guardar;
    // The result Guarda_Elementos gives; a test sets it to false to play a failed save.
    bool guarda_bien = true;
};

// Shared fixture: it builds a folder of known files, fills in file requests, sends commands to
// pages and reads their rows back as text, so that the tests can compare whole listings.
class PaginasFicheros : public Dialogos {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override { return std::make_unique<TMotorFicheros>(); }
    // The cast is unchecked, so an override of Crea_Motor in a derived fixture must still return a
    // TMotorFicheros or a class derived from it.
    TMotorFicheros& Motor() { return *static_cast<TMotorFicheros*>(motor_dlg_); }
    // Lets the application run a little first so that a page just asked for or just closed has
    // settled, then gives the top page. The result is null when the top page is of another type,
    // which some tests use to show that a page is absent.
    template <class T>
    T* Arriba() {
        Avanza(50);
        return dynamic_cast<T*>(UI().TopPage());
    }
    // The fixture folder: B.gpx, a.GPX, c.txt, "2024.05.01 walk.gpx", Sub/ and a link to nothing.
    std::string Carpeta_Fixture() {
        const std::string d = carpeta_ + "/datos";
        fs::create_directories(d + "/Sub");
        // The dot-file matches *.gpx but is in none of the expected listings, so it checks that
        // hidden files are left out. Each stream is a temporary and closes at the end of its
        // statement, so the files are complete before a page lists them.
        for (const char* f : {"B.gpx", "a.GPX", "c.txt", "2024.05.01 walk.gpx", ".oculto.gpx"})
            std::ofstream(d + "/" + f) << "x";
        // The target is never created. The link's name matches *.gpx, yet no expected listing has
        // it, so a dangling link must be dropped. symlink fails if the name is already there, so
        // call this once per test folder.
        EXPECT_EQ(::symlink((d + "/nowhere.gpx").c_str(), (d + "/roto.gpx").c_str()), 0);
        return d;
    }
    TPageFileOpen* Abre(TOpenFileNameQuorv& r) {
        app_->ShowFileOpen(r);
        return Arriba<TPageFileOpen>();
    }
    // Sets only the fields below; sincrono, carpetas_fijas, the list callback and the title stay
    // as the caller has them. The type counts from 1 in the request but from 0 in EndFileOpen, so
    // the first filter is 1 here and is logged as 0.
    static void Pide(TOpenFileNameQuorv& r, int tipo, const std::string& carpeta, const char* fichero = "") {
        r.tipo_dialogo = tipo;
        r.carpeta_inicial = carpeta.c_str();
        r.filtro = "GPX files|*.gpx|Every file|*.*";
        r.fichero = fichero;
        r.tipo_seleccionado = 1;
    }
    // The rows shown, as their labels.
    static std::vector<std::string> Filas(TPDAUIEngineElementPage* p, const char* lista) {
        // If the page has no list box of that name the result is empty, so a wrong name shows up
        // as a failed comparison and not as a crash.
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName(lista, true));
        std::vector<std::string> r;
        for (int i = 0; l && i < l->NumItems(); ++i) r.push_back(l->Item(i)->label.c_str());
        return r;
    }
    // Hands the command straight to the page without going through a button, so it works even when
    // the matching button is disabled or hidden. Toca is used where the button itself is under
    // test.
    void Orden(TPDAUIEngineElementPage* p, const char* comando) {
        TPDAUIEngineCommand c(p, comando);
        p->OnCommand(c);
        Avanza(50);
    }
    std::vector<TPedidoMessageBox> cajas_;
    // Keeps a copy of each message box request and then still builds the real box, so a test can
    // read the text and also answer it. The call names the base class so that its own version runs
    // whatever the factory overrides.
    void Anota_Cajas() {
        fabrica_.caja = [this](TZelnorApp& app, const TPedidoMessageBox& p) {
            cajas_.push_back(p);
            return fabrica_.TAppPageFactory::MessageBox(app, p);
        };
    }
};

// ---- options ---------------------------------------------------------------------------------------

TEST_F(PaginasFicheros, ManyOptionsOrALongQuestionGoFullScreen) {
    const std::string cincuenta(50, 'x');
    // The last character takes two bytes in UTF-8. A limit counted in bytes would see 51 and go
    // full screen, while the expected answer for this text with four options is no.
    const std::string con_e = std::string(49, 'x') + "\xC3\xA9";  // 50 code points, 51 bytes
    struct Caso {
        std::string mensaje;
        int opciones;
        bool completa;
    } const casos[] = {
        {cincuenta, 4, false}, {cincuenta, 5, true},          {cincuenta + "y", 4, true},
        {con_e, 4, false},     {con_e + "\xC3\xA9", 4, true}, {"", 0, false},
    };
    // The cases sit on both sides of each limit: four options stay small and five fill the screen;
    // 50 characters stay small and 51 fill it. Either reason is enough alone.
    for (const Caso& c : casos) {
        EXPECT_EQ(Opciones_A_Pantalla_Completa(DString(c.mensaje.c_str()), c.opciones), c.completa)
            << c.mensaje << " " << c.opciones;
        std::vector<DString> o(static_cast<size_t>(c.opciones), DString("option"));
        app_->AskOptions("Title", c.mensaje.c_str(), o, 0);
        auto* p = Arriba<TPageInputOptionsBox>();
        ASSERT_NE(p, nullptr);
        // The rule is checked a second time on the real page: full screen here means a width of
        // 460, which is 480 less 20.
        EXPECT_EQ(p->width == 480 - 20, c.completa) << c.mensaje << " " << p->width;
        // Closes the page so that the next case finds its own page on top and not this one.
        Orden(p, "cancel");
    }
}

TEST_F(PaginasFicheros, TheOptionsAnswerTheTickedIndexOrMinusOneAndCancelAnswersNothing) {
    const std::vector<DString> o = {DString("Walking"), DString("Cycling"), DString("Driving")};
    // Index 7 is outside the three options, so no option starts ticked and OK starts disabled.
    app_->AskOptions("Profile", "Choose one", o, 7);
    auto* p = Arriba<TPageInputOptionsBox>();
    ASSERT_NE(p, nullptr);
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("boxOptions", true));
    ASSERT_EQ(caja->GetNumChildren(), 3);
    EXPECT_FALSE(p->FindElementByName("btnOk", true)->enabled);
    // The command is sent past the disabled button, to fix what the page answers with nothing
    // ticked: accepted, with index -1.
    Orden(p, "ok");
    EXPECT_EQ(Cuenta("EndAskRadio 1 -1"), 1);

    app_->AskOptions("Profile", "Choose one", o, 0);
    p = Arriba<TPageInputOptionsBox>();
    caja = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("boxOptions", true));
    EXPECT_TRUE(p->FindElementByName("btnOk", true)->enabled);
    auto* tercera = dynamic_cast<TPDAUIEngineElementRadioButton*>(caja->GetChildAt(2));
    ASSERT_NE(tercera, nullptr);
    EXPECT_STREQ(tercera->label.c_str(), "Driving");
    // Ticking the third option replaces the first one given at the start, so the answer becomes
    // index 2.
    tercera->Select();
    Avanza(50);
    Orden(p, "ok");
    EXPECT_EQ(Cuenta("EndAskRadio 1 2"), 1);

    app_->AskOptions("Profile", "Choose one", o, 1);
    // The engine is still called on cancel, with 0 as the result. The index is 0 as well, though
    // option 1 was ticked, so only the first number tells a cancel from a choice.
    Orden(Arriba<TPageInputOptionsBox>(), "cancel");
    EXPECT_EQ(Cuenta("EndAskRadio 0 0"), 1);
}

// ---- save files ------------------------------------------------------------------------------------

TEST_F(PaginasFicheros, SavingAndQuittingWritesOnlyTheTickedFilesThenLeaves) {
    // These live on the stack of the test and the engine only points to them, so they must outlast
    // the page.
    TBalizas uno, dos;
    uno.nombre = TStringNomFitx("/data/walk.gpx");
    dos.nombre = TStringNomFitx("/data/ride.gpx");
    Motor().para_guardar = {&uno, &dos};
    // The last argument names what follows the save. It puts the page in its save-and-quit mode,
    // and PreparaCierre runs once the save has gone well.
    app_->ExecuteUICommand(502, nullptr, -1, DString("saveAndQuit"));
    auto* p = Arriba<TPageInputSaveFiles>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mode, TPageInputSaveFiles::kGuardarYSalir);
    EXPECT_TRUE(p->FindElementByName("btnCancel", true)->visible);
    EXPECT_EQ(Cuenta("autoguardar"), 1);
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("boxOptions", true));
    ASSERT_EQ(caja->GetNumChildren(), 2);
    auto* segunda = dynamic_cast<TPDAUIEngineElementCheckBox*>(caja->GetChildAt(1));
    ASSERT_NE(segunda, nullptr);
    EXPECT_TRUE(segunda->checked);
    // Changing the field is enough, since the ticks are read when "yes" runs and not followed as
    // they change.
    segunda->checked = false;

    // A failed save keeps the page and runs nothing after it.
    Motor().guarda_bien = false;
    Orden(p, "yes");
    EXPECT_EQ(Cuenta("guarda walk.gpx"), 1);
    EXPECT_EQ(Cuenta("PreparaCierre"), 0);
    EXPECT_EQ(UI().TopPage(), p);
    EXPECT_FALSE(p->markedForClosing);

    Motor().guarda_bien = true;
    // The same page is used again with its ticks kept. The count of 2 is the failed try plus this
    // one, and ride.gpx appears in neither.
    Orden(p, "yes");
    EXPECT_EQ(Cuenta("guarda walk.gpx"), 2);
    EXPECT_EQ(Cuenta("PreparaCierre"), 1);
}

// With no elements to save no page stays up in either run. Only the run given "saveAndQuit" goes
// on to PreparaCierre, which shows that the follow-up does not depend on the page having been
// answered.
TEST_F(PaginasFicheros, NothingToSaveClosesAtOnce) {
    app_->ExecuteUICommand(502, nullptr, -1, DString());
    Avanza(50);
    EXPECT_EQ(dynamic_cast<TPageInputSaveFiles*>(UI().TopPage()), nullptr);
    EXPECT_EQ(Cuenta("PreparaCierre"), 0);
    app_->ExecuteUICommand(502, nullptr, -1, DString("saveAndQuit"));
    Avanza(50);
    EXPECT_EQ(dynamic_cast<TPageInputSaveFiles*>(UI().TopPage()), nullptr);
    EXPECT_EQ(Cuenta("PreparaCierre"), 1);
}

// ---- the file dialog -------------------------------------------------------------------------------

TEST_F(PaginasFicheros, TheFileDialogListsFoldersAndMatchingFilesByNameWithoutCase) {
    const std::string d = Carpeta_Fixture();
    TOpenFileNameQuorv r;
    Pide(r, 0, d);
    TPageFileOpen* p = Abre(r);
    ASSERT_NE(p, nullptr);
    // Folders are mixed in with files, so Sub comes last by name and not first by kind. A plain
    // byte order would put B.gpx before a.GPX; the pattern *.gpx also has to accept the upper-case
    // extension.
    const std::vector<std::string> gpx = {"..", "2024.05.01 walk.gpx", "a.GPX", "B.gpx", "Sub"};
    EXPECT_EQ(Filas(p, "lstElements"), gpx);
    EXPECT_FALSE(p->FindElementByName("boxFile", true)->visible);
    auto* tipos = dynamic_cast<TPDAUIEngineElementComboBox*>(p->FindElementByName("cbbFileType", true));
    // Setting the index does not refresh the list here; the command that follows is what tells the
    // page of the new type.
    tipos->SetSelectedIndex(1);
    Orden(p, "fileTypeChanged");
    const std::vector<std::string> todo = {"..", "2024.05.01 walk.gpx", "a.GPX", "B.gpx", "c.txt", "Sub"};
    EXPECT_EQ(Filas(p, "lstElements"), todo);

    // An unreadable folder lists nothing and the page stays usable.
    auto* carpeta = dynamic_cast<TPDAUIEngineElementTextBox*>(p->FindElementByName("txtFolder", true));
    // Sub exists and is empty, so ".." is all that is left. Going up again must give the full
    // listing, which shows that the second file type is still in force after changing folders.
    carpeta->text = (d + "/Sub").c_str();
    Orden(p, "folderNameChanged");
    EXPECT_EQ(Filas(p, "lstElements"), std::vector<std::string>{".."});
    Orden(p, "openFolderParent");
    EXPECT_EQ(Filas(p, "lstElements"), todo);
    Orden(p, "cancel");
    EXPECT_EQ(Cuenta("EndFileOpen 0  0"), 1);
}

// The request's list callback sees each listing before it shows, ".." first, and what it leaves is
// what the page lists: here it drops a file and adds a folder from elsewhere, which opens.
TEST_F(PaginasFicheros, TheRequestsListCallbackChangesWhatThePageLists) {
    const std::string d = Carpeta_Fixture();
    fs::create_directories(carpeta_ + "/otra/Dentro");
    // Passed to the callback through the request's user pointer, so it has to stay alive while the
    // page is open and may list again.
    struct Visto {
        std::vector<std::string> nombres;
        std::string otra;
    } visto{{}, carpeta_ + "/otra"};
    TOpenFileNameQuorv r;
    Pide(r, 0, d);
    r.usuario_lista = &visto;
    r.lista = [](void* u, std::vector<TStringNomFitx>& rutas) {
        auto* v = static_cast<Visto*>(u);
        // The callback runs again when a folder is opened, so the names are cleared to hold the
        // latest listing only.
        v->nombres.clear();
        for (const TStringNomFitx& x : rutas) v->nombres.push_back(x.nom_fitx_ext());
        rutas.erase(std::remove_if(rutas.begin(), rutas.end(),
                                   [](const TStringNomFitx& x) { return std::string(x.nom_fitx_ext()) == "B.gpx"; }),
                    rutas.end());
        // Adds the outside folder only in the first listing. Inside "otra" the names are ".." and
        // "Dentro", so the check on entry 1 stops the folder from being listed within itself; the
        // size check keeps that index in range when ".." is alone.
        if (v->nombres.size() > 1 && v->nombres[1] != "Dentro") rutas.push_back(TStringNomFitx(v->otra.c_str()));
    };
    TPageFileOpen* p = Abre(r);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(visto.nombres, (std::vector<std::string>{"..", "2024.05.01 walk.gpx", "a.GPX", "B.gpx", "Sub"}));
    // "otra" stays after "Sub" although it sorts before it without case: what the callback leaves
    // is shown in its own order, not sorted again.
    EXPECT_EQ(Filas(p, "lstElements"), (std::vector<std::string>{"..", "2024.05.01 walk.gpx", "a.GPX", "Sub", "otra"}));
    // The added path is a folder: OK on its row opens it.
    dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstElements", true))->selectedIndex = 4;
    Orden(p, "ok");
    EXPECT_STREQ(p->CurrentFolder().c_str(), (carpeta_ + "/otra/").c_str());
    EXPECT_EQ(Filas(p, "lstElements"), (std::vector<std::string>{"..", "Dentro"}));
    Orden(p, "cancel");
}

TEST_F(PaginasFicheros, OpeningAsksForAFileThatExistsAndAnswersItsPathAndType) {
    const std::string d = Carpeta_Fixture();
    Anota_Cajas();
    TOpenFileNameQuorv r;
    Pide(r, 0, d);
    TPageFileOpen* p = Abre(r);
    auto* nombre = dynamic_cast<TPDAUIEngineElementTextBox*>(p->FindElementByName("txtFile", true));
    nombre->text = "gone.gpx";
    // "ok2" confirms the typed name, whereas "ok" acts on the row selected in the list.
    Orden(p, "ok2");
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_NE(std::string(cajas_[0].texto.c_str()).find("gone.gpx"), std::string::npos)
        << cajas_[0].texto.c_str();
    EXPECT_NE(std::string(cajas_[0].texto.c_str()).find("not found"), std::string::npos)
        << cajas_[0].texto.c_str();
    // Answers the message box, not the dialog. The dialog must then be on top again as the same
    // page, with no answer sent yet.
    Orden(dynamic_cast<TPDAUIEngineElementPage*>(UI().TopPage()), "yes");
    ASSERT_EQ(Arriba<TPageFileOpen>(), p);

    // "ok" on a file row answers at once.
    auto* lista = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstElements", true));
    // Row 3 of "..", "2024.05.01 walk.gpx", "a.GPX", "B.gpx", "Sub".
    lista->selectedIndex = 3;
    Orden(p, "ok");
    EXPECT_EQ(Cuenta("EndFileOpen 1 " + d + "/B.gpx 0"), 1);
}

TEST_F(PaginasFicheros, SavingProposesTheNameWithoutItsLastExtensionAndAsksBeforeReplacing) {
    const std::string d = Carpeta_Fixture();
    Anota_Cajas();
    TOpenFileNameQuorv r;
    // The folder in the proposed name differs from the starting folder on purpose: only the file
    // name is taken from it, and the answer lies under d.
    Pide(r, kDialogoGuardarComo, d, "/elsewhere/2024.05.01 walk.gpx");
    TPageFileOpen* p = Abre(r);
    ASSERT_NE(p, nullptr);
    auto* nombre = dynamic_cast<TPDAUIEngineElementTextBox*>(p->FindElementByName("txtFile", true));
    // Only ".gpx" is cut off. The other dots belong to the name, so cutting at the first one would
    // leave "2024".
    EXPECT_STREQ(nombre->text.c_str(), "2024.05.01 walk");
    Toca("btnOk");  // the button of a save dialog confirms the name
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0].comando_retorno, "ok2Overwrite");
    // The box names the file with its extension, so the selected type's ".gpx" has been put back
    // before looking for an existing file.
    EXPECT_NE(std::string(cajas_[0].texto.c_str()).find("2024.05.01 walk.gpx"), std::string::npos);
    Orden(dynamic_cast<TPDAUIEngineElementPage*>(UI().TopPage()), "no");
    ASSERT_EQ(Arriba<TPageFileOpen>(), p);
    EXPECT_EQ(Cuenta("EndFileOpen 1 " + d + "/2024.05.01 walk.gpx 0"), 0);

    Toca("btnOk");
    ASSERT_EQ(cajas_.size(), 2u);
    Orden(dynamic_cast<TPDAUIEngineElementPage*>(UI().TopPage()), "yes");
    EXPECT_EQ(Cuenta("EndFileOpen 1 " + d + "/2024.05.01 walk.gpx 0"), 1);

    // A new name is taken without a question.
    TPageFileOpen* q = Abre(r);
    // "new" becomes "new.gpx" in the answer. The count of boxes stays at 2 because no such file
    // exists.
    dynamic_cast<TPDAUIEngineElementTextBox*>(q->FindElementByName("txtFile", true))->text = "new";
    Toca("btnOk");
    EXPECT_EQ(cajas_.size(), 2u);
    EXPECT_EQ(Cuenta("EndFileOpen 1 " + d + "/new.gpx 0"), 1);
}

TEST_F(PaginasFicheros, RestrictedGoingUpListsTheAllowedFoldersAndTheTopIsTheRoot) {
    const std::string d = Carpeta_Fixture();
    fs::create_directories(d + "/Other");
    TOpenFileNameQuorv r;
    // Several starting folders go in one string, parted by semicolons; with carpetas_fijas on,
    // these are the allowed ones.
    Pide(r, 0, d + "/Sub;" + d + "/Other");
    r.carpetas_fijas = true;
    TPageFileOpen* p = Abre(r);
    Orden(p, "openFolderParent");
    EXPECT_TRUE(p->FolderListMode());
    // The allowed folders are listed by full path and in the order of the request: by name Other
    // would come before Sub. There is no ".." row, since nothing lies above this list.
    EXPECT_EQ(Filas(p, "lstElements"), (std::vector<std::string>{d + "/Sub", d + "/Other"}));
    auto* lista = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstElements", true));
    lista->selectedIndex = 1;
    Orden(p, "ok");
    EXPECT_FALSE(p->FolderListMode());
    EXPECT_EQ(std::string(p->CurrentFolder().c_str()), d + "/Other/");
    Orden(p, "cancel");

    // Unrestricted, going up ends at the root, where nothing goes higher.
    r.carpetas_fijas = false;
    p = Abre(r);
    // The bound of 64 steps ends the loop even if going up should stop making progress; the check
    // after it then fails instead of the test hanging.
    for (int i = 0; i < 64 && p->CurrentFolder() != kCarpetaRaiz; ++i) Orden(p, "openFolderParent");
    EXPECT_STREQ(p->CurrentFolder().c_str(), "/");
    EXPECT_FALSE(p->FindElementByName("btnOpenFolderParent", true)->enabled);
    const std::vector<std::string> filas = Filas(p, "lstElements");
    ASSERT_FALSE(filas.empty());
    EXPECT_NE(filas[0], "..");
}

TEST_F(PaginasFicheros, AWaitingRequestGetsTheResultPathAndTypeFromTheModalPage) {
    const std::string d = Carpeta_Fixture();
    TOpenFileNameQuorv r;
    Pide(r, 0, d);
    // With this set ShowFileOpen returns only when the page has been answered, so the test cannot
    // act on the page afterwards and has to queue its input first.
    r.sincrono = true;
    r.tipo_seleccionado = 2;
    // Keys posted before the modal loop reach the page inside it: down to B.gpx, then Return.
    for (int i = 0; i < 3; ++i) Tecla(40);
    Tecla(13);
    const int resultado = app_->ShowFileOpen(r);
    EXPECT_EQ(resultado, 1);
    EXPECT_TRUE(r.aceptado);
    EXPECT_EQ(std::string(r.fichero.c_str()), d + "/B.gpx");
    // The request gets the type back in its own count from 1. The callback would have said 1 for
    // the same type, and the next check shows that it is not called for a waiting request.
    EXPECT_EQ(r.tipo_seleccionado, 2);
    EXPECT_EQ(Cuenta("EndFileOpen 1 " + d + "/B.gpx 1"), 0);
}

// ---- the folder dialog -----------------------------------------------------------------------------

TEST_F(PaginasFicheros, TheFolderTreeOpensEachFolderOnTheWayAndHighlightsTheCurrentOne) {
    const std::string d = carpeta_ + "/arbol";
    // A holds B and E, B holds C and d, and F stands beside A. Opening at A/B must therefore show
    // A, B, C, d, E, F on consecutive rows.
    for (const char* c : {"A/B/C", "A/B/d", "A/E", "F"}) fs::create_directories(d + "/" + c);
    auto* p = dynamic_cast<TPageFolderOpen*>(fabrica_.FolderOpen(*app_, DString((d + "/A/B").c_str())));
    UI().ShowPage(p, nullptr);
    Avanza(50);
    auto* lista = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true));
    // A reference to the page's own vector, so the search below sees the current rows even after
    // the tree is rebuilt. It must not be used once the page is gone.
    const std::vector<DString>& rutas = p->RowPaths();
    // Compares full paths, which end in a slash in the rows; a path given without it is not found
    // and yields -1.
    auto fila = [&](const std::string& ruta) {
        for (size_t i = 0; i < rutas.size(); ++i)
            if (std::string(rutas[i].c_str()) == ruta) return static_cast<int>(i);
        return -1;
    };
    const int a = fila(d + "/A/"), b = fila(d + "/A/B/"), c = fila(d + "/A/B/C/"), dd = fila(d + "/A/B/d/"),
              e = fila(d + "/A/E/"), f = fila(d + "/F/");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(lista->selectedIndex, b);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);
    EXPECT_EQ(dd, b + 2);
    EXPECT_EQ(e, b + 3);
    EXPECT_EQ(f, e + 1);
    EXPECT_EQ(lista->Item(b)->level, lista->Item(a)->level + 1);
    EXPECT_EQ(lista->Item(c)->level, lista->Item(b)->level + 1);
    // E is a sibling of B and not a child, so it goes back to B's level after the rows of C and d.
    EXPECT_EQ(lista->Item(e)->level, lista->Item(b)->level);
    EXPECT_EQ(std::string(p->currentFolder.c_str()), d + "/A/B/");

    // A row chosen becomes the current folder; going up ends at the root.
    lista->selectedIndex = e;
    Orden(p, "listBoxElementSelected");
    EXPECT_EQ(std::string(p->currentFolder.c_str()), d + "/A/E/");
    for (int i = 0; i < 64 && p->currentFolder != kCarpetaRaiz; ++i) Orden(p, "openFolderParent");
    EXPECT_STREQ(p->currentFolder.c_str(), "/");
    EXPECT_FALSE(p->FindElementByName("btnOpenFolderParent", true)->enabled);
    EXPECT_GE(lista->NumItems(), 1);
    // The root is the current folder but has no row of its own, so nothing is highlighted.
    EXPECT_EQ(lista->selectedIndex, -1);
    Orden(p, "cancel");
}

// Maps kept under a dot-folder (a clone or program folder under a cache folder of the home folder):
// every folder on the way to the current one shows, hidden or not; a hidden folder off the way
// shows only with the setting on, as desktop file dialogs do.
TEST_F(PaginasFicheros, TheFolderTreeGoesDownThroughHiddenFoldersAndShowsOtherHiddenOnesBySetting) {
    const std::string d = carpeta_ + "/.cache/arbol";
    for (const char* c : {".mapas/B/C", ".mapas/.oculta", "E", ".otra"}) fs::create_directories(d + "/" + c);
    for (const bool ocultas : {false, true}) {
        SCOPED_TRACE(ocultas ? "hidden shown" : "hidden left out");
        // Written before the page is made so that its first listing already follows the setting.
        Config_EscribeBool("Files", "Show_Hidden", ocultas);
        auto* p = dynamic_cast<TPageFolderOpen*>(fabrica_.FolderOpen(*app_, DString((d + "/.mapas/B").c_str())));
        UI().ShowPage(p, nullptr);
        Avanza(50);
        auto* lista = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true));
        const std::vector<DString>& rutas = p->RowPaths();
        auto fila = [&](const std::string& ruta) {
            for (size_t i = 0; i < rutas.size(); ++i)
                if (std::string(rutas[i].c_str()) == ruta) return static_cast<int>(i);
            return -1;
        };
        // The way down: each folder of the path, the dot-folders among them, then the current one.
        int anterior = -1;
        std::string camino;
        for (const std::string& parte : {std::string("/.cache/"), std::string("arbol/"), std::string(".mapas/"),
                                         std::string("B/")}) {
            camino += parte;
            const int f = fila(carpeta_ + camino);
            ASSERT_GT(f, anterior) << camino;
            anterior = f;
        }
        EXPECT_EQ(lista->selectedIndex, fila(d + "/.mapas/B/"));
        EXPECT_GE(fila(d + "/.mapas/B/C/"), 0);
        EXPECT_GE(fila(d + "/E/"), 0);
        // Off the way: by the setting.
        EXPECT_EQ(fila(d + "/.otra/") >= 0, ocultas);
        // This one lies inside an opened folder on the way, yet is not itself on the way, so the
        // setting decides for it too.
        EXPECT_EQ(fila(d + "/.mapas/.oculta/") >= 0, ocultas);
        Orden(p, "cancel");
        Avanza(20);
    }
    // The last round leaves the setting on; it is turned off so that later listings do not show
    // hidden folders.
    Config_EscribeBool("Files", "Show_Hidden", false);
}

// ---- the screenshots -------------------------------------------------------------------------------

struct PantallaFicheros {
    int w, h;
    // Ends both the test's name and the golden image's name, so it must be unique among the sizes
    // and keep to letters, digits and underscores, as GoogleTest requires of parameter names.
    const char* sufijo;
};

class PaginasFicherosPantalla : public PaginasFicheros,
                                public ::testing::WithParamInterface<PantallaFicheros> {
  protected:
    // Gives the base fixture the window size of the current parameter, so one test body runs once
    // for each screen shape.
    void Tamanyo(int& w, int& h) override {
        w = GetParam().w;
        h = GetParam().h;
    }
};

INSTANTIATE_TEST_SUITE_P(Ambas, PaginasFicherosPantalla,
                         ::testing::Values(PantallaFicheros{480, 640, "480x640"},
                                           PantallaFicheros{800, 480, "800x480"}),
                         [](const auto& i) { return std::string(i.param.sufijo); });

// The save dialog over the fixture folder; the folder is shown under the documents macro, so the
// frame does not depend on where the test runs.
TEST_P(PaginasFicherosPantalla, TheFileDialogOverTheFixtureFolderEqualsItsGolden) {
    const std::string d = Carpeta_Fixture();
    DString docs, palabra;
    // Remembers whether a documents path was set, and which, because the path is shared by the
    // whole process and has to be put back.
    const bool habia = TStringNomFitx::GetMyDocsPath(docs, palabra);
    TStringNomFitx::Set_this_Path_MyDocuments(carpeta_.c_str());
    TOpenFileNameQuorv r;
    Pide(r, kDialogoGuardarComo, d, "2024.05.01 walk.gpx");
    r.titulo = "Save the track";
    TPageFileOpen* p = Abre(r);
    ASSERT_NE(p, nullptr);
    int w = 0, h = 0;
    auto f = Pantalla(w, h);
    // Put back only after the frame is taken. The folder box keeps the text it was given, so the
    // check below still reads the short form.
    TStringNomFitx::Set_this_Path_MyDocuments(habia ? docs.c_str() : "");
    EXPECT_STREQ(
        dynamic_cast<TPDAUIEngineElementTextBox*>(p->FindElementByName("txtFolder", true))->text.c_str(),
        "Docs/datos/");
    Compara_Con_Golden(f, w, h, std::string("pageFileOpen_") + GetParam().sufijo + ".png");
}

// The combo list page over the file dialog's type chooser: the types as rows, a tap choosing at once,
// the choice written into the combo box and the dialog told through the combo box's command.
TEST_F(PaginasFicheros, TheComboListPageChoosesATypeWithOneTap) {
    const std::string d = Carpeta_Fixture();
    TOpenFileNameQuorv r;
    Pide(r, 0, d);
    TPageFileOpen* p = Abre(r);
    auto* tipos = dynamic_cast<TPDAUIEngineElementComboBox*>(p->FindElementByName("cbbFileType", true));
    app_->ShowComboList(tipos);
    auto* lista = Arriba<TPageInputComboBox>();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(Filas(lista, "lstItems"), (std::vector<std::string>{"GPX files", "Every file"}));
    EXPECT_TRUE(lista->FindElementByName("btnOk", true)->enabled);
    auto* items = dynamic_cast<TPDAUIEngineElementListBox*>(lista->FindElementByName("lstItems", true));
    // The row's rectangle is relative to the list, so the list's screen position is added to get
    // the centre of row 1 in window coordinates.
    const TRectIG fila = items->ItemRect(1);
    const TRectIG caja = items->GetScreenRect();
    const int x = caja.left + (fila.left + fila.right) / 2, y = caja.top + (fila.top + fila.bottom) / 2;
    // A press and a release at the same point make one tap; no OK follows, though the button is
    // enabled.
    Ventana().Entrada_Boton(0, true, x, y);
    Ventana().Entrada_Boton(0, false, x, y);
    EXPECT_EQ(Arriba<TPageFileOpen>(), p);
    EXPECT_EQ(tipos->GetSelectedIndex(), 1);
    EXPECT_EQ(Filas(p, "lstElements").size(), 6u);  // c.txt joins the rows
}

// The save page over the real file saver: two modified waypoint files read from GPX, one unticked;
// gpsbabel reads the saved one back with its new name, the other is left as it was; a file whose
// folder is gone keeps the page and shows the saver's error.
class MotorGuardaReal : public TMotorFicheros {
  public:
    bool Guarda_Elementos(VectorP<TElementoGPS>& l, bool p) override {
        TMotorFicheros::Guarda_Elementos(l, p);
        return FicherosElementos()->Guarda_Elementos(l, p);
    }
};

class GuardaReal : public PaginasFicheros {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override { return std::make_unique<MotorGuardaReal>(); }
    // The datums, elements and exchange formats are set up before the base fixture, and the
    // saver's callback comes last. TearDown ends the base fixture first and then frees the rest in
    // reverse order.
    void SetUp() override {
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Elementos_Inicia();
        Intercambio_Inicia();
        PaginasFicheros::SetUp();
        FicherosElementos()->Set_Callback(
            [](void* c, const char* t, const char*, int) {
                // The lambda captures nothing, so the fixture comes in through the context
                // pointer. The first text is kept, with null stored as empty, which still counts
                // as an error reported.
                static_cast<GuardaReal*>(c)->errores_.push_back(t ? t : "");
                return 1;
            },
            this);
    }
    void TearDown() override {
        PaginasFicheros::TearDown();
        Intercambio_Libera();
        Elementos_Libera();
    }
    // Writes a file with a single waypoint and reads it back into a new object owned by the
    // caller. The temporary stream closes at its semicolon, so the data is on disk before Lee
    // opens the file.
    std::unique_ptr<TBalizas> Lee_Gpx(const std::string& f, const char* nombre) {
        std::ofstream(f)
            << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<wpt lat=\"41.5\" lon=\"2.25\"><name>"
            << nombre << "</name></wpt>\n</gpx>\n";
        auto b = std::make_unique<TBalizas>();
        DString error;
        EXPECT_TRUE(b->Lee(TStringNomFitx(f.c_str()), error, nullptr)) << error.c_str();
        return b;
    }
    static std::string Gpsbabel(const std::string& f) {
        // Error output is joined to the result so that a failed check prints gpsbabel's own
        // message. The path goes to the shell in single quotes, so it must not contain one.
        const std::string orden = "gpsbabel -i gpx -f '" + f + "' -o unicsv -F - 2>&1";
        std::string r;
        if (FILE* p = ::popen(orden.c_str(), "r")) {
            char b[256];
            while (std::fgets(b, sizeof b, p)) r += b;
            ::pclose(p);
        }
        return r;
    }
    std::vector<std::string> errores_;
};

TEST_F(GuardaReal, TheTickedFileIsWrittenAndGpsbabelReadsItBack) {
    ASSERT_EQ(std::system("command -v gpsbabel >/dev/null 2>&1"), 0) << "gpsbabel is missing";
    const std::string a = carpeta_ + "/walk.gpx", b = carpeta_ + "/ride.gpx";
    auto uno = Lee_Gpx(a, "Spring");
    auto dos = Lee_Gpx(b, "Bridge");
    ASSERT_EQ(uno->Num_Balizas(), 1);
    // Changes memory only: on disk the files still say Spring and Bridge until they are saved,
    // which is what the last checks tell apart.
    uno->GetBaliza(0)->SetSubString(TBaliza::TEXTO_NOMBRE, "Fountain");
    dos->GetBaliza(0)->SetSubString(TBaliza::TEXTO_NOMBRE, "Tower");
    uno->Set_Flag(bModificado, true);
    dos->Set_Flag(bModificado, true);
    Motor().para_guardar = {uno.get(), dos.get()};
    app_->ExecuteUICommand(502, nullptr, -1, DString("saveAndQuit"));
    auto* p = Arriba<TPageInputSaveFiles>();
    ASSERT_NE(p, nullptr);
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("boxOptions", true));
    ASSERT_EQ(caja->GetNumChildren(), 2);
    dynamic_cast<TPDAUIEngineElementCheckBox*>(caja->GetChildAt(1))->checked = false;

    // First into a folder that is gone: the page stays, with the saver's error, and nothing quits.
    uno->nombre = TStringNomFitx((carpeta_ + "/gone/walk.gpx").c_str());
    Orden(p, "yes");
    EXPECT_EQ(Arriba<TPageInputSaveFiles>(), p);
    EXPECT_FALSE(errores_.empty());
    EXPECT_EQ(Cuenta("PreparaCierre"), 0);

    // Restores the real path and tries again on the same page, so a failed save must leave it fit
    // for another "yes".
    uno->nombre = TStringNomFitx(a.c_str());
    Orden(p, "yes");
    EXPECT_EQ(Cuenta("PreparaCierre"), 1);
    const std::string leido = Gpsbabel(a);
    EXPECT_NE(leido.find("Fountain"), std::string::npos) << leido;
    // The old name must be gone as well, which shows that the file was replaced and not added to.
    EXPECT_EQ(leido.find("Spring"), std::string::npos) << leido;
    const std::string otro = Gpsbabel(b);
    // ride.gpx was unticked, so its new name "Tower" stays in memory and the disk keeps "Bridge".
    EXPECT_NE(otro.find("Bridge"), std::string::npos) << otro;
    EXPECT_EQ(otro.find("Tower"), std::string::npos) << otro;
}

}  // namespace
