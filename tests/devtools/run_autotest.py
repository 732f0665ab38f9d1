#!/usr/bin/env python3
"""The automatic test over the sample catalogue, as CI runs it.

Serves the built sample content with pelluvia-devserver on a free loopback port, runs
`pelluvia --autotest` headless (or --shown) on a fresh data folder under a private X server (for the
failure screenshots; an Xvfb of its own unless DISPLAY names one) and passes the app's exit
status on: 0 when every task of a type that has a screen passed. The chat is on (`--chat`), on the development server's store, so the
chat tasks play in the lesson's chat room. The app prints its report (one line per task, the
types still without a screen, the totals) and writes it with the screenshots to the output
folder.

The run's own options come before the app's:
  --size WxH        the window (default 1280x720)
  --content DIR     the content folder to serve (the one holding its server tree "server", as the
                    development server's own --content takes it) and to take the lessons of --share
                    from (default: content-build)
  --share K/N       play only the K-th of N parts of the catalogue of the one language named by
                    --languages, so that N runs side by side play it all. The parts follow the
                    catalogue's order, hold a group with its members, and are balanced by the
                    lessons' task counts (long tasks count for more).
  --shown           play in a window shown on the X server rather than headless, so that the
                    report's frame times hold showing each frame, as a child's window does
  --baseline FILE   the known failures (see below): the run fails only on a failure the file does
                    not list, and prints per kind how many were known, new and fixed. A failure of
                    a task (or screen) and kind the file lists for other objects only counts as
                    "varied", not new: what a check sees of a failing screen differs a little with
                    the moment the hand taps. A run that fails is played once more on a fresh
                    data folder and fails only when it fails again.

The app writes its failures to OUTPUT_DIR/failures.tsv, one a line. A failure's key is its
language, window size, lesson, task (its id, or the screen: home, info, result, wizard), kind
(a screen check's kind, or play, no-screen, not-played) and object, tab-separated; the baseline
holds one key a line ("#" starts a comment) and a fixed one may simply be deleted.
  run_autotest.py --make-baseline FILE OUTPUT_DIR... writes the keys of those runs' failures.
  run_autotest.py --summary OUTPUT_DIR... lists those runs' failures per task or screen type,
                    with the counts per kind.

usage: run_autotest.py APP DEVSERVER OUTPUT_DIR [run options] [pelluvia options...]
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


def catalogue_lessons(language, content=CONTENT):
    """The published lessons of the language's catalogue, system lessons aside, as (numbers, task
    count) units in the catalogue's order; a group and its members form one unit."""
    units, members, listed = [], set(), set()
    for path in sorted(glob.glob(os.path.join(content, "api", "v6", "lessons", language + "-*", "level*.json"))):
        with open(path, encoding="utf-8") as text:
            # System lessons hold the app's own scenes: no child opens them from home.
            lessons = [l for l in json.load(text)["lessons"]
                       if l.get("published") and "system" not in (l.get("tags") or [])]
        for lesson in lessons:
            members.update(lesson.get("grouped_lessons") or [])
        for lesson in lessons:
            number = lesson["number"]
            # A lesson offered at several levels is played once.
            if number in members or number in listed:
                continue
            listed.add(number)
            numbers = [number] + list(lesson.get("grouped_lessons") or [])
            units.append((numbers, sum(task_count(language, n, content) for n in numbers)))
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


def task_count(language, number, content=CONTENT):
    # A lesson document is lessons/json/en-us/lesson-101.json or lessons/json/en/600.json.
    patterns = [os.path.join(content, "lessons", "json", language + "-*", "lesson-%d.json" % number),
                os.path.join(content, "lessons", "json", language, "%d.json" % number)]
    for path in [found for pattern in patterns for found in glob.glob(pattern)]:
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


def failure_keys(output, size):
    """The keys of the failures a run wrote, with what was seen of each."""
    keys = {}
    path = os.path.join(output, "failures.tsv")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as table:
        for line in table:
            cells = line.rstrip("\n").split("\t")
            if len(cells) < 7:
                continue
            language, lesson, task, _type, kind, obj, seen = cells[:7]
            keys.setdefault("\t".join([language, size, lesson, task, kind, obj]), seen)
    return keys


def read_baseline(path):
    keys = set()
    if os.path.exists(path):
        with open(path, encoding="utf-8") as text:
            for line in text:
                line = line.rstrip("\n")
                if line and not line.startswith("#"):
                    keys.add(line)
    return keys


# The checks of what a screen shows, whose new failures are reported without failing the run.
SEEN_KINDS = {"legibility", "size", "overlap", "off-screen", "layout"}
# A picture the lesson names but the task does not draw: reported without failing the run until
# the screens it found are mended, then moved to the failing kinds. A blank screen fails the run.
REPORTED_UNTIL_MENDED = {"picture"}


