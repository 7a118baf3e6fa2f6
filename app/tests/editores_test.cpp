// The editors of what the user assigns: the key assignment page over a key-definition file of the
// program folder (rows, preselection, what OK saves and the keys manager reads back) and the menu
// reset that leaves the key file alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialogs/page_message_box.h"
#include "app/pages/editors/page_keys_selector.h"
#include "app/pages/editors/page_menu_skin_manager.h"
#include "ui/elements/list/listbox.h"
#include "app/pages/editors/page_toolbar_buttons_selector.h"
#include "settings/config/config.h"
#include "ui/elements/checkbox/check_box.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "app/tests/carpeta_paginas.h"
#include "settings/commands/comandas.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/box/box.h"
#include "ui/elements/label/label.h"
#include "ui/elements/list/combobox.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/keys/keys_manager.h"
#include "ui/harness/golden_gtest.h"
#include "ui/harness/ui_harness.h"

namespace {

// Two editable definitions (a short press running 193, a long press running a UI command text)
// around one the page must not show.
const char kTeclas[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<keysDefinitions>\n"
    "    <keyReplace from=\"193\" to=\"13\" comments=\"action key\"/>\n"
    "    <keyDefinition key=\"13\" when=\"shortpressed\" command=\"QuorvEngCommand:193\" editable=\"true\" "
    "title=\"Action short\"/>\n"
    "    <keyDefinition key=\"38\" when=\"press\" command=\"up\" title=\"Up\"/>\n"
    "    <keyDefinition key=\"13\" when=\"longpressed\" command=\"showMenu\" editable=\"true\" "
    "title=\"Action long\"/>\n"
    "</keysDefinitions>\n";

// Reads the whole file in binary, so comparisons are byte for byte with no newline translation. A
// file that cannot be opened gives an empty string, which then differs from kTeclas and fails the
// comparison.
std::string Lee(const std::string& f) {
    std::ifstream i(f, std::ios::binary);
    std::ostringstream s;
    s << i.rdbuf();
    return s.str();
}

// Base fixture of the editor tests. SetUp prepares the folder, the language, the key file and the
// app, but no engine: a test that needs a page calls Muestra, which builds the harness. Tests may
// rewrite files or settings before that call.
class Editores : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body but TearDown still runs, so TearDown has to
        // cope with a fixture that is only partly built, for example with h_ still null.
        ASSERT_TRUE(Prepara_Carpeta_Paginas("editores_", carpeta_, anterior_));
        std::error_code ec;
        std::filesystem::copy(std::filesystem::path(QUORV_DIST) / "idioma.def",
                              std::filesystem::path(carpeta_) / "idioma.def", ec);
        DString errores;
        ASSERT_TRUE(Inicia_Idioma_GPS(errores)) << errores.c_str();
        teclas_ = carpeta_ + "/ZlKeys.cxml";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything loads it.
        std::ofstream(teclas_, std::ios::binary) << kTeclas;
        TOpcionesApp o;
        app_ = std::make_unique<TZelnorAppWinCE>(motor_, fabrica_, o);
    }
    void TearDown() override {
        // The order matters: pages are closed while their engine and the app they were given still
        // exist, then the harness goes, then the app whose address the engine holds in its
        // callbacks. The language and the folder are released last.
        if (h_) Cierra_Paginas(h_->Engine());
        h_.reset();
        app_.reset();
        Libera_Menus_Engine();
        Libera_Idioma_GPS();
        Libera_Carpeta_Paginas(carpeta_, anterior_);
    }
    // Starts afresh on each call: it closes the pages of the previous harness and replaces it, so
    // element pointers taken before a second call must not be used after it. With a page in otra,
    // pagina_ is left as it was, so Combos and Elige only fit a call without one. A failed ASSERT
    // in here ends this helper, not the test that called it.
    void Muestra(TPDAUIEngineElementPage* otra = nullptr, int w = 480, int alto = 640) {
        if (h_) Cierra_Paginas(h_->Engine());
        h_ = std::make_unique<UiHarness>(w, alto);
        std::string error;
        // The orientation argument follows from the size: 480x640 passes false for w > alto and
        // 800x480 passes true, so the two sizes used by the golden tests cover both layouts.
        ASSERT_TRUE(h_->CargaSkin(carpeta_ + "/symbols/skins", "default", "green", 1.0f, w > alto, false, error))
            << error;
        TPDAUIEngine& e = h_->Engine();
        e.shuttingDown = 0;
        e.callbacks.usuario = app_.get();
        // The lambda captures nothing and looks the language up on each call, so a text requested
        // when no language is loaded is left unchanged instead of going through a null pointer.
        e.callbacks.translate = [](void*, DString& t) {
            if (IdiomaGPS()) IdiomaGPS()->Sustituye_Id_Idioma(t);
        };
        // The definitions have to be in the engine's manager before the page is shown, because the
        // page makes its rows from them. Reading teclas_ here also means that a test can replace
        // the file before calling Muestra.
        ASSERT_TRUE(e.keysManager.Load(teclas_.c_str()));
        if (otra) {
            e.ShowPage(otra, nullptr);
        } else {
            // The fixture keeps a plain pointer and does not delete the page; pages are ended
            // through Cierra_Paginas.
            pagina_ = new TPageKeysSelector(*app_);
            e.ShowPage(pagina_, nullptr);
        }
        h_->Pump();
    }
    // Collects the combo boxes in row order, passing over hidden rows, so index i is the i-th
    // visible row and not the i-th key definition. If the repeater is not found the result is
    // empty, which the size checks in the tests then report.
    std::vector<TPDAUIEngineElementComboBox*> Combos() {
        std::vector<TPDAUIEngineElementComboBox*> r;
        auto* rep = dynamic_cast<TPDAUIEngineElementBox*>(pagina_->FindElementByName("rptRepeater", false));
        for (int i = 0; rep && i < rep->GetNumChildren(); ++i) {
            auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(rep->GetChildAt(i));
            if (!fila || !fila->visible) continue;
            for (int j = 0; j < fila->GetNumChildren(); ++j)
                if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(fila->GetChildAt(j))) r.push_back(c);
        }
        return r;
    }
    // Opens a combo's list the way the combo does and picks the offered command.
    void Elige(TPDAUIEngineElementComboBox* c, int comanda) {
        // The list has to be filled first: the search below gives a position in availableCommands,
        // and that same position is used as the index in the combo's list.
        ASSERT_TRUE(c->RaiseCommand("fillAvailableCommands", 0, 0, false));
        const auto& o = pagina_->availableCommands;
        int i = 0;
        while (i < static_cast<int>(o.size()) && o[static_cast<size_t>(i)] != comanda) ++i;
        // A command that is not offered leaves i equal to the size, so the helper stops here and
        // prints the command instead of selecting an index past the end.
        ASSERT_LT(i, static_cast<int>(o.size())) << comanda;
        c->SetSelectedIndex(i);
        // The selection is set from code, so the change notice is raised by hand; it is how the
        // page gets to hear of the choice and can mark itself modified.
        c->RaiseCommand("comboBoxValueChanged", 0, 0, false);
    }
    // The characters are copied into the std::string within the same expression, so the result
    // does not depend on how long the translated DString lives.
    std::string Texto(const char* id) { return h_->Engine().TranslateText(DString(id)).c_str(); }

    // Members are destroyed in reverse order of declaration, so motor_ and fabrica_, which are
    // handed to the app's constructor, outlive app_ even when TearDown has not reset it.
    TMotorFalso motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    std::unique_ptr<UiHarness> h_;
    TPageKeysSelector* pagina_ = nullptr;
    // anterior_ is filled when the folder is prepared and handed back when it is released; the
    // tests themselves don't use it.
    std::string carpeta_, anterior_, teclas_;
};

