/* A library that leaves a mark when it is loaded: the file named by QUORV_TRAMPA. The viewer's tests
   check that opening its path never loads it. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void Marca(void) {
    const char* ruta = getenv("QUORV_TRAMPA");
    if (!ruta) return;
    FILE* f = fopen(ruta, "w");
    if (f) {
        fputs("loaded\n", f);
        fclose(f);
    }
}

__attribute__((visibility("default"))) int Funcion(const char* texto) {
    return texto ? 1 : 0;
}
