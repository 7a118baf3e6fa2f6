/*
 * Turns layout strings into a keyboard on the screen: a table of character keys with a row of
 * command keys under it. The page's engine supplies the layouts; they are split into views whose
 * first character tells the kind ('@' letters, '#' numbers, '!' symbols), and one view at a time
 * is built as keys. Building a view throws the former character keys away, so the allowed
 * characters have to be applied again and the box laid out after it. Key presses come back as text
 * commands: view and capital changes are handled here, while characters and cursor moves go on to
 * the base class.
 */
#include "ui/elements/keyboard/keyboardbox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/strings/letras.h"
#include "base/strings/unicode.h"
#include "ui/elements/label/label.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// A character key remembers the character it sends.
class TTecla : public TPDAUIEngineElementButton {
  public:
    // The code as shown on the key, so lower case unless capitals were on when the view was built.
    uint32_t codigo = 0;
};

// Stops at the first bytes that do not decode and returns what was read up to there.
std::u32string Decodifica(const char* s) {
    std::u32string r;
    const int n = static_cast<int>(std::strlen(s));
    for (int i = 0; i < n;) {
        uint32_t cp = 0;
        const int k = UTF8_Lee_Caracter(s + i, n - i, cp);
        if (k <= 0) break;
        i += k;
        r.push_back(cp);
    }
    return r;
}

// The buffer gets no terminator, so the string is made from the length the encoder returns.
std::string Codifica(uint32_t cp) {
    char b[4];
    return std::string(b, size_t(UTF8_Escribe_Caracter(cp, b)));
}

bool Contiene(const std::u32string& v, const char* ascii) {
    std::u32string t;
    for (const char* p = ascii; *p; ++p) t.push_back(static_cast<unsigned char>(*p));
    return v.find(t) != std::u32string::npos;
}

// Tells the typewriter layouts, built as three separate rows, from those that fill a plain grid.
bool Maquina(const std::u32string& v) { return Contiene(v, "QWERTY") || Contiene(v, "AZERTY"); }

}  // namespace

TPDAUIEngineElementKeyboardBox::TPDAUIEngineElementKeyboardBox() {
    tag = "keyboardbox";
    isFocusable = true;
}

// Gives 0 for null and for keys that are not character keys, such as space or back.
uint32_t TPDAUIEngineElementKeyboardBox::CodigoDe(const TPDAUIEngineElement* e) {
    const auto* t = dynamic_cast<const TTecla*>(e);
    return t ? t->codigo : 0;
}

void TPDAUIEngineElementKeyboardBox::WriteCompiled(TFicheroKVX& f) {
    // The keys are built from the layouts at every load: the record keeps only the box itself.
    VectorP<TPDAUIEngineElement> guardados(10, 10, false);
    // The same pointers go back in the same order after the write, so emptying the list must leave
    // the elements alive.
    for (int i = 0; i < children.Num_Elem(); ++i) guardados.Inserta(children.Elem(i));
    children.Vacia(false);
    TPDAUIEngineElementBox::WriteCompiled(f);
    for (int i = 0; i < guardados.Num_Elem(); ++i) children.Inserta(guardados.Elem(i));
    // Load reads these three values back in this order, right after the box's own record; change
    // both together.
    f << showBackKey << static_cast<unsigned char>(initialView) << showCapitalLettersAsDefault;
}

// Adds a command key to the bottom row, which must exist by then. The template's look is copied
// first and the key's own values are set over it.
TPDAUIEngineElementButton* TPDAUIEngineElementKeyboardBox::Tecla(const char* etiqueta, const char* comando,
                                                                 int min_ancho) {
    auto* b = new TPDAUIEngineElementButton();
    b->CopyFrom(keyTemplate);
    b->raiseMultipleCommandsWhenPressed = keyTemplate.raiseMultipleCommandsWhenPressed;
    b->onMultipleCommandEnd = keyTemplate.onMultipleCommandEnd;
    b->name = "";
    b->label = etiqueta;
    b->onCommand = comando;
    b->isFocusable = isFocusable;
    b->minimumWidth = min_ancho;
    bottomRow->AddChild(b, nullptr, nullptr);
    return b;
}

void TPDAUIEngineElementKeyboardBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementBox::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        unsigned char vista = '@';
        *flujo >> showBackKey >> vista >> showCapitalLettersAsDefault;
        if (!flujo->Error_Lectura()) initialView = static_cast<char>(vista);
    } else if (nodo) {
        showBackKey = nodo->GetAttributeBool("showBackKey", showBackKey);
        showCapitalLettersAsDefault = nodo->GetAttributeBool("showCapitalLettersAsDefault", showCapitalLettersAsDefault);
        const DString v = nodo->GetAttribute("view", "@");
        initialView = v.IsEmpty() ? '@' : v[0];
    }
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    // Minimum and maximum are set alike, which fixes the height at 80 whatever the layout gave.
    if (s->width == 240 && s->height == 240 && std::strstr(s->name.c_str(), "sorbanta")) minimumHeight = maximumHeight = 80;
    // While skins are compiled no keys are built, and the box keeps its own borders and
    // backgrounds, which the code below would strip from it.
    if (engine && engine->compilingSkins) return;
    RemoveAllChildren();
    keysBox = bottomRow = nullptr;
    if (engine) SetLayouts(engine->keyboardLayouts);

    // The keys inherit the look given to the box. This copy has to come before the box's own
    // normal border and background are cleared below, or the keys would lose theirs too.
    TPDAUIEngineElementButton& t = keyTemplate;
    for (int i = 0; i < kNumEstados; ++i) {
        t.borders[i] = borders[i];
        t.backgrounds[i] = backgrounds[i];
        t.foregrounds[i] = foregrounds[i];
    }
    t.font.size = font.size;
    t.font.CreateFont(nullptr);
    t.isFocusable = isFocusable;
    t.padding.left = padding.left;
    t.padding.inner = padding.inner;
    // The two spare pixels move from top to bottom as the scale grows: at 1.0 they are above the
    // label, at 2.0 below it, and at exactly 1.4 on both sides.
    t.padding.top = s->scale > 1.4f ? 0 : 2;
    t.padding.right = 1;
    t.padding.bottom = s->scale >= 1.4f ? 2 : 0;
    // An interval of 10 marks a key that is not repeating yet; OnCommand tests for this value.
    t.timerInterval = 10;
    t.raiseMultipleCommandsWhenPressed = true;
    t.onMultipleCommandEnd = "unkey";
    borders[kEstadoNormal].style = kBordeNinguno;
    borders[kEstadoNormal].width = 0;
    backgrounds[kEstadoNormal].kind = kFondoNinguno;

    keysBox = new TPDAUIEngineElementBox();
    keysBox->flex = 1;
    keysBox->padding.inner = 1;
    keysBox->layout = kLayoutTable;
    AddChild(keysBox, nullptr, nullptr);
    bottomRow = new TPDAUIEngineElementBox();
    bottomRow->layout = kLayoutHorizontal;
    bottomRow->padding.inner = 1;
    bottomRow->margin.top = 1;
    AddChild(bottomRow, nullptr, nullptr);

    // Fractions are cut off: 33 at scale 1.5 gives 49. These widths hold until SetBounds fixes
    // others from the real key size.
    auto escalado = [s](int v) { return static_cast<int>(static_cast<float>(v) * s->scale); };
    // The command keys come before the first view because Construye reads the capital key's state
    // and writes the label of the view key.
    keyChangeView = Tecla("123", "changeview", escalado(35));
    // Without this, holding the key down would run through the views one after another.
    keyChangeView->raiseMultipleCommandsWhenPressed = false;
    keyChangeView->font.size = std::max(12, font.size - 8);
    keyChangeView->font.CreateFont(nullptr);
    keySpace = Tecla("_", "space", 0);
    keySpace->flex = 1;
    keyCapital = Tecla("", "capital", escalado(33));
    keyCapital->raiseMultipleCommandsWhenPressed = false;
    keyCapital->autoPress = true;
    keyCapital->pressed = showCapitalLettersAsDefault ? 1 : 0;
    keyLeft = Tecla("<", "left", escalado(33));
    keyRight = Tecla(">", "right", escalado(33));
    keyBack = Tecla("", "back", escalado(33));
    keyBack->visible = showBackKey;
    if (page) {
        keyCapital->imageBitmap = page->resourceManager.GetBitmap(DString("commonCapital"));
        keyBack->imageBitmap = page->resourceManager.GetBitmap(DString("commonBackspace"));
    }
    if (initialView == '@') ShowLettersView();
    else if (initialView == '#') ShowNumbersView();
    else if (initialView == '!') ShowSymbolsView();
    else Construye(0);
    // Cleared last, since the template and the command keys took their own value from it above.
    isFocusable = false;
    Relayout();
    Invalidate();
}

