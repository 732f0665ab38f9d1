#!/usr/bin/python3
"""Builds the sample content (sample-content/) into the server tree and the preloaded resources.

Output:
  content-build/server/              every file at the path the app asks the server for
  content-build/last-modified.json   server path -> epoch seconds, sent as Last-Modified
  resources/Preloaded/               the content packed with the app for a first start offline

Needs python3-pil, espeak-ng, vorbis-tools (oggenc) and ffmpeg, the pictures of openclipart-svg and
tuxpaint-stamps-default, and librsvg through python3-gi-cairo and gir1.2-rsvg-2.0; python3-cairo
draws the mini-game level's pictures (scripts/install-art-deps.sh installs them all).
The output is deterministic (fixed timestamps, sorted archive entries), so a rebuild of
unchanged sources changes no committed file.
"""

import array
import copy
import hashlib
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import wave
import zipfile

from PIL import Image

import coloring_pages
import content_art
import minigame_bundle

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "sample-content")
OUT = os.path.join(ROOT, "content-build")
SERVER = os.path.join(OUT, "server")
PRELOADED = os.path.join(ROOT, "resources", "Preloaded")
API = "/api/v6"
# The icon sizes the app picks from by screen size.
ICON_SIZES = (64, 128, 256, 512)
ZIP_DATE = (2025, 1, 1, 0, 0, 0)


def load(path):
    with open(os.path.join(SOURCE, path), encoding="utf-8") as f:
        return json.load(f)


CONFIG = load("content.json")
PICTURES = load("pictures.json")
LANGS = CONFIG["languages"]
LANG_CODES = {lang["short"] for lang in LANGS}
TS = CONFIG["ts"]
LEVEL = CONFIG["level"]
# Age bands of the difficulty levels, from the server feature document.
AGE_BANDS = load("additional_data.json")["data"]["level_max_age"]
last_modified = {}


def write(path, data):
    """Writes bytes or text at a server path, remembering its Last-Modified time."""
    full = SERVER + path
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)
    last_modified[path] = TS


def dump(document):
    # Pretty-printed: the app looks for '"type": "first_letter"' in lesson texts.
    return json.dumps(document, ensure_ascii=False, indent=2) + "\n"


def pack(entries):
    """A ZIP of {entry name: bytes}, entries sorted and dated alike so rebuilds are identical."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, ZIP_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, entries[name])
    return buffer.getvalue()


def write_json(path, document):
    """A JSON document and its ".zip" variant, which the app asks for first."""
    text = dump(document)
    write(path, text)
    write(path + ".zip", pack({os.path.basename(path): text.encode("utf-8")}))


# ---- media ----

picture_cache = {}
region_cache = {}
# pictures.json names a colouring page drawn by scripts/coloring_pages.py as "drawn:<page>".
DRAWN = "drawn:"
# ... and a file of a rigged character (scripts/make-skeletons.py) as "skeleton:<character>/<file>".
SKELETON = "skeleton:"
# ... and one of the sample's own pictures (scripts/sample-pictures.py) as "own:art/<file>".
OWN = "own:"
# ... a lesson's scene composed by content_art.scene as "scene:<kind>:<picture>,...", and a
# jigsaw piece cut from a picture as "piece:<picture>:<index>:<columns>x<rows>".
SCENE = "scene:"
PIECE = "piece:"
# ... a lesson's cover, the same kinds and pictures in full colour (content_art.cover), as
# "cover:<kind>:<picture>,...".
COVER = "cover:"
# ... and a picture shown whole in the middle of a scene's gradients as "framed:<picture>:<kind>",
# for a task whose picture the background painter spreads over the whole screen.
FRAMED = "framed:"
# A jigsaw piece's height to its width: the app's pieces are 100 by 70 units.
JIGSAW_PIECE_ASPECT = 0.7
# The share of a framed scene's side its picture takes at most: inside the middle 9/16 that both
# a wide and a tall screen show of a square.
FRAMED_PICTURE = 0.42


def skeleton_file(name, source_name):
    """A character's page, atlas or document, unscaled: the atlas names its page as the lesson does."""
    character, file_name = source_name[len(SKELETON):].split("/", 1)
    with open(os.path.join(ROOT, "resources", "Spine", character, file_name), "rb") as f:
        data = f.read()
    if file_name.endswith("_atlas.txt"):
        # "x_atlas.txt" names its page "x_skeleton.png", as the lesson names the page picture.
        page = (name[: -len("_atlas.txt")] if name.endswith("_atlas.txt") else character) + "_skeleton.png"
        lines = data.decode("utf-8").split("\n")
        data = "\n".join(page if line.strip() == "skeleton.png" else line for line in lines).encode("utf-8")
    return data


