"""Lessons 606-610: stories, media scenes, reading, drawing, games, web pages
and the task types that have no screen of their own."""
import json
import os

import media
from lessons_words import task, lesson_head
from lessons_choice import ans


def spine_ref(s, **kw):
    d = {"textures": [s["page"]], "data": s["atlas"], "json": s["json"], "animation_names": s["anims"]}
    d.update(kw)
    return d


def viewport(w, h, x, y):
    return {"size": {"width": w, "height": h}, "position": {"x": x, "y": y}}


# ------------------------------------------------------------------ 606

def build_606(b):
    doc = lesson_head(b, "Stories and maps", "Истории и карты", "boat")
    b.loc_backdrop("title_local_606.png", "Noah", "Ной", "boat")
    doc["image"] = {"raster": "title_local_606.png"}
    hero = b.skeleton("hero", (200, 70, 60), False)        # skins as an object keyed by skin name
    lamb = b.skeleton("lamb", (245, 245, 245), True, True)  # skins as a list of named skins, with a canvas box
    b.pic("story_bg.png", "", "landscape", (1024, 512), (180, 220, 250), (90, 170, 80))
    # the figures of the scenes stand on it, without a card of their own
    b.pic("story_star.png", "", "star", (128, 128), None, (255, 200, 0))
    b.pic("story_ark.png", "", "boat", (256, 256), None)
    vo, dur = b.vo("story1_vo", "Noah built a big boat. The animals came two by two. Then God sent a rainbow.",
                   "Ной построил большой ковчег. Животные пришли по двое. Потом Бог послал радугу.")
    bell = b.melody("bell", 1.0, 880)
    d1 = max(dur, 6.0)
    third = round(d1 / 3, 2)
    words = b.tr(["Noah", "built", "a", "big", "boat."], ["Ной", "построил", "большой", "ковчег."])
    vts = [{"word": w, "start_time": round(i * 0.4, 2), "end_time": round(i * 0.4 + 0.35, 2)} for i, w in enumerate(words)]
    tasks = []
    tasks.append(task(1, "animated_story", {
        "title": b.tr("Noah's ark", "Ноев ковчег"),
        "audio": {"voiceover": vo},
        "vo_timestamps": vts,
        "background_canvas": {"size": {"width": 2048, "height": 1024}, "position": {"z": 5}},
        "allow_bg_music": False, "autoplay": True,
        "images": [
            {"id": "bg", "size": {"width": 2048, "height": 1024}, "position": {"x": 0, "y": 0, "z": 0}, "image": {"raster": "story_bg.png"}},
            {"id": "ark", "size": {"width": 400, "height": 400}, "position": {"x": 420, "y": 310, "z": 5}, "image": {"raster": "story_ark.png"}},
            {"id": "hero", "size": {"width": 300, "height": 400}, "position": {"x": 900, "y": 450, "z": 2},
             "image": {"spine": spine_ref(hero, id=1), "spine_timestamps": [
                 {"id": 1, "anim_name": "idle", "ts_start": 0, "ts_end": d1, "type": "loop", "track_idx": 0},
                 {"id": 2, "anim_name": "wave", "ts_start": 1.0, "ts_end": 2.5, "type": "fit", "track_idx": 1},
                 {"id": 3, "anim_name": "jump", "ts_start": third * 2, "ts_end": third * 2 + 0.6, "track_idx": 1}]}},
            {"id": "lamb", "size": {"width": 240, "height": 260}, "position": {"x": 1400, "y": 440, "z": 2},
             "bb": {"name": "lamb_tap", "spine_id": 1}, "anim_name": "jump", "anim_spine_id": -1,
             "image": {"spine": spine_ref(lamb, id=2), "spine_timestamps": [
                 {"id": 1, "anim_name": "idle", "ts_start": 0, "ts_end": d1, "type": "loop"}]}},
            {"id": "star", "size": {"width": 128, "height": 128}, "position": {"x": 1680, "y": 170, "z": 1},
             "image": {"raster": "story_star.png"}, "clickable": True,
             "visibilities": [{"id": "star_vis", "is_correct": True,
                               "start": {"ts": 1.5, "effects": [{"type": "blink", "speed": 2, "delay": 0}]},
                               "end": {"ts": d1, "effects": [{"type": "rotate", "speed": 1, "delay": 0.5}]}}]},
            {"id": "hero_box", "position": {"x": 900, "y": 450, "z": 0, "bounding_box": "hero_tap", "spine_id": "0"},
             "size": {"width": 120, "height": 240}, "data": "soundeffect;;tap"},
        ],
        "frames": [
            {"start": {"timestamp": 0, "viewport": viewport(1024, 512, 0, 256)},
             "end": {"timestamp": third, "viewport": viewport(1024, 512, 400, 256)},
             "phrase": {"text": b.tr("Noah built a big boat.", "Ной построил большой ковчег."), "highlight_timestamps": [0.2, 0.6, 1.0]},
             "tag": " intro ; ark "},
            {"start": {"timestamp": third, "viewport": viewport(1024, 512, 400, 256)},
             "end": {"timestamp": third * 2, "viewport": viewport(1536, 768, 300, 128)},
             "phrase": {"text": b.tr("The animals came two by two.", "Животные пришли по двое.")},
             "tag": "intro", "pause_at_end": True, "fit_mode": "fit_each_line"},
            {"start": {"timestamp": third * 2, "viewport": viewport(2048, 1024, 0, 0)},
             "end": {"timestamp": d1, "viewport": viewport(2048, 1024, 0, 0)},
             "phrase": {"text": b.tr("Then God sent a rainbow.", "Потом Бог послал радугу.")}},
        ],
        "pauses": [{"id": "p1", "ts": 2.0, "timeout": 3}],
        "event_handlers": [{"id": 1, "active_on_start": True, "on_event": "click", "on_id": "star", "handler": {"type": "show", "obj_id": "ark"}}],
    }, points=3,
        additional_data={"type": "spine", "bubble_tail": {"top": 0.2, "left": 0.1, "orientation": "down"},
                         "spine": {"crystal_blinking_delay": 1.5, "crystal_show_onend": True,
                                   "animation_onclick": [{"animation_names": ["wave", "jump"], "skeleton_name": "hero", "b_box_name": "hero_tap",
                                                          "en": {"b_box_text": "Hello!"}, "ru": {"b_box_text": "Привет!"},
                                                          "ar": {"b_box_text": "مرحبا!"}},
                                                         {"animation_names": ["jump"], "skeleton_name": "any", "b_box_name": "lamb_tap"}],
                                   "animation_binding": [{"skeleton_inx_caller": 0, "anim_caller": "wave", "caller_delay": 0.1,
                                                          "called_delay": 0.2, "skeleton_inx_called": 1, "anim_called": "jump"}],
                                   "frames": [{"skeleton_inx": 0, "skeleton_name": "hero", "animation_names": ["idle"],
                                               "crystal": {"name": "almaz_hero", "after_frame": True, "app_delay": 0.5, "dis_delay": 4,
                                                           "blinking_delay": 1, "blinking_time": 3, "do_pause": False}},
                                              {"skeleton_name": "lamb", "animation_names": ["idle"]}]}},
        objects=[{"type": "audio", "id": "bell1", "title": "bell", "audio": bell},
                 {"type": "spine", "id": "sp1", "spine": spine_ref(hero)}, {"type": "video", "id": "x"}],
        event_handlers={"task_started": [{"object_id": "bell1", "actions": ["play"], "parameters": ""}],
                        "task_finished": [{"object_id": "bell1", "actions": [], "parameters": "Looped"}],
                        "task_before_leave": [{"object_id": "nothing", "actions": ["play"]}]}))
    # a silent story: no voice-over, a duration instead; texts and a skeleton drawn for a background height
    tasks.append(task(2, "animated_story", {
        "title": b.tr("The rainbow", "Радуга"),
        "vo_silence": True, "vo_duration": 5,
        "background_canvas": {"size": {"width": 1024, "height": 512}},
        "images": [
            {"id": "bg2", "size": {"width": 1024, "height": 512}, "position": {"x": 0, "y": 0, "z": 0}, "image": {"raster": "story_bg.png"}},
            {"id": "txt", "size": {"width": 400, "height": 100}, "position": {"x": 300, "y": 50, "z": 1},
             "text": {"content": b.tr("God keeps His promise", "Бог держит Своё обещание"), "color": "#1A237EFF",
                      "bg_color": "#FF000080", "ph_correct_color": "#00FF0080", "effect_color": "#FFFFFF40", "bubble_color": "#FFFFFFCC"}},
            {"id": "lamb2", "size": {"width": 200, "height": 220}, "position": {"x": 700, "y": 250, "z": 2},
             "image": {"spine": spine_ref(lamb, id=5, reference_height=1024), "spine_timestamps": [
                 {"id": 1, "anim_name": "jump", "ts_start": 0.5, "ts_end": 4.5, "type": "loop", "track_idx": 0, "no_ts": False}]}},
        ],
        "frames": [
            {"start": {"timestamp": 0, "viewport": viewport(1024, 512, 0, 0)},
             "end": {"timestamp": 2.5, "viewport": viewport(512, 256, 256, 128)},
             "phrase": {"text": b.tr("Look at the sky.", "Посмотри на небо.")}},
            {"start": {"timestamp": 2.5, "viewport": viewport(512, 256, 256, 128)},
             "end": {"timestamp": 5, "viewport": viewport(1024, 512, 0, 0)},
             "phrase": {"text": ""}},
        ],
    }, points=1, flow="preroll"))
    # map tasks
    vo_m, dur_m = b.vo("map1_vo", "Which picture shows the ark?", "На какой картинке ковчег?")
    tasks.append(task(3, "map", {
        "title": b.tr("Find the ark on the map", "Найди ковчег на карте"),
        "audio": {"voiceover": vo_m},
        "background_canvas": {"size": {"width": 1024, "height": 512}},
        "images": [
            {"id": "mbg", "size": {"width": 1024, "height": 512}, "position": {"x": 0, "y": 0, "z": 0}, "image": {"raster": "story_bg.png"}},
            {"id": "c", "size": {"width": 200, "height": 200}, "position": {"x": 150, "y": 250, "z": 1}, "image": {"raster": "story_ark.png"},
             "clickable": True, "data": "answ_c"},
            {"id": "w1", "size": {"width": 128, "height": 128}, "position": {"x": 600, "y": 250, "z": 1}, "image": {"raster": "story_star.png"},
             "clickable": True, "data": "answ_w1"},
            {"id": "w2", "size": {"width": 240, "height": 260}, "position": {"x": 800, "y": 200, "z": 1},
             "image": {"spine": spine_ref(hero, id=3), "spine_timestamps": [{"id": 1, "anim_name": "idle", "ts_start": 0, "ts_end": 3, "type": "loop"}]},
             "clickable": True, "data": "answ_w2", "anim_name": "wave", "anim_spine_id": 0},
        ],
        "frames": [{"start": {"timestamp": 0, "viewport": viewport(1024, 512, 0, 0)},
                    "end": {"timestamp": max(dur_m, 2.0), "viewport": viewport(1024, 512, 0, 0)},
                    "phrase": {"text": b.tr("Which picture shows the ark?", "На какой картинке ковчег?")}, "pause_at_end": True}],
    }, points=2))
    word = b.tr("LAMB", "АГНЕЦ")
    tasks.append(task(4, "animated_story", {
        "title": b.tr("Write the word on the map", "Напиши слово на карте"), "view": "map",
        "background_canvas": {"size": {"width": 1024, "height": 512}},
        "vo_duration": 3,
        "images": [
            {"id": "mbg2", "size": {"width": 1024, "height": 512}, "position": {"x": 0, "y": 0, "z": 0}, "image": {"raster": "story_bg.png"}},
            {"id": "word", "size": {"width": 360, "height": 90}, "position": {"x": 300, "y": 60, "z": 1},
             "text": {"content": word, "color": "#14507AFF", "bubble_color": "#FFFAF0EE",
                      "ph_correct_color": "#FFFFFFFF", "ph_incorrect_color": "#E8DCC8FF",
                      "ph_highlight_color": "#FFEB3BFF"}, "data": "insert_ltrs1"},
            {"id": "c", "size": {"width": 200, "height": 200}, "position": {"x": 420, "y": 250, "z": 1}, "image": {"raster": "story_star.png"},
             "clickable": True, "data": "answ_c;keyb_bottom_circle"},
        ],
        "frames": [{"start": {"timestamp": 0, "viewport": viewport(1024, 512, 0, 0)},
                    "end": {"timestamp": 3, "viewport": viewport(1024, 512, 0, 0)}}],
    }, points=1, additional_data={"type": "wizard", "spine": {"crystal_blinking_delay": 0}}))
    # image tasks
    with open(os.path.join(b.work, "sk", hero["atlas"])) as f:
        atlas_text = f.read()
    with open(os.path.join(b.work, "sk", hero["json"])) as f:
        json_text = f.read()
    b.pic("image_scene.png", "", "landscape", (1024, 768))
    b.pic("image_scene2.jpg", "", "sun", (768, 1024))
    tasks.append(task(5, "image", {
        "title": b.tr("Noah and the rainbow", "Ной и радуга"),
        "image": {"raster": "image_scene.png"},
        "spines": [{"spine": {"name": "hero", "data": atlas_text, "json": json_text, "animation_names": hero["anims"],
                              "textures": [hero["page"]]}}],
    }, points=1))
    tasks.append(task(6, "image", {
        "title": b.tr("1 The morning sun", "1 Утреннее солнце"),
        "image": {"raster": "image_scene2.jpg"},
    }, points=1))
    # A wizard story (or map) goes home at its end, so the wizard map comes last in the lesson.
    tasks.append(tasks.pop(3))
    doc["tasks"] = tasks
    return doc, {"method": "zips", "localized_images": True}


