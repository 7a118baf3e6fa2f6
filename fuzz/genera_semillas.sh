#!/usr/bin/env bash
# Writes the seed corpora of fuzz/corpus/ with the project's own writers: genera_semillas (XML, zip,
# BMP, CBMP, GIF, glyph atlases, ini files, typed values), the code-page and time-zone generators
# and the container packer of tools/; the models are the 3D tests' own model files, and the tar.gz
# packs (the project writes none) come from python3's tarfile. Files of the same names are
# rewritten; every other file of the corpus (the inputs that once failed) stays.
#
#   fuzz/genera_semillas.sh        (after a configure of build/: cmake --preset default)
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=fuzz/corpus
cmake --build build -j 4 --target genera_semillas generador_codepages generador_timezones empaqueta_contenedor
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$corpus"
build/tools/genera_semillas "$corpus"

# Code-page tables: a plain one, the Arabic one with its contextual forms, the Thai one.
build/tools/generador_codepages "$tmp/cp" >/dev/null
mkdir -p "$corpus/codepages"
for cp in 1252 1256 874; do cp "$tmp/cp/codepage$cp.dat" "$corpus/codepages/"; done

# Three records of the generated time-zone table (records have no header: any run of them is a
# table), a summer-time rule among them; the two leading bytes are the zone number the settings hold
# and the summer-time switch.
build/tools/generador_timezones tools/timezones/zonas.txt "$tmp/todas.dat" >/dev/null
for z in 2 3 39; do dd if="$tmp/todas.dat" bs=1580 skip=$z count=1 status=none; done > "$tmp/tz.dat"
mkdir -p "$corpus/timezones"
{ printf '\x00\x01'; cat "$tmp/tz.dat"; } > "$corpus/timezones/tres_zona0_verano"
{ printf '\x02\x00'; cat "$tmp/tz.dat"; } > "$corpus/timezones/tres_zona2"
{ printf '\x07\x01'; head -c 1580 "$tmp/tz.dat"; } > "$corpus/timezones/una_sin_zona7"

# Containers; the leading byte chooses the extension the target names the file with.
printf '<page name="p"/>\n' > "$tmp/page.xml"
printf 'linea uno\nlinea dos ; nota\n' > "$tmp/b.txt"
head -c 700 /dev/zero | tr '\0' 'x' > "$tmp/datos.bin"
: > "$tmp/vacio"
build/tools/empaqueta_contenedor "$tmp/c1" "page.xml=$tmp/page.xml" "b.txt=$tmp/b.txt" "vacio=$tmp/vacio"
build/tools/empaqueta_contenedor "$tmp/c2" "Mixed.Case=$tmp/datos.bin"
mkdir -p "$corpus/contenedor"
{ printf '\x00'; cat "$tmp/c1"; } > "$corpus/contenedor/skin_tres"
{ printf '\x01'; cat "$tmp/c2"; } > "$corpus/contenedor/btrk_uno"

# tar.gz packs: plain files in folders, a folder entry, a link, and names that leave the folder
# (refused by the reader); one compressed, one plain tar (zlib reads both).
python3 - "$tmp" "$corpus/targz" <<'PY'
import io, os, sys, tarfile
tmp, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
def pack(name, mode, entries):
    with tarfile.open(os.path.join(out, name), mode, format=tarfile.USTAR_FORMAT) as t:
        for n, kind, data in entries:
            i = tarfile.TarInfo(n)
            i.mtime = 1700000000
            if kind == "dir":
                i.type = tarfile.DIRTYPE
                t.addfile(i)
            elif kind == "link":
                i.type = tarfile.SYMTYPE
                i.linkname = data
                t.addfile(i)
            else:
                i.size = len(data)
                t.addfile(i, io.BytesIO(data))
pack("pack.tar.gz", "w:gz", [("tiles", "dir", None), ("tiles/a.png", "file", b"\x89PNG" + bytes(600)),
                             ("tiles/b.txt", "file", b"hello\n"), ("enlace", "link", "tiles/a.png")])
