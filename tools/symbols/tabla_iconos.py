#!/usr/bin/env python3
"""Writes the waypoint symbol table (elements/waypoints/tabla_iconos_garmin.inc) from
data/symbols/garmin_symbols.txt. Run it again after editing the text; the output is committed."""
import re
import sys
from pathlib import Path

raiz = Path(__file__).resolve().parents[2]
fuente = raiz / "data/symbols/garmin_symbols.txt"
destino = raiz / "elements/waypoints/tabla_iconos_garmin.inc"

secciones = {}
actual = None
for linea in fuente.read_text(encoding="utf-8").splitlines():
    if linea.startswith("#") or not linea.strip():
        continue
    m = re.fullmatch(r"\[(\w+)\]", linea.strip())
    if m:
        actual = m.group(1)
        secciones[actual] = []
        continue
    secciones[actual].append(linea)

def texto(nombre):
    return " ".join(secciones[nombre])

entradas = []
for m in re.finditer(r'(-?\d+) "([^"]*)"', texto("ids")):
    entradas.append({"id": int(m.group(1)), "nombre": m.group(2), "ozi": -1, "mlr": -1, "d103": -1,
                     "gpx": None, "magellan": None})

def asigna(seccion, patron, campo, conv):
    cursor = 0
    n = 0
    for m in re.finditer(patron, texto(seccion)):
        nombre, valor = m.group(1), m.group(2)
        for i in list(range(cursor, len(entradas))):
            if entradas[i]["nombre"] == nombre:
                break
        else:
            sys.exit(f"{seccion}: {nombre} not found after entry {cursor}")
        entradas[i][campo] = conv(valor)
        cursor = i + 1
        n += 1
    return n

n_gpx = asigna("gpx", r'"([^"]*)" as "([^"]*)"', "gpx", str)
n_ozi = asigna("ozi", r'"([^"]*)" (-?\d+)', "ozi", int)
n_d103 = asigna("d103", r'"([^"]*)" (-?\d+)', "d103", int)
n_mlr = asigna("mlr", r'"([^"]*)" (-?\d+)', "mlr", int)
n_mag = asigna("magellan", r'"([^"]*)" "([^"]*)"', "magellan", str)
tipos = re.findall(r'"([^"]*)"', texto("coursepoint"))

assert len(entradas) == 292, len(entradas)
assert (n_gpx, n_ozi, n_d103, n_mlr, n_mag, len(tipos)) == (117, 117, 17, 20, 42, 16)

def c(s):
    return "nullptr" if s is None else '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'

with destino.open("w", encoding="utf-8") as f:
    f.write("// Written by tools/symbols/tabla_iconos.py from data/symbols/garmin_symbols.txt; do not edit.\n")
    f.write("// Garmin id, OziExplorer number, MLR code, old Garmin number, GPX name, name, Magellan code.\n")
    f.write("static const TEntradaIcono kTablaIconos[] = {\n")
    for e in entradas:
        gpx = e["gpx"] if e["gpx"] is not None else e["nombre"]
        f.write(f'    {{{e["id"]}, {e["ozi"]}, {e["mlr"]}, {e["d103"]}, {c(gpx)}, {c(e["nombre"])}, {c(e["magellan"])}}},\n')
    f.write("};\n\nstatic const char* const kTiposCoursePoint[] = {\n")
    for t in tipos:
        f.write(f"    {c(t)},\n")
    f.write("};\n")