# ------------------------------------------------------------------ 607

def build_607(b):
    doc = lesson_head(b, "Watch, listen and read", "Смотри, слушай и читай", "wave")
    doc["bg_audio"] = b.melody("bg_music", 4.0, 262)
    vpath = "/lessons/video/607/"
    tmpv = os.path.join(b.work, "video")
    wide = os.path.join(tmpv, "clip_wide.mp4")
    tall = os.path.join(tmpv, "clip_tall.mp4")
    if not os.path.exists(wide):
        media.clip(wide, "sea", 4, 480, 270)
        media.clip(tall, "tree", 3, 270, 480)
    b.served(vpath + "clip_wide.mp4", wide)
    b.served(vpath + "clip_tall.mp4", tall)
    p = {k: b.pic("md_%s.png" % k, "", k) for k in ("sun", "star", "wave", "boat", "tree")}
    tasks = []
    tasks.append(task(1, "video", {"title": b.tr("The sea", "Море")}, points=1, video_url=vpath + "clip_wide.mp4"))
    tasks.append(task(2, "video", {"title": b.tr("A tall tree", "Высокое дерево"), "fit_width": True, "landscape_on_start": True},
                      points=0, video_url=vpath + "clip_tall.mp4", flow_immediate=True, auto_forward_delay=1.5))
    build_607_rest(b, tasks, p)
    doc["tasks"] = tasks
    return doc, {"method": "zips"}


