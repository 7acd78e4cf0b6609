#!/usr/bin/env python3
"""Runs every sh, C++, C, Python and JavaScript snippet of the given Markdown
files against one build, as a reader who copies them would.

A fenced block is marked by an HTML comment on the line before its fence:
  <!-- snippet: skip REASON -->   not run (a reason is required)
  <!-- snippet: continues -->     appended to the previous block of its
                                  language in the same file, run together
Everything else runs. C and C++ blocks are compiled with their #include lines
at the top and the rest as the body of main(); Python and JavaScript blocks
run as scripts (JavaScript as an ES module that imports "pavlshape"); sh
blocks run under bash -euo pipefail. Each runs in a scratch folder that
mirrors the source tree, where build/<any preset> is the build under test and
the tool is on PATH. Exit status 1 names every block that failed.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

LANGUAGES = {"sh": "sh", "bash": "sh", "cpp": "cpp", "c++": "cpp", "c": "c", "python": "python", "js": "js",
             "javascript": "js"}
MARKER = re.compile(r"^<!--\s*snippet:\s*(skip|continues)\b\s*(.*?)\s*-->\s*$")
FENCE = re.compile(r"^```([A-Za-z+]*)\s*$")


class Block:
    def __init__(self, path, line, language, text):
        self.path, self.line, self.language, self.text = path, line, language, text
        self.skip = None

    def name(self):
        return "%s:%d (%s)" % (os.path.basename(self.path), self.line, self.language)


def read_blocks(path):
    """The runnable blocks of one file, continuations merged into their first block."""
    lines = open(path, encoding="utf-8").read().split("\n")
    blocks, last = [], {}
    i = 0
    while i < len(lines):
        fence = FENCE.match(lines[i])
        if not fence:
            i += 1
            continue
        marker = MARKER.match(lines[i - 1]) if i > 0 else None
        if marker and marker.group(1) == "skip" and not marker.group(2):
            raise SystemExit("%s:%d: a skipped snippet must say why" % (path, i))
        end = i + 1
        while end < len(lines) and lines[end].strip() != "```":
            end += 1
        if end == len(lines):
            raise SystemExit("%s:%d: the block is not closed" % (path, i + 1))
        language = LANGUAGES.get(fence.group(1).lower())
        if language is not None:
            text = "\n".join(lines[i + 1:end]) + "\n"
            if marker and marker.group(1) == "continues":
                if language not in last:
                    raise SystemExit("%s:%d: nothing before it to continue" % (path, i + 1))
                last[language].text += text
            else:
                block = Block(path, i + 1, language, text)
                if marker:
                    block.skip = marker.group(2)
                blocks.append(block)
                last[language] = block
        i = end + 1
    return blocks


def as_program(text, prelude):
    """#include lines first, the rest in main()."""
    includes = [line for line in text.split("\n") if line.startswith("#include")]
    body = [line for line in text.split("\n") if not line.startswith("#include")]
    return "\n".join(prelude + includes) + "\nint main(void) {\n" + "\n".join(body) + "\nreturn 0;\n}\n"