def ratchet(found, baseline, language, size, lessons):
    """Compares a run's failures with the baseline's keys of the same language, size and (when
    the run played a part) lessons. A failure is known when its key is listed; one of a task and
    kind that the baseline lists for other objects only is "varied" (what a check sees of a
    failing screen differs a little with the moment the hand taps) and does not fail the run.
    Prints the counts per kind and each new failure. True when no new failure is of a kind that
    fails the run: a task that did not play, a screen missing, a missing piece or a screen
    showing through. What the legibility, size, overlap, on-screen and layout checks see still
    varies with the moment they look (a star filling, a popup sliding), so their new failures
    are reported, not failed on, until the screens pass them; so is a picture not drawn, until
    the screens it found are mended. A blank screen fails the run."""
    def ours(key):
        cells = key.split("\t")
        if len(cells) < 6 or cells[1] != size or (language and cells[0] != language):
            return False
        return not lessons or cells[2] in lessons or cells[2] == "0"
    known, varied, new = sort_failures(found, baseline)
    fixed = sorted(key for key in baseline if ours(key) and key not in found)
    kinds = sorted({key.split("\t")[4] for key in list(found) + fixed})
    for kind in kinds:
        count = lambda keys: sum(1 for key in keys if key.split("\t")[4] == kind)
        print("run_autotest: %-12s known %4d  varied %4d  new %4d  fixed %4d"
              % (kind, count(known), count(varied), count(new), count(fixed)))
    for key in new:
        print("run_autotest: NEW %s  (seen: %s)" % (key.replace("\t", " | "), found[key]))
    if fixed:
        print("run_autotest: %d known failures were not seen; once mended, their lines may be deleted" % len(fixed))
    return not failing(found, baseline)


def sort_failures(found, baseline):
    """The run's failures as (known, varied, new): listed in the baseline, of a task and kind it
    lists for other objects, and the rest (sorted)."""
    def task_kind(key):
        return tuple(key.split("\t")[:5])
    known_task_kinds = {task_kind(key) for key in baseline}
    known = {key for key in found if key in baseline}
    varied = {key for key in found if key not in baseline and task_kind(key) in known_task_kinds}
    new = sorted(key for key in found if key not in baseline and key not in varied)
    return known, varied, new


def failing(found, baseline):
    """The new failures of a kind that fails the run."""
    return [key for key in sort_failures(found, baseline)[2]
            if key.split("\t")[4] not in SEEN_KINDS | REPORTED_UNTIL_MENDED]


def make_baseline(path, outputs):
    keys = set()
    for output in outputs:
        size = open(os.path.join(output, "size.txt")).read().strip()
        found = failure_keys(output, size)
        if found is None:
            print("run_autotest: %s has no failures.tsv" % output, file=sys.stderr)
            return 1
        keys.update(found)
    with open(path, "w", encoding="utf-8") as out:
        out.write("# The automatic test's known failures, one key a line: language, window size, lesson,\n"
                  "# task, kind, object (tab-separated). CI fails on any failure not listed here; delete the\n"
                  "# line of a failure once it is mended. Written by run_autotest.py --make-baseline.\n")
        for key in sorted(keys):
            out.write(key + "\n")
    print("run_autotest: %d known failures written to %s" % (len(keys), path))
    return 0


