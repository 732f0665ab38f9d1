#!/usr/bin/env python3
"""The automatic test over the sample catalogue, as CI runs it.

Serves the built sample content with pelluvia-devserver on a free loopback port, runs
`pelluvia --autotest` headless on a fresh data folder under a private X server (for the
failure screenshots) and passes the app's exit status on: 0 when every task of a type that
has a screen passed. The chat is on (`--chat`), on the development server's store, so the
chat tasks play in the lesson's chat room. The app prints its report (one line per task, the
types still without a screen, the totals) and writes it with the screenshots to the output
folder.

With --share K/N (before the app's options) the run plays only the K-th of N parts of the
catalogue of the one language named by --languages, so that N runs side by side play it all.
The parts follow the catalogue's order, hold a group with its members, and are balanced by the
lessons' task counts (long tasks count for more).

usage: run_autotest.py APP DEVSERVER OUTPUT_DIR [--share K/N] [pelluvia options...]
"""
import glob
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(port, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.1)
    return False


CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content-build", "server")


def catalogue_lessons(language):
    """The published lessons of the language's catalogue, system lessons aside, as (numbers, task
    count) units in the catalogue's order; a group and its members form one unit."""
    units, members = [], set()
    for path in sorted(glob.glob(os.path.join(CONTENT, "api", "v6", "lessons", language + "-*", "level*.json"))):
        with open(path, encoding="utf-8") as text:
            # System lessons hold the app's own scenes: no child opens them from home.
            lessons = [l for l in json.load(text)["lessons"]
                       if l.get("published") and "system" not in (l.get("tags") or [])]
        for lesson in lessons:
            members.update(lesson.get("grouped_lessons") or [])
        for lesson in lessons:
            number = lesson["number"]
            if number in members:
                continue
            numbers = [number] + list(lesson.get("grouped_lessons") or [])
            units.append((numbers, sum(task_count(language, n) for n in numbers)))
    return units


# Tasks that play for a while (stories, games, pages) count for three; a film plays to its end,
# as long as a lesson of a dozen other tasks, and counts for sixteen.
LONG_TYPES = {"animated_story", "mini_game", "map", "animation", "audio", "colorize_phrase", "draw_image",
              "slideshow"}
VIDEO_WEIGHT = 16


def weight(task_type):
    if task_type == "video":
        return VIDEO_WEIGHT
    return 3 if task_type in LONG_TYPES else 1


def task_count(language, number):
    pattern = os.path.join(CONTENT, "lessons", "json", language + "-*", "lesson-%d.json" % number)
    for path in glob.glob(pattern):
        with open(path, encoding="utf-8") as text:
            tasks = json.load(text).get("tasks", [])
        return max(1, sum(weight(task.get("type")) for task in tasks))
    return 1


def share_of(units, part, parts):
    """The lesson numbers of part `part` (1-based) of `parts`, cut where the running task count
    passes each part's even share."""
    total = sum(weight for _, weight in units)
    chosen, running = [], 0
    for numbers, weight in units:
        middle = running + weight / 2.0
        running += weight
        if (part - 1) * total / parts <= middle < part * total / parts:
            chosen += numbers
    return chosen


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    app, devserver, output = sys.argv[1], sys.argv[2], sys.argv[3]
    extra = sys.argv[4:]
    if len(extra) >= 2 and extra[0] == "--share":
        part, parts = (int(x) for x in extra[1].split("/"))
        extra = extra[2:]
        language = extra[extra.index("--languages") + 1]
        lessons = share_of(catalogue_lessons(language), part, parts)
        if not lessons:
            print("run_autotest: part %d of %d of the %s catalogue is empty" % (part, parts, language))
            return 1
        extra += ["--lessons", ",".join(str(n) for n in lessons)]
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    work = tempfile.mkdtemp(prefix="pelluvia-autotest-")
    port = free_port()
    server = subprocess.Popen([devserver, "--port", str(port), "--db", os.path.join(work, "backend.sqlite")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        if not wait_for(port, 10):
            print("run_autotest: the content server did not start on port %d" % port, file=sys.stderr)
            return 1
        command = [app, "--autotest", "--chat", "--headless", "--window", "640x360",
                   "--server", "http://127.0.0.1:%d" % port,
                   "--data-dir", os.path.join(work, "data"), "--autotest-output", output] + extra
        if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
            command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + command
        with open(os.path.join(output, "app.log"), "w") as log:
            status = subprocess.call(command, stdout=log, stderr=subprocess.STDOUT)
        report = os.path.join(output, "report.txt")
        if os.path.exists(report):
            with open(report) as text:
                sys.stdout.write(text.read())
        else:
            print("run_autotest: no report; the app's log is " + os.path.join(output, "app.log"))
        return status
    finally:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