// Cuts the text at each '|' and drops empty pieces, so a stored view has at least its kind
// character and v[0] can be read without a test. "@ABC||#12" gives two views.
void TPDAUIEngineElementKeyboardBox::SetLayouts(const DString& texto) {
    views.clear();
    const std::u32string todo = Decodifica(texto.c_str());
    size_t inicio = 0;
    while (inicio <= todo.size()) {
        const size_t fin = todo.find(U'|', inicio);
        const std::u32string v = todo.substr(inicio, fin == std::u32string::npos ? std::u32string::npos : fin - inicio);
        if (!v.empty()) views.push_back(v);
        if (fin == std::u32string::npos) break;
        inicio = fin + 1;
    }
    const int preferencia = GetPDAUIEngineSkinSettings()->keyboardLayout;
    // Drops the letter views that do not suit the skin's preference: 0 removes QWERTY and AZERTY,
    // 1 removes alphabetical and AZERTY, 2 removes alphabetical and QWERTY, and other values keep
    // them all. Views of other kinds stay, as does a letter view with none of the three letter
    // runs.
    auto fuera = [preferencia](const std::u32string& v) {
        if (v[0] != U'@') return false;
        const bool alfa = Contiene(v, "ABCDEF"), qwerty = Contiene(v, "QWERTY"), azerty = Contiene(v, "AZERTY");
        if (preferencia == 0) return qwerty || azerty;
        if (preferencia == 1) return alfa || (!qwerty && azerty);
        if (preferencia == 2) return alfa || qwerty;
        return false;
    };
    views.erase(std::remove_if(views.begin(), views.end(), fuera), views.end());
    // An exact match of the plain digits is put in calculator order. Its twelve keys fill the grid
    // of three columns by four rows: 789, 456, 123, 0-+.
    for (auto& v : views)
        if (v == U"#0123456789") v = U"#7894561230-+";
    // With no views the inner result is -1 and the outer limit makes it 0, an index Construye then
    // turns down.
    currentView = std::max(0, std::min(currentView, static_cast<int>(views.size()) - 1));
}

// When several letter views remain the last one wins; with none, the keyboard stays as it is. The
// new keys need their enabled state, hence AplicaPermitidos after the build.
void TPDAUIEngineElementKeyboardBox::ShowLettersView() {
    int n = -1;
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i][0] == U'@') n = static_cast<int>(i);
    if (n < 0) return;
    Construye(n);
    AplicaPermitidos();
    Relayout();
}

void TPDAUIEngineElementKeyboardBox::ShowNumbersView() {
    int n = -1;
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i][0] == U'#') n = static_cast<int>(i);
    if (n < 0) return;
    Construye(n);
    AplicaPermitidos();
    Relayout();
}

// The last symbols view wins wherever it stands. Without one, the first numbers view serves
// instead, as a number view is taken only while nothing has been found.
void TPDAUIEngineElementKeyboardBox::ShowSymbolsView() {
    int n = -1;
    for (size_t i = 0; i < views.size(); ++i) {
        if (views[i][0] == U'!') n = static_cast<int>(i);
        else if (views[i][0] == U'#' && n < 0) n = static_cast<int>(i);
    }
    if (n < 0) return;
    Construye(n);
    AplicaPermitidos();
    Relayout();
}

// Builds the same view again, for instance after the capital state changed. It does not apply the
// allowed characters; the "capital" command does so afterwards.
void TPDAUIEngineElementKeyboardBox::RefreshView() {
    Construye(currentView);
    Relayout();
    Invalidate();
}

