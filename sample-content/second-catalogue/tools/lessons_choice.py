"""Lessons 604-605: the choose-answers views, classify and match."""
from lessons_words import task, lesson_head


def ans(aid, text, correct=False, **kw):
    a = {"id": aid, "text": text}
    if correct is not None:
        a["is_correct"] = correct
    a.update(kw)
    return a


def pics(b):
    return {k: b.pic("ch_%s.png" % k, "", k) for k in ("sun", "tree", "boat", "star", "wave", "circle", "square", "landscape")}


# ------------------------------------------------------------------ 604

def build_604(b):
    doc = lesson_head(b, "Choose the answers", "Выбери ответы", "sun")
    p = pics(b)
    snd, _ = b.vo("ans_sun", "The sun", "Солнце")
    tasks = []
    tasks.append(task(1, "choose_answers", {
        "title": b.tr("Who built the ark?", "Кто построил ковчег?"), "choice": "single", "view": "default",
        "answers": [ans(1, b.tr("Noah", "Ной"), True), ans(2, b.tr("Moses", "Моисей")), ans(3, b.tr("David", "Давид"), False, bg_color="#FFCDD2")],
        "shuffle_answers": True, "answer_shape": "rectangle",
        "text_before": b.tr("Think of the flood.", "Вспомни о потопе."),
    }, points=1))
    tasks.append(task(2, "choose_answers", {
        "title": b.tr("Which of these did God make?", "Что из этого создал Бог?"),
        "choice_options": {"min_correct_answers": 2, "max_correct_answers": 3},
        "answers": [ans(1, b.tr("The sun", "Солнце"), True, voiceover_ogg=snd["ogg"], voiceover_mp3=snd["mp3"]),
                    ans(2, b.tr("The trees", "Деревья"), True), ans(3, b.tr("The sea", "Море"), True),
                    ans(4, b.tr("A phone", "Телефон"), False, preferred=True), ans(5, b.tr("A car", "Машина"), False)],
        "answer_shape": "square", "fill_shape": True, "answers_have_check_mark": True,
    }, points=3))
    tasks.append(task(3, "choose_answers", {
        "title": b.tr("What shines in the sky?", "Что светит в небе?"), "view": "images", "choice": "single",
        "bubble": {"text": b.tr("Look up!", "Посмотри вверх!"), "overlaps_by": 0.1, "position": "top",
                   "tail": {"top": 0.3, "left": 0.2, "orientation": "left"}},
        "answers": [ans(1, "", True, images=[{"text": b.tr("sun", "солнце"), "image": {"raster": p["sun"]}}]),
                    ans(2, "", False, images=[{"text": b.tr("tree", "дерево"), "image": {"raster": p["tree"]}}, None]),
                    # the text "null" reads as no text: the picture's own caption shows
                    ans(3, "null", False, short_text=b.tr("boat", "лодка"), image={"raster": p["boat"]})],
    }, points=1, additional_data={"image_mode": 1}))
    tasks.append(task(4, "choose_answers", {
        "title": b.tr("Pick the things in the water", "Выбери то, что в воде"), "view": "bubble",
        "choice_options": {"min_correct_answers": 1, "max_correct_answers": 2},
        "answers": [ans(1, b.tr("boat", "лодка"), True, short_text=b.tr("boat", "лодка"), image={"raster": p["boat"]}),
                    ans(2, b.tr("wave", "волна"), True, short_text=b.tr("wave", "волна"), image={"raster": p["wave"]}),
                    ans(3, b.tr("star", "звезда"), False, short_text=b.tr("star", "звезда"), image={"raster": p["star"]})],
    }, points=2))
    tasks.append(task(5, "choose_answers", {
        "title": b.tr("Turn the clouds: find the disciples", "Покрути облака: найди учеников"), "view": "clouds",
        "bubble": {"text": b.tr("Two are right", "Верных два"), "tail": {"top": 0.5}},
        "choice_options": {"min_correct_answers": 2, "max_correct_answers": 2},
        # every cloud needs a picture: the carousel of clouds is built from the answers' first pictures
        "answers": [ans(1, b.tr("Peter", "Пётр"), True, short_text=b.tr("Peter", "Пётр"), image={"raster": p["boat"]}),
                    ans(2, b.tr("John", "Иоанн"), True, images=[{"text": b.tr("John", "Иоанн"), "image": {"raster": p["wave"]}}]),
                    ans(3, b.tr("Pharaoh", "Фараон"), False, short_text="", image={"raster": p["landscape"]}),
                    ans(4, b.tr("Goliath", "Голиаф"), False, images=[{"text": b.tr("Goliath", "Голиаф"), "image": {"raster": p["square"]}}])],
    }, points=2))
    tasks.append(task(6, "choose_answers", {
        "title": b.tr("Turn the carousel", "Покрути карусель"), "view": "carousel_3d", "choice": "single",
        "carousel3d_height": 40, "carousel3d_pos_y": 45, "carousel3d_radius_x": 30, "carousel3d_radius_y": 8,
        "answers": [ans(1, b.tr("Bethlehem", "Вифлеем"), True, images=[{"text": "", "image": {"raster": p["star"]}}]),
                    ans(2, b.tr("Rome", "Рим"), False, images=[{"text": "", "image": {"raster": p["square"]}}]),
                    ans(3, b.tr("Egypt", "Египет"), False, images=[{"text": "", "image": {"raster": p["landscape"]}}])],
    }, points=1, additional_data={"carousel3d": {"height": 30, "position_y": 50, "radius_h": 20, "radius_v": 5}}))
    tasks.append(task(7, "choose_answers", {
        "title": b.tr("Drop the animals into the ark", "Перетащи животных в ковчег"), "view": "drop",
        "image": {"raster": p["boat"]}, "overlap_scale": 0.2, "keep_answers_on_done": True,
        "choice_options": {"min_correct_answers": 1, "max_correct_answers": 2},
        "answers": [ans(1, b.tr("lion", "лев"), True), ans(2, b.tr("sheep", "овца"), True), ans(3, b.tr("car", "машина"))],
        "easy_mode_up_to_level": 1,
    }, points=2))
    tasks.append(task(8, "choose_answers", {
        "title": b.tr("Drop the good words", "Перетащи добрые слова"), "view": "drop",
        "answers": [ans(1, b.tr("love", "любовь"), True), ans(2, b.tr("anger", "гнев")), ans(3, b.tr("peace", "мир"), True),
                    ans(4, b.tr("lie", "ложь"))],
    }, points=2))
    tasks.append(task(9, "choose_answers", {
        "title": b.tr("Find the pairs", "Найди пары"), "view": "image_pairs",
        "answers": [ans(i + 1, "", True, images=[{"text": "", "image": {"raster": p[k]}}]) for i, k in enumerate(["sun", "tree", "boat", "star"])],
    }, points=1))
    tasks.append(task(10, "choose_answers", {
        "title": b.tr("Pairs of words", "Пары слов"), "view": "image_pairs",
        "answers": [ans(1, b.tr("day", "день"), True, short_text=b.tr("day", "день"), image={"raster": p["sun"]}),
                    ans(2, b.tr("sea", "море"), True, short_text=b.tr("sea", "море"), image={"raster": p["wave"]}),
                    ans(3, b.tr("hill", "холм"), True, short_text=b.tr("hill", "холм"), image={"raster": p["landscape"]}),
                    ans(4, b.tr("ship", "корабль"), True, short_text=b.tr("ship", "корабль"), image={"raster": p["boat"]}),
                    ans(5, b.tr("ball", "мяч"), True, short_text=b.tr("ball", "мяч"), image={"raster": p["circle"]}),
                    ans(6, b.tr("box", "ящик"), True, short_text=b.tr("box", "ящик"), image={"raster": p["square"]})],
    }, points=1))
    tasks.append(task(11, "choose_answers", {
        "title": b.tr("Turn to the good side", "Поверни к доброй стороне"), "view": "opposites",
        "bubble": {"text": b.tr("You chose:", "Ты выбрал:")},
        "answers": [ans(1, "", True, images=[{"text": b.tr("light", "свет"), "image": {"raster": p["sun"]}},
                                              {"text": b.tr("dark", "тьма"), "image": {"raster": p["square"]}}]),
                    ans(2, "", True, images=[{"text": b.tr("calm", "тишь"), "image": {"raster": p["landscape"]}},
                                              {"text": b.tr("storm", "буря"), "image": {"raster": p["wave"]}}])],
    }, points=2))
    tasks.append(task(12, "choose_answers", {
        "title": b.tr("Opposites", "Противоположности"), "view": "opposites", "choice": "single",
        "answers": [ans(1, "", True, short_text=b.tr("up", "верх"), image={"raster": p["star"]}),
                    ans(2, "", False, short_text=b.tr("down", "низ"), image={"raster": p["wave"]})],
    }, points=1))
    doc["tasks"] = tasks
    return doc, {"method": "zips"}