# ------------------------------------------------------------------ 611

def build_611(b):
    """The media scenes: music, audio stories and video lists, each grouped from two tasks."""
    doc = lesson_head(b, "Songs, stories and videos", "Песни, истории и видео", "sun")
    vpath = "/lessons/video/607/"
    p = {k: b.pic("md_%s.png" % k, "", k) for k in ("sun", "star", "wave", "boat", "tree")}
    # a first task with a star, then the scenes (each scene counts no star of its own)
    tasks = [task(1, "bubble", {"title": b.tr("Songs and stories", "Песни и истории"), "image": {"raster": p["star"]},
                                "bubble": {"text": b.tr("Listen and watch.", "Слушай и смотри.")}}, points=1)]
    songs = [b.melody("song_%d" % i, 3.0, 330 + 55 * i) for i in range(4)]
    tasks.append(task(3, "choose_answers", {
        "title": b.tr("Songs", "Песни"), "view": "images", "allow_sharing_and_saving": True,
        "answers": [ans(1, b.tr("Choir", "Хор"), None, sound_ogg=songs[0]["ogg"], sound_mp3=songs[0]["mp3"],
                        images=[{"text": b.tr("Morning song", "Утренняя песня"), "image": {"raster": p["sun"]}}]),
                    ans(2, b.tr("Children", "Дети"), None, voiceover_ogg=songs[1]["ogg"], voiceover_mp3=songs[1]["mp3"],
                        short_text=b.tr("Evening song", "Вечерняя песня"), image={"raster": p["star"]})],
    }, points=0, additional_data={"type": "music_scene_2"}))
    tasks.append(task(4, "choose_answers", {
        "title": b.tr("More songs", "Ещё песни"),
        "answers": [ans(1, b.tr("Band", "Ансамбль"), None, sound_ogg=songs[2]["ogg"], sound_mp3=songs[2]["mp3"],
                        images=[{"text": b.tr("Sea song", "Песня о море"), "image": {"raster": p["wave"]}}])],
    }, points=0, additional_data={"type": "music_scene_2"}))
    st1, _ = b.vo("audiostory_1", "Once upon a time a shepherd looked for a lost sheep.", "Однажды пастух искал потерянную овцу.")
    st2, _ = b.vo("audiostory_2", "Jonah sailed on a ship and met a big fish.", "Иона плыл на корабле и встретил большую рыбу.")
    tasks.append(task(5, "choose_answers", {
        "title": b.tr("Stories to listen to", "Истории для слушания"),
        "answers": [ans(1, b.tr("The lost sheep", "Потерянная овца"), None, voiceover_ogg=st1["ogg"], voiceover_mp3=st1["mp3"],
                        images=[{"text": b.tr("Shepherd", "Пастух"), "image": {"raster": p["tree"]}}])],
    }, points=0, additional_data={"type": "story_scene_3"}))
    tasks.append(task(6, "choose_answers", {
        "title": b.tr("Another story", "Другая история"), "view": "default",
        # A scene leaves out an answer without an image text; one without any item goes home.
        "answers": [ans(1, b.tr("Jonah", "Иона"), None, sound_ogg=st2["ogg"], sound_mp3=st2["mp3"], short_text="", image={"raster": p["boat"]}),
                    ans(2, b.tr("Jonah", "Иона"), None, sound_ogg=st2["ogg"], sound_mp3=st2["mp3"], short_text=b.tr("The big fish", "Большая рыба"), image={"raster": p["boat"]})],
    }, points=0, additional_data={"type": "story_scene_3"}))
    tasks.append(task(7, "choose_answers", {
        "title": b.tr("Videos", "Видео"),
        "answers": [ans(1, b.tr("The sea", "Море"), None, video_url=vpath + "clip_wide.mp4", images=[{"text": b.tr("Sea", "Море"), "image": {"raster": p["wave"]}}]),
                    ans(2, b.tr("The tree", "Дерево"), None, video_url=vpath + "clip_tall.mp4", short_text=b.tr("Tree", "Дерево"), image={"raster": p["tree"]})],
    }, points=0, additional_data={"type": "video_scene_4"}))
    tasks.append(task(8, "choose_answers", {
        "title": b.tr("One more video", "Ещё одно видео"),
        # A scene leaves out an answer without a picture; one without any item goes home.
        "answers": [ans(1, b.tr("Waves", "Волны"), None, video_url=vpath + "clip_wide.mp4"),
                    ans(2, b.tr("Waves", "Волны"), None, video_url=vpath + "clip_wide.mp4",
                        images=[{"text": b.tr("Waves", "Волны"), "image": {"raster": p["wave"]}}])],
    }, points=0, additional_data={"type": "video_scene_4"}))
    doc["tasks"] = tasks
    return doc, {"method": "zips"}


