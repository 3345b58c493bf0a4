#!/usr/bin/python3
"""Plays vorbix as a person does: real mouse clicks and key presses sent
through the X server (XTest, by xdotool), while a screen-reader client reads
the window through AT-SPI (pyatspi).

    vorbix_real_input.py <path to the vorbix program> <path>

Paths:
  wager-bar      clicks on each arrow of the wager bar with low cash, a click
                 held down, and the wheel: exactly one message for one click
  enter-after-card
                 a click on a card, then Enter: the round starts
  menus          menu items chosen with the mouse, and by a reader's action,
                 which answers at once; the boxes are read and closed
  thirty-rounds  thirty rounds with bets by mouse and by Enter after a card
                 click, wager bar clicks (also with low cash), ATM answers,
                 cash outs and New Game; every money box and every message
                 checked against the rules, computed from the cards read
  keyboard       the keyboard alone, no mouse event at all: the wager raised
                 on the bar, one refusal by Up past the cash, a round played,
                 a back and a table picture chosen in the options window, the
                 about window opened and closed; the focus read where it is
  held-arrow     Up held down on the wager bar: it repeats, and with the cash
                 below the wager it reaches, exactly one refusal
  focus-mark     a screenshot of a back with the keyboard focus and without:
                 the dotted focus mark inside the card's edge
  options-tab    the options window walked with Tab and Shift+Tab alone, on
                 each of its pages: every control is reached, OK included,
                 in one order forwards and its reverse backwards; every
                 object that can take the focus has a name, and only the
                 focused control (and what holds it) says it has the focus;
                 Enter on OK closes the window
  reader-wager   a reader's change of the bar's value to a wager of 400 with
                 cash 100 answers within a second; the refusal follows
  stale-registry the registry names a card library that is gone: the game
                 still shows its eight cards

Exits 0 when everything agrees with the rules, 1 when not, 77 (a skip) where
xdotool or pyatspi is missing. Run it inside tests/atspi/atspi-session.
"""

import math
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
from vorbix_round import (Failure, box_amount, card_value, find, find_app, fresh,  # noqa: E402
                          open_boxes, player_wins, press, read_box, sensitive, showing, stop, wait_for, walk)

import pyatspi  # noqa: E402  (vorbix_round has skipped where it is missing)

NO_MORE_THAN_CASH = ("You can not wager more than the total amount of cash you have!  If you need more cash, "
                     "press the ATM button (it's the dollar sign next to the CASH box) to get more.")
MUST_SURRENDER = ("You can not wager more than the total amount of cash you have!  You have no choice but to "
                  "surrender.")
NO_MONEY = "No money withdrawn."

class DisplayLost(Exception):
    """The virtual display went away under the program: the session tries
    another display."""


# How long the client watches for a second message after one click.
QUIET_SECONDS = 1.0


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=15)


def extents(acc):
    return fresh(acc).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def centre(acc):
    e = extents(acc)
    return e.x + e.width // 2, e.y + e.height // 2


def click(acc):
    x, y = centre(acc)
    xdo("mousemove", x, y, "click", 1)


def key(name):
    xdo("key", name)


def number_text(amount):
    """Number_Text of a whole amount: " 100", "-5"."""
    return ("-" if amount < 0 else " ") + str(abs(int(amount)))