// Fills three parallel lists: the keys, their codes and their capitals, with one index for all.
// They are reused while the key box has the same direct children. Construye also drops the valid
// mark, since a new key may get the address of a deleted one and pass the comparison.
void TPDAUIEngineElementKeyboardBox::Busca_Teclas() {
    const int n = keysBox ? keysBox->GetNumChildren() : 0;
    bool igual = teclasValidas_ && cajaTeclas_ == keysBox && hijosTeclas_.size() == size_t(n);
    for (int i = 0; igual && i < n; ++i) igual = hijosTeclas_[size_t(i)] == keysBox->GetChildAt(i);
    if (igual) return;
    teclas_.clear();
    codigos_.clear();
    mayusculas_.clear();
    hijosTeclas_.clear();
    cajaTeclas_ = keysBox;
    teclasValidas_ = true;
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement* c = keysBox->GetChildAt(i);
        hijosTeclas_.push_back(c);
        auto anyade = [&](TTecla* t) {
            teclas_.push_back(t);
            codigos_.push_back(t->codigo);
            mayusculas_.push_back(Unicode_Mayuscula(t->codigo));
        };
        // Grid views hold their keys directly in the key box, typewriter views one level down in
        // rows. Gap labels are neither and are passed over.
        if (auto* t = dynamic_cast<TTecla*>(c)) anyade(t);
        else if (auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(c))
            for (int j = 0; j < fila->GetNumChildren(); ++j)
                if (auto* t2 = dynamic_cast<TTecla*>(fila->GetChildAt(j))) anyade(t2);
    }
}

const std::vector<TPDAUIEngineElementButton*>& TPDAUIEngineElementKeyboardBox::Teclas() {
    Busca_Teclas();
    return teclas_;
}

const std::vector<uint32_t>& TPDAUIEngineElementKeyboardBox::Codigos() {
    Busca_Teclas();
    return codigos_;
}

// Replaces the character keys with those of view n. An index out of range changes nothing.
void TPDAUIEngineElementKeyboardBox::Construye(int n) {
    if (n < 0 || n >= static_cast<int>(views.size()) || !keysBox) return;
    currentView = n;
    // The page's references to the old keys go with them.
    teclasValidas_ = false;
    keysBox->RemoveAllChildren();
    const std::u32string& v = views[size_t(n)];
    const bool capitales = keyCapital && keyCapital->pressed;
    const bool maquina = v[0] == U'@' && Maquina(v);
    auto nueva_tecla = [&](uint32_t c, TPDAUIEngineElementBox* destino) {
        auto* t = new TTecla();
        t->CopyFrom(keyTemplate);
        t->raiseMultipleCommandsWhenPressed = true;
        t->onMultipleCommandEnd = "unkey";
        t->name = "";
        // Layouts are expected in capitals: 'A' gives code 97 and command "key97" with capitals
        // off, 65 and "key65" with them on.
        const uint32_t mostrado = capitales ? c : Unicode_Minuscula(c);
        t->codigo = mostrado;
        t->keepFaces = true;
        t->label = Codifica(mostrado).c_str();
        t->onCommand = ("key" + std::to_string(mostrado)).c_str();
        destino->AddChild(t, nullptr, nullptr);
    };
    std::vector<std::u32string> filas(1);
    int celdas = 0;
    // Starts at 1 because the first character is the view's kind, not a key.
    for (size_t i = 1; i < v.size(); ++i) {
        const uint32_t c = v[i];
        // A key sends one UTF-16 unit: characters beyond the basic plane get none.
        if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || (c < 0x20 && c != U' ')) continue;
        // A space starts a new row in a typewriter view; elsewhere an empty label takes up its
        // cell, so the keys after it keep their places.
        if (c == U' ') {
            if (maquina) filas.emplace_back();
            else {
                auto* hueco = new TPDAUIEngineElementLabel();
                keysBox->AddChild(hueco, nullptr, nullptr);
            }
        } else if (maquina) {
            filas.back().push_back(c);
        } else {
            nueva_tecla(c, keysBox);
        }
        ++celdas;
    }
    const bool apaisado = GetPDAUIEngineSkinSettings()->landscape != 0;
    if (maquina) {
        // Three rows: the keys before the first gap, between the gaps, and the rest.
        std::u32string tres[3];
        for (size_t k = 0; k < filas.size(); ++k) tres[std::min<size_t>(k, 2)] += filas[k];
        // All three rows get as many columns as the longest, so their keys are equally wide: rows
        // of 10, 9 and 7 keys each have 10 columns. Starting at 1 avoids a table without columns.
        size_t largo = 1;
        for (const auto& f : tres) largo = std::max(largo, f.size());
        for (const auto& f : tres) {
            auto* fila = new TPDAUIEngineElementBox();
            fila->layout = kLayoutTable;
            fila->layoutRows = 1;
            fila->layoutColumns = static_cast<int>(largo);
            fila->padding.inner = keysBox->padding.inner;
            fila->align = kAlignCenter;
            keysBox->AddChild(fila, nullptr, nullptr);
            for (uint32_t c : f) nueva_tecla(c, fila);
        }
        // The single column is also how SetBounds recognises a typewriter view.
        keysBox->layoutColumns = 1;
        keysBox->layoutRows = 3;
        if (keyCapital) keyCapital->visible = true;
    } else {
        // Columns and rows by kind and screen shape. The loop below widens a grid that is too
        // small: 45 symbols in portrait do not fit 8 by 4, so it becomes 9 by 5.
        int cols = 10, rows = 3;
        if (v[0] == U'#') cols = 3, rows = 4;
        else if (v[0] == U'!') cols = apaisado ? 9 : 8, rows = 4;
        else if (!apaisado) cols = 7, rows = 4;
        if (keyCapital) keyCapital->visible = v[0] == U'@';
        // Every cell inside the grid, however long the view.
        while (cols * rows < celdas) ++cols, ++rows;
        keysBox->layoutColumns = cols;
        keysBox->layoutRows = rows;
    }
    // The key announces the view it leads to, counted round as in the "changeview" command: before
    // "@ABCDEF" it reads "abc".
    if (keyChangeView) {
        keyChangeView->visible = views.size() > 1;
        const std::u32string& s = views[(size_t(n) + 1) % views.size()];
        std::string t;
        if (s[0] == U'@') {
            for (size_t i = 1; i < s.size() && i <= 3; ++i) t += Codifica(Unicode_Minuscula(s[i]));
        } else if (s[0] == U'#') {
            t = "123 ";
        } else if (s[0] == U'!') {
            t = "!#@";
        }
        keyChangeView->label = t.c_str();
    }
    // Forgets the last key size, so the next SetBounds fixes the bottom row's widths for the new
    // grid even if the size comes out equal.
    anchoTecla_ = altoTecla_ = -1;
    // Other keys: the whole keyboard shows anew.
    Invalidate();
}

