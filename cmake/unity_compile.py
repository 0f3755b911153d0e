#!/usr/bin/env python3
"""Compiler launcher of the unity build: runs one compile, and splits a batch that fails as one.

CMake's unity build compiles the sources of a target in batches, one generated file including
several of them. Sources written to be compiled alone may not compile together: two helpers of
the same name in anonymous namespaces, a file-local overload that makes a header's call
ambiguous. Such a batch is no error of the code, so this launcher compiles it in groups instead:
sources that define the same file-local name (read from the sources) go to different groups, and
a group that still fails is split where its first error points: the sources before the one named
form one group, that source and the ones after it another, and a source alone is compiled
directly. The groups' objects are joined into the object the build expects (`ld -r`) with one
dependency file. A source that fails alone fails the build with its own messages.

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


def strip_comments_and_literals(text):
    """The source with comments, string and character literals blanked, lines kept. A quote
    after a digit separates digits (20'000)."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|(?:(?<![0-9A-Fa-f])|(?<=u8))\'(?:\\.|[^\'\\\n])*\'', re.S)
    return pattern.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), text)


DECLARED_TYPE = re.compile(r"^(?:template\s*<.*>\s*)?(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)")
USING_ALIAS = re.compile(r"^using\s+(\w+)\s*=\s*(.*)$")
USING_DECLARATION = re.compile(r"^using\s+(?:typename\s+)?((?:[\w:]*::)?(\w+))$")
KEYWORDS = {"void", "return", "operator", "const", "constexpr", "static", "inline", "auto", "typename"}


def declaration(head):
    """What a namespace-scope declaration introduces: (kind, name, detail), or None.

    kind is "using" for a using-declaration (detail: the name it brings in), "alias" (detail: the
    type it names), "function" (detail: its parameter types, as overloads of one name may stand
    side by side) or "name"."""
    head = re.sub(r"^template\s*<[^{;]*?>\s*(?=[a-zA-Z])", "", head)
    match = USING_DECLARATION.match(head)
    if match:
        return ("using", match.group(2), match.group(1).lstrip(":"))
    match = USING_ALIAS.match(head)
    if match:
        return ("alias", match.group(1), match.group(2))
    match = DECLARED_TYPE.match(head)
    if match:
        return ("name", match.group(1), None)
    # Macro calls (TEST, MATCHER_P, ...) and what cannot name anything of its own.
    if re.match(r"[A-Z_][A-Z0-9_]*\s*\(", head) or head.startswith(
            ("namespace", "extern", "template", "static_assert", "using", "friend")):
        return None
    initialiser = head.find("=")
    parameters = head.find("(")
    if parameters != -1 and (initialiser == -1 or parameters < initialiser):
        names = re.findall(r"[\w~]+", head[:parameters])
        if names and names[-1] not in KEYWORDS and "::" not in head[:parameters].split()[-1]:
            return ("function", names[-1], parameter_types(head[parameters + 1:]))
        return None
    names = re.findall(r"\w+", re.split(r"[={\[]", head, 1)[0])
    if names and names[-1] not in KEYWORDS:
        return ("name", names[-1], None)
    return None


def parameter_types(text):
    """The parameter list of a declaration without parameter names and defaults."""
    depth, parameters, current = 0, [], ""
    for character in text:
        if character in "<([" :
            depth += 1
        elif character in ">)]":
            if depth == 0:
                break
            depth -= 1
        if character == "," and depth == 0:
            parameters.append(current)
            current = ""
        else:
            current += character
    parameters.append(current)
    types = []
    for parameter in parameters:
        words = parameter.split("=")[0].split()
        if len(words) > 1 and re.fullmatch(r"\w+", words[-1]):
            words = words[:-1]
        types.append(" ".join(words))
    return ",".join(types)


def file_local_names(path):
    """What a source declares at namespace scope that another source of its batch could clash
    with: what its anonymous namespaces declare, its static and const namespace-scope objects,
    its using-declarations and its macros, as (kind, name, detail)."""
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            raw = source.read()
    except OSError:
        return set()
    found = {("macro", name, None) for name in re.findall(r"^\s*#\s*define\s+(\w+)", raw, re.M)}
    text = re.sub(r"^\s*#.*$", "", strip_comments_and_literals(raw), flags=re.M)
    scopes = []  # "namespace", "anonymous" or "other" for each open brace
    head = ""
    for token in re.finditer(r"[{};]|[^{};]+", text):
        piece = token.group(0)
        at_namespace_scope = all(scope != "other" for scope in scopes)
        if piece not in "{};":
            if at_namespace_scope:
                head += piece
            continue
        statement = " ".join(head.split())
        head = ""
        if piece == "}":
            if scopes:
                scopes.pop()
            continue
        if at_namespace_scope and statement:
            if piece == "{" and re.fullmatch(r"(?:inline\s+)?namespace(?:\s+[\w:]+)?", statement):
                scopes.append("namespace" if re.search(r"namespace\s+\w", statement) else "anonymous")
                continue
            internal = re.match(r"(?:static|constexpr|const)\b", statement) and "extern" not in statement
            if "anonymous" in scopes or internal or statement.startswith("using "):
                declared = declaration(statement)
                if declared:
                    found.add(declared)
        if piece == "{":
            scopes.append("other")
    return found


def clash(one, other):
    """Whether two declarations of one name cannot stand in one batch."""
    if one[0] == other[0] and one[0] in ("using", "alias"):
        # The same name brought in twice, or one type named alike twice, is allowed.
        return one[2] != other[2]
    if one[0] == "function" and other[0] == "function":
        return one[2] == other[2]
    return True


def groups_without_clashes(sources):
    """The sources in groups, in order, so that no two sources of a group clash by name."""
    groups = []
    for source in sources:
        declared = file_local_names(source)
        for group in groups:
            if not any(clash(mine, theirs) for mine in declared for theirs in group["by name"].get(mine[1], ())):
                break
        else:
            group = {"sources": [], "by name": {}}
            groups.append(group)
        group["sources"].append(source)
        for mine in declared:
            group["by name"].setdefault(mine[1], []).append(mine)
    return [group["sources"] for group in groups]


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
    batch = Batch(command)
    groups = groups_without_clashes(batch.sources)
    if len(groups) == 1:
        first = run(command + ["-fmax-errors=1"])
        if first.returncode == 0:
            sys.stdout.buffer.write(first.stdout)
            return
        if len(batch.sources) < 2:
            sys.stdout.buffer.write(run(command).stdout)
            sys.exit(1)
        batch.compile_sources(batch.sources, failure=first.stdout)
    else:
        for group in groups:
            batch.compile_sources(group)
    batch.join()
    target = os.path.basename(os.path.dirname(os.path.dirname(batch.unity_source)))
    print(f"note: {target.removesuffix('.dir')}: {os.path.basename(batch.unity_source)} was compiled in "
          f"{len(batch.parts)} parts", flush=True)


if __name__ == "__main__":
    main()
