// Formatting of texts that come from outside the program (language files): the conversions are
// filled from a typed list of values, so that a wrong or hostile text can never read an argument
// that was not given, nor one of another type.
#pragma once
#include <initializer_list>

#include "base/strings/dstring.h"

class TArgFormato {
  public:
    TArgFormato(int v) : entero_(v), es_texto_(false) {}
    TArgFormato(const char* t) : texto_(t ? t : ""), es_texto_(true) {}
    TArgFormato(const DString& t) : texto_(t.c_str()), es_texto_(true) {}
    void Escribe(DString& s) const;

  private:
    const char* texto_ = "";
    int entero_ = 0;
    bool es_texto_;
};

// "%%" gives '%'; each conversion (%s, %d, %i, %u, %x and their flags and widths, which are ignored)
// takes the next value in the list, written as it is; a conversion beyond the list stays as it stands.
DString Formatea_Texto(const char* formato, std::initializer_list<TArgFormato> valores);