def trim(name):
    # A tar is padded to 10 KB; the reader stops at the first empty header, so one is kept.
    p = os.path.join(out, name)
    d = open(p, "rb").read().rstrip(b"\0")
    d += b"\0" * (-len(d) % 512) + b"\0" * 1024
    open(p, "wb").write(d)
pack("fuera.tar", "w", [("../fuera.txt", "file", b"x"), ("/tmp/absoluto.txt", "file", b"y"),
                        ("ok.txt", "file", b"z" * 513)])
trim("fuera.tar")
PY

# Models: the 3D tests' own files.
mkdir -p "$corpus/modelo_3di" "$corpus/vrml"
for m in elementos macros texturas void; do cp "graphics/tests/data/modelos/$m.3di" "$corpus/modelo_3di/"; done
for m in modelo def; do cp "graphics/tests/data/modelos/$m.wrl" "$corpus/vrml/"; done

# Compiled skins: a whole one (themes inheriting, style sheet, a layout, a bitmap and a strip), one
# with its skin.xml only, and a cut one.
cat > "$tmp/skin.xml" <<'XML'
<skin version="440" title="x"><fontName value="DejaVuSans"/><embeddedFontNames value="a.ttf,../b.ttf"/><bitmapExtension value="bmp"/>
<themes inheritsFromDefaultSkin="true"><theme name="green" title="Green"><themerule type="image" image="*" filters="opacity(50);brightnesscontrast(-20,10);fill(1,2,3)"/><themerule type="color" page="*" color="FF0000" replaceby="00FF00" break="true"/><themerule type="stockcolor" name="chart.axes" color="102030"/></theme>
<theme name="greendark" inheritRulesFromTheme="green"><themerule type="image" image="button" filters="invert;hsl(10,20,30)"/></theme></themes></skin>
XML
printf 'label { fontSize:12 }\nbutton.x { background:#FF0000 }\n' > "$tmp/styles.css"
printf '<page><label id="a"/></page>' > "$tmp/main.xml"
python3 - "$tmp" <<'PY'
import struct, sys
def bmp(w, h):
    fila = (w * 3 + 3) & ~3
    datos = b"".join(b"".join(bytes([(x * 40) % 256, (y * 30) % 256, 200]) for x in range(w)) + b"\0" * (fila - w * 3)
                     for y in range(h))
    return (struct.pack("<2sIHHI", b"BM", 54 + len(datos), 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(datos), 2835, 2835, 0, 0) + datos)
open(sys.argv[1] + "/button.bmp", "wb").write(bmp(4, 4))
open(sys.argv[1] + "/strip.bmp", "wb").write(bmp(32, 8))
PY
printf '<skin version="440"/>' > "$tmp/s2.xml"
mkdir -p "$corpus/skin_cskin"
build/tools/empaqueta_contenedor "$corpus/skin_cskin/completo" "skin.xml=$tmp/skin.xml" "styles.css=$tmp/styles.css" \
  "main.xml=$tmp/main.xml" "button.bmp=$tmp/button.bmp" "strip.bmp=$tmp/strip.bmp"
build/tools/empaqueta_contenedor "$corpus/skin_cskin/solo_skin" "skin.xml=$tmp/s2.xml"
head -c 120 "$corpus/skin_cskin/completo" > "$corpus/skin_cskin/cortado"

# Map calibrations: the OziExplorer fixtures and their calibration-text twins of make_demo_maps.
cmake --build build -j 3 --target make_demo_maps
mkdir -p "$tmp/fx" "$corpus/imp" "$corpus/ozi_map"
build/tools/make_demo_maps --fixtures "$tmp/fx"
for f in ll4 ll2 utm4 world; do cp "$tmp/fx/$f.imp" "$corpus/imp/"; done
for f in ll4 ll2 msf2 utm4 utm4n; do cp "$tmp/fx/$f.map" "$corpus/ozi_map/"; done

# Bitmap fonts: one height of the DejaVu fixture font, and the same without its trailer.
cmake --build build -j 3 --target escribe_cfont
mkdir -p "$corpus/cfont"
build/tools/escribe_cfont /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$corpus/cfont/dejavu10.cfont" 10
head -c -8 "$corpus/cfont/dejavu10.cfont" > "$corpus/cfont/sin_final.cfont"

ls -R "$corpus" | head -100
