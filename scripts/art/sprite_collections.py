"""The sprite collections the app looks up by name: each is packed into one atlas
("Collections/<name>.png") described by "Collections/<name>.json"."""

import math

import cairo

from . import draw as d
from . import shapes
from .picture import Picture


def _sliced(name, size, paint, border, note, tinted=True):
    sides = (border,) * 4 if isinstance(border, int) else border
    return Picture(name, size[0], size[1], paint, note, border=sides, tinted=tinted)


def _icon(name, glyph, note, scale=0.86):
    return Picture(name, 128, 128, shapes.white_glyph(glyph, scale), note, tinted=True)


def _painted(paint_fn, *args):
    return lambda ctx, w, h: paint_fn(ctx, w, h, *args)


# ---- shapes of the button-icon collection ----


def _button_body(ctx, w, h):
    d.rounded_rect(ctx, 4, 4, w - 8, h - 8, 36)
    d.fill_round(ctx, d.WHITE)
    ctx.save()
    d.rounded_rect(ctx, 4, 4, w - 8, h - 8, 36)
    ctx.clip()
    ctx.rectangle(0, h - 22, w, 22)
    d.rgba(ctx, d.SILVER)
    ctx.fill()
    ctx.restore()


def _panel_with_rim(ctx, w, h):
    d.rounded_rect(ctx, 2, 2, w - 4, h - 4, 32)
    d.fill_round(ctx, d.WHITE)
    d.rounded_rect(ctx, 7, 7, w - 14, h - 14, 27)
    d.rgba(ctx, d.SILVER)
    ctx.set_line_width(4)
    ctx.stroke()


def _bubble_tail(ctx, w, h):
    ctx.move_to(w * 0.08, 0)
    ctx.line_to(w * 0.92, 0)
    ctx.curve_to(w * 0.7, h * 0.3, w * 0.58, h * 0.7, w * 0.5, h * 0.94)
    ctx.curve_to(w * 0.42, h * 0.7, w * 0.3, h * 0.3, w * 0.08, 0)
    ctx.close_path()
    d.fill_round(ctx, d.WHITE)


def _angle_bracket(ctx, w, h):
    ctx.move_to(w * 0.25, h * 0.12)
    ctx.line_to(w * 0.75, h * 0.5)
    ctx.line_to(w * 0.25, h * 0.88)
    d.rgba(ctx, d.WHITE)
    ctx.set_line_width(w * 0.22)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def _checkbox(ctx, w, h, on):
    if on:
        d.rounded_rect(ctx, 10, 10, w - 20, h - 20, 26)
        d.fill_round(ctx, d.WHITE)
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        d.glyph(ctx, "check", w / 2, h / 2, w * 0.72)
        ctx.set_operator(cairo.OPERATOR_OVER)
    else:
        d.rounded_rect(ctx, 14, 14, w - 28, h - 28, 22)
        d.rgba(ctx, d.WHITE)
        ctx.set_line_width(10)
        ctx.stroke()


def _wave(ctx, w, h, n):
    ctx.arc(w * 0.05, h / 2, w * (0.3 + 0.22 * n), -math.pi / 5, math.pi / 5)
    d.rgba(ctx, d.WHITE)
    ctx.set_line_width(w * 0.1)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def _letters(text, scale=0.5):
    return lambda ctx, w, h: d.label(ctx, text, w / 2, h / 2, h * scale)


def _plus_bold(ctx, w, h):
    for rw, rh in ((0.7, 0.24), (0.24, 0.7)):
        d.rounded_rect(ctx, w * (1 - rw) / 2, h * (1 - rh) / 2, w * rw, h * rh, w * 0.08)
        d.fill_round(ctx, d.WHITE)


def _google(ctx, w, h):
    d.circle(ctx, w / 2, h / 2, w * 0.4)
    d.rgba(ctx, d.WHITE)
    ctx.set_line_width(w * 0.06)
    ctx.stroke()
    d.label(ctx, "G", w / 2, h / 2, h * 0.5)


def _bible_hint_icon(ctx, w, h):
    d.glyph(ctx, "menu_book", w / 2, h * 0.58, w * 0.7)
    d.glyph(ctx, "lightbulb", w * 0.5, h * 0.2, w * 0.34)


