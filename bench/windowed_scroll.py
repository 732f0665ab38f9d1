#!/usr/bin/env python3
"""Frame times of a long catalogue's home screen scrolled with the mouse wheel in a window.

Serves a copy of the built content whose English catalogue holds LESSONS lessons (the sample
lessons, then copies of them under new numbers, each with its own icon file, in sections of 50)
from the development server on a loopback port, and answers the first-run questions once with an
automatic-test run of the first sample lesson (as bench/idle_cpu.py does). A first windowed run
scrolls the whole catalogue so that every icon is downloaded; each measured run then starts the
app on a copy of that data folder in a 1280x720 window on a private Xvfb screen with --frame-log,
waits until the home has settled, puts the pointer over the grid and turns the wheel NOTCHES
notches down and as many back up, RATE notches a second, through the X server's test extension,
as a child's mouse would; then it stops the app and reads its frame log.

The home shares the frame log's section "other screens" with the start-up; that section's figures
after its first second hold the icons' first pictures and the scroll, whose frames are most of
them. Printed per run: the section's drawn frames, median and 95th percentile, and the 95th
percentile and worst after the first second.

With several build folders, their runs interleave (A B A B ...), so that the machine's load falls
on each alike; the machine's load average is printed with each run.

Usage: windowed_scroll.py [BUILD_DIR ...] [--lessons N] [--notches N] [--rate N] [--runs N]
  BUILD_DIR  a folder holding pelluvia and pelluvia-devserver (default build)
  --lessons  the catalogue's length (default 2000)
  --notches  wheel notches each way (default 600)
  --rate     notches a second (default 20)
  --runs     measured runs of each build folder (default 3)
"""

import ctypes
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import idle_cpu
from run_autotest import free_port

SETTLE_SECONDS = 8.0
# Where the pointer stands while the wheel turns: the middle of the grid in the 1280x720 window.
POINTER = (640, 420)
LANGUAGE = "en-us"
SECTION_SIZE = 50
# The X buttons of the wheel turned towards and away from the user.
WHEEL_DOWN, WHEEL_UP = 5, 4


