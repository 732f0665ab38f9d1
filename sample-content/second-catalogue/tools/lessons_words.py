"""Lessons 600-603: word grids, key verses, unjumble, fill-in and letters.

The Arabic word grids keep their rows and columns as written: a word across runs from its
column to the higher columns, letter by letter in reading order."""


def task(tid, ttype, data, points=1, **extra):
    t = {"id": tid, "type": ttype, "points": points, "version": "1.0.%d" % (tid % 7), "data": data}
    t.update(extra)
    return t


def lesson_head(b, title_en, title_ru, kind):
    from lessons import ext  # noqa: F401
    return {
        "title": b.tr(title_en, title_ru),
        "subtitle": b.tr("Second catalogue", "Второй каталог"),
        "title_color": "#1A237E", "subtitle_color": "#3949AB",
        "overlay_start": "#00000000", "overlay_end": "#000000AA",
        "text_style": "dark", "star_style": "dark",
        "image": {"raster": b.backdrop("title_%d.png" % b.n, kind)},
    }


# ------------------------------------------------------------------ 600

def build_600(b):
    from lessons import bible
    doc = lesson_head(b, "Crosswords and word search", "Кроссворды и поиск слов", "star")
    vo_title, _ = b.vo("lesson_vo", "Welcome to the word puzzles.", "Добро пожаловать в головоломки со словами.")
    doc["voiceover"] = vo_title
    # the translation a language other than en and ru reads: one the verses below carry
    doc["bible"] = {"default_version": {"en": "NIV", "ar": "SVD"}.get(b.lang, "RST"),
                    "bible_texts": [bible(b, "Genesis 1:3", "Бытие 1:3", "And God said, Let there be light: and there was light.",
                                          "И сказал Бог: да будет свет. И стал свет.")],
                    "key_verses": [bible(b, "Psalm 119:105", "Псалом 118:105", "Thy word is a lamp unto my feet.",
                                         "Слово Твое - светильник ноге моей.")]}
    doc["show_bible_verse_id"] = 1
    vo1, _ = b.vo("cw1_vo", "Fill in the crossword.", "Заполни кроссворд.")
    tasks = []
    if b.lang == "en":
        across1 = [{"id": 1, "word": "LAMB", "description": "A young sheep", "position": {"col": 1, "row": 1}},
                   {"id": 2, "word": "DEW", "description": "Morning drops on the grass {Genesis 27:28}", "position": {"col": 4, "row": 5}, "number": 0}]
        down1 = [{"id": 3, "word": "LIGHT", "description": "God made it on the first day", "position": {"col": 1, "row": 1}},
                 {"id": 4, "word": "BREAD", "description": "Jesus fed many with it", "position": {"col": 4, "row": 1}, "shown": True}]
    elif b.lang == "ar":
        # the columns run as the document gives them; bread's final zain crosses oil's isolated one
        across1 = [{"id": 1, "word": "خبز", "description": "أطعم به يسوع الجموع", "position": {"col": 1, "row": 1}},
                   {"id": 2, "word": "ندى", "description": "قطرات الصباح على العشب {التكوين 27:28}", "position": {"col": 4, "row": 5}, "number": 0}]
        down1 = [{"id": 3, "word": "خرفان", "description": "يرعاها الراعي", "position": {"col": 1, "row": 1}},
                 {"id": 4, "word": "زيت", "description": "يوضع في السراج", "position": {"col": 3, "row": 1}, "shown": True}]
    else:
        across1 = [{"id": 1, "word": "ХЛЕБ", "description": "Им Иисус накормил людей", "position": {"col": 1, "row": 1}},
                   {"id": 2, "word": "КОВЧЕГ", "description": "Его построил Ной {Бытие 6:14}", "position": {"col": 2, "row": 5}, "number": 0}]
        down1 = [{"id": 3, "word": "ХРАМЫ", "description": "Дома молитвы", "position": {"col": 1, "row": 1}},
                 {"id": 4, "word": "БОГ", "description": "Творец всего", "position": {"col": 4, "row": 1}, "shown": True}]
    # DEW stands at columns 4..6 of row 5: the across words make the grid 6 wide, the down words 5 high
    tasks.append(task(1, "crossword", {
        "title": b.tr("Words of the Bible", "Слова Библии"),
        "hints": [b.tr("Start with the shortest word.", "Начни с самого короткого слова."), b.tr("One word is already there.", "Одно слово уже вписано.")],
        "hint_properties": [None, {"show_on_start": True, "price": 3}],
        "audio": {"voiceover": vo1},
        "geometry": {"width": 6, "height": 5},
        "words": {"horizontal": across1, "vertical": down1},
    }, points=2))
    if b.lang == "en":
        across2 = [{"id": 11, "number": 2, "word": "SUN", "description": "It shines by day", "position": {"col": 1, "row": 1}},
                   {"id": 12, "number": 5, "word": "STAR", "description": "It shines by night", "position": {"col": 3, "row": 3}}]
        down2 = [{"id": 13, "number": 1, "word": "SEAS", "description": "Big waters", "position": {"col": 1, "row": 1}},
                 {"id": 14, "word": "NEST", "description": "A bird's home", "position": {"col": 3, "row": 1}}]
    elif b.lang == "ar":
        across2 = [{"id": 11, "number": 2, "word": "نور", "description": "يضيء في النهار", "position": {"col": 1, "row": 1}},
                   {"id": 12, "number": 5, "word": "لبن", "description": "نشربه أبيض", "position": {"col": 3, "row": 3}}]
        down2 = [{"id": 13, "number": 1, "word": "نهر", "description": "ماء يجري", "position": {"col": 1, "row": 1}},
                 {"id": 14, "word": "رمل", "description": "على شاطئ البحر", "position": {"col": 3, "row": 1}}]
    else:
        across2 = [{"id": 11, "number": 2, "word": "МИР", "description": "Покой и тишина", "position": {"col": 1, "row": 1}},
                   {"id": 12, "number": 5, "word": "БОР", "description": "Сосновый лес", "position": {"col": 3, "row": 3}}]
        down2 = [{"id": 13, "number": 1, "word": "МОРЕ", "description": "Большая вода", "position": {"col": 1, "row": 1}},
                 {"id": 14, "word": "РЫБА", "description": "Живёт в воде", "position": {"col": 3, "row": 1}}]
    tasks.append(task(2, "crossword", {
        "title": b.tr("Sky and sea", "Небо и море"),
        "keyboard": "system", "zoom": True, "follow_number": True, "keyb_color_idx": 3,
        "geometry": {"width": 4.0, "height": 4.0},
        "areas": [{"name": "bubble", "height": 12, "bg_color": "255,255,255,230", "font_color": "#102040"},
                  {"name": "work", "height": 60, "items_bg_color": "#FFF8E1", "items_font_color": "#4E342E",
                   "highlighted_items_bg_color": "#B3E5FC", "highlighted_items_font_color": "#2E7D32"}],
        "words": {"horizontal": across2, "vertical": down2},
    }, points=3, show_hand_helper=False))
    tasks.append(task(3, "crossword", {
        "title": b.tr("One row only", "Только одна строка"),
        "words": {"horizontal": [{"id": 21, "word": b.tr("FAITH", "ВЕРА"), "description": b.tr("Trust in God", "Доверие Богу"), "position": {"col": 1, "row": 1}}],
                  "vertical": []},
    }, points=1))
    # word search
    if b.lang == "en":
        letters = "LAMBX" "SUNQW" "STARZ" "WAVEP" "TREEK"
        words = [{"id": 1, "word": "LAMB", "position": {"row": 1, "col": 1}, "direction": "e"},
                 {"id": 2, "word": "SUN", "position": {"row": 2, "col": 1}, "direction": "e"},
                 {"id": 3, "word": "TREE", "position": {"row": 5, "col": 1}, "direction": "e"},
                 {"id": 4, "word": "LSSWT", "position": {"row": 1, "col": 1}, "direction": "s"}]
    elif b.lang == "ar":
        letters = "راعين" "خروفو" "سلامر" "بتثجح" "دذزشص"
        words = [{"id": 1, "word": "راعي", "position": {"row": 1, "col": 1}, "direction": "e"},
                 {"id": 2, "word": "خروف", "position": {"row": 2, "col": 1}, "direction": "e"},
                 {"id": 3, "word": "سلام", "position": {"row": 3, "col": 1}, "direction": "e"},
                 {"id": 4, "word": "نور", "position": {"row": 1, "col": 5}, "direction": "s"}]
    else:
        letters = "МИРЪЫ" "ХЛЕБЖ" "СВЕТЭ" "РЫБАЮ" "ДОМЯЧ"
        words = [{"id": 1, "word": "МИР", "position": {"row": 1, "col": 1}, "direction": "e"},
                 {"id": 2, "word": "ХЛЕБ", "position": {"row": 2, "col": 1}, "direction": "e"},
                 {"id": 3, "word": "СВЕТ", "position": {"row": 3, "col": 1}, "direction": "e"},
                 {"id": 4, "word": "ДОМ", "position": {"row": 5, "col": 1}, "direction": "e"}]
    tasks.append(task(4, "find_words", {
        "title": b.tr("Find the hidden words", "Найди спрятанные слова"),
        "words_description": b.tr("The [lamb] rests under the [sun], the [tree] gives shade: [lsswt] is a made-up word. {Psalm 23:2}",
                                  "[Мир] и [хлеб] дал нам Бог, и [свет], и [дом]. {Псалом 22:2}"),
        "geometry": {"width": 5, "height": 5}, "letters": letters, "words": words,
        "show_words": True, "show_first_letter": True, "view": "find_words",
    }, points=2))
    # the angled view follows paths of side-by-side cells, so these words bend
    if b.lang == "en":
        letters2 = "STQZX" "JAZLW" "QRXOJ" "ZWXVE" "GODQZ"
        words2 = [{"id": 1, "word": "STAR", "position": {"row": 1, "col": 1}},
                  {"id": 2, "word": "LOVE", "position": {"row": 2, "col": 4}},
                  {"id": 3, "word": "GOD", "position": {"row": 5, "col": 1}, "direction": "e"}]
    elif b.lang == "ar":
        letters2 = "نجطظص" "ضمقطظ" "صضطحق" "ظقصبط" "ربضظص"
        words2 = [{"id": 1, "word": "نجم", "position": {"row": 1, "col": 1}},
                  {"id": 2, "word": "حب", "position": {"row": 3, "col": 4}},
                  {"id": 3, "word": "رب", "position": {"row": 5, "col": 1}, "direction": "e"}]
    else:
        letters2 = "БЖЖЖЖ" "ОГЖЖЖ" "ЖЖЖМЖ" "ЖЖЖИР" "ДОМЖЖ"
        words2 = [{"id": 1, "word": "БОГ", "position": {"row": 1, "col": 1}},
                  {"id": 2, "word": "ДОМ", "position": {"row": 5, "col": 1}, "direction": "e"},
                  {"id": 3, "word": "МИР", "position": {"row": 3, "col": 4}}]
    tasks.append(task(5, "find_words", {
        "title": b.tr("Diagonal words", "Слова по диагонали"),
        "words_description": b.tr("Look for the [star], for [love] and for [God].", "Ищи: [Бог], [дом] и [мир]."),
        "geometry": {"width": 5, "height": 5}, "letters": letters2, "words": words2,
        "angled": True, "animation": "no_such_animation",
    }, points=1, additional_data={"angled": True}))
    # reveal text
    rt = b.tr("LET_THERE BE_LIGHT", "ДА БУДЕТ_СВЕТ_ВСЕМ")
    rows, cols = 3, 6
    tasks.append(task(6, "find_words", {
        "title": b.tr("Reveal the verse", "Открой стих"),
        "view": "reveal_text", "geometry": {"width": cols, "height": rows}, "letters": rt.ljust(rows * cols, "_"),
        "words": [{"id": 1, "word": b.tr("LET", "ДА")}, {"id": 2, "word": b.tr("LIGHT", "СВЕТ")}],
        "vertical": True, "text": b.tr("Genesis 1:3", "Бытие 1:3"),
    }, points=1))
    rt2 = b.tr("GOD IS LOVE ", "БОГ ЕСТЬ ЛЮБОВЬ ")
    tasks.append(task(7, "find_words", {
        "title": b.tr("Reveal the short verse", "Открой короткий стих"),
        "view": "reveal_text", "geometry": {"width": 4, "height": 4}, "letters": rt2.ljust(16, " ")[:16],
        "words": [],
    }, points=0, flow="postroll"))
    doc["tasks"] = tasks
    return doc, {"method": "zips"}


