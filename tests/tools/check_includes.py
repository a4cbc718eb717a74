#!/usr/bin/env python3
"""Checks that includes point one way (see src/platform/README.md).

check_includes.py [SRC]   (default: the src folder beside tests/)
Prints one line per wrong include, "file:line: why", and exits 1 if there is any.
"""
import pathlib
import re
import sys

# Engine folders by rank: a folder includes its own files and those of lower ranks only.
ENGINE_RANK = {"core": 0, "scene": 1, "render": 2, "physics": 2, "audio": 2, "storage": 2,
               "ui": 3, "input": 4, "": 5}
GAME_FOLDERS = {"common", "level", "characters", "stickers", "flow", "menu", "prototype", "tools"}
# The one exception: any engine .cpp may reach the engine object.
ENGINE_OBJECT = "platform/Engine.h"
# The files that wrap SDL or Box2D; no other file of src/ includes them.
WRAPPERS = {
    "platform/audio/AudioDevice.cpp",
    "platform/physics/PhysicsWorld.cpp",
    "platform/render/Font.cpp",
    "platform/render/GraphicsDevice.cpp",
    "platform/render/RenderTarget.cpp",
    "platform/render/Texture.cpp",
    "platform/input/InputSystem.cpp",
    "platform/input/SdlInput.cpp",
    "platform/Resources.cpp",
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
THIRD_PARTY = re.compile(r"^(SDL\w*\.h|SDL2/|box2d/|emscripten)")


def engine_folder(rel):
    """'render' for platform/render/X.h, '' for platform/Engine.h, None outside platform/."""
    parts = rel.split("/")
    if parts[0] != "platform":
        return None
    return parts[1] if len(parts) > 2 else ""


def problems(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        top = rel.split("/")[0]
        here = engine_folder(rel)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"{path}:{number}"
            if THIRD_PARTY.match(target):
                if target.startswith("emscripten"):
                    continue
                if rel not in WRAPPERS:
                    yield f"{where}: {target} is included outside the files that wrap SDL and Box2D"
                continue
            if kind != '"':
                continue
            there = engine_folder(target)
            if here is not None:
                if there is None:
                    yield f"{where}: the engine includes the game's {target}"
                elif target == ENGINE_OBJECT and path.suffix == ".cpp":
                    continue
                elif there not in ENGINE_RANK:
                    yield f"{where}: {target} is in no known engine folder"
                elif there != here and ENGINE_RANK[there] >= ENGINE_RANK.get(here, 5):
                    yield (f"{where}: platform/{here or '.'} may not include {target} "
                           f"(dependencies point core <- scene <- render/physics/audio/storage "
                           f"<- ui <- input <- root)")
            elif top == "common" and target.split("/")[0] in GAME_FOLDERS - {"common"}:
                yield f"{where}: common/ may not include the game folder of {target}"
            elif top in GAME_FOLDERS and target.split("/")[0] == "app":
                yield f"{where}: the game includes the app's {target}"


def main():
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src"
    found = list(problems(src))
    for p in found:
        print(p)
    if found:
        print(f"check_includes: {len(found)} include(s) point the wrong way")
        return 1
    print(f"check_includes: {src}: every include points the right way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
