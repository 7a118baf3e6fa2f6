#include "app/pages/destinations/page_menu_address.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/pages/destinations/destinos_comun.h"
#include "app/pages/destinations/page_choose_country.h"
#include "app/pages/destinations/texto_direccion.h"
#include "app/dialogs/page_message_box.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "base/strings/letras.h"
#include "base/strings/unicode.h"
#include "settings/config/config.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// The command that shows the current element on the map.
constexpr int kCmdVerElemento = 157;

// A candidate that stands for further matches, never a choice.
bool Es_Marcador(const TGeoCode& g) {
    return g.ciudad == "..." || g.calle == "...";
}

DString Etiqueta_Ciudad(const TGeoCode& g) {
    DString t;
    if (!g.distrito.IsEmpty()) {
        t << g.distrito.c_str() << " (" << g.ciudad.c_str();
        if (!g.codigo_postal.IsEmpty()) t << ", " << g.codigo_postal.c_str();
        t << ")";
    } else {
        t = g.ciudad;
        if (!g.codigo_postal.IsEmpty()) t << " (" << g.codigo_postal.c_str() << ")";
    }
    return t;
}

// A state change that shows: the element repaints, the page does not.
void Pon_Activo(TPDAUIEngineElement* e, bool activo) {
    if (!e || e->enabled == activo) return;
    e->enabled = activo;
    e->Invalidate();
}

}  // namespace

TPageMenuAddress::TPageMenuAddress(TZelnorApp& app, const DString& titulo, int modo)
    : mode(modo), title(titulo), app_(app) {
    name = "pageMenuAddress";
}

TPageMenuAddress::~TPageMenuAddress() {
    // The hub's current element may point at our result (mode 5): it must not outlive it.
    if (app_.Engine().Elemento_Actual() == &result) app_.Engine().Pon_Elemento_Actual(nullptr);
}

void TPageMenuAddress::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                            TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageMenuAddress")) return;
    lblTitle_ = FindElementByName("lblTitle", true);
    lblSubTitle_ = FindElementByName("lblSubTitle", true);
    lblStreet_ = FindElementByName("lblStreet", true);
    boxStreet_ = FindElementByName("boxStreet", true);
    lblValueTitle_ = FindElementByName("lblValueTitle", true);
    txtValue_ = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementByName("txtValue", true));
    lblValueDomain_ = FindElementByName("lblValueDomain", true);
    boxChooseIntersection_ = FindElementByName("boxChooseIntersection", true);
    ltbResult_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("ltbResult", true));
    lblResultCount_ = FindElementByName("lblResultCount", true);
    teclado_ = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(FindElementByName("kbdKeyboardBox", true));
    btnOk_ = FindElementByName("btnOk", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    btnChooseCountry_ = FindElementByName("btnChooseCountry", true);
    imgChooseCountry_ = FindElementByName("imgChooseCountry", true);
    if (!lblTitle_ || !lblSubTitle_ || !lblStreet_ || !boxStreet_ || !lblValueTitle_ || !txtValue_ ||
        !lblValueDomain_ || !boxChooseIntersection_ || !ltbResult_ || !lblResultCount_ || !teclado_ || !btnOk_ ||
        !btnCancel_ || !btnChooseCountry_ || !imgChooseCountry_)
        std::abort();  // the skin's layout is wrong
    if (!title.IsEmpty()) lblTitle_->label = title;
    // A key changes the text box, the list, the count, a few keys and the buttons: those repaint.
    pintaPorZonas = 1;
    // The page is the keyboard: its own box must not ask for another input page.
    txtValue_->showVirtualKeyboard = false;
    txtValue_->showVirtualKeyboardOnlyOnClick = false;
    const DString teclados = app_.Engine().GetCountryMapKeyboard();
    if (!teclados.IsEmpty()) teclado_->SetLayouts(teclados);
    Vista_Teclado(-1);

    result.pais = DString();
    const bool con_paises = (app_.Engine().GetAdvGeocodingCaps() & 2) != 0;
    if (con_paises) {
        Vector<DString> paises(10, 10, true);
        int actual = -1;
        app_.Engine().GetCountryList(paises, actual);
        if (paises.Num_Elem() > 0) {
            if (actual < 0 || actual >= paises.Num_Elem()) actual = 0;
            result.pais = *paises.Elem(actual);
        }
    }
    btnChooseCountry_->visible = con_paises;
    imgChooseCountry_->visible = con_paises;
    TranslateLabel();

    step = kCiudad;
    Coloca_Paso();
    Paso_Busqueda(DString());
    if (ltbResult_->NumItems() == 0) Lista_Recientes();
    Enfoca_Texto();
}