# ------------------------------------------------------------------ 601

def build_601(b):
    doc = lesson_head(b, "Mark words and key verses", "Отметь слова и выучи стих", "circle")
    doc["_bible_refs"] = ["John 3:16"]
    tasks = []
    tasks.append(task(1, "mark_words", {
        "title": b.tr("Mark the names", "Отметь имена"),
        "text": b.tr("In the beginning [God] created the heaven. \\r\\n And [Adam] named {the animals}. <Genesis 1:1>",
                     "В начале сотворил [Бог] небо. \\r\\n И [Адам] дал имена {животным}. <Бытие 1:1>"),
        "mode": "auto_count", "view": "", "draw_menu": "true",
        "hints": [b.tr("Names start with a capital letter.", "Имена пишутся с большой буквы.")],
    }, points=3))
    tasks.append(task(2, "mark_words", {
        "title": b.tr("Cross out the wrong words", "Зачеркни лишние слова"),
        "text": b.tr("Jesus [ wept ] and [prayed]  by the sea.", "Иисус [ плакал ] и [молился]  у моря."),
        "strike_out": True, "highlight_options": {"color": "#FF0000"}, "mode": "auto_count",
    }, points=2))
    tasks.append(task(3, "mark_words", {
        "title": b.tr("Colour the animals", "Раскрась животных"),
        "text": b.tr("The [lion] and the [lamb] lie down together.\\r\\nThe [wolf] too.",
                     "[Лев] и [ягнёнок] лежат вместе.\\r\\nИ [волк] тоже."),
        "view": "colorize", "draw_menu": "false",
    }, points=3))
    tasks.append(task(4, "mark_words", {
        "title": b.tr("Colour the good gifts", "Раскрась добрые дары"),
        "text": b.tr("{Love}, {joy} and {peace} come from God.", "{Любовь}, {радость} и {мир} от Бога."),
        "view": "colorize",
    }, points=1))
    verse = b.tr("For God so loved the world.", "Ибо так возлюбил Бог мир.")
    tasks.append(task(5, "memorize_key_verse", {
        "title": b.tr("Learn the verse", "Выучи стих"), "verse": verse,
        "missing_letters": b.tr("GLW", "БГМ"), "remaining_letters": b.tr("FORSOVEDTHE", "ИОТАКВЗЛЮИ"),
        "random_letter": False,
    }, points=1))
    tasks.append(task(6, "memorize_key_verse", {
        "title": b.tr("Learn the verse again", "Повтори стих"), "verse": b.tr("Jesus [wept].", "Иисус [прослезился]."),
        "view": "default",
    }, points=1))
    tasks.append(task(7, "memorize_key_verse", {
        "title": b.tr("Follow the arrows", "Иди по стрелкам"), "verse": b.tr("God is love.", "Бог есть любовь."),
        "view": "arrows", "random_letter": True,
    }, points=1))
    tasks.append(task(8, "memorize_key_verse", {
        "title": b.tr("Follow the arrows to the end", "Пройди по стрелкам до конца"),
        "verse": b.tr("The Lord is my shepherd.", "Господь - Пастырь мой."), "view": "arrows",
    }, points=2))
    tasks.append(task(9, "memorize_key_verse", {
        "title": b.tr("Collect the gems", "Собери самоцветы"), "verse": b.tr("Love one another.", "Любите друг друга."),
        "view": "phrase", "random_letter": "yes",
    }, points=1, additional_data={"type": "phrase"}))
    tasks.append(task(10, "memorize_key_verse", {
        "title": b.tr("Collect the words", "Собери слова"), "verse": b.tr("Pray without ceasing.", "Непрестанно молитесь."),
    }, points=1, additional_data={"type": "phrase", "note": "no view key"}))
    tasks.append(task(11, "memorize_key_verse", {
        "title": b.tr("Sea battle", "Морской бой"), "verse": b.tr("Be still.", "Умолкните."),
        "view": "sea_battle", "random_letter": False,
    }, points=2))
    tasks.append(task(12, "memorize_key_verse", {
        "title": b.tr("Sea battle: the great verse", "Морской бой: большой стих"),
        "verse": b.tr("Love [is] kind.", "Любовь [долго]терпит."),
    }, points=1, additional_data={"type": "sea_battle"}))
    doc["tasks"] = tasks
    return doc, {"method": "zips"}


