// The viewer's colour-by-value parameters ("Colorv"): the tracks coloured by a field take their
// colour from where the value lies on a gradient over the value range, the gradient chosen by the
// field (the speeds red to green, the climb blue to red, the others the rainbow).
#pragma once
#include "graphics/colors/color_variable.h"

class TColorv : public TColorVariableParams {
  public:
    // The field the tracks are coloured by ("Campos"/"Colorear"; -1 none).
    int campo = -1;
    // The value range over the loaded tracks, in the user's units; valid once collected.
    double minimo = 0, maximo = 0;
    bool valido = false;
    // 0 the default gradient, 1 the speed fields (10, 31, 60), 2 the climb field (33).
    int tipo_gradiente = 0;

    // The preset of the gradient kind, spread over the range.
    void Aplica_Gradiente();
};