# glyph of every button icon (the button table names the sprites)
_BUTTON_GLYPHS = [
    ("aboutIcon", "info_outline", "about"),
    ("achievementIcon", "emoji_events", "achievements cup"),
    ("arrowIcon", "arrow_forward", "forward arrow (mirrored for back, turned for download)"),
    ("asteriskIcon", "emergency", "asterisk"),
    ("bibleIcon", "menu_book", "open Bible"),
    ("binIcon", "delete", "bin"),
    ("bugIcon", "bug_report", "bug"),
    ("chatIcon", "chat_bubble", "chat bubble"),
    ("checkMarkIcon", "check", "tick"),
    ("cleanIcon", "cleaning_services", "broom"),
    ("closeAppIcon", "exit_to_app", "leave the app"),
    ("closeIcon", "close", "cross"),
    ("customIcon", "image", "picture"),
    ("donateIcon", "volunteer_activism", "heart in a hand"),
    ("editPenIcon", "edit", "pen"),
    ("feedbackIcon", "feedback", "feedback bubble"),
    ("flagIcon", "flag", "flag"),
    ("fontSizeIcon", "format_size", "text size"),
    ("gearIcon", "settings", "gear"),
    ("giftIcon", "card_giftcard", "gift"),
    ("groupIcon", "more_horiz", "three dots (turned for the vertical group)"),
    ("heartIcon", "favorite", "heart"),
    ("hintIcon", "lightbulb", "light bulb"),
    ("homeIcon", "home", "house"),
    ("infoIcon", "info", "info"),
    ("keyIcon", "vpn_key", "key"),
    ("lockIcon", "lock", "closed lock"),
    ("lockIcon2", "lock_outline", "outlined lock"),
    ("loopIcon", "repeat", "repeat all"),
    ("loopOneIcon", "repeat_one", "repeat one"),
    ("minusIcon", "remove", "minus"),
    ("musicIcon", "music_note", "note"),
    ("musicStoreIcon", "library_music", "music library"),
    ("nextIcon", "skip_next", "next track (mirrored for previous)"),
    ("notifyIcon", "notifications", "bell"),
    ("paperIcon", "description", "page"),
    ("pauseIcon", "pause", "pause"),
    ("playIcon", "play_arrow", "play"),
    ("plusIcon", "add", "plus"),
    ("questionIcon", "question_mark", "question mark"),
    ("rateIcon", "thumb_up", "thumb up"),
    ("replayIcon", "replay", "replay"),
    ("replyIcon", "reply", "reply"),
    ("rewindIcon", "fast_forward", "fast forward (mirrored for rewind)"),
    ("rulesIcon", "rule", "rules list"),
    ("sendIcon", "send", "send"),
    ("shareAndroidIcon", "share", "share"),
    ("shareiOSIcon", "ios_share", "share box"),
    ("shuffleIcon", "shuffle", "shuffle"),
    ("soundOffIcon", "volume_off", "sound off"),
    ("soundOnIcon", "volume_up", "sound on"),
    ("starIcon", "star", "star"),
    ("statIcon", "bar_chart", "bar chart"),
    ("stopIcon", "stop", "stop"),
    ("storeIcon", "storefront", "shop"),
    ("storiesStoreIcon", "auto_stories", "story book"),
    ("upArrowIcon", "arrow_upward", "up arrow"),
    ("upIcon", "keyboard_arrow_up", "up chevron"),
    ("userBoyIcon", "face", "boy"),
    ("userGirlIcon", "face_retouching_natural", "girl"),
    ("zoomIcon", "zoom_in", "magnifier"),
]

BUTTON_ICONS = [
    _sliced("circleR40", (128, 128), shapes.white_panel(40), 44, "rounded square, corners 40 px"),
    _sliced("panelBorder", (128, 128), _panel_with_rim, 44, "panel with a grey inner rim"),
    _sliced("panelCircle", (128, 128), shapes.white_panel(56), 60, "panel with round ends"),
    _sliced("button2", (128, 128), _button_body, 48, "button body with a shaded lip"),
    _sliced("square16x16", (16, 16), shapes.white_panel(0), 0, "plain square"),
    _sliced("128x128_circle", (128, 128), shapes.white_circle(0.5), 63, "disc (a pill when stretched)"),
    Picture("bubbleTail", 64, 64, _bubble_tail, "speech-bubble tail pointing down", tinted=True),
    Picture("angleBracketIcon", 64, 128, _angle_bracket, "angle bracket pointing right", tinted=True),
    Picture("checkbox-on", 128, 128, _painted(_checkbox, True), "ticked box (tick cut out)", tinted=True),
    Picture("checkbox-off", 128, 128, _painted(_checkbox, False), "empty box outline", tinted=True),
    *[Picture("wave_%d" % n, 64, 64, _painted(_wave, n - 1), "speaker wave %d" % n, tinted=True)
      for n in (1, 2, 3)],
    *[_icon(name, glyph, note) for name, glyph, note in _BUTTON_GLYPHS],
    Picture("bibleHintIcon", 128, 128, _bible_hint_icon, "book with a light bulb", tinted=True),
    Picture("googleIcon", 128, 128, _google, "letter G in a ring (sign in)", tinted=True),
    Picture("plusBoldIcon", 128, 128, _plus_bold, "thick plus", tinted=True),
    Picture("ruIcon", 128, 128, _letters("RU"), "letters RU (language)", tinted=True),
    Picture("tool_brushMagic", 128, 128, shapes.white_glyph("auto_fix_high"), "magic wand brush", tinted=True),
]


