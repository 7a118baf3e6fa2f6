// How a remote text command is taken apart: the command word before the first comma and the
// argument after it. A comma in first place starts no argument: the whole text is the word.
#pragma once
#include <cstring>

#include "base/strings/dstring.h"

inline void Separa_Comando_Texto(const char* comando, DString& palabra, DString& argumento) {
    const char* coma = comando ? std::strchr(comando, ',') : nullptr;
    argumento = "";
    if (!coma || coma == comando) {
        palabra = comando ? comando : "";
        return;
    }
    palabra = DString(comando).Mid(0, static_cast<int>(coma - comando));
    argumento = coma + 1;
}
