#!/usr/bin/env python3
"""The layer check rejects each broken rule of a small fixture tree and accepts a sound one."""

import importlib.util
import os
import shutil
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
BAD = os.path.join(ROOT, "tests", "fixtures", "layers", "bad")

spec = importlib.util.spec_from_file_location("check_layers", os.path.join(ROOT, "scripts", "check-layers.py"))
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)


class LayerCheckTests(unittest.TestCase):
    def test_every_broken_rule_of_the_fixture_is_reported(self):
        faults = check_layers.check(BAD, os.path.join(BAD, "layers.txt"))
        self.assertEqual(sorted(faults), sorted([
            "game_extra is not in the layer list",
            "the layer list names game_gone, which is no library under game/",
            "game_left links its sibling game_right",
            "game_low links game_top, which is on a higher layer",
            "link cycle: game_low -> game_top -> game_left -> game_low",
            "include cycle: game_left -> game_right -> game_left",
            "game/right/Right.cpp includes game/left/Left.h, but game_right does not link game_left",
            "game/top/Top.cpp includes engine/core/Core.h, but game_top does not link engine_core",
        ]))

    def test_the_fixture_mended_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "tree")
            shutil.copytree(BAD, root)
            shutil.rmtree(os.path.join(root, "game", "extra"))
            with open(os.path.join(root, "layers.txt"), "w", encoding="utf-8") as f:
                f.write("game_low\ngame_left game_right\ngame_top  # siblings share a line\n")
            with open(os.path.join(root, "game", "low", "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write("tm_library(game_low SOURCES Low.cpp LIBS engine_core)\n")
            with open(os.path.join(root, "game", "left", "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write("tm_library(game_left SOURCES Left.cpp LIBS game_low)\n")
            os.remove(os.path.join(root, "game", "left", "Left.cpp"))
            os.remove(os.path.join(root, "game", "right", "Right.cpp"))
            with open(os.path.join(root, "game", "top", "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write("tm_library(game_top TYPES SOURCES Top.cpp\n"
                        "  LIBS game_left game_right game_low  # comments are no links: game_gone\n"
                        "  PRIVATE_LIBS engine_core)\n")
            self.assertEqual(check_layers.check(root, os.path.join(root, "layers.txt")), [])

    def test_the_repositorys_game_libraries_hold_the_order(self):
        self.assertEqual(check_layers.check(ROOT, os.path.join(ROOT, "game", "layers.txt")), [])


if __name__ == "__main__":
    unittest.main()