void TPageMenuAddress::Vista_Teclado(int vista) {
    if (vista == '@') teclado_->ShowLettersView();
    else if (vista == '#') teclado_->ShowNumbersView();
    else teclado_->RefreshView();
    // Names are searched in capitals: the keyboard has no small letters to offer.
    if (teclado_->keyCapital) teclado_->keyCapital->visible = false;
    teclado_->Relayout();
}

void TPageMenuAddress::Enfoca_Texto() {
    SetFocus(txtValue_, 1);
}

void TPageMenuAddress::Todas_Las_Teclas() {
    teclado_->SetAllowedChars(DString("*"));
}

// The index matches names with their accents folded, so it offers the plain letter: a key whose
// letter folds to an offered one leads to the same names and is enabled with it.
void TPageMenuAddress::Permite_Siguientes(const DString& siguientes) {
    const std::string s = siguientes.c_str();
    DString permitidos = siguientes;
    for (const uint32_t c : teclado_->Codigos()) {
        if (c < 0x80) continue;
        const uint32_t base = Unicode_Simplifica(Unicode_Mayuscula(c), true);
        if (base >= 0x80 || base == '?' || s.find(char(base)) == std::string::npos) continue;
        char u[4];
        permitidos << std::string(u, size_t(UTF8_Escribe_Caracter(c, u))).c_str();
    }
    teclado_->SetAllowedChars(permitidos);
}

void TPageMenuAddress::Tecla_Atras(bool activa) {
    Pon_Activo(teclado_->keyBack, activa);
}

bool TPageMenuAddress::Hay_Marcado() {
    return ltbResult_->Item(ltbResult_->selectedIndex) != nullptr;
}

void TPageMenuAddress::Vacia_Candidatos() {
    candidates.Vacia(true);
    ltbResult_->ClearItems();
    ltbResult_->selectedIndex = -1;
}

void TPageMenuAddress::Toma_Encontrados(VectorP<TGeoCode>& encontrados, int total) {
    candidates.Vacia(true);
    // The page takes the found candidates over.
    for (int i = 0; i < encontrados.Num_Elem(); ++i) candidates.Inserta(encontrados.Elem(i));
    encontrados.SetPropietario(false);
    encontrados.Vacia(false);
    DString cuenta;
    if (candidates.Num_Elem() > 0) cuenta << "(" << candidates.Num_Elem() << "/" << total << ")";
    // Repainted by the caller, when it differs from what was shown.
    lblResultCount_->label = cuenta;
    Llena_Lista();
}

void TPageMenuAddress::Llena_Lista() {
    ltbResult_->ClearItems();
    ltbResult_->selectedIndex = -1;
    TDibIG* icono = resourceManager.GetBitmap(DString(step == kCiudad ? "commonCity" : "commonStreet"));
    for (int i = 0; i < candidates.Num_Elem(); ++i) {
        const TGeoCode& g = *candidates.Elem(i);
        TPDAUIEngineElementListBox::ListBoxItem item;
        item.label = step == kCiudad ? Etiqueta_Ciudad(g) : g.calle;
        item.image = icono;
        ltbResult_->InsertItem(&item);
    }
    ltbResult_->SetVScrollPosition(0);
    if (step != kCruce && candidates.Num_Elem() > 0) {
        ltbResult_->selectedIndex = 0;
        result = *candidates.Elem(0);
    }
    Pon_Activo(btnOk_, Hay_Marcado());
    ltbResult_->Relayout();
    // A key mostly keeps the rows of the key before: only those that change repaint.
    ltbResult_->InvalidateChangedItems();
}

void TPageMenuAddress::Lista_Recientes() {
    candidates.Vacia(true);
    if (TConfig* c = Config()) {
        TConfigRecent& r = c->Recent_Cities;
        for (int i = 0; i < r.Numero(); ++i) {
            const DString entrada = r[i];
            if (entrada.IsEmpty()) continue;
            auto* g = new TGeoCode;
            Lee_Ciudad_Reciente(entrada.c_str(), *g);
            candidates.Inserta(g);
        }
    }
    const int paso = step;
    step = kCiudad;
    Llena_Lista();
    step = paso;
}

