/*
 * Runs a list of start-up steps as commands the page sends to itself. The constructor splits the
 * list, the first "load" asks for "nextStep", and OnCommand moves the index and hands the step to
 * Paso. A step either asks for the next one at once or opens a page and waits; that page's end
 * command then comes back here and asks for the next. Both ways share the index and the list,
 * which steps may change. Termina saves the list and closes the page.
 */
#include "app/pages/page_initial_steps.h"

#include <cstring>
#include <string>

#include "app/dialogs/page_message_box.h"
#include "app/pages/page_help_about.h"
#include "app/shell/zelnor_app.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "elements/geocode/geocode.h"
#include "platform/files.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kComandaFiltro = 561;
constexpr int kComandaNavega = 2480;

// Case counts, and the rest is written only on a match: "gotoStep:stepNavigateTo:previous" with
// "gotoStep:" leaves "stepNavigateTo:previous".
bool Empieza(const DString& t, const char* prefijo, DString* resto = nullptr) {
    const size_t n = std::char_traits<char>::length(prefijo);
    if (t.strlen() < static_cast<int>(n) || std::char_traits<char>::compare(t.c_str(), prefijo, n) != 0) return false;
    if (resto) *resto = DString(t.c_str() + n);
    return true;
}

// The name part of a step ("stepNavigateTo" of "stepNavigateTo:previous").
DString Nombre_Paso(const DString& paso) {
    const int dos = paso.strchr(':');
    return dos < 0 ? paso : paso.Mid(0, dos);
}

}  // namespace

TPageInitialSteps::TPageInitialSteps(TZelnorApp& app, const DString& pasos) : app_(app) {
    name = "pageInitialSteps";
    const char* p = pasos.c_str();
    // Empty parts are kept: "a,,b" gives three steps and an empty text gives one. No command
    // matches an empty step, so the loop in OnCommand passes over it.
    for (;;) {
        const char* coma = std::strchr(p, ',');
        pasos_.push_back(DString(coma ? std::string(p, coma).c_str() : p));
        if (!coma) break;
        p = coma + 1;
    }
    // Records whether the list holds the question about going on with a navigation.
    Config_EscribeBool("TiempoReal", "AskReRoutingAtStart", pasos.strstr("stepShowContinueOrNewNavigation") >= 0);
}

TPageInitialSteps::~TPageInitialSteps() = default;

void TPageInitialSteps::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                             TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageInitialSteps");
    name = "pageInitialSteps";
    titulo_ = FindElementByName("lblTitle", true);
}

// "Go on to %s?" with "Home" gives "Go on to Home?". A template without the mark is returned as it
// is, without the name.
DString TPageInitialSteps::Pregunta(const DString& plantilla, const DString& nombre) {
    const int i = plantilla.strstr("%s");
    if (i < 0) return plantilla;
    DString t = plantilla.Mid(0, i);
    t << nombre << (plantilla.c_str() + i + 2);
    return t;
}

DString TPageInitialSteps::Nombre_Destino(const DString& navegacion) {
    DString t = navegacion;
    // The marks go before the cut, or the cut would stop at the mark's own ">".
    // "N>C:/maps/home.kml>3" becomes "C:/maps/home.kml>3", then "C:/maps/home.kml", and the result
    // is "home.kml".
    for (const char* marca : {"N>", "W>", "T>", "R>"}) t.Sustituye(marca, "", false);
    const int corte = t.strchr('>');
    if (corte >= 0) t = t.Mid(0, corte);
    TStringNomFitx f(t.c_str());
    return DString(f.nom_fitx_ext());
}

// Runs the command directly, not through a queue: the step has done its work, or opened its page,
// when this returns.
void TPageInitialSteps::Envia(const char* comando) {
    TPDAUIEngineCommand c(this, comando);
    OnCommand(c);
}
void TPageInitialSteps::Envia(const DString& comando) {
    Envia(comando.c_str());
}

void TPageInitialSteps::Termina() {
    DString lista;
    // Joins the steps with the comma the constructor splits at, so the saved text reads back as
    // the same list.
    for (size_t i = 0; i < pasos_.size(); ++i) {
        if (i) lista << ",";
        lista << pasos_[i];
    }
    Config_EscribeString("Windows", "UIPageInitialSteps", lista.c_str());
    Close(1);
}

