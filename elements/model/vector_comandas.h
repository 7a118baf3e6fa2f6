// The menu under construction that an element's context menu fills. The command vocabulary (names,
// icons, actions) belongs to the settings' commands; this is the least form the elements need until
// the menu builder exists: the items in order, each a command id with its mark, caption and
// parameter.
#pragma once
#include <vector>

#include "base/strings/dstring.h"

// The command that separates groups of items.
constexpr int kComandaSeparador = 10;

struct TItemComanda {
    int comanda = 0;
    bool marcado = false;
    DString texto;
    int parametro = 0;
};

class TVectorComandas {
  public:
    void Anyade_Comanda(int comanda, bool marcado = false, const char* texto = nullptr, int parametro = 0) {
        TItemComanda i;
        i.comanda = comanda;
        i.marcado = marcado;
        if (texto) i.texto = texto;
        i.parametro = parametro;
        items.push_back(i);
    }
    int Numero() const { return static_cast<int>(items.size()); }
    std::vector<TItemComanda> items;
};