# ---- frames, tiles and gems ----


def _plate(outline):
    def paint(ctx, w, h):
        d.rounded_rect(ctx, 4, 8, w - 8, h - 12, 26)
        d.fill_round(ctx, d.SILVER)
        d.rounded_rect(ctx, 4, 4, w - 8, h - 14, 26)
        d.fill_round(ctx, d.WHITE)
        if outline:
            d.rounded_rect(ctx, 7, 7, w - 14, h - 17, 23)
            d.rgba(ctx, outline)
            ctx.set_line_width(6)
            ctx.stroke()

    return paint


def _wooden(ctx, w, h, inset=4):
    body = lambda c: d.rounded_rect(c, inset, inset, w - 2 * inset, h - 2 * inset, 24)
    body(ctx)
    ctx.set_source(d.vertical_gradient(0, h, d.BARK, d.darker(d.BARK, 0.15)))
    ctx.fill()
    d.rounded_rect(ctx, inset, inset, w - 2 * inset, h - 2 * inset - 10, 24)
    ctx.set_source(d.vertical_gradient(0, h, d.lighter(d.WOOD, 0.2), d.WOOD))
    ctx.fill()
    ctx.save()
    d.rounded_rect(ctx, inset, inset, w - 2 * inset, h - 2 * inset - 10, 24)
    ctx.clip()
    d.rgba(ctx, d.BARK, 0.18)
    ctx.set_line_width(2.5)
    for i in range(4):  # grain
        y = h * (0.22 + 0.18 * i)
        ctx.move_to(0, y)
        ctx.curve_to(w * 0.3, y - 6, w * 0.6, y + 6, w, y - 2)
        ctx.stroke()
    ctx.restore()
    d.gloss(ctx, inset, inset, w - 2 * inset, h - 2 * inset - 10, 24, 0.3)


def _wooden_key(icon):
    def paint(ctx, w, h):
        _wooden(ctx, w, h)
        d.glyph(ctx, icon, w / 2, h / 2 - 5, min(w, h) * 0.55, d.CREAM)

    return paint


def _white_gems(count):
    def paint(ctx, w, h):
        size = min(w / count, h) * 0.86
        for i in range(count):
            cx = w * (i + 0.5) / count
            d.diamond(ctx, cx, h / 2, size, size * 0.9)
            d.fill_round(ctx, d.WHITE, soften=size * 0.06)
            d.diamond(ctx, cx, h / 2, size * 0.6, size * 0.54)
            d.rgba(ctx, d.SILVER, 0.6)
            ctx.set_line_width(size * 0.04)
            ctx.stroke()

    return paint


def _white_gem(index):
    ratio = (1.0, 0.9, 0.8, 1.1, 0.95, 0.85, 1.05, 0.75)[index]

    def paint(ctx, w, h):
        d.diamond(ctx, w / 2, h / 2, w * 0.86, h * 0.8 * ratio)
        d.fill_round(ctx, d.WHITE, soften=w * 0.05)
        d.diamond(ctx, w / 2, h / 2 - h * 0.03, w * 0.5, h * 0.46 * ratio)
        d.rgba(ctx, d.SILVER, 0.7)
        ctx.set_line_width(3)
        ctx.stroke()

    return paint


def _primitive(index):
    def paint(ctx, w, h):
        cx, cy, r = w / 2, h / 2, w * 0.42
        if index == 0:
            d.circle(ctx, cx, cy, r)
        elif index == 1:
            d.rounded_rect(ctx, cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8, r * 0.3)
        elif index == 2:
            ctx.move_to(cx, cy - r)
            ctx.line_to(cx + r, cy + r * 0.75)
            ctx.line_to(cx - r, cy + r * 0.75)
            ctx.close_path()
        elif index == 3:
            d.star(ctx, cx, cy + r * 0.08, r, r * 0.5)
        elif index == 4:
            d.heart(ctx, cx, cy + r * 0.1, r * 2.0)
        elif index == 5:
            ctx.new_sub_path()
            for i in range(6):
                a = i * math.pi / 3
                ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
            ctx.close_path()
        elif index == 6:
            # A disc with an inner ring: the shape of the keypad keys, so it keeps room for a digit.
            d.circle(ctx, cx, cy, r)
            d.fill_round(ctx, d.WHITE, soften=w * 0.08)
            d.circle(ctx, cx, cy, r * 0.8)
            d.rgba(ctx, d.SILVER, 0.8)
            ctx.set_line_width(w * 0.03)
            ctx.stroke()
            return
        else:
            for i in range(5):
                a = -math.pi / 2 + i * 2 * math.pi / 5
                d.circle(ctx, cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a), r * 0.48)
        d.fill_round(ctx, d.WHITE, soften=w * 0.08)

    return paint


