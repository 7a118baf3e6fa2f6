// The values of the data fields that a mobile answers: speeds, altitudes, courses, the trip
// counters, the navigation values, the fix's own values and the vehicle texts. Numbers are in base
// units (m, m/s, radians, s) and formatted by the element base; "--" stands for a value that is not
// available.
#include <cmath>
#include <cstdio>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/geocode/geocode.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/control_flota.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/hal.h"
#include "engine/hooks/maniobras_ruta.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/movil_moving_map.h"
#include "settings/config/config.h"
#include "settings/units/unidades.h"
#include "tracks/track_ruta_base.h"

namespace {

// Answers a request for one numbered data field with a value and its display text.
// Retorna_Val_Campo_Global2 shields the caller from exceptions and hands over to Valor_Campo,
// which tries a first switch that needs no position, then a second that works on the last point,
// the current fix, the route and the target. Field numbers in neither switch go to the extra
// element and then to the track log. Some requests also change state: they clamp the speed,
// recompute the shared sun object, flag that acceleration is wanted or refresh a depth.
constexpr double kPi = 3.14159265358979323846;
// Turns km/h into m/s: 90 km/h * 0.2777778 gives 25 m/s.
constexpr double kKmhMs = 0.2777778;
constexpr uint32_t kIntervaloProfundidad = 3000;  // ms between two depth look-ups of one id
constexpr const char* kNoDisponible = "--";
constexpr const char* kHoraNoDisponible = "--:--:--";

// One last look-up tick per depth id, for the whole engine.
uint32_t g_tick_profundidad[3] = {0, 0, 0};

// The position's text in the coordinate format of the settings, in the display datum.
DString Texto_Posicion(const TPuntoCoord& p) {
    TConfig* c = Config();
    DString t;
    p.Coord_a_String(t, true, c ? c->DatumDisplay.GetValor() : -1);
    return t;
}

// The route's last waypoint when a route of two or more is followed; else none.
TBaliza* Ultima_Baliza(TTrackRutaBase* r) {
    // A route of a single waypoint counts as having no last one, so field 316 falls back to the
    // target and field 338 shows "--".
    if (!r || r->Num_Balizas() < 2) return nullptr;
    return r->GetBaliza(r->Num_Balizas() - 1);
}

// The hardware library's value of one float entry; false when it is missing or fails.
bool Valor_HAL(int (*entrada)(float*), float& v) {
    // The entry is a function pointer that may be null, so it is tested before the call; a return
    // of zero counts as failure.
    return entrada && entrada(&v) != 0;
}

}  // namespace

bool TDatosMovilMovingMap::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor,
                                                     TParamsRetValCampo& p) {
    // Whatever is thrown while a field is worked out ends here as an error text and a false
    // result, so one failing field does not unwind into the caller.
    try {
        return Valor_Campo(campo, valor, p);
    } catch (...) {
        valor.SetString("Undef Error in TDatosMovilMovingMap::Retorna_Val_Campo_Global2");
        return false;
    }
}

