// A projection definition file of the program folder's "projections" as the projection list reads
// it: the same bytes as a general definition and as a transverse Mercator file, then the list
// loaded over both and every user projection it made used both ways.
#include <filesystem>
#include <string>

#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/rejillas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    fuzz::Vacia();
    const std::string carpeta = fuzz::Ruta("projections");
    std::filesystem::create_directory(carpeta);
    const std::string general = fuzz::Escribe("projections/QuorvProy_f.dat", data, size);
    const std::string tm = fuzz::Escribe("projections/QuorvTMProy_f.dat", data, size);

    TDefProy d;
    (void)d.Lee(general.c_str());
    TProyeccion_TM_File f(100);
    (void)f.Lee(tm.c_str());

    TListaProyecciones& l = ListaProyecciones();
    l.Carga_De(carpeta.c_str());
    for (int i = 23; i < l.Num_Elem(); ++i) {
        TProyeccionVirtual* p = l.Elem(i);
        vector3D xy;
        TPuntoGrados g(2.5, 45.5), atras;
        if (p->Grados_a_Proy(g, xy, 0)) (void)p->Proy_a_Grados(xy, atras, 0);
        (void)l.Busca_Nombre(p->Nombre_Corto().c_str());
        delete Clona_Proyeccion(p);
    }
    l.Libera();
    return 0;
}