TEST_F(Editores, KeysRowsShowEditableDefinitionsByNameWithTheirCommandPreselected) {
    Muestra();
    const std::vector<TPDAUIEngineElementComboBox*> c = Combos();
    // The file has three definitions and the one for key 38 is not editable, which leaves two
    // rows: row 0 is definition 0 and row 1 is definition 2.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(pagina_->availableCommands.size(), 28u);
    DString n193;
    NomComanda(193, n193);
    // A numbered command is shown by its name: "QuorvEngCommand:193" reads as the name of 193. The
    // second row's command has no number, so its raw text is shown.
    EXPECT_STREQ(c[0]->value.c_str(), n193.c_str());
    EXPECT_STREQ(c[1]->value.c_str(), "showMenu");
    // The title follows its combo box and has the press word in the language's text.
    auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(c[0]->parent);
    ASSERT_NE(fila, nullptr);
    auto* t0 = dynamic_cast<TPDAUIEngineElementLabel*>(fila->FindElementByName("lblElementTitle", false));
    ASSERT_NE(t0, nullptr);
    // The file's title is "Action short": its last word is replaced by the translated text of
    // {H443} and a colon is added.
    EXPECT_EQ(std::string(t0->label.c_str()), "Action " + Texto("{H443}") + ":");
    // The label points to its combo box by name, so the link only works if names are neither empty
    // nor shared between rows; the next two checks hold that.
    EXPECT_STREQ(t0->forId.c_str(), c[0]->name.c_str());
    EXPECT_FALSE(c[0]->name.IsEmpty());
    EXPECT_NE(c[0]->name, c[1]->name);
    // The lists fill when opened: 193 preselected, nothing for the UI command text.
    ASSERT_TRUE(c[0]->RaiseCommand("fillAvailableCommands", 0, 0, false));
    ASSERT_TRUE(c[1]->RaiseCommand("fillAvailableCommands", 0, 0, false));
    EXPECT_EQ(c[0]->List()->items.Num_Elem(), 28);
    EXPECT_EQ(c[0]->List()->selectedIndex, 1);
    // "showMenu" is not one of the offered commands, so no entry matches and the index stays at
    // -1, while the box goes on showing the text.
    EXPECT_EQ(c[1]->List()->selectedIndex, -1);
    EXPECT_STREQ(c[0]->List()->items.Elem(0)->label.c_str(), Texto("{H367}").c_str());
    // Unchanged, OK is off and cancel closes at once without saving.
    EXPECT_FALSE(pagina_->FindElementByName("btnOk", false)->enabled);
    TPDAUIEngineCommand cancela(nullptr, "cancel");
    pagina_->OnCommand(cancela);
    // Closing only marks the page at this point. No pump runs between the command and this check,
    // so pagina_ can still be read.
    EXPECT_TRUE(pagina_->markedForClosing);
    EXPECT_EQ(Lee(teclas_), kTeclas);
}

