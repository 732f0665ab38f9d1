#!/usr/bin/env python3
"""Damaged and hostile lessons played by the automatic test, one app run per case.

Builds a server tree from the sample content with one extra lesson per case (a single damaged
task, or a healthy task over damaged media), serves it with pelluvia-devserver on a free loopback
port and runs `pelluvia --autotest` on each case's lesson alone, on a fresh data folder under a
private X server. For each case it prints what the child met and the app's peak resident size:

  played        the task's screen played to its end
  error screen  the task was refused and its error screen stood in its place, with the way on
  stranded      anything else: a screen with nothing to do, a lesson that did not open, a
                task that never loaded, no way home

and writes the table as Markdown to OUT (default: stdout only).

usage: damaged_lessons.py APP DEVSERVER [--out FILE] [--cases NAME;...] [--jobs N] [--video FILE]

--video names an H.264 film of a frame too large to decode (ffmpeg makes one:
  ffmpeg -f lavfi -i color=c=blue:s=16000x16000:d=1:r=1 -c:v libx264 -preset ultrafast huge.mp4);
without it the case of that film is left out. Loopback only: every address is 127.0.0.1.
"""
import concurrent.futures
import copy
import hashlib
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

# The loopback helpers of the automatic test's runner.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "devtools"))
from run_autotest import free_port, wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content-build")
LANG = "en-us"
INT_MAX = 2147483647
INT_MIN = -2147483648
FIRST = 7001


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


def lesson_document(tree, number):
    with open(os.path.join(tree, "lessons", "json", LANG, "lesson-%d.json" % number), encoding="utf-8") as text:
        return json.load(text)


def sample_task(tree, number, task_id):
    """A task of a sample lesson, marked with that lesson: the case's lesson takes its media."""
    task = copy.deepcopy(next(t for t in lesson_document(tree, number)["tasks"] if t["id"] == task_id))
    task["_lesson"] = number
    return task


def with_data(task, **members):
    task["data"].update(members)
    return task


def svg_of_paths(count):
    paths = "".join('<path id="p%d" d="M%d 10 L%d 20"/>' % (i, i % 900, i % 900) for i in range(count))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">%s</svg>' % paths).encode()


def zip_slip_bundle():
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as bundle:
        bundle.writestr("../../outside.txt", "escaped")
        bundle.writestr("game.json", "{}")
    return data.getvalue()


