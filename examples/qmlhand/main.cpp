// qmlhand [--click CARD]: a hand of cards in Qt Quick (main.qml), in a plain
// Qt Quick program: a QGuiApplication, no widgets. --click clicks card CARD
// (1 to 5) once and quits, for a run without a screen.
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

// The item called `name` in the scene under `item`, or null.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

// A press and a release of the left button in the middle of an item.
void click(QQuickWindow* window, QQuickItem* item)
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    // Where the kit put its QML module, for a kit installed elsewhere than Qt.
    engine.addImportPath(QStringLiteral(QVCARDHOST_QML_DIR));
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;

    // Once the row has laid its cards out: where the third card is, for a
    // click from outside, or the click asked for.
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--click"));
    const int n = at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : 0;
    QTimer::singleShot(500, [&app, window, n] {
        QQuickItem* third = findItem(window->contentItem(), QStringLiteral("Card3"));
        if (third) {
            // In the screen's own pixels (the window's are larger at a scale factor).
            const QPointF centre =
                third->mapToGlobal(QPointF(third->width() / 2, third->height() / 2)) * window->devicePixelRatio();
            std::printf("ready %d %d\n", qRound(centre.x()), qRound(centre.y()));
            std::fflush(stdout);
        }
        if (n < 1 || n > 5) return;
        if (QQuickItem* card = findItem(window->contentItem(), QStringLiteral("Card%1").arg(n))) click(window, card);
        app.quit();
    });
    return app.exec();
}
