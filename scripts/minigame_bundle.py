"""The sample mini-game level bundle "lost_sheep" (Luke 15:4-6): the shepherd runs right over
grass and stone, jumps the blocks, picks up apples and a heart, finds the lost sheep, who
thanks him in a speech bubble, and brings it home to the sheepfold gate, the level's exit.

A bundle is a ZIP: "manifest.json" ({"format": 1, "assets": [level, texts]}), the level
document "level.json" (objects with components from the runtime's fixed list, one tile map,
the pictures and sounds by name), the text table "texts.tsv" (TAB-separated: the header
"language_short_id", "ru", "en", then one row per key; the keys are the Russian texts) and
the pictures (PNG, drawn by scripts/art/more_minigame.py) and sounds (WAV, made here). Every
run gives the same bytes.

Used by scripts/build-content.py (bundle(name)); run alone it writes the bundle to a file:
    minigame_bundle.py lost_sheep /tmp/linux_lost_sheep
"""

import io
import json
import math
import struct
import sys
import wave
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from art import png  # noqa: E402
from art.more_minigame import BUNDLE_PICTURES, TILE  # noqa: E402

# World units per sprite pixel in the game, and the size of one tile in world units.
UNITS_PER_PIXEL = 2 * 32 / 1024
CELL = TILE * UNITS_PER_PIXEL
# Six rows of ground under the path: the follow camera shows earth, not sky, below it.
WIDTH, HEIGHT, GROUND_ROWS = 64, 18, 6
GROUND_TOP = GROUND_ROWS * CELL
# The shepherd starts far enough from the left wall for the camera to hold its left edge there.
START_COLUMN = 10
BACKGROUND_LAYER = 10
RATE = 16000

TEXTS = [
    ("Название игры", "The shepherd and the sheep"),
    ("Выйти из игры?", "Leave the game?"),
    ("Pelluvia", "Pelluvia"),
    ("Старт", "Start"),
    ("Продолжить", "Continue"),
    ("Об игре", "About"),
    ("Выход", "Exit"),
    ("Назад", "Back"),
    ("Вперед", "Go"),
    ("Текст об игре", "Run, jump and find the lost sheep!"),
    ("Текст при загрузке", "A shepherd had a hundred sheep./One of them was lost..."),
    ("Бе-е! Спасибо, что нашёл меня!", "Baa! Thank you for finding me!"),
]
TEXTS_RU = {
    "Название игры": "Пастух и овечка",
    "Текст об игре": "Беги, прыгай и найди потерянную овечку!",
    "Текст при загрузке": "У пастуха было сто овец./Одна из них потерялась...",
}


def _tiles():
    """Tile indexes, top row first: the ground with grass on top, blocks and a small stair to
    jump, walls at both ends."""
    grid = [[-1] * WIDTH for _ in range(HEIGHT)]
    for c in range(WIDTH):
        for r in range(GROUND_ROWS):
            grid[r][c] = 0 if r == GROUND_ROWS - 1 else 1
    for c, rows in ((16, 1), (26, 1), (27, 1), (40, 1), (50, 1), (51, 2), (52, 1)):
        for r in range(GROUND_ROWS, GROUND_ROWS + rows):
            grid[r][c] = 2 if c != 40 else 3
    for r in range(GROUND_ROWS, HEIGHT):
        grid[r][0] = grid[r][WIDTH - 1] = 2
    return [v for row in reversed(grid) for v in row]


def _probe(x, y, direction, distance):
    return {"offset": [x, y, 0], "direction": direction, "distance": distance}


def _sprite(texture, size):
    return {"type": "SpriteRenderer", "texture": texture, "size": list(size)}


def _trigger(size):
    return {"type": "BoxCollider", "size": list(size), "isTrigger": True}


def _collectable(name, x, texture, **settings):
    return {
        "name": name,
        "tag": "Friend",
        "position": [x, GROUND_TOP + 3.0, 0],
        "components": [
            _sprite(texture, (2, 2)),
            _trigger((2, 2)),
            {"type": "CharacterSettings", "isPickImmediatly": True, **settings},
            {"type": "FriendsCharacterController", "isGravity": False, "walkSpeed": 0},
        ],
    }