TEST_F(Editores, TheKeyPageEqualsItsGoldensBothWays) {
    for (const auto& [w, alto] : {std::pair{480, 640}, std::pair{800, 480}}) {
        Muestra(nullptr, w, alto);
        h_->Pump();
        int fw = 0, fh = 0;
        const auto f = h_->Frame(&fw, &fh);
        // The width is checked before the comparison, so a frame of the wrong size is reported as
        // such and not as a picture that differs.
        ASSERT_EQ(fw, w);
        Compara_Con_Golden(f, fw, fh, "pageKeysSelector_" + std::to_string(w) + "x" + std::to_string(alto) + ".png");
    }
}

// The shipped key definitions, as a new user's key page shows them: every row's combo box reads a
// command, and an open list shows its commands under the row it belongs to.
TEST_F(Editores, TheShippedKeysShowEveryRowsCommandAndAnOpenList) {
    // SetUp has already written teclas_, so copy_file would throw without overwrite_existing. The
    // copy comes before Muestra, which is what loads the file.
    std::filesystem::copy_file(std::filesystem::path(QUORV_DIST) / "ZlKeys_D.cxml", teclas_,
                               std::filesystem::copy_options::overwrite_existing);
    for (const auto& [w, alto] : {std::pair{480, 640}, std::pair{800, 480}}) {
        SCOPED_TRACE(w);
        Muestra(nullptr, w, alto);
        const std::vector<TPDAUIEngineElementComboBox*> c = Combos();
        // One row a definition, each reading its command's name; the volume keys' commands have no
        // name in the command table: they read as their keys.
        const auto& definiciones = h_->Engine().keysManager.definitions;
        // The count is taken over all definitions, not just the editable ones, so this also
        // requires every shipped definition to be editable. Only then does row i match definition
        // i in the loop below.
        ASSERT_EQ(c.size(), static_cast<size_t>(definiciones.Num_Elem()));
        for (size_t i = 0; i < c.size(); ++i) {
            const TKeyDefinition& d = definiciones[static_cast<int>(i)];
            // 16 is the length of "QuorvEngCommand:", so "QuorvEngCommand:193" gives 193. This
            // relies on each shipped definition carrying that prefix; a shorter command would be
            // read past its end.
            const int comanda = std::atoi(d.command.c_str() + 16);
            DString nombre;
            NomComanda(comanda, nombre);
            // "_!!!!" is the text NomComanda leaves for a command without a name; the row is then
            // expected to show the definition's own title.
            if (nombre == "_!!!!") nombre = d.title;
            EXPECT_STREQ(c[i]->value.c_str(), nombre.c_str()) << d.key;
        }
        h_->Pump();
        int fw = 0, fh = 0;
        auto f = h_->Frame(&fw, &fh);
        Compara_Con_Golden(
            f, fw, fh, "pageKeysSelector_shipped_" + std::to_string(w) + "x" + std::to_string(alto) + ".png");
        // The tap goes to the middle of the first combo box as laid out on screen, so it works for
        // both sizes without fixed coordinates.
        const TRectIG r = c[0]->GetScreenRect();
        h_->Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2, 50);
        // Time is moved on after the tap so that the picture is taken with the list open and not
        // on its way there.
        h_->Advance(1000);
        f = h_->Frame(&fw, &fh);
        Compara_Con_Golden(
            f, fw, fh, "pageKeysSelector_list_" + std::to_string(w) + "x" + std::to_string(alto) + ".png");
    }
}

