"""Lesson documents 600-611 of the second sample catalogue, in English, Russian and Arabic.

Each build_6xx(b) function returns the lesson's title and tasks; b is a
LessonBuilder that makes the media the tasks name and packs them into the
lesson's archives.  The README beside tools/ lists what each task exercises.
"""
import json
import os

import media
from arabic import arabic


def ext(name):
    """Audio reference in both platform forms."""
    return {"ogg": name + ".ogg", "mp3": name + ".mp3"}


class LessonBuilder:
    def __init__(self, number, lang, out_root, work, ts, res):
        self.n, self.lang, self.out_root, self.ts, self.res = number, lang, out_root, ts, res
        self.raster = "/lessons/images/raster/%d/all/" % number
        self.vector = "/lessons/images/vector/%d/" % number
        self.audio = "/lessons/audio/%d/%s/" % (number, lang)
        self.json_path = "/lessons/json/%s/%d.json" % (lang, number)
        self.work = os.path.join(work, "l%d" % number)
        self.images = {}      # name -> disk path (shared across languages)
        self.loc_images = {}  # localized raster pictures
        self.vectors = {}
        self.audios = {}      # name -> disk path
        self.extra = []       # (server path, disk path) of files served beside the archives
        os.makedirs(self.work, exist_ok=True)

    def tr(self, en, ru):
        if self.lang == "ar":
            return arabic(en)
        return en if self.lang == "en" else ru

    # ---- pictures
    def pic(self, name, label, kind="circle", size=(384, 384), bg=(250, 244, 220), fg=(40, 110, 200)):
        p = os.path.join(self.work, "img", name)
        if not os.path.exists(p):
            media.picture(p, label, kind, size, bg, fg)
        self.images[name] = p
        return name

    def meadow(self, name):
        p = os.path.join(self.work, "img", name)
        if not os.path.exists(p):
            media.meadow(p)
        self.images[name] = p
        return name

    def backdrop(self, name, kind):
        p = os.path.join(self.work, "img", name)
        if not os.path.exists(p):
            media.backdrop(p, kind)
        self.images[name] = p
        return name

    def loc_backdrop(self, name, label_en, label_ru, kind):
        p = os.path.join(self.work, "img_" + self.lang, name)
        media.backdrop(p, kind, fg=(200, 80, 40), label=self.tr(label_en, label_ru))
        self.loc_images[name] = p
        return name

    def loc_pic(self, name, label_en, label_ru, kind="circle", size=(384, 384)):
        p = os.path.join(self.work, "img_" + self.lang, name)
        media.picture(p, self.tr(label_en, label_ru), kind, size, (230, 240, 255), (200, 80, 40))
        self.loc_images[name] = p
        return name

    def line_art(self, name, regions=None):
        p = os.path.join(self.work, "img", name)
        if not os.path.exists(p):
            media.line_art(p)
            if regions:
                media.region_files(p, regions)
        self.images[name] = p
        if regions:
            self.images[name + ".map"] = p + ".map"
            self.images[name + ".col"] = p + ".col"
        return name

    def raw_image(self, name, disk):
        self.images[name] = disk
        return name

    def svg(self, name, maker):
        p = os.path.join(self.work, "svg", name)
        if not os.path.exists(p):
            maker(p)
        self.vectors[name] = p
        return name

    def skeleton(self, name, colour, skins_as_list, with_canvas=False, answers=()):
        d = os.path.join(self.work, "sk")
        info = media.skeleton(d, name, colour, skins_as_list, with_canvas, answers)
        for k in ("page", "atlas", "json"):
            self.images[info[k]] = os.path.join(d, info[k])
        return info

    # ---- audio
    def vo(self, name, en, ru):
        base = os.path.join(self.work, "aud_" + self.lang, name)
        dur = media.speech(base, self.tr(en, ru), self.lang)
        self.audios[name + ".ogg"] = base + ".ogg"
        self.audios[name + ".mp3"] = base + ".mp3"
        return ext(name), dur

    def melody(self, name, seconds, freq):
        base = os.path.join(self.work, "aud_" + self.lang, name)
        if not os.path.exists(base + ".ogg"):
            media.tone(base, seconds, freq)
        self.audios[name + ".ogg"] = base + ".ogg"
        self.audios[name + ".mp3"] = base + ".mp3"
        return ext(name)

    def served(self, server_path, disk):
        self.extra.append((server_path, disk))
        return server_path

    # ---- output
    def _out(self, path):
        p = os.path.join(self.out_root, path.lstrip("/"))
        os.makedirs(os.path.dirname(p), exist_ok=True)
        return p

    def finish(self, doc, method="zips", localized_images=False):
        """Writes the archives (or the single files) and the lesson document."""
        n = self.n
        img_entries = [(self.raster.lstrip("/") + k, v) for k, v in sorted(self.images.items())]
        img_entries += [(self.vector.lstrip("/") + k, v) for k, v in sorted(self.vectors.items())]
        loc_entries = [(self.raster.lstrip("/") + k, v) for k, v in sorted(self.loc_images.items())]
        aud_entries = [(self.audio.lstrip("/") + k, v) for k, v in sorted(self.audios.items())]
        mm = {"images": {"raster": {"paths": {r: self.raster for r in self.res}}, "vector": {"path": self.vector}},
              "audio": {"path": self.audio}}
        # the archives are described for every method: with "files" the app fetches their files one by one
        if True:
            zi = {}
            if img_entries:
                name = "%d_images.zip" % n
                size = media.write_zip(self._out(self.raster + name), img_entries)
                os.utime(self._out(self.raster + name), (self.ts, self.ts))
                zi.update({"name": name, "sizes": {r: size for r in self.res}, "created_ts": {r: str(self.ts) for r in self.res}})
            if localized_images and loc_entries:
                name = "%d_images_%s.zip" % (n, self.lang)
                size = media.write_zip(self._out(self.raster + name), loc_entries)
                os.utime(self._out(self.raster + name), (self.ts, self.ts))
                zi.update({"name_localized": name, "sizes_localized": {r: size for r in self.res},
                           "created_ts_localized": {r: str(self.ts) for r in self.res}})
            mm["images"]["zip"] = zi
            za = {}
            if aud_entries:
                name = "%d_audio_%s.zip" % (n, self.lang)
                size = media.write_zip(self._out(self.audio + name), aud_entries)
                os.utime(self._out(self.audio + name), (self.ts, self.ts))
                za.update({"name_localized": name, "size_localized": size, "created_ts_localized": str(self.ts)})
            za["content"] = {k: ["audio", str(self.ts)] for k in sorted(self.audios)}
            mm["audio"]["zip"] = za
        # single files are served in every case, so that few missing files can be fetched one by one
        for arc, src in img_entries + loc_entries + aud_entries:
            dst = self._out("/" + arc)
            with open(src, "rb") as f, open(dst, "wb") as g:
                g.write(f.read())
        for sp, src in self.extra:
            dst = self._out(sp)
            with open(src, "rb") as f, open(dst, "wb") as g:
                g.write(f.read())
        doc = dict(doc)
        doc["ts"] = self.ts
        doc["multimedia"] = mm
        text = json.dumps(doc, ensure_ascii=False, indent=1)
        p = self._out(self.json_path)
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)
        media.zip_one_text(p + ".zip", os.path.basename(p), text)
        return {"number": n, "jsonPath": self.json_path, "title": doc["title"], "version": doc.get("_version", "1.0.0"),
                "download_method": method, "bible_refs": doc.get("_bible_refs", [])}


