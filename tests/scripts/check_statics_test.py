#!/usr/bin/env python3
"""Runs the screens' statics check on small trees and checks what it finds and lets pass."""
import importlib.util
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_statics.py"
_SPEC = importlib.util.spec_from_file_location("check_statics", SCRIPT)
check_statics = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(check_statics)

# Code with one mutable static or global each, and the name the check must report.
FLAGGED = [
    ("namespace global", "int32_t g_count = 0;\n", "g_count"),
    ("anonymous namespace", "namespace {\nSelection g_selection;\n}\n", "g_selection"),
    ("nested namespaces", "namespace a::b {\nnamespace {\nstd::vector<int> g_list;\n}\n}\n", "g_list"),
    ("brace initialised", "namespace app {\nFoo g_foo{1, 2};\n}\n", "g_foo"),
    ("made by a constructor call", "Entry gEntry(gRegistration);\n", "gEntry"),
    ("pointer to const", 'const char* kName = "x";\n', "kName"),
    ("function pointer", "void (*g_hook)(int) = nullptr;\n", "g_hook"),
    ("unnamed class's variable", "struct {\n    int a;\n} g_anonymous;\n", "g_anonymous"),
    ("function static", "Foo& Get() {\n    static Foo foo;\n    return foo;\n}\n", "foo"),
    ("function static in a class's inline function",
     "class A {\npublic:\n    static int& Cursor() {\n        static int cursor = 0;\n        return cursor;\n    }\n};\n",
     "cursor"),
    ("function static inside a loop", "void F() {\n    for (int i = 0; i < 3; ++i) {\n        static int seen;\n    }\n}\n",
     "seen"),
    ("static member", "class A {\n    static int32_t count_;\n};\n", "count_"),
    ("inline static member", "struct A {\n    inline static Foo shared{};\n};\n", "shared"),
    ("thread_local", "namespace {\nthread_local Foo* t_current = nullptr;\n}\n", "t_current"),
    ("constinit thread_local member", "struct A {\n    static constinit thread_local A* current_;\n};\n", "current_"),
]

# Code the check must let pass.
CLEAN = [
    ("constexpr", "constexpr int32_t kCount = 4;\nnamespace {\nconstexpr const char* kNames[] = {\"a\", \"b\"};\n}\n"),
    ("const objects", "const Foo kFoo{1, 2};\nconst std::array<const char*, 2> kNames = {\"a\", \"b\"};\n"
                      "const char* const kName = \"x\";\nconst Foo& kRef = Other();\n"),
    ("const class record made by a call",
     "const rk::game::GameObjectClass kClass(\"A\", sizeof(A), &A::Create);\n"),
    ("function declarations", "int32_t Pick(uint32_t (*random)(uint32_t count));\n"
                              "bool Quad(Cast& cast, std::array<Point, 4>* corners);\nvoid Run();\n"
                              "A::~A() = default;\n"),
    ("class with members and static functions",
     "class A {\npublic:\n    static A* Create(Allocator* allocator);\n    static constexpr int kSize = 3;\n"
     "    static const int kOther;\n    static void Each(void (*visit)(int));\n    int value_ = 0;\n"
     "    std::array<int, 3> cells_{};\n};\n"),
    ("declarations", "using Lookup = bool (*)(int);\ntypedef int Word;\nextern int g_elsewhere;\n"
                     "class Forward;\nstruct Record;\nenum class Kind : uint8_t { kA, kB };\n"
                     "template <class T>\nstruct Box {\n    T value;\n};\n"),
    ("locals and statements", "void F(int n) {\n    int x = 0;\n    Foo foo{1};\n    for (int i = 0; i < n; ++i) {\n"
                              "        x += i;\n    }\n    auto f = [&](int a) { return a + x; };\n"
                              "    static constexpr int kLimit = 3;\n    static const Foo kTable[] = {{1}, {2}};\n}\n"),
    ("constructor with initialisers", "A::A(int a) : a_(a), b_{2} {\n    int local = a;\n}\n"),
    ("comments, strings and macros", "// static int g_comment;\n/* int g_block = 0; */\n"
                                     "const char* const kText = \"static int g_string;\";\n"
                                     "#define KEEP(x) static int x\n"),
]


class StaticsCheckTest(unittest.TestCase):
    def scan(self, code):
        return list(check_statics.scan(code))

    def test_each_mutable_static_or_global_is_reported_by_name(self):
        for what, code, name in FLAGGED:
            with self.subTest(what=what):
                found = self.scan(code)
                self.assertEqual([entry[1] for entry in found], [name], found)

    def test_immutable_tables_declarations_and_locals_pass(self):
        for what, code in CLEAN:
            with self.subTest(what=what):
                self.assertEqual(self.scan(code), [])

    def test_the_line_of_the_declaration_is_reported(self):
        found = self.scan("// one\n\nnamespace {\n\nint32_t g_late = 0;\n}\n")
        self.assertEqual(found, [(5, "g_late", "global")])

    def run_on(self, files):
        """Writes {path: text} below a fresh root and runs the script on it."""
        with tempfile.TemporaryDirectory() as root:
            root = pathlib.Path(root)
            for path, text in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            result = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
            return result.returncode, result.stdout + result.stderr

    def test_the_screens_folders_are_checked_and_others_are_not(self):
        code, out = self.run_on({
            "src/ui/a.cpp": "int g_a = 0;\n",
            "src/overlay/title/b.h": "struct B {\n    static int count;\n};\n",
            "engine/ui/orvanite/c.cpp": "void F() {\n    static int calls;\n}\n",
            "src/game/d.cpp": "int g_elsewhere = 0;\n",
        })
        self.assertEqual(code, 1, out)
        self.assertIn("src/ui/a.cpp:1: mutable global 'g_a'", out)
        self.assertIn("src/overlay/title/b.h:2: mutable static member 'count'", out)
        self.assertIn("engine/ui/orvanite/c.cpp:2: mutable function static 'calls'", out)
        self.assertNotIn("g_elsewhere", out)

    def test_a_clean_tree_passes(self):
        code, out = self.run_on({"src/ui/a.cpp": "constexpr int kA = 1;\n"})
        self.assertEqual(code, 0, out)

    def test_allowed_entries_pass_and_stale_ones_are_reported(self):
        with tempfile.TemporaryDirectory() as root:
            root = pathlib.Path(root)
            (root / "src/ui").mkdir(parents=True)
            (root / "src/ui/a.cpp").write_text("int g_registered = 0;\n")
            allowed = {("src/ui/a.cpp", "g_registered"): "why", ("src/ui/gone.cpp", "g_gone"): "why"}
            problems = check_statics.check(root, check_statics.FOLDERS, allowed)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("g_gone", problems[0])

    def test_the_tree_itself_passes(self):
        result = subprocess.run([sys.executable, str(SCRIPT)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
