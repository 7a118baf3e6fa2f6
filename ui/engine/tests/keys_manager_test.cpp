// The keys manager on the headless harness: key definitions read and written, every gesture kind
// fired on the test clock through posted WM_KEYDOWN and WM_KEYUP messages, the remapping, the screen
// lock and the delivery of keys to the focused element.
#include "ui/engine/keys/keys_manager.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "platform/window/mensajes.h"
#include "ui/engine/tests/ui_paginas.h"
#include "ui/engine/tests/ui_prueba.h"

using namespace plat;

namespace {

// A page that records the commands it is given and takes them or not.
class TPaginaTeclas : public TPDAUIEngineElementPage {
  public:
    void OnCommand(TPDAUIEngineCommand& c) override {
        if (c.command.strncmp("QuorvEngCommand:", 16) != 0 && !(c.command == "toma") &&
            c.command.strncmp("k", 1) != 0)
            return;  // the engine's own ("load" ...)
        comandos.push_back(std::string(c.command.c_str()) + "@" + std::to_string(c.elapsed));
        c.taken = toma;
    }
    std::vector<std::string> comandos;
    bool toma = true;
};

// An element that records its key events as "d<key>", "c<char>", "u<key>".
class TElementoTeclas : public TElementoPrueba {
  public:
    bool OnKeyDown(int key, bool& handled, bool& swallow) override {
        visto.push_back("d" + std::to_string(key));
        handled = manejar;
        swallow = tragar;
        return manejar;
    }
    bool OnChar(int c, bool& handled, bool& swallow, int) override {
        visto.push_back("c" + std::to_string(c));
        handled = manejar;
        swallow = false;
        return manejar;
    }
    bool OnKeyUp(int key, bool& handled, unsigned ms) override {
        visto.push_back("u" + std::to_string(key));
        handled = manejar;
        ms_arriba = ms;
        return manejar;
    }
    std::vector<std::string> visto;
    bool manejar = false;
    bool tragar = false;
    unsigned ms_arriba = 0;
};

class UiTeclas : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPDAUIEngineSkinSettings();
        h = std::make_unique<UiHarness>();
        pagina.name = "main";
        E().ShowPage(&pagina, nullptr);
        elemento.Load(&E(), &pagina, &pagina, nullptr);
        pagina.focused = &elemento;
        h->Pump();
        // A firing at elapsed time 0 would read as none.
        h->Advance(100);
        pagina.comandos.clear();
    }
    void TearDown() override { h.reset(); }
    TPDAUIEngineWinCE& E() { return h->Engine(); }
    TPDAUIEngineKeysManager& K() { return E().keysManager; }
    void Abajo(int vk) {
        h->Window().Post(WM_KEYDOWN, vk, 0);
        h->Pump();
    }
    void Arriba(int vk) {
        h->Window().Post(WM_KEYUP, vk, 0);
        h->Pump();
    }
    void Define(int key, int when, const char* comando, int key2 = 0, bool corta = false) {
        auto* d = new TKeyDefinition;
        d->key = key;
        d->key2 = key2;
        d->when = when;
        d->onlyInPages = "*";
        d->command = comando;
        d->break_ = corta;
        K().definitions.Inserta(d);
    }
    std::vector<std::string> Nombres() {
        std::vector<std::string> v;
        for (const auto& c : pagina.comandos) v.push_back(c.substr(0, c.find('@')));
        return v;
    }
    static std::string Temporal(const char* nombre) {
        const auto d = std::filesystem::temp_directory_path() / ("quorv_teclas_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return (d / nombre).string();
    }
    static void Xmllint(const std::string& f) {
        const std::string cmd = "xmllint --noout '" + f + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << f;
    }
    static void Iguales(TPDAUIEngineKeysManager& a, TPDAUIEngineKeysManager& b) {
        ASSERT_EQ(a.replaces.Num_Elem(), b.replaces.Num_Elem());
        for (int i = 0; i < a.replaces.Num_Elem(); ++i) {
            EXPECT_EQ(a.replaces[i].from, b.replaces[i].from);
            EXPECT_EQ(a.replaces[i].to, b.replaces[i].to);
            EXPECT_STREQ(a.replaces[i].comments.c_str(), b.replaces[i].comments.c_str());
        }
        ASSERT_EQ(a.definitions.Num_Elem(), b.definitions.Num_Elem());
        for (int i = 0; i < a.definitions.Num_Elem(); ++i) {
            const TKeyDefinition &x = a.definitions[i], &y = b.definitions[i];
            EXPECT_EQ(x.key, y.key);
            EXPECT_EQ(x.key2, y.key2);
            EXPECT_EQ(x.when, y.when);
            EXPECT_EQ(x.break_, y.break_);
            EXPECT_EQ(x.editable, y.editable);
            for (auto campo :
                 {&TKeyDefinition::onlyInPages, &TKeyDefinition::command, &TKeyDefinition::commandAux,
                  &TKeyDefinition::comments, &TKeyDefinition::title})
                EXPECT_STREQ((x.*campo).c_str(), (y.*campo).c_str()) << i;
        }
    }

    std::unique_ptr<UiHarness> h;
    TPaginaTeclas pagina;
    TElementoTeclas elemento;
};