def _round_button(colour):
    def paint(ctx, w, h):
        cx, cy, r = w / 2, h / 2, min(w, h) * 0.44
        d.soft_shadow(ctx, lambda c: d.circle(c, cx, cy + r * 0.04, r), dy=r * 0.05, spread=r * 0.06)
        d.circle(ctx, cx, cy + r * 0.06, r)
        d.fill_round(ctx, d.darker(colour, 0.2))
        d.circle(ctx, cx, cy, r * 0.96)
        ctx.set_source(d.vertical_gradient(cy - r, cy + r, d.lighter(colour, 0.25), colour))
        ctx.fill()
        ctx.save()
        ctx.translate(cx, cy - r * 0.45)
        ctx.scale(1.0, 0.5)
        d.circle(ctx, 0, 0, r * 0.62)
        ctx.restore()
        d.rgba(ctx, d.WHITE, 0.3)
        ctx.fill()

    return paint


def _stone(index):
    body = (d.STONE, d.mix(d.STONE, d.SAND, 0.5), d.mix(d.STONE, d.INK, 0.25))[index]

    def paint(ctx, w, h):
        ctx.save()
        ctx.translate(w / 2, h / 2)
        ctx.rotate(0.3 * index)
        ctx.scale(1.0, 0.86)
        stone = lambda c: d.rounded_rect(c, -w * 0.42, -h * 0.42, w * 0.84, h * 0.84, w * 0.3)
        stone(ctx)
        ctx.set_source(d.vertical_gradient(-h * 0.42, h * 0.42, d.lighter(body, 0.25), d.darker(body, 0.1)))
        ctx.fill()
        d.circle(ctx, -w * 0.16, -h * 0.2, w * 0.08)
        d.rgba(ctx, d.WHITE, 0.35)
        ctx.fill()
        ctx.restore()

    return paint


def _ink_mark(ctx, w, h):
    cx, cy = w / 2, h / 2
    for i in range(9):
        a = i * 2 * math.pi / 9
        r = w * (0.3 + 0.06 * ((i * 5) % 3))
        d.circle(ctx, cx + math.cos(a) * w * 0.12, cy + math.sin(a) * h * 0.12, r * 0.6)
    d.circle(ctx, cx, cy, w * 0.3)
    d.fill_round(ctx, d.WHITE)


def _sparkle(ctx, w, h):
    ctx.set_source(d.radial_glow(w / 2, h / 2, w / 2, d.WHITE, 0.5))
    ctx.paint()
    d.star(ctx, w / 2, h / 2, w * 0.46, w * 0.08, points=4)
    d.fill_round(ctx, d.WHITE, soften=w * 0.02)


def _coloured_gem(ctx, w, h):
    shapes.gem(ctx, w / 2, h / 2, w * 0.86, h * 0.8, d.SKY)


FRAMES = [
    _sliced("texture_stroke", (128, 128), shapes.white_panel(30, inset=2), 40, "rounded frame (stretches)"),
    _sliced("texture_stroke1", (128, 128), _plate(None), 40, "plate with a grey lip"),
    _sliced("texture_ylw_stroke1", (128, 128), _plate(d.SUN), 40, "white plate, yellow rim (selected)", False),
    _sliced("WoodenCube128", (128, 128), _wooden, 40, "wooden tile with grain and shine", False),
    Picture("backspace_round", 128, 128, _wooden_key("backspace"), "wooden key with a backspace arrow"),
    _sliced("backspace_button", (256, 128), _wooden_key("backspace"), 40, "wide wooden backspace key", False),
    Picture("diamond_final", 128, 128, _coloured_gem, "blue gem of the score"),
    *[Picture("diamonds_x%d" % n, 192, 96, _white_gems(n), "%d gem(s) in a row" % n, tinted=True)
      for n in (1, 2, 3)],
    *[Picture("diamond_%d" % i, 128, 128, _white_gem(i), "gem, cut %d" % i, tinted=True) for i in range(8)],
    *[Picture("8primitiv_%d" % i, 128, 128, _primitive(i), "shape: " + shape, tinted=True)
      for i, shape in enumerate(
          ("circle", "square", "triangle", "star", "heart", "hexagon", "ringed disc", "flower"))],
    _sliced("codelockFrame", (128, 128), shapes.white_panel(32, inset=4, stroke=12), 44, "rounded frame outline"),
    Picture("frame_main_circle_o", 256, 256, shapes.white_circle(0.48, 14), "ring of the wheel", tinted=True),
    Picture("button_red", 256, 256, _round_button(d.CORAL), "big red round button"),
    *[Picture("letterStone%d" % i, 128, 128, _stone(i), "pebble %d under a letter" % i) for i in range(3)],
    Picture("inkMark", 128, 128, _ink_mark, "ink blot behind a marked word", tinted=True),
    Picture("timerFon", 128, 128, shapes.white_circle(0.46), "timer backing disc", tinted=True),
    Picture("glitter", 128, 128, _sparkle, "four-point sparkle with a glow", tinted=True),
]


