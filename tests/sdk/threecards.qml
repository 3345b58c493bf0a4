// Three cards on a table, for Qt's qml tool (qml -a widget -I <the QML folder> threecards.qml):
// a face, a second face that says when it is clicked, and a back. It prints "ready <x> <y>",
// the middle of the second card on the screen, once the window is shown.
import QtQuick
import QvCardDeck 1.0

Rectangle {
    id: table
    width: 300
    height: 140
    color: "#0b6623"

    Row {
        x: 20
        y: 22
        spacing: 20

        Card {
            objectName: "card1"
            suit: Card.Hearts
            value: Card.Queen
        }
        Card {
            id: second
            objectName: "card2"
            suit: Card.Spade
            value: Card.Ace
            onClick: console.log("click card2")
            onMouseDown: (button, shift, x, y) => console.log("mouseDown card2", button, shift)
        }
        Card {
            objectName: "card3"
            value: 0
            cardBack: Card.Fish
        }
    }

    Timer {
        interval: 500
        running: true
        onTriggered: {
            const centre = second.mapToGlobal(second.width / 2, second.height / 2)
            console.log("ready", Math.round(centre.x), Math.round(centre.y))
        }
    }
}
