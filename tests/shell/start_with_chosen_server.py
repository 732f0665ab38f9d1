#!/usr/bin/env python3
"""A start against the server chosen for the run asks that server alone.

Serves the built sample content with pelluvia-devserver on a free loopback port, starts the app
headless on a fresh data folder with `--server http://127.0.0.1:PORT` under the network guard,
and fails when the start does not reach the home screen's lessons, when the "no Internet"
message shows, when the network guard refused any connection, or when the log names a host
other than the chosen one.

usage: start_with_chosen_server.py APP DEVSERVER FRAMES
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devtools"))
from run_autotest import free_port, wait_for  # noqa: E402


def problems(log, chosen):
    found = []
    if not re.search(r"Start-up: \d+ lessons of level 1 in en, \d+ downloaded", log):
        found.append("the start did not reach the home screen's lessons")
    for line in log.splitlines():
        if "Network guard refused" in line:
            found.append("refused outside this machine: " + line)
        if line.startswith("[info] DialogM:") and ("Internet" in line or "NoInternet" in line):
            found.append("the no-Internet message showed: " + line)
    for host in sorted(set(re.findall(r"https?://([^/\s\"'<>]+)", log)) - {chosen}):
        found.append("the log names another host: " + host)
    return found


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    app, devserver, frames = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="pelluvia-chosen-server-")
    port = free_port()
    chosen = "127.0.0.1:%d" % port
    server = subprocess.Popen([devserver, "--port", str(port), "--db", os.path.join(work, "backend.sqlite")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        if not wait_for(port, 10):
            print("the content server did not start on port %d" % port, file=sys.stderr)
            return 1
        env = dict(os.environ, PELLUVIA_LOOPBACK_ONLY="1")
        run = subprocess.run([app, "--headless", "--frames", frames, "--server", "http://" + chosen,
                              "--data-dir", os.path.join(work, "data")],
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             errors="replace", timeout=240)
        found = problems(run.stdout, chosen)
        for problem in found:
            print(problem)
        if run.returncode != 0:
            print("the app exited with status %d" % run.returncode)
        print("%d passed, %d failed" % (0 if found or run.returncode else 1, 1 if found or run.returncode else 0))
        return 1 if found or run.returncode else 0
    finally:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