def build_607_rest(b, tasks, p):
    # slideshows
    sv, sdur = b.vo("slides_vo", "In the beginning there was light. Then the sea. Then the trees.",
                    "В начале был свет. Потом море. Потом деревья.")
    step = round(max(sdur, 3.0) / 3, 2)
    tasks.append(task(9, "slideshow", {
        "title": b.tr("Creation", "Сотворение"), "audio": {"voiceover": sv}, "autoplay": True,
        "slides": [{"text": b.tr("Light", "Свет"), "image": {"raster": p["sun"]}, "timestamp": 0},
                   {"text": b.tr("Sea", "Море"), "image": {"raster": p["wave"]}, "timestamp": step},
                   {"text": b.tr("Trees", "Деревья"), "image": {"raster": p["tree"]}, "timestamp": step * 2}],
    }, points=3))
    tasks.append(task(10, "slideshow", {
        "title": "",
        # A warm card, so that the slides without a picture do not stand as a blank white page.
        "areas": [{"name": "work", "height": 100, "items_bg_color": "255,241,204,255"}],
        "slides": [{"text": None, "image": {"raster": p["star"]}, "timestamp": "3"},
                   {"text": b.tr("A long line of text that is fitted line by line\\non the slide", "Длинная строка текста, которая подгоняется построчно\\nна слайде"),
                    "fit_mode": "fit_each_line", "image": {"raster": 5}},
                   {"text": b.tr("No picture here", "Здесь нет картинки")}],
    }, points=1))
    # texts
    tasks.append(task(11, "texts_map", {
        "title": b.tr("The good shepherd", "Добрый пастырь"), "view": "animated",
        "text": b.tr("I am the good shepherd.\\nThe good shepherd gives his life for the sheep.",
                     "Я есмь пастырь добрый.\\nПастырь добрый полагает жизнь свою за овец."),
        "task_image": {"image": {"raster": p["tree"]}, "size": {"width": 384, "height": 384}},
        "phrases": [{"start_keyframe": {"top": [0, 0, 0], "bottom": [0, 100, 0], "timestamp": 0},
                     "end_keyframe": {"top": [10, 0], "bottom": [10, 100, 0], "timestamp": 2},
                     "string": {"text": b.tr("I am the good shepherd.", "Я есмь пастырь добрый."), "highlight_timestamps": [0.5, 1.0]}}],
    }, points=1))
    tasks.append(task(12, "texts_map", {
        "title": b.tr("A short text", "Короткий текст"),
        "text": b.tr("Be kind to one another.", "Будьте друг ко другу добры."),
        "phrases": [{"string": {"text": "ignored without a view"}}],
    }, points=0))
    tasks.append(task(13, "bubble", {
        "title": b.tr("Jesus says", "Иисус говорит"),
        "bubble": {"text": b.tr("Let the little children come to me.", "Пустите детей приходить ко Мне."), "tail": {"top": 0.4}},
        "image": {"raster": p["sun"]},
    }, points=1))
    tasks.append(task(14, "bubble", {
        "title": b.tr("A word for you", "Слово для тебя"),
        "bubble": {"text": b.tr("God is with you.", "Бог с тобой.")},
    }, points=1))
    return tasks


