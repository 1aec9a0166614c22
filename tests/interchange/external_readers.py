"""Files that the system writes, read by other programs' readers.

Runs write_exchange_files into a temporary folder, then checks:
  - points.dxf with ezdxf and with GDAL's `ogrinfo -al`: every point is a
    POINT on layer "point" at X=E, Y=N, Z=Z, and its name a TEXT of height
    0.2 on layer "PT#" at the same place;
  - header.dxf, the variant with a HEADER naming code page 936, the same
    way, its Chinese names decoded by both readers as they were written;
  - points.csv with Python's csv module: the same values, quotes, commas and
    blanks inside values included, and the code only where there is one.
Exit status 0 when everything matches; the first mismatch is printed.
"""
import csv
import math
import re
import subprocess
import sys
import tempfile

import ezdxf

ENCODING = "cp936"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def close(a, b):
    return math.isclose(a, b, rel_tol=0, abs_tol=1e-9)


def same_place(place, expected):
    return all(close(a, b) for a, b in zip(place, expected)) and len(place) == 3


def expected_points(folder, file_name):
    points = []
    with open(folder + "/expected.tsv", encoding=ENCODING, newline="") as f:
        for line in f.read().split("\n"):
            if not line:
                continue
            name_of_file, name, n, e, z, code = line.split("\t")
            if name_of_file == file_name:
                points.append({"name": name, "n": n, "e": e, "z": z, "code": code})
    if not points:
        fail("expected.tsv lists no points for " + file_name)
    return points


def place_of(point):
    return (float(point["e"]), float(point["n"]), float(point["z"]))


def check_ezdxf(path, points):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    dots = [p for p in msp if p.dxftype() == "POINT"]
    texts = [t for t in msp if t.dxftype() == "TEXT"]
    if len(dots) != len(points) or len(texts) != len(points):
        fail("ezdxf: %d POINTs and %d TEXTs for %d points" % (len(dots), len(texts), len(points)))
    for dot, text, point in zip(dots, texts, points):
        place = place_of(point)
        if dot.dxf.layer != "point" or not same_place(tuple(dot.dxf.location), place):
            fail("ezdxf: POINT %s on %s at %s, expected %s" % (
                point["name"], dot.dxf.layer, tuple(dot.dxf.location), place))
        if (text.dxf.layer != "PT#" or text.dxf.text != point["name"]
                or not close(text.dxf.height, 0.2)
                or not same_place(tuple(text.dxf.insert), place)):
            fail("ezdxf: TEXT %r on %s at %s height %s, expected %r at %s" % (
                text.dxf.text, text.dxf.layer, tuple(text.dxf.insert), text.dxf.height,
                point["name"], place))
    print("ezdxf: %d points as expected" % len(points))


def check_ogrinfo(path, points):
    run = subprocess.run(["ogrinfo", "-al", path], capture_output=True, encoding="utf-8")
    if run.returncode != 0:
        fail("ogrinfo exit %d: %s" % (run.returncode, run.stderr))
    features = []
    for block in re.split(r"^OGRFeature\([^)]*\):\d+$", run.stdout, flags=re.M)[1:]:
        layer = re.search(r"^\s*Layer \(String\) = (.*)$", block, re.M)
        text = re.search(r"^\s*Text \(String\) = (.*)$", block, re.M)
        geometry = re.search(r"^\s*POINT Z \(([^)]*)\)$", block, re.M)
        if not layer or not geometry:
            fail("ogrinfo: a feature without layer or point geometry:\n" + block)
        features.append({
            "layer": layer.group(1),
            "text": text.group(1) if text else None,
            "place": tuple(float(v) for v in geometry.group(1).split()),
        })
    if len(features) != 2 * len(points):
        fail("ogrinfo: %d features for %d points" % (len(features), len(points)))
    for i, point in enumerate(points):
        dot, label = features[2 * i], features[2 * i + 1]
        place = place_of(point)
        if dot["layer"] != "point" or not same_place(dot["place"], place):
            fail("ogrinfo: point %s is %s" % (point["name"], dot))
        if label["layer"] != "PT#" or label["text"] != point["name"] or not same_place(
                label["place"], place):
            fail("ogrinfo: text of %s is %s" % (point["name"], label))
    print("ogrinfo: %d points as expected" % len(points))


def check_csv(path, points):
    with open(path, encoding=ENCODING, newline="") as f:
        raw = f.read()
    if not raw.endswith("\r\n") or "\n" in raw.replace("\r\n", ""):
        fail("csv: lines must end in CR LF")
    rows = list(csv.reader(raw.splitlines()))
    if len(rows) != len(points):
        fail("csv: %d rows for %d points" % (len(rows), len(points)))
    for row, point in zip(rows, points):
        expected = [point["name"], point["n"], point["e"], point["z"]]
        if point["code"]:
            expected.append(point["code"])
        if row != expected:
            fail("csv: row %r, expected %r" % (row, expected))
    print("csv: %d rows as expected" % len(points))


def main():
    if len(sys.argv) < 2:
        fail("usage: external_readers.py [EMULATOR...] WRITE_EXCHANGE_FILES")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(sys.argv[1:] + [folder], check=True)
        check_ezdxf(folder + "/points.dxf", expected_points(folder, "points.dxf"))
        check_ogrinfo(folder + "/points.dxf", expected_points(folder, "points.dxf"))
        check_ezdxf(folder + "/header.dxf", expected_points(folder, "header.dxf"))
        check_ogrinfo(folder + "/header.dxf", expected_points(folder, "header.dxf"))
        check_csv(folder + "/points.csv", expected_points(folder, "points.csv"))


if __name__ == "__main__":
    main()
