#include "comms/online/elemento_lista.h"

TListElement::TListElement(const char* id, int32_t tipo, const char* titulo_, const char* imagen_)
    : TElementoGPS(TOG_ListElement, nullptr), kind(tipo), title(titulo_), image(imagen_) {
    nombre.Set_nom_total(id ? id : "");
}

bool TListElement::GetTitulo(DString& texto) {
    texto = title;
    return true;
}
