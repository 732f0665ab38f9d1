#!/usr/bin/env python3
"""The CI run's ratchet: which failures of a run are known, varied, new or no longer seen."""
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_autotest  # noqa: E402


def key(*cells):
    return "\t".join(cells)


class RatchetTest(unittest.TestCase):
    def run_ratchet(self, found, baseline, lessons=("102",)):
        out = io.StringIO()
        with redirect_stdout(out):
            passed = run_autotest.ratchet(found, baseline, "en", "1280x720", list(lessons))
        return passed, out.getvalue()

    def test_known_varied_new_and_fixed(self):
        baseline = {
            key("en", "1280x720", "102", "10", "legibility", "Task/Grid/letter_1"),
            key("en", "1280x720", "102", "10", "size", "Task/Hint"),
            key("en", "1280x720", "0", "home", "size", "Home/Caption"),
            key("en", "720x1280", "102", "10", "overlap", "Task/Grid"),  # another size
            key("ru", "1280x720", "102", "10", "overlap", "Task/Grid"),  # another language
            key("en", "1280x720", "190", "3", "overlap", "Task/Sheep"),  # a lesson of another part
        }
        cases = [
            # (what the run found, passes, words the output holds)
            ({key("en", "1280x720", "102", "10", "legibility", "Task/Grid/letter_1"): "low contrast"},
             True, ["legibility   known    1", "size         known    0  varied    0  new    0  fixed    2"]),
            ({key("en", "1280x720", "102", "10", "legibility", "Task/Grid/letter_7"): "low contrast"},
             True, ["varied    1  new    0"]),
            # New failures of what a screen shows are reported without failing the run...
            ({key("en", "1280x720", "102", "10", "overlap", "Task/Grid"): "texts overlap"},
             True, ["NEW en | 1280x720 | 102 | 10 | overlap | Task/Grid  (seen: texts overlap)"]),
            ({key("en", "1280x720", "102", "11", "legibility", "Task/Grid/letter_1"): "low contrast"},
             True, ["NEW en | 1280x720 | 102 | 11"]),
            ({key("en", "1280x720", "102", "4", "layout", "Task/workArea"): "layout fills 9 %"},
             True, ["layout       known    0  varied    0  new    1", "NEW en | 1280x720 | 102 | 4 | layout"]),
            # ...and so, until the screens it found are mended, is a picture the task does not
            # draw...
            ({key("en", "1280x720", "102", "8", "picture", "dove.png"): "picture not drawn: dove.png"},
             True, ["picture      known    0  varied    0  new    1"]),
            # ...while a blank screen, a task that no longer plays, or a missing piece fails it.
            ({key("en", "1280x720", "102", "7", "blank", "Task"): "blank screen"},
             False, ["blank        known    0  varied    0  new    1"]),
            ({key("en", "1280x720", "102", "11", "play", "timed out"): "timed out after 120 s"},
             False, ["NEW en | 1280x720 | 102 | 11 | play"]),
            ({key("en", "1280x720", "102", "10", "missing", "Sprite \"starIcon\""): "not found"},
             False, ["NEW en | 1280x720 | 102 | 10 | missing"]),
        ]
        for found, passes, words in cases:
            with self.subTest(found=list(found)):
                passed, output = self.run_ratchet(found, baseline)
                self.assertEqual(passed, passes, output)
                for word in words:
                    self.assertIn(word, output)
                self.assertNotIn("Task/Sheep", output, "a lesson this part did not play is not 'fixed'")

    def test_failure_table_and_baseline_round_trip(self):
        with tempfile.TemporaryDirectory() as folder:
            run = os.path.join(folder, "run")
            os.makedirs(run)
            with open(os.path.join(run, "size.txt"), "w") as text:
                text.write("720x1280\n")
            with open(os.path.join(run, "failures.tsv"), "w", encoding="utf-8") as table:
                table.write("en\t102\t10\tkey_phrase\tlegibility\tTask/Grid/letter_1\tlow contrast 4.1:1 \"G\"\n")
                table.write("en\t102\t10\tkey_phrase\tlegibility\tTask/Grid/letter_1\tlow contrast 4.0:1 \"G\"\n")
                table.write("en\t0\tshared\tshared\tmissing\tSprite \"starIcon\" not found\tmissing piece\n")
                table.write("broken line\n")
            found = run_autotest.failure_keys(run, "720x1280")
            self.assertEqual(sorted(found), [
                key("en", "720x1280", "0", "shared", "missing", "Sprite \"starIcon\" not found"),
                key("en", "720x1280", "102", "10", "legibility", "Task/Grid/letter_1"),
            ])
            baseline = os.path.join(folder, "baseline.txt")
            with redirect_stdout(io.StringIO()):
                self.assertEqual(run_autotest.make_baseline(baseline, [run]), 0)
            self.assertEqual(run_autotest.read_baseline(baseline), set(found))


class RetryTest(unittest.TestCase):
    """A run whose new failures fail it is played once more and fails only when it fails again."""

    def run_main(self, runs):
        played = []

        def play(app, devserver, output, size, content, extra):
            played.append(output)
            return 0, runs[len(played) - 1]

        with tempfile.TemporaryDirectory() as folder:
            baseline = os.path.join(folder, "baseline.txt")
            open(baseline, "w").close()
            argv = ["run_autotest.py", "app", "server", os.path.join(folder, "out"), "--baseline", baseline,
                    "--languages", "en", "--lessons", "102"]
            saved = (sys.argv, run_autotest.play)
            sys.argv, run_autotest.play = argv, play
            try:
                with redirect_stdout(io.StringIO()) as out:
                    status = run_autotest.main()
            finally:
                sys.argv, run_autotest.play = saved
        return status, len(played), out.getvalue()

    def test_runs(self):
        stuck = {key("en", "1280x720", "102", "11", "play", "timed out"): "timed out after 120 s"}
        unreadable = {key("en", "1280x720", "102", "11", "legibility", "Task/Title"): "low contrast"}
        cases = [
            # (what each run finds, status, runs played)
            ([{}], 0, 1),
            ([unreadable], 0, 1),
            ([stuck, {}], 0, 2),
            ([stuck, stuck], 1, 2),
            ([stuck, None], 1, 2),
        ]
        for runs, expected_status, expected_runs in cases:
            with self.subTest(runs=runs):
                status, runs_played, output = self.run_main(runs)
                self.assertEqual(status, expected_status, output)
                self.assertEqual(runs_played, expected_runs, output)
                if expected_runs == 2:
                    self.assertIn("NEW en | 1280x720 | 102 | 11 | play", output, "the first failure stays in the log")


class ShownTest(unittest.TestCase):
    """The app plays headless unless the run asks for a shown window."""

    def test_headless_unless_shown(self):
        for options, headless in (([], True), (["--shown"], False), (["--size", "720x1280", "--shown"], False)):
            with self.subTest(options=options):
                commands = []

                def play(app, devserver, output, size, content, extra):
                    commands.append(extra)
                    return 0, {}

                argv = ["run_autotest.py", "app", "server", "out"] + options + ["--languages", "en"]
                saved = (sys.argv, run_autotest.play)
                sys.argv, run_autotest.play = argv, play
                try:
                    with redirect_stdout(io.StringIO()):
                        run_autotest.main()
                finally:
                    sys.argv, run_autotest.play = saved
                self.assertEqual("--headless" in commands[0], headless, commands)
                self.assertNotIn("--shown", commands[0], "a run option does not reach the app")


if __name__ == "__main__":
    unittest.main()
