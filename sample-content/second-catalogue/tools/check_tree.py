#!/usr/bin/python3
"""Checks the second catalogue's server tree the way the app reads it:

1. every catalogue is one the app accepts (a "lessons" array, an icon folder text longer
   than 10 characters, an "additional_data" object), and every lesson it lists is served
   at its "url", plainly and as ".zip";
2. every file name that a lesson document quotes ("name.png", ".jpg", ".txt", ".svg", ".mp3")
   is in the lesson's raster, vector or audio folder, as the download's final check wants;
3. every archive a lesson document describes is served with the size it gives.

Exit status 1 and one line per problem when something is wrong.
"""
import json
import os
import re
import sys
import zipfile

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "server")
NAME = re.compile(r'"([\w\-]+\.(?:png|jpg|jpeg|txt|svg|mp3))"', re.IGNORECASE)


def path(p):
    return os.path.join(ROOT, p.lstrip("/"))


def main():
    problems = []
    cats = []
    for dp, _, fn in os.walk(path("/api/v6/lessons")):
        cats += [os.path.join(dp, n) for n in fn if n.endswith(".json")]
    if not cats:
        problems.append("no catalogue under api/v6/lessons")
    seen = set()
    for c in sorted(cats):
        doc = json.load(open(c, encoding="utf-8"))
        if not isinstance(doc.get("lessons"), list):
            problems.append("%s: no lessons array" % c)
            continue
        prefix = doc.get("icons", {}).get("paths", {}).get("raster", {}).get("128")
        if not isinstance(prefix, str) or len(prefix) <= 10:
            problems.append("%s: icon folder missing or too short" % c)
        if not isinstance(doc.get("additional_data"), dict):
            problems.append("%s: additional_data is not an object" % c)
        for e in doc["lessons"]:
            url = e["url"]
            if url in seen:
                continue
            seen.add(url)
            for p in (url, url + ".zip"):
                if not os.path.isfile(path(p)):
                    problems.append("%s: lesson %s not served at %s" % (c, e["number"], p))
            if not os.path.isfile(path(url)):
                continue
            text = open(path(url), encoding="utf-8").read()
            with zipfile.ZipFile(path(url + ".zip")) as z:
                if z.read(z.namelist()[0]).decode("utf-8") != text:
                    problems.append("%s: the .zip holds another text" % url)
            lesson = json.loads(text)
            mm = lesson["multimedia"]
            folders = set(mm["images"]["raster"]["paths"].values()) | {mm["images"]["vector"]["path"], mm["audio"]["path"]}
            present = set()
            for f in folders:
                if os.path.isdir(path(f)):
                    present |= {n.lower() for n in os.listdir(path(f))}
            for name in sorted(set(NAME.findall(text))):
                if name.lower() not in present:
                    problems.append("%s: names %s, which is in none of its folders" % (url, name))
            zi = mm["images"].get("zip", {})
            for suffix in ("", "_localized"):
                if zi.get("name" + suffix):
                    for res, size in zi["sizes" + suffix].items():
                        p = path(mm["images"]["raster"]["paths"][res] + zi["name" + suffix])
                        if not os.path.isfile(p) or os.path.getsize(p) != size:
                            problems.append("%s: image archive %s not served with size %d" % (url, p, size))
            za = mm["audio"].get("zip", {})
            if za.get("name_localized"):
                p = path(mm["audio"]["path"] + za["name_localized"])
                if not os.path.isfile(p) or os.path.getsize(p) != za["size_localized"]:
                    problems.append("%s: audio archive %s not served with size %d" % (url, p, za["size_localized"]))
    for p in problems:
        print(p)
    print("%d lesson documents checked, %d problems" % (len(seen), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
