// A hand of cards in Qt Quick: the slider says how many, each card shows the
// rank of its place, and a click (or Space or Enter on the focused card)
// turns a card over. Runs as the qmlhand program, or under Qt's qml tool:
// qml -I <the kit's QML folder> main.qml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QvCardDeck

ApplicationWindow {
    width: 470
    height: 190
    visible: true
    title: "Card hand"
    color: "#0b6623"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12

        Slider {
            id: count
            objectName: "count"
            from: 1
            to: 5
            stepSize: 1
            value: 5
            Layout.fillWidth: true
        }

        Row {
            spacing: 20
            Layout.alignment: Qt.AlignHCenter

            Repeater {
                model: count.value

                Card {
                    required property int index

                    objectName: "Card" + (index + 1)
                    rank: index * 3 + 1
                    suit: index % 4
                    back: Card.Fish
                    onClicked: {
                        console.log(objectName, "clicked")
                        flip()
                    }
                    onFaceUpChanged: console.log(objectName, faceUp ? "face up" : "face down")
                }
            }
        }
    }
}
