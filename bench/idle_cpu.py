#!/usr/bin/env python3
"""How much of a core the app uses while a screen waits for the child, measured from outside.

Each case starts the app in a window on a private Xvfb screen (1280x720) from a data folder in
which the first-run questions were already answered (made once by an automatic-test run of the
first sample lesson against the local content server), waits until the screen has settled
(SETTLE_SECONDS after the case's screen is shown), then reads the process's user and system
CPU time from /proc over MEASURE_SECONDS. The cases: the home screen, a lesson's information
screen (opened as a lesson link), the same screen for generated lessons of 10, 100 and 400 tasks
(the sample lesson's tasks repeated, written over its documents in a copy of the content served
to that case, which the window's picture resolution makes the app fetch again), a task
screen waiting for a tap (a task link), and a new child's home and information screen (the same
data folder without results, so the pointing hand suggests the lesson and its forward button);
for the links the script taps the dialog's "Open" through the X server's test extension, as a
child would.
gcompris-qt's menu is measured the same way in the same run, for comparison, on its second start
(its first shows a welcome text). It installs what is missing (Xvfb, ImageMagick's `import`, which
reads the screen, and gcompris-qt) through scripts/install-deps.sh.

Each case also gives the process's peak resident set (VmHWM), the frames drawn while measured and
the median drawn frame of its screen (from the app's --frame-log; the screens before the lesson
share the section "other screens" with the information screen), and, at the end of the
measurement, what is resident by mapping (the anonymous memory, the heap, each library).

Usage: idle_cpu.py [BUILD_DIR (default build)] [--shots DIR] [--only TEXT]
  --only TEXT  measures only the cases whose printed name holds TEXT ("pelluvia": the app's
               alone), installing gcompris-qt only when its case is among them
"""

import copy
import ctypes
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

# The loopback helpers of the automatic test's runner.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "devtools"))
from run_autotest import free_port  # noqa: E402

SETTLE_SECONDS = 8.0
MEASURE_SECONDS = 10.0
GCOMPRIS = "/usr/games/gcompris-qt"
# The built content the development server serves by default.
CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content-build")
SAMPLE_LESSON = "101"
LINK = "https://web.pelluvia.org/#/en-us/level1/" + SAMPLE_LESSON
# Each case: its name, its extra options, whether a link dialog is answered before it shows, the
# number of tasks of a generated lesson (None: the sample lesson as it is), and whether the child
# is new (no results).
CASES = [
    ("home screen", [], False, None, False),
    ("lesson info", ["--link", LINK], True, None, False),
    ("lesson info, 10 tasks", ["--link", LINK], True, 10, False),
    ("lesson info, 100 tasks", ["--link", LINK], True, 100, False),
    ("lesson info, 400 tasks", ["--link", LINK], True, 400, False),
    ("task waiting for a tap", ["--link", LINK + "/2"], True, None, False),
    ("new child's home", [], False, None, True),
    ("new child's lesson info", ["--link", LINK], True, None, True),
]
# Where the link dialog's "Open" button stands in the 1280x720 window, and how long the app may
# take to show the dialog.
OPEN_BUTTON = (759, 540)
DIALOG_SECONDS = 30.0


def cpu_seconds(pid):
    """User and system CPU seconds of the process and its reaped children."""
    with open("/proc/%d/stat" % pid) as text:
        fields = text.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return sum(int(fields[i]) for i in (11, 12, 13, 14)) / ticks


def peak_rss_mb(pid):
    """The process's peak resident set (VmHWM) in MB."""
    with open("/proc/%d/status" % pid) as text:
        for line in text:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def rss_by_mapping(pid):
    """Resident MB now per mapping: the file's name, [heap], or [anon] for the anonymous ones."""
    totals, name = {}, None
    with open("/proc/%d/smaps" % pid) as text:
        for line in text:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5 and not fields[0].endswith(":"):
                name = os.path.basename(fields[5]) if len(fields) > 5 else "[anon]"
            elif fields[0] == "Rss:":
                totals[name] = totals.get(name, 0.0) + int(fields[1]) / 1024.0
    return totals


