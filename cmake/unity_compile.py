#!/usr/bin/env python3
"""Compiler launcher of the unity build: runs one compile, and splits a batch that fails as one.

CMake's unity build compiles the sources of a target in batches, one generated file including
several of them. Sources written to be compiled alone may not compile together: two helpers of
the same name in anonymous namespaces, a file-local overload that makes a header's call
ambiguous. Such a batch is not an error of the code, so this launcher retries it in parts: the
sources before the one the first error names are compiled as one batch, that source and the ones
after it as another, and a source alone is compiled directly. The parts are joined into the
object the build expects (`ld -r`) with one dependency file. A source that fails alone fails the
build with its own messages.

Usage (CMAKE_CXX_COMPILER_LAUNCHER): unity_compile.py [ccache] <compiler> <arguments>...
"""
import os
import re
import subprocess
import sys

UNITY_SOURCE = re.compile(r"[/\\]Unity[/\\]unity_[0-9]+_(cxx|c)\.(cxx|c)$")
INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def option_value(command, option):
    index = command.index(option)
    return index, command[index + 1]


def run(command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def first_named_source(output, sources):
    """The first of the batch's sources the compiler's messages mention, or None."""
    for path in re.findall(r"(/[^\s:,]+)", output.decode(errors="replace")):
        if path in sources:
            return sources.index(path)
    return None


def read_dependencies(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as depfile:
        text = depfile.read().replace("\\\n", " ")
    _, _, rest = text.partition(": ")
    # Spaces inside a path are escaped with a backslash.
    return re.findall(r"(?:\\ |[^\s])+", rest)


class Batch:
    def __init__(self, command):
        self.command = command
        self.source_index, self.unity_source = option_value(command, "-c")
        self.object_index, self.object = option_value(command, "-o")
        self.depfile = option_value(command, "-MF")[1] if "-MF" in command else None
        with open(self.unity_source, encoding="utf-8") as unity:
            self.sources = INCLUDE.findall(unity.read())
        self.parts = []
        self.groups = []

    def compile_part(self, source, first_try):
        """Compiles one source or a group of them into a part object; returns the failed output."""
        number = len(self.parts)
        part_object = f"{self.object}.part{number}.o"
        command = list(self.command)
        command[self.source_index + 1] = source
        command[self.object_index + 1] = part_object
        if self.depfile:
            command[command.index("-MF") + 1] = f"{part_object}.d"
        if first_try:
            # Only the first message is needed to split the group; the rest would cost time.
            command.append("-fmax-errors=1")
        result = run(command)
        if result.returncode != 0:
            return result.stdout
        sys.stdout.buffer.write(result.stdout)
        self.parts.append(part_object)
        return None

    def compile_sources(self, sources, failure=None):
        """Compiles the sources as one group, splitting it where the first message points."""
        if failure is None:
            if len(sources) == 1:
                failure = self.compile_part(sources[0], first_try=False)
                if failure is not None:
                    sys.stdout.buffer.write(failure)
                    sys.exit(1)
                return
            group = f"{self.object}.group{len(self.groups)}.cxx"
            self.groups.append(group)
            with open(group, "w", encoding="utf-8") as unity:
                unity.write("".join(f'#include "{source}"\n' for source in sources))
            failure = self.compile_part(group, first_try=True)
            if failure is None:
                return
        index = first_named_source(failure, sources)
        if index is None:
            # Nothing says which source: each alone tells whether the code itself is wrong.
            for source in sources:
                self.compile_sources([source])
            return
        # The sources before the named one compiled together; the named one starts a new group.
        split = max(index, 1)
        self.compile_sources(sources[:split])
        self.compile_sources(sources[split:])

    def join(self):
        compiler = next(arg for arg in self.command if os.path.basename(arg) != "ccache")
        result = run([compiler, "-r", "-nostdlib", "-o", self.object] + self.parts)
        sys.stdout.buffer.write(result.stdout)
        if result.returncode != 0:
            sys.exit(result.returncode)
        if self.depfile:
            # The group files go with the parts; the batch's own file stands for them.
            dependencies = {self.unity_source: None}
            for part in self.parts:
                for dependency in read_dependencies(f"{part}.d"):
                    if not dependency.startswith(f"{self.object}.group"):
                        dependencies[dependency] = None
            with open(self.depfile, "w", encoding="utf-8", errors="surrogateescape") as depfile:
                depfile.write(f"{self.object}: " + " \\\n  ".join(dependencies) + "\n")
        for leftover in self.parts + [f"{part}.d" for part in self.parts] + self.groups:
            if os.path.exists(leftover):
                os.remove(leftover)


def main():
    command = sys.argv[1:]
    if "-c" not in command or not UNITY_SOURCE.search(option_value(command, "-c")[1]):
        os.execvp(command[0], command)
    first = run(command + ["-fmax-errors=1"])
    if first.returncode == 0:
        sys.stdout.buffer.write(first.stdout)
        return
    batch = Batch(command)
    if len(batch.sources) < 2:
        sys.stdout.buffer.write(run(command).stdout)
        sys.exit(1)
    batch.compile_sources(batch.sources, failure=first.stdout)
    batch.join()
    print(f"note: {os.path.basename(batch.unity_source)} of {os.path.dirname(os.path.dirname(batch.unity_source))} "
          f"was compiled in {len(batch.parts)} parts", flush=True)


if __name__ == "__main__":
    main()