std::string Contenido(const std::string& f) {
    std::ifstream i(f, std::ios::binary);
    std::stringstream s;
    s << i.rdbuf();
    return s.str();
}

TEST_F(UiTeclas, DefinitionsLoadSaveAndLoadBackEqual) {
    ASSERT_TRUE(K().Load((std::string(QUORV_TEST_DATA) + "/keys/teclas.cxml").c_str()));
    ASSERT_EQ(K().replaces.Num_Elem(), 2);
    EXPECT_EQ(K().replaces[0].from, 193);
    EXPECT_EQ(K().replaces[0].to, 13);
    EXPECT_STREQ(K().replaces[0].comments.c_str(), "action key");
    EXPECT_EQ(K().replaces[1].to, 0);
    ASSERT_EQ(K().definitions.Num_Elem(), 4);
    const TKeyDefinition& d = K().definitions[0];
    EXPECT_EQ(d.when, kKeyLongPressed);
    EXPECT_STREQ(d.onlyInPages.c_str(), "main,");
    EXPECT_STREQ(d.commandAux.c_str(), "aux");
    EXPECT_STREQ(d.title.c_str(), "{H28}");
    EXPECT_TRUE(d.break_);
    EXPECT_TRUE(d.editable);
    EXPECT_EQ(K().definitions[1].key2, 39);
    EXPECT_STREQ(K().definitions[1].onlyInPages.c_str(), "main,map,");
    // "Press" and unknown words are "unpress"; no list is every page.
    EXPECT_EQ(K().definitions[2].when, kKeyUnpress);
    EXPECT_STREQ(K().definitions[2].onlyInPages.c_str(), "*");
    EXPECT_EQ(K().definitions[3].when, kKeyUnpress);

    // Texts a user edits may hold any character the file format escapes.
    K().definitions[3].comments = "zoom & pan <fast>";
    const std::string f = Temporal("ZlKeys.cxml");
    ASSERT_TRUE(K().Save(f.c_str()));
    Xmllint(f);
    TPDAUIEngineKeysManager otro(&E());
    ASSERT_TRUE(otro.Load(f.c_str()));
    Iguales(K(), otro);
    // Load and save no longer grow the page lists.
    const std::string g = Temporal("ZlKeys2.cxml");
    ASSERT_TRUE(otro.Save(g.c_str()));
    EXPECT_EQ(Contenido(f), Contenido(g));
    EXPECT_NE(Contenido(f).find(
                  "<keyDefinition key=\"13\" key2=\"0\" when=\"longpressed\" onlyInPages=\"main,\" "
                  "break=\"true\" command=\"QuorvEngCommand:150\" comments=\"hold\" editable=\"true\" "
                  "title=\"{H28}\" commandAux=\"aux\"/>"),
              std::string::npos)
        << Contenido(f);

    // A file that cannot be opened leaves the lists; one that does not parse empties them.
    EXPECT_FALSE(otro.Load(Temporal("missing.cxml").c_str()));
    EXPECT_EQ(otro.definitions.Num_Elem(), 4);
    EXPECT_FALSE(otro.Save("/nonexistent-folder/ZlKeys.cxml"));
    std::ofstream(Temporal("roto.cxml")) << "not xml at all";
    EXPECT_TRUE(otro.Load(Temporal("roto.cxml").c_str()));
    EXPECT_EQ(otro.definitions.Num_Elem(), 0);
    EXPECT_EQ(otro.replaces.Num_Elem(), 0);
    std::filesystem::remove_all(std::filesystem::path(f).parent_path());
}