// Lays out twice when the key size changes: the first pass gives the key box its width, from which
// the bottom keys are measured, and the second places them with those widths.
void TPDAUIEngineElementKeyboardBox::SetBounds(int l, int t, int w, int h) {
    TPDAUIEngineElementBox::SetBounds(l, t, w, h);
    if (!keysBox || !bottomRow) return;
    const int cols = std::max(1, keysBox->layoutColumns), rows = std::max(1, keysBox->layoutRows);
    const int pI = keysBox->padding.inner;
    const int ancho = (keysBox->width - cols * pI) / cols;
    // The bottom row counts as one more row. With height 80, three rows, a gap of 1 and no
    // paddings this is (80 - 4) / 4 = 19.
    const int alto = (height - pI * (rows + 1) - padding.bottom - padding.top) / (rows + 1);
    if (ancho == anchoTecla_ && alto == altoTecla_) return;
    anchoTecla_ = ancho;
    altoTecla_ = alto;
    // Equal minimum and maximum fix the width, leaving the space key to take up what remains
    // through its flex.
    auto fija = [](TPDAUIEngineElement* e, int v) {
        if (e) e->minimumWidth = e->maximumWidth = std::max(0, v);
    };
    if (cols == 1) {
        // One step is a tenth of the width plus the gap: at width 240 and gap 1 it is 25, and the
        // back key gets 2 * 26 + 1 = 53.
        const int paso = pI + width / 10;
        fija(keyChangeView, paso);
        fija(keyLeft, paso);
        fija(keyRight, paso + 1);
        fija(keyBack, 2 * (paso + pI) + 1);
    } else if (cols == 3) {
        // Both arrows share one column; the rounding up on the right keeps an odd pixel, so 79 is
        // split into 39 and 40.
        fija(keyChangeView, ancho / 2);
        fija(keyLeft, ancho / 2);
        fija(keyRight, (ancho + 1) / 2);
        fija(keyBack, ancho + 1);
    } else if (cols > 5) {
        fija(keyChangeView, ancho);
        fija(keyLeft, ancho);
        fija(keyRight, ancho + 1);
        fija(keyBack, 2 * (ancho + pI) + 1);
    } else {
        fija(keyChangeView, ancho);
        fija(keyLeft, ancho / 2);
        fija(keyRight, (ancho + 1) / 2);
        fija(keyBack, ancho + 1);
    }
    fija(keyCapital, cols == 1 ? pI + width / 10 : ancho);
    bottomRow->minimumHeight = alto + 1;
    TPDAUIEngineElementBox::SetBounds(l, t, w, h);
}

