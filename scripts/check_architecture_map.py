#!/usr/bin/env python3
"""Fails when ARCHITECTURE.md no longer matches the tree.

The map's library table must hold one row for each library folder of the layering table
(scripts/check_layering.py) and no others, with that folder's layer and the CMake targets it
builds, and every folder on it must exist.

The glossary must explain every code name the tree uses: the names of namespaces and
folders that are not made of plain words. A name is read as one run of letters (case,
underscores and scope marks dropped) and is plain when it splits wholly into the words of
PLAIN_WORDS, numbers and player counts such as "2p"; otherwise it must split into those and
the glossary's terms, or the check names it. Every glossary term must still occur in the
tree, so the glossary loses what the tree drops.
"""
import importlib.util
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
MAP = ROOT / "ARCHITECTURE.md"
LIBRARY_SECTION = "## Libraries"
GLOSSARY_SECTION = "## Glossary"
TOP_LAYER_NAME = "top"
SCANNED = ["src", "engine", "platform", "tools"]
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".c", ".inl"}
NAMESPACE = re.compile(r"^\s*(?:inline\s+)?namespace\s+([A-Za-z_][A-Za-z0-9_:]*)\s*\{",
                       re.MULTILINE)
CMAKE_TARGET = re.compile(r"\badd_(?:subsystem_library|standin_library|library|executable)"
                          r"\(\s*([A-Za-z0-9_]+)")
# Numbers, and player counts and dimensions written after them ("gumo2p", "8P", "2d").
NUMBER = re.compile(r"\d+[pd]?")
# Namespaces of the libraries the tree builds on, declared only to name their types ahead.
NOT_OURS = {"tinyxml2"}

# Plain English words and the computing terms every programmer knows that the tree's folder
# and namespace names are made of. A word the tree coined, shortened or borrowed from another
# language is not plain: it goes into the glossary instead. Short words split names too, so
# the list keeps out those that would let a code name pass: "my" ("mydata") and "out"
# ("outgame") appear in names only as parts of code names. "a" and "b" name two variants.
PLAIN_WORDS = set("""
ability action active adjust adventure alert all anim animation app applet area asm attack
audio auto backend bang base battle big bin bind blend blob bonus boot boss buffer button
cache callback calls camera card chain chance change chapter character clamp clear code
collision color common component compress condition config consecutive container content
convert copy core correction count crash critical cue cut damage data death debug decal
default demo detail dev device devtools dialogue difficulty direction disconnected draw
driver drop duel duration edit effect element endless engine erase error field file fire
flag flow font footer frame framework game gauge get graphic graphics group handle handler
heap hud hub image impl info input item job joint key keyboard layer layers layout league legacy
lesson level line link list live load loader loading locks loop lottery main manager map
margin mask masks match matching math max memory menu message min mission mixed mixer mode
model monitor motion mouse name names net network next notice null object one online open operate
option order pack pad page panel param parameters party pass pause penalty personal
pipeline platform player point popup pos pose posix pre presets primitive quad range rate
record recording reference reflection registration relay release reload render replay
resident resource resources reward roll room row rules run runner same sampling save scene
score screen section seed select sequential service set setting setup shader shaders share
simulate skill skin sky slot sound source special spot sprite staff stage standin standins
startup state stats status steps storage string sub swap sweep system tab table task team
telemetry terrain text texture think thread time timer title tool tools top transform type
types unique unlock up user util value vibration voice widgets win window wire world wrapper
writer
a b chunk overlay
gl gpu hid ik os sdl ui uri fx xml
""".split())


def load_layers(root):
    """The layering table of the check_layering.py beside this script."""
    found = importlib.util.spec_from_file_location("check_layering",
                                                  root / "scripts" / "check_layering.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.LAYERS, module.TOP


def is_file_entry(root, entry):
    """A table entry naming a file (perhaps a test that lives in the mirrored tree), or files
    by their stem, rather than a folder."""
    path = root / entry
    if "." in path.name or path.is_file():
        return True
    parent = path.parent
    return parent.is_dir() and any(child.name.startswith(path.name + ".")
                                   for child in parent.iterdir())


def library_folders(root, layers):
    """{folder: layer} of the table's folder entries."""
    return {entry: layer for entry, layer in layers.items()
            if isinstance(layer, int) and not is_file_entry(root, entry)}


def section_lines(text, heading):
    lines = text.splitlines()
    if heading not in lines:
        return None
    start = lines.index(heading) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start:end]


def table_rows(lines):
    """The cells of a markdown table's body rows."""
    rows = []
    for line in lines:
        if not line.startswith("|"):
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if all(set(cell) <= set("-: ") for cell in cells):
            continue
        rows.append(cells)
    return rows[1:]  # the first row is the heading


def ticked(cell):
    return re.findall(r"`([^`]+)`", cell)


