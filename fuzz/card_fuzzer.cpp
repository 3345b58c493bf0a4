// A card's stored bytes, restored the way a host restores a card: the class
// object comes from libqvdeck32 beside this program (found through its class
// manifest, loaded by absolute path), the control loads the bytes, is
// painted, painted into a metafile, gets the mouse (which sets its pointer)
// and is saved again.
#include "fuzzsupport.h"

#include "platform/hosting/controlwidget.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

using namespace platform;

namespace {

const QString cardClass = QStringLiteral("{42674AEA-87BE-101C-ABBC-00AA00A25549}");

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication<QApplication>(argc, argv);
    // Fails loudly at once if the library or its manifest is not beside us.
    ControlWidget probe;
    if (!probe.setControl(cardClass)) {
        std::fprintf(stderr, "card_fuzzer: cannot create the card control: %s\n",
                     qPrintable(probe.lastError().description));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ControlWidget widget;
    widget.resize(71, 95);
    if (!widget.setControl(cardClass, fuzzsupport::bytesOf(data, size))) {
        FUZZ_REQUIRE(widget.isNull());
        return 0;
    }
    widget.grabControl();
    widget.metafile();
    if (QWidget* window = widget.controlWindow()) {
        const QPointF inside(2, 2);
        QEnterEvent enter(inside, inside, window->mapToGlobal(inside));
        QCoreApplication::sendEvent(window, &enter);
        QMouseEvent move(QEvent::MouseMove, inside, window->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    }
    // What loaded saves again.
    FUZZ_REQUIRE(!widget.save().isEmpty());
    return 0;
}