void TPageMenuAddress::Paso_Numero(const DString& entrada) {
    DString t = txtValue_->text;
    const size_t largo = std::strlen(t.c_str());
    const char c = entrada.c_str()[0];
    const bool uno = c != 0 && entrada.c_str()[1] == 0;
    const bool digito = uno && c >= '0' && c <= '9';
    // A number starts with its digits; letters, "/" and "-" may follow them ("12B", "3/1", "12-14").
    const bool solo_digitos = std::strspn(t.c_str(), "0123456789") == largo;
    const bool parte = uno && largo > 0 && ((c >= 'A' && c <= 'Z') || c == '/' || c == '-');
    if (entrada == "<") {
        Quita_Ultimo_Caracter(t);
    } else if ((digito && (!solo_digitos || largo < static_cast<size_t>(kDigitosNumero)) &&
                largo < static_cast<size_t>(kLargoNumero)) ||
               (parte && largo < static_cast<size_t>(kLargoNumero))) {
        t << entrada.c_str();
    }
    txtValue_->text = t;
    txtValue_->cursor = static_cast<int32_t>(std::strlen(t.c_str()));
    txtValue_->InvalidateChangedText();
    Todas_Las_Teclas();
    Tecla_Atras(!t.IsEmpty());
    Pon_Activo(btnOk_, true);
    result.numero = t.IsEmpty() ? 0 : static_cast<int32_t>(std::strtol(t.c_str(), nullptr, 10));
    // The whole text finds a number written with more than its digits; its digits alone find
    // the number's place where the street holds no such text.
    const bool texto = !t.IsEmpty() && std::strspn(t.c_str(), "0123456789") != std::strlen(t.c_str());
    result.texto_numero = texto ? t : DString();
}

void TPageMenuAddress::Paso_Busqueda(DString entrada) {
    if (entrada == "_") entrada = " ";
    entrada = Mayusculas_UTF8(entrada);
    // The count is made again for the key; it repaints only when it ends up another text.
    const DString cuenta_antes = lblResultCount_->label;
    lblResultCount_->label = DString();
    if (step == kNumero) {
        Paso_Numero(entrada);
        Muestra_Cuenta(cuenta_antes);
        return;
    }
    const bool borra = entrada == "<";
    DString texto = txtValue_->text;
    // Removing takes the last character off whatever the engine answers.
    if (borra) {
        Quita_Ultimo_Caracter(texto);
        txtValue_->text = texto;
        txtValue_->cursor = static_cast<int32_t>(std::strlen(texto.c_str()));
    }
    DString consulta = texto;
    if (!borra) consulta << entrada.c_str();
    const bool vacio_y_borra = borra && texto.IsEmpty();

    TGeoCode q;
    q.tipo_geocode = kGeoCodeLugar;
    if (step == kCiudad) {
        q.ciudad = consulta;
        q.pais = result.pais;
    } else {
        q.pais = result.pais;
        q.ciudad = result.ciudad;
        q.id_area = result.id_area;
        q.distrito = result.distrito;
        if (step == kCalle) {
            q.calle = consulta;
        } else {
            q.calle = result.calle;
            q.nombre_calle = result.nombre_calle;
            q.calle_cruce = consulta.IsEmpty() ? DString(" ") : consulta;
        }
    }
    VectorP<TGeoCode> encontrados(10, 10, true);
    DString siguientes;
    const int total = app_.Engine().Geocode_a_Coords(q, encontrados, 0, kLimite, siguientes);
    // A city query that names nothing is answered with the present position and no next
    // characters: that is no city to list, and the keyboard keeps every key.
    const bool sin_lugar = step == kCiudad && consulta.IsEmpty() && siguientes.IsEmpty();
    const bool hay = total > 0 && encontrados.Num_Elem() > 0 && !sin_lugar;

    auto acepta_texto = [&] {
        if (!borra) {
            DString t = txtValue_->text;
            t << entrada.c_str();
            txtValue_->text = Mayusculas_UTF8(t);
        } else {
            txtValue_->text = Mayusculas_UTF8(txtValue_->text);
        }
        txtValue_->cursor = static_cast<int32_t>(std::strlen(txtValue_->text.c_str()));
        if (vacio_y_borra) Todas_Las_Teclas();
        else Permite_Siguientes(siguientes);
    };

    if (step == kCiudad) {
        if (!hay) {
            if (vacio_y_borra) {
                Todas_Las_Teclas();
                Pon_Activo(btnOk_, false);
                Tecla_Atras(false);
                Lista_Recientes();
            }
        } else {
            Toma_Encontrados(encontrados, total);
            acepta_texto();
            Pon_Activo(btnOk_, Hay_Marcado());
            Tecla_Atras(!txtValue_->text.IsEmpty());
            if (vacio_y_borra) Lista_Recientes();
        }
        savedCity = txtValue_->text;
    } else if (step == kCalle) {
        if (!hay) {
            ltbResult_->ClearItems();
            ltbResult_->selectedIndex = -1;
            ltbResult_->InvalidateChangedItems();
            if (vacio_y_borra) {
                Todas_Las_Teclas();
                Pon_Activo(btnOk_, true);
            }
        } else {
            Toma_Encontrados(encontrados, total);
            acepta_texto();
            Pon_Activo(btnOk_, vacio_y_borra || Hay_Marcado());
        }
        Tecla_Atras(!txtValue_->text.IsEmpty());
        savedStreet = txtValue_->text;
    } else if (hay) {
        Toma_Encontrados(encontrados, total);
        acepta_texto();
        Pon_Activo(btnOk_, true);
        Tecla_Atras(!txtValue_->text.IsEmpty());
    }
    txtValue_->InvalidateChangedText();
    Muestra_Cuenta(cuenta_antes);
}