def long_catalogue(content, count):
    """Rewrites the English catalogue of the server tree under `content` to hold `count` lessons:
    its published lessons as they are, then copies of them numbered from 10001, each with a copy
    of its icon file at every resolution, in sections of SECTION_SIZE."""
    server = os.path.join(content, "server")
    path = os.path.join(server, "api", "v6", "lessons", LANGUAGE, "level1.json")
    with open(path) as text:
        catalogue = json.load(text)
    shown = [l for l in catalogue["lessons"] if l.get("published") and "system" not in (l.get("tags") or [])]
    lessons = list(catalogue["lessons"])
    icons = os.path.join(server, "lessons", "icons", "level1", "raster")
    ids = [l["number"] for l in shown]
    number = 10001
    while len(ids) < count:
        source = shown[(number - 10001) % len(shown)]
        copy = json.loads(json.dumps(source))
        copy["number"] = number
        copy["title"] = "%s %d" % (source["title"], number)
        copy["icon"]["raster"] = "%d.png" % number
        for resolution in os.listdir(icons):
            original = os.path.join(icons, resolution, source["icon"]["raster"])
            if os.path.exists(original):
                os.link(original, os.path.join(icons, resolution, copy["icon"]["raster"]))
        lessons.append(copy)
        ids.append(number)
        number += 1
    catalogue["lessons"] = lessons
    template = catalogue["tags"][0]
    catalogue["tags"] = [dict(template, name="section%d" % (i // SECTION_SIZE), title="Section %d" % (i // SECTION_SIZE),
                              title_key="", subtitle_key="", lesson_ids=ids[i:i + SECTION_SIZE])
                         for i in range(0, len(ids), SECTION_SIZE)]
    with open(path, "w") as text:
        json.dump(catalogue, text)
    with zipfile.ZipFile(path + ".zip", "w", zipfile.ZIP_DEFLATED) as archive:
        archive.write(path, os.path.basename(path))


def turn_wheel(display, button, notches, rate):
    """`notches` clicks of the wheel `button` at `rate` a second, with the pointer at POINTER."""
    x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    connection = ctypes.c_void_p(x11.XOpenDisplay(display.encode()))
    if not connection:
        return False
    xtst.XTestFakeMotionEvent(connection, -1, POINTER[0], POINTER[1], 0)
    x11.XFlush(connection)
    began = time.monotonic()
    for notch in range(notches):
        time.sleep(max(0.0, began + notch / rate - time.monotonic()))
        for pressed in (1, 0):
            xtst.XTestFakeButtonEvent(connection, button, pressed, 0)
        x11.XFlush(connection)
    x11.XCloseDisplay(connection)
    return True


def frame_figures(log):
    """The frame log's "other screens" figures: (frames, median, p95, worst after the first
    second, p95 after the first second) in ms, or None."""
    try:
        with open(log) as text:
            for line in text:
                match = re.match(r"frames other screens: (\d+) drawn, median ([0-9.]+) ms, p95 ([0-9.]+) ms, "
                                 r"worst [0-9.]+ ms, worst after its first second ([0-9.]+) ms, "
                                 r"p95 after its first second ([0-9.]+) ms", line)
                if match:
                    return int(match.group(1)), float(match.group(2)), float(match.group(3)), \
                        float(match.group(4)), float(match.group(5))
    except OSError:
        pass
    return None


def scroll_run(app, port, data, env, log, notches, rate):
    """One run of `app` on the data folder `data`: settle, wheel down and up, stop."""
    if os.path.exists(log):
        os.remove(log)
    process = subprocess.Popen([app, "--window", "1280x720", "--server", "http://127.0.0.1:%d" % port,
                                "--data-dir", data, "--frame-log", log],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(SETTLE_SECONDS)
        if process.poll() is not None:
            return False
        turn_wheel(env["DISPLAY"], WHEEL_DOWN, notches, rate)
        turn_wheel(env["DISPLAY"], WHEEL_UP, notches, rate)
        time.sleep(2.0)
        return process.poll() is None
    finally:
        idle_cpu.stop(process)


def option(args, name, default):
    if name not in args:
        return default
    value = int(args[args.index(name) + 1])
    del args[args.index(name):args.index(name) + 2]
    return value


def main():
    args = sys.argv[1:]
    lessons = option(args, "--lessons", 2000)
    notches = option(args, "--notches", 600)
    rate = option(args, "--rate", 20)
    runs = option(args, "--runs", 3)
    builds = args or ["build"]
    work = tempfile.mkdtemp(prefix="pelluvia-scroll-")
    content = os.path.join(work, "content")
    shutil.copytree(idle_cpu.CONTENT, content)
    long_catalogue(content, lessons)
    devserver = os.path.join(builds[0], "pelluvia-devserver")
    port = free_port()
    server = subprocess.Popen([devserver, "--port", str(port), "--content", content, "--db",
                               os.path.join(work, "db.sqlite")], stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    x, display = idle_cpu.xvfb()
    env = dict(os.environ, DISPLAY=display, HOME=work)
    try:
        data = os.path.join(work, "data")
        app = os.path.join(builds[0], "pelluvia")
        subprocess.call([app, "--autotest", "--headless", "--window", "640x360", "--server",
                         "http://127.0.0.1:%d" % port, "--data-dir", data, "--autotest-output",
                         os.path.join(work, "setup"), "--languages", "en", "--lessons", idle_cpu.SAMPLE_LESSON],
                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not idle_cpu.setup_played(os.path.join(work, "setup", "report.txt")):
            print("windowed_scroll: the set-up run failed")
            return 1
        log = os.path.join(work, "frames.txt")
        # Every icon's picture downloaded once, as on a child's second visit.
        scroll_run(app, port, data, env, log, notches, rate)
        print("%-28s %-5s %-8s %-8s %-8s %-14s %-14s %s" % ("build", "run", "frames", "median", "p95",
                                                             "p95 after 1 s", "worst after 1 s", "load"))
        for run in range(runs):
            for build in builds:
                folder = os.path.join(work, "case")
                shutil.rmtree(folder, ignore_errors=True)
                shutil.copytree(data, folder)
                load = os.getloadavg()[0]
                ran = scroll_run(os.path.join(build, "pelluvia"), port, folder, env, log, notches, rate)
                figures = frame_figures(log) if ran else None
                if figures is None:
                    print("%-28s %-5d did not run" % (build, run + 1))
                    continue
                frames, median, p95, worst_late, p95_late = figures
                print("%-28s %-5d %-8d %-8.1f %-8.1f %-14.1f %-14.1f %.1f" % (build, run + 1, frames, median, p95,
                                                                             p95_late, worst_late, load))
                sys.stdout.flush()
        return 0
    finally:
        x.terminate()
        server.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