def cases(tree, video):
    """(name, section, tasks, media): media maps a server path to bytes, or "images" to the
    entries of the case's own images.zip, "missing" to leave its media archives unserved."""
    story = sample_task(tree, 102, 1)
    reader = sample_task(tree, 195, 4)
    many = [{"id": i, "is_correct": i == 1, "text": "A%d" % i} for i in range(1, 5001)]
    out = [
        ("a healthy choice (baseline)", "-", [sample_task(tree, 130, 2)], {}),
        ("choice of 5,000 answers", "1", [with_data(sample_task(tree, 101, 2), answers=many)], {}),
        ("unjumble of a 1 MiB text", "1", [with_data(sample_task(tree, 102, 5), text="WORD " * 209716)], {}),
        ("story with frames of the wrong type", "1", [with_data(story, frames="none")], {}),
        ("drawing without its data", "1", [{k: v for k, v in sample_task(tree, 150, 2).items() if k != "data"}], {}),
        ("crossword with an empty word", "1",
         [with_data(sample_task(tree, 102, 3), words={"vertical": [{"id": 1, "word": "", "position": {"col": 1, "row": 1}}], "horizontal": []})], {}),
        ("unjumble images of none", "1", [with_data(sample_task(tree, 120, 3), images=[])], {}),
        ("unjumble images of a wrong type", "1", [with_data(sample_task(tree, 120, 3), images=[7, "x"])], {}),
        ("unjumble letters of none", "1", [with_data(sample_task(tree, 120, 2), text="")], {}),
    ]
    # Ids and places at the ends of the integers: distinct ids (toward zero from the end), and
    # every entry of one id, as a generator that sets each index to the same end writes them.
    for index, label in ((INT_MAX, "INT_MAX"), (INT_MIN, "INT_MIN")):
        step = -1 if index > 0 else 1
        for same in (False, True):
            which = "%s%s" % (label, ", one id for all" if same else "")
            ids = lambda k: index if same else index + step * k
            match = sample_task(tree, 120, 9)
            for k, item in enumerate(match["data"]["items"]):
                item["id"] = ids(k)
                item["part2"]["position"] = ids(k)
            out.append(("match letters at %s" % which, "1", [match], {}))
            for number, task_id, name in ((130, 5, "stickers"), (130, 6, "jigsaw")):
                task = sample_task(tree, number, task_id)
                for k, item in enumerate(task["data"]["items"]):
                    item["id"] = ids(k)
                out.append(("%s at %s" % (name, which), "1", [task], {}))
            carousel = sample_task(tree, 130, 2)
            for k, answer in enumerate(carousel["data"]["answers"]):
                answer["id"] = ids(k)
            carousel["data"].update(carousel3d_pos_y=index, carousel3d_radius_x=index, carousel3d_radius_y=index)
            out.append(("3D carousel at %s" % which, "1", [carousel], {}))
            buttons = sample_task(tree, 130, 3)
            for k, answer in enumerate(buttons["data"]["answers"]):
                answer["id"] = ids(k)
                answer["button"]["offset"] = index
            out.append(("positioned buttons at %s" % which, "1", [buttons], {}))
        smileys = sample_task(tree, 130, 8)
        for group in smileys["data"]["groups"]:
            group["position"] = index
        out.append(("smileys at %s" % label, "1", [smileys], {}))
    sea = sample_task(tree, 160, 1)
    sea["data"]["areas"][1]["height"] = INT_MAX
    out.append(("sea battle of an area INT_MAX high", "1", [sea], {}))
    out.append(("snake of huge numbers", "1", [with_data(sample_task(tree, 160, 2), geometry_width=10**18,
                                                          geometry_height=-10**18, answers_to_show=10**18)], {}))
    video_task = sample_task(tree, 103, 6)
    del video_task["video_url"]
    out.append(("video without \"video_url\"", "1", [video_task], {}))
    no_picture = copy.deepcopy(reader)
    no_picture["data"]["images"] = [{"key": "dove", "image": {"raster": "no_such_picture.png"}}]
    out.append(("text reader without its picture", "1", [no_picture], {}))
    no_voice = copy.deepcopy(reader)
    no_voice["data"]["audio"] = {"voiceover": {"ogg": "no_such_voice.ogg"}}
    out.append(("text reader without its voice-over", "1", [no_voice], {}))
    bundle = zip_slip_bundle()
    game = sample_task(tree, 103, 9)
    for entry in game["data"]["files"]:
        if entry.get("key") == "linux":
            entry["binary_file_url"] = "/minigames/linux_damaged_bundle"
            entry["sha256"] = hashlib.sha256(bundle).hexdigest()
    out.append(("mini-game of a zip-slip bundle", "1", [game], {"/minigames/linux_damaged_bundle": bundle}))
    missing = sample_task(tree, 103, 9)
    for entry in missing["data"]["files"]:
        if entry.get("type") == "binary":
            entry["binary_file_url"] = "/minigames/linux_no_such_bundle"
    out.append(("mini-game whose bundle the server does not have (404)", "1", [missing], {}))
    out.append(("lesson whose images archive is missing", "1", [sample_task(tree, 130, 2)], {"missing": True}))
    dots = sample_task(tree, 150, 2)
    dots["data"]["images"][0]["image"]["vector"] = "many_paths.svg"
    out.append(("SVG of 100,000 paths", "2", [dots], {"images": {"many_paths.svg": svg_of_paths(100000)}}))
    if video:
        huge = sample_task(tree, 103, 6)
        huge["video_url"] = "/lessons/videos/damaged/huge.mp4"
        with open(video, "rb") as film:
            out.append(("H.264 film of 16000 x 16000", "2", [huge], {"/lessons/videos/damaged/huge.mp4": film.read()}))
    return out


