#!/usr/bin/env python3
"""The layers check: what each part of the source tree may include, and the
namespace every name it declares is in.

    CheckLayers.py ROOT [--pending "file -> header" ...]

ROOT holds engine/, common/, drivers/ and tools/ (the repository, or the
test's small fixture). Prints one line for each fault and exits with 1 when
there is any. The rules are the tables below; a new part of the tree is one
entry in TREES.
"""
import argparse
import os
import re
import sys

# The engine's stack: each subsystem may use the ones listed for it (all of
# them lower in the stack), plus common/ and the video driver interface.
LAYERS = ["platform", "input", "audio", "graphics", "map", "script", "shell", "startup"]
MAY_USE = {
    "platform": [],
    "input": ["platform"],
    "audio": ["platform"],
    "graphics": ["platform", "input"],
    "map": ["platform", "input", "audio", "graphics"],
    "script": ["platform", "input", "audio", "graphics", "map"],
    "shell": ["platform", "input", "audio", "graphics", "map", "script"],
    "startup": ["platform", "input", "audio", "graphics", "map", "script", "shell"],
}
# Headers of a usable folder that a layer still may not include: the map
# engine makes, draws and destroys driver images only through its host.
NOT_FOR = {"map": ["graphics/VideoDriver.h"]}
# Namespaces a subsystem holds besides talvex::<folder>: start-up the
# settings library's, graphics the engine's calls into the driver.
EXTRA_NAMESPACES = {"startup": ["talvex::settings"], "graphics": ["talvex::video"]}
# The one header of drivers/ the engine sees.
DRIVER_INTERFACE = "drivers/video/VideoDriverApi.h"

# Includes that still point the wrong way, as "file -> header". Each entry is
# work in progress; remove it together with the include.
PENDING = []

# The parts beside the engine: where they are, what their quoted includes
# may start with (an include without a folder is the file's own folder's),
# and their namespaces. First match wins.
TREES = [
    # The Tiled converter, a library of its own inside common/.
    {"folder": "common/tiled", "may_include": ["common/"], "namespaces": ["talvex::tiled"]},
    # Format code shared by the engine and the tools: common/ is talvex itself.
    {"folder": "common", "may_include": ["common/"], "namespaces": ["talvex"]},
    # The driver interface, and the plug-ins that see only it and the
    # compositor. Their entry points are extern "C" at file scope, and a
    # plug-in names the drivers' code it calls with using-declarations.
    {"folder": "drivers", "may_include": ["common/", "drivers/"],
     "namespaces": ["talvex::drivers", "talvex::video"], "file_scope_using": True},
    # Each tool is its own folder; they share tools/common/ and common/.
    {"folder": "tools", "may_include": ["common/", "tools/common/"],
     "namespaces": ["talvex::tools"]},
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]*)"')
NAMESPACE = re.compile(r"^namespace ([A-Za-z0-9_:]*) ?\{")
FORWARD_DECLARATION = re.compile(r"^(class|struct|union) [A-Za-z0-9_]+;")
# What may stay at file scope anywhere: main, C entry points, environ, and
# forward declarations of SDL, SDL_mixer and SpiderMonkey types.
FILE_SCOPE = re.compile(r'^(int main\(|extern "C"|extern char\*\* environ;)')
THIRD_PARTY_DECLARATION = re.compile(r"^(class|struct|union) (SDL_|Mix_|JS)[A-Za-z0-9_]*;")
FILE_SCOPE_USING = re.compile(r"^using [A-Za-z0-9_:]+;")


def sources(root, folder):
    """Every .h and .cpp below root/folder, as paths relative to root."""
    found = []
    for directory, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith((".h", ".cpp")):
                found.append(os.path.relpath(os.path.join(directory, name), root))
    return sorted(found)


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for line in f:
            match = INCLUDE.match(line)
            if match:
                yield match.group(1)