void TPageMenuAddress::Muestra_Cuenta(const DString& antes) {
    if (!(lblResultCount_->label == antes)) lblResultCount_->Invalidate();
}

void TPageMenuAddress::Coloca_Paso() {
    static const char* const titulos[] = {"{E279}", "{U65}", "{R8301}", "{R216}"};
    txtValue_->text = DString();
    txtValue_->cursor = 0;
    lblResultCount_->label = DString();
    lblResultCount_->visible = true;
    if (step != kNumero) {
        result.numero = 0;
        result.texto_numero = DString();
    }
    DString titulo = Forma_Larga(engine ? engine->TranslateText(DString(titulos[step])) : DString(titulos[step]));
    titulo << ":";
    lblValueTitle_->label = titulo;
    DString sub;
    if (step != kCiudad) {
        sub = result.ciudad;
        if (!result.distrito.IsEmpty()) sub << " > " << result.distrito.c_str();
        if (step != kCalle) sub << " / " << result.calle.c_str();
    }
    lblSubTitle_->label = sub;
    lblTitle_->visible = step == kCiudad;
    boxStreet_->visible = false;
    if (step == kNumero) lblStreet_->label = result.calle;
    lblValueDomain_->visible = false;
    if (step == kNumero && (result.numero_minimo != 0 || result.numero_maximo != 0)) {
        DString d;
        d << "[" << result.numero_minimo << ".." << result.numero_maximo << "]";
        lblValueDomain_->label = d;
        lblValueDomain_->visible = true;
    }
    if (step != kCiudad) {
        ltbResult_->visible = step != kNumero;
        ltbResult_->ClearItems();
        ltbResult_->selectedIndex = -1;
        candidates.Vacia(true);
    }
    boxChooseIntersection_->visible = step == kNumero;
    btnChooseCountry_->label = result.pais;
    btnChooseCountry_->enabled = step == kCiudad;
    Pon_Activo(btnOk_, step == kCiudad ? Hay_Marcado() : true);
    // The number's text takes letters and signs after its digits: the page's step decides.
    txtValue_->onlyAcceptKeyCharNumbers = false;
    if (step == kNumero) {
        Vista_Teclado('#');
        Tecla_Atras(false);
    } else {
        Vista_Teclado('@');
    }
    if (step == kCiudad) {
        result.calle = DString();
        savedStreet = DString();
    } else {
        Tecla_Atras(false);
    }
    // Coming back to a step with a saved text gives its list back as it was.
    const DString guardado = step == kCiudad ? savedCity : (step == kCalle ? savedStreet : DString());
    if (!guardado.IsEmpty()) {
        DString t = guardado;
        const DString ultimo = Quita_Ultimo_Caracter(t);
        txtValue_->text = t;
        txtValue_->cursor = static_cast<int32_t>(std::strlen(t.c_str()));
        Paso_Busqueda(ultimo);
    }
    Enfoca_Texto();
    Relayout();
    Invalidate();
}