# ------------------------------------------------------------------ 608

def bundle(b, name, nested):
    """A mini-game bundle: a ZIP whose first entry is the level template (an
    object tree) and whose second is the text table."""
    level = {"name": "Level_" + name, "children": [
        {"name": "TileMap_" + name, "tilemap": {"width": 24, "height": 8, "partitionSizeX": 32, "partitionSizeY": 32,
                                                 "rows": ["........................", "........................",
                                                          "....###.........###.....", "........................",
                                                          "..........####..........", "........................",
                                                          "P......................E", "########################"]}},
        {"name": "Friends", "children": [{"name": "friend_lamb", "position": [10, 2, 0]}]},
        {"name": "AnimatedPlayer", "position": [1, 1, 0]},
        {"name": "spr_angel_first_music", "settings": {"music": "level1"}},
    ]}
    texts = ("language_short_id\tru\ten\r\n"
             "Старт\tСтарт\tStart\r\n"
             "Продолжить\tПродолжить\tContinue\r\n"
             "Назад\tНазад\tBack\r\n"
             "Загрузка%menu\tЗагрузка/уровня\tLoading/the level\r\n"
             "-\t-\t-\r\n")
    tmp = os.path.join(b.work, "bundle_" + name)
    os.makedirs(tmp, exist_ok=True)
    with open(os.path.join(tmp, "level.json"), "w") as f:
        json.dump(level, f, indent=1)
    with open(os.path.join(tmp, "texts.tsv"), "w", encoding="utf-8") as f:
        f.write(texts)
    prefix = "assets/" if nested else ""
    entries = [(prefix + "Level_%s.json" % name, os.path.join(tmp, "level.json")),
               (prefix + "%s_texts.txt" % name.lower(), os.path.join(tmp, "texts.tsv"))]
    paths = {}
    for plat in ("win", "and", "osx"):
        fn = "%s_%s" % (plat, name.lower())
        disk = os.path.join(tmp, fn)
        media.write_zip(disk, entries)
        paths[plat] = b.served("/lessons/bundles/608/" + fn, disk)
    return paths