def write_zip(path, entries):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w") as archive:
        for name, data in entries:
            archive.writestr(name, data)


def build_tree(work, chosen):
    """The served tree: the sample content with one lesson per case. Returns [(number, case)]."""
    shutil.copytree(CONTENT, os.path.join(work, "content"), copy_function=link_or_copy)
    tree = os.path.join(work, "content", "server")
    levels = os.path.join(tree, "api", "v6", "lessons", LANG, "level1.json")
    with open(levels, encoding="utf-8") as text:
        catalogue = json.load(text)
    numbered = []
    for offset, case in enumerate(cases(tree, chosen["video"])):
        name, _section, tasks, media = case
        if chosen["names"] and name not in chosen["names"]:
            continue
        number = FIRST + offset
        source = next((t.pop("_lesson") for t in tasks if "_lesson" in t), 130)
        for task in tasks:
            task.pop("_lesson", None)
        document = lesson_document(tree, source)
        document["title"] = name
        document["tasks"] = tasks
        if media.get("missing") or media.get("images"):
            # The case's own archives: the base lesson's pictures under its own paths, or none.
            images = document["multimedia"]["images"]
            images["raster"]["paths"] = {size: "/lessons/images/raster/%d/%s/" % (number, size)
                                         for size in images["raster"]["paths"]}
            images["vector"]["path"] = "/lessons/images/vector/%d/" % number
        if media.get("images"):
            sizes = document["multimedia"]["images"]["zip"]["sizes"]
            for size in sizes:
                archive = os.path.join(tree, "lessons", "images", "raster", str(source), size, "images.zip")
                with zipfile.ZipFile(archive) as original:
                    entries = [(n.replace("/%d/" % source, "/%d/" % number), original.read(n))
                               for n in original.namelist()]
                entries += [("lessons/images/vector/%d/%s" % (number, file), data)
                            for file, data in media["images"].items()]
                target = os.path.join(tree, "lessons", "images", "raster", str(number), size, "images.zip")
                write_zip(target, entries)
                sizes[size] = os.path.getsize(target)
        for path, data in media.items():
            if path.startswith("/"):
                target = os.path.join(tree, path.lstrip("/"))
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as out:
                    out.write(data)
        url = "/lessons/json/%s/lesson-%d.json" % (LANG, number)
        text = json.dumps(document)
        with open(os.path.join(tree, url.lstrip("/")), "w", encoding="utf-8") as out:
            out.write(text)
        write_zip(os.path.join(tree, url.lstrip("/")) + ".zip", [("lesson-%d.json" % number, text)])
        entry = copy.deepcopy(next(l for l in catalogue["lessons"] if l["number"] == source))
        entry.update(number=number, url=url, title=name)
        entry["icon"] = dict(entry.get("icon") or {})
        catalogue["lessons"].append(entry)
        numbered.append((number, case))
    # The home screen shows a lesson only in a section that lists it.
    catalogue["tags"].append({"name": "damaged", "title": "Damaged lessons", "subtitle": "", "bg_color": "#D9EEF7",
                              "bg_tiling": 5, "lesson_ids": [number for number, _ in numbered]})
    text = json.dumps(catalogue)
    os.unlink(levels)
    with open(levels, "w", encoding="utf-8") as out:
        out.write(text)
    os.unlink(levels + ".zip")
    write_zip(levels + ".zip", [("level1.json", text)])
    return tree, numbered


def outcome(report, number):
    """played, error screen or stranded, with the report's reason."""
    lines = [l for l in report.splitlines() if l.startswith("autotest ") and " lesson %d" % number in l]
    task_lines = [l for l in lines if " task " in l]
    if not task_lines:
        return "stranded", (lines[0] if lines else "no task reached")
    line = task_lines[0]
    reason = line.split(": ", 1)[1] if ": " in line else line
    # A refused task's error screen, which this run expects, is recorded under the type "error".
    if re.search(r" task -?\d+ error: passed", line):
        return "error screen", ""
    if any(l for l in lines if "could not go home" in l or "not played" in l):
        return "stranded", reason
    # A screen check's failure ("seen: ...") is told of a task that played.
    if reason.startswith("passed") or reason.startswith("FAILED (seen:"):
        return "played", ""
    # The load watchdog's error dialog ("Oops!") and the lesson going on to its result screen
    # both hand the child on past the damaged task.
    if "error task:" in reason or 'dialog "Oops!"' in reason or "result screen came" in reason:
        return "error screen", reason
    return "stranded", reason


