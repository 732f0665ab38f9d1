"""Start-up time of desktop programs, measured from outside (run through bench/startup-time.sh).

For each case the program is started on a private Xvfb screen whose picture was the empty
screen (the server's root pattern) just before; a small X client reads the whole screen about
every 10 ms and the case's time is from just before the process is started to the first reading
that differs from the empty screen: the first frame the program put on screen. A second time is taken
at the first reading of more than one colour, since a program may first show its window only
cleared to a background colour (both programs open a window covering the screen). For the app a
third time is taken when its output says the frame with its first screen (home) was drawn; for
gcompris-qt, whose first screen is its menu, that time is the second one. The program then
runs a few seconds more (so a first start finishes its first-run work), is asked to stop
(SIGTERM), and the screen must be empty again before the next case. Each program gets a fresh
folder for its data, configuration and caches for its first start and the same folder for its
second start. The app is also started from a set-up data folder (the first-run questions
answered, the sample lesson played: made once by an automatic-test run against the local
server), copied fresh for each run, so that its "first screen" is the home screen. Every case
runs RUNS times, interleaved; the table gives the median and range in milliseconds, and for the
app the median of each start-up stage its own log names ("Start-up: stage N, WORK: T ms").
gcompris-qt is left out where it is not installed.

Usage: startup_time.py [BUILD_DIR (default build)] [RUNS (default 5)] [--shots DIR]
  --shots DIR  also save each case's screens as DIR/case<N>-<start>-<run>-first.png, -drawn.png
               and (the app) -home.png (needs python3-cairo)
"""

import collections
import ctypes
import re
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 720
POLL_SECONDS = 0.010
TIMEOUT_SECONDS = 60.0
# After the first frame, how long a screen of more than one colour is waited for.
DRAWN_TIMEOUT_SECONDS = 10.0
SETTLE_SECONDS = 3.0
DEVSERVER_PORT = 3000
GCOMPRIS = "/usr/games/gcompris-qt"
# The app's output line once the frame with its first screen is drawn.
APP_FIRST_SCREEN = "Start-up: first screen drawn"


class XImage(ctypes.Structure):
    """The head of Xlib's XImage, up to the pointer of its destroy function."""

    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
        ("obdata", ctypes.c_void_p),
        ("create_image", ctypes.c_void_p),
        ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)),
    ]


class Screen:
    """Reads the root window of an X display into one reused image and compares it with a
    copy taken when the screen was empty."""

    ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
    Z_PIXMAP = 2

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.libc = ctypes.CDLL("libc.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetSubImage.restype = ctypes.POINTER(XImage)
        self.x.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.POINTER(XImage), ctypes.c_int, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.libc.memcmp.restype = ctypes.c_int
        self.libc.memcmp.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t]

        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open X display {display}")
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.image = self.x.XGetImage(self.dpy, self.root, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT,
                                      self.ALL_PLANES, self.Z_PIXMAP)
        self.size = self.image.contents.bytes_per_line * SCREEN_HEIGHT
        self.empty = ctypes.create_string_buffer(ctypes.string_at(self.image.contents.data, self.size),
                                                 self.size)

    def close(self):
        self.image.contents.destroy_image(ctypes.cast(self.image, ctypes.c_void_p))
        self.x.XCloseDisplay(self.dpy)

    def read(self):
        self.x.XGetSubImage(self.dpy, self.root, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, self.ALL_PLANES,
                            self.Z_PIXMAP, self.image, 0, 0)

    def is_empty(self):
        return self.libc.memcmp(self.image.contents.data, self.empty, self.size) == 0

    def is_plain(self):
        """One colour over the whole screen (a window cleared, nothing drawn on it yet)."""
        pixels = ctypes.string_at(self.image.contents.data, self.size)
        # 32 bits a pixel, blue, green, red and an unused byte; rows have no padding at 1280.
        return all(pixels[c::4] == pixels[c:c + 1] * (self.size // 4) for c in range(3))

    def save_png(self, path):
        import cairo  # only for --shots

        pixels = bytearray(ctypes.string_at(self.image.contents.data, self.size))
        stride = self.image.contents.bytes_per_line
        surface = cairo.ImageSurface.create_for_data(pixels, cairo.FORMAT_RGB24, SCREEN_WIDTH,
                                                     SCREEN_HEIGHT, stride)
        surface.write_to_png(path)


def start_xvfb():
    """A private Xvfb on a display it picks itself; returns (process, ':N')."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24",
         "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def port_answers(port):
    with socket.socket() as s:
        s.settimeout(0.2)
        return s.connect_ex(("127.0.0.1", port)) == 0


def start_devserver(build, folder):
    """The local content server on its usual port, unless one answers there already; returns
    the process started, or None."""
    if port_answers(DEVSERVER_PORT):
        return None
    log = open(os.path.join(folder, "devserver.log"), "w")
    server = subprocess.Popen([os.path.join(build, "pelluvia-devserver"), "--db",
                               os.path.join(folder, "devserver.sqlite"), "--port", str(DEVSERVER_PORT)],
                              stdout=log, stderr=subprocess.STDOUT)
    for _ in range(100):
        if port_answers(DEVSERVER_PORT):
            return server
        if server.poll() is not None:
            break
        time.sleep(0.05)
    raise RuntimeError(f"the local content server did not start; see {log.name}")


def stop(process, grace=10.0):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_empty(screen, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        screen.read()
        if screen.is_empty():
            return True
        time.sleep(POLL_SECONDS)
    return False


def first_frame_ms(screen, command, env, log_path, shot, marker=None):
    """Milliseconds from start to the first change of the screen, to the first screen of
    more than one colour (within DRAWN_TIMEOUT_SECONDS of the first) and to the first screen
    itself: the line `marker` in the program's output (the app writes it once the frame with its
    first screen is drawn), else the screen of more than one colour; None for each the
    program's end or the time-out comes before."""
    if not wait_empty(screen):
        raise RuntimeError("the screen did not return to empty after the last case")
    with open(log_path, "a") as log:
        log.write(f"==== {' '.join(command)}\n")
        log.flush()
        output_from = log.tell()
        start = time.monotonic()
        process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT)
        first = drawn = home = None
        tick = start
        with open(log_path, "r", errors="replace") as output:
            output.seek(output_from)
            text = ""
            while process.poll() is None:
                now = (time.monotonic() - start) * 1000.0
                limit = TIMEOUT_SECONDS * 1000.0 if first is None else first + DRAWN_TIMEOUT_SECONDS * 1000.0
                if now > limit:
                    break
                screen.read()
                if first is None and not screen.is_empty():
                    first = now
                    if shot:
                        screen.save_png(shot + "-first.png")
                if first is not None and drawn is None and not screen.is_plain():
                    drawn = now
                    if shot:
                        screen.save_png(shot + "-drawn.png")
                if marker and home is None:
                    text += output.read()
                    if marker in text:
                        home = now
                        if shot:
                            screen.save_png(shot + "-home.png")
                if drawn is not None and (home is not None or not marker):
                    break
                tick += POLL_SECONDS
                time.sleep(max(0.0, tick - time.monotonic()))
        if first is not None:
            time.sleep(SETTLE_SECONDS)
        stop(process)
    return first, drawn, home if marker else drawn


