<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CommandLine</name>
    <message>
        <source>vorbix: unexpected argument &apos;%1&apos; (try &apos;vorbix --help&apos;)</source>
        <translation>vorbix: unerwartetes Argument „%1“ (siehe „vorbix --help“)</translation>
    </message>
    <message>
        <source>vorbix: option &apos;%1&apos; needs a value (try &apos;vorbix --help&apos;)</source>
        <translation>vorbix: Option „%1“ braucht einen Wert (siehe „vorbix --help“)</translation>
    </message>
    <message>
        <source>vorbix: unknown option &apos;%1&apos; (try &apos;vorbix --help&apos;)</source>
        <translation>vorbix: unbekannte Option „%1“ (siehe „vorbix --help“)</translation>
    </message>
    <message>
        <source>Usage: vorbix [Qt options]
A casino card game: beat the dealer&apos;s card, or go to vorbix on a tie.

  -h, --help     show this help and exit
      --version  show the version and exit

Qt&apos;s usual options are taken too, such as -platform &lt;name&gt; and -style &lt;name&gt;.
The class registry is $QVPLATFORM_REGISTRY, else ~/.config/qvplatform/classes.ini;
the card control library beside the program serves where it names none.
See vorbix(6).
</source>
        <translation>Aufruf: vorbix [Qt-Optionen]
Ein Casino-Kartenspiel: Schlagen Sie die Karte der Bank oder gehen Sie bei Gleichstand in die Vorbix-Runde.

  -h, --help     diese Hilfe anzeigen und beenden
      --version  Versionsinformation anzeigen und beenden

Auch die üblichen Qt-Optionen werden angenommen, etwa -platform &lt;Name&gt; und -style &lt;Name&gt;.
Die Klassenregistrierung ist $QVPLATFORM_REGISTRY, sonst ~/.config/qvplatform/classes.ini;
nennt sie keine, dient die Kartensteuerelement-Bibliothek neben dem Programm.
Siehe vorbix(6).
</translation>
    </message>
</context>
<context>
    <name>FormMain</name>
    <message>
        <source>Rules:</source>
        <translation>Regeln:</translation>
    </message>
    <message>
        <source>Dealer matches your bet</source>
        <translation>Die Bank zahlt 1:1, wenn</translation>
    </message>
    <message>
        <source>when your card is highest;</source>
        <translation>Ihre Karte die höhere ist;</translation>
    </message>
    <message>
        <source>ties go to vorbix:</source>
        <translation>Gleichstand heißt Vorbix:</translation>
    </message>
    <message>
        <source>    You must double your</source>
        <translation>    Verdoppeln Sie Ihren</translation>
    </message>
    <message>
        <source>     bet to &apos;attack&apos;, or you </source>
        <translation>     Einsatz zum „Angreifen“</translation>
    </message>
    <message>
        <source>     can re-claim 50% of </source>
        <translation>     oder holen Sie 50&#xa0;%</translation>
    </message>
    <message>
        <source>     your bet through a</source>
        <translation>     Ihres Einsatzes durch</translation>
    </message>
    <message>
        <source>     &apos;surrender&apos;.</source>
        <translation>     „Aufgeben“ zurück.</translation>
    </message>
    <message>
        <source>WON:</source>
        <translation>Plus:</translation>
    </message>
    <message>
        <source>CASH:</source>
        <translation>Geld:</translation>
    </message>
    <message>
        <source>WAGER:</source>
        <translation>Einsatz:</translation>
    </message>
    <message>
        <source>Cash Out</source>
        <translation>Auszahlen</translation>
    </message>
    <message>
        <source>Get More Cash</source>
        <translation>Mehr Geld abheben</translation>
    </message>
    <message>
        <source>Place Your Bet</source>
        <translation>Einsatz setzen</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Angreifen</translation>
    </message>
    <message>
        <source>Surrender</source>
        <translation>Aufgeben</translation>
    </message>
    <message>
        <source>Version 1.01, released March 14, 1997</source>
        <translation>Version 1.01 vom 14. März 1997</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Spiel</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Neues Spiel</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;About Vorbix!</source>
        <translation>Ü&amp;ber Vorbix!</translation>
    </message>
    <message>
        <source>Built-In ATM</source>
        <translation>Eingebauter Geldautomat</translation>
    </message>
    <message>
        <source>You can not wager more than the total amount of cash you have!  If you need more cash, press the ATM button (it&apos;s the dollar sign next to the CASH box) to get more.</source>
        <extracomment>&quot;CASH box&quot;: the box captioned &quot;CASH:&quot;; name it by that caption&apos;s translation.</extracomment>
        <translation>Sie können nicht mehr setzen, als Sie an Bargeld haben! Wenn Sie mehr Geld brauchen, klicken Sie auf die Geldautomaten-Schaltfläche (das Dollarzeichen neben dem Feld „Geld“), um mehr abzuheben.</translation>
    </message>
    <message>
        <source>You can not wager more than the total amount of cash you have!  You have no choice but to surrender.</source>
        <translation>Sie können nicht mehr setzen, als Sie an Bargeld haben! Ihnen bleibt nichts anderes übrig, als aufzugeben.</translation>
    </message>
    <message>
        <source>You have unlimited funds available through the ATM. (How&apos;s that for a fantasy?)  Please indicate how much cash you want to withdraw.</source>
        <translation>Über den Geldautomaten steht Ihnen unbegrenzt Geld zur Verfügung. (Ist das nicht traumhaft?) Bitte geben Sie an, wie viel Bargeld Sie abheben möchten.</translation>
    </message>
    <message>
        <source>No money withdrawn.</source>
        <translation>Kein Geld abgehoben.</translation>
    </message>
    <message>
        <source>Changing Up and Cashing Out.  You&apos;re taking home $%1 dollars.  [Keep in mind you owe $%2 dollars to your ATM when you get home.]  Thanks for playing &apos;Vorbix!&apos;.  Click OK to start a new game.</source>
        <extracomment>%1 is the cash taken home and %2 the debt to the ATM, as the game writes numbers (&quot; 150&quot;, with the blank of a positive number), after &quot;$&quot;.</extracomment>
        <translation>Jetons einlösen und auszahlen. Sie nehmen $%1 Dollar mit nach Hause. [Denken Sie daran: Zu Hause schulden Sie Ihrem Geldautomaten $%2 Dollar.] Danke, dass Sie „Vorbix!“ gespielt haben. Klicken Sie auf OK, um ein neues Spiel zu beginnen.</translation>
    </message>
