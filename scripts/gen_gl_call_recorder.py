#!/usr/bin/env python3
"""Writes platform/gpu/gl/gl_call_entries.inc: one recording wrapper per GL entry point the
GL device calls, and the replay of each, from the prototypes of the system's GL header.

Run it again after the device starts calling another GL function:
    python3 scripts/gen_gl_call_recorder.py
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
HEADER = pathlib.Path("/usr/include/GL/glcorearb.h")
SOURCES = sorted((ROOT / "platform/gpu/gl").glob("*.cpp"))
OUTPUT = ROOT / "platform/gpu/gl_calls/gl_call_entries.inc"

# Calls whose pointer is an offset into a bound buffer: replayed as the same value.
OFFSET_POINTERS = {"glDrawElementsInstancedBaseVertexBaseInstance", "glDrawElementsIndirect", "glDrawArraysIndirect"}
# Calls whose read-only array is copied with the call: its size in bytes, from the arguments.
COPIED = {
    "glNamedBufferSubData": "static_cast<uint64_t>(size)",
    "glClearNamedFramebufferfv": "(buffer == GL_COLOR ? 4u : 1u) * sizeof(GLfloat)",
    "glClearNamedFramebufferiv": "(buffer == GL_COLOR ? 4u : 1u) * sizeof(GLint)",
    "glNamedFramebufferDrawBuffers": "static_cast<uint64_t>(n) * sizeof(GLenum)",
    "glSamplerParameterfv": "4 * sizeof(GLfloat)",
    "glClearNamedBufferData": "4 * sizeof(GLuint)",
    "glClearTexImage": "4 * sizeof(GLfloat)",
}
# Written by hand in the recorder: their data moves between the two calls.
HAND_WRITTEN = {"glMapNamedBufferRange", "glUnmapNamedBuffer"}


def category(name):
    if name.startswith("glDraw") or name == "glDispatchCompute":
        return "kDraw"
    if name in ("glBindTextureUnit", "glBindImageTexture"):
        return "kTextureBind"
    if name in ("glNamedBufferSubData", "glNamedBufferData", "glUnmapNamedBuffer", "glMapNamedBufferRange", "glCopyNamedBufferSubData") or "SubImage" in name:
        return "kUpload"
    if name.startswith(("glCreate", "glGen", "glDelete", "glTextureStorage", "glTextureView",
                        "glDebugMessage", "glPixelStore", "glTextureBufferRange")):
        return "kObject"
    if name.startswith(("glGet", "glIs")):
        return "kQuery"
    if name.startswith(("glBeginQuery", "glEndQuery", "glQueryCounter", "glBeginConditional",
                        "glEndConditional", "glFlush", "glMemoryBarrier")):
        return "kSync"
    if name.startswith(("glClear", "glBlit", "glCopy", "glGenerate")):
        return "kTransfer"
    return "kState"


def main():
    used = set()
    for source in SOURCES:
        used |= set(re.findall(r"\b(gl[A-Z][A-Za-z0-9_]*)\(", source.read_text()))
    prototypes = {}
    for line in HEADER.read_text().splitlines():
        match = re.match(r"GLAPI (.+?)\s*APIENTRY (gl\w+) \((.*)\);", line)
        if match and match.group(2) in used:
            prototypes[match.group(2)] = (match.group(1).strip(), match.group(3).strip())
    names = sorted(prototypes)
    out = ["// Written by scripts/gen_gl_call_recorder.py from the system's GL header: do not edit.",
           "// GL_CALL_ENTRY(name, category, replayable) for every recorded entry point.",
           "#ifdef GL_CALL_ENTRY"]
    for name in names:
        replayable = category(name) != "kObject" and not (
            name.startswith("glGet") and re.search(r"SubData|SubImage|InfoLog", name)) and not any(
            "const" in p and "*" in p for p in prototypes[name][1].split(",")
            if name not in COPIED and name not in OFFSET_POINTERS)
        out.append(f"GL_CALL_ENTRY({name}, {category(name)}, {str(replayable).lower()})")
    out.append("#endif")
    out.append("#ifdef GL_CALL_DEFINITIONS")
    for index, name in enumerate(names):
        if name in HAND_WRITTEN:
            continue
        result, params = prototypes[name]
        params = "" if params == "void" else params
        parts = [p.strip() for p in params.split(",")] if params else []
        args = [re.split(r"[\s*]+", p)[-1] for p in parts]
        types = [p[: p.rfind(a)].strip() for p, a in zip(parts, args)]
        packs = []
        replay = []
        blob = "nullptr, 0"
        replayable = category(name) != "kObject"
        for position, (kind, arg) in enumerate(zip(types, args)):
            pointer = "*" in kind
            const = kind.startswith("const")
            if pointer and const and name in COPIED and kind.replace(" ", "") in ("constvoid*", "constGLfloat*", "constGLint*", "constGLenum*"):
                blob = f"{arg}, {COPIED[name]}"
                packs.append("0")
                replay.append(f"reinterpret_cast<{kind}>(data)")
            elif pointer and const and name in OFFSET_POINTERS:
                packs.append(f"reinterpret_cast<uintptr_t>({arg})")
                replay.append(f"reinterpret_cast<{kind}>(static_cast<uintptr_t>(call.args[{position}]))")
            elif pointer and not const:
                # Outputs sized by the call itself could outgrow the replay's scratch space.
                if re.search(r"SubData|SubImage|InfoLog", name):
                    replayable = False
                packs.append("0")
                replay.append(f"reinterpret_cast<{kind}>(scratch)")
            elif pointer:
                replayable = False
                packs.append("0")
                replay.append("nullptr")
            else:
                packs.append(f"Pack({arg})")
                replay.append(f"Unpack<{kind}>(call.args[{position}])")
        ret = "" if result == "void" else "return "
        out.append(f"extern \"C\" {result} {name}({params}) {{")
        out.append(f"    static const auto real = RealEntry<decltype(&{name})>(\"{name}\");")
        packed = ", ".join(packs)
        out.append(f"    Note(GlCallId::{name}, {{{packed}}}, {blob});")
        out.append("    const DriverTimer timer;")
        out.append(f"    {ret}real({', '.join(args)});")
        out.append("}")
        if not replayable:
            out.append(f"static constexpr ReplayFunction Replay_{name} = nullptr;")
        else:
            out.append(f"static void Replay_{name}(const GlCall& call, const void* data, void* scratch) {{")
            out.append("    (void)data; (void)scratch; (void)call;")
            out.append(f"    static const auto real = RealEntry<decltype(&{name})>(\"{name}\");")
            out.append(f"    (void)real({', '.join(replay)});" if result != "void" else f"    real({', '.join(replay)});")
            out.append("}")
    out.append("#endif")
    OUTPUT.write_text("\n".join(out) + "\n")


main()
