#!/usr/bin/python3
"""A real screen-reader client plays one round of vorbix over AT-SPI.

It starts the game program, finds it on the accessibility bus, reads the
money boxes, presses "Place Your Bet", reads the cards dealt by their names,
plays out a tie (Attack while the cash covers the doubled wager, else
Surrender), and checks the CASH box after the round against the game's rules,
computed from the card names it read. Exits 0 when they agree, 1 when they do
not, 77 (a skip) when no AT-SPI client library is installed.

    vorbix_round.py <path to the vorbix program>
"""

import math
import os
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)

VALUES = {"Ace": 1, "Deuce": 2, "Three": 3, "Four": 4, "Five": 5, "Six": 6, "Seven": 7,
          "Eight": 8, "Nine": 9, "Ten": 10, "Jack": 11, "Queen": 12, "King": 13}
SUITS = {"Clubs", "Diamonds", "Hearts", "Spades"}


class Failure(Exception):
    pass


def wait_for(what, probe, seconds):
    """Polls probe() until it gives something true; fails after `seconds`.

    An object can leave the bus between the moment the client lists it and
    the moment it reads it: a box that closes while its children are walked.
    The reader then answers with an error; that poll counts as "not yet", and
    the error is only reported if it still stands at the deadline."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            result = probe()
            last_error = None
        except GLib.Error as error:
            result, last_error = None, error
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what + (" (%s)" % last_error if last_error else ""))
        time.sleep(0.1)


def fresh(acc):
    try:
        acc.clearCache()
    except Exception:
        pass
    return acc


def walk(acc, depth=0):
    """Every object under acc, depth first (bounded)."""
    if acc is None or depth > 30:
        return
    yield acc
    try:
        count = acc.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def find(app, role, name=None, description=None):
    for acc in walk(app):
        try:
            if acc.getRole() != role:
                continue
            if name is not None and acc.name != name:
                continue
            if description is not None and acc.description != description:
                continue
            return acc
        except Exception:
            continue
    return None


def showing(acc):
    states = fresh(acc).getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def sensitive(acc):
    return fresh(acc).getState().contains(pyatspi.STATE_SENSITIVE)


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            action.doAction(i)
            return
    raise Failure("no press action on " + acc.name)


def open_boxes(app):
    """The program's dialogs that are showing now."""
    found = []
    try:
        count = app.childCount
    except Exception:
        return found
    for i in range(count):
        try:
            w = app.getChildAtIndex(i)
            if w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) and showing(w):
                found.append(w)
        except Exception:
            continue
    return found


def read_box(box):
    """A box's title, its text (the longest label) and its buttons by name."""
    labels, buttons = [], {}
    for acc in walk(box):
        try:
            role = acc.getRole()
            if role == pyatspi.ROLE_LABEL and acc.name:
                labels.append(acc.name)
            elif role == pyatspi.ROLE_PUSH_BUTTON:
                buttons[acc.name] = acc
        except Exception:
            continue
    return fresh(box).name, max(labels, key=len) if labels else "", buttons


def stop(process):
    """Ends the program: asked first, killed if it does not go."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)


def box_amount(box):
    """A money box's text, "$ 105.00" or "$-5.00", as a number."""
    text = fresh(box).queryText().getText(0, -1)
    if not text.startswith("$") or not text.endswith(".00"):
        raise Failure("unexpected money text " + repr(text))
    return float(text[1:-3].strip())


def card_value(card):
    """The value of a face-up card from its name, "Queen of Hearts"."""
    name = fresh(card).name
    value, _, suit = name.partition(" of ")
    if value not in VALUES or suit not in SUITS:
        raise Failure("not a card face: " + repr(name))
    return VALUES[value], name


def player_wins(p, d):
    """The Ace ranks above the King; of equal values only two Aces win."""
    if p > d:
        return d != 1
    return p == 1