def generate_lesson(tree, count):
    """Rewrites the sample lesson's documents (and their ZIP variants) under the server tree or data
    folder `tree` with `count` tasks: its own tasks over and over, numbered 1 to count."""
    for language in os.listdir(os.path.join(tree, "lessons", "json")):
        path = os.path.join(tree, "lessons", "json", language, "lesson-%s.json" % SAMPLE_LESSON)
        if not os.path.exists(path):
            continue
        with open(path) as text:
            lesson = json.load(text)
        tasks = lesson["tasks"]
        lesson["tasks"] = [dict(copy.deepcopy(tasks[i % len(tasks)]), id=i + 1) for i in range(count)]
        with open(path, "w") as text:
            json.dump(lesson, text)
        if os.path.exists(path + ".zip"):
            with zipfile.ZipFile(path + ".zip", "w", zipfile.ZIP_DEFLATED) as archive:
                archive.write(path, os.path.basename(path))


def frame_median(log):
    """(drawn frames, median ms) of the frame log's "other screens" section, or None."""
    try:
        with open(log) as text:
            for line in text:
                match = re.match(r"frames other screens: (\d+) drawn, median ([0-9.]+) ms", line)
                if match:
                    return int(match.group(1)), float(match.group(2))
    except OSError:
        pass
    return None


def setup_played(report):
    """Whether the set-up run played its lesson: its exit status also counts what the screen
    checks saw, which does not matter for the data folder it leaves."""
    try:
        with open(report) as text:
            return any(line.startswith("autotest ") and " 0 failed," in line for line in text)
    except OSError:
        return False


def xvfb():
    display = ":%d" % (100 + os.getpid() % 800)
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return server, display


def pixel(display, x, y):
    """The (r, g, b) of the screen's pixel at x, y, or None."""
    text = subprocess.run(["import", "-display", display, "-window", "root", "-crop", "1x1+%d+%d" % (x, y),
                           "txt:-"], capture_output=True, text=True).stdout
    for line in text.splitlines():
        if line.startswith("0,0:"):
            return tuple(int(part) for part in line.split("(")[1].split(")")[0].split(",")[:3])
    return None


def click(display, x, y):
    """A left click at x, y through the X server's test extension, as a child's mouse would."""
    x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    connection = ctypes.c_void_p(x11.XOpenDisplay(display.encode()))
    if not connection:
        return False
    xtst.XTestFakeMotionEvent(connection, -1, x, y, 0)
    x11.XFlush(connection)
    time.sleep(0.1)
    for pressed in (1, 0):
        xtst.XTestFakeButtonEvent(connection, 1, pressed, 0)
        x11.XFlush(connection)
        time.sleep(0.1)
    x11.XCloseDisplay(connection)
    return True


def answer_link_dialog(display, process):
    """Waits for the link dialog's teal "Open" button and taps it; False when it never shows."""
    deadline = time.monotonic() + DIALOG_SECONDS
    while time.monotonic() < deadline and process.poll() is None:
        colour = pixel(display, *OPEN_BUTTON)
        if colour and colour[1] > colour[0] + 60 and colour[2] > colour[0] + 60:
            time.sleep(1.0)  # the dialog's opening animation ends before the tap
            return click(display, *OPEN_BUTTON)
        time.sleep(0.25)
    return False