def misplaced_names(root, path, own, file_scope_using=False):
    """The lines of `path` that declare a name outside the `own` namespaces.

    Another talvex namespace may be opened for forward declarations only; an
    anonymous namespace, in any talvex namespace, holds the file's own names.
    Lines are read as clang-format leaves them: namespaces open at the start
    of a line and close with "} // namespace", an extern "C" block (the
    drivers' entry points) with "} // extern "C"".
    """
    found = []
    stack = []  # "own", "foreign" or "c" for each open namespace or block
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    for line in lines:
        match = NAMESPACE.match(line)
        if match:
            name = match.group(1)
            if stack and stack[-1] != "c":
                if name == "":
                    stack.append("own")
                else:
                    if stack[-1] == "foreign":
                        found.append(line)
                    stack.append(stack[-1])
            elif name == "" or name in own:
                stack.append("own")
            elif re.match(r"^talvex(::|$)", name):
                stack.append("foreign")
            else:
                found.append(line)
                stack.append("foreign")
        elif line.startswith("} // namespace"):
            if stack:
                stack.pop()
        elif line.startswith('extern "C" {'):
            stack.append("c")
        elif line.startswith('} // extern "C"'):
            if stack:
                stack.pop()
        elif re.match(r"^[A-Za-z_]", line):
            kind = stack[-1] if stack else None
            if kind == "foreign" and not FORWARD_DECLARATION.match(line):
                found.append(line)
            elif kind is None and not (
                    FILE_SCOPE.match(line) or THIRD_PARTY_DECLARATION.match(line)
                    or (file_scope_using and FILE_SCOPE_USING.match(line))):
                found.append(line)
    return ["%s: %s" % (path, line) for line in found]


def check_engine(root, pending):
    """Faults of engine/, and the pending entries that were used."""
    faults, used = [], set()
    engine = os.path.join(root, "engine")
    for layer in LAYERS:
        own = ["talvex::" + layer] + EXTRA_NAMESPACES.get(layer, [])
        for path in sources(engine, layer):
            for line in misplaced_names(engine, path, own):
                faults.append("outside the subsystem's namespace: " + line)
            for header in includes(engine, path):
                folder = header.split("/")[0]
                if header.startswith("drivers/") and header != DRIVER_INTERFACE or \
                        header.startswith("tools/"):
                    faults.append("include outside what the engine sees: %s -> %s"
                                  % (path, header))
                    continue
                if folder == layer or folder not in LAYERS:
                    continue
                if folder in MAY_USE[layer] and header not in NOT_FOR.get(layer, []):
                    continue
                entry = "%s -> %s" % (path, header)
                if entry in pending:
                    used.add(entry)
                    continue
                faults.append("include against the layers: " + entry)
    return faults, used


def tree_of(path):
    for tree in TREES:
        if path == tree["folder"] or path.startswith(tree["folder"] + "/"):
            return tree
    return None


def check_trees(root):
    """Faults of common/, drivers/ and tools/."""
    faults = []
    for top in sorted({tree["folder"].split("/")[0] for tree in TREES}):
        for path in sources(root, top):
            tree = tree_of(path)
            for line in misplaced_names(root, path, tree["namespaces"],
                                        tree.get("file_scope_using", False)):
                faults.append("outside the folder's namespace: " + line)
            own_folder = os.path.dirname(path) + "/"
            for header in includes(root, path):
                if "/" not in header or header.startswith(own_folder):
                    continue
                if not any(header.startswith(allowed) for allowed in tree["may_include"]):
                    faults.append("include outside what %s/ may use: %s -> %s"
                                  % (tree["folder"], path, header))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root")
    parser.add_argument("--pending", nargs="*", help="replaces the PENDING list (for the test)")
    args = parser.parse_args()
    pending = PENDING if args.pending is None else args.pending
    if not os.path.isdir(os.path.join(args.root, "engine")):
        sys.exit("%s holds no engine/ folder" % args.root)

    faults, used = check_engine(args.root, pending)
    # An allow-list entry whose include is gone must go too, so the list only shrinks.
    for entry in pending:
        if entry not in used:
            faults.append("allowed include no longer present, remove it from the list: " + entry)
    faults += check_trees(args.root)
    for fault in faults:
        print(fault)
    if faults:
        print("the includes or namespaces do not follow the layers")
        return 1
    print("the includes and namespaces follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