void TPageInitialSteps::OnCommand(TPDAUIEngineCommand& c) {
    // A closing page's return command carries its result in the handled flag.
    const bool resultado = c.handled;
    c.handled = true;
    const DString& t = c.command;
    DString arg;
    const int n = static_cast<int>(pasos_.size());
    if (t == "load") {
        visible = false;
        // Only the first load starts the sequence; a later one finds the index already moved.
        if (indice_ == -1) Envia("nextStep");
    } else if (t == "nextStep") {
        // A step that moves on at once asks for the next one from inside this loop: the request is
        // noted and the loop goes on, so a long list of skipped steps never deepens the stack.
        if (en_pasos_) {
            otro_paso_ = true;
            return;
        }
        en_pasos_ = true;
        // Steps that move on at once visit each step once at most: more turns than steps is a list
        // whose jumps go round (a damaged setting), and the sequence ends rather than hangs.
        for (int vueltas = 0;; ++vueltas) {
            // Cleared on each turn, so that only a request made by this step counts.
            otro_paso_ = false;
            // With 3 steps that don't wait, turns 0 to 2 run them and turn 3 finds the end of the
            // list. Only jumps back can lead to turn 4.
            if (vueltas > n) {
                app_.Engine().Log("initial steps: the steps go round; the sequence ends");
                Termina();
                break;
            }
            if (++indice_ >= n) {
                Termina();
                break;
            }
            TPDAUIEngineCommand paso(this, pasos_[indice_].c_str());
            OnCommand(paso);
            // A step that was handled and asked for nothing has opened a page: the loop stops
            // until its end command arrives. An unknown step is not handled, and the loop goes on
            // to the next.
            if (paso.handled && !otro_paso_) break;
        }
        // Must be cleared before a page answers, as its "nextStep" has to start a new loop and not
        // just leave a note.
        en_pasos_ = false;
    } else if (t == "previousStep") {
        if (--indice_ < 0) indice_ = 0;
        if (indice_ >= n) {
            Termina();
            return;
        }
        // The first step going back runs itself again for ever (a damaged setting): it moves on.
        if (indice_ == 0 && pasos_[0] == "previousStep") {
            app_.Engine().Log("initial steps: the first step goes back; next step");
            Envia("nextStep");
            return;
        }
        TPDAUIEngineCommand paso(this, pasos_[indice_].c_str());
        OnCommand(paso);
        if (!paso.handled) {
            // An index past the end of the list: the "nextStep" that follows ends the sequence.
            indice_ = 1000;
            Envia("nextStep");
        }
    } else if (Empieza(t, "gotoStep:", &arg)) {
        // Only the names are compared, so an argument that differs still finds the step. The first
        // match counts.
        const DString buscado = Nombre_Paso(arg);
        for (int i = 0; i < n; ++i)
            if (Nombre_Paso(pasos_[i]) == buscado) {
                // The sequence goes on after the step found, but what runs is the text asked for,
                // with its own argument.
                indice_ = i;
                Envia(arg);
                return;
            }
        // No step of that name: the sequence goes on rather than stalling.
        app_.Engine().Log(("initial steps: no step " + std::string(arg.c_str()) + "; next step").c_str());
        Envia("nextStep");
    } else if (!Paso(c, resultado)) {
        c.handled = false;
    }
}