TEST_F(Editores, KeysOkSavesTheChosenCommandsForTheKeysManagerToReload) {
    // Checked first because a tool that is not installed would also make the later validation
    // return non-zero, and that would look like a badly written key file.
    ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0) << "xmllint (libxml2-utils) is missing";
    Muestra();
    std::vector<TPDAUIEngineElementComboBox*> c = Combos();
    ASSERT_EQ(c.size(), 2u);
    // Row 1 stands for definition 2, so this choice must end up in the third definition of the
    // file and leave "up" in the second. The choice of -1 for row 0 is saved as an empty command.
    Elige(c[1], 193);
    Elige(c[0], -1);
    EXPECT_TRUE(pagina_->FindElementByName("btnOk", false)->enabled);
    EXPECT_TRUE(pagina_->modified);
    TPDAUIEngineCommand ok(nullptr, "ok");
    pagina_->OnCommand(ok);
    EXPECT_TRUE(pagina_->markedForClosing);
    // With --noout the tool just parses the file, so a zero result means well-formed XML. The
    // quotes keep a path with spaces in one argument.
    EXPECT_EQ(std::system(("xmllint --noout '" + teclas_ + "'").c_str()), 0);
    // The manager in memory has them at once; a fresh one reads them from the file.
    TPDAUIEngineKeysManager otro(&h_->Engine());
    ASSERT_TRUE(otro.Load(teclas_.c_str()));
    ASSERT_EQ(otro.definitions.Num_Elem(), 3);
    EXPECT_STREQ(otro.definitions[0].command.c_str(), "");
    EXPECT_STREQ(otro.definitions[1].command.c_str(), "up");
    EXPECT_STREQ(otro.definitions[2].command.c_str(), "QuorvEngCommand:193");
    // Saving rewrites more than the editable rows: the keyReplace entry and the definition that
    // the page does not show have to survive as well.
    EXPECT_EQ(otro.replaces.Num_Elem(), 1);
    EXPECT_STREQ(h_->Engine().keysManager.definitions[2].command.c_str(), "QuorvEngCommand:193");
}

// After a change, cancel asks first; only a yes closes the page, and nothing is saved.
TEST_F(Editores, KeysCancelAfterAChangeClosesOnlyOnYes) {
    Muestra();
    Elige(Combos()[0], 221);
    TPDAUIEngineCommand cancela(nullptr, "cancel");
    pagina_->OnCommand(cancela);
    // The command counts as handled although the page stays open: the page has taken charge of it
    // and waits for the answer to its question.
    EXPECT_TRUE(cancela.handled);
    EXPECT_FALSE(pagina_->markedForClosing);
    // No has to be tried before yes, since a yes marks the page for closing and the mark would
    // still be there for the next answer.
    for (int respuesta : {TPageMessageBox::kNo, TPageMessageBox::kSi}) {
        // This box is never shown. It serves as the sender of the end command, from which the page
        // takes the answer, so it must live until OnCommand returns.
        TPageMessageBox caja(*app_, 0);
        caja.answer = respuesta;
        TPDAUIEngineCommand fin(&caja, "showCancelAdviceEnd");
        pagina_->OnCommand(fin);
        EXPECT_EQ(pagina_->markedForClosing != 0, respuesta == TPageMessageBox::kSi) << respuesta;
    }
    EXPECT_EQ(Lee(teclas_), kTeclas);
}

TEST_F(Editores, KeysWithRowsAndDefinitionsOutOfStepChangeNothing) {
    Muestra();
    std::vector<TPDAUIEngineElementComboBox*> c = Combos();
    ASSERT_EQ(c.size(), 2u);
    Elige(c[0], 221);
    // One more editable definition than rows.
    h_->Engine().keysManager.definitions[1].editable = true;
    TPDAUIEngineCommand ok(nullptr, "ok");
    pagina_->OnCommand(ok);
    EXPECT_TRUE(pagina_->markedForClosing);
    TPDAUIEngineKeysManager otro(&h_->Engine());
    ASSERT_TRUE(otro.Load(teclas_.c_str()));
    ASSERT_EQ(otro.definitions.Num_Elem(), 3);
    // The first row had 221 chosen, yet the file still has 193: not even the rows before the
    // mismatch are written.
    EXPECT_STREQ(otro.definitions[0].command.c_str(), "QuorvEngCommand:193");
    EXPECT_STREQ(otro.definitions[2].command.c_str(), "showMenu");
}

// The menu reset restores the menu files, never the key assignments.
TEST_F(Editores, MenuResetLeavesTheKeyFileByteIdentical) {
    DString error;
    // The menus are loaded before they are reset. No page or engine is needed, so Muestra is not
    // called and h_ stays null through TearDown.
    Lee_Menus_Engine(error);
    Reset_Menus_Engine(error);
    EXPECT_EQ(Lee(teclas_), kTeclas);
    // A backup next to the key file would show that the reset had handled it, even if its content
    // came out the same.
    EXPECT_FALSE(std::filesystem::exists(teclas_ + ".bak"));
}

// ---- the toolbar editor -----------------------------------------------------------------------

