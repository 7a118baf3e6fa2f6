// quorv ui tree|compile|shot: a layout of a skin loaded as a page loads it, laid out on a headless
// screen, and printed as its element tree, written as a compiled page or painted into a PNG file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "platform/files.h"
#include "tools/quorv/quorv.h"
#include "ui/elements/box/box.h"
#include "ui/elements/usercontrol/user_control.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "ui/harness/ui_harness.h"

namespace fs = std::filesystem;

namespace {

// An empty skin selects the default folder under the program's own, and an empty tema means that
// no --theme was given. resto keeps the positional words in order: the layout name, then the
// output path for the commands that take one.
struct TOpciones {
    std::string skin;
    int ancho = 480, alto = 640;
    float escala = 1.0f;
    bool apaisado = false, rtl = false;
    std::string tema;
    std::vector<std::string> resto;
};

// Returns 2 so that a caller can hand it straight back as the exit status; 1 is kept for failures
// after the command line has been accepted.
int Uso() {
    std::fprintf(stderr,
                 "use: quorv ui tree [--skin DIR] [--screen WxH] [--scale S] [--landscape] [--rtl] NAME\n"
                 "       quorv ui compile [options] NAME OUT\n"
                 "       quorv ui shot [options] [--theme NAME] NAME OUT.png\n");
    return 2;
}

// Starts at 1 because a[0] is the command word. A repeated option overwrites the earlier value. On
// false, o may be half filled, so the caller must drop it.
bool Lee_Opciones(const std::vector<std::string>& a, TOpciones& o) {
    for (size_t i = 1; i < a.size(); ++i) {
        const std::string& s = a[i];
        // An option that lacks its value skips its own branch and ends in the "--" test below, so
        // a trailing "--skin" is refused instead of being taken for a layout name.
        const bool con_valor = i + 1 < a.size();
        if (s == "--skin" && con_valor) {
            o.skin = a[++i];
        } else if (s == "--screen" && con_valor) {
            if (std::sscanf(a[++i].c_str(), "%dx%d", &o.ancho, &o.alto) != 2 || o.ancho <= 0 || o.alto <= 0 ||
                o.ancho > 8192 || o.alto > 8192)
                return false;
        } else if (s == "--scale" && con_valor) {
            char* fin = nullptr;
            o.escala = std::strtof(a[++i].c_str(), &fin);
            // The negated comparison also refuses NaN, which strtof accepts and a plain "<= 0"
            // test would let through. An empty value parses as 0 and is refused too.
            if (!fin || *fin || !(o.escala > 0.0f) || o.escala > 8.0f) return false;
        } else if (s == "--theme" && con_valor) {
            o.tema = a[++i];
        } else if (s == "--landscape") {
            o.apaisado = true;
        } else if (s == "--rtl") {
            o.rtl = true;
        } else if (s.rfind("--", 0) == 0) {
            return false;
        } else {
            o.resto.push_back(s);
        }
    }
    return true;
}

// Stands in as the UI's abort function during a run. It simply returns, so control comes back to
// the tool, which reports through Errores and undoes its registrations.
void Aborta_Sin_Salir(int) {}

// The messages of the page as the tool's errors; true when there were any.
bool Errores(UiHarness& h) {
    bool alguno = false;
    for (const std::string& m : h.Mensajes()) {
        // Drops everything through the first ": ", so "page: bad tag" is printed as "error: bad
        // tag". A message without that separator is printed whole.
        const size_t d = m.find(": ");
        std::fprintf(stderr, "error: %s\n", d == std::string::npos ? m.c_str() : m.c_str() + d + 2);
        alguno = true;
    }
    return alguno;
}

}  // namespace

