// TPageBuy: browses the store's catalogue, categories nested in categories and products with their
// price, description and picture. Browse only: nothing is bought, fetched or unlocked here.
#pragma once
#include <vector>

#include "app/pages/online/visor_paginas.h"
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "comms/online/tienda.h"
#include "ui/elements/page/page.h"

class TElementoGPS;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementSliderBox;
class TZelnorApp;

class TPageBuy : public TPDAUIEngineElementPage {
  public:
    explicit TPageBuy(TZelnorApp& app);
    ~TPageBuy() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The ids of the categories shown, the root "0" first, and the titles of those entered.
    const std::vector<DString>& Categorias() const { return categorias_; }
    const std::vector<DString>& Titulos() const { return titulos_; }

  private:
    void Lanza(const char* comando);
    void Descarga_Catalogo();
    void Muestra_Categoria(const char* id);
    void Muestra_Producto();
    void Ok();
    void Cancela();
    DString Traduce(const char* texto) const;
    // "{U114}", then ": " and the titles of the categories entered joined by " / ".
    DString Titulo_Categoria() const;

    TZelnorApp& app_;
    TVisorOnlineApp visor_;
    InAppStore tienda_;
    VectorP<TElementoGPS> elementos_;
    std::vector<DString> categorias_, titulos_;
    DString producto_;

    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElementSliderBox* slider_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* imgProductIcon_ = nullptr;
    TPDAUIEngineElement* lblProductTitle_ = nullptr;
    TPDAUIEngineElement* lblProductPrice_ = nullptr;
    TPDAUIEngineElement* lblProductDescription_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
};
