// Setting a page's bound elements, any of which the skin may leave out (then nothing happens).
#pragma once

#include "base/strings/dstring.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/elements/element.h"

inline void Pon_Texto(TPDAUIEngineElement* e, const DString& t) {
    if (e) e->label = t;
}
inline void Pon_Visible(TPDAUIEngineElement* e, bool v) {
    if (e) e->visible = v;
}
inline void Pon_Barra(TPDAUIEngineElement* e, int valor) {
    if (auto* b = dynamic_cast<TPDAUIEngineElementProgressBar*>(e)) b->value = valor;
}