// The step commands and their ends; false for a text that is none of them.
bool TPageInitialSteps::Paso(TPDAUIEngineCommand& c, bool resultado) {
    const DString& t = c.command;
    DString arg;
    TAppEngine& motor = app_.Engine();
    if (Empieza(t, "stepShowVideo:", &arg)) {
        // The empty entry stands for the code NomCurtIdioma2 gives, and "en" is the fallback. If
        // that code is "es", "intro_{languageCode}.mp4" tries "intro_es.mp4" and then
        // "intro_en.mp4". Only the first file that exists is opened, and the sequence doesn't wait
        // for it.
        for (const char* idioma : {"", "en"}) {
            DString f = arg;
            const DString corto = *idioma ? DString(idioma) : motor.NomCurtIdioma2();
            f.Sustituye("{languageCode}", corto.c_str(), false);
            if (plat::Existe(f.c_str())) {
                motor.ShellOpen(f.c_str());
                break;
            }
        }
        Envia("nextStep");
    } else if (t == "stepShowSplash") {
        if (engine) {
            auto* p = new TPageHelpAbout(app_);
            p->endCommand.command = "stepShowSplashEnd";
            // As the sender, this page gets the end command when the about page closes.
            p->endCommand.sender = this;
            engine->ShowPage(p, nullptr);
        }
    } else if (t == "stepShowSplashEnd" || t == "stepShowSelectCategoriesFilterEnd") {
        Envia("nextStep");
    } else if (Empieza(t, "stepShowPageIdiomaEnd:", &arg)) {
        // "first" asks once: the step becomes "never" in the list, and Termina saves it for the
        // next start.
        if (arg == "first" && indice_ >= 0 && indice_ < static_cast<int>(pasos_.size()))
            pasos_[indice_] = "stepShowPageIdioma:never";
        Config_EscribeInt("Tracks", "Filtro_Categoria_Idioma", Config_LeeInt("General", "num_idioma", -1));
        Envia("nextStep");
    } else if (Empieza(t, "stepShowPageIdioma:", &arg)) {
        TPDAUIEngineElementPage* p = arg == "never" || !engine ? nullptr : app_.Factory().ChooseLanguage(app_);
        if (!p) {
            Envia("nextStep");
        } else {
            // The argument travels with the end command, which needs it to tell "first" from the
            // others.
            p->endCommand.command = "stepShowPageIdiomaEnd:";
            p->endCommand.command << arg;
            p->endCommand.sender = this;
            engine->ShowPage(p, nullptr);
        }
    } else if (t == "stepShowContinueOrNewNavigationEnd") {
        if (resultado) {
            // Yes jumps to the navigation and leaves out the steps in between.
            Envia("gotoStep:stepNavigateTo:previous");
        } else {
            // With the stored navigation emptied, a later "stepNavigateTo:previous" finds no
            // destination and moves on, and the question isn't asked again for it.
            Config_EscribeString("TiempoReal", "IsRoutingNow", "");
            Envia("nextStep");
        }
    } else if (t == "stepShowContinueOrNewNavigation") {
        const DString ahora = Config_LeeString("TiempoReal", "IsRoutingNow", "");
        if (ahora.IsEmpty()) {
            Envia("nextStep");
            return true;
        }
        DString nombre;
        if (ahora == "#HISTORIC") {
            TGeoCode g;
            if (motor.Geocode(g, 4)) g.A_StrCurt(nombre);
        } else {
            nombre = Nombre_Destino(ahora);
        }
        TPedidoMessageBox p;
        p.texto = Pregunta(engine ? engine->TranslateText(DString("{R197}")) : DString("{R197}"), nombre);
        p.codigo_botones = Tipo_Caja_De_Estilo(0x1001);
        // The box doesn't hold up this call; the answer comes later as the return command, with
        // its result in the handled flag.
        p.sincrono = false;
        p.comando_retorno = "stepShowContinueOrNewNavigationEnd";
        TPDAUIEngineElementPage* caja = engine ? app_.Factory().MessageBox(app_, p) : nullptr;
        if (caja) {
            caja->endCommand.sender = this;
            engine->ShowPage(caja, nullptr);
        } else {
            // Without a box nothing is answered, and the stored navigation stays for a later step
            // to take up.
            Envia("nextStep");
        }
    } else if (t == "stepShowSelectCategoriesFilter") {
        TPDAUIEngineCommand fin(this, "stepShowSelectCategoriesFilterEnd");
        app_.ExecuteUICommand(kComandaFiltro, &fin, -1, DString("catfilters"));
        // Run at once: its answer comes back here now.
        OnCommand(fin);
    } else if (Empieza(t, "stepNavigateTo:", &arg)) {
        // Any argument other than "previous" takes the default navigation.
        const DString destino = arg == "previous" ? Config_LeeString("TiempoReal", "IsRoutingNow", "")
                                                  : Config_LeeString("TiempoReal", "Default_Navigation", "");
        if (destino.IsEmpty()) {
            Envia("nextStep");
        } else {
            TPDAUIEngineCommand fin(this, "stepNavigateToEnd");
            app_.ExecuteUICommand(kComandaNavega, &fin, -1, destino);
            OnCommand(fin);
        }
    } else if (t == "stepNavigateToEnd") {
        // No data tree page exists to leave without a choice: the sequence goes on.
        Envia("nextStep");
    } else {
        // OnCommand turns this into an unhandled command, which makes the loop skip the step.
        return false;
    }
    return true;
}