// The shipped keys, pressed as a person presses them: each raises its command on every page, a key
// that zooms or changes the volume again while held, any other exactly once a press (a lock key
// that fired twice would lock and unlock at once), a Ctrl combination only with Ctrl down.
TEST_F(UiTeclas, TheShippedDefaultsFireTheirCommandsOncePerPressButTheZoomAndTheVolume) {
    const std::string f = std::string(QUORV_DIST) + "/ZlKeys_D.cxml";
    Xmllint(f);
    ASSERT_TRUE(K().Load(f.c_str()));
    constexpr int kCtrl = 17;
    struct Caso {
        int vk, con;  // the key, and the key held first (0: none)
        const char* comando;
        bool repite;
    };
    const Caso casos[] = {
        {107, 0, "QuorvEngCommand:101", true},   {187, 0, "QuorvEngCommand:101", true},
        {109, 0, "QuorvEngCommand:102", true},   {189, 0, "QuorvEngCommand:102", true},
        {119, 0, "QuorvEngCommand:2434", true},  {118, 0, "QuorvEngCommand:2435", true},
        {112, 0, "QuorvEngCommand:1505", false}, {113, 0, "QuorvEngCommand:551", false},
        {114, 0, "QuorvEngCommand:549", false},  {115, 0, "QuorvEngCommand:12", false},
        {121, 0, "QuorvEngCommand:506", false},
        {116, 0, "QuorvEngCommand:2462", false}, {117, 0, "QuorvEngCommand:600", false},
        {120, 0, "QuorvEngCommand:232", false},  {70, kCtrl, "QuorvEngCommand:272", false},
        {68, kCtrl, "QuorvEngCommand:3001", false}, {72, kCtrl, "QuorvEngCommand:271", false},
        {77, kCtrl, "QuorvEngCommand:2420", false}, {79, kCtrl, "QuorvEngCommand:402", false},
        {83, kCtrl, "QuorvEngCommand:502", false},  {81, kCtrl, "QuorvEngCommand:506", false},
    };
    ASSERT_EQ(K().definitions.Num_Elem(), static_cast<int>(std::size(casos))) << "a key without its row here";
    for (int i = 0; i < K().definitions.Num_Elem(); ++i) {
        const auto& d = K().definitions[i];
        EXPECT_TRUE(d.editable) << d.key;
        EXPECT_STREQ(d.onlyInPages.c_str(), "*") << d.key;
        EXPECT_FALSE(d.title.IsEmpty()) << d.key;
    }
    for (const Caso& c : casos) {
        pagina.comandos.clear();
        if (c.con) Abajo(c.con);
        Abajo(c.vk);
        h->Advance(200);
        Arriba(c.vk);
        if (c.con) Arriba(c.con);
        h->Advance(100);
        if (c.repite) ASSERT_GE(pagina.comandos.size(), 3u) << c.vk;
        else ASSERT_EQ(pagina.comandos.size(), 1u) << c.vk;
        for (const auto& n : Nombres()) EXPECT_EQ(n, c.comando) << c.vk;
        // The letter alone, as typed into a text, raises nothing.
        if (c.con) {
            pagina.comandos.clear();
            Abajo(c.vk);
            Arriba(c.vk);
            h->Advance(100);
            EXPECT_TRUE(pagina.comandos.empty()) << c.vk;
        }
    }
}

TEST_F(UiTeclas, GesturesOnTheClock) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<int, const char*>> definiciones;  // when, command (keys 65, 66)
        std::vector<int> pasos;                                 // >0: key down, <0: key up, 1000+ms: advance
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        {"short at 650 ms", {{kKeyShortPressed, "kS"}, {kKeyLongPressed, "kL"}}, {65, 1650, -65}, {"kS"}},
        {"long before release", {{kKeyShortPressed, "kS"}, {kKeyLongPressed, "kL"}}, {65, 1700, -65}, {"kL"}},
        {"press once, unpress once", {{kKeyPress, "kP"}, {kKeyUnpress, "kU"}}, {65, 1300, -65}, {"kP", "kU"}},
        {"two keys A then B", {}, {65, 1100, 66, -66, -65}, {"k2"}},
        {"two keys B then A", {}, {66, 1100, 65, -65, -66}, {"k2"}},
        {"two keys after another firing", {{kKeyPress, "kP"}}, {65, 66, -66, -65}, {"kP"}},
        {"break stops the evaluation", {}, {67, -67}, {"kB"}},
    };
    for (const Caso& c : casos) {
        K().definitions.Vacia(true);
        for (const auto& d : c.definiciones) Define(65, d.first, d.second);
        Define(65, kKeyTwoKeysPress, "k2", 66);
        Define(67, kKeyPress, "kB", 0, true);
        Define(67, kKeyPress, "kX");
        pagina.comandos.clear();
        for (int p : c.pasos) {
            if (p >= 1000)
                h->Advance(static_cast<unsigned>(p - 1000));
            else if (p > 0)
                Abajo(p);
            else
                Arriba(-p);
        }
        EXPECT_EQ(Nombres(), c.esperado) << c.nombre;
        EXPECT_EQ(K().pressed.Num_Elem(), 0) << c.nombre;
    }
}