def cmake_targets(root):
    targets = set()
    for cmake in root.rglob("CMakeLists.txt"):
        if "build" in cmake.relative_to(root).parts[:1]:
            continue
        targets.update(CMAKE_TARGET.findall(cmake.read_text(encoding="utf-8", errors="replace")))
    return targets


def map_errors(root, text, layers, top):
    lines = section_lines(text, LIBRARY_SECTION)
    if lines is None:
        return [f"no '{LIBRARY_SECTION}' section"]
    errors = []
    folders = library_folders(root, layers)
    targets = cmake_targets(root)
    on_map = {}
    for cells in table_rows(lines):
        if len(cells) < 4 or len(ticked(cells[0])) != 1:
            errors.append(f"library row '{' | '.join(cells)}' needs a folder, layer, library "
                          "and purpose, the folder in backticks")
            continue
        folder = ticked(cells[0])[0].rstrip("/")
        if folder in on_map:
            errors.append(f"{folder} is on the map twice")
        on_map[folder] = cells[1]
        if not (root / folder).is_dir():
            errors.append(f"{folder} is on the map but not in the tree")
        elif folder not in folders:
            errors.append(f"{folder} is on the map but not a library folder of the layering table")
        for library in ticked(cells[2]):
            if library not in targets:
                errors.append(f"{folder}: library {library} is not a target of any CMakeLists.txt")
    for folder, layer in sorted(folders.items()):
        if folder not in on_map:
            errors.append(f"{folder} (layer {layer} in the layering table) is not on the map")
            continue
        written = TOP_LAYER_NAME if layer == top else str(layer)
        if on_map[folder] != written:
            errors.append(f"{folder} is on the map at layer {on_map[folder]}, "
                          f"the layering table says {written}")
    return errors


def squashed(name):
    return re.sub(r"[^a-z0-9]", "", name.lower())


def glossary_terms(text):
    lines = section_lines(text, GLOSSARY_SECTION)
    if lines is None:
        return None
    terms = set()
    for cells in table_rows(lines):
        for written in cells[0].split(","):
            written = written.strip().strip("`")
            terms.add(written)
    return terms


def splits(run, words, terms):
    """Whether a run of lowercase letters and digits splits wholly into numbers, plain words
    and glossary terms."""
    can_end = [True] + [False] * len(run)
    for start in range(len(run)):
        if not can_end[start]:
            continue
        number = NUMBER.match(run, start)
        if number:
            can_end[number.end()] = True
        for end in range(start + 1, len(run) + 1):
            piece = run[start:end]
            if piece in terms or piece in words:
                can_end[end] = True
    return can_end[len(run)]


def tree_names(root):
    """{name: where it is first seen} of the namespaces and folders of the source trees."""
    names = {}
    for top in SCANNED:
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            rel = path.relative_to(root).as_posix()
            if path.is_dir():
                names.setdefault(path.name, f"folder {rel}")
            elif path.suffix in SOURCE_SUFFIXES:
                text = path.read_text(encoding="utf-8", errors="replace")
                for declared in NAMESPACE.findall(text):
                    for part in declared.split("::"):
                        if part:
                            names.setdefault(part, f"namespace {declared} in {rel}")
    return names


def tree_text(root):
    """Every path and source text of the source trees, lowercase, for finding terms."""
    parts = []
    for top in SCANNED:
        base = root / top
        if not base.is_dir():
            continue
        for path in base.rglob("*"):
            parts.append(path.relative_to(root).as_posix().lower())
            if path.is_file() and path.suffix in SOURCE_SUFFIXES:
                parts.append(path.read_text(encoding="utf-8", errors="replace").lower())
    return "\n".join(parts)


def glossary_errors(root, text):
    written_terms = glossary_terms(text)
    if written_terms is None:
        return [f"no '{GLOSSARY_SECTION}' section"]
    terms = {squashed(term) for term in written_terms} - {""}
    errors = []
    for name, where in sorted(tree_names(root).items()):
        run = squashed(name)
        if run and name not in NOT_OURS and not splits(run, PLAIN_WORDS, terms):
            errors.append(f"{name} ({where}) is not in the glossary")
    everything = tree_text(root)
    for term in sorted(written_terms):
        if term and term.lower() not in everything:
            errors.append(f"glossary term {term} is not used in the tree")
    return errors


def main(root=ROOT):
    layers, top = load_layers(root)
    map_path = root / MAP.name
    if not map_path.is_file():
        print(f"architecture map: {map_path.name} is missing", file=sys.stderr)
        return 1
    text = map_path.read_text(encoding="utf-8")
    errors = map_errors(root, text, layers, top) + glossary_errors(root, text)
    for line in errors:
        print(f"architecture map: {line}", file=sys.stderr)
    if errors:
        return 1
    print("architecture map: every library folder is on the map and every code name "
          "in the glossary")
    return 0


if __name__ == "__main__":
    sys.exit(main())
