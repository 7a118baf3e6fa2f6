/*
 * Connects the icon cache to the zip routines: the cache travels through the archive walk as an
 * untyped context pointer, and Pasa_Miembro turns it back to deliver each member.
 */
#include "graphics/icons/paquetes_zip.h"

#include "base/files/zip_kvx.h"
#include "base/files/zip_utils.h"
#include "graphics/icons/dib_cache.h"

namespace {

void Pasa_Miembro(void* contexto, const char* archivo, const char* miembro, int32_t tamano, const char* datos) {
    static_cast<TDibCache*>(contexto)->Anyade_de_Memoria(archivo, miembro, tamano, datos);
}

}  // namespace

bool Lista_Miembros_Paquete(const char* archivo, Vector<DString>& miembros) {
    // Listed apart first, so a failed listing leaves miembros untouched; on success the names are
    // appended to what it held.
    Vector<DString> todos;
    if (!Lista_Zip(archivo, todos)) return false;
    for (int i = 0; i < todos.Num_Elem(); ++i) {
        const DString& n = todos[i + todos.Base()];
        char ultimo = n.Ultimo_Caracter();
        if (!n.IsEmpty() && ultimo != '/' && ultimo != '\\') miembros.Anyade(n);
    }
    return true;
}

int Carga_Miembros_Paquete(const char* archivo, TDibCache& cache) {
    return Recorre_Zip_Memoria(archivo, &cache, Pasa_Miembro);
}

bool Existe_Miembro_Paquete(const char* nombre) { return Existe_En_Zip(nombre); }
