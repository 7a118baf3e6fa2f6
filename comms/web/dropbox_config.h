// The Dropbox client of the configured application. Its key is the setting "Dropbox" /
// "Clave_Aplicacion"; its secret, "Dropbox" / "Secreto_Aplicacion", is kept enciphered under the
// settings key, so neither is part of the program: "gps.default" ships them.
#pragma once
#include "base/strings/dstring.h"
#include "comms/web/dropbox.h"

class TConfiguracion;

constexpr const char* kSeccionDropbox = "Dropbox";
constexpr const char* kClaveAplicacionDropbox = "Clave_Aplicacion";
constexpr const char* kSecretoAplicacionDropbox = "Secreto_Aplicacion";

// A client signed with the store's application key and secret; null, with the reason in the error
// text, when either is missing or the secret does not decipher.
TClienteDropbox* Crea_Cliente_Dropbox(TConfiguracion* config, DString* error);