int Familia_UI(const std::vector<std::string>& args) {
    if (args.empty()) return Uso();
    TOpciones o;
    if (!Lee_Opciones(args, o)) return Uso();
    const std::string& orden = args[0];
    const size_t necesarios = orden == "tree" ? 1 : 2;
    if ((orden != "tree" && orden != "compile" && orden != "shot") || o.resto.size() != necesarios) return Uso();
    // A theme is accepted for shot alone; with the other commands it is a usage error, not a
    // silently ignored option.
    if (orden != "shot" && !o.tema.empty()) return Uso();
    const fs::path skin =
        o.skin.empty() ? fs::path(plat::Carpeta_Programa()) / "symbols" / "skins" / "default" : fs::path(o.skin);
    const fs::path carpeta = fs::absolute(skin).lexically_normal();
    // A path that ends in a separator has an empty filename, so the name comes from its parent:
    // both "/a/skins/foo" and "/a/skins/foo/" give the name "foo" and the root "/a/skins".
    const std::string nombre_skin = carpeta.filename().empty() ? carpeta.parent_path().filename().string()
                                                               : carpeta.filename().string();
    const std::string raiz = (carpeta.filename().empty() ? carpeta.parent_path() : carpeta).parent_path().string();

    SetFuncionAbortaUI(&Aborta_Sin_Salir);
    // The engine is given a pointer to this local list, so the list has to stay alive until the
    // registration is cleared at the end.
    Vector<TNodoOmitido> omitidos(10, 10, true);
    PDAUIEngineRegistraOmitidos(&omitidos);
    int estado = 0;
    {
        // The inner block destroys the harness while the abort function and the list of skipped
        // nodes are still registered.
        UiHarness h(o.ancho, o.alto);
        std::string error;
        if (!h.CargaSkin(raiz, nombre_skin, o.tema, o.escala, o.apaisado, o.rtl, error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            estado = 1;
        } else {
            // No application classes here: every user control is the base class, which still
            // expands its layout.
            h.Engine().callbacks.createUserControl = &CreaControlUsuarioBase;
            TPaginaLayout* p = h.MuestraLayout(o.resto[0]);
            // The messages are checked before p is used: each branch that dereferences it runs
            // only when the page loaded without errors.
            if (Errores(h)) {
                estado = 1;
            } else if (orden == "tree") {
                for (const std::string& l : Arbol_Elementos(*p)) std::printf("%s\n", l.c_str());
                // Each omitted node prints its tag and its parent, with "-" when the parent is
                // empty, so the line keeps three words.
                for (int i = 0; i < omitidos.Num_Elem(); ++i)
                    std::printf("skipped %s %s\n", omitidos.Elem(i)->tag.c_str(),
                                omitidos.Elem(i)->padre.IsEmpty() ? "-" : omitidos.Elem(i)->padre.c_str());
            } else if (orden == "compile") {
                TFicheroKVXdatos w(ABRE_ESCRITURA | ABRE_BINARIO, 4096);
                p->WriteCompiled(w);
                int n = 0;
                // n receives the length of the compiled page. The returned buffer belongs to this
                // function, which frees it once it has been written.
                char* d = w.Cierra_Retornando_Ptr(n);
                std::ofstream f(o.resto[1], std::ios::binary);
                f.write(d, n);
                delete[] d;
                // One test covers both a file that did not open and a failed write, since writing
                // to an unopened stream also sets its error state.
                if (!f) {
                    std::fprintf(stderr, "error: cannot write %s\n", o.resto[1].c_str());
                    estado = 1;
                } else {
                    std::printf("compiled %s %d\n", o.resto[1].c_str(), n);
                }
            } else {
                int w = 0, alto = 0;
                // The size printed below is the one the frame reports, not the one asked for with
                // --screen.
                const auto px = h.Frame(&w, &alto);
                if (!Escribe_PNG_565(o.resto[1], px, w, alto)) {
                    std::fprintf(stderr, "error: cannot write %s\n", o.resto[1].c_str());
                    estado = 1;
                } else {
                    std::printf("shot %s %d %d\n", o.resto[1].c_str(), w, alto);
                }
            }
        }
    }
    PDAUIEngineRegistraOmitidos(nullptr);
    SetFuncionAbortaUI(nullptr);
    return estado;
}
