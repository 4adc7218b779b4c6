#!/usr/bin/env python3
"""The layering check against small trees made here: a few libraries, their
manifest and a map whose layer list the check holds them to."""

import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-layering")
loader = importlib.machinery.SourceFileLoader("check_layering", TOOL)
module_spec = importlib.util.spec_from_loader("check_layering", loader)
check_layering = importlib.util.module_from_spec(module_spec)
loader.exec_module(check_layering)

# Two layers: a core library, and a runtime library above it that links it.
SOURCES = {
    "Core/Core.h": "#pragma once\n",
    "Core/Core.cpp": '#include "Core/Core.h"\n',
    "Runtime/Runtime.h": '#pragma once\n#include "Core/Core.h"\n',
    "Runtime/Runtime.cpp": '#include "Runtime/Runtime.h"\n',
}
LIBRARIES = {
    "orvex_core": {"sources": ["Core/Core.cpp", "Core/Core.h"], "links": []},
    "orvex_runtime": {"sources": ["Runtime/Runtime.cpp", "Runtime/Runtime.h"], "links": ["orvex_core"]},
}
MAP = """# Map

## Layers

1. **Core** — [Core/](../Core/) (`orvex_core`): the bottom.
2. **Runtime** — [Runtime/](../Runtime/)
   (`orvex_runtime`): uses 1.

## The frame

1. Not a layer: `orvex_elsewhere` and [Nowhere/](../Nowhere/) are not read here.
"""


def write_tree(root, sources, libraries, map_text):
    for path, text in sources.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as stream:
            stream.write(text)
    os.makedirs(os.path.join(root, "docs"), exist_ok=True)
    with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w") as stream:
        stream.write(map_text)
    os.makedirs(os.path.join(root, "build"), exist_ok=True)
    manifest = os.path.join(root, "build", "layering-manifest.txt")
    with open(manifest, "w") as stream:
        for name, library in libraries.items():
            stream.write("library %s\n" % name)
            for source in library["sources"]:
                stream.write("source %s\n" % os.path.join(root, source))
            for link in library["links"]:
                stream.write("link %s\n" % link)
    return manifest


def with_library(name, sources, links):
    libraries = dict(LIBRARIES)
    libraries[name] = {"sources": sources, "links": links}
    return libraries


# (case, sources, libraries, map, the faults expected, each by a word it holds)
CASES = [
    ("a tree that keeps its layers", SOURCES, LIBRARIES, MAP, []),
    ("a library that links a later layer",
     dict(SOURCES, **{"Core/Low.cpp": ""}), with_library("orvex_low", ["Core/Low.cpp"], ["orvex_runtime"]),
     MAP.replace("(`orvex_core`)", "(`orvex_core`, `orvex_low`)"),
     ["orvex_low (layer 1) links orvex_runtime of the later layer 2"]),
    ("a library the map leaves out",
     dict(SOURCES, **{"Audio/Audio.cpp": ""}),
     with_library("orvex_audio", ["Audio/Audio.cpp"], ["orvex_core"]), MAP,
     ["orvex_audio stands in no layer"]),
    ("a library named in two layers", SOURCES, LIBRARIES,
     MAP.replace("(`orvex_runtime`)", "(`orvex_runtime`, `orvex_core`)"),
     ["puts orvex_core in layer 2 too"]),
    ("a library the build does not have", SOURCES, LIBRARIES,
     MAP.replace("(`orvex_core`)", "(`orvex_core`, `orvex_gone`)"),
     ["names orvex_gone"]),
    ("a folder that does not exist", SOURCES, LIBRARIES,
     MAP.replace("[Core/](../Core/)", "[Core/](../Core/), [Old/](../Old/)"),
     ["links ../Old/, which does not exist"]),
    ("a layer that links none of its library's folders", SOURCES, LIBRARIES,
     MAP.replace("[Runtime/](../Runtime/)", "[Core/](../Core/)"),
     ["links none of its folders (Runtime)"]),
    ("layers out of order", SOURCES, LIBRARIES,
     MAP.replace("2. **Runtime**", "3. **Runtime**"),
     ["numbers its layer 3 where 2 belongs"]),
    ("an include of a library not linked",
     dict(SOURCES, **{"Core/Core.cpp": '#include "Runtime/Runtime.h"\n'}), LIBRARIES, MAP,
     ["includes Runtime/Runtime.h of orvex_runtime, which orvex_core does not link"]),
    ("a map without layers", SOURCES, LIBRARIES, "# Map\n",
     ["has no numbered list under \"## Layers\""]),
]


class CheckLayeringTest(unittest.TestCase):
    def test_faults_name_what_breaks_the_layers(self):
        for case, sources, libraries, map_text, expected in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                manifest = write_tree(root, sources, libraries, map_text)
                _, faults = check_layering.check(manifest, os.path.join(root, "docs", "ARCHITECTURE.md"), root)
                self.assertEqual(len(faults), len(expected), "\n".join(faults))
                for words in expected:
                    self.assertTrue(any(words in fault for fault in faults), "\n".join(faults))


if __name__ == "__main__":
    sys.exit(unittest.main())
