#!/usr/bin/env python3
"""The automatic test over the sample catalogue, as CI runs it.

Serves the built sample content with pelluvia-devserver on a free loopback port, runs
`pelluvia --autotest` headless on a fresh data folder under a private X server (for the
failure screenshots) and passes the app's exit status on: 0 when every task of a type that
has a screen passed. The chat is on (`--chat`), on the development server's store, so the
chat tasks play in the lesson's chat room. The app prints its report (one line per task, the
types still without a screen, the totals) and writes it with the screenshots to the output
folder.

usage: run_autotest.py APP DEVSERVER OUTPUT_DIR [pelluvia options...]
"""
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


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    app, devserver, output = sys.argv[1], sys.argv[2], sys.argv[3]
    extra = sys.argv[4:]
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