TEST_F(UiTeclas, ARepeatingDefinitionFiresWhileHeldAndHidesTheLongOne) {
    Define(65, kKeyPressed, "kR");
    Define(65, kKeyLongPressed, "kL");
    Abajo(65);
    h->Advance(1000);
    Arriba(65);
    ASSERT_GE(pagina.comandos.size(), 10u);
    // The first firing carries 0, each later one the milliseconds since the one before; the last is
    // the key up's.
    unsigned suma = 0;
    for (size_t i = 0; i < pagina.comandos.size(); ++i) {
        const std::string& c = pagina.comandos[i];
        ASSERT_EQ(c.substr(0, 3), "kR@") << c;
        const int ms = std::stoi(c.substr(3));
        if (i == 0)
            EXPECT_EQ(ms, 0);
        else
            EXPECT_GT(ms, 0) << c;
        suma += static_cast<unsigned>(ms);
    }
    EXPECT_EQ(suma, 1000u);
    // The elements saw nothing of a key a definition took.
    EXPECT_TRUE(elemento.visto.empty());
}

TEST_F(UiTeclas, PageListsMatchByNameAndComma) {
    Define(65, kKeyPress, "kP");
    K().definitions[0].onlyInPages = "main,";
    // The page's name and a comma anywhere in the list: a name that ends a listed one matches too.
    const std::pair<const char*, bool> casos[] = {
        {"main", true}, {"ain", true}, {"domain", false}, {"mainx", false}, {"mai", false}};
    for (const auto& [nombre, dispara] : casos) {
        pagina.name = nombre;
        pagina.comandos.clear();
        Abajo(65);
        Arriba(65);
        EXPECT_EQ(pagina.comandos.size(), dispara ? 1u : 0u) << nombre;
    }
}

TEST_F(UiTeclas, RemappingAndRotation) {
    Define(37, kKeyPress, "kLeft");
    Define(39, kKeyPress, "kRight");
    E().skinSettings.rotation = 90;
    Abajo(40);
    Arriba(40);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"kLeft"});
    // A replacement applies before the rotation: 40 -> 38 -> 39.
    auto* r = new TKeyReplace;
    r->from = 40;
    r->to = 38;
    K().replaces.Inserta(r);
    pagina.comandos.clear();
    Abajo(40);
    Arriba(40);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"kRight"});
    // Keys without a definition reach the focused element translated; the caller's code changes.
    const int codigos[][2] = {{0, 37}, {90, 38}, {180, 39}, {270, 40}};
    K().replaces.Vacia(true);
    for (const auto& c : codigos) {
        E().skinSettings.rotation = c[0];
        int k = 37;
        K().TranslateKey(&k);
        EXPECT_EQ(k, c[1]) << c[0];
        k = 65;
        K().TranslateKey(&k);
        EXPECT_EQ(k, 65);
    }
    E().skinSettings.rotation = 180;
    Abajo(38);
    Arriba(38);
    EXPECT_EQ(elemento.visto, (std::vector<std::string>{"d40", "u40"}));
}