# ------------------------------------------------------------------ 602

def build_602(b):
    doc = lesson_head(b, "Unjumble", "Собери из частей", "square")
    doc["_version"] = "2.1.3"
    tasks = []
    tasks.append(task(1, "unjumble", {
        "title": b.tr("Put the letters in order", "Расставь буквы по порядку"),
        "unjumble": "letters", "view": "words", "text": b.tr("Love one {another}", "Любите {друг} друга"),
    }, points=2))
    tasks.append(task(2, "unjumble_letters", {
        "title": b.tr("Make the words", "Составь слова"),
        "unjumble": "letters", "text": "", "words": b.tr(["ARK", "DOVE", "RAIN"], ["КОВЧЕГ", "ГОЛУБЬ", "ДОЖДЬ"]),
        "remove_duplicates": True, "game_mode": False,
    }, points=3))
    tasks.append(task(3, "unjumble", {
        "title": b.tr("Letters in a line", "Буквы в строку"),
        "unjumble": "letters", "view": "inline", "text": b.tr("Jesus is Lord", "Иисус есть Господь"),
        "vertical_mode": True,
    }, points=1))
    tasks.append(task(4, "unjumble", {
        "title": b.tr("Put the words in order", "Расставь слова по порядку"),
        "unjumble": "words", "view": "words", "text": b.tr("The Lord is my shepherd", "Господь Пастырь мой"),
        "jumbled_text": b.tr("shepherd my is Lord The", "мой Пастырь Господь"),
    }, points=1))
    tasks.append(task(5, "unjumble", {
        "title": b.tr("Build the verse", "Собери стих"),
        "unjumble": "words", "words": b.tr(["God", "is", "love"], ["Бог", "есть", "любовь"]),
        "min_correct_answers": 2,
    }, points=1, additional_data={"auto_forward": True}))
    for i, (w, k) in enumerate([(b.tr("SUN", "СОЛНЦЕ"), "sun"), (b.tr("TREE", "ДЕРЕВО"), "tree"), (b.tr("BOAT", "ЛОДКА"), "boat")]):
        b.pic("uj_%s.png" % k, "", k)
    tasks.append(task(6, "unjumble", {
        "title": b.tr("Name the pictures", "Назови картинки"), "unjumble": "images",
        "text": b.tr("SUN\nTREE", "СОЛНЦЕ\nДЕРЕВО"),
        "images": [{"word": b.tr("SUN", "СОЛНЦЕ"), "image": {"raster": "uj_sun.png"}},
                   {"word": b.tr("TREE", "ДЕРЕВО"), "key": " tree ", "image": {"raster": "uj_tree.png"}}],
    }, points=2))
    tasks.append(task(7, "unjumble", {
        "title": b.tr("Name the boat", "Назови лодку"), "unjumble": "images", "text": b.tr("BOAT", "ЛОДКА"),
        "images": [{"word": b.tr("BOAT", "ЛОДКА"), "image": {"raster": "uj_boat.png"}}],
    }, points=1, additional_data={"scale": "notscale"}))
    lamb = b.skeleton("lamb", (240, 240, 240), True)
    hero = b.skeleton("hero", (200, 70, 60), False)
    def sp_obj(oid, s):
        return {"type": "spine", "id": oid, "spine": {"textures": [s["page"]], "data": s["atlas"], "json": s["json"],
                                                      "animation_names": s["anims"], "reference_height": 0}}
    tasks.append(task(8, "unjumble", {
        "title": b.tr("Traffic lights", "Светофор"), "unjumble": "letters",
        "text": b.tr("I [AM|MA] the [way]\nand the [life]", "Я [ЕСМЬ|МЬСЕ] путь\nи [жизнь]"),
    }, points=3, additional_data={"type": "traffic", "word_groups": [{"words_color": ["#E53935", "#43A047"]}, {"words_color": ["#1E88E5"]}],
                                  "spine": {"skeletons": [{"skeleton_inx": 0, "skeleton_name": "lamb", "animation_names": ["idle", "jump"]},
                                                          {"skeleton_inx": 1, "skeleton_name": "hero", "animation_names": ["idle", "wave"]}]}},
        objects=[sp_obj("0", lamb), sp_obj("1", hero)]))
    tasks.append(task(9, "unjumble", {
        "title": b.tr("Traffic lights, one line", "Светофор, одна строка"), "unjumble": "letters",
        "text": b.tr("God is [good]", "Бог [благ]"),
    }, points=1, additional_data={"type": "traffic", "word_groups": [{}], "scale": "notscale"}, objects=[sp_obj("x", hero)]))
    tasks.append(task(10, "unjumble", {
        "title": b.tr("Open the lock", "Открой замок"), "unjumble": "codelock",
        "text": b.tr("[LO][VE]\n[JO][Y]\n[PE][A][CE]\n[HA]{TE}", "[ЛЮ][БОВЬ]\n[ВЕ][РА]\n[НА][ДЕ][ЖДА]\n[ЗЛО]{БА}"), "keep_answers_order": True,
    }, points=1))
    tasks.append(task(11, "unjumble", {
        "title": b.tr("Open the picture lock", "Открой замок с картинкой"), "unjumble": "images",
        "view": "words", "game_mode": True,
        "text": b.tr("[God] [is] [love]\n[Jesus] [is] [Lord]\n[Sin] {is} [good]", "[Бог] [есть] [любовь]\n[Иисус] [есть] [Господь]\n[Грех] {есть} [добро]"),
        "keep_answers_order": False,
        "images": [{"word": b.tr("ARK", "НОЙ"), "image": {"raster": "uj_boat.png"}}],
    }, points=1, additional_data={"type": "codelock"}))
    doc["tasks"] = tasks
    return doc, {"method": "zips"}