# ---- the default collection: cards, stars, bars ----


def _card(colour):
    def paint(ctx, w, h):
        d.rounded_rect(ctx, 2, 2, w - 4, h - 4, 22)
        ctx.set_source(d.vertical_gradient(0, h, d.lighter(colour, 0.3), colour))
        ctx.fill()
        d.gloss(ctx, 2, 2, w - 4, h - 4, 22, 0.35)

    return paint


def _navibar(ctx, w, h):
    d.rounded_rect(ctx, 2, 2, w - 4, h - 4, 28)
    ctx.set_source(d.vertical_gradient(0, h, d.WHITE, d.CREAM))
    ctx.fill()
    d.rounded_rect(ctx, 2, 2, w - 4, h - 4, 28)
    d.rgba(ctx, d.SAND)
    ctx.set_line_width(3)
    ctx.stroke()


def _wood_panel(ctx, w, h):
    _wooden(ctx, w, h, inset=0)


def _medal_sprite(colour, icon):
    return lambda ctx, w, h: shapes.medal(ctx, w, h, colour, icon)


def _star_sprite(body, rim):
    return lambda ctx, w, h: shapes.gold_star(ctx, w / 2, h * 0.53, w * 0.46, body, rim)


def _star_frame(ctx, w, h):
    d.star(ctx, w / 2, h * 0.53, w * 0.44, w * 0.23)
    d.rgba(ctx, d.WHITE)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(w * 0.06)
    ctx.stroke()


def _clef(ctx, w, h):
    d.glyph(ctx, "music_note", w / 2, h / 2, h * 1.08, d.GOLD)


ICONS = [
    _sliced("thumbBorder", (128, 128), shapes.white_panel(24), 40, "card base (rim of a thumbnail)"),
    _sliced("thumbBackGrd", (128, 128), _card(d.SAND), 40, "sand card background", False),
    _sliced("thumbBackGrd_y", (128, 128), _card(d.SUN), 40, "yellow card background (done)", False),
    _sliced("thumbBackGrd2", (128, 128), _card(d.CREAM), 40, "cream card background", False),
    _sliced("thumbBackGrd_b2", (128, 128), _card(d.ICE), 40, "blue card background", False),
    _sliced("thumbBackGrd_y2", (128, 128), _card(d.lighter(d.SUN, 0.2)), 40, "light yellow card background", False),
    _sliced("titleSpr", (256, 64), shapes.white_panel(30), (120, 0, 120, 0), "pill strip for titles"),
    _sliced("128xNavibar", (128, 128), _navibar, 56, "cream navigation bar", False),
    _sliced("128xPanel", (128, 128), shapes.white_panel(32), 44, "panel"),
    _sliced("wood-panel", (256, 128), _wood_panel, 40, "wooden plank bar", False),
    Picture("icon-lock", 128, 128, _medal_sprite(d.STONE, "lock"), "grey badge with a lock"),
    Picture("icon-star-gray", 128, 128, _star_sprite(d.SILVER, d.STONE), "grey star"),
    Picture("icon-star-gold", 128, 128, _star_sprite(d.SUN, d.GOLD), "gold star"),
    Picture("icon-star-frame", 128, 128, _star_frame, "star outline", tinted=True),
    Picture("icon-info", 128, 128, _medal_sprite(d.SKY, "info_outline"), "blue info badge"),
    Picture("icon-warning", 128, 128, _medal_sprite(d.ORANGE, "warning"), "orange warning badge"),
    Picture("icon-alert", 128, 128, _medal_sprite(d.CORAL, "priority_high"), "red alert badge"),
    Picture("result-star-gold", 256, 256, _star_sprite(d.SUN, d.GOLD), "big gold result star"),
    Picture("result-star-silver", 256, 256, _star_sprite(d.SILVER, d.STONE), "big silver result star"),
    Picture("score-diamond", 128, 128, _coloured_gem, "blue gem of the score panel"),
    Picture("treble_clef", 73, 128, _clef, "gold music note (music score)"),
    Picture("bible_hint", 128, 128, _medal_sprite(d.GOLD, "menu_book"), "gold badge with an open Bible"),
]


# ---- achievements: one badge per key ----