TEST_F(UiTeclas, TheScreenLock) {
    static int bloqueos = 0;
    bloqueos = 0;
    E().callbacks.lockedScreenCommand = [](void*) { ++bloqueos; };
    Define(65, kKeyPress, "QuorvEngCommand:548");
    Define(66, kKeyPress, "QuorvEngCommand:101");
    Define(66, kKeyPress, "QuorvEngCommand:548");
    E().inputLocked = 1;
    Abajo(65);
    Arriba(65);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"QuorvEngCommand:548"});
    EXPECT_EQ(bloqueos, 0);
    // Any other command calls the lock's callback and ends the evaluation there.
    pagina.comandos.clear();
    Abajo(66);
    Arriba(66);
    EXPECT_TRUE(pagina.comandos.empty());
    EXPECT_EQ(bloqueos, 1);
    Abajo(70);
    h->Window().Post(WM_CHAR, 70, 0);
    h->Pump();
    Arriba(70);
    EXPECT_TRUE(elemento.visto.empty());
}

TEST_F(UiTeclas, KeysTheDefinitionsLeaveGoToTheFocusedElement) {
    // A key up without a recorded press is given its key down first.
    Arriba(65);
    EXPECT_EQ(elemento.visto, (std::vector<std::string>{"d65", "u65"}));
    // Auto-repeats reach the element without a second record; characters of the press follow the
    // key-down target; the release carries the time the key was down.
    elemento.visto.clear();
    elemento.manejar = true;
    Abajo(65);
    EXPECT_EQ(pagina.keyDownTarget, &elemento);
    h->Advance(120);
    Abajo(65);
    EXPECT_EQ(K().pressed.Num_Elem(), 1);
    h->Window().Post(WM_CHAR, 65, 0);
    h->Pump();
    Arriba(65);
    EXPECT_EQ(elemento.visto, (std::vector<std::string>{"d65", "d65", "c65", "u65"}));
    EXPECT_EQ(elemento.ms_arriba, 120u);
    EXPECT_EQ(pagina.keyDownTarget, nullptr);
    EXPECT_EQ(pagina.closeRefused, 0);
    // A swallowed press keeps its characters and release from the elements.
    elemento.visto.clear();
    elemento.tragar = true;
    Abajo(66);
    h->Window().Post(WM_CHAR, 66, 0);
    h->Pump();
    Arriba(66);
    EXPECT_EQ(elemento.visto, std::vector<std::string>{"d66"});
    // Modifiers and Alt never reach the wake-up callback, the definitions or the elements.
    static int despiertos = 0;
    E().callbacks.wakeUpClick = [](void*) {
        ++despiertos;
        return false;
    };
    Define(18, kKeyPress, "kAlt");
    elemento.visto.clear();
    Abajo(16);
    EXPECT_TRUE(K().shiftDown);
    Abajo(17);
    EXPECT_TRUE(K().controlDown);
    Abajo(18);
    Arriba(18);
    Arriba(17);
    Arriba(16);
    EXPECT_FALSE(K().shiftDown);
    EXPECT_FALSE(K().controlDown);
    EXPECT_EQ(despiertos, 0);
    EXPECT_TRUE(elemento.visto.empty());
    EXPECT_TRUE(pagina.comandos.empty());
    // A press that only wakes the device is consumed.
    E().callbacks.wakeUpClick = [](void*) { return true; };
    Abajo(67);
    EXPECT_TRUE(elemento.visto.empty());
    E().callbacks.wakeUpClick = nullptr;
}

TEST_F(UiTeclas, UntakenCommandsGoToTheHookAndF11TogglesTheWindowMode) {
    struct Visto {
        std::string comando, aux;
        int ms;
    };
    static std::vector<Visto> vistos;
    vistos.clear();
    E().callbacks.commandHook = [](void*, const DString& c, DString& aux, int ms, uint8_t&) {
        vistos.push_back({c.c_str(), aux.c_str(), ms});
    };
    Define(65, kKeyPress, "kP");
    K().definitions[0].commandAux = "extra";
    pagina.toma = false;
    Abajo(65);
    Arriba(65);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].comando, "kP");
    EXPECT_EQ(vistos[0].aux, "extra");
    pagina.toma = true;
    Abajo(65);
    Arriba(65);
    EXPECT_EQ(vistos.size(), 1u);

    E().SetWindowMode(3, false);
    for (int esperado : {1, 3, 1}) {
        Abajo(122);
        Arriba(122);
        EXPECT_EQ(E().windowMode, esperado);
    }
}

}  // namespace