def summary(outputs):
    """The failures of the runs in `outputs` per task or screen type: counts per kind, then one
    line per failure (size, language, lesson, task, kind, what was seen)."""
    by_type = {}
    totals = {}
    seen_keys = set()
    for output in outputs:
        size = open(os.path.join(output, "size.txt")).read().strip()
        with open(os.path.join(output, "failures.tsv"), encoding="utf-8") as table:
            for line in table:
                cells = line.rstrip("\n").split("\t")
                if len(cells) < 7:
                    continue
                language, lesson, task, task_type, kind, obj, seen = cells[:7]
                # A shared failure is listed once however many screens showed it.
                if (language, size, lesson, task, kind, obj) in seen_keys:
                    continue
                seen_keys.add((language, size, lesson, task, kind, obj))
                # A shared failure is named by its object, as no one screen holds it.
                where = obj if task == "shared" else "lesson %s task %s" % (lesson, task)
                by_type.setdefault(task_type, []).append((kind, size, language, int(lesson), where, seen))
                totals.setdefault(kind, {}).setdefault(size, 0)
                totals[kind][size] += 1
    sizes = sorted({size for counts in totals.values() for size in counts})
    print("Check failures per kind: " + "; ".join(
        "%s %s" % (kind, ", ".join("%s %d" % (size, totals[kind].get(size, 0)) for size in sizes))
        for kind in sorted(totals)))
    for task_type in sorted(by_type, key=lambda t: (-len(by_type[t]), t)):
        rows = by_type[task_type]
        kinds = {}
        for row in rows:
            kinds[row[0]] = kinds.get(row[0], 0) + 1
        print()
        print("== %s: %d (%s)" % (task_type, len(rows), ", ".join("%s %d" % kv for kv in sorted(kinds.items()))))
        for kind, size, language, lesson, where, seen in sorted(rows, key=lambda r: (r[0], r[3], r[4], r[1], r[2])):
            print("  %-10s %-8s %s %s: %s" % (kind, size, language, where, seen))
    return 0


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--make-baseline":
        return make_baseline(sys.argv[2], sys.argv[3:])
    if len(sys.argv) >= 3 and sys.argv[1] == "--summary":
        return summary(sys.argv[2:])
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    app, devserver, output = sys.argv[1], sys.argv[2], sys.argv[3]
    extra = sys.argv[4:]
    size, content, share, baseline, shown = "1280x720", None, None, None, False
    while extra and (extra[0] == "--shown" or (len(extra) >= 2 and extra[0] in ("--size", "--content", "--share", "--baseline"))):
        if extra[0] == "--shown":
            shown, extra = True, extra[1:]
            continue
        option, value, extra = extra[0], extra[1], extra[2:]
        if option == "--size":
            size = value
        elif option == "--content":
            content = os.path.abspath(value)
        elif option == "--share":
            share = value
        else:
            baseline = value
    language = extra[extra.index("--languages") + 1] if "--languages" in extra else ""
    lessons = []
    if share:
        part, parts = (int(x) for x in share.split("/"))
        tree = os.path.join(content, "server") if content else CONTENT
        lessons = share_of(catalogue_lessons(language, tree), part, parts)
        if not lessons:
            print("run_autotest: part %d of %d of the %s catalogue is empty" % (part, parts, language))
            return 1
        extra += ["--lessons", ",".join(str(n) for n in lessons)]
    elif "--lessons" in extra:
        lessons = extra[extra.index("--lessons") + 1].split(",")
    if not shown:
        extra = ["--headless"] + extra
    status, found = play(app, devserver, output, size, content, extra)
    if baseline is None:
        return status
    if found is None:
        return status or 1
    known = read_baseline(baseline)
    played = [str(n) for n in lessons]
    if ratchet(found, known, language, size, played):
        return 0
    # A run that failed is played once more, on a fresh data folder: on a heavily loaded machine
    # a hand may wait past a task's time limit. It fails only when it fails again; the first
    # run's new failures stay printed above, so a fault that comes and goes still shows in the log.
    print("run_autotest: the run failed; playing it once more")
    status, found = play(app, devserver, os.path.join(output, "again"), size, content, extra)
    if found is None:
        return status or 1
    return 0 if ratchet(found, known, language, size, played) else 1

def private_display():
    """Starts Xvfb on a display of its own: with -displayfd the server takes the first free number
    and writes it once it accepts clients, so runs started side by side never pick the same one
    (xvfb-run -a checks and then starts, and two runs may both find one number free). Returns the
    server's process and its display name, or (None, "") when none starts."""
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        return None, ""
    read_end, write_end = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(write_end), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    # The line comes once the server is ready; an end of file, when it could not start.
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number.isdigit():
        server.kill()
        server.wait()
        return None, ""
    return server, ":" + number


def play(app, devserver, output, size, content, extra):
    """Runs the app once over the lessons `extra` names, writing its report to `output`. Returns
    the app's exit status (1 when it could not run or wrote no report) and the keys of the
    failures it wrote, or None when it wrote none."""
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    work = tempfile.mkdtemp(prefix="pelluvia-autotest-")
    port = free_port()
    served = [devserver, "--port", str(port), "--db", os.path.join(work, "backend.sqlite")]
    if content:
        served += ["--content", content]
    server = subprocess.Popen(served,
                              stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    display = None
    try:
        if not wait_for(port, 10):
            print("run_autotest: the content server did not start on port %d" % port, file=sys.stderr)
            return 1, None
        command = [app, "--autotest", "--chat", "--window", size,
                   "--server", "http://127.0.0.1:%d" % port,
                   "--data-dir", os.path.join(work, "data"), "--autotest-output", output] + extra
        environment = dict(os.environ)
        if not environment.get("DISPLAY"):
            display, environment["DISPLAY"] = private_display()
            if display is None:
                print("run_autotest: no X server (Xvfb) could be started", file=sys.stderr)
                return 1, None
        try:
            with open(os.path.join(output, "app.log"), "w") as log:
                status = subprocess.call(command, stdout=log, stderr=subprocess.STDOUT, env=environment)
        finally:
            if display is not None:
                display.terminate()
                display.wait()
        with open(os.path.join(output, "size.txt"), "w") as text:
            text.write(size + "\n")
        report = os.path.join(output, "report.txt")
        if not os.path.exists(report):
            # A negative status is the signal that ended the app.
            print("run_autotest: no report (the app's exit status was %d); its log is %s"
                  % (status, os.path.join(output, "app.log")))
            return status or 1, None
        with open(report) as text:
            sys.stdout.write(text.read())
        found = failure_keys(output, size)
        if found is None:
            print("run_autotest: the app wrote no failures.tsv")
        return status, found
    finally:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