STAGE_LINE = re.compile(r"Start-up: stage (\d+), (.+?): (\d+) ms \(")
LAUNCH_LINE = re.compile(r"Start-up: before stage 0: (.+)\.$")
LAUNCH_STEP = re.compile(r"(.+?) (\d+) ms$")


def app_stages(output):
    """The app's own start-up timings in its output: [(stage, ms)], the steps before stage 0
    first."""
    stages = []
    for line in output.splitlines():
        launch = LAUNCH_LINE.search(line)
        if launch:
            for step in launch.group(1).split(", "):
                found = LAUNCH_STEP.match(step.strip())
                if found:
                    stages.append(("launch: " + found.group(1), int(found.group(2))))
            continue
        stage = STAGE_LINE.search(line)
        if stage:
            stages.append((f"stage {stage.group(1)}: {stage.group(2)}", int(stage.group(3))))
    return stages


def make_setup_folder(app, env, folder):
    """A data folder in which the first-run questions were answered and the sample lesson
    played, by one automatic-test run against the local server; None when it made none."""
    data = os.path.join(folder, "data", "pelluvia")
    command = [app, "--autotest", "--headless", "--window", "640x360", "--server", "local", "--data-dir", data,
               "--autotest-output", os.path.join(folder, "autotest"), "--languages", "en", "--lessons", "101"]
    # A task failing in that run (the report tells) leaves the questions answered all the same.
    with open(os.path.join(folder, "autotest.log"), "w") as log:
        status = subprocess.call(command, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    if status != 0:
        print(f"the set-up run reported failures (status {status}); see {log.name}")
    return data if os.path.isdir(data) else None


def program_env(display, folder):
    """The same environment for every program: the private display, and home, configuration,
    data and caches in `folder`."""
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "XAUTHORITY")}
    env.update({
        "DISPLAY": display,
        "HOME": os.path.join(folder, "home"),
        "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "XDG_DATA_HOME": os.path.join(folder, "data"),
        "XDG_CACHE_HOME": os.path.join(folder, "cache"),
        "XDG_RUNTIME_DIR": os.path.join(folder, "runtime"),
    })
    for key in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
        os.makedirs(env[key], mode=0o700, exist_ok=True)
    return env


def summary(times):
    ok = [t for t in times if t is not None]
    if not ok:
        return f"    none ({len(times)} runs)"
    text = f"{statistics.median(ok):8.0f} ({min(ok):.0f}-{max(ok):.0f})"
    if len(ok) < len(times):
        text += f" {len(times) - len(ok)} none"
    return text


