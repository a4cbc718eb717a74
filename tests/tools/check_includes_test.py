#!/usr/bin/env python3
"""The include check flags each kind of wrong-way include with its file and line."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check_includes.py")

# (file, an include planted in it, the words the report must hold; None: allowed)
CASES = [
    ("platform/core/Clock.h", '"platform/scene/Scene.h"', "may not include platform/scene/Scene.h"),
    ("platform/render/Camera.cpp", '"platform/physics/Collider.h"', "platform/render may not include"),
    ("platform/ui/UiText.h", '"platform/Engine.h"', "may not include platform/Engine.h"),
    ("platform/render/Camera.cpp", '"platform/Engine.h"', None),
    ("platform/input/Input.cpp", '"platform/ui/UiRect.h"', None),
    ("platform/scene/Scene.cpp", '"level/scMapUpdate.h"', "the engine includes the game's"),
    ("menu/allMenu.cpp", "<SDL.h>", "outside the files that wrap SDL and Box2D"),
    ("platform/scene/Scene.cpp", "<box2d/box2d.h>", "outside the files that wrap"),
    ("platform/physics/PhysicsWorld.cpp", "<box2d/box2d.h>", None),
    ("common/Angles.cpp", '"stickers/StickerScript.h"', "common/ may not include"),
]


def run(tree):
    return subprocess.run([sys.executable, str(CHECK), str(tree)], capture_output=True, text=True)


class CheckIncludes(unittest.TestCase):
    def test_the_games_own_tree_is_clean(self):
        result = run(CHECK.parents[2] / "src")
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_planted_include(self):
        for file, include, report in CASES:
            with self.subTest(file=file, include=include), tempfile.TemporaryDirectory() as d:
                path = pathlib.Path(d, file)
                path.parent.mkdir(parents=True)
                path.write_text(f"// a file\n#include <vector>\n#include {include}\n")
                result = run(d)
                if report is None:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(f"{path}:3: ", result.stdout)
                    self.assertIn(report, result.stdout)


if __name__ == "__main__":
    unittest.main()
