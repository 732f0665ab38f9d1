#!/usr/bin/env python3
"""Fails when an app folder includes a folder of its own layer or of a layer above it.

The layers are those of layers.txt (lowest first). Folders joined by "+" form one library and
may include each other. Prints each offending file, line and include, and exits 1 if any.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers():
    layer_of, unit_of = {}, {}
    lines = (ROOT / "layers.txt").read_text().splitlines()
    layers = [line.split() for line in lines if line.strip() and not line.lstrip().startswith("#")]
    for index, units in enumerate(layers):
        for unit in units:
            for folder in unit.split("+"):
                layer_of[folder] = index
                unit_of[folder] = unit
    return layer_of, unit_of


def main():
    layer_of, unit_of = read_layers()
    # Longest folder first, so "content/tasks/x.h" belongs to content/tasks, not content.
    folders = sorted(layer_of, key=len, reverse=True)

    def folder_of(path):
        for folder in folders:
            if path.startswith(folder + "/") and "/" not in path[len(folder) + 1:]:
                return folder
        return None

    problems = []
    for folder in folders:
        for source in sorted((ROOT / folder).glob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            relative = source.relative_to(ROOT).as_posix()
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = folder_of(match.group(1))
                if target is None or unit_of[target] == unit_of[folder]:
                    continue
                if layer_of[target] >= layer_of[folder]:
                    where = "the same layer" if layer_of[target] == layer_of[folder] else "a layer above"
                    problems.append(f"{relative}:{number}: includes \"{match.group(1)}\" from {where} ({target})")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} includes break the layer order of layers.txt")
        return 1
    print("every app folder includes only the layers below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