def measure(command, env, shot=None, dialog=False, frame_log=None):
    """(% of one core, peak RSS MB, resident MB per mapping at the end, (drawn frames, median ms)
    of `frame_log` or None), or None."""
    if frame_log:
        command = command + ["--frame-log", frame_log]
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    result = None
    try:
        if dialog and not answer_link_dialog(env["DISPLAY"], process):
            return None
        time.sleep(SETTLE_SECONDS)
        if process.poll() is not None:
            return None
        start = cpu_seconds(process.pid)
        began = time.monotonic()
        time.sleep(MEASURE_SECONDS)
        used = cpu_seconds(process.pid) - start
        wall = time.monotonic() - began
        if shot:
            subprocess.call(["import", "-display", env["DISPLAY"], "-window", "root", shot],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        result = used / wall * 100.0, peak_rss_mb(process.pid), rss_by_mapping(process.pid)
    finally:
        stop(process)
    return result and result + (frame_median(frame_log) if frame_log else None,)


def stop(process, after=0.0):
    """Asks the process to stop after `after` seconds, and kills it when it has not in 10 s."""
    time.sleep(after)
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    args = sys.argv[1:]
    shots = None
    if "--shots" in args:
        shots = args[args.index("--shots") + 1]
        del args[args.index("--shots"):args.index("--shots") + 2]
        os.makedirs(shots, exist_ok=True)
    only = ""
    if "--only" in args:
        only = args[args.index("--only") + 1]
        del args[args.index("--only"):args.index("--only") + 2]
    cases = [case for case in CASES if only in "pelluvia " + case[0]]
    compare = only in "gcompris-qt menu"
    build = args[0] if args else "build"
    subprocess.run(["sh", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "install-deps.sh")],
                   env=dict(os.environ, PEL_PACKAGES="xvfb xauth imagemagick" + (" gcompris-qt" if compare else "")),
                   check=True)
    app, devserver = os.path.join(build, "pelluvia"), os.path.join(build, "pelluvia-devserver")
    work = tempfile.mkdtemp(prefix="pelluvia-idle-")
    port = free_port()
    server = subprocess.Popen([devserver, "--port", str(port), "--db", os.path.join(work, "db.sqlite")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    x, display = xvfb()
    env = dict(os.environ, DISPLAY=display, HOME=work)
    try:
        data = os.path.join(work, "data")
        setup = [app, "--autotest", "--headless", "--window", "640x360", "--server", "http://127.0.0.1:%d" % port,
                 "--data-dir", data, "--autotest-output", os.path.join(work, "setup"),
                 "--languages", "en", "--lessons", SAMPLE_LESSON]
        subprocess.call(setup, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not setup_played(os.path.join(work, "setup", "report.txt")):
            print("idle_cpu: the set-up run failed")
            return 1
        rows = []
        for name, extra, dialog, tasks, new_child in cases:
            folder = os.path.join(work, "case")
            shutil.rmtree(folder, ignore_errors=True)
            shutil.copytree(data, folder)
            served, case_server = port, None
            if tasks:
                content = os.path.join(work, "content")
                shutil.rmtree(content, ignore_errors=True)
                shutil.copytree(CONTENT, content)
                generate_lesson(os.path.join(content, "server"), tasks)
                generate_lesson(folder, tasks)
                served = free_port()
                case_server = subprocess.Popen([devserver, "--port", str(served), "--content", content, "--db",
                                                os.path.join(work, "case.sqlite")],
                                               stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
            if new_child:
                for result in glob.glob(os.path.join(folder, "results", "*", "*", "lesson-*.json")):
                    os.remove(result)
            command = [app, "--window", "1280x720", "--server", "http://127.0.0.1:%d" % served,
                       "--data-dir", folder] + extra
            shot = os.path.join(shots, re.sub(r"[^a-z0-9]+", "-", name) + ".png") if shots else None
            log = os.path.join(work, "frames.txt")
            if os.path.exists(log):
                os.remove(log)
            rows.append(("pelluvia " + name, measure(command, env, shot, dialog, log)))
            if case_server:
                stop(case_server)
        if compare and os.path.exists(GCOMPRIS):
            # Its first start shows a welcome text over the menu: the measured start is its second.
            stop(subprocess.Popen([GCOMPRIS], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL),
                 SETTLE_SECONDS)
            rows.append(("gcompris-qt menu", measure([GCOMPRIS], env, os.path.join(shots, "gcompris-qt.png") if shots else None)))
        print("%-36s %-28s %-12s %s" % ("case", "%% of one core over %.0f s" % MEASURE_SECONDS, "peak RSS MB",
                                        "frames drawn, median ms"))
        for name, result in rows:
            if result is None:
                print("%-36s did not run" % name)
            else:
                frames = "%d, %.1f" % result[3] if result[3] else "-"
                print("%-36s %-28.1f %-12.0f %s" % (name, result[0], result[1], frames))
        for name, result in rows:
            if result is None:
                continue
            print("\nresident MB of %s at the end, by mapping (1 MB or more):" % name)
            for mapping, mb in sorted(result[2].items(), key=lambda item: -item[1]):
                if mb >= 1.0:
                    print("  %-40s %6.1f" % (mapping, mb))
        return 0
    finally:
        x.terminate()
        server.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
