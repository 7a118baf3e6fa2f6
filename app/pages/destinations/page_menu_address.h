// TPageMenuAddress: a postal address typed one part at a time (city, street, then a house number
// or a crossing street) on a keyboard that offers only the characters some known name continues
// with; after every key the engine's address search lists its candidates. The address is a
// geocode the page acts on by its mode (go there, make it home, answer the engine's question, show
// it on the map) or keeps for its creator (mode 3).
#pragma once
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "app/pages/destinations/geocode_resultado.h"
#include "elements/geocode/geocode.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementTextBox;
class TPDAUIEngineElementKeyboardBox;
class TPDAUIEngineElementListBox;

class TPageMenuAddress : public TPDAUIEngineElementPage, public TPaginaConGeocode {
  public:
    enum : int { kIr = 0, kCasa = 1, kRespondeMotor = 2, kParaCreador = 3, kVerEnMapa = 5 };
    enum : int { kCiudad = 0, kCalle = 1, kNumero = 2, kCruce = 3 };
    // The limit value of every query.
    static constexpr int kLimite = 10;
    // House numbers take this many digits at most before their first other character, and this
    // many characters in all ("12b", "3/1", "12-14").
    static constexpr int kDigitosNumero = 6;
    static constexpr int kLargoNumero = 12;

    TPageMenuAddress(TZelnorApp& app, const DString& titulo, int modo);
    ~TPageMenuAddress() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnChar(int caracter, bool& handled, bool& swallow, int extra) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    void Detach() override;
    // The address found, which the location chooser reads when the page closes with 1.
    TGeoCode& Resultado() override { return result; }

    int mode;
    int step = kCiudad;
    VectorP<TGeoCode> candidates{5, 5, true};
    TGeoCode result;
    DString title;
    DString savedCity, savedStreet;

  private:
    void Paso_Busqueda(DString entrada);
    void Paso_Numero(const DString& entrada);
    void Llena_Lista();
    void Lista_Recientes();
    void Coloca_Paso();
    void Toma_Candidato();
    void Lista_Cruces();
    void Cambia_Pais(TPDAUIEngineCommand& c);
    void Ok();
    // A typed house number outside the chosen street's lowest and highest numbers.
    bool Numero_Fuera_De_Calle() const;
    void Cancela();
    void Accion_Modo();
    // Takes the found candidates over and shows their count of the total.
    // Repaints the count when its text is no longer the one shown before.
    void Muestra_Cuenta(const DString& antes);
    void Toma_Encontrados(VectorP<TGeoCode>& encontrados, int total);
    void Vacia_Candidatos();
    void Todas_Las_Teclas();
    void Permite_Siguientes(const DString& siguientes);
    void Tecla_Atras(bool activa);
    bool Hay_Marcado();
    void Enfoca_Texto();
    // The keyboard's letters ('@') or numbers ('#') view, or the current one built again.
    void Vista_Teclado(int vista);

    TZelnorApp& app_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* lblSubTitle_ = nullptr;
    TPDAUIEngineElement* lblStreet_ = nullptr;
    TPDAUIEngineElement* boxStreet_ = nullptr;
    TPDAUIEngineElement* lblValueTitle_ = nullptr;
    TPDAUIEngineElementTextBox* txtValue_ = nullptr;
    TPDAUIEngineElement* lblValueDomain_ = nullptr;
    TPDAUIEngineElement* boxChooseIntersection_ = nullptr;
    TPDAUIEngineElementListBox* ltbResult_ = nullptr;
    TPDAUIEngineElement* lblResultCount_ = nullptr;
    TPDAUIEngineElementKeyboardBox* teclado_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
    TPDAUIEngineElement* btnChooseCountry_ = nullptr;
    TPDAUIEngineElement* imgChooseCountry_ = nullptr;
};
