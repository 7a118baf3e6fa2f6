// A serial port that records the modem line functions (DTR, RTS), which ptys lack.
#pragma once
#include <vector>

#include "comms/gps/puerto_com.h"

class TPuertoGrabador : public TPuertoCom {
  public:
    std::vector<int> lineas;

  protected:
    bool Llamada_Linea(int funcion) override {
        lineas.push_back(funcion);
        return true;
    }
};