def level(name):
    half_w, half_h = 1.0, 2.0
    player = {
        "name": "AnimatedPlayer",
        "tag": "Player",
        "position": [(START_COLUMN + 0.5) * CELL, GROUND_TOP + half_h + 0.05, 0],
        "components": [
            _sprite("shepherd_0", (3, 4)),
            {"type": "SpriteAnimator", "frames": ["shepherd_%d" % i for i in range(4)], "frameRate": 8},
            {"type": "BoxCollider", "size": [2 * half_w, 2 * half_h]},
            {"type": "CharacterSettings"},
            {
                "type": "RaycastCharacterController",
                "backgroundLayer": BACKGROUND_LAYER,
                "feetColliders": [_probe(x, 0, "DOWN", half_h) for x in (-0.7, 0.0, 0.7)],
                "headColliders": [_probe(x, 0, "UP", half_h) for x in (-0.7, 0.7)],
                "sideColliders": [_probe(0, y, side, half_w) for side in ("LEFT", "RIGHT") for y in (-1.5, 0.0, 1.5)],
                "movement": {"walkSpeed": 5.0},
                "jump": {"jumpVelocity": 11.0},
            },
            {"type": "SimpleCharacterInput"},
        ],
    }
    sheep = {
        "name": "sheep",
        "tag": "Friend",
        "position": [34 * CELL, GROUND_TOP + 1.5, 0],
        "components": [
            _sprite("sheep", (4, 3)),
            _trigger((4, 3)),
            {"type": "CharacterSettings", "Text": TEXTS[-1][0], "helloAudioClip": "baa"},
            {"type": "FriendsCharacterController", "isGravity": False, "walkSpeed": 0},
        ],
    }
    friends = {
        "name": "Friends",
        "children": [
            _collectable("apple_1", 13 * CELL, "apple", point=10),
            _collectable("apple_2", 20 * CELL, "apple", point=10),
            _collectable("heart_1", 31 * CELL, "heart", healthScore=10),
            _collectable("apple_3", 45 * CELL, "apple", point=10),
            sheep,
        ],
    }
    exit_gate = {
        "name": "spr_Exit",
        "tag": "Friend",
        "position": [(WIDTH - 4) * CELL, GROUND_TOP + 2.5, 0],
        "components": [_sprite("gate", (4, 5)), _trigger((3, 5)), {"type": "CharacterSettings"}],
    }
    music = {
        "name": "spr_angel_first_music",
        "components": [{"type": "CharacterSettings", "newMusicClip": "music", "musicVolume": 0.6}],
    }
    clips = {
        "name": "AudioClips",
        "components": [
            {
                "type": "AudioClips",
                "clip_Ouch": "ouch",
                "clip_Select": "select",
                "clip_Nyam": "nyam",
                "clip_Bonus": "bonus",
                "clip_Jump": "jump",
                "clip_Water": "select",
            }
        ],
    }
    tile_map = {
        "name": "TileMap_" + name,
        "components": [
            {
                "type": "TileMap",
                "width": WIDTH,
                "height": HEIGHT,
                "partitionSize": TILE,
                "atlas": "tiles",
                "layers": [{"layer": BACKGROUND_LAYER, "tiles": _tiles()}],
            }
        ],
    }
    return {
        "name": name,
        "textures": {p.name: "pictures/%s.png" % p.name for p in BUNDLE_PICTURES},
        "sounds": {s: "sounds/%s.wav" % s for s in SOUNDS},
        "objects": [tile_map, friends, player, exit_gate, music, clips],
    }


def _tone(notes, volume=0.35):
    """16-bit mono WAV of (frequency Hz, seconds) notes with soft ends; 0 Hz is a rest."""
    frames = bytearray()
    for freq, seconds in notes:
        n = int(RATE * seconds)
        for i in range(n):
            env = min(1.0, i / (0.01 * RATE), (n - i) / (0.03 * RATE))
            v = math.sin(2 * math.pi * freq * i / RATE) * 0.7 + math.sin(4 * math.pi * freq * i / RATE) * 0.3
            frames += struct.pack("<h", int(32767 * volume * env * v) if freq else 0)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return out.getvalue()


SOUNDS = {
    "jump": [(523, 0.06), (784, 0.08)],
    "select": [(660, 0.05), (880, 0.07)],
    "bonus": [(784, 0.06), (988, 0.06), (1175, 0.1)],
    "nyam": [(392, 0.06), (523, 0.1)],
    "ouch": [(330, 0.08), (247, 0.14)],
    "baa": [(440, 0.12), (415, 0.2)],
    # A calm tune in G major, two bars, looped by the game.
    "music": [(f, 0.3) for f in (392, 494, 587, 494, 523, 659, 587, 0, 440, 523, 659, 523, 494, 587, 392, 0)],
}


def texts():
    rows = ["language_short_id\tru\ten"]
    for key, english in TEXTS:
        rows.append("%s\t%s\t%s" % (key, TEXTS_RU.get(key, key), english))
    return ("\r\n".join(rows) + "\r\n").encode("utf-8")


def bundle(name):
    """The bundle's bytes."""
    entries = {
        "manifest.json": json.dumps({"format": 1, "assets": ["level.json", "texts.tsv"]}).encode("utf-8"),
        "level.json": json.dumps(level(name), ensure_ascii=False, sort_keys=True).encode("utf-8"),
        "texts.tsv": texts(),
    }
    for picture in BUNDLE_PICTURES:
        entries["pictures/%s.png" % picture.name] = png.encode(picture.render())
    for sound, notes in SOUNDS.items():
        entries["sounds/%s.wav" % sound] = _tone(notes, 0.18 if sound == "music" else 0.35)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for path in sorted(entries):
            info = zipfile.ZipInfo(path, date_time=(2025, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, entries[path])
    return out.getvalue()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    Path(sys.argv[2]).write_bytes(bundle(sys.argv[1]))