// Enables the keys the allowed list names. A listed capital also allows its small letter, so "A"
// enables the key showing 'a', while "a" does not enable 'A'. A lone "*" allows every character;
// within a longer list it stands for itself and still allows space.
void TPDAUIEngineElementKeyboardBox::AplicaPermitidos() {
    const std::u32string p = Decodifica(allowedChars.c_str());
    const bool todos = p == U"*";
    // Only the keys whose state changes are repainted.
    auto pon = [](TPDAUIEngineElement* t, bool activa) {
        if (t->enabled == activa) return;
        t->enabled = activa;
        t->Invalidate();
    };
    const std::vector<TPDAUIEngineElementButton*>& teclas = Teclas();
    for (size_t i = 0; i < teclas.size(); ++i)
        pon(teclas[i], todos || p.find(codigos_[i]) != std::u32string::npos ||
                           p.find(mayusculas_[i]) != std::u32string::npos);
    if (keySpace)
        pon(keySpace, p.find(U' ') != std::u32string::npos || p.find(U'_') != std::u32string::npos ||
                          p.find(U'*') != std::u32string::npos);
    TPDAUIEngineElementPage* pg = GetPage();
    // A focused key that has just been disabled hands the focus on: to the nearest usable key
    // before it, then to the nearest after it, and failing both to the page's previous element.
    if (pg && keysBox && pg->focused && !pg->focused->enabled && pg->focused->parent == keysBox) {
        const int i = keysBox->IndexOfChild(pg->focused);
        TPDAUIEngineElement* otro = nullptr;
        for (int k = i - 1; k >= 0 && !otro; --k)
            if (keysBox->GetChildAt(k)->enabled && keysBox->GetChildAt(k)->isFocusable) otro = keysBox->GetChildAt(k);
        for (int k = i + 1; k < keysBox->GetNumChildren() && !otro; ++k)
            if (keysBox->GetChildAt(k)->enabled && keysBox->GetChildAt(k)->isFocusable) otro = keysBox->GetChildAt(k);
        if (otro) pg->SetFocus(otro, 0);
        else pg->FocusPrevious();
    }
}

// The list is kept because later view changes apply it again to their new keys.
void TPDAUIEngineElementKeyboardBox::SetAllowedChars(const DString& permitidos) {
    allowedChars = permitidos;
    AplicaPermitidos();
}

void TPDAUIEngineElementKeyboardBox::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    if (t == "changeview") {
        // The rebuild deletes character keys only; the view key that sent the command lives in the
        // bottom row and outlasts it.
        if (!views.empty()) Construye((currentView + 1) % static_cast<int>(views.size()));
        AplicaPermitidos();
        Relayout();
        Invalidate();
        c.handled = true;
        return;
    }
    if (t == "capital") {
        RefreshView();
        AplicaPermitidos();
        c.handled = true;
        return;
    }
    if (t == "unkey") {
        // The hold is over: back to the starting interval, so the next press waits the long delay
        // again.
        if (c.sender) c.sender->timerInterval = 10;
        c.handled = true;
        return;
    }
    const bool tecla = std::strncmp(t.c_str(), "key", 3) == 0 || t == "back" || t == "space" || t == "left" ||
                       t == "right";
    // The interval goes 10, 500, 50 and then stays, until "unkey" resets it. The command itself
    // still goes on below, so the first press acts at once.
    if (tecla && c.sender && c.sender->pressed) {
        // The first repeat waits half a second, the next ones come twenty a second.
        if (c.sender->timerInterval == 10) c.sender->timerInterval = 500;
        else if (c.sender->timerInterval == 500) c.sender->timerInterval = 50;
    }
    if (!t.IsEmpty()) TPDAUIEngineElement::OnCommand(c);
}
