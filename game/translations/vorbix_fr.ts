<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CommandLine</name>
    <message>
        <source>vorbix: unexpected argument &apos;%1&apos; (try &apos;vorbix --help&apos;)</source>
        <translation>vorbix&#xa0;: argument inattendu «&#xa0;%1&#xa0;» (essayez «&#xa0;vorbix --help&#xa0;»)</translation>
    </message>
    <message>
        <source>vorbix: option &apos;%1&apos; needs a value (try &apos;vorbix --help&apos;)</source>
        <translation>vorbix&#xa0;: l’option «&#xa0;%1&#xa0;» demande une valeur (essayez «&#xa0;vorbix --help&#xa0;»)</translation>
    </message>
    <message>
        <source>vorbix: unknown option &apos;%1&apos; (try &apos;vorbix --help&apos;)</source>
        <translation>vorbix&#xa0;: option inconnue «&#xa0;%1&#xa0;» (essayez «&#xa0;vorbix --help&#xa0;»)</translation>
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
        <translation>Utilisation&#xa0;: vorbix [options Qt]
Un jeu de cartes de casino&#xa0;: battez la carte du croupier, ou passez au vorbix en cas d’égalité.

  -h, --help     afficher cette aide et quitter
      --version  afficher la version et quitter

Les options habituelles de Qt sont aussi acceptées, comme -platform &lt;nom&gt; et -style &lt;nom&gt;.
Le registre des classes est $QVPLATFORM_REGISTRY, sinon ~/.config/qvplatform/classes.ini&#xa0;;
s’il n’en indique aucune, la bibliothèque du contrôle de carte placée à côté du programme est utilisée.
Voir vorbix(6).
</translation>
    </message>