class Runner:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="pavlshape-snippets-")
        # The source tree, with every build folder the README names leading to this build.
        self.tree = os.path.join(self.work, "tree")
        os.makedirs(os.path.join(self.tree, "build"))
        for entry in os.listdir(args.source):
            if entry not in ("build", ".git"):
                os.symlink(os.path.join(args.source, entry), os.path.join(self.tree, entry))
        for preset in ("dev", "release", "clang", "asan-ubsan"):
            os.symlink(args.build, os.path.join(self.tree, "build", preset))
        # The package resolved by name, as `npm install` would.
        os.makedirs(os.path.join(self.work, "node_modules"))
        os.symlink(os.path.join(args.source, "web"), os.path.join(self.work, "node_modules", "pavlshape"))
        self.env = dict(os.environ)
        self.env["PATH"] = os.path.dirname(args.tool) + os.pathsep + self.env.get("PATH", "")
        self.env["HOME"] = os.path.join(self.work, "home")
        os.makedirs(self.env["HOME"])
        self.env.pop("LD_LIBRARY_PATH", None)

    def have_python(self):
        return self.args.python_dir and os.path.isdir(os.path.join(self.args.python_dir, "pavlshape"))

    def have_js(self):
        return os.path.isfile(os.path.join(self.args.source, "web", "dist", "pavlshape-module.mjs"))

    def unavailable(self, block):
        uses_python = block.language == "python" or (block.language == "sh" and "python3" in block.text)
        if uses_python and not self.have_python():
            return "this build has no Python package"
        if block.language == "js" and not self.have_js():
            return "the WebAssembly module is not built (cmake --workflow --preset wasm)"
        if block.language in ("c", "cpp") and self.args.sanitized:
            return "the snippets are compiled without the sanitizers this build's libraries need"
        return None

    def run(self, command, cwd, **kw):
        return subprocess.run(command, cwd=cwd, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, timeout=300, **kw)

    def compile_and_run(self, block, index):
        source = os.path.join(self.work, "snippet%d.%s" % (index, block.language))
        exe = os.path.join(self.work, "snippet%d" % index)
        if block.language == "c":
            compiler = [self.args.cc, "-std=c99", "-pedantic"]
            prelude = ["#include <stdio.h>"]
        else:
            compiler = [self.args.cxx, "-std=c++17"]
            prelude = ["#include <cstdio>"]
        with open(source, "w", encoding="utf-8") as f:
            f.write(as_program(block.text, prelude))
        libs = self.args.libs
        rpath = ["-Wl,-rpath," + os.path.dirname(lib) for lib in libs if lib.endswith(".so") or ".so." in lib]
        result = self.run(compiler + ["-Wall", "-Werror", "-Wno-unused-variable", "-Wno-unused-but-set-variable",
                                      "-I", os.path.join(self.args.source, "include"), source, "-o", exe] + libs +
                          rpath, self.work)
        if result.returncode != 0:
            return result
        return self.run([exe], self.tree)

    def run_block(self, block, index):
        if block.language in ("c", "cpp"):
            return self.compile_and_run(block, index)
        if block.language == "python":
            env_path = self.args.python_dir
            self.env["PYTHONPATH"] = env_path
            return self.run([self.args.python, "-c", block.text], self.tree)
        if block.language == "js":
            script = os.path.join(self.work, "snippet%d.mjs" % index)
            with open(script, "w", encoding="utf-8") as f:
                f.write(block.text)
            return self.run([self.args.node, script], self.work)
        folder = os.path.join(self.work, "sh%d" % index)
        shutil.copytree(self.tree, folder, symlinks=True)
        return self.run(["bash", "-euo", "pipefail", "-c", block.text], folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--python", default="/usr/bin/python3")
    parser.add_argument("--python-dir", default="")
    parser.add_argument("--node", default="node")
    parser.add_argument("--cc", default="cc")
    parser.add_argument("--cxx", default="c++")
    parser.add_argument("--sanitized", action="store_true")
    parser.add_argument("--lib", dest="libs", action="append", default=[], help="a library the C and C++ link")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    runner = Runner(args)
    failed, ran, skipped = [], 0, 0
    try:
        for path in args.files:
            for index, block in enumerate(read_blocks(path)):
                why = block.skip or runner.unavailable(block)
                if why:
                    print("skip %s: %s" % (block.name(), why))
                    skipped += 1
                    continue
                result = runner.run_block(block, ran)
                ran += 1
                if result.returncode == 0:
                    print("ok   %s" % block.name())
                else:
                    print("FAIL %s (status %d):\n%s\n%s" % (block.name(), result.returncode, block.text,
                                                          result.stdout))
                    failed.append(block.name())
    finally:
        shutil.rmtree(runner.work, ignore_errors=True)
    print("%d snippets run, %d skipped, %d failed" % (ran, skipped, len(failed)))
    if ran == 0:
        print("no snippet ran")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
