#!/usr/bin/env python3
"""Checks that the game's libraries form one stack in the order of the layer list.

The layer list names every game library, one layer a line from the bottom up; libraries on one line
are siblings. The check reads each library's link list (tm_library LIBS / PRIVATE_LIBS and
target_link_libraries in its folder's CMakeLists.txt) and the includes of its sources, and fails on:
  - a library that the list does not name, or a name in the list that is no library;
  - a link to a game library on the same line or a higher one (an upward or sibling edge);
  - a cycle of links or of includes between libraries;
  - an include of a header of another library (game or engine) that the library does not link.

Usage: check-layers.py [--root DIR] [--layers FILE]   (defaults: the repository, game/layers.txt)
Exit status 0 when the structure holds, 1 with one line per fault otherwise.
"""

import argparse
import os
import re
import sys

CMAKE_CALL = re.compile(r"\b(tm_library|target_link_libraries)\s*\(([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:game|engine)/[^"]+)"', re.M)
LINK_KEYWORDS = {"LIBS", "PRIVATE_LIBS", "PUBLIC", "PRIVATE", "INTERFACE"}
OTHER_KEYWORDS = {"SOURCES", "TYPES"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def strip_cmake_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def read_libraries(root, area):
    """{library: (folder relative to root, [linked libraries])} for every tm_library under root/area."""
    libraries = {}
    base = os.path.join(root, area)
    if not os.path.isdir(base):
        return libraries
    for folder, dirs, files in os.walk(base):
        dirs.sort()
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = strip_cmake_comments(f.read())
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        defined = {}
        extra = []
        for call, args in CMAKE_CALL.findall(text):
            words = args.split()
            if not words:
                continue
            name, rest = words[0], words[1:]
            if call == "tm_library":
                links, collecting = [], False
                for w in rest:
                    if w in LINK_KEYWORDS:
                        collecting = True
                    elif w in OTHER_KEYWORDS:
                        collecting = False
                    elif collecting:
                        links.append(w)
                defined[name] = links
            else:
                extra.append((name, [w for w in rest if w not in LINK_KEYWORDS]))
        for name, links in extra:
            if name in defined:
                defined[name].extend(links)
        for name, links in defined.items():
            libraries[name] = (rel, links)
    return libraries


def read_layers(path):
    layers = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            names = line.split("#", 1)[0].split()
            if names:
                layers.append(names)
    return layers


def owner_of(path, folders):
    """The library whose folder holds the header at path (longest folder wins), or None."""
    best = None
    for folder, name in folders.items():
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best[0])):
            best = (folder, name)
    return best[1] if best else None


def find_cycle(graph):
    """One cycle of graph as a list of nodes (first == last), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root, layers_path):
    faults = []
    game = read_libraries(root, "game")
    engine = read_libraries(root, "engine")
    layers = read_layers(layers_path)
    level = {}
    for i, names in enumerate(layers):
        for name in names:
            if name in level:
                faults.append(f"{name} is listed twice in the layer list")
            level[name] = i
    for name in sorted(game):
        if name not in level:
            faults.append(f"{name} is not in the layer list")
    for name in sorted(level):
        if name not in game:
            faults.append(f"the layer list names {name}, which is no library under game/")

    links = {name: {l for l in libs if l in game or l in engine} for name, (_, libs) in game.items()}
    link_graph = {name: {l for l in libs if l in game} for name, libs in links.items()}
    for name in sorted(game):
        for target in sorted(link_graph[name]):
            if name in level and target in level and level[target] >= level[name]:
                if level[target] == level[name]:
                    faults.append(f"{name} links its sibling {target}")
                else:
                    faults.append(f"{name} links {target}, which is on a higher layer")
    cycle = find_cycle(link_graph)
    if cycle:
        faults.append("link cycle: " + " -> ".join(cycle))

    folders = {folder: name for name, (folder, _) in list(game.items()) + list(engine.items())}
    include_graph = {name: set() for name in game}
    for name, (folder, _) in sorted(game.items()):
        base = os.path.join(root, folder)
        for entry in sorted(os.listdir(base)):
            if not entry.endswith(SOURCE_SUFFIXES):
                continue
            with open(os.path.join(base, entry), encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                target = owner_of(included, folders)
                if target is None or target == name:
                    continue
                if target in game:
                    include_graph[name].add(target)
                if target not in links[name]:
                    faults.append(f"{folder}/{entry} includes {included}, but {name} does not link {target}")
    cycle = find_cycle(include_graph)
    if cycle:
        faults.append("include cycle: " + " -> ".join(cycle))
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Checks the layer order of the game's libraries.")
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--layers", default=None)
    args = parser.parse_args()
    layers = args.layers or os.path.join(args.root, "game", "layers.txt")
    faults = check(args.root, layers)
    for fault in faults:
        print(f"layer check: {fault}")
    if faults:
        return 1
    print("layer check: the game's libraries form one stack")
    return 0


if __name__ == "__main__":
    sys.exit(main())