class EditorBarra : public Editores {
  protected:
    void SetUp() override {
        Editores::SetUp();
        // This must be read before Crea_Config, after which a configuration exists in either case.
        // It tells TearDown whether the configuration belongs to this fixture, so that one created
        // elsewhere is not freed.
        config_propia_ = Config() == nullptr;
        Crea_Config();
        const char* nombres[] = {"ZlMenu_ONROAD.cxml", "ZlMenu_OFFROAD.cxml", "ZlMenu_SEA.cxml"};
        for (int i = 0; i < 3; ++i) {
            listas_[i] = std::make_unique<TVectorComandas>((carpeta_ + "/" + nombres[i]).c_str(), 2);
            motor_.menus[3 + i] = listas_[i].get();
        }
        // Mode 0 with vehicle type 0 selects the off-road list, which is why the tests that don't
        // set a mode open list 1.
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
        Config()->Vehicle_Type = 0;
    }
    void TearDown() override {
        Editores::TearDown();
        // listas_ belongs to the derived class and is destroyed before motor_, a member of the
        // base. Clearing the slots keeps motor_ from holding pointers to dead lists.
        for (auto*& m : motor_.menus) m = nullptr;
        if (config_propia_) Libera_Config();
    }
    // The page is not told which list to edit; it chooses by driving mode and vehicle. The caller
    // must therefore pass the index that the current settings select. The list is emptied and
    // filled in the given order, repeats included, before the page opens.
    TPageToolbarButtonsSelector* Abre(int lista, std::initializer_list<int> comandas) {
        listas_[lista]->Vacia();
        for (int c : comandas) listas_[lista]->Anyade_Comanda(c, false, nullptr, nullptr, nullptr, -1, false);
        barra_ = new TPageToolbarButtonsSelector(*app_);
        Muestra(barra_);
        return barra_;
    }
    // The visible rows: command, ticked, up shown, down shown.
    struct Fila {
        int comanda;
        bool marcada, arriba, abajo;
        // Lets EXPECT_EQ compare a whole row at once, so a test states command, tick and both
        // buttons together.
        bool operator==(const Fila& o) const {
            return comanda == o.comanda && marcada == o.marcada && arriba == o.arriba && abajo == o.abajo;
        }
    };
    std::vector<Fila> Filas() {
        std::vector<Fila> r;
        auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(barra_->FindElementByName("boxElements", false));
        for (int i = 0; caja && i < caja->GetNumChildren(); ++i) {
            auto* f = dynamic_cast<TPDAUIEngineElementBox*>(caja->GetChildAt(i));
            if (!f || !f->visible) continue;
            auto* chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(f->FindElementByName("chkElement", false));
            // A row without a check box counts as unticked, but both move buttons are read without
            // a null check, so each visible row must have them.
            r.push_back({barra_->Comanda_De(f), chk && chk->checked,
                         f->FindElementByName("btnMoveUp", false)->visible != 0,
                         f->FindElementByName("btnMoveDown", false)->visible != 0});
        }
        return r;
    }
    // Finds the first visible row of a command and gives its check box, or null when the command
    // has no row. The lookup is repeated on each use, so it follows rows that have moved.
    TPDAUIEngineElementCheckBox* Casilla(int comanda) {
        auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(barra_->FindElementByName("boxElements", false));
        for (int i = 0; caja && i < caja->GetNumChildren(); ++i) {
            auto* f = dynamic_cast<TPDAUIEngineElementBox*>(caja->GetChildAt(i));
            if (f && f->visible && barra_->Comanda_De(f) == comanda)
                return dynamic_cast<TPDAUIEngineElementCheckBox*>(f->FindElementByName("chkElement", false));
        }
        return nullptr;
    }
    // Sends an order to the page as if it came from the row's check box, and the page finds the
    // row from that sender. The box's own tick is not touched here.
    void Pulsa(int comanda, const char* orden) {
        TPDAUIEngineCommand c(Casilla(comanda), orden);
        ASSERT_NE(c.sender, nullptr) << comanda;
        barra_->OnCommand(c);
    }

    std::unique_ptr<TVectorComandas> listas_[3];
    TPageToolbarButtonsSelector* barra_ = nullptr;
    bool config_propia_ = false;
};

TEST_F(EditorBarra, TheToolbarComesFirstTickedWithItsMoveButtonsThenTheOfferedRest) {
    Abre(1, {193, 2420});
    const std::vector<Fila> f = Filas();
    // Two toolbar commands plus 18 offered ones that are not in the toolbar.
    ASSERT_EQ(f.size(), 20u);
    // The first entry cannot go up and the last cannot go down; with just two entries each row
    // shows a single button.
    EXPECT_EQ(f[0], (Fila{193, true, false, true}));
    EXPECT_EQ(f[1], (Fila{2420, true, true, false}));
    for (size_t i = 2; i < f.size(); ++i) {
        EXPECT_FALSE(f[i].marcada || f[i].arriba || f[i].abajo) << f[i].comanda;
        EXPECT_NE(f[i].comanda, 193);
        EXPECT_NE(f[i].comanda, 2420);
    }
    DString n;
    NomComanda(2420, n);
    EXPECT_STREQ(Casilla(2420)->label.c_str(), n.c_str());
    // Ticking appends the command and focuses its row.
    Pulsa(289, "fieldChecked");
    EXPECT_EQ(barra_->toolbar, (std::vector<int>{193, 2420, 289}));
    EXPECT_EQ(barra_->focused, Casilla(289));
    // The ticked row has moved up to sit right after the toolbar's rows. It is now the last entry,
    // so it shows only the up button.
    EXPECT_EQ(Filas()[2], (Fila{289, true, true, false}));
    EXPECT_TRUE(barra_->modified);
}

