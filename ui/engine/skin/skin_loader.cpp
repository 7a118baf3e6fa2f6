// TPDAUIEngine::LoadSkin: finds and reads a skin's "skin.xml", checks its version, fills the skin
// settings and prepares themes, style sheets and embedded fonts.
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/logs/registra.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

DString Une(const DString& a, const DString& b) {
    DString r(a);
    if (!r.IsEmpty() && r.Ultimo_Caracter() != '\\' && r.Ultimo_Caracter() != '/') r += "\\";
    r += b;
    return r;
}

DString Minusculas(const DString& t) {
    std::string s = t.c_str();
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return DString(s.c_str());
}

bool Lee_Texto(const DString& fichero, std::string& texto) {
    TFicheroKVX f;
    if (!f.Abre(fichero.c_str(), ABRE_LECTURA | ABRE_TEXTO, nullptr)) return false;
    DString t;
    f.Lee_Todo_Str(t);
    f.Cierra();
    texto = t.c_str();
    return true;
}

// The parsed document of an XML file; false when the file does not open.
bool Lee_Xml(const DString& fichero, TPDAUIEngineXml& doc) {
    std::string texto;
    if (!Lee_Texto(fichero, texto)) return false;
    doc.Parse(texto.data());
    return true;
}

// A skin parameter: the "value" attribute of the root's child of that name.
DString Parametro(const TPDAUIEngineXml& raiz, const char* nombre, const DString& defecto) {
    const TPDAUIEngineXml* h = raiz.GetChild(nombre);
    return h ? h->GetAttribute("value", defecto.c_str()) : defecto;
}

int Parametro_Int(const TPDAUIEngineXml& raiz, const char* nombre) {
    const DString v = Parametro(raiz, nombre, "");
    return v.IsEmpty() ? 0 : PDAUIEngineDecimal(v.c_str());
}

void Registra(const DString& texto) {
    if (TRegistra* r = TRegistra::Comun()) r->Escribe(texto.c_str());
}

// A font file name of the skin: a plain file name inside the skin's folder.
bool Nombre_Fuente_Valido(const DString& n) {
    return !n.IsEmpty() && n.strchr('\\') < 0 && n.strchr('/') < 0 && n.strstr("..") < 0 && n.strchr(':') < 0;
}

