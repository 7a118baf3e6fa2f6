// Routing sections: the bytes as a section file, read as a vector map reads its section, then every
// block, node and arc of each network read, with road names, TMC texts, a snap and a route search
// between the snapped positions of its first and last nodes, whose path is built into a route and
// its itinerary detailed (manoeuvres over the fuzzed arcs). A bad block may throw the routing
// error and a search may run out of its areas; nothing may read outside its buffers.
#include "fuzz/fuzz_comun.h"
#include "base/files/fichero_kvx.h"
#include "geodesy/datums.h"
#include "routing/network/red_tramos.h"
#include "maps/conjunto/rutas_charts.h"
#include "routing/router/contexto_routing.h"
#include "routing/router/motor_routing.h"
#include "routing/search/busqueda_ruta.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    static const bool datums = [] {
        // The manoeuvres measure bearings on the datums the program starts with.
        DString error;
        if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) std::abort();
        return true;
    }();
    (void)datums;
    const std::string ruta = fuzz::Escribe("a.net", data, size);
    {
        TFicheroKVX f;
        TCriticalSectionKVX cerrojo;
        TRedesMapaTramos redes;
        DString error;
        if (f.Abre(ruta.c_str(), ABRE_LECTURA | ABRE_BINARIO, &error) &&
            redes.Lee_Seccion_Routing(f, &cerrojo, true, 0, nullptr, error)) {
            for (int i = 0; i < 2; ++i) {
                auto* r = static_cast<TRedMapa*>(redes.Subred(i));
                if (!r) continue;
                r->Set_Nombres(true);
                const int32_t n = std::min<int32_t>(r->num_nodos, 4096);
                for (int32_t k = 0; k < n; ++k) {
                    try {
                        TNodoRed nr;
                        if (!r->Lee_Nodo(k, nr)) continue;
                        float x = 0, y = 0;
                        r->Coord_Nodo(k, x, y);
                        for (int a = 0; a < nr.num; ++a) {
                            const uint8_t* reg = nr.Registro(a);
                            const int32_t t = nr.Destino(a);
                            (void)r->Codigo_Velocidad(nr, a);
                            (void)Giro_Permitido(nr.cabecera, a, (a + 1) % nr.num);
                            (void)r->Nombre_Arco(k, a);
                            if (reg) {
                                DString texto;
                                r->TMC_En_Punto(nr.Punto(), Carretera_Registro(reg), texto);
                                (void)Longitud_Registro(reg);
                            }
                            if (t > 0) r->Marca(t, k, a);
                        }
                    } catch (const TXErrorRouting&) {
                    }
                }
                try {
                    TPuntoCoord p;
                    p.lon = int32_t(size * 7919);
                    p.lat = int32_t(size * 104729);
                    float d = 1e-4f;
                    int32_t nodo = -1;
                    TPuntoEnRed e;
                    r->Nodo_Cercano(p, d, 0, nodo, e);
                } catch (const TXErrorRouting&) {
                }
                try {
                    // A route between the snapped positions of the first and the last node.
                    TMotorRouting router(nullptr);
                    router.Set_Redes(0, r, r);
                    TPuntoEnRed si, sf;
                    int32_t a = -1, b = -1;
                    float da = 1e-6f, db = 1e-6f;
                    if (r->num_nodos > 2 && r->Nodo_Cercano(r->PuntoCoord_Nodo(1), da, 0, a, si) &&
                        r->Nodo_Cercano(r->PuntoCoord_Nodo(r->num_nodos - 1), db, 0, b, sf)) {
                        if (si.indice1 >= 0) a = -1;
                        if (sf.indice1 >= 0) b = -1;
                        router.Crea_Nodos_Extremos(a, si, b, sf);
                        router.Codifica_Nodos(a, b);
                        TBusquedaRuta busca(router);
                        TRuta ruta;
                        float coste = 0;
                        DString texto;
                        if (busca.Busca_Camino(a, b, -1.0f, ruta, coste, nullptr, texto, 1.39, 0, 1)) {
                            TParamsBuscaTramo q;
                            q.inicio = q.copia_inicio = si.punto;
                            q.fin = q.copia_fin = sf.punto;
                            q.ruta = &ruta;
                            TContextoRouting(router).Construye_Ruta(q, 0);
                        }
                        router.Reset_Nodos_Virtuales();
                    }
                } catch (const TXErrorRouting&) {
                } catch (const TXErrorLimitesCaminoCorto&) {
                }
                r->Libera_Bloques();
            }
        }
    }
    fuzz::Vacia();
    return 0;
}
