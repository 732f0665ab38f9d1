"""Writes the others-check catalogue: lessons 700-703 pushing the key-phrase, find-words,
classify and choose-answers screens with long texts, big grids and author-given colours.

The shared server files (feature document, languages, alphabets, app texts, flags, icons) are
copied from the second catalogue; the lessons, their catalogue entries and their pictures are
written here. Run from the repository root: python3 sample-content/others-check/tools/make_catalogue.py
"""

import json
import os
import shutil
import zipfile

ROOT = os.path.join("sample-content", "others-check", "server")
SOURCE = os.path.join("sample-content", "second-catalogue", "server")
LANGS = {"ru": "ru-ru", "en": "en-us", "ar": "ar-eg"}
TS = 1767225600
PICTURES = ["ch_sun.png", "ch_tree.png", "ch_boat.png", "ch_star.png", "ch_wave.png", "ch_landscape.png"]


def task(tid, ttype, data, additional=None):
    t = {"id": tid, "type": ttype, "points": 10, "version": "1.0.0", "data": data}
    if additional is not None:
        t["additional_data"] = additional
    return t


def key_phrase_lesson():
    long_verse = ("Возлюби Господа Бога твоего всем сердцем твоим, и всею душою твоею, и всем "
                  "разумением твоим, и всею крепостию твоею: сия есть первая заповедь! Мк 12:30")
    long_words = ("Благословенны милостивые, ибо они помилованы будут; благословенны "
                  "миротворцы, ибо они будут наречены сынами Божиими. Мф 5:7-9")
    return "Длинные ключевые фразы", [
        task(1, "memorize_key_verse", {"verse": long_verse}, {"type": "phrase"}),
        task(2, "memorize_key_verse", {"verse": long_words}, {"type": "phrase"}),
    ]


def grid(rows, cols, words, filler):
    cells = [None] * (rows * cols)
    out = []
    for i, (word, row, col, direction) in enumerate(words):
        dr, dc = {"e": (0, 1), "s": (1, 0), "se": (1, 1)}[direction]
        for k, ch in enumerate(word):
            r, c = row - 1 + dr * k, col - 1 + dc * k
            assert cells[r * cols + c] in (None, ch), word
            cells[r * cols + c] = ch
        out.append({"id": i + 1, "word": word, "position": {"row": row, "col": col},
                    "direction": direction})
    letters = "".join(ch or filler[i % len(filler)] for i, ch in enumerate(cells))
    return letters, out


def find_words_lesson():
    l8, w8 = grid(8, 8, [("ВОСКРЕСЕ", 1, 1, "e"), ("ПРОРОЧИЦ", 3, 1, "e"),
                         ("МОЛИТВА", 5, 2, "e"), ("БЛАГОДАТ", 7, 1, "e")], "ЖЩЫЭЮЁЪ")
    l6, w6 = grid(6, 6, [("ВЕРНЫЙ", 1, 1, "e"), ("МИЛОСТ", 3, 1, "e"),
                         ("ХЛЕБЫ", 5, 2, "e")], "ЖЩЫЭЮ")
    return "Поиск слов 8x8 и 6x6", [
        task(1, "find_words", {"geometry": {"width": 8, "height": 8}, "letters": l8, "words": w8,
                               "words_description": "Христос [воскресе]! Слушай [пророчиц], твори [молитва] и живи [благодат]."}),
        task(2, "find_words", {"geometry": {"width": 6, "height": 6}, "letters": l6, "words": w6,
                               "words_description": "[Верный] в [милост], [хлебы] на столе.", "show_first_letter": True}),
    ]


def classify_lesson():
    def groups(names, per):
        return [{"id": i + 1, "position": i + 1, "title": name,
                 "items": [{"text": t} for t in per[i]]} for i, name in enumerate(names)]

    four = groups(["Животные, которых Ной взял в ковчег", "Птицы, которые прилетали к ковчегу",
                   "Растения, что росли после потопа", "Люди, которые спаслись в ковчеге"],
                  [["Лев", "Овца"], ["Голубь", "Ворон"], ["Маслина", "Виноград"], ["Ной", "Сим"]])
    two = groups(["Что Бог сотворил в первый день творения мира",
                  "Что Бог сотворил в последний, шестой день творения"],
                 [["Свет", "Тьма"], ["Человек", "Звери"]])
    return "Группы с длинными названиями", [
        task(1, "classify", {"title": "Разложи по группам", "layout": "4", "groups": four},
             {"group_name_properties": {"font_size": 60, "font_color": "#FFEB3B"}}),
        task(2, "classify", {"title": "Что было в какой день?", "layout": "2we", "groups": two},
             {"group_name_properties": {"font_size": 14, "alignment": "center,top"}}),
        task(3, "classify", {"title": "Куда что?", "layout": "3", "groups": groups(
            ["Очень длинное название первой группы для проверки переноса строк",
             "Вторая группа", "Третья группа с названием средней длины"],
            [["Один"], ["Два"], ["Три"]])}),
    ]