_ACHIEVEMENTS = [
    ("hintUsed", d.SUN, "lightbulb"),
    ("pieceOfCake", d.ROSE, "cake"),
    ("rookie", d.LEAF, "child_care"),
    ("professional", d.SKY, "school"),
    ("expert", d.PLUM, "military_tech"),
    ("alarmClock", d.ORANGE, "alarm"),
    ("500stars", d.GOLD, "star"),
    ("3000diamonds", d.SKY, "diamond"),
    ("readBible", d.BARK, "menu_book"),
    ("painter", d.CORAL, "palette"),
    ("sectionIntro", d.LEAF, "auto_stories"),
    ("sectionEaster", d.ROSE, "egg"),
    ("sectionChristmas", d.LEAF, "park"),
    ("goodFriend", d.CORAL, "volunteer_activism"),
    ("viewer", d.SKY, "movie"),
    ("seriesViewer", d.PLUM, "theaters"),
    ("crosswordMaster", d.ORANGE, "grid_on"),
    ("anotherSong", d.SKY, "music_note"),
    ("goodMusicList", d.PLUM, "queue_music"),
    ("musicLover", d.CORAL, "headphones"),
    ("audioStory", d.LEAF, "record_voice_over"),
    ("goodListener", d.ORANGE, "hearing"),
    ("storyCollection", d.GOLD, "library_books"),
    ("twoInRow", d.SKY, "looks_two"),
    ("threeInRow", d.LEAF, "looks_3"),
    ("weekInRow", d.CORAL, "date_range"),
    ("replayLesson", d.ORANGE, "replay"),
    ("completeLevel1", d.LEAF, "looks_one"),
    ("completeLevel2", d.SKY, "looks_two"),
    ("completeLevel3", d.PLUM, "looks_3"),
    ("completeLevel4", d.GOLD, "looks_4"),
    ("lock", d.STONE, "lock"),
    ("progress", d.SUN, "hourglass_top"),
    ("back", d.SILVER, "question_mark"),
]

ACHIEVEMENTS = [
    Picture(key, 128, 128, _medal_sprite(colour, icon), "badge: " + icon.replace("_", " "))
    for key, colour, icon in _ACHIEVEMENTS
]


# ---- chat emoji: one sprite per code point ----


def _extra(ctx, cx, cy, r, kind):
    if kind == "sweat":
        ctx.move_to(cx + r * 0.75, cy - r * 0.75)
        ctx.curve_to(cx + r * 0.95, cy - r * 0.45, cx + r * 0.95, cy - r * 0.3, cx + r * 0.78, cy - r * 0.3)
        ctx.curve_to(cx + r * 0.6, cy - r * 0.3, cx + r * 0.6, cy - r * 0.45, cx + r * 0.75, cy - r * 0.75)
        d.fill_round(ctx, d.SKY)
    elif kind in ("tears", "tear", "streams"):
        sides = (-1, 1) if kind != "tear" else (1,)
        for side in sides:
            if kind == "streams":
                d.rounded_rect(ctx, cx + side * r * 0.36 - r * 0.1, cy - r * 0.1, r * 0.2, r * 0.9, r * 0.1)
                d.rgba(ctx, d.SKY, 0.85)
                ctx.fill()
                continue
            x, y = cx + side * r * 0.52, cy
            ctx.move_to(x, y - r * 0.2)
            ctx.curve_to(x + r * 0.16, y + r * 0.05, x + r * 0.12, y + r * 0.2, x, y + r * 0.2)
            ctx.curve_to(x - r * 0.12, y + r * 0.2, x - r * 0.16, y + r * 0.05, x, y - r * 0.2)
            d.fill_round(ctx, d.SKY)
    elif kind == "halo":
        ctx.save()
        ctx.translate(cx, cy - r * 1.0)
        ctx.scale(1.0, 0.3)
        d.circle(ctx, 0, 0, r * 0.6)
        ctx.restore()
        d.rgba(ctx, d.GOLD)
        ctx.set_line_width(r * 0.1)
        ctx.stroke()
    elif kind == "hat":
        ctx.move_to(cx - r * 0.1, cy - r * 0.8)
        ctx.line_to(cx + r * 0.55, cy - r * 1.15)
        ctx.line_to(cx + r * 0.55, cy - r * 0.45)
        ctx.close_path()
        d.fill_round(ctx, d.PLUM, soften=r * 0.06)
        d.circle(ctx, cx + r * 0.58, cy - r * 1.15, r * 0.1)
        d.fill_round(ctx, d.SUN)
    elif kind == "hands":
        for side in (-1, 1):
            d.circle(ctx, cx + side * r * 0.72, cy + r * 0.62, r * 0.24)
            d.fill_round(ctx, d.ORANGE)
    elif kind == "zzz":
        for i, s in enumerate((0.22, 0.3, 0.38)):
            d.label(ctx, "z", cx + r * (0.5 + 0.2 * i), cy - r * (0.6 + 0.25 * i), r * s * 1.6, d.SKY)
    elif kind == "thermometer":
        ctx.save()
        ctx.translate(cx + r * 0.2, cy + r * 0.45)
        ctx.rotate(-0.6)
        d.rounded_rect(ctx, -r * 0.07, -r * 0.05, r * 0.7, r * 0.14, r * 0.07)
        d.fill_round(ctx, d.WHITE)
        d.circle(ctx, r * 0.68, r * 0.02, r * 0.1)
        d.fill_round(ctx, d.CORAL)
        ctx.restore()
    elif kind == "bandage":
        ctx.save()
        d.circle(ctx, cx, cy, r)
        ctx.clip()
        ctx.rectangle(cx - r, cy - r * 0.92, 2 * r, r * 0.3)
        d.rgba(ctx, d.WHITE)
        ctx.fill()
        ctx.restore()
        ctx.save()
        ctx.translate(cx + r * 0.45, cy - r * 0.1)
        ctx.rotate(0.6)
        d.rounded_rect(ctx, -r * 0.3, -r * 0.1, r * 0.6, r * 0.2, r * 0.08)
        d.fill_round(ctx, d.SAND)
        ctx.restore()


