#!/usr/bin/python3
"""A screen-reader client reads the real game in the language of its locale.

Starts the game program with LANG set to the given locale (and LANGUAGE,
LC_ALL and LC_MESSAGES unset), finds it on the accessibility bus and reads,
word for word: the window's caption, the buttons, the money boxes, the rules,
the table cards' places and the menus; then presses the cash-out button and
reads its message, and the ATM button and reads its input box (Qt's own
buttons included) and the message that Cancel brings. Under C every text is
the game's own English, byte for byte. Exits 0 when every text is as
expected, 1 when not, 77 (a skip) without pyatspi.

    vorbix_language.py <path to the vorbix program> <C | de_DE.UTF-8 | fr_FR.UTF-8 | es_ES.UTF-8>
"""

import os
import subprocess
import sys

from vorbix_round import Failure, find, find_app, fresh, press, pyatspi, wait_for, walk

NBSP = "\u00a0"

# What a reader hears in each language. The caption, the title of the game's
# boxes and the money are the same in every language.
TEXTS = {
    "C": {
        "buttons": ["Place Your Bet", "Attack", "Surrender", "Get More Cash", "Cash Out"],
        "boxes": ["WON", "CASH", "WAGER"],
        "rules": ("Rules", "Dealer matches your bet when your card is highest; ties go to vorbix: You must double "
                           "your bet to 'attack', or you can re-claim 50% of your bet through a 'surrender'."),
        "places": ["Your card", "Dealer's card", "Your first face-down vorbix card",
                   "Your second face-down vorbix card", "Your vorbix card", "Dealer's first face-down vorbix card",
                   "Dealer's second face-down vorbix card", "Dealer's vorbix card"],
        "menus": ["Game", "Help"],
        "items": ["New Game", "Options", "Exit", "About Vorbix!"],
        "cash out": ("Changing Up and Cashing Out.  You're taking home $ 100 dollars.  [Keep in mind you owe $ 100 "
                     "dollars to your ATM when you get home.]  Thanks for playing 'Vorbix!'.  Click OK to start a "
                     "new game."),
        "ok": "OK",
        "atm title": "Built-In ATM",
        "atm prompt": ("You have unlimited funds available through the ATM. (How's that for a fantasy?)  Please "
                       "indicate how much cash you want to withdraw."),
        "cancel": "Cancel",
        "no money": "No money withdrawn.",
    },
    "de_DE.UTF-8": {
        "buttons": ["Einsatz setzen", "Angreifen", "Aufgeben", "Mehr Geld abheben", "Auszahlen"],
        "boxes": ["Plus", "Geld", "Einsatz"],
        "rules": ("Regeln", "Die Bank zahlt 1:1, wenn Ihre Karte die höhere ist; Gleichstand heißt Vorbix: "
                            "Verdoppeln Sie Ihren Einsatz zum „Angreifen“ oder holen Sie 50 % Ihres Einsatzes "
                            "durch „Aufgeben“ zurück."),
        "places": ["Ihre Karte", "Karte der Bank", "Ihre erste verdeckte Vorbix-Karte",
                   "Ihre zweite verdeckte Vorbix-Karte", "Ihre Vorbix-Karte", "Erste verdeckte Vorbix-Karte der Bank",
                   "Zweite verdeckte Vorbix-Karte der Bank", "Vorbix-Karte der Bank"],
        "menus": ["Spiel", "Hilfe"],
        "items": ["Neues Spiel", "Optionen", "Beenden", "Über Vorbix!"],
        "cash out": ("Jetons einlösen und auszahlen. Sie nehmen $ 100 Dollar mit nach Hause. [Denken Sie daran: Zu "
                     "Hause schulden Sie Ihrem Geldautomaten $ 100 Dollar.] Danke, dass Sie „Vorbix!“ gespielt "
                     "haben. Klicken Sie auf OK, um ein neues Spiel zu beginnen."),
        "ok": "OK",
        "atm title": "Eingebauter Geldautomat",
        "atm prompt": ("Über den Geldautomaten steht Ihnen unbegrenzt Geld zur Verfügung. (Ist das nicht "
                       "traumhaft?) Bitte geben Sie an, wie viel Bargeld Sie abheben möchten."),
        "cancel": "Abbrechen",
        "no money": "Kein Geld abgehoben.",
    },
    "fr_FR.UTF-8": {
        "buttons": ["Miser", "Attaquer", "Abandonner", "Retirer de l’argent", "Encaisser"],
        "boxes": ["Gain", "Solde", "Mise"],
        "rules": ("Règles", "Le croupier paie votre mise si votre carte est plus forte ; en cas d’égalité, vorbix : "
                            "Doublez votre mise pour « attaquer », ou bien reprenez 50 % de votre mise en "
                            "choisissant d’« abandonner »."),
        "places": ["Votre carte", "Carte du croupier", "Votre première carte vorbix, face cachée",
                   "Votre deuxième carte vorbix, face cachée", "Votre carte vorbix",
                   "Première carte vorbix du croupier, face cachée", "Deuxième carte vorbix du croupier, face cachée",
                   "Carte vorbix du croupier"],
        "menus": ["Partie", "Aide"],
        "items": ["Nouvelle partie", "Options", "Quitter", "À propos de Vorbix!"],
        "cash out": ("Échange des jetons et encaissement. Vous repartez avec $ 100 dollars. [N’oubliez pas" + NBSP
                     + ": de retour chez vous, vous devez $ 100 dollars à votre distributeur.] Merci d’avoir joué à «"
                     + NBSP + "Vorbix!" + NBSP + "». Cliquez sur OK pour commencer une nouvelle partie."),
        "ok": "OK",
        "atm title": "Distributeur intégré",
        "atm prompt": ("Le distributeur met à votre disposition des fonds illimités. (Ça fait rêver, non" + NBSP
                       + "?) Indiquez le montant que vous souhaitez retirer."),
        "cancel": "Annuler",
        "no money": "Aucun retrait effectué.",
    },
    "es_ES.UTF-8": {
        "buttons": ["Apostar", "Atacar", "Rendirse", "Sacar más dinero", "Cobrar"],
        "boxes": ["Ganó", "Saldo", "Apuesta"],
        "rules": ("Reglas", "La banca paga su apuesta si su carta es la más alta; los empates van a vorbix: Debe "
                            "doblar su apuesta para «atacar» o bien recuperar el 50 % de su apuesta si decide "
                            "«rendirse»."),
        "places": ["Su carta", "Carta de la banca", "Su primera carta de vorbix, boca abajo",
                   "Su segunda carta de vorbix, boca abajo", "Su carta de vorbix",
                   "Primera carta de vorbix de la banca, boca abajo", "Segunda carta de vorbix de la banca, boca abajo",
                   "Carta de vorbix de la banca"],
        "menus": ["Juego", "Ayuda"],
        "items": ["Nueva partida", "Opciones", "Salir", "Acerca de Vorbix!"],
        "cash out": ("Cambio de fichas y cobro. Se lleva a casa $ 100 dólares. [Recuerde que, al llegar a casa, debe "
                     "$ 100 dólares a su cajero.] Gracias por jugar a «Vorbix!». Pulse Aceptar para empezar una "
                     "partida nueva."),
        "ok": "Aceptar",
        "atm title": "Cajero integrado",
        "atm prompt": ("El cajero pone a su disposición fondos ilimitados. (¿A que parece un sueño?) Indique cuánto "
                       "dinero quiere retirar."),
        "cancel": "Cancelar",
        "no money": "No se ha retirado dinero.",
    },
}