// The result has two kinds of "no value": true with "--" means the field is answered but has
// nothing to show, while false means no answer was given. Keep that difference when adding a case,
// since false is also what an unknown field returns.
bool TDatosMovilMovingMap::Valor_Campo(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    TConfig* c = Config();
    // The number must be stored first, because the element base then prepares the text from the
    // value object it is given.
    auto numero = [&](double v) {
        valor.SetDouble(v);
        Prepara_String_Campo(campo, valor, p);
        return true;
    };
    auto texto = [&](const DString& t) {
        valor.SetString(t.c_str());
        return true;
    };
    auto nada = [&]() { return texto(DString(kNoDisponible)); };
    // The text is emptied before the digits are appended, since << adds to what is already there
    // and the value object may come in used.
    auto entero = [&](int v) {
        valor.SetInteger(v);
        valor.texto = "";
        valor.texto << v;
        return true;
    };
    // Keeps the raw seconds as the number and writes the text as a time span, bypassing the
    // element base's formatting.
    auto lapso = [&](double s) {
        valor.SetDouble(s);
        valor.texto = "";
        TDifTemps(s).A_String(valor.texto);
        return true;
    };
    auto hora_local = [&](const TTempsUTC& t) {
        const TTempsLocal l(t);
        valor.SetDouble(l.Segundos1970());
        l.Hora_Str(valor.texto);
        return true;
    };
    const TDatosGPSActual& fijo = lastFix;
    // Either sign is enough to call the fix missing: a data state of 0, or the valid flag being
    // off.
    const bool sin_fijo = fijo.estado_datos == 0 || !fijo.valido;

    // ---- answered also without a position ----
    switch (campo) {
        case 47: {
            TFuncionesHAL& hal = FuncionesHAL();
            float brujula = 0;
            // The hardware compass replaces the course only while the bearing is locked and the
            // source kind is not 3. If the entry is missing or fails, control drops to the course
            // of the fix below.
            if (bearingLocked && sourceKind != 3 && Valor_HAL(hal.HAL_GetCompass, brujula)) {
                int giro = c ? c->WindowsScreenRotation.GetValor() : 0;
                // The screen rotation counts quarter turns, with 4 treated as three of them. The
                // compass angle is reduced by that turn and brought back above zero: 0.5 rad with
                // one quarter turn gives 0.5 - 1.5708 = -1.0708, then 5.2124. Adding a single full
                // turn is enough for a compass value that is not negative, as at most three
                // quarters are taken off.
                if (giro == 4) giro = 3;
                double r = brujula - giro * kPi / 2;
                if (r < 0) r += 2 * kPi;
                return numero(r);
            }
            if (sin_fijo) return nada();
            return numero(bearing);
        }
        case 65:
            return numero(tripCounters[kContadorParcial].Valor());
        case 64:
            return numero(tripCounters[kContadorTotal].Valor());
        case 335:
            return numero(tripCounters[kContadorTotalB].Valor());
        case 74:
        case 360:
        case 361:
        case 362: {
            TFuncionesHAL& hal = FuncionesHAL();
            // The four temperatures differ just in the library entry used, so the entry is picked
            // first and the call and its failure are handled once.
            int (*entrada)(float*) = campo == 74    ? hal.HAL_GetTemperature
                                     : campo == 360 ? hal.HAL_GetInternalTemperature
                                     : campo == 361 ? hal.HAL_GetExternalTemperature
                                                    : hal.HAL_GetBatteryTemperature;
            float t = 0;
            if (!Valor_HAL(entrada, t)) return nada();
            return numero(t);
        }
        default:
            break;
    }
    // Without a position the answer is false for every field not handled above, and neither the
    // extra element nor the track log is asked.
    if (!hasPosition) return false;

    TPuntoCoord pos;
    Ultimo(pos, 3);
    const TPuntVol ultimo = UltimoV();
    const float altitud = ultimo.coord.altura;
    const int n_recientes = recentFixes.Puntos.Num_Elem();
    TTrackRutaBase* ruta = route;
    TBaliza* objetivo = target;

    switch (campo) {
        case 0: {
            DString t;
            referencePoint.Coord_a_String(t, false, -1);
            return texto(t);
        }
        case 17:
        case 25:
        case 39:
            // Asking for any of the three accelerations raises this flag; nothing in these methods
            // lowers it again.
            accelWanted = 1;
            return numero(campo == 17 ? accelComp2 : campo == 25 ? accel : accelComp1);
        case 18: {
            if (!referencePoint.Rellenado()) return false;
            double d = TPuntoCoord::Distancia(pos, referencePoint, 1);
            TEnumUnidades u = 0;
            DString t;
            // The unit is chosen to suit the size of the distance, so number, unit and text are
            // set by hand here and the usual formatting is skipped. With no units object the text
            // stays empty and the unit 0.
            if (const TUnidades* un = Unidades()) un->Convierte_a_Longitud_Oportuna(d, u, t);
            valor.SetDouble(d);
            valor.unidad = u;
            valor.texto = t;
            return true;
        }
        case 19: {
            if (!fijo.valido) return nada();
            DString t = Texto_Posicion(pos);
            // Coordinates come as tab-separated parts. The last tab becomes a line break and
            // earlier ones two spaces, so parts A, B and C show as "A  B" on one line and "C" on
            // the next.
            const int ultimo_tab = t.strchr_inv('\t');
            DString s;
            for (int i = 0; i < t.strlen(); ++i) {
                if (t[i] != '\t')
                    s << t[i];
                else if (i == ultimo_tab)
                    s << '\n';
                else
                    s << "  ";
            }
            return texto(s);
        }
        case 20:
            if (!referencePoint.Rellenado()) return false;
            return numero(TPuntoCoord::Rumbo_a(pos, referencePoint, false));
        case 21:
            // The clamp is written back to the member, so later readers of the speed, such as
            // fields 59 and 347, also see zero.
            if (speed < 0) speed = 0;
            if (sin_fijo) return nada();
            return numero(speed);
        case 22:
            if (sin_fijo) return nada();
            return numero(bearing);
        case 29:
        case 151:
            return numero(0);
        case 37: {
            // -9999 stands for unknown ground height, and anything under -9998 is taken as no data
            // for ground and altitude alike. With both known, 850 m over ground at 600 m gives 250
            // m.
            const float suelo = hub ? hub->Altura_Relieve(pos) : -9999.0f;
            if (sin_fijo || altitud < -9998.0f || suelo < -9998.0f) return nada();
            return numero(altitud - suelo);
        }
        case 41:
            if (altitud < -200.0f) return nada();
            return numero(altitud);
        case 46: {
            // As a person reads an address: the city once, the number after its street.
            DString t;
            if (geocode) geocode->A_StrLinea(t);
            return texto(t);
        }
        case 49: {
            DString t(fijo.sentencia_posicion);
            t << fijo.texto_extra2;
            return texto(t);
        }
        case 57: {
            const float suelo = hub ? hub->Altura_Relieve(pos) : -9999.0f;
            if (suelo < -9998.0f) return nada();
            return numero(suelo);
        }
        case 58: {
            TThreadBlockElem b(&recentFixes, false, "MMap:Campos");
            // The last point sits at the count minus one; testing the count makes an empty list
            // answer 0 and keeps index -1 from being used.
            return numero(n_recientes > 0 ? recentFixes.Planeo(n_recientes - 1) : 0.0f);
        }
        case 59: {
            // No slope is shown until the speed exceeds the configured minimum for moving.
            if (!c || speed <= c->MinSpeed_Moving.GetValor()) return nada();
            // The track log is preferred when it holds points; otherwise the recent fixes serve.
            // The lock below is taken on whichever list was chosen, and the points are counted
            // under it.
            TVolGPS* t = trackLog && trackLog->Puntos.Num_Elem() > 0 ? trackLog : &recentFixes;
            TThreadBlockElem b(t, false, "MMap:Campos");
            const int n = t->Puntos.Num_Elem();
            return numero(n > 0 ? t->Pendiente(n - 1) : 0.0f);
        }
        case 61: {
            TThreadBlockElem b(&recentFixes, false, "MMap:Campos");
            // Power is worked out between the first and last recent fixes, so it takes at least
            // two points; with fewer the answer is 0.
            return numero(n_recientes > 1 ? recentFixes.Potencia_Entre(0, n_recientes - 1) : 0.0);
        }
        case 62: {
            if (sin_fijo) return nada();
            TThreadBlockElem b(&recentFixes, false, "MMap:Campos");
            return numero(n_recientes > 0 ? recentFixes.Velocidad_Vertical_Punto(n_recientes - 1) : 0.0);
        }
        case 70:
            valor.SetInteger(accelTrend);
            valor.texto = accelTrend > 0 ? "+" : accelTrend < 0 ? "-" : " ";
            return true;
        case 71:
            return numero(maxAltitude);
        case 72:
            return numero(trackLog && trackLog->Velocidad_Max > maxSpeed ? trackLog->Velocidad_Max
                                                                         : maxSpeed);
        case 73:
            return entero(0);
        case 77:
            return texto(DString("3.2v"));
        case 79:
            return entero(trackLog ? trackLog->Puntos.Num_Elem() : 0);
        case 81: {
            IEnvioPosiciones* envio = Envio_Posiciones_Existente();
            if (!envio) return texto(DString("Off"));
            const DString estado = envio->GetEstado();
            // An empty status reads "Off" when sending is disabled or there are no settings. A
            // status that is not empty is shown even while sending is disabled.
            if ((!c || !c->GPRS_Sending_Enabled.GetValor()) && estado.IsEmpty()) return texto(DString("Off"));
            return texto(estado);
        }
        case 82:
            return entero(fijo.entero_reserva);
        case 83:
        case 84:
        case 85: {
            if (!trackLog) return texto(DString());
            TThreadBlockElem b(trackLog, false, "MMap:Campos");
            const double parado = trackLog->Tiempo_Parado.segundos;
            const double duracion = trackLog->Puntos.Num_Elem() > 1 ? trackLog->Duracion().segundos : 0.0;
            if (campo == 83) return lapso(parado);
            if (campo == 84) return lapso(duracion);
            // Moving time is the whole duration less the stopped time and the log's marked
            // duration: 3600 - 600 - 300 = 2700 s. The duration counts as 0 with fewer than two
            // points, so the difference can go negative and is cut to 0.
            const double moviendo = duracion - parado - trackLog->Marca_Duracion.segundos;
            return lapso(moviendo < 0 ? 0 : moviendo);
        }
        case 87:
            return texto(DString(extraFile.nom_total()));
        case 89:
            return texto(DString(fijo.diferencial ? "YES" : "NO"));
        case 90:
            return entero(ultimo.satelites);
        case 91:
        case 92:
            if (altitud < -300.0f) return nada();
            return numero(altitud);
        case 93: {
            float v = 0;
            if (!Valor_HAL(FuncionesHAL().HAL_GetPressure, v)) return nada();
            return numero(v);
        }
        case 95: {
            DString t;
            if (geocode) t = geocode->calle.IsEmpty() ? geocode->nombre_lugar : geocode->calle;
            return texto(t);
        }
        case 96: {
            DString t;
            if (geocode) geocode->A_StrPk(t);
            return texto(t);
        }
        case 99:
        case 347: {
            const double limite = Limite_Velocidad();
            if (limite < 0) return nada();
            // Field 347 is the excess over the limit: 27.5 m/s against 25 m/s gives 2.5, and
            // driving below the limit gives a negative number.
            return numero(campo == 99 ? limite : speed - limite);
        }
        case 110:
        case 111:
            if (!trackLog) return numero(0);
            return trackLog->Retorna_Val_Campo_Global2(campo, valor, p);
        case 124:
            return numero(tripCounters[kContadorAscenso].Valor());
        case 186:
            return numero(tripCounters[kContadorDescenso].Valor());
        case 152:
            return numero(fijo.hdop * 3.0);
        case 198:
        case 199: {
            if (!fijo.valido) return nada();
            const DString t = Texto_Posicion(pos);
            const int tab = t.strchr_inv('\t');
            // Field 198 takes what precedes the last tab and field 199 what follows it. Parts A, B
            // and C give "A B" and "C". Text without a tab goes whole to 198 and leaves 199 empty.
            DString parte = tab < 0 ? (campo == 198 ? t : DString())
                                    : (campo == 198 ? t.SubString(0, tab) : t.SubString(tab + 1));
            parte.Sustituye('\t', ' ');
            return texto(parte);
        }
        case 218:
            if (!geocode || geocode->cuenta_poi < 0) return nada();
            return entero(geocode->cuenta_poi);
        case 300:
            return numero(distToNext);
        case 301:
            if (distToEnd < 0) return nada();
            return numero(distToEnd);
        case 302:
        case 303: {
            const double t = campo == 302 ? timeToNext : timeToEnd;
            // Written as a negated comparison so that zero, negative values and NaN all end as
            // "--".
            if (!(t > 0)) return nada();
            return lapso(t);
        }
        case 304:
        case 305: {
            const double t = campo == 304 ? timeToNext : timeToEnd;
            if (!(t > 0)) return nada();
            TTempsUTC ahora;
            ahora.Set_Ahora();
            // Arrival is the present clock time plus the remaining seconds, shown in local time:
            // 1800 s left at 14:00 gives 14:30. The time of the fix plays no part.
            return hora_local(ahora + TDifTemps(t));
        }
        case 306:
            return numero(tripCounters[kContadorVelocidadMedia].Media(0));
        case 323: {
            const TContadorMovil& k = tripCounters[kContadorVelocidadMedia];
            double v = 0;
            // This average divides the counter's total by the clock time since the track log
            // began, stops included: 36000 m in 3600 s gives 10 m/s. A total under 10, an empty
            // log, a null start or less than one second elapsed gives 0.
            if (trackLog && trackLog->Puntos.Num_Elem() > 0 && k.total >= 10) {
                TTempsUTC inicio, ahora;
                trackLog->Tiempo_Inicio(inicio);
                ahora.Set_Ahora();
                const double d = (ahora - inicio).segundos;
                if (!inicio.Es_Nulo() && d >= 1.0) v = k.total / d;
            }
            return numero(v);
        }
        case 307: {
            if (bearingToNext < 0) return nada();
            char b[16];
            // Degrees are cut to a whole number, not rounded, and padded to three digits: 1.5708
            // rad shows as 090. The remainder turns a full 360 into 000.
            std::snprintf(b, sizeof b, "%03d", static_cast<int>(bearingToNext * 180.0 / kPi) % 360);
            valor.SetDouble(bearingToNext);
            valor.texto = b;
            valor.texto << Texto_Idioma(SECCION_DUVIDAZI, 97);
            return true;
        }
        case 308:
            return texto(objetivo ? DString(objetivo->GetSubString(TBaliza::TEXTO_NOMBRE)) : DString());
        case 309:
            if (routeDistance < 0) return nada();
            return numero(routeDistance);
        case 310:
            return numero(routeIndex);
        case 311: {
            const double largo = ruta ? ruta->Distancia_Total() : 0.0;
            // A missing or practically zero route length stops here, before it is used as the
            // divisor. Otherwise 2500 m of a 10000 m route shows as 25%.
            if (largo <= 0.001) return nada();
            char b[32];
            std::snprintf(b, sizeof b, "%.0f%%", routeDistance / largo * 100.0);
            valor.SetDouble(routeDistance / largo * 100.0);
            valor.texto = b;
            return true;
        }
        case 312:
            if (!objetivo) return nada();
            // Height above the target, negative when below it. Field 337 has the opposite sign: at
            // 500 m with a target at 800 m, this one gives -300 and 337 gives 300.
            return numero(altitud - objetivo->coord.altura);
        case 313:
            if (!objetivo) return numero(0);
            return numero(Diferencia_Angulos(bearingToNext, bearing));
        case 314:
            return objetivo && objetivo->Retorna_Val_Campo_Global2(campo, valor, p);
        case 315:
        case 316: {
            TBaliza* referencia = objetivo;
            // Field 316 aims at the end of the route, but keeps the target when there is no route
            // of two or more waypoints.
            if (campo == 316)
                if (TBaliza* ultima = Ultima_Baliza(ruta)) referencia = ultima;
            if (!referencia) return nada();
            const double dif = altitud - referencia->coord.altura;
            // Under one metre of height difference the ratio would grow without bound, so a fixed
            // 100 is answered. Beyond that, 3000 m to go with 150 m of height to lose gives 20,
            // and being lower than the point gives a negative ratio.
            if (std::fabs(dif) < 1.0) return numero(100);
            return numero((campo == 315 ? distToNext : distToEnd) / dif);
        }
        case 317:
            if (!ruta || distToRoute < 0) return nada();
            return numero(distToRoute);
        case 318: {
            DString t;
            if (objetivo) {
                const DString comentario(objetivo->GetSubString(TBaliza::TEXTO_DESCRIPCION));
                if (ruta && ruta->Tiene_Tramos_OnRoad()) {
                    // An on-road route's point carries the road's name before its lanes: plain text,
                    // which read as signpost items would lose its first letter as an item type.
                    const int k = comentario.strchr('#');
                    const DString nombre = k < 0 ? comentario : comentario.SubString(0, k);
                    if (!nombre.IsEmpty()) t << ":" << nombre;
                } else {
                    // Each piece starts with a colon: a target named "Cruce" described as "fuente"
                    // gives ":Cruce:   fuente".
                    t << ":" << objetivo->GetSubString(TBaliza::TEXTO_NOMBRE);
                    if (!comentario.IsEmpty()) t << ":   " << comentario;
                }
            }
            return texto(t);
        }
        case 364: {
            DString t;
            if (objetivo) {
                const DString comentario(objetivo->GetSubString(TBaliza::TEXTO_DESCRIPCION));
                const int k = comentario.strchr('#');
                // The counterpart of field 318 on on-road routes: it returns the description from
                // the '#' onwards, with the '#' kept, and an empty text when there is none.
                if (k >= 0) t = comentario.SubString(k);
            }
            return texto(t);
        }
        case 321: {
            TThreadBlockElem b(&recentFixes, false, "MMap:Campos");
            return numero(n_recientes > 0 ? recentFixes.Velocidad_Punto(n_recientes - 1) : 0.0f);
        }
        case 330: {
            // State 0 becomes 3 and state 2 stays 2, whatever the valid flag says; any other state
            // gives 5 when the fix is valid and 4 when it is not.
            const int e = fijo.estado_datos == 0 ? 3 : fijo.estado_datos == 2 ? 2 : fijo.valido ? 5 : 4;
            return entero(e);
        }
        case 334:
            // The course has to be taken off again: a stored 1.55 with a course of 1.50 gives 0.05
            // rad. A negative course is counted as 0.
            if (sin_fijo || fijo.rumbo_variacion < -0.5f) return nada();
            // The RMC reader keeps the variation with the course added.
            return numero(fijo.rumbo_variacion - (fijo.rumbo < 0 ? 0.0f : fijo.rumbo));
        case 337:
        case 338: {
            const TBaliza* b = campo == 337 ? objetivo : Ultima_Baliza(ruta);
            if (!b || b->coord.altura < -1000.0f) return nada();
            return numero(b->coord.altura - altitud);
        }
        case 340:
        case 341: {
            if (fijo.hora.Es_Nulo() || !pos.Rellenado()) return nada();
            // The sun object is a shared member, so it must be recalculated for this place and
            // time before the day type and the hours are read. Day types other than NORMAL have no
            // sunrise or sunset to show. Field 348 recalculates it with the present clock instead
            // of the fix's time.
            sun.calcSun(pos, fijo.hora);
            if (sun.Tipo_Dia() != TSunPosition::NORMAL) return nada();
            TTempsUTC t;
            if (campo == 340)
                sun.getSunRise(t);
            else
                sun.getSunSet(t);
            return hora_local(t);
        }
        case 342:
            return numero(tripCounters[kContadorCO2].Valor());
        case 344:
            return numero(tripCounters[kContadorCO2Parcial].Valor());
        case 348: {
            if (sourceKind == 3 || !pos.Rellenado()) return false;
            TTempsUTC ahora;
            ahora.Set_Ahora();
            sun.calcSun(pos, ahora);
            return entero(sun.IsSunOn(ahora) ? 1 : 2);
        }
        case 350:
            return numero(fijo.hdop);
        case 351:
        case 367:
        case 368:
        case 369:
        case 370:
        case 371: {
            // Field 351 asks for manoeuvre 0 and fields 367 to 371 for manoeuvres 1 to 5.
            const int k = campo == 351 ? 0 : campo - 366;
            TManiobraRuta m;
            // Manoeuvre distances are measured along the route, so the distance already covered is
            // subtracted: 5200 - 4700 leaves 500 m. The on-road change distance stands in for the
            // first manoeuvre alone.
            if (Maniobra_Ruta(*this, k, m)) return numero(m.distancia - routeDistance);
            if (campo == 351 && onRoadChangeDist > 0) return numero(onRoadChangeDist);
            return nada();
        }
        case 352: {
            TManiobraRuta m;
            if (!Maniobra_Ruta(*this, 0, m)) return nada();
            // The low four bits of the code hold the angle in steps of ten degrees: a low digit of
            // 9 gives 90 degrees, or 1.5708 rad.
            return numero((m.codigo & 0xF) * 10.0 * kPi / 180.0);
        }
        case 353:
        case 354: {
            const double t = campo == 353 ? cruiseTimeToNext : cruiseTimeToEnd;
            if (!(t > 0)) return nada();
            return lapso(t);
        }
        case 363:
            // A reserve value of zero or more is answered as it is. Otherwise the number is
            // estimated from the satellites: 3 give 50 and 6 give 100.
            if (fijo.entero_reserva >= 0) return numero(fijo.entero_reserva);
            return numero(fijo.satelites > 0 ? fijo.satelites * 100.0 / 6.0 : 0.0);
        case 372: {
            if (!ruta || routeIndex < -1.0f) return false;
            // Picks the waypoint after the next one: an index of 2.4 has floor 2 and gives 4,
            // while field 380 adds one and gives 3. That waypoint is then asked for its own field
            // 314.
            const int k = static_cast<int>(std::floor(routeIndex)) + 2;
            if (k < 0 || k >= ruta->Num_Balizas()) return false;
            return ruta->GetBaliza(k)->Retorna_Val_Campo_Global2(314, valor, p);
        }
        case 380: {
            TElementoGPS* e = nullptr;
            if (!ruta) {
                e = objetivo;
            } else if (!ruta->Tiene_Tramos_OnRoad()) {
                const int k = static_cast<int>(std::floor(routeIndex)) + 1;
                if (k >= 0 && k < ruta->Num_Balizas()) e = ruta->GetBaliza(k);
            }
            if (!e) return false;
            // The answer is a pointer to the live waypoint, not a copy. On-road routes give none,
            // and the result is then false.
            valor.dato = e;
            valor.tipo = 0;
            return true;
        }
        case 382:
        case 383:
        case 384: {
            const float v = routeClimb[campo - 382];
            if (!ruta || v < -2.0f) return nada();
            return numero(v);
        }
        case 385:
        case 386:
        case 387: {
            const int k = campo - 385;
            // The refresh may return without a new look-up, so the value read next can be an
            // earlier one.
            Refresca_Profundidad(k, pos);
            if (depths[k] < -2.0f) return nada();
            return numero(depths[k]);
        }
        case 605: {
            if (fleetId.IsEmpty() && Varios_Moviles() && c) return texto(DString(c->GPRS_User_Name.c_str()));
            return texto(fleetId);
        }
        case 606:
            return texto(label);
        case 607: {
            if (fijo.hora.Es_Nulo()) return texto(DString(kHoraNoDisponible));
            TTempsUTC ahora;
            ahora.Set_Ahora();
            const double edad = (ahora - fijo.hora).segundos;
            // Ages under two days show as a time span; longer ones as whole days, so 200000 s
            // shows 2 and the word for days.
            if (edad < 2 * 86400.0) return lapso(edad);
            valor.SetDouble(edad);
            valor.texto = "";
            valor.texto << static_cast<int>(edad / 86400.0) << " " << Texto_Idioma("MovingMap", 138);
            return true;
        }
        case 608:
        case 609: {
            if (ultimo.tiempo < 1.0) return texto(DString(kHoraNoDisponible));
            TTempsUTC t;
            t.Set_Segundos1970(ultimo.tiempo);
            TTempsUTC ahora;
            ahora.Set_Ahora();
            const bool viejo = (ahora - t).segundos >= 86400.0;
            TTemps mostrada = t;
            // Field 608 shows UTC and field 609 local time. In both, a point a day old or more
            // gets its date before the hour.
            if (campo == 609) mostrada = TTempsLocal(t);
            valor.SetDouble(mostrada.Segundos1970());
            DString h;
            mostrada.Hora_Str(h);
            valor.texto = "";
            if (viejo) {
                mostrada.Fecha_Str(valor.texto);
                valor.texto << " ";
            }
            valor.texto << h;
            return true;
        }
        case 611:
            return texto(vehicleText4);
        case 612:
            return texto(vehicleText3);
        case 903:
            valor.SetString(symbolFile.nom_total());
            valor.icono = symbolIcon;
            return true;
        case 904:
            if (fleetId.IsEmpty() && c) return texto(DString(c->GPRS_Sending_Nick.c_str()));
            return texto(vehicleName);
        case 905:
            return texto(vehicleText1);
        case 907:
            return texto(vehicleText2);
        case 906:
            if (!trackLog) return false;
            valor.SetInteger(static_cast<int>(trackLog->Color.Palabra()));
            Prepara_String_Campo(campo, valor, p);
            return true;
        case 908:
            if (!trackLog) return false;
            return entero(trackLog->IsLoadChecked() ? 1 : 0);
        case 2601:
            // Most instrument fields answer 0 when the fix lacks the reading, so a zero here does
            // not prove that one was received. The bow heading, field 2609, answers "--" instead.
            return numero(fijo.Presente[TDatosGPSActual::kHayVelAgua] ? fijo.velocidad_agua : 0.0f);
        case 2602:
            return numero(fijo.Presente[TDatosGPSActual::kHayTempAgua] ? fijo.temperatura_agua : 0.0f);
        case 2603:
            return numero(fijo.Presente[TDatosGPSActual::kHayProfundidad] ? fijo.profundidad : 0.0f);
        case 2604:
            return numero(fijo.Presente[TDatosGPSActual::kHayVientoRelativo] ? fijo.viento_rel_angulo : 0.0f);
        case 2605: {
            // The direction the apparent wind blows from, over ground: its angle off the bow plus
            // the course shown.
            if (!fijo.Presente[TDatosGPSActual::kHayVientoRelativo]) return numero(0);
            // The sum is folded into one turn: 5.0 + 2.5 = 7.5 gives 1.2168 rad. fmod keeps the
            // sign of its input, so -0.5 needs the full turn added and becomes 5.7832.
            double r = std::fmod(fijo.viento_rel_angulo + Rumbo_Mostrado(), 2 * kPi);
            if (r < 0) r += 2 * kPi;
            return numero(r);
        }
        case 2609:
            if (!fijo.Presente[TDatosGPSActual::kHayRumboProa] || compassHeading < 0) return nada();
            return numero(compassHeading);
        case 2610:
            return numero(fijo.Presente[TDatosGPSActual::kHayVientoRelativo] ? fijo.viento_rel_velocidad
                                                                             : 0.0f);
        case 2611:
            return numero(fijo.Presente[TDatosGPSActual::kHayVientoReal]
                              ? fijo.Instrumentos[TDatosGPSActual::kValVientoRealVel]
                              : 0.0f);
        case 2607:
        case 2608:
            valor.SetDouble(3333);
            valor.texto = "_!!!!";
            return true;
        default:
            break;
    }
    // Not the mobile's own: its extra element's fields, then its track log's.
    if (extraElement && extraElement->Retorna_Val_Campo_Global2(campo, valor, p)) return true;
    return trackLog && trackLog->Retorna_Val_Campo_Global2(campo, valor, p);
}