TEST_F(EditorBarra, TwiceTheSameCommandUntickingRemovesBothAndMovingTakesTheFirst) {
    Abre(1, {221, 193, 193});
    // Of the two 193 the first, at position 1, changes places with 221. On the second call the
    // first 193 is already at position 0, so nothing changes, although the other one could still
    // move.
    Pulsa(193, "moveUp");
    EXPECT_EQ(barra_->toolbar, (std::vector<int>{193, 221, 193}));
    Pulsa(193, "moveUp");
    EXPECT_EQ(barra_->toolbar, (std::vector<int>{193, 221, 193}));
    Pulsa(221, "moveDown");
    EXPECT_EQ(barra_->toolbar, (std::vector<int>{193, 193, 221}));
    // Unticking removes every copy: {193, 193, 221} becomes {221}.
    Pulsa(193, "fieldUnchecked");
    EXPECT_EQ(barra_->toolbar, (std::vector<int>{221}));
    // Left and right on a focused box move it.
    Pulsa(289, "fieldChecked");
    bool manejada = false, traga = false;
    // Ticking 289 gave {221, 289} and the focus, so the left key moves it one place towards the
    // start.
    barra_->OnKeyDown(37, manejada, traga);
    EXPECT_EQ(barra_->toolbar, (std::vector<int>{289, 221}));
}

TEST_F(EditorBarra, TheDrivingModeChoosesTheListThatIsEditedAndWritten) {
    ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0) << "xmllint (libxml2-utils) is missing";
    // Vehicle 3 appears twice on purpose: it selects the sea list off road, but with the on-road
    // mode set the vehicle no longer counts.
    const struct {
        int on_road, vehiculo, lista;
        const char* fichero;
    } casos[] = {
        {0, 0, 1, "ZlMenu_OFFROAD.cxml"}, {0, 3, 2, "ZlMenu_SEA.cxml"}, {1, 3, 0, "ZlMenu_ONROAD.cxml"}};
    for (const auto& c : casos) {
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", c.on_road);
        Config()->Vehicle_Type = c.vehiculo;
        // All three lists are emptied, so entries left by the previous case cannot pass for the
        // right list when the page opens the wrong one.
        for (auto& l : listas_) l->Vacia();
        // 150 is not offered: unseen, it keeps its place.
        Abre(c.lista, {150, 193});
        ASSERT_EQ(barra_->toolbar, (std::vector<int>{150, 193})) << c.fichero;
        // 193 is the first visible row and still shows its up button, because positions are
        // counted in the toolbar, where the unseen 150 comes before it.
        EXPECT_EQ(Filas()[0], (Fila{193, true, true, false})) << c.fichero;
        // Ticking gives {150, 193, 224} and moving up gives {150, 224, 193}, the order expected in
        // the file below.
        Pulsa(224, "fieldChecked");
        Pulsa(224, "moveUp");
        TPDAUIEngineCommand ok(nullptr, "ok");
        barra_->OnCommand(ok);
        EXPECT_TRUE(barra_->markedForClosing);
        const std::string f = carpeta_ + "/" + c.fichero;
        EXPECT_EQ(std::system(("xmllint --noout '" + f + "'").c_str()), 0) << c.fichero;
        TVectorComandas leida;
        DString error;
        ASSERT_TRUE(leida.Lee(f.c_str(), error)) << error.c_str();
        std::vector<int> v;
        for (int i = 0; i < leida.Numero(); ++i) v.push_back(leida[i]->comanda);
        EXPECT_EQ(v, (std::vector<int>{150, 224, 193})) << c.fichero;
        std::filesystem::remove(f);
    }
}

// ---- the skin chooser ---------------------------------------------------------------------------

