#!/usr/bin/python3
"""Builds the second sample catalogue as a complete server tree.

    /usr/bin/python3 sample-content/second-catalogue/tools/make_catalogue.py

Output: sample-content/second-catalogue/server/ (committed).  Serve it with
    build/pelluvia-devserver --content sample-content/second-catalogue/server --port N
The lesson documents are written by lessons.py; this file lays out the tree:
feature document, languages, catalogues per language and level, alphabets,
app texts, flags, lesson documents and their archives.
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import media  # noqa: E402
import lessons  # noqa: E402
import arabic_app_texts  # noqa: E402

OUT = os.path.join(os.path.dirname(HERE), "server")
WORK = os.path.join(os.path.dirname(HERE), "build-tmp")
LANGS = [("en", "en-us", "English"), ("ru", "ru-ru", "Русский"), ("ar", "ar-eg", "العربية")]
RES = ["320", "480", "640", "768", "1024", "1536"]
TS = 1767225600  # 2026-01-01 00:00 UTC, every timestamp of this catalogue
LEVELS = range(0, 6)


def out(path):
    p = os.path.join(OUT, path.lstrip("/"))
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def write_json(path, doc, zipped=True):
    text = json.dumps(doc, ensure_ascii=False, indent=1)
    with open(out(path), "w", encoding="utf-8") as f:
        f.write(text)
    if zipped:
        media.zip_one_text(out(path + ".zip"), os.path.basename(path), text)
    os.utime(out(path), (TS, TS))


def feature_document():
    return {
        "data": {
            "show_bonus_panel": True,
            "level_max_age": [5, 8, 11, 14],
            "hints_cost": {"hand": [15, 20], "first_letter": [5, 10, 10, 15], "first_letter_time": [3]},
            "hand_show_count": {"default": 3, "crossword": 1},
            "hint_show_count": {"default": 2},
            "highlighted_lessons": [603],
            "highlighted_lessons_color": "#FFB74D",
            "out_of_order_lessons": [600],
            "flags": ["enableBibleHints"],
            "numbers": {"fillblanksScore": 4},
            "strings": {"lessonRatings": "Graphics,Voiceover,Interesting"},
        },
        "app_files_path": "/media/app_files/",
        "app_files": [
            {"file": "app_texts.en-us.tsv", "ts": str(TS)},
            {"file": "app_texts.ru-ru.tsv", "ts": TS},
            {"file": "app_texts.ar-eg.tsv", "ts": str(TS)},
        ],
    }


def languages_document():
    langs = []
    for i, (short, full, name) in enumerate(LANGS):
        loc = {"name": full, "client_name": full, "dev_only": False, "flag": "flag-%s.png" % full, "flag_ts": TS}
        if short == "ru":
            # this locale takes its short code and display name from its language
            loc.pop("client_name")
        else:
            loc["client_short_name"] = short
            loc["flag_name"] = name
        langs.append({"id": i + 1, "name": short, "full_name": name, "localized_full_name": name,
                      "client_name": full, "locales": [loc]})
    return {"languages": langs}


def flags():
    for short, full, _ in LANGS:
        for r in RES:
            p = out("/lessons/flags/%s/flag-%s.png" % (r, full))
            colours = {"en": (30, 60, 160), "ru": (200, 30, 40), "ar": (20, 130, 60)}
            media.flag(p, short.upper(), (160, 120), colours[short])


APP_TEXT_KEYS = [
    ("InputFeedBack", "Write to us", "Напишите нам", "اكتب لنا"),
    ("TaskHasChanged", "This task has changed since you played it.", "Это задание изменилось с тех пор, как вы его прошли.",
     "تغيرت هذه المهمة منذ أن لعبتها."),
    ("second_section_words", "Words and letters (second catalogue)", "Слова и буквы (второй каталог)",
     "كلمات وحروف (الفهرس الثاني)"),
    ("second_section_words_sub", "Puzzles by a second author", "Головоломки второго автора", "ألغاز من مؤلف ثان"),
    ("second_section_media", "Stories, media and games (second catalogue)", "Истории, медиа и игры (второй каталог)",
     "قصص ووسائط وألعاب (الفهرس الثاني)"),
    ("second_section_media_sub", "Everything that moves and sounds", "Всё, что движется и звучит", "كل ما يتحرك ويصدر صوتا"),
]
FILLER = {
    "en": "Second catalogue text number %d, kept so that the file is long enough to be accepted.",
    "ru": "Текст второго каталога номер %d, нужен, чтобы файл был достаточно длинным.",
    "ar": "نص الفهرس الثاني رقم %d، يبقي الملف طويلا بما يكفي لقبوله.",
}


def app_texts():
    for short, full, _ in LANGS:
        rows = ["language_short_id\t%s" % short]
        for key, en, ru, ar in APP_TEXT_KEYS:
            rows.append("%s\t%s" % (key, {"en": en, "ru": ru, "ar": ar}[short]))
        if short == "ar":
            # no app texts of this language ship with the app: the catalogue brings them all
            rows += ["%s\t%s" % (key, text) for key, text in arabic_app_texts.TEXTS]
        rows.append("-\tcomment row")
        # numbered filler rows keep the file above the size the app accepts
        for i in range(120):
            rows.append("second_filler_%d%%note\t%s" % (i, FILLER[short] % i))
        text = "\r\n".join(rows) + "\r\n"
        path = "/media/app_files/app_texts.%s.tsv" % full
        with open(out(path), "w", encoding="utf-8") as f:
            f.write(text)
        media.zip_one_text(out(path + ".zip"), os.path.basename(path), text)


ALPHABET = {
    "en": ["A", "B", "C", "D", "E", "L", "M", "N", "O", "S", "T", "W"],
    "ru": ["А", "Б", "В", "Д", "К", "Л", "М", "Н", "О", "С", "Т", "Ш"],
    "ar": ["ا", "ب", "ت", "د", "ر", "ل", "م", "ن", "و", "س", "ي", "ش"],
}
TAG_TEXTS = {
    "Words and letters": {"ru": "Слова и буквы", "ar": "كلمات وحروف"},
    "Second catalogue": {"ru": "Второй каталог", "ar": "الفهرس الثاني"},
    "Choices": {"ru": "Выбор", "ar": "اختيارات"},
    "Stories, media and games": {"ru": "Истории, медиа и игры", "ar": "قصص ووسائط وألعاب"},
}


def tag_text(short, en):
    return en if short == "en" else TAG_TEXTS[en][short]


def alphabet_picture(path, letter, index, kind, caption_size=34):
    """A letter's picture: a shape above the letter, drawn large enough to read in the small
    frames of a first-letter task."""
    media.picture(path, letter, kind, (128, 128), (255, 255, 255), (120 + 10 * index % 120, 80, 160),
                  caption_size=caption_size)


def alphabets():
    for short, full, _ in LANGS:
        letters = []
        tmp = os.path.join(WORK, "alphabet", short)
        for i, ch in enumerate(ALPHABET[short]):
            imgs = []
            for k in range(2 if i % 3 == 0 else 1):
                name = "abc_%s_%02d_%d.png" % (short, i, k)
                alphabet_picture(os.path.join(tmp, name), ch, i, ["circle", "square", "star"][k % 3])
                imgs.append({"id": i * 10 + k, "image": {"raster": name}})
            # ids are written with a fraction: they are read truncated
            letters.append({"id": 100 + i + 0.25, "letter": ch, "images": imgs})
        sizes, created = {}, {}
        for r in RES:
            folder = "/lessons/alphabets/images/raster/%s/" % r
            entries = [(folder.lstrip("/") + n, os.path.join(tmp, n)) for n in sorted(os.listdir(tmp))]
            sizes[r] = media.write_zip(out(folder + "alphabet_%s.zip" % short), entries)
            created[r] = str(TS)
            os.utime(out(folder + "alphabet_%s.zip" % short), (TS, TS))
        doc = {"multimedia": {"images": {"zip_name": "alphabet_%s.zip" % short, "zip_sizes": sizes,
                                         "zip": {"created_ts": created, "created_ts_localized": {r: "0" for r in RES}}}},
               "letters": letters}
        write_json("/api/v6/alphabets/alphabet-%s.json" % short, doc)
        write_json("/api/dev/alphabets/alphabet-%s.json" % short, doc)


def catalogue(short, docs):
    entries = []
    for d in docs:
        e = {"number": d["number"], "url": d["jsonPath"], "title": d["title"], "ts": str(TS),
             "published": True, "version": d["version"], "icon": {"ts": TS, "raster": "%d.png" % d["number"]},
             "bible_refs": d.get("bible_refs", []), "download_method": d.get("download_method", "zips")}
        if d["number"] == 601:
            e["new_badge"] = True
        if d["number"] == 608:
            e["tags"] = ["level-0", "level-1", "level-2", "level-3"]
        entries.append(e)
    tags = [
        {"name": "second_words", "title_key": "second_section_words", "subtitle_key": "second_section_words_sub",
         "title": tag_text(short, "Words and letters"),
         "subtitle": tag_text(short, "Second catalogue"), "bg_color": "#E3F2FD",
         "bg_tiling": 3, "lesson_ids": [600, 601, 602, 603]},
        {"name": "second_choice", "title_key": "second_section_words", "subtitle_key": "",
         "title": tag_text(short, "Choices"), "subtitle": "", "bg_color": "#FFF3E0",
         "lesson_ids": [604, 605]},
        {"name": "second_media", "title_key": "second_section_media", "subtitle_key": "second_section_media_sub",
         "title": tag_text(short, "Stories, media and games"),
         "subtitle": tag_text(short, "Second catalogue"), "bg_color": "#E8F5E9",
         "lesson_ids": [606, 607, 611, 608, 609, 610]},
    ]
    return {"lessons": entries, "icons": {"paths": {"raster": {"128": "/lessons/icons/second/raster/128/"}}},
            "additional_data": {"note": "second catalogue"}, "image_alphabet_ts": str(TS), "tags": tags}


def icons(docs):
    """The catalogue names its own icon folder; the home screen also asks for
    /lessons/icons/level<level>/raster/<size>/<number>.png, so both are served."""
    kinds = ["star", "circle", "square", "tree", "boat", "sun", "wave", "landscape", "star", "circle", "square"]
    for i, d in enumerate(docs):
        p = out("/lessons/icons/second/raster/128/%d.png" % d["number"])
        # the shape alone: the home card's caption names the lesson, and its badges stand on the
        # icon's corners where a number would be hidden
        media.picture(p, "", kinds[i % len(kinds)], (128, 128))
        for lv in LEVELS:
            for r in (64, 128, 256, 512):
                shutil.copy(p, out("/lessons/icons/level%d/raster/%d/%d.png" % (lv, r, d["number"])))


def main():
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    os.makedirs(OUT)
    os.makedirs(WORK, exist_ok=True)
    for v in ("v6", "dev"):
        write_json("/api/%s/additional_data.json" % v, feature_document())
        write_json("/api/%s/languages.json" % v, languages_document())
    flags()
    app_texts()
    alphabets()
    docs_en = None
    for short, full, _ in LANGS:
        docs = lessons.build_all(short, OUT, WORK, TS, RES)
        cat = catalogue(short, docs)
        for lv in LEVELS:
            write_json("/api/v6/lessons/%s/level%d.json" % (full, lv), cat)
        write_json("/api/dev/lessons/%s.json" % full, cat)
        docs_en = docs_en or docs
    icons(docs_en)
    # webclient page for the web-page tasks
    src = os.path.join(HERE, "webclient")
    for name in os.listdir(src):
        shutil.copy(os.path.join(src, name), out("/webclient/" + name))
    shutil.copy(os.path.join(src, "index.html"), out("/index.html"))
    media.credits(os.path.join(OUT, "credits"))
    shutil.rmtree(WORK)
    total = 0
    for dp, dn, fn in os.walk(OUT):
        for n in fn:
            total += os.path.getsize(os.path.join(dp, n))
    print("server tree: %s (%.1f MB)" % (OUT, total / 1048576.0))


if __name__ == "__main__":
    main()