namespace {

// A command hook that loads the definitions again, as a "reload keys" command does: the firing
// definition is gone by then, and its command, break flag and press must not be read from it.
TEST_F(UiTeclas, AHookThatReloadsTheDefinitionsEndsTheFiringCleanly) {
    const std::string f = Temporal("recarga.cxml");
    std::ofstream(f) << "<keysDefinitions>\n"
                        "    <keyDefinition key=\"65\" when=\"press\" command=\"kZ\" break=\"false\"/>\n"
                        "    <keyDefinition key=\"65\" when=\"press\" command=\"kW\"/>\n"
                        "</keysDefinitions>\n";
    static std::vector<std::string> vistos;
    static TPDAUIEngineKeysManager* gestor;
    static std::string fichero;
    vistos.clear();
    gestor = &K();
    fichero = f;
    E().callbacks.commandHook = [](void*, const DString& c, DString&, int, uint8_t&) {
        if (vistos.empty()) gestor->Load(fichero.c_str());
        vistos.push_back(c.c_str());
    };
    Define(65, kKeyPress, "kX", 0, true);
    Define(65, kKeyPress, "kY");
    pagina.toma = false;
    Abajo(65);
    // The first definition fired with its own command and stopped the walk with its break.
    EXPECT_EQ(vistos, std::vector<std::string>{"kX"});
    EXPECT_EQ(K().definitions.Num_Elem(), 2);
    EXPECT_STREQ(K().definitions[0].command.c_str(), "kZ");
    Arriba(65);
    // The press was swallowed: the element saw the key go down only through the definitions' walk.
    EXPECT_TRUE(std::find(elemento.visto.begin(), elemento.visto.end(), "u65") == elemento.visto.end());
    // The reloaded list fires on the next press.
    vistos.clear();
    vistos.push_back("-");
    Abajo(65);
    Arriba(65);
    EXPECT_EQ(vistos, (std::vector<std::string>{"-", "kZ", "kW"}));
    E().callbacks.commandHook = nullptr;
    std::filesystem::remove_all(std::filesystem::path(f).parent_path());
}

// A command that opens a modal page runs a nested loop, which may see the key go up: the record of
// the press is gone when the command returns, and the walk must not touch it.
TEST_F(UiTeclas, AKeyReleasedWhileItsCommandRunsLeavesNoPress) {
    static std::vector<std::string> vistos;
    static TPDAUIEngineKeysManager* gestor;
    vistos.clear();
    gestor = &K();
    E().callbacks.commandHook = [](void*, const DString& c, DString&, int, uint8_t&) {
        vistos.push_back(c.c_str());
        int k = 65;
        if (c == "kM") gestor->OnKeyUp(&k);
    };
    Define(65, kKeyPress, "kM");
    Define(65, kKeyUnpress, "kU");
    Define(65, kKeyPress, "kN");
    pagina.toma = false;
    Abajo(65);
    // The release inside the command fired the unpress definition; the later press definition
    // found no press left.
    EXPECT_EQ(vistos, (std::vector<std::string>{"kM", "kU"}));
    EXPECT_EQ(K().pressed.Num_Elem(), 0);
    EXPECT_FALSE(K().IsPressed(65));
    E().callbacks.commandHook = nullptr;
}

// The element's answer to a release may run a modal loop that sees the same release again and
// a new press: the outer walk must neither see its record twice nor free the new press's record.
TEST_F(UiTeclas, AReleaseAnsweredWithANestedLoopFreesOnlyItsOwnPress) {
    class TElementoAnidado : public TElementoTeclas {
      public:
        bool OnKeyUp(int key, bool& handled, unsigned ms) override {
            TElementoTeclas::OnKeyUp(key, handled, ms);
            if (gestor && key == 65) {
                TPDAUIEngineKeysManager* g = gestor;
                gestor = nullptr;
                int arriba = 65, abajo = 66;
                g->OnKeyUp(&arriba);
                g->OnKeyDown(&abajo);
            }
            return handled;
        }
        TPDAUIEngineKeysManager* gestor = nullptr;
    };
    TElementoAnidado anidado;
    anidado.Load(&E(), &pagina, &pagina, nullptr);
    pagina.focused = &anidado;
    anidado.gestor = &K();
    Abajo(65);
    Arriba(65);
    EXPECT_EQ(anidado.visto, (std::vector<std::string>{"d65", "u65", "d66"}));
    EXPECT_FALSE(K().IsPressed(65));
    EXPECT_TRUE(K().IsPressed(66));
    Arriba(66);
    EXPECT_EQ(K().pressed.Num_Elem(), 0);
    pagina.focused = &elemento;
}

}  // namespace
