// A text that reads as XML becomes the system's rich text ("\quorvrichtext;" and its markup),
// wrapped in <html> first when its root is something else; any other text comes back unchanged.
#pragma once
#include "base/strings/dstring.h"

void Texto_A_RichText(DString& out, const char* texto);