# ------------------------------------------------------------------ 605

def build_605(b):
    doc = lesson_head(b, "More ways to choose", "Ещё способы выбрать", "landscape")
    p = pics(b)
    # A smileys figure answers by its answer boxes (a box with a box text), and each group is one
    # question: its one item.
    sk = b.skeleton("smiley", (255, 210, 60), False, answers=("happy", "sad"))
    sk2 = b.skeleton("frown", (120, 160, 230), True, answers=("happy", "sad"))
    answer_boxes = [{"animation_names": ["question"], "skeleton_name": "any", "b_box_name": "question1_box"},
                    {"animation_names": ["happy"], "skeleton_name": "any", "b_box_name": "happy1_box",
                     b.lang: {"b_box_text": b.tr("Happy", "Радостно")}},
                    {"animation_names": ["sad"], "skeleton_name": "any", "b_box_name": "sad1_box",
                     b.lang: {"b_box_text": b.tr("Sad", "Грустно")}}]
    tasks = []
    tasks.append(task(1, "choose_answers", {
        "title": b.tr("Point at the sun", "Покажи солнце"), "view": "positioned_buttons", "choice": "single",
        # the screen spreads this picture over the whole window, behind buttons at its edges
        "image": {"raster": b.meadow("ch_meadow.png")},
        "answers": [ans(1, b.tr("the hill", "холм"), False, button={"position": "left", "offset": 40}),
                    ans(2, b.tr("the sun", "солнце"), True, button={"position": "right", "offset": 25}),
                    ans(3, b.tr("the grass", "трава"), False, button={"position": "middle", "offset": 70},
                        images=[{"text": "x", "image": {"raster": p["tree"]}}])],
    }, points=1))
    tasks.append(task(2, "choose_answers", {
        "title": b.tr("Label the picture", "Подпиши картинку"), "view": "advanced",
        "image": {"raster": p["boat"]},
        "choice_options": {"min_correct_answers": 2, "max_correct_answers": 2},
        "answers": [ans(1, b.tr("sail", "парус"), True, button={"position": "right", "offset": 30}),
                    ans(2, b.tr("hull", "корпус"), True, button={"position": "left", "offset": 60}),
                    ans(3, b.tr("wheel", "колесо"), False)],
    }, points=2))
    tasks.append(task(3, "choose_answers", {
        "title": b.tr("Put the days of creation in order", "Расставь дни творения по порядку"), "view": "sort",
        "answers": [ans(1, b.tr("Light", "Свет"), None), ans(2, b.tr("Sky", "Небо"), None), ans(3, b.tr("Land and plants", "Суша и растения"), None),
                    ans(4, b.tr("Sun, moon and stars", "Солнце, луна и звёзды"), None)],
    }, points=1))
    tasks.append(task(4, "choose_answers", {
        "title": b.tr("Order the story", "Расставь историю"), "view": "sort",
        "answers": [ans(10, b.tr("Noah builds the ark", "Ной строит ковчег"), True, images=[{"text": "", "image": {"raster": p["boat"]}}]),
                    ans(20, b.tr("The rain falls", "Идёт дождь"), True, images=[{"text": "", "image": {"raster": p["wave"]}}]),
                    ans(30, b.tr("The rainbow shines", "Сияет радуга"), True, images=[{"text": "", "image": {"raster": p["sun"]}}])],
    }, points=1))
    tasks.append(task(5, "choose_answers", {
        "title": b.tr("True or not?", "Правда или нет?"), "view": "toggle",
        "toggle_texts": b.tr("yes;;no", "да;;нет"), "toggle_colors": "#43A047;;#E53935",
        "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 60, "items_scrollable": True}],
        "answers": [ans(1, b.tr("Jonah was in a fish.", "Иона был в рыбе."), True),
                    ans(2, b.tr("Noah had a car.", "У Ноя была машина."), False),
                    ans(3, b.tr("David fought Goliath.", "Давид сражался с Голиафом."), True, images=[{"text": "", "image": {"raster": p["star"]}}])],
    }, points=3))
    tasks.append(task(6, "choose_answers", {
        "title": b.tr("Yes or no", "Да или нет"), "view": "toggle",
        "answers": [ans(1, b.tr("God loves you.", "Бог любит тебя."), True), ans(2, b.tr("The sea is dry.", "Море сухое."), False)],
    }, points=2))
    tasks.append(task(7, "choose_answers", {
        "title": b.tr("Snake: eat the letters of LOVE", "Змейка: собери буквы слова ЛЮБОВЬ"), "view": "snake",
        "geometry_height": 3, "geometry_width": 20, "alphabet": b.tr("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "АБВГДЕЖЗИКЛМНОПРСТУФЮЬ"),
        "answers": [ans(1, b.tr("LOVE", "ЛЮБОВЬ"), True)],
    }, points=1))
    tasks.append(task(8, "choose_answers", {
        "title": b.tr("Snake: the word ARK", "Змейка: слово НОЙ"),
        "answers": [ans(1, b.tr("ARK", "НОЙ"), True), ans(2, b.tr("SEA", "МОРЕ"), True)],
    }, points=1, additional_data={"view": "snake", "geometry": {"height": 9.7, "width": 12}, "alphabet": b.tr("ARKSEA", "НОЙМРЕ")}))
    # classify
    tasks.append(task(9, "classify", {
        "title": b.tr("Day or night?", "День или ночь?"), "layout": "2we",
        "groups": [{"position": 0, "title": b.tr("Day", "День"), "image": {"raster": p["sun"], "bg_raster": p["landscape"]},
                    "items": [{"text": b.tr("sun", "солнце")}, {"text": b.tr("lunch", "обед"), "bg_color": "#FFF59D"}]},
                   {"position": 1, "title": "null", "image": None,
                    "items": [{"text": b.tr("moon", "луна")}, {"text": "", "image": p["star"]}]}],
    }, points=2, additional_data={"question_alignment": "right,top", "question_v_offset": 2, "answer_v_offset": -1,
                                  "crop_group_background_image": True,
                                  "group_name_properties": {"v_offset": 1, "font_size": 0, "font_color": "255,0,0,128", "alignment": "center,top"}}))
    tasks.append(task(10, "classify", {
        "title": b.tr("Land, water, sky", "Земля, вода, небо"), "layout": "3", "show_in_order": True, "v_scroll": True,
        "groups": [{"position": 0, "title": b.tr("Land", "Земля"), "items": [{"text": b.tr("tree", "дерево")}, {"text": b.tr("hill", "холм")}]},
                   {"position": 1, "title": b.tr("Water", "Вода"), "items": [{"text": b.tr("fish", "рыба")}]},
                   {"position": 2, "title": b.tr("Sky", "Небо"), "items": [{"text": b.tr("bird", "птица")}, {"text": b.tr("cloud", "облако")}, {"text": b.tr("star", "звезда")}]}],
    }, points=3))
    spine = lambda s: {"textures": [s["page"]], "data": s["atlas"], "json": s["json"], "animation_names": s["anims"]}
    tasks.append(task(11, "classify", {
        "title": b.tr("Happy or sad?", "Радостно или грустно?"), "view": "smileys", "layout": "2we",
        "groups": [{"position": 0, "title": b.tr("Happy", "Радостно"), "image": {"spine": spine(sk)},
                    "items": [{"text": b.tr("a gift", "подарок")}]},
                   {"position": 1, "title": b.tr("Sad", "Грустно"), "image": {"spine": spine(sk2)},
                    "items": [{"text": b.tr("a lost sheep", "потерянная овца")}]}],
    }, points=2, additional_data={"spine": {"crystal_blinking_delay": 2, "crystal_show_onend": True,
                                            "animation_onclick": [{"animation_names": ["wave", "jump"], "skeleton_name": "any", "b_box_name": "smiley_tap"}] + answer_boxes,
                                            "skeletons": [{"skeleton_inx": 0, "skeleton_name": "smiley", "animation_names": ["idle"],
                                                           "crystal": {"name": "almaz_smiley", "after_anim": True, "app_delay": 0.2}},
                                                          {"skeleton_inx": 1.0, "skeleton_name": "frown", "animation_names": ["idle", "wave"]}]}}))
    tasks.append(task(12, "classify", {
        "title": b.tr("Smile for every good thing", "Улыбнись всему доброму"), "view": "smileys", "layout": "1",
        "groups": [{"position": 0, "title": b.tr("Good", "Хорошо"), "image": {"spine": spine(sk)},
                    "items": [{"text": b.tr("sharing", "делиться")}]}],
    }, points=1, additional_data={"spine": {"animation_onclick": answer_boxes}}))
    # match
    tasks.append(task(13, "match", {
        "title": b.tr("Match the word and the picture", "Соедини слово и картинку"), "view": "default",
        "items": [{"id": 1, "part1": {"text": b.tr("sun", "солнце")}, "part2": {"image": {"raster": p["sun"]}, "position": 3}},
                  {"id": 2.7, "part1": {"text": b.tr("boat", "лодка")}, "part2": {"image": {"raster": p["boat"]}, "position": 1}},
                  {"id": 3, "part1": {"image": {"raster": p["tree"]}}, "part2": {"text": 3, "position": 2}}],
    }, points=2))
    tasks.append(task(14, "match", {
        "title": b.tr("Stick the names on", "Приклей названия"), "view": "stickers",
        "items": [{"id": 1, "part1": {"text": b.tr("star", "звезда"), "type": "text"}, "part2": {"image": {"raster": p["star"]}, "position": 1}},
                  {"id": 2, "part1": {"text": b.tr("wave", "волна")}, "part2": {"image": {"raster": p["wave"]}, "position": 2}}],
    }, points=2))
    tasks.append(task(15, "match", {
        "title": b.tr("Put the puzzle together", "Собери пазл"), "view": "default",
        "items": [{"id": i + 1, "part1": {"image": {"raster": p[k]}}, "part2": {"image": {"raster": p[k]}, "position": i + 1}}
                  for i, k in enumerate(["landscape", "sun", "tree", "boat"])],
    }, points=1, additional_data={"view": "puzzle"}))
    tasks.append(task(16, "match", {
        "title": b.tr("Match the pictures", "Сопоставь картинки"), "view": "images",
        "items": [{"id": 1, "part1": {"image": {"raster": p["circle"]}}, "part2": {"image": {"raster": p["sun"]}, "position": 2}},
                  {"id": 2, "part1": {"image": {"raster": p["square"]}}, "part2": {"image": {"raster": p["boat"]}, "position": 1}}],
    }, points=1))
    doc["tasks"] = tasks
    return doc, {"method": "zips"}
