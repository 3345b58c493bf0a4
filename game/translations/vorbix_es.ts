<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CommandLine</name>
    <message>
        <source>vorbix: unexpected argument &apos;%1&apos; (try &apos;vorbix --help&apos;)</source>
        <translation>vorbix: argumento inesperado «%1» (pruebe «vorbix --help»)</translation>
    </message>
    <message>
        <source>vorbix: option &apos;%1&apos; needs a value (try &apos;vorbix --help&apos;)</source>
        <translation>vorbix: la opción «%1» necesita un valor (pruebe «vorbix --help»)</translation>
    </message>
    <message>
        <source>vorbix: unknown option &apos;%1&apos; (try &apos;vorbix --help&apos;)</source>
        <translation>vorbix: opción desconocida «%1» (pruebe «vorbix --help»)</translation>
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
        <translation>Uso: vorbix [opciones de Qt]
Un juego de cartas de casino: gane a la carta de la banca o, si hay empate, vaya a vorbix.

  -h, --help     muestra esta ayuda y finaliza
      --version  muestra la versión y finaliza

También se aceptan las opciones habituales de Qt, como -platform &lt;nombre&gt; y -style &lt;nombre&gt;.
El registro de clases es $QVPLATFORM_REGISTRY o, si no, ~/.config/qvplatform/classes.ini;
si no indica ninguna, se usa la biblioteca del control de cartas que está junto al programa.
Consulte vorbix(6).
</translation>
    </message>
</context>
<context>
    <name>FormMain</name>
    <message>
        <source>Rules:</source>
        <translation>Reglas:</translation>
    </message>
    <message>
        <source>Dealer matches your bet</source>
        <translation>La banca paga su apuesta</translation>
    </message>
    <message>
        <source>when your card is highest;</source>
        <translation>si su carta es la más alta;</translation>
    </message>
    <message>
        <source>ties go to vorbix:</source>
        <translation>los empates van a vorbix:</translation>
    </message>
    <message>
        <source>    You must double your</source>
        <translation>    Debe doblar su apuesta</translation>
    </message>
    <message>
        <source>     bet to &apos;attack&apos;, or you </source>
        <translation>     para «atacar» o bien</translation>
    </message>
    <message>
        <source>     can re-claim 50% of </source>
        <translation>     recuperar el 50&#xa0;% de</translation>
    </message>
    <message>
        <source>     your bet through a</source>
        <translation>     su apuesta si decide</translation>
    </message>
    <message>
        <source>     &apos;surrender&apos;.</source>
        <translation>     «rendirse».</translation>
    </message>
    <message>
        <source>WON:</source>
        <translation>Ganó:</translation>
    </message>
    <message>
        <source>CASH:</source>
        <translation>Saldo:</translation>
    </message>
    <message>
        <source>WAGER:</source>
        <translation>Apuesta:</translation>
    </message>
    <message>
        <source>Cash Out</source>
        <translation>Cobrar</translation>
    </message>
    <message>
        <source>Get More Cash</source>
        <translation>Sacar más dinero</translation>
    </message>
    <message>
        <source>Place Your Bet</source>
        <translation>Apostar</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Atacar</translation>
    </message>
    <message>
        <source>Surrender</source>
        <translation>Rendirse</translation>
    </message>
    <message>
        <source>Version 1.01, released March 14, 1997</source>
        <translation>Versión 1.01, publicada el 14 de marzo de 1997</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Juego</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nueva partida</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;About Vorbix!</source>
        <translation>&amp;Acerca de Vorbix!</translation>
    </message>
    <message>
        <source>Built-In ATM</source>
        <translation>Cajero integrado</translation>
    </message>
    <message>
        <source>You can not wager more than the total amount of cash you have!  If you need more cash, press the ATM button (it&apos;s the dollar sign next to the CASH box) to get more.</source>
        <extracomment>&quot;CASH box&quot;: the box captioned &quot;CASH:&quot;; name it by that caption&apos;s translation.</extracomment>
        <translation>¡No puede apostar más dinero del que tiene! Si necesita más, pulse el botón del cajero (el signo de dólar junto a la casilla «Saldo») para sacar dinero.</translation>
    </message>
    <message>
        <source>You can not wager more than the total amount of cash you have!  You have no choice but to surrender.</source>
        <translation>¡No puede apostar más dinero del que tiene! No le queda más remedio que rendirse.</translation>
    </message>
    <message>
        <source>You have unlimited funds available through the ATM. (How&apos;s that for a fantasy?)  Please indicate how much cash you want to withdraw.</source>
        <translation>El cajero pone a su disposición fondos ilimitados. (¿A que parece un sueño?) Indique cuánto dinero quiere retirar.</translation>
    </message>
    <message>
        <source>No money withdrawn.</source>
        <translation>No se ha retirado dinero.</translation>
    </message>
    <message>
        <source>Changing Up and Cashing Out.  You&apos;re taking home $%1 dollars.  [Keep in mind you owe $%2 dollars to your ATM when you get home.]  Thanks for playing &apos;Vorbix!&apos;.  Click OK to start a new game.</source>
        <extracomment>%1 is the cash taken home and %2 the debt to the ATM, as the game writes numbers (&quot; 150&quot;, with the blank of a positive number), after &quot;$&quot;.</extracomment>
        <translation>Cambio de fichas y cobro. Se lleva a casa $%1 dólares. [Recuerde que, al llegar a casa, debe $%2 dólares a su cajero.] Gracias por jugar a «Vorbix!». Pulse Aceptar para empezar una partida nueva.</translation>
    </message>