</context>
<context>
    <name>OptionsAccessibility</name>
    <message>
        <source>Red Checks</source>
        <translation>Rot kariert</translation>
    </message>
    <message>
        <source>Blue Checks</source>
        <translation>Blau kariert</translation>
    </message>
    <message>
        <source>Red Hatch</source>
        <translation>Rote Schraffur</translation>
    </message>
    <message>
        <source>Blue Hatch</source>
        <translation>Blaue Schraffur</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>Roboter</translation>
    </message>
    <message>
        <source>Roses</source>
        <translation>Rosen</translation>
    </message>
    <message>
        <source>Leaves 1</source>
        <translation>Blätter 1</translation>
    </message>
    <message>
        <source>Leaves 2</source>
        <translation>Blätter 2</translation>
    </message>
    <message>
        <source>Fish</source>
        <translation>Fisch</translation>
    </message>
    <message>
        <source>Conch Shell</source>
        <translation>Muschel</translation>
    </message>
    <message>
        <source>Castle</source>
        <translation>Burg</translation>
    </message>
    <message>
        <source>Beach</source>
        <translation>Strand</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigenes Motiv</translation>
    </message>
    <message>
        <source>Green cloth</source>
        <translation>Grüner Filz</translation>
    </message>
    <message>
        <source>Dark blue marble</source>
        <translation>Dunkelblauer Marmor</translation>
    </message>
    <message>
        <source>Light brown wood</source>
        <translation>Hellbraunes Holz</translation>
    </message>
    <message>
        <source>Dark red brick wall</source>
        <translation>Dunkelrote Backsteinmauer</translation>
    </message>
</context>
<context>
    <name>TableAccessibility</name>
    <message>
        <source>Your card</source>
        <translation>Ihre Karte</translation>
    </message>
    <message>
        <source>Dealer&apos;s card</source>
        <translation>Karte der Bank</translation>
    </message>
    <message>
        <source>Your first face-down vorbix card</source>
        <translation>Ihre erste verdeckte Vorbix-Karte</translation>
    </message>
    <message>
        <source>Your second face-down vorbix card</source>
        <translation>Ihre zweite verdeckte Vorbix-Karte</translation>
    </message>
    <message>
        <source>Your vorbix card</source>
        <translation>Ihre Vorbix-Karte</translation>
    </message>
    <message>
        <source>Dealer&apos;s first face-down vorbix card</source>
        <translation>Erste verdeckte Vorbix-Karte der Bank</translation>
    </message>
    <message>
        <source>Dealer&apos;s second face-down vorbix card</source>
        <translation>Zweite verdeckte Vorbix-Karte der Bank</translation>
    </message>
    <message>
        <source>Dealer&apos;s vorbix card</source>
        <translation>Vorbix-Karte der Bank</translation>
    </message>
</context>
<context>
    <name>vorbix::FormAbout</name>
    <message>
        <source>About Vorbix!</source>
        <translation>Über Vorbix!</translation>
    </message>
    <message>
        <source>Vorbix! by Zolvane</source>
        <translation>Vorbix! von Zolvane</translation>
    </message>
    <message>
        <source>A casino card game for one player</source>
        <translation>Casino-Kartenspiel für eine Person</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Visit Zolvane on the web at www.zolvane.example for new downloads and updates!</source>
        <translation>Neue Downloads und Updates gibt es bei Zolvane im Web unter www.zolvane.example!</translation>
    </message>
</context>
<context>
    <name>vorbix::FormOptions</name>
    <message>
        <source> Options...</source>
        <translation> Optionen …</translation>
    </message>
    <message>
        <source>Card Style</source>
        <translation>Kartenmotiv</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
