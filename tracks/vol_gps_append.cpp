// The growing log: each call appends to the track's file only the points added since the last
// write, and then thins the old points in memory while the file keeps all of them.
#include <cmath>
#include <cstdio>

#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "elements/model/bloqueo_elemento.h"
#include "tracks/firma_igc.h"
#include "tracks/vol_gps.h"

bool TVolGPS::GravateAppendReduciendo(DString& error, int recientes) {
    const bool igc = nombre.es_extension("IGC");
    const bool trk = nombre.es_extension("TRK");
    const bool primera = Tiempo_Append.Es_Nulo();
    if (!igc && !trk) {
        if (Puntos_Quitados > 0) {
            error = "Error name in GravateAppendReduciendo ";
            error << nombre.nom_total();
            return false;
        }
        if (!GravateI(error, nullptr)) return false;
        if (primera) return false;
        const int n = Puntos.Num_Elem();
        if (n > 0) Tiempo_Append.Set_Segundos1970(Puntos[n - 1].tiempo);
        return true;
    }
    if (Puntos.Num_Elem() == 0) return true;
    // The security steps belong to flight logs only: a TRK file has no place for a G record.
    TFirmaIGC* firma = igc && Firma_Propia ? Firma_IGC() : nullptr;
    TFicheroKVX f;
    if (primera) {
        // The first write replaces the file as a whole, through the safe save.
        if (!f.Abre(nombre.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error)) return false;
    } else if (firma && firma->posicion_g > 0) {
        if (!f.Abre(nombre.nom_total(), ABRE_LECTURA | ABRE_ACTUALIZA | ABRE_BINARIO, &error)) return false;
        f.Posicionate64(firma->posicion_g);
    } else {
        if (!f.Abre(nombre.nom_total(), ABRE_ANYADIR | ABRE_BINARIO, &error)) return false;
    }
    bool ok = true;
    if (primera) {
        if (firma) firma->Reinicia();
        if (igc) {
            TFirmaIGC* anterior = Firma_Conectada;
            Firma_Conectada = firma;
            ok = Guarda_IGC(f, error, false);
            Firma_Conectada = anterior;
        } else {
            ok = Escribe_TRK(f, nullptr);
        }
        if (!ok) {
            f.CierraEx(false, nullptr);
            return false;
        }
        Puntos_Escritos_Append = Puntos.Num_Elem();
    } else {
        const double hecho = Tiempo_Append.Segundos1970();
        const bool indice_vale = Indice_Escrito >= 0 && Indice_Escrito < Puntos.Num_Elem() &&
                                 Puntos.Existe(Indice_Escrito) &&
                                 std::fabs(Puntos[Indice_Escrito].tiempo - hecho) < 0.001;
        const int i = indice_vale ? Indice_Escrito : Vertice_En_Tiempo(hecho, true);
        DString l;
        if (igc) {
            ok = Lineas_Append_IGC(i + 1, l, error);
        } else {
            const int sistema = Config_LeeInt("Coordenadas", "Sistema_Guardar", 1);
            for (int k = i + 1; k < Puntos.Num_Elem(); ++k) {
                if (!Puntos.Existe(k)) continue;
                TPuntVol::Escribe_Linea_TRK(Puntos[k], l, sistema, nombre);
                l << "\r\n";
            }
        }
        if (firma) firma->Actualiza(l.c_str(), l.strlen());
        f.GuardaBytes(l.c_str(), l.strlen());
        if (!ok) {
            f.CierraEx(true, nullptr);
            return false;
        }
        Puntos_Escritos_Append += Puntos.Num_Elem() - 1 - i;
    }
    if (firma) {
        firma->posicion_g = f.PosActual64();
        Registro_G = firma->Escribe_Registro_G();
        if (!Registro_G.IsEmpty()) {
            DString g = Registro_G;
            g << "\r\n";
            f.GuardaBytes(g.c_str(), g.strlen());
        }
        f.SetEndOfFile();
    }
    if (f.Abierto() && !f.CierraEx(true, &error)) return false;
    if (Inicio_Registro.Segundos1970() < 1.0) Inicio_Registro.Set_Segundos1970(Puntos[0].tiempo);
    Tiempo_Append.Set_Segundos1970(Puntos[Puntos.Num_Elem() - 1].tiempo);
    Indice_Escrito = Puntos.Num_Elem() - 1;

    // Thinning of the old points in memory.
    const int n = Puntos.Num_Elem();
    if (recientes < n - Indice_Append1 - 1) Indice_Append1 = n - recientes - 1;
    if (Indice_Append1 - Indice_Append2 > 500) {
        const int reduccion = Config_LeeInt("TiempoReal", "Track_Reduction", 80);
        const int h = reduccion == 0    ? 0
                      : reduccion == 50 ? 2
                      : reduccion == 90 ? 10
                      : reduccion == 95 ? 20
                                        : 5;
        if (h > 0) {
            int borrados = 0;
            for (int i = Indice_Append2 + 1; i <= Indice_Append1; ++i)
                if (i % h != 0) ++borrados;
            VectorPuntVol quedan;
            quedan.Reserva(n - borrados, true);
            for (int i = 0; i < n; ++i) {
                if (!Puntos.Existe(i)) continue;
                if (i > Indice_Append2 && i <= Indice_Append1 && i % h != 0) continue;
                *quedan.Anyade_Nuevo() = std::move(Puntos[i]);
            }
            Puntos.Intercambia(quedan);
            Indice_Append1 -= borrados;
            Indice_Escrito -= borrados;
            Indice_Append2 = Indice_Append1;
            Puntos_Quitados += borrados;
            TeModifique(nullptr);
        } else {
            Indice_Append2 = Indice_Append1;
        }
    }
    int vacios = 0;
    for (int i = 0; i < Puntos.Num_Elem(); ++i)
        if (!Puntos.Existe(i)) ++vacios;
    if (vacios > 0) {
        char b[512];
        std::snprintf(b, sizeof b, "ERROR REDUCCION TRACKS: Faltan %d puntos en el track %s.", vacios,
                      nombre.nom_total());
        RegistraComun(b, true);
    }
    return true;
}

bool TVolGPS::Copia_Log(TVolGPS& copia, DString& error) {
    TThreadBlockElem b(this, false, "TVolGPS::Copia_Log");
    const int n = Puntos.Num_Elem();
    if (Puntos_Quitados <= 0) {
        copia.Copia_De(*this, 0, n - 1);
        return true;
    }
    if (!copia.Lee(nombre, error, nullptr)) return false;
    double hecho = -1e300;
    for (int i = 0; i < copia.Puntos.Num_Elem(); ++i)
        if (copia.Puntos.Existe(i) && copia.Puntos[i].tiempo > hecho) hecho = copia.Puntos[i].tiempo;
    for (int i = 0; i < n; ++i)
        if (Puntos.Existe(i) && Puntos[i].tiempo > hecho) copia.Anyade_Punt(new TPuntVol(Puntos[i]));
    return true;
}
