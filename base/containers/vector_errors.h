// Container error report. Every misuse of a container (an index outside it, an empty slot, a failed
// allocation) is formatted as "VDGerr:code-class-count,index,capacity,growth", written to the common
// log for the first 255 reports of a run and thrown as a C text that callers catch.
#pragma once
#include <cstdint>

// Formats, logs and throws the report as `const char*`. The thrown text lives in storage of the
// throwing thread that is not reused by the next few reports, so it stays readable while handled.
[[noreturn]] void Error_Vectores_DG_x(int codigo, const char* clase, int n, int indice, int capacidad,
                                      int incremento);

// Reports a failed allocation (code 15): element size in the count field, element count in the
// index field.
inline void Verifica_Ptr(const void* p, int tam_elem, int num_elem) {
    if (!p) Error_Vectores_DG_x(15, "", tam_elem, num_elem, -1, -1);
}

// Reports made in this run, and a reset so that tests can start from a known count.
int Num_Errores_Vectores();
void Reinicia_Errores_Vectores();

// Releases a block allocated with new[] and leaves the pointer null.
template <class T>
inline void Libera_Buffer(T*& p) {
    delete[] p;
    p = nullptr;
}