def bible(b, ref_en, ref_ru, en, ru, vo=None):
    if b.lang == "en":
        entry = {"text": en}
        if vo:
            entry["audio"] = {"voiceover": vo}
        return {"id": 1, "reference": {"text": ref_en}, "versions": {"NIV": entry, "KJV": en}}
    if b.lang == "ar":
        text = arabic(en)
        entry = {"text": text}
        if vo:
            entry["audio"] = {"voiceover": vo}
        return {"id": 1, "reference": {"text": arabic(ref_en)}, "versions": {"SVD": entry, "NAV": text}}
    entry = {"text": ru}
    if vo:
        entry["audio"] = {"voiceover": vo}
    return {"id": 1, "reference": {"text": ref_ru}, "versions": {"RST": entry, "MBO": ru}}


from lessons_words import build_600, build_601, build_602, build_603  # noqa: E402
from lessons_choice import build_604, build_605  # noqa: E402
from lessons_media import build_606, build_607, build_608, build_609, build_610, build_611  # noqa: E402

BUILDERS = [build_600, build_601, build_602, build_603, build_604, build_605,
            build_606, build_607, build_608, build_609, build_610, build_611]


def build_all(lang, out_root, work, ts, res):
    docs = []
    for i, fn in enumerate(BUILDERS):
        b = LessonBuilder(600 + i, lang, out_root, work, ts, res)
        doc, opts = fn(b)
        docs.append(b.finish(doc, **opts))
    return docs