def build_608(b):
    doc = lesson_head(b, "Colour, draw and play", "Раскрашивай, рисуй и играй", "tree")
    tasks = []
    b.line_art("colour_1.png", regions=[(0, 0, 0, 255), (32, 32, 32, 255)])
    b.line_art("colour_2.png")
    cvo, _ = b.vo("colour_vo", "Colour the house.", "Раскрась дом.")
    tasks.append(task(1, "colorize_image", {
        "title": b.tr("Colour the house", "Раскрась дом"),
        "images": [{"id": 1, "title": b.tr("House", "Дом"), "text": b.tr("with a garden", "с садом"),
                    "image": {"raster": "colour_1.png", "vector": ""}, "voiceover": cvo},
                   {"id": 2.9, "image": {"raster": "colour_2.png"}}],
    }, points=2, non_colorable_colors="#000000,#202020"))
    tasks.append(task(2, "colorize_image", {
        "title": b.tr("Draw what you like", "Нарисуй что хочешь"), "drawing": True,
        "images": [{"id": 1, "title": b.tr("Free drawing", "Свободный рисунок"), "image": {"raster": ""}}],
    }, points=1, additional_data={"new_mask_mode": False}))
    b.svg("dots_house.svg", media.svg_grouped)
    b.svg("dots_star.svg", media.svg_plain)
    tasks.append(task(3, "colorize_image", {
        "title": b.tr("Join the dots", "Соедини точки"), "view": "draw_by_dots",
        "images": [{"id": 1, "title": b.tr("House", "Дом"), "text": b.tr("two lines", "две линии"), "image": {"vector": "dots_house.svg"}},
                   {"id": 2, "title": b.tr("Star", "Звезда"), "image": {"vector": "dots_star.svg"}, "voiceover": cvo}],
        "drawing": True,
    }, points=2))
    tasks.append(task(4, "colorize_image", {
        "title": b.tr("Dot by dot", "Точка за точкой"), "view": "draw_by_dots", "dot_by_dot": True,
        "images": [{"id": 7, "image": {"vector": "dots_star.svg"}}],
    }, points=1))
    # each game's own scene, so that its screen shows what the game is before it starts
    b.pic("starpath_pic.png", "", "star_path", (512, 256))
    b.pic("hillrun_pic.png", "", "hill_run", (512, 256))
    p1 = bundle(b, "StarPath", False)
    p2 = bundle(b, "HillRun", True)
    tasks.append(task(5, "mini_game", {
        "title": b.tr("Star path", "Звёздная тропа"),
        "files": [{"type": "text", "key": "game_text", "text": b.tr("Help the lamb reach the star!", "Помоги ягнёнку дойти до звезды!")},
                  {"type": "text", "key": "game_text", "text": "second text is ignored"},
                  {"type": "image", "key": "game_image", "image": "starpath_pic.png"}] +
                 [{"type": "binary", "key": k, "binary_file_url": v} for k, v in sorted(p1.items())],
        "areas": [{"name": "bubble", "height": 12}, {"name": "work", "height": 25, "items_font_color": "#1B5E20",
                                                     "items_font_effect": "shadow", "items_font_effect_color": "#C8E6C9"},
                  {"name": "work", "height": 40}],
    }, points=1, additional_data={"game_name": "StarPath"}))
    tasks.append(task(6, "mini_game", {
        "title": b.tr("Hill run", "Бег по холмам"),
        "files": [{"type": "text", "key": "game_text", "text": b.tr("Run over the hills.", "Беги по холмам.")},
                  {"type": "image", "key": "game_image", "image": "hillrun_pic.png"}] +
                 [{"type": "binary", "key": k, "binary_file_url": v} for k, v in sorted(p2.items())],
    }, points=1, additional_data={"game_name": "HillRun"}))
    snd = b.melody("dummy_sound", 1.0, 523)
    # A dummy task has no screen of its own (a child would see an empty page until the watchdog
    # ends it): these two name the mini-game model in "additional_data"."task_type" and play a game.
    tasks.append(task(7, "dummy", {
        "title": b.tr("Star path again", "Звёздная тропа ещё раз"),
        "files": [{"type": "text", "key": "game_text", "text": b.tr("Reach the star once more!", "Дойди до звезды ещё раз!")},
                  {"type": "audio", "key": "tune", "audio": snd["mp3"]},
                  {"type": "image", "key": "game_image", "image": "starpath_pic.png"},
                  {"type": "video", "key": "skipped"}, {"key": "no_type"}] +
                 [{"type": "binary", "key": k, "binary_file_url": v} for k, v in sorted(p1.items())],
    }, points=1, additional_data={"task_type": "mini_game", "game_name": "StarPath"}))
    tasks.append(task(8, "dummy", {
        "title": b.tr("Hill run again", "Бег по холмам ещё раз"),
        "files": [{"type": "text", "key": "game_text", "text": b.tr("Run over the hills once more!", "Беги по холмам ещё раз!")},
                  {"type": "image", "key": "game_image", "image": "hillrun_pic.png"}] +
                 [{"type": "binary", "key": k, "binary_file_url": v} for k, v in sorted(p2.items())],
    }, points=0, additional_data={"task_type": "mini_game", "game_name": "HillRun"}))
    doc["tasks"] = tasks
    return doc, {"method": "zips"}