// Without alternatives a skin that does not open or has another version fails, and nothing of the
// skin in use changes; with them the default skin takes its place.
bool Carga_Skin(TPDAUIEngine& e, DString& nombre, const DString& tema_pedido, const DString& tema2_pedido,
                const DString& color, DString& error, bool permite_alternativa, bool sin_alternativas = false) {
    TPDAUIEngineSkinSettings& s = e.skinSettings;
    const DString& carpeta = e.skinsPath;
    // The names may be the settings' own members: copies first.
    DString n(nombre);
    const DString tema(tema_pedido), tema2(tema2_pedido);

    // 1. The skin file: the folder or the compiled container, then the default skin.
    const char* kCskin = ".cskin";
    DString ruta = Une(Une(carpeta, n), "skin.xml");
    std::string texto;
    bool abierto = Lee_Texto(ruta, texto);
    if (sin_alternativas) {
        // Neither the other form of the name nor a default skin.
    } else if (!abierto && ruta.strstr(kCskin) >= 0) {
        DString r(ruta);
        r.Sustituye(kCskin, "", false);
        ruta = r;
        if ((abierto = Lee_Texto(ruta, texto))) n.Sustituye(kCskin, "", false);
    } else if (!abierto) {
        ruta = Une(Une(carpeta, n + kCskin), "skin.xml");
        if ((abierto = Lee_Texto(ruta, texto))) n += kCskin;
    }
    for (const char* defecto : {"default", "default.cskin"}) {
        if (abierto || sin_alternativas) break;
        ruta = Une(Une(carpeta, defecto), "skin.xml");
        if ((abierto = Lee_Texto(ruta, texto))) n = defecto;
    }
    if (!abierto) {
        error = "Invalid Skin, unable to open '";
        error += ruta;
        error += "' program will close.";
        return false;
    }

    // 2. The root and its identity.
    TPDAUIEngineXml raiz;
    raiz.Parse(texto.data());
    const int version = raiz.GetAttributeInt("version", 0, 1.0f);

    // 3. Only the exact version passes; another skin falls back to the default skin, once.
    if (s.checkVersion && s.requiredVersion != 0 && version != s.requiredVersion) {
        if (permite_alternativa && !sin_alternativas && n != s.defaultSkinName) {
            DString alternativa(s.defaultSkinName);
            const DString tema_alternativo(s.defaultSkinTheme), tema2_previo(s.theme2);
            if (!Carga_Skin(e, alternativa, tema_alternativo, tema2_previo, color, error, false)) return false;
            nombre = alternativa;
            return true;
        }
        error = "Invalid Skin version '";
        error += n;
        error += " v.";
        error << version;
        error += "', needed '";
        error << s.requiredVersion;
        error += "'.";
        error += version < s.requiredVersion ? "\nYou must update your skins.\nProgram will close."
                                             : "\nYou must upgrade your software.\nProgram will close.";
        return false;
    }

    // 4. Identity.
    e.ClearFonts();
    s.version = version;
    s.name = n;
    nombre = n;
    s.theme = Minusculas(tema);
    s.theme2 = Minusculas(tema2);
    s.author = raiz.GetAttribute("author", "");
    s.compiledSkin = n.strstr(kCskin) >= 0;

    // 5. Parameters.
    s.defaultSkinName = Parametro(raiz, "defaultSkinName", s.defaultSkinName);
    s.fontName = Parametro(raiz, "fontName", "");
    s.fontSizeIncrement = Parametro_Int(raiz, "fontSizeIncrement");
    s.fontSizeIncrementRTL = Parametro_Int(raiz, "fontSizeIncrementRTL");
    s.bitmapExtension = Parametro(raiz, "bitmapExtension", s.bitmapExtension);
    s.soundButton = Parametro(raiz, "soundButton", s.soundButton);
    s.soundClick = Parametro(raiz, "soundClick", s.soundClick);
    s.soundMessageBox = Parametro(raiz, "soundMessageBox", s.soundMessageBox);
    s.carMapPosition = Parametro(raiz, "carMapPosition", "50;50");
    s.carMapPosition3D = Parametro(raiz, "carMapPosition3D", "50;50");
    s.carMapPositionFullScreen = Parametro(raiz, "carMapPositionFullScreen", "50;50");
    s.carMapPosition3DFullScreen = Parametro(raiz, "carMapPosition3DFullScreen", "50;50");
    s.embeddedFontNames = Parametro(raiz, "embeddedFontNames", "");
    {
        const TPDAUIEngineXml* h = raiz.GetChild("screenPageTransitionsEnabled");
        s.transitionsEnabled = h ? h->GetAttributeBool("value", true) : true;
    }

    // 6. Themes, with the default skin's merged in first when the skin inherits them. A skin that is
    // its own default skin inherits nothing (its rules would apply twice).
    TPDAUIEngineXml* temas = raiz.GetChild("themes");
    TPDAUIEngineXml raiz_defecto;
    if (temas && !s.compiledSkin && temas->GetAttributeBool("inheritsFromDefaultSkin", false) &&
        Minusculas(s.defaultSkinName) != Minusculas(n)) {
        if (Lee_Xml(Une(Une(carpeta, s.defaultSkinName), "skin.xml"), raiz_defecto))
            if (const TPDAUIEngineXml* td = raiz_defecto.GetChild("themes")) TPDAUIEngineTheme::ParseTheme(*temas, *td);
    }
    s.themeObject.ParseRule(temas, s.theme, color);
    s.theme2Object.ParseRule(temas, s.theme2, color);
    s.themeList = "";
    if (temas) {
        for (int i = 0; i < temas->children.Num_Elem(); ++i) {
            if (!temas->children.Hay_Elem(i)) continue;
            const TPDAUIEngineXml* t = temas->children.Elem(i);
            const DString nt = t->GetAttribute("name", "");
            s.themeList += nt;
            s.themeList += "=";
            s.themeList += t->GetAttribute("title", nt.c_str());
            s.themeList += ";";
        }
    }

    // 7. Texts, and the engine's bitmaps read again from the new skin in place.
    s.title = raiz.GetAttribute("title", "");
    s.description = raiz.GetAttribute("description", "");
    e.resourceManager.ReloadAll();

    // 8. Style sheets: the base skin's, the default skin's, the skin's own, each file once.
    std::vector<DString> hojas = {Une(Une(carpeta, "base"), "styles.css")};
    if (s.defaultSkinName != "base") hojas.push_back(Une(Une(carpeta, s.defaultSkinName), "styles.css"));
    hojas.push_back(Une(Une(carpeta, n), "styles.css"));
    std::string css;
    std::vector<std::string> leidas;
    for (const DString& h : hojas) {
        const std::string clave = Minusculas(h).c_str();
        bool repetida = false;
        for (const std::string& l : leidas) repetida = repetida || l == clave;
        if (repetida) continue;
        leidas.push_back(clave);
        std::string t;
        if (!Lee_Texto(h, t)) continue;
        css += t;
        css += "\n";
    }
    // Parsing replaces the previous skin's rules, also by none.
    s.styleSheet.Parse(css.c_str());

    // 9. Embedded fonts of the skin's folder; the system face when none loads.
    bool alguna = false;
    const std::string lista = s.embeddedFontNames.c_str();
    for (size_t a = 0; a <= lista.size();) {
        size_t b = lista.find(',', a);
        if (b == std::string::npos) b = lista.size();
        DString f(lista.substr(a, b - a).c_str());
        a = b + 1;
        f.Trim();
        if (f.IsEmpty()) continue;
        if (!Nombre_Fuente_Valido(f)) {
            Registra(DString("Skin font skipped, not a file of the skin: ") + f);
            continue;
        }
        alguna = e.LoadFont(Une(Une(carpeta, n), f)) || alguna;
    }
    if (!alguna) e.LoadFont("\\windows\\fonts\\arial.ttf");
    return true;
}

}  // namespace

bool TPDAUIEngine::LoadSkin(DString& nombre, const DString& tema, const DString& tema2, const DString& color,
                            DString& error) {
    return Carga_Skin(*this, nombre, tema, tema2, color, error, true);
}

bool TPDAUIEngine::Carga_Skin_Exacta(DString& nombre, const DString& tema, const DString& tema2, const DString& color,
                                     DString& error) {
    return Carga_Skin(*this, nombre, tema, tema2, color, error, false, true);
}
