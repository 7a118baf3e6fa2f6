// The condition test that filters the items of the options file and of the menu files: the
// platform, the product, prototypes, and (only when the caller passes a list of names) the
// "remove" and "add" lists.
#pragma once
#include <vector>

#include "base/strings/dstring.h"

class TItemXML;

bool Cumple_Condiciones(const TItemXML& nodo, const std::vector<DString>* nombres = nullptr);
