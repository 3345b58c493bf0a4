#!/usr/bin/python3
"""Starts the installed game by its command name and checks it over AT-SPI.

Looks for `vorbix` on the PATH (as a player's terminal would), waits for the
main window with its eight table cards, plays one round with the screen-reader
client of tests/atspi (which checks the money against the rules) and ends the
game. Exits 0 when all of it works, 1 when not, 77 (a skip) without pyatspi.

    installed_game.py <folder of vorbix_round.py>
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, sys.argv[1] if len(sys.argv) > 1 else ".")
import vorbix_round  # noqa: E402  (exits 77 where pyatspi is missing)
from vorbix_round import Failure, find_app, fresh, pyatspi, wait_for, walk  # noqa: E402

TABLE_CARDS = {
    "Your card", "Dealer's card",
    "Your first face-down vorbix card", "Your second face-down vorbix card", "Your vorbix card",
    "Dealer's first face-down vorbix card", "Dealer's second face-down vorbix card", "Dealer's vorbix card",
}


def table_cards(app):
    """The table cards on show, by the place each one names."""
    seen = set()
    for acc in walk(app):
        try:
            if acc.description in TABLE_CARDS and fresh(acc).getState().contains(pyatspi.STATE_SHOWING):
                seen.add(acc.description)
        except Exception:
            continue
    return seen


def main():
    program = shutil.which("vorbix")
    if not program:
        print("FAIL: vorbix is not on the PATH")
        return 1
    print("starting", program)

    # The round client starts its own copy; this one is looked at first.
    game = subprocess.Popen(["vorbix"])
    try:
        app = wait_for("the game on the accessibility bus", lambda: find_app(game.pid), 60)
        window = wait_for("the main window",
                          lambda: next((a for a in walk(app) if a.getRole() == pyatspi.ROLE_FRAME), None), 30)
        print("main window:", window.name)
        if window.name != "Vorbix! [v1.01]":
            raise Failure("the main window is named %r" % window.name)
        try:
            cards = wait_for("eight table cards", lambda: table_cards(app) if len(table_cards(app)) == 8 else None, 30)
        except Failure:
            raise Failure("the table shows %d of its eight cards: %s" % (len(table_cards(app)), sorted(table_cards(app))))
        print("the table shows its eight cards")
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        game.terminate()
        game.wait(10)

    # vorbix_round would otherwise give the game a registry of its own; the
    # installed game must run with the user's (here, the throwaway home's).
    os.environ.setdefault("QVPLATFORM_REGISTRY",
                          os.path.join(os.environ["HOME"], ".config", "qvplatform", "classes.ini"))
    try:
        vorbix_round.play(program)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