</context>
<context>
    <name>OptionsAccessibility</name>
    <message>
        <source>Red Checks</source>
        <translation>Cuadros rojos</translation>
    </message>
    <message>
        <source>Blue Checks</source>
        <translation>Cuadros azules</translation>
    </message>
    <message>
        <source>Red Hatch</source>
        <translation>Rayado rojo</translation>
    </message>
    <message>
        <source>Blue Hatch</source>
        <translation>Rayado azul</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>Robot</translation>
    </message>
    <message>
        <source>Roses</source>
        <translation>Rosas</translation>
    </message>
    <message>
        <source>Leaves 1</source>
        <translation>Hojas 1</translation>
    </message>
    <message>
        <source>Leaves 2</source>
        <translation>Hojas 2</translation>
    </message>
    <message>
        <source>Fish</source>
        <translation>Pez</translation>
    </message>
    <message>
        <source>Conch Shell</source>
        <translation>Caracola</translation>
    </message>
    <message>
        <source>Castle</source>
        <translation>Castillo</translation>
    </message>
    <message>
        <source>Beach</source>
        <translation>Playa</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Mano</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Green cloth</source>
        <translation>Tapete verde</translation>
    </message>
    <message>
        <source>Dark blue marble</source>
        <translation>Mármol azul oscuro</translation>
    </message>
    <message>
        <source>Light brown wood</source>
        <translation>Madera marrón claro</translation>
    </message>
    <message>
        <source>Dark red brick wall</source>
        <translation>Pared de ladrillo rojo oscuro</translation>
    </message>
</context>
<context>
    <name>TableAccessibility</name>
    <message>
        <source>Your card</source>
        <translation>Su carta</translation>
    </message>
    <message>
        <source>Dealer&apos;s card</source>
        <translation>Carta de la banca</translation>
    </message>
    <message>
        <source>Your first face-down vorbix card</source>
        <translation>Su primera carta de vorbix, boca abajo</translation>
    </message>
    <message>
        <source>Your second face-down vorbix card</source>
        <translation>Su segunda carta de vorbix, boca abajo</translation>
    </message>
    <message>
        <source>Your vorbix card</source>
        <translation>Su carta de vorbix</translation>
    </message>
    <message>
        <source>Dealer&apos;s first face-down vorbix card</source>
        <translation>Primera carta de vorbix de la banca, boca abajo</translation>
    </message>
    <message>
        <source>Dealer&apos;s second face-down vorbix card</source>
        <translation>Segunda carta de vorbix de la banca, boca abajo</translation>
    </message>
    <message>
        <source>Dealer&apos;s vorbix card</source>
        <translation>Carta de vorbix de la banca</translation>
    </message>
</context>
<context>
    <name>vorbix::FormAbout</name>
    <message>
        <source>About Vorbix!</source>
        <translation>Acerca de Vorbix!</translation>
    </message>
    <message>
        <source>Vorbix! by Zolvane</source>
        <translation>Vorbix! de Zolvane</translation>
    </message>
    <message>
        <source>A casino card game for one player</source>
        <translation>Juego de cartas de casino en solitario</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Visit Zolvane on the web at www.zolvane.example for new downloads and updates!</source>
        <translation>¡Visite a Zolvane en www.zolvane.example para descargar novedades y actualizaciones!</translation>
    </message>
</context>
<context>
    <name>vorbix::FormOptions</name>
    <message>
        <source> Options...</source>
        <translation> Opciones…</translation>
    </message>
    <message>
        <source>Card Style</source>
        <translation>Estilo de cartas</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
