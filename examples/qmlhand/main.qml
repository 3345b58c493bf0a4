// Five cards in a row; a click turns a card over. Runs as the qmlhand program, or under Qt's
// qml tool: qml -a widget -I <the kit's QML folder> main.qml
import QtQuick
import QvCardDeck 1.0

Window {
    width: 445
    height: 125
    visible: true
    title: "Card hand"
    color: "#0b6623"

    Row {
        anchors.centerIn: parent
        spacing: 10

        Repeater {
            model: 5

            Card {
                required property int index
                // The face the card shows when it is turned up.
                readonly property int face: 1 + index * 3

                objectName: "Card" + (index + 1)
                suit: index % 4
                value: face
                onClick: {
                    console.log(objectName, "Click()")
                    value = value === Card.CardBack ? face : Card.CardBack
                }
                onValueChanged: console.log(objectName, "Value", value)
            }
        }
    }
}
