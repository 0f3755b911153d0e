#!/usr/bin/env python3
"""Writes the stand-in seed of the content-blocking package store.

The real extension package and domain feed are not available to the build, so the application
ships a minimal package in their place: every file the store's archive check and the page-script
builder ask for, empty rulesets, scripts that do nothing but carry the layout markers, and a
short feed of well-known ad and tracker domains. Its version, 2000.1.1, is older than any real
release, so the first update check replaces it.

    make_blocking_seed.py <output folder>

writes "Wrenloft-blocking-uBOLite.zip", "Wrenloft-blocking-feed.txt" and
"Wrenloft-blocking-seed.json". The archive's bytes depend only on this script, so tests may keep
golden files of what is built from it.
"""

import hashlib
import json
import os
import sys
import zipfile

VERSION = "2000.1.1"
# Every scriptlet piece ends by calling itself with this identifier; the builder ties them by it.
SECRET = "3f1c2a8e-5b7d-4e09-9a64-0c2f8b1d7e53"
RULESETS = ("ublock-filters", "easylist", "easyprivacy")
FIXED_TIME = (2000, 1, 1, 0, 0, 0)

MANIFEST = {
    "manifest_version": 3,
    "name": "__MSG_extName__",
    "short_name": "uBO Lite",
    "version": VERSION,
    "browser_specific_settings": {"safari": {"strict_min_version": "18.6"}},
    "permissions": ["declarativeNetRequest", "scripting", "storage"],
    "host_permissions": ["<all_urls>"],
    "background": {"scripts": ["/js/background.js"]},
    "declarative_net_request": {
        "rule_resources": [
            {"id": name, "enabled": True, "path": "/rulesets/main/%s.json" % name} for name in RULESETS
        ]
    },
    "icons": {"16": "img/icon_16.png"},
    "options_ui": {"page": "dashboard.html"},
}


def scriptlet(marker, note):
    return "// %s\n(function %s(secret) {\n})(\"%s\");\n" % (note, marker, SECRET)


def specific_data(ruleset):
    return json.dumps(
        {
            "rulesetId": ruleset,
            "selectors": [],
            "selectorLists": [],
            "selectorListRefs": [],
            "hostnames": [],
            "hasEntities": False,
            "regexes": [],
        },
        indent=1,
    ) + "\n"


def package_files():
    files = {
        "manifest.json": json.dumps(MANIFEST, indent=2) + "\n",
        "LICENSE.txt": "A stand-in for the real package; it blocks nothing on its own.\n",
        "js/background.js": "// stand-in background\n",
        "img/icon_16.png": "stand-in icon\n",
        "dashboard.html": "<!doctype html><title>Stand-in</title>\n",
        "js/scripting/css-api.js": "// stand-in\n",
        "js/scripting/css-procedural-api.js": "// stand-in\n",
        "rulesets/scripting/scriptlet/isolated/ublock-filters.js": "// stand-in\n",
        "rulesets/scriptlet-details.json": json.dumps(
            [["ublock-filters", {"MAIN": ["stand-in"]}], ["easylist", {}], ["easyprivacy", {"MAIN": ["stand-in"]}]]
        )
        + "\n",
        "rulesets/scripting/scriptlet/main/scriptlet-begin.js": scriptlet(
            "uBOL_scriptletFrameworkBegin", "scriptlet framework, first piece"
        ),
        "rulesets/scripting/scriptlet/main/ublock-filters.js": scriptlet("uBOL_scriptlets", "ublock-filters scriptlets"),
        "rulesets/scripting/scriptlet/main/easyprivacy.js": scriptlet("uBOL_scriptlets", "easyprivacy scriptlets"),
        "rulesets/scripting/scriptlet/main/scriptlet-end.js": scriptlet(
            "uBOL_scriptletFrameworkEnd", "scriptlet framework, last piece"
        )
        + "void 0;\n",
        "js/scripting/isolated-api.js": "self.isolatedAPI = self.isolatedAPI || {};\n",
        "js/scripting/css-specific.js": "(function uBOL_cssSpecific() {\n})();\n",
        "js/scripting/css-generic.js": "(function uBOL_cssGeneric() {\n})();\n",
    }
    for ruleset in RULESETS:
        files["rulesets/main/%s.json" % ruleset] = "[]\n"
        files["rulesets/scripting/specific/%s.json" % ruleset] = specific_data(ruleset)
        files["rulesets/scripting/specific/%s.js" % ruleset] = "(function() {\nconst specificImports = [];\n})();\n"
        files["rulesets/scripting/generic/%s.js" % ruleset] = "(function() {\nconst genericSelectorMaps = [];\n})();\n"
    return files


FEED = """[Adblock Plus]
! Title: Wrenloft stand-in domain feed
! Version: 2000.0101.0000.1
! A few well-known advertising and tracking domains, until the first update brings the real feed.
||doubleclick.net^
||googlesyndication.com^
||googleadservices.com^
||google-analytics.com^
||adnxs.com^
||scorecardresearch.com^
||outbrain.com^
||taboola.com^
||criteo.com^
||quantserve.com^
"""


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as existing:
            if existing.read() == data:
                return
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def build_archive():
    import io

    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        for path, text in sorted(package_files().items()):
            info = zipfile.ZipInfo(path, date_time=FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, text.encode("utf-8"))
    return buffer.getvalue()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_blocking_seed.py <output folder>")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    archive = build_archive()
    seed = {"version": VERSION, "packageSHA256": hashlib.sha256(archive).hexdigest()}
    write_if_changed(os.path.join(folder, "Wrenloft-blocking-uBOLite.zip"), archive)
    write_if_changed(os.path.join(folder, "Wrenloft-blocking-feed.txt"), FEED.encode("utf-8"))
    write_if_changed(os.path.join(folder, "Wrenloft-blocking-seed.json"), (json.dumps(seed) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
