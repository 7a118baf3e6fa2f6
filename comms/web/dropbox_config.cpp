#include "comms/web/dropbox_config.h"

#include "settings/store/var_config.h"

TClienteDropbox* Crea_Cliente_Dropbox(TConfiguracion* config, DString* error) {
    if (!config) {
        if (error) *error = "Error: no settings for the Dropbox application";
        return nullptr;
    }
    // Settings of the store for as long as they are read; nothing here is assigned, so nothing is
    // written back.
    TstringConfig clave(true, kSeccionDropbox, kClaveAplicacionDropbox, config, "");
    TCryptStringConfig secreto(true, kSeccionDropbox, kSecretoAplicacionDropbox, config, "");
    const DString k = clave.Valor();
    const DString s = secreto.Valor();
    if (k.IsEmpty() || s.IsEmpty()) {
        if (error) *error = "Error: the Dropbox application key or secret is not set";
        return nullptr;
    }
    return new TClienteDropbox(k.c_str(), s.c_str());
}
