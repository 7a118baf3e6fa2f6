#!/usr/bin/env python3
# Reads one JSON text per line of the file named first and writes, for each, its leaves in text
# order: path, kind and value (strings as hexadecimal UTF-8, numbers as repr of a float), then "--".
import json
import sys


def hoja(ruta, v, out):
    if isinstance(v, bool):
        out.append(f"{ruta}\t{'true' if v else 'false'}\t")
    elif v is None:
        out.append(f"{ruta}\tnull\t")
    elif isinstance(v, (int, float)):
        out.append(f"{ruta}\tnumber\t{float(v)!r}")
    elif isinstance(v, str):
        out.append(f"{ruta}\tstring\t{v.encode('utf-8').hex()}")
    elif isinstance(v, list):
        out.append(f"{ruta}\tarray\t{len(v)}")
        for i, x in enumerate(v):
            hoja(f"{ruta}/{i}", x, out)
    else:
        out.append(f"{ruta}\tobject\t{len(v)}")
        for k, x in v.items():
            hoja(f"{ruta}/{k.encode('utf-8').hex()}", x, out)


with open(sys.argv[1], encoding="utf-8") as f:
    for linea in f:
        out = []
        hoja("", json.loads(linea), out)
        print("\n".join(out))
        print("--")