def play(program):
    # The game reads its classes beside itself; a registry of this run's own
    # keeps the user's registrations out of it.
    env = dict(os.environ)
    env.setdefault("QVPLATFORM_REGISTRY", os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                                       "vorbix-atspi-%d.ini" % os.getpid()))
    game = subprocess.Popen([program], env=env)
    try:
        app = wait_for("the game on the accessibility bus", lambda: find_app(game.pid), 60)
        print("found the game:", app.name)

        controls = {}
        def found_all():
            controls["bet"] = find(app, pyatspi.ROLE_PUSH_BUTTON, "Place Your Bet")
            controls["attack"] = find(app, pyatspi.ROLE_PUSH_BUTTON, "Attack")
            controls["surrender"] = find(app, pyatspi.ROLE_PUSH_BUTTON, "Surrender")
            controls["atm"] = find(app, pyatspi.ROLE_PUSH_BUTTON, "Get More Cash")
            controls["cashout"] = find(app, pyatspi.ROLE_PUSH_BUTTON, "Cash Out")
            for caption in ("WON", "CASH", "WAGER"):
                controls[caption] = next((a for a in walk(app) if a.name == caption
                                          and a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)), None)
            return all(controls.values())
        wait_for("the table's buttons and money boxes", found_all, 30)

        cash = box_amount(controls["CASH"])
        wager = box_amount(controls["WAGER"])
        print("before the round: CASH %g, WAGER %g" % (cash, wager))
        if wager > cash:
            raise Failure("the game starts with a wager it cannot bet")

        def card(role_name):
            for acc in walk(app):
                try:
                    if acc.description == role_name and acc.getRole() in (pyatspi.ROLE_PUSH_BUTTON,
                                                                          pyatspi.ROLE_IMAGE):
                        return acc
                except Exception:
                    continue
            return None
        player = wait_for("the player's card", lambda: card("Your card"), 10)
        dealer = wait_for("the dealer's card", lambda: card("Dealer's card"), 10)
        print("before the round the cards read:", fresh(player).name, "/", fresh(dealer).name)

        wait_for("Place Your Bet to be enabled", lambda: sensitive(controls["bet"]), 10)
        press(controls["bet"])
        print("pressed Place Your Bet")

        # The round is over when the bet button is back; it waits at a tie
        # with Attack and Surrender enabled.
        def settled():
            if sensitive(controls["attack"]):
                return "tie"
            if sensitive(controls["bet"]) and showing(player) and showing(dealer):
                return "over"
            return None
        wait_for("the round to be dealt", lambda: not sensitive(controls["bet"]), 10)
        outcome = wait_for("the round to end or tie", settled, 60)
        p, p_name = card_value(player)
        d, d_name = card_value(dealer)
        print("dealt: your card %s, dealer's card %s" % (p_name, d_name))

        if outcome == "over":
            if p == d:
                raise Failure("equal cards ended the round without a tie")
            expected = cash + wager if player_wins(p, d) else cash - wager
        else:
            if p != d:
                raise Failure("the round waits at a tie of unequal cards")
            if 2 * wager <= cash:
                press(controls["attack"])
                print("tie: pressed Attack")
                vorbix_player = wait_for("your vorbix card", lambda: card("Your vorbix card"), 10)
                vorbix_dealer = wait_for("the dealer's vorbix card", lambda: card("Dealer's vorbix card"), 10)
                wait_for("the vorbix round to end",
                         lambda: sensitive(controls["bet"]) and not sensitive(controls["attack"])
                         and showing(vorbix_player) and showing(vorbix_dealer), 60)
                vp, vp_name = card_value(vorbix_player)
                vd, vd_name = card_value(vorbix_dealer)
                print("vorbix: your card %s, dealer's card %s" % (vp_name, vd_name))
                if vp == vd:
                    expected = cash
                elif player_wins(vp, vd):
                    expected = cash + wager
                else:
                    expected = cash - 2 * wager
            else:
                press(controls["surrender"])
                print("tie: pressed Surrender")
                wait_for("the round to close", lambda: sensitive(controls["bet"]), 30)
                expected = cash - math.ceil(wager / 2)

        # The boxes are rewritten as the round closes.
        def cash_settled():
            amount = box_amount(controls["CASH"])
            return ("ok", amount) if amount == expected else None
        try:
            wait_for("CASH to read %g" % expected, cash_settled, 5)
        except Failure:
            raise Failure("CASH reads %g after the round, the rules give %g"
                          % (box_amount(controls["CASH"]), expected))
        wager_after = box_amount(controls["WAGER"])
        if wager_after != wager:
            raise Failure("WAGER reads %g after the round, the bet was %g" % (wager_after, wager))
        print("after the round: CASH %g, as the rules give" % expected)
    finally:
        stop(game)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    try:
        play(sys.argv[1])
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
