#!/usr/bin/env python3
"""Fails on a mutable static or global in the screens and the layout layer.

A screen's state belongs to the screen (or the UI manager, the scene, or the out-game context the
program owns): a value kept in a static or a global would be shared by a second screen, window
or program run in the same process. This check reads the sources of the folders below at the
level of statements (comments, strings and preprocessor lines taken out) and reports:

- a variable declared at namespace scope (named or anonymous namespace) that is not const;
- a static data member of a class that is not const;
- a function's static local variable that is not const;
- any thread_local variable (it is still shared by every screen of its thread).

A declaration is immutable when it is constexpr, or const outside any template argument and
with no pointer after its last const ("const char* x" is a pointer that may change; "const
char* const x" is not). References cannot be seated again and count as immutable.

A few entries are allowed by ALLOWED: each names its file and variable and says why it holds no
per-screen state. Run with paths to check other trees (the test does so on small fixtures).
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ["src/ui", "src/overlay", "engine/ui"]
SUFFIXES = {".cpp", ".h", ".hpp", ".inl"}

_RESOURCE_TYPE = "a resource type registration: the type's record, entered once into the list of types"
_OUTGAME_CONTEXT = "which out-game context and screen set are current; the state itself is the program's"

# (file relative to the root, variable) -> why it may stay.
ALLOWED = {
    ("src/ui/outgame_context.cpp", "context"):
        "the out-game context of code that runs without one installed (tools, tests)",
    ("src/ui/outgame_context.cpp", "g_installedOutgameContext"): _OUTGAME_CONTEXT,
    ("src/ui/outgame_context.cpp", "t_installedScreenSet"): _OUTGAME_CONTEXT,
    ("src/ui/gamesetting/game_settings_catalogue.cpp", "gRoomRuleItemLookup"):
        "the look-up the online room screens register at start-up: a function, no screen state",
    ("src/overlay/main_menu/main_menu_seq.cpp", "g_creators"):
        "the menu screens' makers, registered at start-up: functions, no screen state",
    ("src/ui/topmenu/auto_difficulty_question.cpp", "g_autoDifficultyQuestionClass"):
        "the class of the story's question window, registered at start-up: a class record, no screen state",
    ("src/ui/gamesetting/one_point_tutorial_window.cpp", "g_onePointTutorialClass"):
        "the class of the story's one-point tutorial window, registered at start-up: a class record, no screen state",
    ("src/ui/gamesetting/adventure_stage_lookups.cpp", "g_adventureStageLookups"):
        "the story's look-ups of the stage being played, registered at start-up: functions, no screen state",
    ("src/ui/teamselect/skill_battle_entry.cpp", "g_adventureStageTeamWriter"):
        "the story's writer of the stage's teams, registered at start-up: a function, no screen state",
    ("src/ui/gumo2pwindialogue/story_result_books.cpp", "g_storyResultBooks"):
        "the story's books of the stage being played, registered at start-up: functions, no screen state",
    ("src/overlay/mydata/mydata_kansyou_bgm_adv_tab.cpp", "g_galleryStoryLinks"):
        "the story's stage link look-ups the gallery lists its scenes from, registered at start-up: functions, no screen state",
    ("src/ui/outgameobject/save_icon.cpp", "g_saveIcon"):
        "the program's one save icon, asked about by the save thread's loop, which has no screen context",
    ("engine/ui/text/text_app_module.cpp", "gInstance"):
        "the program's text module, made and ended once by the program like the other modules",
    ("engine/ui/sprite/res_orvanite_project.cpp", "gProjectRegistration"): _RESOURCE_TYPE,
    ("engine/ui/sprite/res_orvanite_project.cpp", "gProjectEntry"): _RESOURCE_TYPE,
    ("engine/ui/text/res_text.cpp", "gTextRegistration"): _RESOURCE_TYPE,
    ("engine/ui/text/res_text.cpp", "gTextEntry"): _RESOURCE_TYPE,
    ("engine/ui/text/res_text.cpp", "gProjectRegistration"): _RESOURCE_TYPE,
    ("engine/ui/text/res_text.cpp", "gProjectEntry"): _RESOURCE_TYPE,
    ("engine/ui/text/res_text.cpp", "gMetaRegistration"): _RESOURCE_TYPE,
    ("engine/ui/text/res_text.cpp", "gMetaEntry"): _RESOURCE_TYPE,
}

_CLASS_WORDS = re.compile(r"\b(class|struct|union|enum)\b")
_SKIP_STARTS = re.compile(
    r"^(using|typedef|template|friend|static_assert|extern|namespace|class|struct|union|enum|"
    r"return|public|private|protected|case|default|goto|break|continue|delete|throw)\b")
_BLOCK_TAIL = re.compile(r"(\)|\}|\b(else|do|try|const|override|final|noexcept|mutable)|:)\s*$")


def strip_code(text):
    """Text with comments, string and character literals and preprocessor lines blanked
    (newlines kept, so line numbers still hold)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
            continue
        if c not in " \t":
            line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        raw = re.match(r'R"([^(\s]*)\(', text[i:i + 20]) if c == "R" else None
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, i + len(raw.group(0)))
            end = n if end < 0 else end + len(close)
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def _without_template_args(text):
    depth, out = 0, []
    for c in text:
        if c == "<":
            depth += 1
        elif c == ">" and depth > 0:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def _top_level(text):
    """The text outside parentheses, brackets and braces."""
    depth, out = 0, []
    for c in text:
        if c in "([{":
            depth += 1
        elif c in ")]}" and depth > 0:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def _declarator_part(stmt):
    """The declaration without its initialiser."""
    depth = 0
    for k, c in enumerate(stmt):
        if c in "([{<":
            depth += 1
        elif c in ")]}>" and depth > 0:
            depth -= 1
        elif c == "=" and depth == 0:
            return stmt[:k]
    brace = stmt.find("{")
    return stmt if brace < 0 else stmt[:brace]