class ElegirSkin : public Editores {
  protected:
    void SetUp() override {
        Editores::SetUp();
        config_propia_ = Config() == nullptr;
        Crea_Config();
        skins_ = carpeta_ + "/symbols/skins";
    }
    void TearDown() override {
        Editores::TearDown();
        if (config_propia_) Libera_Config();
    }
    // Builds a minimal skin description. The text in extra goes into the opening tag as it is, so
    // it must already be well-formed attributes.
    static std::string Skin(int version, const std::string& extra) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<skin version=\"" + std::to_string(version) +
               "\" title=\"Packed\" description=\"Green and light\" " + extra +
               ">\n    <defaultSkinName value=\"default\"/>\n</skin>\n";
    }
    // A compiled skin of the default skin's files with its own description; more members as
    // (name, file).
    void Empaqueta(const std::string& nombre, const std::string& xml,
                   const std::vector<std::pair<std::string, std::string>>& mas = {}) {
        // The description is written outside the skins folder and enters the container under the
        // name skin.xml through the name=file form.
        const std::string x = carpeta_ + "/" + nombre + ".xml";
        std::ofstream(x, std::ios::binary) << xml;
        // The change of directory lets the default skin's files be given by bare name. It affects
        // only the shell started by system, not the test process.
        std::string cmd = std::string("cd '") + skins_ + "/default' && '" + QUORV_EMPAQUETADOR + "' '" +
                          skins_ + "/" + nombre + "' 'skin.xml=" + x + "'";
        // The default skin's own description is left out because the one written above takes its
        // place.
        for (const auto& e : std::filesystem::directory_iterator(skins_ + "/default"))
            if (e.path().filename() != "skin.xml") cmd += " '" + e.path().filename().string() + "'";
        for (const auto& [m, f] : mas) cmd += " '" + m + "=" + f + "'";
        ASSERT_EQ(std::system((cmd + " >/dev/null").c_str()), 0) << cmd;
    }
    TPDAUIEngineElementListBox* Lista() {
        return dynamic_cast<TPDAUIEngineElementListBox*>(skin_->FindElementByName("lstItems", false));
    }
    void Abre(int w = 480, int alto = 640) {
        skin_ = new TPageMenuSkinManager(*app_);
        Muestra(skin_, w, alto);
    }
    std::string skins_;
    TPageMenuSkinManager* skin_ = nullptr;
    bool config_propia_ = false;
};

TEST_F(ElegirSkin, OnlyCompiledSkinsOfTheNeededVersionAreListedTheOneInUseTicked) {
    const std::string png = skins_ + "/default/pageBlockerLock.png";
    // 440 is the version the chooser accepts, so the next skin, at 439, must be left out.
    Empaqueta("default.cskin", Skin(440, "image=\"preview\""), {{"preview.png", png}});
    Empaqueta("old.cskin", Skin(439, ""));
    // This name leads out of the container to a picture that does exist. The skin is still listed,
    // but it must have no preview.
    Empaqueta("escape.cskin", Skin(440, "image=\"../default/pageBlockerLock\""));
    std::ofstream(skins_ + "/broken.cskin", std::ios::binary) << "not a container";
    // 2 << 20 is 2097152, so this description carries an attribute of two million characters. It
    // is well formed and of the right version; its size is what keeps it off the list.
    Empaqueta("huge.cskin", Skin(440, "author=\"" + std::string(2 << 20, 'x') + "\""));
    std::filesystem::create_directories(skins_ + "/folder.cskin.d");
    Abre();
    std::vector<std::string> nombres;
    for (const DString& n : skin_->skinNames) nombres.push_back(n.c_str());
    // Sorting makes the check independent of the order in which the folder is read.
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (std::vector<std::string>{"default.cskin", "escape.cskin"}));
    TPDAUIEngineElementListBox* l = Lista();
    ASSERT_EQ(l->items.Num_Elem(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto* it = l->Item(i);
        // skinNames and the list's items run in parallel, so index i is the same skin in both.
        const bool defecto = skin_->skinNames[static_cast<size_t>(i)] == "default.cskin";
        EXPECT_STREQ(it->label.c_str(), "Packed");
        EXPECT_STREQ(it->description.c_str(), "Green and light (compiled)");
        // The skin in use is the folder "default": its compiled form is the same name.
        EXPECT_EQ(it->checked, defecto);
        // The preview from inside the container, named without its extension; none from outside.
        EXPECT_EQ(it->image != nullptr, defecto) << skin_->skinNames[static_cast<size_t>(i)].c_str();
        if (defecto) {
            EXPECT_EQ(l->selectedIndex, i);
        }
    }
}

TEST_F(ElegirSkin, TheShippedCompiledSkinIsListedWithItsPreview) {
    Abre();
    ASSERT_EQ(skin_->skinNames.size(), 1u);
    EXPECT_STREQ(skin_->skinNames[0].c_str(), "default.cskin");
    const auto* it = Lista()->Item(0);
    EXPECT_STREQ(it->label.c_str(), "Default");
    EXPECT_STREQ(it->description.c_str(), "The default skin of the program (compiled)");
    EXPECT_NE(it->image, nullptr);
}

TEST_F(ElegirSkin, ChoosingASkinLoadsItAndStoresItsName) {
    Config_EscribeString("Windows", "UISkin_Name", "default");
    Abre();
    ASSERT_EQ(skin_->skinNames.size(), 1u);
    // Setting the index sends no notice here; the command below is what makes the page load the
    // skin.
    Lista()->selectedIndex = 0;
    TPDAUIEngineCommand c(Lista(), "listBoxElementSelected");
    skin_->OnCommand(c);
    EXPECT_STREQ(h_->Engine().skinSettings.name.c_str(), "default.cskin");
    EXPECT_TRUE(h_->Engine().skinSettings.compiledSkin);
    EXPECT_STREQ(Config_LeeString("Windows", "UISkin_Name", "").c_str(), "default.cskin");
}