class Game:
    """The running program, its controls as a reader finds them, and the
    money as the rules give it."""

    def __init__(self, program, registry=None):
        env = dict(os.environ)
        env.setdefault("QVPLATFORM_REGISTRY", os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                                           "vorbix-realinput-%d.ini" % os.getpid()))
        if registry:
            env["QVPLATFORM_REGISTRY"] = registry
        # A program that cannot reach a display which answers others is
        # started again, twice at most: on a machine shared with other
        # virtual displays a first connection can fail. A program that fails
        # every time has failed.
        for attempt in range(1, 4):
            self.process = subprocess.Popen([program], env=env)

            def started():
                if self.process.poll() is not None:
                    if subprocess.run(["xwd", "-root", "-silent"], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL).returncode != 0:
                        raise DisplayLost()
                    raise Failure("the program ended at start-up with %d" % self.process.returncode)
                return find_app(self.process.pid)
            try:
                self.app = wait_for("the game on the accessibility bus", started, 60)
                break
            except Failure as failure:
                if attempt == 3 or self.process.returncode is None:
                    raise
                print("%s; starting it again" % failure)
                time.sleep(1)
        self.c = {}

        def found_all():
            for name, label in (("bet", "Place Your Bet"), ("attack", "Attack"), ("surrender", "Surrender"),
                                ("atm", "Get More Cash"), ("cashout", "Cash Out")):
                self.c[name] = find(self.app, pyatspi.ROLE_PUSH_BUTTON, label)
            for caption in ("WON", "CASH", "WAGER"):
                self.c[caption] = next((a for a in walk(self.app) if a.name == caption
                                        and a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)), None)
            self.c["bar"] = find(self.app, pyatspi.ROLE_SCROLL_BAR, "WAGER")
            self.c["menu Game"] = find(self.app, pyatspi.ROLE_MENU_ITEM, "Game")
            self.c["menu Help"] = find(self.app, pyatspi.ROLE_MENU_ITEM, "Help")
            return all(self.c.values())
        wait_for("the table's controls", found_all, 30)
        # The money as the rules give it, from the start-up values.
        self.cash, self.wager, self.debt, self.position = 100, 5, 100, 495
        self.boxes_seen = 0

    def close(self):
        stop(self.process)

    # ---- reading ----

    def card(self, role_name):
        for acc in walk(self.app):
            try:
                if acc.description == role_name and acc.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_IMAGE):
                    return acc
            except Exception:
                continue
        return None

    def boxes(self):
        return open_boxes(self.app)

    def read_box(self, box):
        return read_box(box)

    def check_money(self, won=None):
        """The three boxes and the bar against the money the rules give."""
        def agree():
            return (box_amount(self.c["CASH"]) == self.cash and box_amount(self.c["WAGER"]) == self.wager
                    and (won is None or box_amount(self.c["WON"]) == won))
        try:
            wait_for("the money boxes", agree, 5)
        except Failure:
            raise Failure("the boxes read CASH %s, WAGER %s, WON %s; the rules give CASH %s, WAGER %s, WON %s"
                          % (box_amount(self.c["CASH"]), box_amount(self.c["WAGER"]), box_amount(self.c["WON"]),
                             self.cash, self.wager, won))
        position = int(fresh(self.c["bar"]).queryValue().currentValue)
        if position != self.position:
            raise Failure("the wager bar stands at %d, the rules give %d" % (position, self.position))

    # ---- boxes ----

    def expect_one_box(self, title, text, answer="return", after=None):
        """Exactly one box opens, with this title and text; it is answered
        (Return, the mouse on OK, or a reader's press), and no other box
        follows while the client watches."""
        box = wait_for("the box \"%s\"" % text[:40], lambda: self.boxes(), 10)[0]
        got_title, got_text, buttons = self.read_box(box)
        if got_title != title or got_text != text:
            raise Failure("a box titled %r reads %r; the rules give %r: %r" % (got_title, got_text, title, text))
        if list(buttons) != ["OK"]:
            raise Failure("the box offers the buttons %s, the rules give OK alone" % list(buttons))
        time.sleep(0.3)
        if len(self.boxes()) != 1:
            raise Failure("%d boxes are open at once" % len(self.boxes()))
        self.boxes_seen += 1
        if after:
            after()
        if answer == "return":
            key("Return")
        elif answer == "mouse":
            click(buttons["OK"])
        else:
            press(buttons["OK"])
        wait_for("the box to close", lambda: not self.boxes(), 10)
        self.expect_no_box()

    def expect_no_box(self, seconds=QUIET_SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            open_boxes = self.boxes()
            if open_boxes:
                _, text, _ = self.read_box(open_boxes[0])
                raise Failure("a box the rules do not give: %r" % text)
            time.sleep(0.05)

    # ---- money controls ----

    def atm(self, typed, answer="return"):
        """The ATM by the mouse: types the answer (None: Cancel)."""
        click(self.c["atm"])
        box = wait_for("the ATM's input box", lambda: self.boxes(), 10)[0]
        title, prompt, buttons = self.read_box(box)
        if title != "Built-In ATM" or not prompt.startswith("You have unlimited funds available through the ATM."):
            raise Failure("the ATM asks %r: %r" % (title, prompt))
        if sorted(buttons) != ["Cancel", "OK"]:
            raise Failure("the ATM offers %s" % sorted(buttons))
        field = next(a for a in walk(box) if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
        if fresh(field).queryText().getText(0, -1) != "100":
            raise Failure("the ATM's default answer is not 100")
        if typed is None:
            click(buttons["Cancel"]) if answer == "mouse" else press(buttons["Cancel"])
        else:
            key("ctrl+a")
            if typed:
                xdo("type", "--delay", 20, "--", typed)
            else:
                key("BackSpace")
            wait_for("the typed answer", lambda: fresh(field).queryText().getText(0, -1) == typed, 5)
            if answer == "mouse":
                click(buttons["OK"])
            else:
                key("Return")
        def input_box_closed():
            return not any(a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                           for b in self.boxes() for a in walk(b))
        wait_for("the ATM to close", input_box_closed, 10)
        if not typed:
            self.expect_one_box("Built-In ATM", NO_MONEY, answer="reader")
        else:
            n = math.floor(float(typed)) if typed.lstrip("-").replace(".", "", 1).isdigit() else 0
            self.cash += n
            self.debt += n
            self.expect_no_box(0.5)
        self.check_money()

    def cash_out(self, by_menu=False):
        if by_menu:
            self.choose("menu Game", "New Game")
        else:
            click(self.c["cashout"])
        text = ("Changing Up and Cashing Out.  You're taking home $" + number_text(self.cash) +
                " dollars.  [Keep in mind you owe $" + number_text(self.debt) +
                " dollars to your ATM when you get home.]  Thanks for playing 'Vorbix!'.  Click OK to start a new game.")
        self.expect_one_box("Vorbix!", text, answer="mouse")
        self.cash, self.wager, self.debt = 100, 5, 100
        self.check_money(won=0)

    def choose(self, heading, item):
        """A menu item chosen with the mouse: the heading, then the item."""
        click(self.c[heading])
        entry = wait_for("the menu item " + item,
                         lambda: next((a for a in walk(self.app) if a.getRole() == pyatspi.ROLE_MENU_ITEM
                                       and a.name == item and showing(a)), None), 10)
        time.sleep(0.2)
        click(entry)

    def bar_click(self, upper, hold=False):
        """One click on an arrow of the wager bar; the rules of the bar decide
        whether it refuses (one message) and where it ends."""
        e = extents(self.c["bar"])
        x, y = e.x + e.width // 2, (e.y + 3 if upper else e.y + e.height - 4)
        xdo("mousemove", x, y)
        xdo("mousedown" if hold else "click", 1)
        asked = min(500, self.position + 1) if not upper else max(1, self.position - 1)
        if asked == self.position:
            if hold:
                xdo("mouseup", 1)
            self.expect_no_box(0.5)
            self.check_money()
            return
        self.position = asked
        t = 501 - asked
        if t > self.cash:
            def while_open():
                if hold:
                    # The button stays down behind the box: no second box.
                    self.expect_no_box_beside_this_one()
            self.expect_one_box("Vorbix!", NO_MORE_THAN_CASH, answer="return" if not hold else "reader",
                                after=while_open)
            if self.cash >= 1:
                self.position = int(round(501 - self.cash))
                self.wager = 501 - self.position
            else:
                self.position = 500
        else:
            self.wager = t
            self.expect_no_box(0.3)
        if hold:
            xdo("mouseup", 1)
            self.expect_no_box(0.5)
        self.check_money()

    def expect_no_box_beside_this_one(self):
        deadline = time.monotonic() + QUIET_SECONDS
        while time.monotonic() < deadline:
            if len(self.boxes()) > 1:
                raise Failure("a second box opened behind the first while the button was held")
            time.sleep(0.05)

    def set_wager(self, wanted):
        """Clicks the arrows until the bar's wager is `wanted` (within cash)."""
        for _ in range(60):
            if self.wager == wanted and 501 - self.position == wanted:
                return
            self.bar_click(upper=501 - self.position < wanted)
        raise Failure("could not set the wager to %d" % wanted)

    # ---- rounds ----

    def bet(self, by_enter_after_card=False):
        """Places the bet by the mouse, or by a click on a card and Enter.
        Returns False when the rules refuse the bet."""
        if by_enter_after_card:
            click(self.card("Your card"))
            time.sleep(0.2)
            key("Return")
        else:
            click(self.c["bet"])
        if self.wager > self.cash or self.cash <= 0:
            self.expect_one_box("Vorbix!", NO_MORE_THAN_CASH)
            return False
        wait_for("the round to start", lambda: not sensitive(self.c["bet"]), 10)
        return True

    def play_round(self, by_enter_after_card=False):
        """One round from the bet to its close, with the money checked."""
        if not self.bet(by_enter_after_card):
            self.check_money()
            return "refused"
        player = wait_for("the player's card", lambda: self.card("Your card"), 10)
        dealer = wait_for("the dealer's card", lambda: self.card("Dealer's card"), 10)

        def settled():
            if sensitive(self.c["attack"]):
                return "tie"
            if sensitive(self.c["bet"]) and showing(player) and showing(dealer):
                return "over"
            return None
        outcome = wait_for("the round to end or tie", settled, 60)
        p, _ = card_value(player)
        d, _ = card_value(dealer)
        won = 0
        if outcome == "over":
            if p == d:
                raise Failure("equal cards ended the round without a tie")
            if player_wins(p, d):
                won = self.wager
            else:
                self.cash -= self.wager
            self.cash += won
            self.check_money(won=won)
            return "won" if won else "lost"
        if p != d:
            raise Failure("the round waits at a tie of unequal cards")
        if 2 * self.wager > self.cash:
            click(self.c["attack"])
            self.expect_one_box("Vorbix!", MUST_SURRENDER)
            click(self.c["surrender"])
            wait_for("the round to close", lambda: sensitive(self.c["bet"]), 30)
            self.cash -= math.ceil(self.wager / 2)
            self.check_money(won=0)
            return "surrendered"
        click(self.c["attack"])
        mine = wait_for("your vorbix card", lambda: self.card("Your vorbix card"), 10)
        theirs = wait_for("the dealer's vorbix card", lambda: self.card("Dealer's vorbix card"), 10)
        wait_for("the vorbix round to end", lambda: sensitive(self.c["bet"]) and not sensitive(self.c["attack"])
                 and showing(mine) and showing(theirs), 60)
        vp, _ = card_value(mine)
        vd, _ = card_value(theirs)
        if player_wins(vp, vd):
            won = self.wager if vp != vd else 0
        elif vp != vd:
            self.cash -= 2 * self.wager
        self.cash += won
        self.check_money(won=won)
        return "vorbix"


# ---- the keyboard ----

TABLE_TITLE = "^Vorbix! \\[v"

CARD_ROLES = ("Your card", "Dealer's card", "Your first face-down vorbix card", "Your second face-down vorbix card",
              "Your vorbix card", "Dealer's first face-down vorbix card", "Dealer's second face-down vorbix card",
              "Dealer's vorbix card")


def focused_in(root):
    """The object under `root` that has the keyboard focus, or None: the
    deepest one, since a widget that hands its focus to a child (the host of
    a card) reports it too."""
    found = []
    for acc in walk(root):
        try:
            if fresh(acc).getState().contains(pyatspi.STATE_FOCUSED):
                found.append(acc)
        except Exception:
            continue
    # A tab of the tab strip says it is focused while it is the current one
    # and anything inside the tab control has the focus.
    inside = [acc for acc in found if acc.getRole() != pyatspi.ROLE_PAGE_TAB]
    return (inside or found or [None])[-1]


def describe(acc):
    if acc is None:
        return "nothing"
    try:
        return "%s %r" % (acc.getRoleName(), acc.name or acc.description)
    except Exception:
        return "an object gone"


def window_id(pid, title):
    out = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--name", title],
                         capture_output=True, text=True, timeout=15).stdout.split()
    return out[-1] if out else None


class Keyboard:
    """The game played with real key presses only; the reader only reads,
    and finds where the focus is."""

    def __init__(self, game):
        self.game = game

    def give_focus(self, title):
        """Without a window manager nothing gives a shown window the keyboard
        focus: the X server is asked to, as a window manager would (no mouse)."""
        wid = wait_for("the window " + title, lambda: window_id(self.game.process.pid, title), 10)
        xdo("windowfocus", "--sync", wid)

    def back_to_table(self):
        """A dialog has closed: the table's window gets the keyboard focus
        back, as a window manager gives it."""
        wait_for("the dialogs to close", lambda: not self.game.boxes(), 10)
        self.give_focus(TABLE_TITLE)

    def focus(self, root=None):
        return focused_in(root or self.game.app)

    def expect_focus(self, what, probe, seconds=5):
        try:
            return wait_for(what, lambda: (lambda f: f if f is not None and probe(f) else None)(self.focus()),
                            seconds)
        except Failure:
            raise Failure("the focus is on %s, not on %s" % (describe(self.focus()), what))

    def tab_to(self, what, probe, limit=40, backwards=False, root=None, not_on=None):
        """Presses Tab until the focus is on what `probe` accepts; fails if it
        ever rests on what `not_on` accepts."""
        for _ in range(limit):
            focus = focused_in(root or self.game.app)
            if focus is not None and probe(focus):
                return focus
            if focus is not None and not_on and not_on(focus):
                raise Failure("Tab stopped on %s" % describe(focus))
            key("shift+Tab" if backwards else "Tab")
            time.sleep(0.15)
        raise Failure("Tab never reached %s (last on %s)" % (what, describe(focused_in(root or self.game.app))))

    def wager_key(self, name):
        """One step of the bar by a key; the rules decide as for a click."""
        game = self.game
        step = {"Up": -1, "Prior": -1, "Down": 1, "Next": 1}[name]
        asked = min(500, max(1, game.position + step))
        key(name)
        if asked == game.position:
            game.expect_no_box(0.5)
            return
        game.position = asked
        if 501 - asked > game.cash:
            game.expect_one_box("Vorbix!", NO_MORE_THAN_CASH, answer="return")
            self.back_to_table()
            game.position = int(round(501 - game.cash))
            game.wager = 501 - game.position
        else:
            game.wager = 501 - asked
            game.expect_no_box(0.3)
        game.check_money()


def is_card(acc):
    try:
        return acc.description in CARD_ROLES
    except Exception:
        return False


def is_bar(acc):
    return acc.getRole() == pyatspi.ROLE_SCROLL_BAR and acc.name == "WAGER"


def is_button(name):
    return lambda acc: acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and acc.name == name


def atm_by_keyboard(game, keyboard, typed):
    """The ATM from the keyboard: Tab to "$", Space, the amount typed over
    the default, Enter."""
    keyboard.tab_to("the ATM button", is_button("Get More Cash"), not_on=is_card)
    key("space")
    box = wait_for("the ATM's input box", lambda: game.boxes(), 10)[0]
    field = next(a for a in walk(box) if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
    wait_for("the answer field to have the focus",
             lambda: fresh(field).getState().contains(pyatspi.STATE_FOCUSED), 5)
    key("ctrl+a")
    xdo("type", "--delay", 20, "--", typed)
    wait_for("the typed answer", lambda: fresh(field).queryText().getText(0, -1) == typed, 5)
    key("Return")
    wait_for("the ATM to close", lambda: not game.boxes(), 10)
    keyboard.back_to_table()
    game.cash += int(typed)
    game.debt += int(typed)
    game.check_money()


def keyboard_round(game, keyboard):
    """One round by the keyboard: Space on "Place Your Bet", and at a tie
    Attack (or Surrender, where the cash does not cover it) reached by Tab."""
    keyboard.tab_to("Place Your Bet", is_button("Place Your Bet"), not_on=is_card)
    key("space")
    wait_for("the round to start", lambda: not sensitive(game.c["bet"]), 10)
    player = wait_for("the player's card", lambda: game.card("Your card"), 10)
    dealer = wait_for("the dealer's card", lambda: game.card("Dealer's card"), 10)

    def settled():
        if sensitive(game.c["attack"]):
            return "tie"
        if sensitive(game.c["bet"]) and showing(player) and showing(dealer):
            return "over"
        return None
    outcome = wait_for("the round to end or tie", settled, 60)
    p, _ = card_value(player)
    d, _ = card_value(dealer)
    if outcome == "over":
        if player_wins(p, d):
            game.cash += game.wager
            won = game.wager
        else:
            game.cash -= game.wager
            won = 0
        game.check_money(won=won)
        return "won" if won else "lost"
    choice = "Attack" if 2 * game.wager <= game.cash else "Surrender"
    keyboard.tab_to(choice, is_button(choice), not_on=is_card)
    key("space")
    if choice == "Surrender":
        wait_for("the round to close", lambda: sensitive(game.c["bet"]), 30)
        game.cash -= math.ceil(game.wager / 2)
        game.check_money(won=0)
        outcome = "surrendered"
    else:
        mine = wait_for("your vorbix card", lambda: game.card("Your vorbix card"), 10)
        theirs = wait_for("the dealer's vorbix card", lambda: game.card("Dealer's vorbix card"), 10)
        wait_for("the vorbix round to end", lambda: sensitive(game.c["bet"]) and not sensitive(game.c["attack"])
                 and showing(mine) and showing(theirs), 60)
        vp, _ = card_value(mine)
        vd, _ = card_value(theirs)
        won = 0
        if player_wins(vp, vd):
            won = game.wager if vp != vd else 0
        elif vp != vd:
            game.cash -= 2 * game.wager
        game.cash += won
        game.check_money(won=won)
        outcome = "vorbix"
    # Attack or Surrender, disabled as the round closes, hands the focus on.
    keyboard.expect_focus("Place Your Bet once the tie is played", is_button("Place Your Bet"))
    return outcome


def central_origin(game):
    """The top-left corner of the table's client area, below the menus: the
    "Rules:" caption lies at 12, 89 pixels in it."""
    rules = find(game.app, pyatspi.ROLE_LABEL, "Rules")
    e = extents(rules)
    return e.x - 12, e.y - 89


def screenshot():
    """The whole screen as (width, height, rgb bytes)."""
    data = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                          timeout=30, check=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    width, height, maxval = int(fields[1]), int(fields[2]), int(fields[3])
    if fields[0] != b"P6" or maxval != 255:
        raise Failure("an unexpected screenshot format %r, %d" % (fields[0], maxval))
    return width, height, data[pos:pos + width * height * 3]


def pixel(shot, x, y):
    width, _, rgb = shot
    i = (y * width + x) * 3
    return tuple(rgb[i:i + 3])


def options_by_keyboard(game, keyboard):
    """The options window from the menu by its access keys; back 5 and the
    wood chosen with Space and Enter; closed with Enter on its focused OK."""
    key("alt+g")
    time.sleep(0.3)
    key("o")
    window = wait_for("the options window", lambda: game.boxes(), 10)[0]
    if fresh(window).name != " Options...":
        raise Failure("the window opened is %r" % window.name)
    backs = {}
    for acc in walk(window):
        if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and acc.name.startswith("Card back, "):
            backs[acc.name] = acc
    if len(backs) != 13:
        raise Failure("the options window offers %d stock backs to a reader" % len(backs))
    for name, back in backs.items():
        if not fresh(back).getState().contains(pyatspi.STATE_FOCUSABLE):
            raise Failure("the back %s cannot take the focus" % name)
    keyboard.tab_to("the Roses back", lambda a: a.name == "Card back, Roses", root=window)
    key("space")
    wait_for("the table's backs to be roses",
             lambda: fresh(game.card("Your first face-down vorbix card")).name == "Card back, Roses", 5)

    # The other tab: its first picture takes the focus along.
    key("ctrl+Tab")
    cloth = keyboard.expect_focus("the green cloth", lambda a: a.name == "Green cloth")
    for acc in walk(window):
        if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and acc.name in ("Green cloth", "Dark blue marble",
                                                                      "Light brown wood", "Dark red brick wall"):
            if not fresh(acc).getState().contains(pyatspi.STATE_FOCUSABLE):
                raise Failure("the picture %s cannot take the focus" % acc.name)
    wood = keyboard.tab_to("the wood", lambda a: a.name == "Light brown wood", root=window)
    key("Return")
    # The table now shows the wood from its corner, as the box shows it from its own.
    ox, oy = central_origin(game)
    box = extents(wood)

    def table_is_wood():
        shot = screenshot()
        return pixel(shot, ox + 4, oy + 150) == pixel(shot, box.x + 2 + 4, box.y + 2 + 150)
    wait_for("the table to show the wood", table_is_wood, 5)
    if not fresh(window).getState().contains(pyatspi.STATE_SHOWING):
        raise Failure("a choice closed the options window")
    del cloth
    keyboard.tab_to("OK", is_button("OK"), root=window)
    key("Return")
    wait_for("the options window to close", lambda: not game.boxes(), 10)
    keyboard.back_to_table()


def about_by_keyboard(game, keyboard):
    key("alt+h")
    time.sleep(0.3)
    key("a")
    window = wait_for("the about window", lambda: game.boxes(), 10)[0]
    if fresh(window).name != "About Vorbix!":
        raise Failure("the window opened is %r" % window.name)
    keyboard.expect_focus("the about window's OK", is_button("OK"))
    key("space")
    wait_for("the about window to close", lambda: not game.boxes(), 10)
    keyboard.back_to_table()


def keyboard_only(game):
    keyboard = Keyboard(game)
    keyboard.give_focus(TABLE_TITLE)
    keyboard.expect_focus("Place Your Bet at start", is_button("Place Your Bet"))
    bar = keyboard.tab_to("the wager bar", is_bar, not_on=is_card)
    if not fresh(bar).getState().contains(pyatspi.STATE_FOCUSABLE):
        raise Failure("the wager bar is not focusable")
    # Up raises the wager; each step as a click.
    for _ in range(3):
        keyboard.wager_key("Up")
    keyboard.wager_key("Down")
    # With the cash lowered to the wager, Up past it meets one refusal.
    atm_by_keyboard(game, keyboard, str(game.wager - game.cash))
    keyboard.tab_to("the wager bar", is_bar, not_on=is_card)
    keyboard.wager_key("Up")
    atm_by_keyboard(game, keyboard, "100")
    outcome = keyboard_round(game, keyboard)
    print("round by the keyboard:", outcome, "cash", game.cash, "wager", game.wager)
    options_by_keyboard(game, keyboard)
    about_by_keyboard(game, keyboard)
    game.check_money()


def held_arrow(game):
    keyboard = Keyboard(game)
    keyboard.give_focus(TABLE_TITLE)
    keyboard.tab_to("the wager bar", is_bar, not_on=is_card)
    # The key repeats while held: with cash to spare the bar runs on.
    xdo("keydown", "Up")
    time.sleep(1.5)
    xdo("keyup", "Up")
    game.expect_no_box(0.5)
    position = int(fresh(game.c["bar"]).queryValue().currentValue)
    if position > 495 - 3:
        raise Failure("Up held down for 1.5 s moved the bar from 495 to %d only: no repeat" % position)
    game.position = position
    game.wager = 501 - position
    game.check_money()
    # The cash lowered to the wager: held again, one refusal and no more,
    # also once the box is closed by a reader while the key is still down.
    atm_by_keyboard(game, keyboard, str(game.wager - game.cash))
    keyboard.tab_to("the wager bar", is_bar, not_on=is_card)
    xdo("keydown", "Up")
    try:
        box = wait_for("the refusal", lambda: game.boxes(), 10)[0]
        _, text, buttons = game.read_box(box)
        if text != NO_MORE_THAN_CASH:
            raise Failure("the box reads %r" % text)
        game.expect_no_box_beside_this_one()
        press(buttons["OK"])
        keyboard.back_to_table()
        game.expect_no_box(1.5)
    finally:
        xdo("keyup", "Up")
    game.expect_no_box(0.5)
    game.check_money()


def focus_mark(game):
    """The focus mark seen on the screen: a back with the focus and the same
    back without it differ exactly on every other pixel of a rectangle three
    pixels inside the card's edge, where the colour is inverted."""
    keyboard = Keyboard(game)
    keyboard.give_focus(TABLE_TITLE)
    key("alt+g")
    time.sleep(0.3)
    key("o")
    window = wait_for("the options window", lambda: game.boxes(), 10)[0]
    roses = keyboard.tab_to("the Roses back", lambda a: a.name == "Card back, Roses", root=window)
    time.sleep(0.3)
    focused = screenshot()
    e = extents(roses)
    key("Tab")
    keyboard.expect_focus("the next back", lambda a: a.name == "Card back, Leaves 1")
    time.sleep(0.3)
    unfocused = screenshot()
    if (e.width, e.height) != (71, 95):
        raise Failure("the back is %dx%d pixels" % (e.width, e.height))
    marked = 0
    for y in range(e.height):
        for x in range(e.width):
            on_edge = 3 <= x <= 67 and 3 <= y <= 91 and (x in (3, 67) or y in (3, 91))
            a = pixel(focused, e.x + x, e.y + y)
            b = pixel(unfocused, e.x + x, e.y + y)
            want = tuple(255 - v for v in b) if on_edge and (x + y) % 2 == 0 else b
            if a != want:
                raise Failure("at (%d, %d) of the focused back: %s, the mark gives %s" % (x, y, a, want))
            marked += a != b
    if marked < 100:
        raise Failure("only %d pixels of the mark differ from the card" % marked)
    keyboard.tab_to("OK", is_button("OK"), root=window)
    key("Return")
    wait_for("the options window to close", lambda: not game.boxes(), 10)


def says_focused(acc):
    try:
        return fresh(acc).getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def ancestors(acc, root):
    """The objects that hold `acc`, up to `root`."""
    found = []
    try:
        parent = acc.parent
        while parent is not None and len(found) < 40:
            found.append(parent)
            if parent == root:
                break
            parent = parent.parent
    except Exception:
        pass
    return found


def the_focus(window):
    """What a reader finds focused in the window: the one focused object
    that every other object claiming the focus holds. Fails where two
    objects, neither holding the other, both say they have it."""
    claims = [acc for acc in walk(window) if says_focused(acc)]
    for leaf in claims:
        holders = ancestors(leaf, window)
        if all(other == leaf or other in holders for other in claims):
            return leaf
    if not claims:
        return None
    raise Failure("%s all say they have the focus" % ", ".join(describe(acc) for acc in claims))


def unnamed_focusable(window):
    """Objects a reader could land on and would announce as nothing."""
    nameless = []
    for acc in walk(window):
        try:
            acc = fresh(acc)
            if acc.getState().contains(pyatspi.STATE_FOCUSABLE) and acc.getState().contains(pyatspi.STATE_SHOWING) \
                    and not acc.name.strip():
                e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                nameless.append("%s at (%d, %d) %dx%d" % (acc.getRoleName(), e.x, e.y, e.width, e.height))
        except Exception:
            continue
    return nameless


def tab_cycle(window, key_name, limit=40):
    """Presses `key_name` until the focus comes back to where it started;
    the stops in order, each as the reader names it."""
    start = describe(wait_for("the focus in the options window", lambda: the_focus(window), 5))
    stops = [start]
    for _ in range(limit):
        key(key_name)
        time.sleep(0.2)
        focus = wait_for("the focus after %s" % key_name, lambda: the_focus(window), 5)
        name = describe(focus)
        if name == start:
            return stops
        if name in stops:
            raise Failure("%s came back to %s before %s: %s" % (key_name, name, start, stops))
        stops.append(name)
    raise Failure("%s never came back to %s: %s" % (key_name, start, stops))


def expect_cycle(window, expected):
    """Tab reaches exactly `expected`, in that order, from wherever the focus
    is in it; Shift+Tab the same stops in the reverse order."""
    forwards = tab_cycle(window, "Tab")
    if sorted(forwards) != sorted(expected):
        raise Failure("Tab stops at %s; the window has %s" % (forwards, expected))
    at = expected.index(forwards[0])
    if forwards != expected[at:] + expected[:at]:
        raise Failure("Tab goes %s, not in the order %s" % (forwards, expected))
    backwards = tab_cycle(window, "shift+Tab")
    reverse = list(reversed(expected))
    at = reverse.index(backwards[0])
    if backwards != reverse[at:] + reverse[:at]:
        raise Failure("Shift+Tab goes %s, not %s" % (backwards, reverse))
    print("Tab and Shift+Tab:", " -> ".join(forwards))


def options_tab(game):
    keyboard = Keyboard(game)
    keyboard.give_focus(TABLE_TITLE)
    key("alt+g")
    time.sleep(0.3)
    key("o")
    window = wait_for("the options window", lambda: game.boxes(), 10)[0]
    time.sleep(0.5)
    nameless = unnamed_focusable(window)
    if nameless:
        raise Failure("a reader announces nothing for %s" % "; ".join(nameless))
    backs = ["push button 'Card back, %s'" % name for name in (
        "Red Checks", "Blue Checks", "Red Hatch", "Blue Hatch", "Robot", "Roses", "Leaves 1", "Leaves 2", "Fish",
        "Conch Shell", "Castle", "Beach", "Hand")] + ["push button 'Custom card back'"]
    ok = "push button 'OK'"
    expect_cycle(window, ["page tab 'Card Style'"] + backs + [ok])

    # The other page, shown from the strip, which keeps the focus: its
    # pictures take the focus in turn, then OK.
    key("ctrl+Tab")
    wait_for("the Background page", lambda: describe(the_focus(window)) == "page tab 'Background'", 5)
    nameless = unnamed_focusable(window)
    if nameless:
        raise Failure("on the Background page a reader announces nothing for %s" % "; ".join(nameless))
    pictures = ["push button '%s'" % name for name in (
        "Green cloth", "Dark red brick wall", "Dark blue marble", "Light brown wood")]
    expect_cycle(window, ["page tab 'Background'"] + pictures + [ok])

    # Tab to OK, and Enter on it closes the window; the table keeps its look.
    for _ in range(8):
        if describe(the_focus(window)) == ok:
            break
        key("Tab")
        time.sleep(0.2)
    if describe(the_focus(window)) != ok:
        raise Failure("Tab did not bring the focus to OK")
    key("Return")
    wait_for("the options window to close", lambda: not game.boxes(), 10)
    if fresh(game.card("Your card")).name != "Card back, Red Checks":
        raise Failure("closing the options window changed the table's backs to %s" % game.card("Your card").name)
    keyboard.back_to_table()


def reader_wager(game):
    """A reader sets the bar to position 101, a wager of 400, with cash 100."""
    value = fresh(game.c["bar"]).queryValue()
    start = time.monotonic()
    value.currentValue = 101.0
    took = time.monotonic() - start
    if took > 1.0:
        raise Failure("the reader's change of the wager bar took %.1f s to answer" % took)
    game.position = 101
    game.expect_one_box("Vorbix!", NO_MORE_THAN_CASH, answer="reader")
    game.position = 401
    game.wager = 100
    game.check_money()


def stale_registry(game):
    names = []
    for role in CARD_ROLES:
        card = wait_for(role, lambda: game.card(role), 10)
        names.append(fresh(card).name)
    if any(not name.startswith("Card back, ") for name in names):
        raise Failure("the table's cards read %s" % names)
    print("eight cards with a stale registry entry:", names)


def stale_registry_file():
    """A registry whose entry for the card control names a library that is gone."""
    path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "vorbix-stale-%d.ini" % os.getpid())
    with open(path, "w") as f:
        f.write("; class registry\n"
                "[CLSID\\{42674AEA-87BE-101C-ABBC-00AA00A25549}]\n@=Zolvane QvCardDeck Control\n"
                "[CLSID\\{42674AEA-87BE-101C-ABBC-00AA00A25549}\\InprocServer32]\n"
                "@=/nonexistent/old-build/bin/libqvdeck32.so\nThreadingModel=Apartment\n")
    return path


# ---- the paths ----

def wager_bar(game):
    game.atm("-96")                         # cash 4
    game.bar_click(upper=True)              # asks 7: one refusal, back to 497 and a wager of 4
    game.bar_click(upper=False)             # 3
    game.bar_click(upper=True)              # 4
    game.bar_click(upper=True, hold=True)   # asks 5, held down behind the box
    game.atm("-4")                          # cash 0
    game.bar_click(upper=True)              # below 1: one refusal, the bar at 500
    game.bar_click(upper=False)             # at the end already: nothing
    game.bar_click(upper=True, hold=True)
    # The wheel over the bar asks for a higher wager too.
    x, y = centre(game.c["bar"])
    xdo("mousemove", x, y, "click", 4)
    game.position = 499
    game.expect_one_box("Vorbix!", NO_MORE_THAN_CASH)
    game.position = 500
    game.check_money()


def enter_after_card(game):
    for _ in range(2):
        before = game.cash
        outcome = game.play_round(by_enter_after_card=True)
        print("round after a card click and Enter:", outcome, "cash", before, "->", game.cash)


def open_and_close(game, heading, item):
    """A side window opened from its menu with the mouse and closed with its
    OK; the money stays as it was."""
    game.choose(heading, item)
    window = wait_for(item + "'s window", lambda: game.boxes(), 10)[0]
    ok = find(window, pyatspi.ROLE_PUSH_BUTTON, "OK")
    if ok is None:
        raise Failure(item + "'s window has no OK button")
    click(ok)
    wait_for(item + "'s window to close", lambda: not game.boxes(), 10)
    game.check_money()


def menus(game):
    game.atm("50")
    game.cash_out(by_menu=True)
    # Options and About by the mouse; each window closes with its OK.
    for heading, item in (("menu Game", "Options"), ("menu Help", "About Vorbix!")):
        open_and_close(game, heading, item)
    # A reader's action on New Game answers at once; the box is then read
    # and closed by the reader.
    entry = find(game.app, pyatspi.ROLE_MENU_ITEM, "New Game")
    start = time.monotonic()
    press(entry)
    took = time.monotonic() - start
    if took > 2:
        raise Failure("the reader's action on New Game took %.1f s to answer" % took)
    text = ("Changing Up and Cashing Out.  You're taking home $ 100 dollars.  [Keep in mind you owe $ 100 dollars "
            "to your ATM when you get home.]  Thanks for playing 'Vorbix!'.  Click OK to start a new game.")
    game.expect_one_box("Vorbix!", text, answer="reader")
    game.check_money()
    # Exit by the mouse ends the program.
    game.choose("menu Game", "Exit")
    try:
        code = game.process.wait(15)
    except subprocess.TimeoutExpired:
        raise Failure("Exit did not end the program")
    if code != 0:
        raise Failure("the program ended with %d after Exit" % code)


def thirty_rounds(game):
    outcomes = {}
    n = 0
    while n < 30:
        n += 1
        # Between rounds, what a player does, in turn.
        step = n % 10
        if step == 1 and n > 1:
            game.cash_out(by_menu=(n % 20 == 1))
        elif step == 2:
            game.atm("25")
        elif step == 3:
            game.atm(None)                       # Cancel: "No money withdrawn."
        elif step == 4 and game.cash >= 1:
            game.set_wager(min(game.cash, 12))
        elif step == 5:
            # Low cash: down to 3, then ask for more with the bar.
            if game.cash > 3:
                game.atm(str(3 - game.cash))
            game.bar_click(upper=True)
            game.bar_click(upper=True)
        elif step == 6:
            game.atm("40")
            game.set_wager(6)
        elif step == 7:
            game.atm("")                         # a cleared field: "No money withdrawn."
        elif step == 8 and game.cash >= 1:
            game.set_wager(min(game.cash, 30))
        elif step == 9:
            game.atm("abc")                      # no number: 0
        elif step == 0:
            open_and_close(game, "menu Help" if n % 20 else "menu Game", "About Vorbix!" if n % 20 else "Options")
        outcome = game.play_round(by_enter_after_card=(n % 3 == 0))
        outcomes[outcome] = outcomes.get(outcome, 0) + 1
        print("round %2d: %-11s CASH %d, WAGER %d, ATM debt %d" % (n, outcome, game.cash, game.wager, game.debt))
        if outcome == "refused":
            # Refused bets are no rounds: the player lowers the wager or
            # draws cash, and bets again.
            n -= 1
            if game.cash >= 1:
                game.set_wager(min(game.cash, 5))
        if game.cash < 1:
            game.atm("100")
    print("outcomes:", outcomes, "; boxes read:", game.boxes_seen)


PATHS = {"wager-bar": wager_bar, "enter-after-card": enter_after_card, "menus": menus,
         "thirty-rounds": thirty_rounds, "keyboard": keyboard_only, "held-arrow": held_arrow,
         "focus-mark": focus_mark, "reader-wager": reader_wager, "stale-registry": stale_registry,
         "options-tab": options_tab}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in PATHS:
        print(__doc__)
        return 2
    if not shutil.which("xdotool"):
        print("SKIP: xdotool is not installed (Debian package xdotool)")
        return 77
    game = None
    try:
        game = Game(sys.argv[1], registry=stale_registry_file() if sys.argv[2] == "stale-registry" else None)
        PATHS[sys.argv[2]](game)
    except DisplayLost:
        print("the virtual display stopped answering")
        return 75
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    except Exception as error:  # a reader's call that timed out, a lost program
        print("FAIL: %s: %s" % (type(error).__name__, error))
        return 1
    finally:
        if game:
            game.close()
    print("PASS:", sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