</context>
<context>
    <name>FormMain</name>
    <message>
        <source>Rules:</source>
        <translation>Règles&#xa0;:</translation>
    </message>
    <message>
        <source>Dealer matches your bet</source>
        <translation>Le croupier paie votre mise</translation>
    </message>
    <message>
        <source>when your card is highest;</source>
        <translation>si votre carte est plus forte&#xa0;;</translation>
    </message>
    <message>
        <source>ties go to vorbix:</source>
        <translation>en cas d’égalité, vorbix&#xa0;:</translation>
    </message>
    <message>
        <source>    You must double your</source>
        <translation>    Doublez votre mise pour</translation>
    </message>
    <message>
        <source>     bet to &apos;attack&apos;, or you </source>
        <translation>     «&#xa0;attaquer&#xa0;», ou bien</translation>
    </message>
    <message>
        <source>     can re-claim 50% of </source>
        <translation>     reprenez 50&#xa0;% de votre</translation>
    </message>
    <message>
        <source>     your bet through a</source>
        <translation>     mise en choisissant</translation>
    </message>
    <message>
        <source>     &apos;surrender&apos;.</source>
        <translation>     d’«&#xa0;abandonner&#xa0;».</translation>
    </message>
    <message>
        <source>WON:</source>
        <translation>Gain&#xa0;:</translation>
    </message>
    <message>
        <source>CASH:</source>
        <translation>Solde&#xa0;:</translation>
    </message>
    <message>
        <source>WAGER:</source>
        <translation>Mise&#xa0;:</translation>
    </message>
    <message>
        <source>Cash Out</source>
        <translation>Encaisser</translation>
    </message>
    <message>
        <source>Get More Cash</source>
        <translation>Retirer de l’argent</translation>
    </message>
    <message>
        <source>Place Your Bet</source>
        <translation>Miser</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Attaquer</translation>
    </message>
    <message>
        <source>Surrender</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Version 1.01, released March 14, 1997</source>
        <translation>Version 1.01, parue le 14 mars 1997</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Partie</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nouvelle partie</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;About Vorbix!</source>
        <translation>À &amp;propos de Vorbix!</translation>
    </message>
    <message>
        <source>Built-In ATM</source>
        <translation>Distributeur intégré</translation>
    </message>
    <message>
        <source>You can not wager more than the total amount of cash you have!  If you need more cash, press the ATM button (it&apos;s the dollar sign next to the CASH box) to get more.</source>
        <extracomment>&quot;CASH box&quot;: the box captioned &quot;CASH:&quot;; name it by that caption&apos;s translation.</extracomment>
        <translation>Vous ne pouvez pas miser plus que l’argent dont vous disposez&#xa0;! Si vous avez besoin de plus d’argent, cliquez sur le bouton du distributeur (le signe dollar à côté de la case «&#xa0;Solde&#xa0;») pour en retirer.</translation>
    </message>
    <message>
        <source>You can not wager more than the total amount of cash you have!  You have no choice but to surrender.</source>
        <translation>Vous ne pouvez pas miser plus que l’argent dont vous disposez&#xa0;! Il ne vous reste plus qu’à abandonner.</translation>
    </message>
    <message>
        <source>You have unlimited funds available through the ATM. (How&apos;s that for a fantasy?)  Please indicate how much cash you want to withdraw.</source>
        <translation>Le distributeur met à votre disposition des fonds illimités. (Ça fait rêver, non&#xa0;?) Indiquez le montant que vous souhaitez retirer.</translation>
    </message>
    <message>
        <source>No money withdrawn.</source>
        <translation>Aucun retrait effectué.</translation>
    </message>
    <message>
        <source>Changing Up and Cashing Out.  You&apos;re taking home $%1 dollars.  [Keep in mind you owe $%2 dollars to your ATM when you get home.]  Thanks for playing &apos;Vorbix!&apos;.  Click OK to start a new game.</source>
        <extracomment>%1 is the cash taken home and %2 the debt to the ATM, as the game writes numbers (&quot; 150&quot;, with the blank of a positive number), after &quot;$&quot;.</extracomment>
        <translation>Échange des jetons et encaissement. Vous repartez avec $%1 dollars. [N’oubliez pas&#xa0;: de retour chez vous, vous devez $%2 dollars à votre distributeur.] Merci d’avoir joué à «&#xa0;Vorbix!&#xa0;». Cliquez sur OK pour commencer une nouvelle partie.</translation>
    </message>
</context>
<context>
    <name>OptionsAccessibility</name>
    <message>
        <source>Red Checks</source>
        <translation>Damier rouge</translation>
    </message>
    <message>
        <source>Blue Checks</source>
        <translation>Damier bleu</translation>
    </message>
    <message>
        <source>Red Hatch</source>
        <translation>Hachures rouges</translation>
    </message>
    <message>
        <source>Blue Hatch</source>
        <translation>Hachures bleues</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>Robot</translation>
    </message>
    <message>
        <source>Roses</source>
        <translation>Roses</translation>
    </message>
    <message>
        <source>Leaves 1</source>
        <translation>Feuilles 1</translation>
    </message>
    <message>
        <source>Leaves 2</source>
        <translation>Feuilles 2</translation>
    </message>
    <message>
        <source>Fish</source>
        <translation>Poisson</translation>
    </message>
    <message>
        <source>Conch Shell</source>
        <translation>Conque</translation>
    </message>
    <message>
        <source>Castle</source>
        <translation>Château</translation>
    </message>
    <message>
        <source>Beach</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>Green cloth</source>
        <translation>Tapis vert</translation>
    </message>
    <message>
        <source>Dark blue marble</source>
        <translation>Marbre bleu foncé</translation>
    </message>
    <message>
        <source>Light brown wood</source>
        <translation>Bois brun clair</translation>
    </message>
    <message>
        <source>Dark red brick wall</source>
        <translation>Mur de briques rouge foncé</translation>
    </message>
</context>
<context>
    <name>TableAccessibility</name>
    <message>
        <source>Your card</source>
        <translation>Votre carte</translation>
    </message>
    <message>
        <source>Dealer&apos;s card</source>
        <translation>Carte du croupier</translation>
    </message>
    <message>
        <source>Your first face-down vorbix card</source>
        <translation>Votre première carte vorbix, face cachée</translation>
    </message>
    <message>
        <source>Your second face-down vorbix card</source>
        <translation>Votre deuxième carte vorbix, face cachée</translation>
    </message>
    <message>
        <source>Your vorbix card</source>
        <translation>Votre carte vorbix</translation>
    </message>
    <message>
        <source>Dealer&apos;s first face-down vorbix card</source>
        <translation>Première carte vorbix du croupier, face cachée</translation>
    </message>
    <message>
        <source>Dealer&apos;s second face-down vorbix card</source>
        <translation>Deuxième carte vorbix du croupier, face cachée</translation>
    </message>
    <message>
        <source>Dealer&apos;s vorbix card</source>
        <translation>Carte vorbix du croupier</translation>
    </message>
</context>
<context>
    <name>vorbix::FormAbout</name>
    <message>
        <source>About Vorbix!</source>
        <translation>À propos de Vorbix!</translation>
    </message>
    <message>
        <source>Vorbix! by Zolvane</source>
        <translation>Vorbix! par Zolvane</translation>
    </message>
    <message>
        <source>A casino card game for one player</source>
        <translation>Un jeu de cartes de casino en solo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Visit Zolvane on the web at www.zolvane.example for new downloads and updates!</source>
        <translation>Retrouvez les nouveaux téléchargements et mises à jour de Zolvane sur www.zolvane.example&#xa0;!</translation>
    </message>
</context>
<context>
    <name>vorbix::FormOptions</name>
    <message>
        <source> Options...</source>
        <translation> Options…</translation>
    </message>
    <message>
        <source>Card Style</source>
        <translation>Style de cartes</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