def _emoji_face(eyes, mouth, extra=None, cheeks=False, turn=0.0, skin=d.SUN):
    def paint(ctx, w, h):
        cx, cy, r = w / 2, h / 2, w * 0.4
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(turn)
        ctx.translate(-cx, -cy)
        shapes.face(ctx, cx, cy, r, eyes, mouth, cheeks, skin)
        if extra:
            _extra(ctx, cx, cy, r, extra)
        ctx.restore()

    return paint


def _monkey(cover):
    def paint(ctx, w, h):
        cx, cy, r = w / 2, h * 0.52, w * 0.34
        fur, muzzle = d.BARK, d.mix(d.SAND, d.WOOD, 0.3)
        for side in (-1, 1):
            d.circle(ctx, cx + side * r * 1.05, cy - r * 0.05, r * 0.34)
            d.fill_round(ctx, fur)
            d.circle(ctx, cx + side * r * 1.05, cy - r * 0.05, r * 0.18)
            d.fill_round(ctx, muzzle)
        d.soft_shadow(ctx, lambda c: d.circle(c, cx, cy, r), dy=2, spread=4)
        d.circle(ctx, cx, cy, r)
        d.fill_round(ctx, fur)
        ctx.save()
        ctx.translate(cx, cy + r * 0.15)
        ctx.scale(1.0, 0.8)
        d.circle(ctx, 0, 0, r * 0.78)
        ctx.restore()
        d.fill_round(ctx, muzzle)
        d.rgba(ctx, d.INK)
        for side in (-1, 1):
            d.circle(ctx, cx + side * r * 0.3, cy - r * 0.15, r * 0.1)
            ctx.fill()
        ctx.arc(cx, cy + r * 0.2, r * 0.28, math.pi * 0.2, math.pi * 0.8)
        ctx.set_line_width(r * 0.09)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()
        spots = {
            "eyes": ((-0.32, -0.15), (0.32, -0.15)),
            "ears": ((-1.05, -0.05), (1.05, -0.05)),
            "mouth": ((-0.14, 0.3), (0.14, 0.3)),
        }[cover]
        for x, y in spots:
            d.circle(ctx, cx + x * r, cy + y * r, r * 0.3)
            d.fill_round(ctx, d.darker(fur, 0.1))
            d.rgba(ctx, d.INK, 0.4)
            ctx.set_line_width(2)
            d.circle(ctx, cx + x * r, cy + y * r, r * 0.3)
            ctx.stroke()

    return paint


def _heart_emoji(kind):
    def paint(ctx, w, h):
        cx, cy = w / 2, h / 2
        d.soft_shadow(ctx, lambda c: d.heart(c, cx, cy + 4, w * 0.58), dy=2, spread=4)
        d.heart(ctx, cx, cy + 4, w * 0.58)
        ctx.set_source(d.vertical_gradient(0, h, d.ROSE, d.CORAL))
        ctx.fill()
        if kind == "beating":
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            d.rgba(ctx, d.CORAL)
            ctx.set_line_width(5)
            for side in (-1, 1):
                for i in range(2):
                    middle = math.pi if side < 0 else 0.0
                    ctx.arc(cx, cy + 2, w * (0.36 + 0.07 * i), middle - 0.35, middle + 0.35)
                    ctx.stroke()
        else:
            ctx.move_to(cx, cy - w * 0.12)
            ctx.line_to(cx - w * 0.06, cy + w * 0.02)
            ctx.line_to(cx + w * 0.05, cy + w * 0.1)
            ctx.line_to(cx - w * 0.02, cy + w * 0.3)
            d.rgba(ctx, d.WHITE)
            ctx.set_line_width(6)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()

    return paint