def is_immutable(stmt):
    decl = _without_template_args(_declarator_part(stmt))
    if re.search(r"\bconstexpr\b", decl):
        return True
    consts = [m.end() for m in re.finditer(r"\bconst\b", decl)]
    if not consts:
        return False
    after = decl[consts[-1]:]
    if "&" in after and "*" not in after:
        return True
    return "*" not in after


def is_function(stmt):
    decl = _declarator_part(stmt)
    paren = decl.find("(")
    if paren < 0:
        return False
    if re.match(r"\(\s*[*&]", decl[paren:]):  # a pointer or reference to a function
        return False
    head = decl[:paren].rstrip()
    if not re.search(r"([A-Za-z_]\w*|operator\s*\S+|>)$", head):
        return False
    return not _are_call_arguments(decl[paren:])


def _are_call_arguments(parens):
    """True when a parenthesised list holds values, not parameters: "Entry entry(registration)"
    makes a variable. Types are named in CamelCase here or end in _t, so a lone other
    lower-case name, a literal, an address or a sizeof is a value."""
    depth, close = 0, len(parens)
    for k, c in enumerate(parens):
        depth += c == "("
        depth -= c == ")"
        if depth == 0:
            close = k
            break
    inner = _without_template_args(parens[1:close]).strip()
    if not inner or inner == "void":
        return False
    for piece in _top_level(inner).split(","):
        piece = piece.strip()
        if re.match(r'^(""|\d|&|sizeof\b|nullptr\b|true\b|false\b)', piece):
            return True
        if re.fullmatch(r"[a-z_]\w*", piece) and not piece.endswith("_t") and piece not in _BUILTIN_TYPES:
            return True
    return False


_BUILTIN_TYPES = {"void", "int", "char", "bool", "float", "double", "unsigned", "signed", "long", "short", "auto"}


def declared_name(stmt):
    pointer = re.search(r"\(\s*[*&]\s*([A-Za-z_]\w*)\s*\)", _declarator_part(stmt))
    if pointer:
        return pointer.group(1)
    decl = _top_level(_without_template_args(_declarator_part(stmt)))
    names = re.findall(r"[A-Za-z_]\w*", decl)
    return names[-1] if names else "?"


class _Scope:
    def __init__(self, kind, header, line):
        self.kind, self.header, self.line = kind, header, line