def choose_answers_lesson():
    many = [{"id": i + 1, "text": t, "is_correct": i in (0, 3)} for i, t in enumerate(
        ["Авраам", "Исаак", "Иаков", "Моисей", "Аарон", "Иисус Навин", "Гедеон", "Самуил"])]
    long = [{"id": i + 1, "text": t, "is_correct": i == 1} for i, t in enumerate(
        ["Потому что они не послушались Бога и ели плод с дерева познания добра и зла",
         "Потому что Бог хотел, чтобы люди работали на земле и растили хлеб в поте лица",
         "Потому что змей обманул Еву, а Адам взял плод из её рук и тоже ел его"])]
    pictures = [{"id": i + 1, "text": t, "is_correct": i == 2,
                 "image": {"raster": PICTURES[i]}, "short_text": t} for i, t in enumerate(
        ["Солнце на небе", "Высокое дерево", "Лодка рыбаков", "Звезда Вифлеема",
         "Волна на море", "Горы и долины"])]
    coloured = [{"id": i + 1, "text": t, "is_correct": i == 0, "bg_color": c} for i, (t, c) in
                enumerate([("Свет", "#FFEB3B"), ("Вода", "#80DEEA"), ("Земля", "#FFFFFF"),
                           ("Небо", "#B3E5FC")])]
    return "Выбери ответы: много, длинные, картинки, цвета", [
        task(1, "choose_answers", {"title": "Кто из них был патриархом или пророком?",
                                   "choice": "multiple", "answers": many,
                                   "choice_options": {"min_correct_answers": 2,
                                                      "max_correct_answers": 2}}),
        task(2, "choose_answers", {"title": "Почему Адам и Ева покинули сад?", "choice": "single",
                                   "answers": long, "answer_shape": "rectangle"}),
        task(3, "choose_answers", {"title": "На чём плыли ученики?", "choice": "single",
                                   "answers": pictures, "view": "images"}),
        task(4, "choose_answers", {"title": "Что Бог создал в первый день?", "choice": "single",
                                   "answers": coloured, "answer_shape": "square",
                                   "fill_shape": True}),
    ]


LESSONS = {700: key_phrase_lesson, 701: find_words_lesson, 702: classify_lesson,
           703: choose_answers_lesson}


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
    with zipfile.ZipFile(path + ".zip", "w") as z:
        z.write(path, os.path.basename(path))


def main():
    if os.path.isdir(ROOT):
        shutil.rmtree(ROOT)
    shutil.copytree(SOURCE, ROOT)
    for sub in ("json", "images", "audio", "video", "bundles"):
        shutil.rmtree(os.path.join(ROOT, "lessons", sub), ignore_errors=True)
    entries = []
    for number, make in LESSONS.items():
        title, tasks = make()
        folder = os.path.join(ROOT, "lessons", "images", "raster", str(number), "all")
        os.makedirs(folder, exist_ok=True)
        zpath = os.path.join(folder, "%d_images.zip" % number)
        with zipfile.ZipFile(zpath, "w") as z:
            for name in PICTURES:
                src = os.path.join(SOURCE, "lessons", "images", "raster", "604", "all", name)
                shutil.copy(src, folder)
                z.write(src, name)
        size = os.path.getsize(zpath)
        res = ["320", "480", "640", "768", "1024", "1536"]
        for short in LANGS:
            doc = {"title": title, "subtitle": "Проверка экранов", "tasks": tasks, "ts": TS,
                   "multimedia": {"images": {"raster": {"paths": {r: "/lessons/images/raster/%d/all/" % number for r in res}},
                                             "zip": {"name": "%d_images.zip" % number,
                                                     "sizes": {r: size for r in res},
                                                     "created_ts": {r: str(TS) for r in res}}},
                                  "audio": {"path": "/lessons/audio/%d/%s/" % (number, short),
                                            "zip": {"content": {}}}}}
            write_json(os.path.join(ROOT, "lessons", "json", short, "%d.json" % number), doc)
        entries.append((number, title))
    for short, full in LANGS.items():
        cat = {"lessons": [{"number": n, "url": "/lessons/json/%s/%d.json" % (short, n), "title": t,
                            "ts": str(TS), "published": True, "version": "1.0.0",
                            "icon": {"ts": TS, "raster": "600.png"}, "bible_refs": [],
                            "download_method": "zips"} for n, t in entries]}
        cat["icons"] = {"paths": {"raster": {"128": "/lessons/icons/second/raster/128/"}}}
        cat["additional_data"] = {"note": "others check"}
        cat["image_alphabet_ts"] = str(TS)
        cat["tags"] = [{"name": "others_check", "title_key": "", "subtitle_key": "",
                        "title": "Проверка экранов", "subtitle": "", "bg_color": "#E3F2FD",
                        "lesson_ids": [n for n, _ in entries]}]
        for level in range(6):
            write_json(os.path.join(ROOT, "api", "v6", "lessons", full, "level%d.json" % level), cat)
        dev_path = os.path.join(ROOT, "api", "dev", "lessons", full + ".json")
        with open(os.path.join(SOURCE, "api", "dev", "lessons", full + ".json"), encoding="utf-8") as f:
            dev = json.load(f)
        dev["lessons"] = cat["lessons"]
        dev["tags"] = cat["tags"]
        write_json(dev_path, dev)


main()
