#!/usr/bin/env python3
"""Fails on any include or CMake link that points from a lower floor to a
higher one, or between two folders on the same floor.

usage: check-layers.py SOURCE_ROOT
The floors are in SOURCE_ROOT/docs/floors.txt. A file belongs to the longest
folder of the table its path starts with; files of one folder (and of its
subfolders without a row of their own) may include each other freely.
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_floors(root):
    floors = {}
    with open(os.path.join(root, "docs", "floors.txt"), encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) != 2 or not words[0].isdigit():
                sys.exit(f"docs/floors.txt:{number}: expected '<floor> <folder>'")
            floors[words[1].rstrip("/")] = int(words[0])
    return floors


def folder_of(path, floors):
    best = None
    for folder in floors:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def tree_files(root):
    found = []
    for top in ("src", "app"):
        for directory, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                found.append(os.path.relpath(os.path.join(directory, name), root))
    return sorted(found)


def resolve(root, includer, header, quoted, sources, by_tail):
    """The tree file an include names, or None for a system or generated header."""
    candidates = [os.path.join("src", header)]
    if quoted:
        candidates.insert(0, os.path.normpath(os.path.join(os.path.dirname(includer), header)))
    for candidate in candidates:
        if candidate in sources:
            return candidate
    if not (quoted and includer.startswith("app/")):
        return None
    # The program's libraries put their own folders on the include path.
    matches = by_tail.get(os.path.basename(header), [])
    matches = [m for m in matches if m.endswith("/" + header)]
    if len(matches) > 1:
        raise ValueError(f"{header} could name any of {', '.join(matches)}")
    return matches[0] if matches else None


def check_includes(root, floors, sources, problems):
    by_tail = {}
    for path in sources:
        if path.startswith("app/"):
            by_tail.setdefault(os.path.basename(path), []).append(path)
    for path in sorted(sources):
        own = folder_of(path, floors)
        if own is None:
            problems.append(f"{path}: its folder has no floor in docs/floors.txt")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                try:
                    target = resolve(root, path, match.group(2), match.group(1) == '"', sources, by_tail)
                except ValueError as error:
                    problems.append(f"{path}:{number}: {error}")
                    continue
                if target is None:
                    continue
                other = folder_of(target, floors)
                if other is None or other == own:
                    continue
                if floors[other] >= floors[own]:
                    problems.append(f"{path}:{number}: includes {target}, but {other} (floor {floors[other]}) "
                                    f"is not below {own} (floor {floors[own]})")


def cmake_calls(text, command):
    """(line, arguments) of each call of command, comments removed."""
    plain = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(r"\b" + command + r"\s*\(([^()]*)\)", plain):
        line = plain.count("\n", 0, match.start()) + 1
        yield line, match.group(1)


def target_folder(directory, arguments):
    """Where a target's first named source lies: a folder's CMakeLists.txt may build its subfolders' libraries."""
    for argument in arguments:
        if argument.startswith("${CMAKE_SOURCE_DIR}/"):
            path = argument[len("${CMAKE_SOURCE_DIR}/"):]
        elif argument.startswith("${CMAKE_CURRENT_SOURCE_DIR}/"):
            path = os.path.join(directory, argument[len("${CMAKE_CURRENT_SOURCE_DIR}/"):])
        else:
            path = os.path.join(directory, argument)
        if argument.endswith(SOURCE_SUFFIXES) and "$" not in path:
            return os.path.dirname(os.path.normpath(path))
    return directory


def check_links(root, floors, files, problems):
    lists = [f for f in files if os.path.basename(f) == "CMakeLists.txt"]
    defined = {}
    texts = {}
    for path in lists:
        with open(os.path.join(root, path), encoding="utf-8") as text:
            texts[path] = text.read()
        for _, arguments in list(cmake_calls(texts[path], "add_library")) + list(cmake_calls(texts[path], "add_executable")):
            defined[arguments.split()[0]] = target_folder(os.path.dirname(path), arguments.split()[1:])
    for path in lists:
        for line, arguments in cmake_calls(texts[path], "target_link_libraries"):
            words = arguments.split()
            user = words[0]
            if user not in defined:
                continue
            own = folder_of(defined[user], floors)
            for dependency in words[1:]:
                if dependency not in defined or own is None:
                    continue
                other = folder_of(defined[dependency], floors)
                if other is None or other == own:
                    continue
                if floors[other] >= floors[own]:
                    problems.append(f"{path}:{line}: {user} links {dependency}, but {other} (floor {floors[other]}) "
                                    f"is not below {own} (floor {floors[own]})")


def main():
    root = sys.argv[1]
    floors = read_floors(root)
    files = tree_files(root)
    sources = {f for f in files if f.endswith(SOURCE_SUFFIXES)}
    problems = []
    check_includes(root, floors, sources, problems)
    check_links(root, floors, files, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) or link(s) point up a floor or sideways (docs/floors.txt)")
        return 1
    print(f"{len(sources)} files in {len(floors)} folders: every include and link points down a floor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