def _dizzy(ctx, w, h):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    d.rgba(ctx, d.GOLD, 0.8)
    ctx.set_line_width(6)
    ctx.arc(w * 0.46, h * 0.56, w * 0.3, math.pi * 0.1, math.pi * 1.3)
    ctx.stroke()
    shapes.gold_star(ctx, w * 0.62, h * 0.36, w * 0.3)


def _hundred(ctx, w, h):
    d.label(ctx, "100", w / 2, h * 0.44, h * 0.42, d.CORAL)
    for i in range(2):
        d.rounded_rect(ctx, w * 0.14, h * (0.68 + 0.1 * i), w * 0.72, h * 0.05, h * 0.025)
        d.fill_round(ctx, d.CORAL)


_ANGRY_SKIN = d.mix(d.CORAL, d.ORANGE, 0.3)

_EMOJI = [
    ("1F603", _emoji_face("dots", "grin"), "grinning face"),
    ("1F604", _emoji_face("happy", "grin"), "grinning face, smiling eyes"),
    ("1F601", _emoji_face("happy", "teeth"), "beaming face"),
    ("1F606", _emoji_face("squint", "grin"), "laughing, eyes shut"),
    ("1F605", _emoji_face("happy", "grin", "sweat"), "grinning with sweat"),
    ("1F923", _emoji_face("squint", "grin", "tears", turn=-0.4), "rolling with laughter"),
    ("1F602", _emoji_face("happy", "grin", "tears"), "tears of joy"),
    ("1F642", _emoji_face("dots", "smile"), "slight smile"),
    ("1F643", _emoji_face("dots", "smile", turn=math.pi), "upside-down face"),
    ("1F609", _emoji_face(("wink", "dots"), "smile"), "winking face"),
    ("1F610", _emoji_face("dots", "flat"), "neutral face"),
    ("1F631", _emoji_face("wide", "scream", skin=d.mix(d.SUN, d.ICE, 0.45)), "screaming face"),
    ("1F621", _emoji_face("angry", "frown", skin=_ANGRY_SKIN), "angry face"),
    ("1F644", _emoji_face("roll", "flat"), "rolling eyes"),
    ("1F60A", _emoji_face("happy", "smile", cheeks=True), "smiling, blushing"),
    ("1F607", _emoji_face("happy", "smile", "halo"), "smiling with a halo"),
    ("1F60D", _emoji_face("heart", "grin"), "heart eyes"),
    ("1F929", _emoji_face("star", "grin"), "star-struck"),
    ("263A", _emoji_face("closed", "smile", cheeks=True), "relaxed smile"),
    ("1F62F", _emoji_face("dots", "o"), "hushed face"),
    ("1F618", _emoji_face(("wink", "dots"), "kiss"), "blowing a kiss"),
    ("1F917", _emoji_face("happy", "smile", "hands"), "hugging face"),
    ("1F971", _emoji_face("closed", "yawn"), "yawning face"),
    ("1F972", _emoji_face("happy", "smile", "tear"), "smiling with a tear"),
    ("1F973", _emoji_face("happy", "grin", "hat"), "party face"),
    ("1F60B", _emoji_face("happy", "tongue"), "yummy face"),
    ("1F648", _monkey("eyes"), "see-no-evil monkey"),
    ("1F649", _monkey("ears"), "hear-no-evil monkey"),
    ("1F64A", _monkey("mouth"), "speak-no-evil monkey"),
    ("1F634", _emoji_face("closed", "o", "zzz"), "sleeping face"),
    ("1F61D", _emoji_face("squint", "tongue"), "squinting with tongue"),
    ("1F62C", _emoji_face("dots", "teeth"), "grimacing face"),
    ("1F62D", _emoji_face("closed", "scream", "streams"), "crying loudly"),
    ("1F60E", _emoji_face("glasses", "smile"), "sunglasses"),
    ("1F9D0", _emoji_face("monocle", "flat"), "face with monocle"),
    ("1F912", _emoji_face("dots", "flat", "thermometer"), "face with thermometer"),
    ("1F915", _emoji_face("dots", "frown", "bandage"), "face with bandage"),
    ("1F493", _heart_emoji("beating"), "beating heart"),
    ("1F494", _heart_emoji("broken"), "broken heart"),
    ("1F4AB", _dizzy, "dizzy star"),
    ("1F4AF", _hundred, "hundred points"),
]

EMOJI = [Picture(code, 128, 128, paint, note) for code, paint, note in _EMOJI]


COLLECTIONS = [
    ("ButtonIconCollection", "white button icons and panel shapes, tinted in code", BUTTON_ICONS),
    ("FrameCollection", "frames, letter tiles and gems", FRAMES),
    ("Icon1Collection", "the default collection: card backgrounds, stars, bars, badges", ICONS),
    ("AchievementsIcon", "one badge per achievement key", ACHIEVEMENTS),
    ("ChatEmojiCollection", "chat stickers, named by code point", EMOJI),
]
