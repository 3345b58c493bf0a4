// Dialog templates: a page's layout as a module embeds it. A template that
// reads is also built into widgets, as a property page builds it.
#include "fuzzsupport.h"

#include "platform/control/pages/dialogtemplate.h"

#include <QApplication>
#include <QWidget>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication<QApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString error;
    const auto parsed = platform::parseDialogTemplate(fuzzsupport::bytesOf(data, size), &error);
    if (!parsed) {
        FUZZ_REQUIRE(!error.isEmpty());
        return 0;
    }
    const std::unique_ptr<QWidget> dialog(platform::createDialogFromTemplate(nullptr, *parsed));
    FUZZ_REQUIRE(dialog != nullptr);
    for (const platform::DialogControlTemplate& control : parsed->controls)
        if (control.id >= 0) FUZZ_REQUIRE(platform::controlById(dialog.get(), control.id) != nullptr);
    return 0;
}