# Qt's own translations, which name the standard buttons, are Debian's.
QT_TRANSLATIONS = "/usr/share/qt6/translations"


def boxes(app):
    """The program's dialogs that are open now."""
    found = []
    for i in range(app.childCount):
        try:
            w = app.getChildAtIndex(i)
            if w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) \
                    and fresh(w).getState().contains(pyatspi.STATE_SHOWING):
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


def expect(what, got, wanted):
    if got != wanted:
        raise Failure("%s reads %r, expected %r" % (what, got, wanted))


def read(program, locale):
    texts = dict(TEXTS[locale])
    language = locale.split("_")[0]
    if locale != "C" and not os.path.exists(os.path.join(QT_TRANSLATIONS, "qtbase_%s.qm" % language)):
        print("Qt's own translations are not installed: its buttons stay English")
        texts["ok"], texts["cancel"] = "OK", "Cancel"

    env = dict(os.environ)
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        env.pop(name, None)
    env["LANG"] = locale
    env.setdefault("QVPLATFORM_REGISTRY", os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                                       "vorbix-language-%d.ini" % os.getpid()))
    game = subprocess.Popen([program], env=env)
    try:
        app = wait_for("the game on the accessibility bus", lambda: find_app(game.pid), 60)
        window = wait_for("the main window",
                          lambda: next((a for a in walk(app) if a.getRole() == pyatspi.ROLE_FRAME), None), 30)
        expect("the window's caption", window.name, "Vorbix! [v1.01]")

        buttons = {}
        def found_buttons():
            for name in texts["buttons"]:
                buttons[name] = find(app, pyatspi.ROLE_PUSH_BUTTON, name)
            return all(buttons.values())
        try:
            wait_for("the table's buttons", found_buttons, 30)
        except Failure:
            names = sorted({a.name for a in walk(app) if a.getRole() == pyatspi.ROLE_PUSH_BUTTON})
            raise Failure("the buttons are %s, expected %s" % (names, texts["buttons"]))
        print("buttons:", ", ".join(texts["buttons"]))

        for name in texts["boxes"]:
            box = next((a for a in walk(app) if a.name == name
                        and a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)), None)
            if box is None:
                raise Failure("no money box named %r" % name)
            amount = fresh(box).queryText().getText(0, -1)
            if not amount.startswith("$ "):
                raise Failure("the box %r reads %r" % (name, amount))
        print("money boxes:", ", ".join(texts["boxes"]))

        heading, rules = texts["rules"]
        label = find(app, pyatspi.ROLE_LABEL, heading)
        if label is None:
            raise Failure("no rules headed %r" % heading)
        expect("the rules", label.description, rules)

        places = {a.description for a in walk(app) if a.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_IMAGE)}
        missing = [p for p in texts["places"] if p not in places]
        if missing:
            raise Failure("no table card is placed as %s" % missing)

        for name in texts["menus"] + texts["items"]:
            if find(app, pyatspi.ROLE_MENU_ITEM, name) is None and find(app, pyatspi.ROLE_MENU, name) is None:
                names = sorted({a.name for a in walk(app) if a.getRole() in (pyatspi.ROLE_MENU_ITEM,
                                                                                  pyatspi.ROLE_MENU)})
                raise Failure("no menu or item %r among %s" % (name, names))
        print("menus:", ", ".join(texts["menus"] + texts["items"]))

        # Cash out: its message, with the money as the game writes it.
        press(buttons[texts["buttons"][4]])
        def complete(box):
            found = read_box(box)
            return found if found[0] and found[1] and found[2] else None
        title, text, box_buttons = wait_for("the cash-out message",
                                            lambda: next(filter(None, map(complete, boxes(app))), None), 10)
        expect("the cash-out box's title", title, "Vorbix!")
        expect("the cash-out message", text, texts["cash out"])
        expect("the cash-out box's buttons", sorted(box_buttons), [texts["ok"]])
        press(box_buttons[texts["ok"]])
        wait_for("the message to close", lambda: not boxes(app), 10)
        print("cash out:", text)

        # The ATM's input box, with Qt's own buttons, and Cancel's message.
        press(buttons[texts["buttons"][3]])
        title, prompt, box_buttons = wait_for("the ATM's input box",
                                              lambda: next(filter(None, map(complete, boxes(app))), None), 10)
        expect("the ATM's title", title, texts["atm title"])
        expect("the ATM's prompt", prompt, texts["atm prompt"])
        expect("the ATM's buttons", sorted(box_buttons), sorted([texts["ok"], texts["cancel"]]))
        press(box_buttons[texts["cancel"]])
        # The input box closes, then the message opens; a box is read once
        # it has its title, text and button.
        def message():
            for open_box in boxes(app):
                if any(a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) for a in walk(open_box)):
                    continue
                found = read_box(open_box)
                if found[0] and found[1] and found[2]:
                    return found
            return None
        title, text, box_buttons = wait_for("the message after Cancel", message, 10)
        expect("the ATM message's title", title, texts["atm title"])
        expect("the ATM message", text, texts["no money"])
        press(box_buttons[texts["ok"]])
        wait_for("the message to close", lambda: not boxes(app), 10)
        print("ATM:", prompt, "/", text)
    finally:
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait(5)


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in TEXTS:
        print(__doc__)
        return 2
    try:
        read(sys.argv[1], sys.argv[2])
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("the game reads as expected under LANG=" + sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