// A listed skin that no longer loads (gone, or repacked at another version) is reported with the
// loader's text; the skin in use and the setting stay, and no default skin stands in.
TEST_F(ElegirSkin, ASkinThatFailsToLoadKeepsTheSkinInUseAndTheSetting) {
    const struct {
        const char* caso;
        bool borra;
        const char* error;
    } casos[] = {{"gone", true, "unable to open"}, {"another version", false, "Invalid Skin version"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // Packed in every round because each case ends by removing the file. It must exist before
        // Abre, which makes the listing.
        Empaqueta("other.cskin", Skin(440, ""));
        Config_EscribeString("Windows", "UISkin_Name", "default");
        Abre();
        ASSERT_EQ(skin_->skinNames.size(), 2u);
        auto elige = [&](const char* nombre) {
            for (size_t i = 0; i < skin_->skinNames.size(); ++i)
                if (skin_->skinNames[i] == nombre) Lista()->selectedIndex = static_cast<int>(i);
            TPDAUIEngineCommand c(Lista(), "listBoxElementSelected");
            skin_->OnCommand(c);
        };
        // Moving first to the compiled form makes the outcome clear: if the failed load fell back
        // to the folder skin, the name would be "default" and not "default.cskin".
        elige("default.cskin");
        ASSERT_STREQ(h_->Engine().skinSettings.name.c_str(), "default.cskin");
        if (k.borra) {
            std::filesystem::remove(skins_ + "/other.cskin");
        } else {
            // Packed again in place: the container opened for the listing is not read again.
            Empaqueta("other.cskin", Skin(439, ""));
        }
        // Earlier messages are counted first, so that the failed load must add exactly one.
        const size_t antes = h_->Mensajes().size();
        elige("other.cskin");
        EXPECT_STREQ(h_->Engine().skinSettings.name.c_str(), "default.cskin");
        EXPECT_TRUE(h_->Engine().skinSettings.compiledSkin);
        EXPECT_STREQ(Config_LeeString("Windows", "UISkin_Name", "").c_str(), "default.cskin");
        const std::vector<std::string> m = h_->Mensajes();
        ASSERT_EQ(m.size(), antes + 1);
        EXPECT_NE(m.back().find(k.error), std::string::npos) << m.back();
        std::filesystem::remove(skins_ + "/other.cskin");
    }
}

// The shipped compiled skin and a second one, the first ticked as the skin in use.
TEST_F(ElegirSkin, TheSkinChooserEqualsItsGoldensBothWays) {
    Empaqueta("night.cskin", Skin(440, ""));
    Config_EscribeString("Windows", "UISkin_Name", "default");
    for (const auto& [w, alto] : {std::pair{480, 640}, std::pair{800, 480}}) {
        Abre(w, alto);
        ASSERT_EQ(skin_->skinNames.size(), 2u);
        h_->Pump();
        int fw = 0, fh = 0;
        const auto f = h_->Frame(&fw, &fh);
        ASSERT_EQ(fw, w);
        Compara_Con_Golden(f, fw, fh, "pageMenuSkinManager_" + std::to_string(w) + "x" + std::to_string(alto) + ".png");
    }
}

TEST_F(ElegirSkin, WithoutCompiledSkinsCancelHasTheFocus) {
    // Only the compiled skin goes. The folder "default" stays, and Muestra loads the engine's skin
    // from it, so the page can still be shown with an empty list.
    std::filesystem::remove(skins_ + "/default.cskin");
    Abre();
    EXPECT_TRUE(skin_->skinNames.empty());
    EXPECT_EQ(skin_->focused, skin_->FindElementByName("btnCancel", false));
}

TEST(NombreImagenSkin, PreviewNamesStayInsideTheSkin) {
    // Two dots are refused only as a whole path part: "a..b" passes while "a/../../x" does not.
    // Both kinds of slash count as separators, and a leading slash, a drive letter or an empty
    // name is refused too.
    const struct {
        const char* nombre;
        bool valido;
    } casos[] = {{"preview", true},
                 {"img/preview.png", true},
                 {"a..b", true},
                 {"..", false},
                 {"../x", false},
                 {"a/../../x", false},
                 {"a\\..\\x", false},
                 {"/etc/x", false},
                 {"\\windows\\x", false},
                 {"c:x", false},
                 {"", false}};
    for (const auto& c : casos)
        EXPECT_EQ(TPageMenuSkinManager::Nombre_Imagen_Valido(DString(c.nombre)), c.valido) << c.nombre;
}

}  // namespace
