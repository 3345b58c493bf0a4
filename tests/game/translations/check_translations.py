#!/usr/bin/python3
"""Checks the game's .ts translation files.

Every message is translated: none is unfinished, vanished or obsolete, none
is empty. Each translation keeps its source's placeholders (%1, %2), its one
access key marker (&) and its leading blanks (the rule lines' indentation),
and follows its language's typography: German „…“ quotes and ’, French
guillemets and a non-breaking space before : ; ! ? », Spanish opening ¿ and ¡.
Finally lupdate, run over copies of the files with the game's sources, must
find no text that is new (unfinished) or gone (vanished): the files are
current with the sources.

    check_translations.py --lupdate <lupdate> --ts <file.ts>... --sources <file>...

Exits 0 when every check passes, 1 with the problems listed otherwise.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NBSP = ("\u00a0", "\u202f")
# The game's name keeps its own exclamation mark in every language.
NAME = "Vorbix!"


def messages(path):
    """(context, source, translation element) of every message of a .ts file."""
    root = ET.parse(path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message.findtext("source") or "", message.find("translation")


def translation_texts(element):
    forms = element.findall("numerusform")
    return [f.text or "" for f in forms] if forms else [element.text or ""]


def access_keys(text):
    return len(re.findall(r"&(?!&)\S", text.replace("&&", "")))


def typography(language, text):
    """The ways `text` breaks its language's typography."""
    problems = []
    bare = text.replace(NAME, "")
    if language == "de":
        if "'" in text or '"' in text:
            problems.append("straight quotes or apostrophe (German uses „…“ and ’)")
        if bare.count("„") != bare.count("“"):
            problems.append("unpaired „…“")
    elif language == "fr":
        if "'" in text or '"' in text:
            problems.append("straight quotes or apostrophe (French uses « … » and ’)")
        for i, ch in enumerate(bare):
            if ch in ":;!?»" and (i == 0 or bare[i - 1] not in NBSP):
                # A colon between digits or in a path is no punctuation.
                if ch == ":" and i + 1 < len(bare) and not bare[i + 1].isspace():
                    continue
                problems.append("no non-breaking space before %r in ...%s" % (ch, bare[max(0, i - 12):i + 1]))
            if ch == "«" and (i + 1 >= len(bare) or bare[i + 1] not in NBSP):
                problems.append("no non-breaking space after « in %s..." % bare[i:i + 12])
    elif language == "es":
        if "'" in text or '"' in text:
            problems.append("straight quotes or apostrophe (Spanish uses «…» and ’)")
        if bare.count("?") != bare.count("¿"):
            problems.append("a question without its opening ¿")
        if bare.count("!") != bare.count("¡"):
            problems.append("an exclamation without its opening ¡")
    return problems


def check_file(path, problems):
    language = ET.parse(path).getroot().get("language", "")
    expected = os.path.basename(path).rsplit(".", 1)[0].split("_", 1)[-1]
    if language != expected:
        problems.append("%s: the file is for %r, its name says %r" % (path, language, expected))
    count = 0
    for context, source, translation in messages(path):
        count += 1
        where = "%s: %s: %r" % (os.path.basename(path), context, source[:50])
        if translation is None:
            problems.append(where + ": no translation")
            continue
        kind = translation.get("type")
        if kind:
            problems.append("%s: %s" % (where, kind))
            continue
        for text in translation_texts(translation):
            if not text.strip():
                problems.append(where + ": empty translation")
                continue
            if sorted(re.findall(r"%\d", text)) != sorted(re.findall(r"%\d", source)):
                problems.append(where + ": placeholders differ: %r" % text)
            if access_keys(text) != access_keys(source):
                problems.append(where + ": access keys differ: %r" % text)
            leading = len(source) - len(source.lstrip(" "))
            if len(text) - len(text.lstrip(" ")) != leading:
                problems.append(where + ": the source's %d leading blanks are not kept: %r" % (leading, text))
            for problem in typography(language.split("_")[0], text):
                problems.append("%s: %s" % (where, problem))
    if count == 0:
        problems.append(path + ": no messages")


def check_current(lupdate, ts_files, sources, problems):
    with tempfile.TemporaryDirectory() as folder:
        copies = []
        for path in ts_files:
            copy = os.path.join(folder, os.path.basename(path))
            shutil.copyfile(path, copy)
            copies.append(copy)
        run = subprocess.run([lupdate, "-silent", "-locations", "none", "-no-ui-lines"] + sources + ["-ts"] + copies,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            problems.append("lupdate failed: " + run.stdout)
            return
        for copy, path in zip(copies, ts_files):
            for context, source, translation in messages(copy):
                kind = translation.get("type") if translation is not None else "missing"
                if kind in ("unfinished", "vanished", "obsolete", "missing"):
                    state = "new in the sources" if kind == "unfinished" else "gone from the sources"
                    problems.append("%s: %s: %r is %s; run the lupdate target and translate it"
                                    % (os.path.basename(path), context, source[:50], state))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--ts", nargs="+", required=True)
    parser.add_argument("--sources", nargs="+", required=True)
    args = parser.parse_args()
    problems = []
    for path in args.ts:
        check_file(path, problems)
    check_current(args.lupdate, args.ts, args.sources, problems)
    for problem in problems:
        print("FAIL:", problem)
    if not problems:
        print("%d translation files complete and current" % len(args.ts))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