# ------------------------------------------------------------------ 603

def build_603(b):
    doc = lesson_head(b, "Fill in, first letters, own words", "Вставь слова, первые буквы, свои слова", "tree")
    tasks = []
    b.pic("fb_dove.png", "", "star")
    b.pic("fb_ark.png", "", "boat")
    b.pic("fb_rain.png", "", "wave")
    vo_dove, _ = b.vo("fb_dove_vo", "dove", "голубь")
    sk = b.skeleton("lamb", (240, 240, 240), True)
    img_dove = {"word": b.tr("dove", "голубь"), "key": "dove", "image": {"raster": "fb_dove.png"}}
    img_dove.update({"vo_ogg": vo_dove["ogg"], "vo_mp3": vo_dove["mp3"]})
    tasks.append(task(1, "fill_blanks_with_images", {
        "title": b.tr("Fill in the words", "Вставь слова"),
        "text": b.tr("Noah built an [ark]. A [dove] came back. Then the [rain] stopped.",
                     "Ной построил [ковчег]. [Голубь] вернулся. Потом [дождь] прекратился."),
        "images": [{"word": b.tr(" ark ", " ковчег "), "key": "ark", "image": {"raster": "fb_ark.png"}}, img_dove,
                   {"word": b.tr("rain", "дождь"), "key": "rain", "image": {"raster": "fb_rain.png"}},
                   {"key": "lamb", "spine": {"textures": [sk["page"]], "data": sk["atlas"], "json": sk["json"],
                                             "animation_names": sk["anims"]},
                    "animation_on_idle": "idle", "animation_on_tap": "jump"}],
        "only_right_answers_up_to_level": 1, "font_size_scale": 1.2,
    }, points=3))
    tasks.append(task(2, "fill_blanks", {
        "title": b.tr("One word is missing", "Не хватает одного слова"),
        "text": b.tr("The [dove] flew over the water.", "[Голубь] летал над водой."),
        "images": [{"word": b.tr("dove", "голубь"), "image": {"raster": "fb_dove.png"}}],
    }, points=1))
    tasks.append(task(3, "fill_blanks", {
        "title": b.tr("Read the story", "Прочитай историю"),
        "text": b.tr("Noah and his family went into the ark.\\nThe animals came two by two.\\nGod kept them safe.",
                     "Ной и его семья вошли в ковчег.\\nЖивотные пришли по двое.\\nБог сохранил их."),
    }, points=0, additional_data={"view": "text_reader"}))
    tasks.append(task(4, "fill_blanks", {
        "title": b.tr("Read the promise", "Прочитай обещание"), "view": "text_reader",
        "text": b.tr("God put a rainbow in the sky as a promise.", "Бог поставил радугу на небе как обещание."),
        "font_size_scale": 0.8,
    }, points=0))
    # first letter: ids are letter ids of the alphabet (100 + index)
    def ch(i, letter, lid):
        return {"id": i, "letter": letter, "letter_id": lid}
    if b.lang == "en":
        chars1 = [ch(1, "l", 105), ch(2, "a", 100), ch(3, "m", 106), ch(4, "b", 101), {"id": 5, "kind": "space"},
                  ch(6, "s", 109), ch(7, "u", 0), ch(8, "n", 107)]
        chars2 = [ch(1, "c", 102), ch(2, "a", 100), ch(3, "t", 110), {"id": 4, "kind": "newline"}, ch(5, "d", 103), ch(6, "o", 108)]
    elif b.lang == "ar":
        chars1 = [ch(1, "س", 109), ch(2, "ل", 105), ch(3, "ا", 100), ch(4, "م", 106), {"id": 5, "kind": "space"},
                  ch(6, "ن", 107), ch(7, "و", 108), ch(8, "ر", 104)]
        chars2 = [ch(1, "ب", 101), ch(2, "ي", 110), ch(3, "ت", 102), {"id": 4, "kind": "newline"}, ch(5, "د", 103),
                  ch(6, "ا", 100), ch(7, "ر", 104)]
    else:
        chars1 = [ch(1, "л", 105), ch(2, "а", 100), ch(3, "м", 106), {"id": 4, "kind": "space"}, ch(5, "с", 109), ch(6, "о", 108), ch(7, "н", 107)]
        chars2 = [ch(1, "в", 102), ch(2, "о", 108), ch(3, "т", 110), {"id": 4, "kind": "newline"}, ch(5, "д", 103), ch(6, "о", 108)]
    tasks.append(task(5, "first_letter", {"title": b.tr("First letters", "Первые буквы"), "chars": chars1}, points=2,
                      additional_data={"en": {"words": ["lamb", "sun"]}, "ru": {"words": ["лам", "сон"]},
                                       "ar": {"words": ["سلام", "نور"]}}))
    tasks.append(task(6, "first_letter", {"title": b.tr("Capital first letters", "Заглавные первые буквы"), "chars": chars2}, points=1))
    tasks.append(task(7, "input_text", {
        "title": b.tr("What do you thank God for?", "За что ты благодаришь Бога?"),
        "hints": [b.tr("Write two or three sentences.", "Напиши два-три предложения.")],
        "areas": [{"name": "bubble", "height": 15, "bg_color": "#FFFDE7", "font_color": "20,40,80,255"},
                  {"name": "work", "height": 55, "bg_color": "#FFFFFF", "font_color": "#0D47A1", "items_bg_color": "#E3F2FD"}],
    }, points=1))
    tasks.append(task(8, "input_text", {
        "title": b.tr("Tell about your friend", "Расскажи о своём друге"), "chat": True,
        "questions": [{"id": 3, "text": b.tr("What games do you play?", "Во что вы играете?"), "keywords": "play"},
                      {"id": 1, "text": b.tr("What is your friend's name?", "Как зовут твоего друга?"), "keywords": ""}],
    }, points=1, additional_data={"task_type": "no_such_model"}))
    doc["tasks"] = tasks
    return doc, {"method": "zips"}