def _classify(stmt):
    s = stmt.strip()
    if s.count("(") > s.count(")"):
        return "init"
    if re.search(r"\bnamespace\b", s) or re.match(r'^extern\s*""\s*$', s):
        return "ns"
    if re.search(r"(?<![=!<>])=(?!=)", _top_level(s)) and "operator" not in s:
        return "init"
    if _CLASS_WORDS.search(_without_template_args(s)) and not s.endswith(")"):
        return "class"
    if s == "" or "->" in s or _BLOCK_TAIL.search(s):
        return "block"
    return "init"


def scan(text):
    """Yields (line, name, what) for each mutable static or global in the code."""
    code = strip_code(text)
    stack = []
    stmt, stmt_line = "", 1
    line = 1
    for c in code:
        if c == "\n":
            line += 1
        if c == "{":
            kind = _classify(stmt)
            if kind == "init" or (stack and stack[-1].kind == "init"):
                stack.append(_Scope("init", "", line))
                stmt += c
                continue
            stack.append(_Scope(kind, stmt, stmt_line))
            stmt = ""
            continue
        if c == "}":
            scope = stack.pop() if stack else _Scope("block", "", line)
            if scope.kind == "init":
                stmt += c
            elif scope.kind == "class":
                stmt = scope.header + " {} "
            else:
                stmt = ""
            continue
        if c == ";":
            if stack and stack[-1].kind == "init":
                stmt += c
                continue
            found = _examine(" ".join(stmt.split()), stack)
            if found:
                yield (stmt_line, declared_name(found[1]), found[0])
            stmt = ""
            continue
        if not stmt.strip():
            stmt_line = line
        stmt += c


def _examine(stmt, stack):
    """(what, declaration) when the statement declares a mutable static or global, else None."""
    s = re.sub(r"^(\[\[[^\]]*\]\]\s*)+", "", stmt).strip()
    if not s:
        return None
    kinds = [scope.kind for scope in stack]
    thread_local = re.search(r"\bthread_local\b", s) is not None
    mutable = thread_local or not is_immutable(s)
    label = "thread_local" if thread_local else None
    if "block" in kinds:
        if re.match(r"^(static|thread_local)\b", s) and not is_function(s) and mutable:
            return (label or "function static", s)
        return None
    if kinds and kinds[-1] == "class":
        if re.match(r"^((inline|constinit)\s+)*(static|thread_local)\b", s) and not is_function(s) and mutable:
            return (label or "static member", s)
        return None
    body = s.find(" {} ")
    if body >= 0:
        # A class defined in place: a variable only when a name follows its body.
        header, tail = s[:body], s[body + 4:].strip()
        if not re.match(r"^[*&\s]*[A-Za-z_]\w*", tail):
            return None
        if re.search(r"\bconst\b", header) and "*" not in tail and not thread_local:
            return None
        return (label or "global", tail)
    if _SKIP_STARTS.match(s) or is_function(s) or not mutable:
        return None
    return (label or "global", s)


def source_files(root, folders):
    for folder in folders:
        base = root / folder
        if not base.exists():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield path


def check(root, folders, allowed):
    problems = []
    used = set()
    for path in source_files(root, folders):
        rel = path.relative_to(root).as_posix()
        for line, name, what in scan(path.read_text(encoding="utf-8", errors="replace")):
            if (rel, name) in allowed:
                used.add((rel, name))
                continue
            problems.append(f"{rel}:{line}: mutable {what} '{name}'")
    for entry in sorted(set(allowed) - used):
        problems.append(f"{entry[0]}: allowed '{entry[1]}' is no longer there; take it off the list")
    return problems


def main(argv):
    root = pathlib.Path(argv[1]).resolve() if len(argv) > 1 else ROOT
    allowed = ALLOWED if root == ROOT else {}
    problems = check(root, FOLDERS, allowed)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_statics: {len(problems)} mutable statics or globals; the state belongs to "
              "its screen, the UI manager, the scene or the out-game context")
        return 1
    print("check_statics: no mutable statics or globals in " + ", ".join(FOLDERS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