# ------------------------------------------------------------------ 609

def build_609(b):
    doc = lesson_head(b, "Web pages", "Веб-страницы", "circle")
    # a first task with a star, then the pages
    tasks = [task(9, "bubble", {"title": b.tr("Pages from the web", "Страницы из сети"),
                                "image": {"raster": b.pic("web_pic.png", "", "circle")},
                                "bubble": {"text": b.tr("Now open the pages.", "Теперь открой страницы.")}}, points=1)]
    n = 1
    for ttype, en, ru in (("animation", "Watch the animation", "Посмотри анимацию"),
                          ("audio", "Listen to the song", "Послушай песню"),
                          ("colorize_phrase", "Colour the phrase", "Раскрась фразу"),
                          ("draw_image", "Draw a picture", "Нарисуй картинку")):
        tasks.append(task(n, ttype, {"title": b.tr(en, ru)}, points=1))
        tasks.append(task(n + 1, ttype, {"title": b.tr(en + " again", ru + " ещё раз"),
                                          "hints": [b.tr("Take your time.", "Не торопись.")]}, points=0))
        n += 2
    doc["tasks"] = tasks
    return doc, {"method": "files"}


# ------------------------------------------------------------------ 610

def build_610(b):
    doc = lesson_head(b, "Types without a screen of their own", "Типы без собственного экрана", "square")
    tasks = [
        task(3, "write_first_letter", {"title": b.tr("Write the first letter", "Напиши первую букву")}, points=1),
        task(1, "key_phrase", {"title": b.tr("Key phrase", "Ключевая фраза")}, points=0),
        task(2, "key_phrase", {"title": b.tr("Another key phrase", "Ещё одна ключевая фраза")}, points=1),
        task(4, "write_first_letter", {"title": b.tr("Write it again", "Напиши ещё раз")}, points=0),
        task(5, "sort", {"title": b.tr("Sort the items", "Упорядочи"),
                         "items": [{"text": b.tr("one", "один"), "image": {"raster": "x.png"}}, {"text": b.tr("two", "два")}]}, points=1),
        task(6, "choose_answers", {"title": b.tr("Sort as a choice task", "Упорядочи как выбор"),
                                   "answers": [ans(1, "a", True), ans(2, "b")]}, points=1, additional_data={"task_type": "sort"}),
        # the sea battle is a view of the key-verse task, and a bubble with a picture ends the lesson:
        # the separate "sea_battle" and "final_screen" types have no screen and would show the error screen
        task(7, "memorize_key_verse", {"title": b.tr("Sea battle", "Морской бой"), "verse": b.tr("God is love.", "Бог есть любовь."),
                                       "view": "sea_battle"}, points=1),
        task(8, "bubble", {"title": b.tr("The end", "Конец"), "image": {"raster": b.pic("end_pic.png", "", "star")},
                           "bubble": {"text": b.tr("Well done!", "Молодец!")}}, points=0),
    ]
    b.pic("x.png", "x", "square", (64, 64))
    doc["tasks"] = tasks
    return doc, {"method": "files"}