def region_files(name):
    """The ".map" and ".col" region files of a colouring page, or None for other pictures."""
    if not PICTURES["pictures"][name].startswith(DRAWN):
        return None
    if name not in region_cache:
        region_cache[name] = coloring_pages.region_files(picture(name, 0))
    return region_cache[name]


def package_picture(name, side):
    """A picture of an art package, drawn by librsvg to fill side x side."""
    key = ("drawing", name, side)
    if key not in picture_cache:
        source_name = PICTURES["pictures"][name]
        content_art.check_licence(source_name)
        picture_cache[key] = content_art.render(source_name, side)
    return picture_cache[key]


def jigsaw_piece(source_name, side):
    """One piece of "piece:<picture>:<index>:<columns>x<rows>": the picture, whole and in its
    proportions, centred on a sea scene of columns x rows pieces side wide and in the app's piece
    proportions, and the index-th piece, rows from the top. A piece of any other shape would be
    cropped to fit its place, losing the edges the neighbouring pieces continue; the scene lets
    every piece show its part of one picture edge to edge, where flat paper left the pieces
    beside a narrow picture blank."""
    _, whole, index, grid = source_name.split(":")
    columns, rows = (int(v) for v in grid.split("x"))
    high = round(side * JIGSAW_PIECE_ASPECT)
    width, height = columns * side, rows * high
    square = max(width, height)
    scene = Image.open(io.BytesIO(content_art.scene("sea", [], square))).convert("RGBA")
    board = scene.crop(((square - width) // 2, (square - height) // 2,
                        (square - width) // 2 + width, (square - height) // 2 + height))
    drawing = package_picture(whole, max(columns * side, rows * high)).copy()
    drawing.thumbnail(board.size, Image.LANCZOS)
    board.paste(drawing, ((board.width - drawing.width) // 2, (board.height - drawing.height) // 2), drawing)
    column, row = int(index) % columns, int(index) // columns
    return board.crop((column * side, row * high, (column + 1) * side, (row + 1) * high))


def framed_picture(source_name, side):
    """JPEG bytes of "framed:<picture>:<kind>": the picture whole in the middle of a square scene
    of the kind, side pixels wide."""
    _, inner, kind = source_name.split(":")
    card = Image.open(io.BytesIO(content_art.scene(kind, [], side))).convert("RGB")
    drawing = package_picture(inner, int(side * FRAMED_PICTURE))
    card.paste(drawing, ((side - drawing.width) // 2, (side - drawing.height) // 2), drawing)
    out = io.BytesIO()
    card.save(out, "JPEG", quality=88, optimize=True)
    return out.getvalue()


def lesson_scene(source_name, side):
    """JPEG bytes of "scene:<kind>:<picture>,..." or "cover:<kind>:<picture>,...", side pixels
    square."""
    form, kind, names = source_name.split(":")
    # The pictures are drawn larger than they stand, so scaling them down keeps them sharp.
    # "scene:<kind>:" with no names is the kind's sky and ground alone.
    drawings = [package_picture(n, max(64, side // 2)) for n in names.split(",") if n]
    return (content_art.cover if form + ":" == COVER else content_art.scene)(kind, drawings, side)


def picture(name, side):
    """Bytes of a catalogue picture, cropped to its drawing and fitted into side x side."""
    key = (name, side)
    source_name = PICTURES["pictures"][name]
    if source_name.startswith(SKELETON):
        # The atlas gives pixel places on its page: every resolution gets the same files.
        key = (name, 0)
        if key not in picture_cache:
            picture_cache[key] = skeleton_file(name, source_name)
        return picture_cache[key]
    if source_name.startswith(DRAWN):
        # Colouring pages keep their size and exact colours at every resolution.
        key = (name, 0)
        if key not in picture_cache:
            picture_cache[key] = coloring_pages.page(source_name[len(DRAWN):])
        return picture_cache[key]
    if key not in picture_cache:
        # A scene covers the screen: twice a task picture's side, the resolution itself.
        if source_name.startswith(SCENE) or source_name.startswith(COVER):
            picture_cache[key] = lesson_scene(source_name, 2 * side)
            return picture_cache[key]
        if source_name.startswith(FRAMED):
            picture_cache[key] = framed_picture(source_name, 2 * side)
            return picture_cache[key]
        if source_name.startswith(OWN):
            # The sample's own pictures are drawn on the canvas their scene lays out: never cropped.
            image = Image.open(os.path.join(ROOT, "sample-content", source_name[len(OWN):])).convert("RGBA")
            image.thumbnail((side, side), Image.LANCZOS)
        elif source_name.startswith(PIECE):
            image = jigsaw_piece(source_name, side)
        else:
            image = package_picture(name, side)
        # A palette keeps the archives small; the alpha channel survives quantising.
        image = palette_picture(image)
        out = io.BytesIO()
        image.save(out, "PNG", optimize=True)
        picture_cache[key] = out.getvalue()
    return picture_cache[key]


def palette_picture(image):
    """The RGBA image on a palette of 255 colours whose last entry is fully clear and holds its
    clear pixels (alpha under 8): quantising alone gave them an entry of alpha 2 or so, which
    drew a faint box behind the picture over the whole of its canvas."""
    palette = image.quantize(colors=254, method=Image.FASTOCTREE)
    palette.paste(254, mask=image.getchannel("A").point(lambda a: 255 if a < 8 else 0))
    entries = (palette.getpalette("RGBA") + [0] * 1024)[:1020]
    entries[254 * 4:] = [0, 0, 0, 0]
    palette.putpalette(entries, "RGBA")
    return palette


def picture_side(resolution):
    # A task picture fills at most about half of the screen's short side.
    return max(64, int(resolution) // 2)


speech_cache = {}


def speech(text, voice):
    """OGG Vorbis bytes of espeak-ng reading the text."""
    key = (text, voice)
    if key not in speech_cache:
        with tempfile.TemporaryDirectory() as folder:
            wav = os.path.join(folder, "s.wav")
            ogg = os.path.join(folder, "s.ogg")
            subprocess.run(["espeak-ng", "-v", voice, "-s", "140", "-w", wav, text], check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "1", "--resample", "22050", "-o", ogg, wav], check=True)
            with open(ogg, "rb") as f:
                speech_cache[key] = f.read()
    return speech_cache[key]


timed_speech_cache = {}


def trim_silence(data, rate):
    """16-bit mono samples without the silence espeak-ng puts around a word, less a short margin."""
    samples = array.array("h", data)
    loud = [i for i, v in enumerate(samples) if abs(v) > 400]
    if not loud:
        return data
    margin = int(0.05 * rate)
    return samples[max(0, loud[0] - margin):loud[-1] + margin].tobytes()


def timed_speech(text, voice):
    """OGG Vorbis bytes of espeak-ng reading the text word by word, with each word's times.

    Every word is spoken on its own and the recordings are joined, so the times are exact:
    a list of {"word", "start_time", "end_time"} in seconds."""
    key = (text, voice)
    if key not in timed_speech_cache:
        stamps = []
        frames = []
        params = None
        position = 0.0
        with tempfile.TemporaryDirectory() as folder:
            for i, word in enumerate(text.split()):
                wav = os.path.join(folder, "w%d.wav" % i)
                subprocess.run(["espeak-ng", "-v", voice, "-s", "140", "-w", wav, word], check=True)
                with wave.open(wav) as w:
                    params = params or w.getparams()
                    data = trim_silence(w.readframes(w.getnframes()), w.getframerate())
                    seconds = len(data) / 2 / w.getframerate()
                frames.append(data)
                bare = word.strip(".,;:!?\"'()«»—")
                stamps.append({"word": bare, "start_time": round(position, 3), "end_time": round(position + seconds, 3)})
                position += seconds
            joined = os.path.join(folder, "all.wav")
            with wave.open(joined, "wb") as out:
                out.setparams(params)
                for data in frames:
                    out.writeframes(data)
            ogg = os.path.join(folder, "all.ogg")
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "1", "--resample", "22050", "-o", ogg, joined], check=True)
            with open(ogg, "rb") as f:
                timed_speech_cache[key] = (f.read(), stamps)
    return timed_speech_cache[key]


video_cache = {}

# The sample videos: small H.264 MP4 files, each picture shown for an equal share of the narration.
VIDEO_SIZE = (640, 480)
VIDEO_FPS = 15
VIDEO_PAPER = (0xFF, 0xE9, 0xB8)


def video(pictures, text, voice):
    """MP4 bytes of the pictures one after another under espeak-ng reading the text."""
    key = (tuple(pictures), text, voice)
    if key not in video_cache:
        with tempfile.TemporaryDirectory() as folder:
            wav = os.path.join(folder, "v.wav")
            out = os.path.join(folder, "v.mp4")
            subprocess.run(["espeak-ng", "-v", voice, "-s", "140", "-w", wav, text], check=True)
            with wave.open(wav) as w:
                seconds = w.getnframes() / w.getframerate()
            share = "%.3f" % (seconds / len(pictures))
            command = ["ffmpeg", "-nostdin", "-v", "error", "-y"]
            for i, name in enumerate(pictures):
                path = os.path.join(folder, "p%d.png" % i)
                # On the paper colour: the pictures' transparent parts would turn black.
                drawing = Image.open(io.BytesIO(picture(name, VIDEO_SIZE[1] - 16))).convert("RGBA")
                page = Image.new("RGB", VIDEO_SIZE, VIDEO_PAPER)
                page.paste(drawing, ((VIDEO_SIZE[0] - drawing.width) // 2, (VIDEO_SIZE[1] - drawing.height) // 2), drawing)
                page.save(path, "PNG")
                command += ["-loop", "1", "-framerate", str(VIDEO_FPS), "-t", share, "-i", path]
            command += ["-i", wav]
            scenes = "".join(
                "[%d]format=yuv420p,setsar=1[v%d];" % (i, i)
                for i in range(len(pictures))
            )
            scenes += "".join("[v%d]" % i for i in range(len(pictures)))
            scenes += "concat=n=%d:v=1:a=0[v]" % len(pictures)
            command += ["-filter_complex", scenes, "-map", "[v]", "-map", "%d:a" % len(pictures),
                        "-c:v", "libx264", "-preset", "veryfast", "-crf", "30", "-threads", "1",
                        "-r", str(VIDEO_FPS), "-c:a", "aac", "-b:a", "48k", "-ac", "1",
                        "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
                        "-map_metadata", "-1", "-movflags", "+faststart", out]
            subprocess.run(command, check=True)
            with open(out, "rb") as f:
                video_cache[key] = f.read()
    return video_cache[key]


# ---- lesson documents ----


# Mini-game bundles by game name, and their text tables packed with the app by resource name.
bundle_cache = {}
mini_game_texts = {}


class LessonBuild:
    """One lesson in one language: its document and the files its archives hold."""

    def __init__(self, source, lang):
        self.source = source
        self.lang = lang
        self.number = source["number"]
        self.pictures = set()
        self.vectors = set()
        self.audios = {}
        self.videos = {}
        self.document = self.build()

    @staticmethod
    def localize_plain(source, lang):
        """The source in one language, without building its media."""
        build = LessonBuild.__new__(LessonBuild)
        build.lang = lang
        return build.localize(copy.deepcopy(source))

    def localize(self, value, parent_key=""):
        if isinstance(value, dict):
            if set(value) == LANG_CODES and parent_key != "additional_data":
                return self.localize(value[self.lang["short"]], parent_key)
            plain = {}
            for key, item in value.items():
                plain[key] = self.localize(item, key)
                # "image": "x.png" is short for {"raster": "x.png"}, but a file entry names its file.
                if key == "image" and isinstance(plain[key], str) and not ("key" in value and "type" in value):
                    plain[key] = {"raster": plain[key]}
            return plain
        if isinstance(value, list):
            return [self.localize(item, parent_key) for item in value]
        return value

    def collect(self, value):
        """Notes every picture and vector file the document names."""
        if isinstance(value, dict):
            for item in value.values():
                self.collect(item)
        elif isinstance(value, list):
            for item in value:
                self.collect(item)
        elif isinstance(value, str):
            if value in PICTURES["pictures"]:
                self.pictures.add(value)
            elif value.endswith(".svg"):
                self.vectors.add(value)

    def voice(self, text):
        name = "%s-%d-%d.ogg" % (self.lang["short"], self.number, len(self.audios) + 1)
        self.audios[name] = speech(text, self.lang["voice"])
        return name

    def build(self):
        n = self.number
        doc = self.localize(copy.deepcopy(self.source))
        for key in ("number", "version", "icon", "bible_refs", "grouped_lessons", "download_method", "preloaded",
                    "system"):
            doc.pop(key, None)
        doc = {"ts": str(TS), **doc}
        if "voiceover" in doc:
            doc["voiceover"] = {"ogg": self.voice(doc["voiceover"])}
        for task in doc["tasks"]:
            task.setdefault("version", "1.0.0")
            data = task.get("data", {})
            if isinstance(data.get("audio"), str):
                data["audio"] = {"voiceover": {"ogg": self.voice(data["audio"])}}
            if task.pop("bundle", False):
                self.add_bundle(task)
            # A text read aloud word by word: its voice-over and the words' timestamps.
            if isinstance(data.get("timed_audio"), str):
                recording, stamps = timed_speech(data.pop("timed_audio"), self.lang["voice"])
                name = "%s-%d-%d.ogg" % (self.lang["short"], self.number, len(self.audios) + 1)
                self.audios[name] = recording
                data["audio"] = {"voiceover": {"ogg": name}}
                data["vo_timestamps"] = stamps
            # A media scene's items: an answer's "sound" is spoken into its track and its
            # "video" made into its clip, each named after the answer id (the item's key).
            for answer in data.get("answers", []):
                if isinstance(answer.get("sound"), str):
                    name = "%s-track%d.ogg" % (self.lang["short"], answer["id"])
                    self.audios[name] = speech(answer.pop("sound"), self.lang["voice"])
                    answer["voiceover_ogg"] = name
                if "video" in answer:
                    made = answer.pop("video")
                    name = "/lessons/videos/%d/clip%d-%s.mp4" % (n, answer["id"], self.lang["short"])
                    self.videos[name] = video(made["pictures"], made["narration"], self.lang["voice"])
                    answer["video_url"] = name
            if "video" in task:
                made = task.pop("video")
                name = "/lessons/videos/%d/%s-%d.mp4" % (n, self.lang["short"], task["id"])
                self.videos[name] = video(made["pictures"], made["narration"], self.lang["voice"])
                task["video_url"] = name
            # An image task carries its skeletons' atlas text and document themselves: a name of
            # pictures.json there stands for that file's text.
            for entry in data.get("spines", []):
                spine = entry.get("spine", {})
                for key in ("data", "json"):
                    if spine.get(key) in PICTURES["pictures"]:
                        spine[key] = picture(spine[key], 0).decode("utf-8")
        self.collect(doc)
        raster = "/lessons/images/raster/%d/" % n
        doc["multimedia"] = {
            "images": {
                "zip": {
                    "name": "images.zip",
                    "sizes": {},
                    "created_ts": {res: str(TS) for res in CONFIG["resolutions"]},
                },
                "raster": {"paths": {res: raster + res + "/" for res in CONFIG["resolutions"]}},
                "vector": {"path": "/lessons/images/vector/%d/" % n},
            },
            "audio": {
                "path": "/lessons/audios/%d/" % n,
                "zip": {
                    "name_localized": "audios-%s.zip" % self.lang["full"],
                    "size_localized": 0,
                    "created_ts_localized": str(TS),
                },
            },
        }
        return doc

    def add_bundle(self, task):
        """A mini-game task's level bundle, made once per game: served as "/minigames/" + platform
        prefix + "_" + name for the desktop ("linux") and its fallback ("win"), each named by a
        "binary" file entry with the bundle's SHA-256."""
        name = task["additional_data"]["game_name"]
        if name not in bundle_cache:
            bundle_cache[name] = minigame_bundle.bundle(name)
            for prefix in ("linux", "win"):
                write("/minigames/%s_%s" % (prefix, name.lower()), bundle_cache[name])
            mini_game_texts[name.lower() + "_texts.tsv"] = minigame_bundle.texts()
        digest = hashlib.sha256(bundle_cache[name]).hexdigest()
        files = task.setdefault("data", {}).setdefault("files", [])
        for prefix in ("linux", "win"):
            path = "/minigames/%s_%s" % (prefix, name.lower())
            files.append({"type": "binary", "key": prefix, "binary_file_url": path, "sha256": digest})

    def images_archive(self, resolution):
        """Entries of the image archive of one resolution; vector files go with every one."""
        n = self.number
        entries = {
            "lessons/images/raster/%d/%s/%s" % (n, resolution, name): picture(name, picture_side(resolution))
            for name in self.pictures
        }
        for name in self.pictures:
            regions = region_files(name)
            if regions:
                folder = "lessons/images/raster/%d/%s/%s" % (n, resolution, name)
                entries[folder + ".map"], entries[folder + ".col"] = regions
        for name in self.vectors:
            with open(os.path.join(SOURCE, "vector", name), "rb") as f:
                entries["lessons/images/vector/%d/%s" % (n, name)] = f.read()
        return entries

    def audios_archive(self):
        """The voice-over and, so that they play without the server, the lesson's videos."""
        entries = {"lessons/audios/%d/%s" % (self.number, name): data for name, data in self.audios.items()}
        entries.update({path[1:]: data for path, data in self.videos.items()})
        return entries


def build_lessons(lang, sources, preloaded_json):
    """Writes the lesson documents and archives of one language; returns catalogue entries."""
    entries = []
    preloaded = {}
    for source in sources:
        lesson = LessonBuild(source, lang)
        n = lesson.number
        image_zips = {res: pack(lesson.images_archive(res)) for res in CONFIG["resolutions"]}
        audio_zip = pack(lesson.audios_archive())
        method = source.get("download_method", "zips")
        # A lesson marked "preloaded": false comes only from the server, never with the app.
        preloads = source.get("preloaded", True)
        if method != "zips":
            # The player fetches each file of a streamed lesson by its own path.
            for res in CONFIG["resolutions"]:
                for path, data in lesson.images_archive(res).items():
                    write("/" + path, data)
            for path, data in lesson.audios_archive().items():
                write("/" + path, data)
        meta = lesson.document["multimedia"]
        meta["images"]["zip"]["sizes"] = {res: len(data) for res, data in image_zips.items()}
        meta["audio"]["zip"]["size_localized"] = len(audio_zip)
        for res, data in image_zips.items():
            write("/lessons/images/raster/%d/%s/images.zip" % (n, res), data)
            if preloads:
                preloaded["lesson-%d-images-%s" % (n, res)] = data
        write("/lessons/audios/%d/%s" % (n, meta["audio"]["zip"]["name_localized"]), audio_zip)
        for path, data in lesson.videos.items():
            write(path, data)
        url = "/lessons/json/%s/lesson-%d.json" % (lang["full"], n)
        write_json(url, lesson.document)
        if preloads:
            preloaded["lesson-%d-audios-%s" % (n, lang["full"])] = audio_zip
            preloaded_json[url[1:]] = dump(lesson.document).encode("utf-8")
        entry = {
            "number": n,
            "url": url,
            "title": lesson.document["title"],
            "ts": str(TS),
            "published": True,
            "version": source["version"],
            "bible_refs": source.get("bible_refs", []),
            "icon": {"ts": TS, "raster": "%d.png" % n},
            # Difficulty tags count from 0, one per age band of the feature document: the
            # sample stories suit every band, so a child of any age sees them.
            "tags": ["level-%d" % band for band in range(len(AGE_BANDS))] + (["system"] if source.get("system") else []),
            "download_method": method,
        }
        if "grouped_lessons" in source:
            entry["grouped_lessons"] = source["grouped_lessons"]
        entries.append(entry)
    return entries, preloaded


def build_catalogue(lang, entries):
    sections = []
    for section in CONFIG["sections"]:
        plain = {key: value[lang["short"]] if isinstance(value, dict) else value for key, value in section.items()}
        sections.append(plain)
    return {
        "icons": {
            "paths": {"raster": {str(size): "/lessons/icons/level%d/raster/%d/" % (LEVEL, size) for size in ICON_SIZES}}
        },
        "additional_data": {},
        "image_alphabet_ts": str(TS),
        "tags": sections,
        "lessons": entries,
    }


def build_alphabet(lang, resolution):
    """The alphabet document of one language and its picture archive of one resolution."""
    letters = []
    files = {}
    folder = "/lessons/alphabets/images/raster/%s/" % resolution
    for i, (letter, name) in enumerate(CONFIG["alphabet"][lang["short"]], start=1):
        file_name = "%s-%d-%s" % (lang["backend"], i, name)
        files[folder[1:] + file_name] = picture(name, picture_side(resolution))
        letters.append({"id": i, "letter": letter, "images": [{"id": i, "image": {"raster": file_name}}]})
    return letters, files


def build_alphabets(lang):
    zip_name = "alphabet-%s.zip" % lang["backend"]
    sizes = {}
    letters = []
    for res in CONFIG["resolutions"]:
        letters, files = build_alphabet(lang, res)
        data = pack(files)
        sizes[res] = len(data)
        write("/lessons/alphabets/images/raster/%s/%s" % (res, zip_name), data)
    document = {
        "multimedia": {
            "images": {
                "zip_name": zip_name,
                "zip_sizes": sizes,
                "zip": {"created_ts": {res: str(TS) for res in CONFIG["resolutions"]}},
            }
        },
        "letters": letters,
    }
    write_json("%s/alphabets/alphabet-%s.json" % (API, lang["backend"]), document)


# The share of an icon's side its picture takes: the card's rounded corners cut nothing of it.
ICON_PICTURE = 0.76


def lesson_icon(source, size):
    """PNG bytes of a lesson's square icon: its picture, whole, on the sky and land of its scene."""
    scene_source = PICTURES["pictures"].get(source.get("image", ""), "")
    if scene_source.startswith(SCENE) or scene_source.startswith(COVER):
        kind = scene_source.split(":")[1]
        card = Image.open(io.BytesIO(content_art.scene(kind, [], size))).convert("RGBA")
    else:
        card = Image.new("RGBA", (size, size), (255, 255, 255, 255))
    drawing = package_picture(source["icon"], int(size * ICON_PICTURE))
    card.paste(drawing, ((size - drawing.width) // 2, (size - drawing.height) // 2), drawing)
    out = io.BytesIO()
    card.convert("RGB").quantize(colors=255, method=Image.MEDIANCUT, dither=Image.FLOYDSTEINBERG).save(out, "PNG", optimize=True)
    return out.getvalue()


def build_icons(sources):
    """Writes every icon size to the server; returns one archive per size, named by it, since the
    app picks its preloaded icon archive by icon size, not by screen resolution."""
    archives = {}
    for size in ICON_SIZES:
        icons = {}
        for source in sources:
            icons["lessons/icons/level%d/raster/%d/%d.png" % (LEVEL, size, source["number"])] = lesson_icon(source, size)
        for path, data in icons.items():
            write("/" + path, data)
        archives[size] = pack(icons)
    return archives


def flag_width(resolution):
    # A flag takes about a quarter of the screen's width on the language screen; a multiple of
    # three keeps its 3:2 exact.
    return max(96, int(resolution) // 4 // 3 * 3)


def build_flags():
    """The flag of each locale's country ("en-us": "us") at every resolution; returns the
    archive of the largest preloaded resolution, which the app packs."""
    archives = {}
    for res in CONFIG["resolutions"]:
        flags = {}
        for lang in LANGS:
            country = lang["full"].split("-", 1)[1]
            flags["flag-%s.png" % lang["full"]] = content_art.flag_png(country, flag_width(res))
        for name, data in flags.items():
            write("/lessons/flags/%s/%s" % (res, name), data)
        archives[res] = pack(flags)
    return archives[max(CONFIG["preloaded_resolutions"], key=int)]


def write_credits(folders):
    """Into each folder: credits/pictures.txt, which package and file every picture of an art
    package came from, and the licence files of those packages beside it."""
    used = {}
    for name, source_name in sorted(PICTURES["pictures"].items()):
        if content_art.is_package_source(source_name):
            package, file_name = source_name.split(":", 1)
            used.setdefault(package, []).append((name, file_name))
    for folder in folders:
        credits = os.path.join(folder, "credits")
        os.makedirs(credits, exist_ok=True)
        lines = ["The sample content's pictures from Debian's art packages, drawn by librsvg by",
                 "scripts/build-content.py; each package's licence files stand beside this list.", ""]
        for package in sorted(used):
            names = content_art.copy_licences(package, credits)
            lines.append("%s (licence: %s):" % (package, ", ".join(names)))
            lines += ["  %s: %s" % (name, file_name) for name, file_name in used[package]]
            lines.append("")
        with open(os.path.join(credits, "pictures.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines))


def build_languages():
    return {
        "languages": [
            {
                "id": i,
                "name": lang["short"],
                "full_name": lang["name"],
                "localized_full_name": lang["localized_name"],
                "client_name": lang["full"],
                "locales": [
                    {
                        "name": lang["full"],
                        "client_name": lang["full"],
                        "client_short_name": lang["short"],
                        "flag_name": lang["localized_name"],
                        "dev_only": False,
                        "flag": "flag-%s.png" % lang["full"],
                        "flag_ts": TS,
                    }
                ],
            }
            for i, lang in enumerate(LANGS, start=1)
        ]
    }


# Keys whose rows the app appends into a list of lines, read from every file it loads.
ARRAY_KEYS = ("InfoLessonsText", "AboutLessonsText")


def build_texts():
    """The all-languages texts file and one file per language, all with every column.

    The app loads a language's file on top of the all-languages one: a plain key is kept from
    the first file, but an array key's rows add up, so only the all-languages file has them.
    """
    with open(os.path.join(SOURCE, "app-texts.tsv"), encoding="utf-8", newline="") as f:
        table = f.read()
    rows = table.split("\n")
    language_table = "\n".join(r for r in rows if r.split("\t", 1)[0].split("%", 1)[0] not in ARRAY_KEYS)
    texts = {"app_texts.any.tsv": table}
    for lang in LANGS:
        texts["app_texts.%s.tsv" % lang["full"]] = language_table
    return texts


# The task types shown as pages of the web client.
WEB_PAGE_TYPES = ("animation", "audio", "colorize_phrase", "draw_image")


def build_webclient(sources):
    """The sample web client under /webclient: its pages from sample-content/webclient and
    tasks.js, the title and text of every web-page task by "<language>/<lesson>/<task id>"."""
    folder = os.path.join(SOURCE, "webclient")
    for base, _, names in sorted(os.walk(folder)):
        for name in sorted(names):
            full = os.path.join(base, name)
            with open(full, "rb") as f:
                write("/webclient/" + os.path.relpath(full, folder).replace(os.sep, "/"), f.read())
    tasks = {}
    for source in sources:
        for lang in LANGS:
            lesson = LessonBuild.localize_plain(source, lang)
            for task in lesson["tasks"]:
                if task["type"] not in WEB_PAGE_TYPES:
                    continue
                data = task.get("data", {})
                text = data.get("text", data.get("audio", ""))
                tasks["%s/%d/%d" % (lang["short"], source["number"], task["id"])] = {
                    "type": task["type"], "title": data.get("title", ""), "text": text if isinstance(text, str) else ""}
    body = json.dumps(dict(sorted(tasks.items())), ensure_ascii=False, indent=1, sort_keys=True)
    write("/webclient/tasks.js", "// Made by scripts/build-content.py from the sample lessons.\n"
          "window.PELLUVIA_TASKS = " + body + ";\n")


def main():
    for tool in ("espeak-ng", "oggenc", "ffmpeg"):
        if not shutil.which(tool):
            sys.exit("build-content: %s is missing (apt-get install espeak-ng vorbis-tools ffmpeg)" % tool)
    for package, (folder, _) in content_art.PACKAGES.items():
        if not os.path.isdir(folder):
            sys.exit("build-content: %s is missing (sh scripts/install-art-deps.sh installs %s)" % (folder, package))
    shutil.rmtree(OUT, ignore_errors=True)
    shutil.rmtree(PRELOADED, ignore_errors=True)
    os.makedirs(PRELOADED)

    sources = [load("lessons/" + name) for name in sorted(os.listdir(os.path.join(SOURCE, "lessons")))]
    sources = [s for s in sources if s["number"] in CONFIG["lessons"]]
    preloaded = {}
    catalogue_files = {}
    for lang in LANGS:
        entries, lesson_archives = build_lessons(lang, sources, catalogue_files)
        preloaded.update(lesson_archives)
        path = "%s/lessons/%s/level%d.json" % (API, lang["full"], LEVEL)
        catalogue = build_catalogue(lang, entries)
        write_json(path, catalogue)
        catalogue_files[path[1:]] = dump(catalogue).encode("utf-8")
        build_alphabets(lang)

    features = load("additional_data.json")
    write_json(API + "/additional_data.json", features)
    languages = build_languages()
    write_json(API + "/languages.json", languages)
    texts = build_texts()
    for name, text in texts.items():
        write("/media/app_files/" + name, text)

    build_webclient(sources)
    icons = build_icons(sources)
    flags = build_flags()

    # The preloaded resources: only the resolutions a desktop picks, to keep the app small.
    def put(name, data):
        with open(os.path.join(PRELOADED, name), "wb") as f:
            f.write(data.encode("utf-8") if isinstance(data, str) else data)

    put("lessons-json.zip", pack(catalogue_files))
    for size in CONFIG["preloaded_icon_sizes"]:
        put("lesson-icons-level%d-%d.zip" % (LEVEL, size), icons[size])
    for name, data in sorted(preloaded.items()):
        if "-images-" in name and name.rsplit("-", 1)[1] not in CONFIG["preloaded_resolutions"]:
            continue
        put(name + ".zip", data)
    put("additional_data.json", dump(features))
    put("languages_data.json", dump(languages))
    put("languages_flags.zip", flags)
    for name, text in texts.items():
        put(name, text)
    for name, text in sorted(mini_game_texts.items()):
        put(name, text)

    write_credits((OUT, PRELOADED))
    with open(os.path.join(OUT, "last-modified.json"), "w", encoding="utf-8") as f:
        json.dump(dict(sorted(last_modified.items())), f, indent=1)
        f.write("\n")
    print("build-content: %d server files, preloaded resources in %s" % (len(last_modified), PRELOADED))


if __name__ == "__main__":
    main()
