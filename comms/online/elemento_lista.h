// TListElement: one row of the downloader and store pages, a provider, a result, a Dropbox entry,
// a store category or product. Its name holds the item's identifier.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"

class TListElement : public TElementoGPS {
  public:
    // Kinds of item.
    static constexpr int32_t kProveedor = 0;
    static constexpr int32_t kResultado = 1;  // a result, a Dropbox file or a store product
    static constexpr int32_t kCarpeta = 2;    // a Dropbox folder or a store category

    TListElement(const char* id, int32_t tipo, const char* titulo_, const char* imagen_);
    bool GetTitulo(DString& texto) override;
    int TieneHijos() const override { return kind == kCarpeta; }
    DString Id() const { return DString(nombre.nom_total()); }

    int32_t kind = kProveedor;
    DString title;
    DString image;
};
