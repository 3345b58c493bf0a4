// Three cards on a table, for any Qt Quick program and for Qt's qml tool
// (qml -I <the kit's QML folder> threecards.qml): a face, a second face that
// says when it is clicked, and a back. It prints "ready <x> <y>", the middle
// of the second card on the screen, once the window is shown.
import QtQuick
import QvCardDeck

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
            rank: Card.Queen
        }
        Card {
            id: second
            objectName: "card2"
            suit: Card.Spades
            rank: Card.Ace
            onClicked: console.log("clicked card2")
        }
        Card {
            objectName: "card3"
            faceUp: false
            back: Card.Fish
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