void TPageMenuAddress::Toma_Candidato() {
    const int i = ltbResult_->selectedIndex;
    if (!Hay_Marcado() || i < 0 || i >= candidates.Num_Elem()) return;
    const TGeoCode& g = *candidates.Elem(i);
    if (step == kCiudad) {
        if (g.ciudad == "...") return;
        result = g;
        if (!result.pais.IsEmpty()) app_.Engine().ReCalcula_Coord_Geocode(result);
        if (TConfig* c = Config()) c->Recent_Cities.Nuevo_Archivo(Entrada_Ciudad_Reciente(result));
        step = kCalle;
        Vacia_Candidatos();
        Todas_Las_Teclas();
        app_.Engine().SetDefaultCountry(result.pais);
        Coloca_Paso();
    } else if (step == kCalle) {
        if (Es_Marcador(g)) return;
        result = g;
        // A street the map keeps in several pieces carries the numbers of them all.
        for (int k = 0; k < candidates.Num_Elem(); ++k) {
            const TGeoCode& o = *candidates.Elem(k);
            if (k == i || o.calle != g.calle || o.ciudad != g.ciudad || o.distrito != g.distrito) continue;
            if (o.numero_minimo > 0 && (result.numero_minimo <= 0 || o.numero_minimo < result.numero_minimo))
                result.numero_minimo = o.numero_minimo;
            result.numero_maximo = std::max(result.numero_maximo, o.numero_maximo);
        }
        Vacia_Candidatos();
        Todas_Las_Teclas();
        step = kNumero;
        Coloca_Paso();
    } else if (step == kCruce) {
        if (Es_Marcador(g)) return;
        result = g;
        RaiseCommand("ok", 0, 0, false);
    }
    Enfoca_Texto();
}

void TPageMenuAddress::Lista_Cruces() {
    step = kCruce;
    Coloca_Paso();
    result.calle_cruce = "*";
    VectorP<TGeoCode> encontrados(10, 10, true);
    DString siguientes;
    const int total = app_.Engine().Geocode_a_Coords(result, encontrados, 0, kLimite, siguientes);
    if (total > 0) {
        const DString cuenta_antes = lblResultCount_->label;
        Toma_Encontrados(encontrados, total);
        Muestra_Cuenta(cuenta_antes);
        Tecla_Atras(false);
    }
    Enfoca_Texto();
}

void TPageMenuAddress::Cambia_Pais(TPDAUIEngineCommand& c) {
    auto* elegida = dynamic_cast<TPageChooseCountry*>(c.sender);
    if (!c.handled || !elegida || !app_.Engine().SetDefaultCountry(elegida->chosenCountry)) return;
    result = TGeoCode();
    result.pais = elegida->chosenCountry;
    result.ciudad = result.calle = DString();
    result.numero = 0;
    result.texto_numero = DString();
    savedCity = savedStreet = DString();
    step = kCiudad;
    Vista_Teclado('@');
    Todas_Las_Teclas();
    Vacia_Candidatos();
    Coloca_Paso();
    Paso_Busqueda(DString());
    if (ltbResult_->NumItems() == 0) Lista_Recientes();
}

void TPageMenuAddress::Accion_Modo() {
    result.tipo_geocode = kGeoCodeLugar;
    switch (mode) {
        case kIr: app_.Engine().Moving_Map_Goto_Geocode(result); break;
        case kCasa: app_.Engine().SetHomePosition(result, true); break;
        case kRespondeMotor: app_.Engine().EndAskGeoCode(1, result); break;
        case kVerEnMapa:
            if (step != kCruce) app_.Engine().ReCalcula_Coord_Geocode(result);
            app_.Engine().Pon_Elemento_Actual(&result);
            app_.ExecuteUICommand(kCmdVerElemento, nullptr, -1, DString());
            break;
        default: break;
    }
    Close(1);
}

bool TPageMenuAddress::Numero_Fuera_De_Calle() const {
    const int32_t n = result.numero;
    if (step != kNumero || n <= 0 || (result.numero_minimo <= 0 && result.numero_maximo <= 0)) return false;
    return n < result.numero_minimo || n > result.numero_maximo;
}

void TPageMenuAddress::Ok() {
    // A number the street does not carry would be driven to as some point of the street: the page
    // says so and stays on the number, with the street's numbers.
    if (Numero_Fuera_De_Calle()) {
        TPedidoMessageBox p;
        p.texto = engine ? engine->TranslateText(DString("{R8359}")) : DString("{R8359}");
        p.texto << "\r\n" << result.numero_minimo << " - " << result.numero_maximo;
        p.codigo_botones = TPageMessageBox::kAviso;
        p.sincrono = false;
        TPDAUIEngineElementPage* caja = app_.Factory().MessageBox(app_, p);
        if (!caja) return;
        // The box is the page's own: the engine waits for no answer.
        if (auto* m = dynamic_cast<TPageMessageBox*>(caja)) m->exportFlag = false;
        if (engine) engine->ShowPage(caja, nullptr);
        else delete caja;
        return;
    }
    if (ltbResult_->visible && ltbResult_->NumItems() > 0 && Hay_Marcado()) {
        if (step == kCiudad || step == kCalle) {
            Toma_Candidato();
            return;
        }
        if (step == kCruce) {
            const int i = ltbResult_->selectedIndex;
            if (i >= 0 && i < candidates.Num_Elem() && !Es_Marcador(*candidates.Elem(i))) result = *candidates.Elem(i);
        }
    }
    Accion_Modo();
}

