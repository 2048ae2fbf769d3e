#!/usr/bin/python3
"""Reads DXF files with ezdxf, an independent reader, and prints what they hold as JSON.

Usage: dxf_oku.py FILE...
Output: a list with one object per file: its $INSUNITS, its layers, every polyline (layer,
closed, points), line, circle (layer, centre, radius) and text (layer, text), and the number of
errors ezdxf's audit finds. Exit 3 when ezdxf cannot be imported, 1 when a file cannot be read.
"""
import json
import sys

try:
    import ezdxf
except ImportError as e:
    sys.stderr.write("ezdxf bulunamadı (Debian paketi python3-ezdxf, /usr/bin/python3 ile): %s\n" % e)
    sys.exit(3)


def read(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    msp = doc.modelspace()
    out = {
        "file": path,
        "insunits": doc.header.get("$INSUNITS"),
        "layers": sorted(layer.dxf.name for layer in doc.layers),
        "polylines": [],
        "lines": [],
        "circles": [],
        "texts": [],
        "others": [],
        "audit_errors": len(auditor.errors),
    }
    for e in msp:
        kind = e.dxftype()
        layer = e.dxf.layer
        if kind == "LWPOLYLINE":
            out["polylines"].append({"layer": layer, "closed": bool(e.closed),
                                     "points": [[p[0], p[1]] for p in e.get_points("xy")]})
        elif kind == "POLYLINE":
            out["polylines"].append({"layer": layer, "closed": bool(e.is_closed),
                                     "points": [[v.dxf.location.x, v.dxf.location.y]
                                                for v in e.vertices]})
        elif kind == "LINE":
            out["lines"].append({"layer": layer, "start": [e.dxf.start.x, e.dxf.start.y],
                                 "end": [e.dxf.end.x, e.dxf.end.y]})
        elif kind == "CIRCLE":
            out["circles"].append({"layer": layer, "x": e.dxf.center.x, "y": e.dxf.center.y,
                                   "r": e.dxf.radius})
        elif kind in ("TEXT", "MTEXT"):
            text = e.dxf.text if kind == "TEXT" else e.text
            # Characters outside the file's code page are written as \U+XXXX (DXF R2000 and
            # older), which CAD programs show as the character.
            if ezdxf.has_dxf_unicode(text):
                text = ezdxf.decode_dxf_unicode(text)
            out["texts"].append({"layer": layer, "text": text})
        else:
            out["others"].append(kind)
    return out


def main(paths):
    result = []
    for p in paths:
        try:
            result.append(read(p))
        except Exception as e:  # a file ezdxf cannot read is the finding
            sys.stderr.write("%s okunamadı: %s\n" % (p, e))
            return 1
    sys.stdout.write(json.dumps(result, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