def main(argv):
    shots = None
    if "--shots" in argv:
        at = argv.index("--shots")
        shots = os.path.abspath(argv[at + 1])
        os.makedirs(shots, exist_ok=True)
        del argv[at:at + 2]
    repo = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    build = os.path.abspath(argv[0] if argv else os.path.join(repo, "build"))
    runs = int(argv[1]) if len(argv) > 1 else 5
    app = os.path.join(build, "pelluvia")
    for needed in (app, os.path.join(build, "pelluvia-devserver")):
        if not os.access(needed, os.X_OK):
            sys.exit(f"missing {needed} (build the app and the devserver first)")
    gcompris = os.access(GCOMPRIS, os.X_OK)
    if not gcompris:
        print(f"{GCOMPRIS} is not installed: measured without it")

    work = tempfile.mkdtemp(prefix="pelluvia-startup-")
    xvfb, display = start_xvfb()
    devserver = None
    try:
        screen = Screen(display)
        devserver = start_devserver(build, work)
        log_path = os.path.join(work, "programs.log")
        setup_folder = os.path.join(work, "setup")
        setup = make_setup_folder(app, program_env(display, setup_folder), setup_folder)
        if setup is None:
            sys.exit("the automatic-test run that sets up a data folder failed")
        offline = lambda data: [app, "--server", "https://offline.invalid", "--data-dir", data]
        local = lambda data: [app, "--server", "local", "--data-dir", data]
        # (name, command, the app's marker or None, the data folder to start from or None: fresh)
        cases = [
            ("pelluvia, offline", offline, APP_FIRST_SCREEN, None),
            ("pelluvia, local server", local, APP_FIRST_SCREEN, None),
            ("pelluvia set up, offline", offline, APP_FIRST_SCREEN, setup),
            ("pelluvia set up, local", local, APP_FIRST_SCREEN, setup),
        ]
        if gcompris:
            cases.append(("gcompris-qt", lambda data: [GCOMPRIS], None, None))
        stages = collections.defaultdict(list)
        times = {(name, n, m): [] for name, _, _, _ in cases for n in ("first", "second") for m in (0, 1, 2)}
        for run in range(runs):
            for index, (name, command, marker, start_from) in enumerate(cases):
                folder = os.path.join(work, f"case{index}-run{run}")
                env = program_env(display, folder)
                data = os.path.join(folder, "data", "pelluvia")
                if start_from:
                    shutil.copytree(start_from, data)
                for start in ("first", "second"):
                    shot = os.path.join(shots, f"case{index}-{start}-{run}") if shots else None
                    output_from = os.path.getsize(log_path) if os.path.exists(log_path) else 0
                    measured = first_frame_ms(screen, command(data), env, log_path, shot, marker)
                    if marker:
                        with open(log_path, errors="replace") as log:
                            log.seek(output_from)
                            for stage, ms in app_stages(log.read()):
                                stages[(name, start, stage)].append(ms)
                    for m, ms in enumerate(measured):
                        times[(name, start, m)].append(ms)
                    print(f"  run {run + 1}/{runs}  {name:24} {start:6} start: "
                          + ", ".join("none" if ms is None else f"{ms:.0f} ms" for ms in measured),
                          flush=True)
        screen.close()

        print(f"\nStart-up, ms from process start: median (min-max) of {runs} runs, "
              f"Xvfb {SCREEN_WIDTH}x{SCREEN_HEIGHT}, screen read every {POLL_SECONDS * 1000:.0f} ms")
        for m, what in enumerate(("first frame on screen", "first screen of more than one colour",
                                  "first screen drawn (the app's: the language screen from fresh data, home once set up; "
                                  "gcompris-qt: as above)")):
            print(f"\n{what}")
            print(f"{'program':26}{'first start':30}{'second start'}")
            for name, _, _, _ in cases:
                print(f"{name:26}{summary(times[(name, 'first', m)]):30}"
                      f"{summary(times[(name, 'second', m)])}")
        for name, _, marker, _ in cases:
            if not marker:
                continue
            print(f"\n{name}: the app's own stages, median ms")
            print(f"{'stage':58}{'first start':>12}{'second start':>14}")
            names = []
            for (case, _, stage) in stages:
                if case == name and stage not in names:
                    names.append(stage)
            for stage in names:
                row = [stages.get((name, start, stage)) for start in ("first", "second")]
                cells = [f"{statistics.median(r):.0f}" if r else "-" for r in row]
                print(f"{stage[:57]:58}{cells[0]:>12}{cells[1]:>14}")
        print(f"\nOutput of the programs: {log_path}")
    finally:
        if devserver:
            stop(devserver)
        stop(xvfb)
    # The data folders are large (gcompris-qt's caches); the logs stay.
    for entry in os.listdir(work):
        path = os.path.join(work, entry)
        if os.path.isdir(path) and entry != "setup":
            shutil.rmtree(path, ignore_errors=True)
    shutil.rmtree(os.path.join(work, "setup", "data"), ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1:])
