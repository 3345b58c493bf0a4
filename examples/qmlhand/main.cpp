// qmlhand [--click CARD]: five cards in Qt Quick (main.qml); a click turns a card over.
// --click clicks card CARD (1 to 5) once and quits, for a run without a screen.
#include <QApplication>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

// The item called `name` under `item`, or null.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Sends a press and a release of the left button to the middle of an item.
void click(QQuickWindow* window, QQuickItem* item)
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool press = type == QEvent::MouseButtonPress;
        const Qt::MouseButtons buttons = press ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
}

int main(int argc, char** argv)
{
    // The card control draws and takes its input through widgets, in Qt Quick too.
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(QVCARDHOST_QML_DIR));
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());

    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--click"));
    const int n = at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : 0;
    if (window && n >= 1 && n <= 5) {
        // After the row has laid its cards out.
        QTimer::singleShot(500, [&app, window, n] {
            QQuickItem* card = findItem(window->contentItem(), QStringLiteral("Card%1").arg(n));
            if (card)
                click(window, card);
            app.quit();
        });
    }
    return app.exec();
}