double TDatosMovilMovingMap::Limite_Velocidad() {
    const double via = geocode ? geocode->velocidad_maxima : -1.0;
    TConfig* c = Config();
    const double usuario = c ? c->UserMaxSpeed.GetValor() : 0.0;
    if (usuario > 0 && (usuario * kKmhMs < via || via < 0)) return usuario * kKmhMs;
    return via;
}

// Looks up the depth at the mobile (0), at the next waypoint (1) or at the anchor (2) and stores
// it in depths. It works only when the vehicle type setting is 3. Early exits leave the stored
// value as it was, except for the anchor's reset.
void TDatosMovilMovingMap::Refresca_Profundidad(int k, const TPuntoCoord& pos) {
    TConfig* c = Config();
    if (!hub || !c || c->Vehicle_Type.GetValor() != 3) return;
    const uint32_t ahora = GetTickCountAdv();
    // Zero marks an id not looked up yet. The unsigned subtraction stays right when the tick
    // counter wraps: from 4294967000 to 2000 is 2296 ms, still inside the interval.
    if (g_tick_profundidad[k] != 0 && ahora - g_tick_profundidad[k] < kIntervaloProfundidad) return;
    // A tick of exactly 0 is stored as 1, or it would read as "not looked up yet". The tick is set
    // before the place is checked, so an attempt that finds no place also starts the wait.
    g_tick_profundidad[k] = ahora ? ahora : 1;
    TPuntoCoord donde;
    if (k == 0) {
        donde = pos;
    } else if (k == 1) {
        if (!route) return;
        const int i = static_cast<int>(std::floor(routeIndex)) + 1;
        if (i < 0 || i >= route->Num_Balizas()) return;
        donde = route->GetBaliza(i)->coord;
    } else {
        // The anchor's depth is cleared first, so a failed look-up shows "--", as values below -2
        // do. Ids 0 and 1 keep their last depth in that case.
        depths[2] = -10.0f;
        donde = anchorPosition;
    }
    if (!donde.Rellenado()) return;
    float minima = 0, maxima = 0;
    // The shallower end of the range is kept: 3.2 and 5.0 store 3.2.
    if (hub->mapSet.Consulta_Profundidad(donde, minima, maxima)) depths[k] = std::min(minima, maxima);
}
