// The registry file "registry.dat" as a damaged program folder may hold it: read, looked up, written
// through and read again.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "platform/registro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string fichero = fuzz::Escribe("registry.dat", data, size);
    plat::Registro_Set_Fichero(fichero.c_str());
    std::u16string v;
    plat::Registro_Existe_Clave("HKEY_LOCAL_MACHINE\\SOFTWARE\\QuorvGPS\\General");
    plat::Registro_Lee("HKEY_LOCAL_MACHINE\\SOFTWARE\\QuorvGPS\\General", "Path_EXE", v);
    const std::u16string escrito = u"a\tb\\c\r\nd";
    if (plat::Registro_Escribe("HKEY_LOCAL_MACHINE/SOFTWARE/QuorvGPS/Fuzz", "Valor", escrito)) {
        // What was saved reads back as written from the file itself.
        plat::Registro_Set_Fichero(fichero.c_str());
        if (!plat::Registro_Lee("HKEY_LOCAL_MACHINE\\SOFTWARE\\QUORVGPS\\fuzz", "valor", v) || v != escrito)
            __builtin_trap();
    }
    plat::Registro_Set_Fichero("");
    return 0;
}