void TPageMenuAddress::Cancela() {
    switch (step) {
        case kCiudad:
            Vacia_Candidatos();
            Todas_Las_Teclas();
            // The engine's question is answered in every mode; the location chooser holds it in mode 3.
            if (mode != kParaCreador) app_.Engine().EndAskGeoCode(0, result);
            Close(0);
            break;
        case kCalle:
            Vacia_Candidatos();
            Todas_Las_Teclas();
            step = kCiudad;
            Lista_Recientes();
            Coloca_Paso();
            break;
        case kNumero:
            step = kCalle;
            Coloca_Paso();
            break;
        default:
            Vacia_Candidatos();
            Todas_Las_Teclas();
            step = kCalle;
            Coloca_Paso();
            break;
    }
    Enfoca_Texto();
}

bool TPageMenuAddress::OnChar(int caracter, bool& handled, bool& swallow, int extra) {
    return txtValue_ ? txtValue_->OnChar(caracter, handled, swallow, extra) : false;
}

bool TPageMenuAddress::OnKeyDown(int key, bool& handled, bool& swallow) {
    if (!txtValue_) return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
    if (key == 13 && (step == kCiudad || step == kCalle) && ltbResult_->NumItems() > 0) {
        if (focused != ltbResult_) ltbResult_->selectedIndex = 0;
        handled = true;
        ltbResult_->RaiseCommand(ltbResult_->onCommand.c_str(), 0, 0, false);
        return true;
    }
    if (key == 13 && step == kNumero) {
        handled = true;
        RaiseCommand("ok", 0, 0, false);
        return true;
    }
    if (key == 8) return txtValue_->OnKeyDown(key, handled, swallow);
    return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
}

bool TPageMenuAddress::OnKeyUp(int key, bool& handled, unsigned ms) {
    if (key == 27) {
        handled = true;
        RaiseCommand("cancel", 0, 0, false);
        return true;
    }
    return TPDAUIEngineElementPage::OnKeyUp(key, handled, ms);
}

void TPageMenuAddress::Detach() {
    candidates.Vacia(true);
    TPDAUIEngineElementPage::Detach();
    app_.Engine().ClearGeocodeCache();
}

void TPageMenuAddress::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    const bool resultado = c.handled;
    c.handled = true;
    DString caracter;
    if (t == "load") {
        for (TPDAUIEngineElementButton* b : {teclado_->keyLeft, teclado_->keyRight, teclado_->keyBack, teclado_->keySpace})
            if (b) b->enabled = false;
        Invalidate();
    } else if (t == "refreshSearchType") {
        Coloca_Paso();
    } else if (Caracter_De_Tecla(t, caracter)) {
        if (!caracter.IsEmpty()) Paso_Busqueda(caracter);
    } else if (t == "space") {
        Paso_Busqueda(DString(" "));
    } else if (t == "back") {
        Paso_Busqueda(DString("<"));
    } else if (t == "refreshEnabledKeys") {
        if (!txtValue_->text.IsEmpty()) {
            DString resto = txtValue_->text;
            const DString cortado = Quita_Ultimo_Caracter(resto);
            txtValue_->text = Mayusculas_UTF8(resto);
            Paso_Busqueda(cortado);
        } else {
            Todas_Las_Teclas();
        }
    } else if (t == "resultListElementSelected") {
        Toma_Candidato();
    } else if (t == "chooseIntersection") {
        Lista_Cruces();
    } else if (t == "chooseCountry") {
        auto* p = new TPageChooseCountry(app_);
        p->endCommand.command = "chooseCountryEnd";
        if (engine) engine->ShowPage(p, nullptr);
        else delete p;
    } else if (t == "chooseCountryEnd") {
        c.handled = resultado;
        Cambia_Pais(c);
        c.handled = true;
    } else if (t == "quorvEngine_datosModificados") {
        Vista_Teclado(-1);
    } else if (t == "ok") {
        Ok();
    } else if (t == "cancel") {
        Cancela();
    } else {
        c.handled = false;
    }
}