def run_case(app, port, work, display, number):
    data = os.path.join(work, "data-%d" % number)
    output = os.path.join(work, "out-%d" % number)
    os.makedirs(output)
    command = [app, "--autotest", "--headless", "--window", "1280x720", "--server", "http://127.0.0.1:%d" % port,
               "--data-dir", data, "--autotest-output", output, "--languages", "en", "--lessons", str(number),
               # A refused task's error screen is what the run expects of a damaged one.
               "--autotest-error-tasks", "%d:1,%d:2,%d:3,%d:4,%d:5,%d:6,%d:7,%d:8,%d:9,%d:10" % ((number,) * 10)]
    env = dict(os.environ, DISPLAY=display, PELLUVIA_LOOPBACK_ONLY="1")
    with open(os.path.join(output, "app.log"), "w") as log:
        child = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env)
        try:
            _, status, usage = os.wait4(child.pid, 0)
            child.returncode = status
        except ChildProcessError:
            usage = None
    report_path = os.path.join(output, "report.txt")
    report = open(report_path, encoding="utf-8").read() if os.path.exists(report_path) else ""
    peak = usage.ru_maxrss / 1024 if usage else float("nan")
    result, reason = outcome(report, number) if report else ("stranded", "no report (status %s)" % status)
    return result, reason, peak, report, output


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    app, devserver = os.path.abspath(args[0]), os.path.abspath(args[1])
    options = {"--out": None, "--cases": "", "--jobs": "3", "--video": None, "--keep": None}
    rest = args[2:]
    while len(rest) >= 2 and rest[0] in options:
        options[rest[0]] = rest[1]
        rest = rest[2:]
    chosen = {"names": set(filter(None, options["--cases"].split(";"))), "video": options["--video"]}
    work = tempfile.mkdtemp(prefix="pelluvia-damaged-")
    tree, numbered = build_tree(work, chosen)
    display_number = 90 + os.getpid() % 500
    xvfb = subprocess.Popen(["Xvfb", ":%d" % display_number, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port = free_port()
    server = subprocess.Popen([devserver, "--port", str(port), "--content", os.path.join(work, "content"),
                               "--db", os.path.join(work, "backend.sqlite")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    rows = []
    try:
        if not wait_for(port, 10):
            print("damaged_lessons: the content server did not start", file=sys.stderr)
            return 1
        time.sleep(0.5)
        with concurrent.futures.ThreadPoolExecutor(max_workers=int(options["--jobs"])) as pool:
            futures = {pool.submit(run_case, app, port, work, ":%d" % display_number, number): (number, case)
                       for number, case in numbered}
            for future in concurrent.futures.as_completed(futures):
                number, case = futures[future]
                result, reason, peak, _report, output = future.result()
                rows.append((number, case[0], case[1], result, peak, reason))
                print("damaged_lessons: %d %s: %s, %.0f MB %s" % (number, case[0], result, peak, reason), flush=True)
    finally:
        server.terminate()
        xvfb.terminate()
        for process in (server, xvfb):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
        if options["--keep"]:
            print("damaged_lessons: kept " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    rows.sort()
    table = ["| case | section | outcome | peak RSS (MB) | report |", "|---|---|---|---|---|"]
    for _number, name, section, result, peak, reason in rows:
        table.append("| %s | %s | %s | %.0f | %s |" % (name, section, result, peak, reason.replace("|", "/")[:160]))
    text = "\n".join(table) + "\n"
    sys.stdout.write(text)
    if options["--out"]:
        with open(options["--out"], "w", encoding="utf-8") as out:
            out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
