// A card's stored bytes restored the way a host restores a card, and saved
// again, without painting: the card library's main stored input, fuzzed at
// thousands of inputs a second. The class object comes from libqvdeck32
// beside this program (found through its class manifest, loaded by absolute
// path) once for the run; each input is loaded into a new card through it
// and saved. What loads saves, and what it saves loads again and saves the
// same. The painting target (card) covers what a hosted card does with the
// same bytes. Loading counts what drawing a stored metafile picture would
// cost; the whole input must take well under the 5 s alarm in CPU time.
#include "fuzzsupport.h"

#include "platform/automation/stream.h"
#include "platform/hosting/classlookup.h"
#include "platform/ole/oleinterfaces.h"

#include <QApplication>

using namespace platform;

namespace {

constexpr CLSID cardClass = makeGuid("{42674AEA-87BE-101C-ABBC-00AA00A25549}");

// The class object, kept for the whole run: a host asks for it once.
IClassFactory* cardFactory = nullptr;

ComPtr<IPersistStreamInit> newCard()
{
    ComPtr<IPersistStreamInit> card;
    FUZZ_REQUIRE(succeeded(cardFactory->CreateInstance(nullptr, IPersistStreamInit::iid, card.putVoid())));
    return card;
}

QByteArray saved(IPersistStreamInit* card)
{
    const ComPtr<IStream> out = createMemoryStream();
    FUZZ_REQUIRE(succeeded(card->Save(out.get(), true)));
    return streamBytes(out.get());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication<QApplication>(argc, argv);
    QString why;
    if (failed(getClassObject(cardClass, IClassFactory::iid, reinterpret_cast<void**>(&cardFactory), &why))) {
        std::fprintf(stderr, "cardload_fuzzer: no class object for the card: %s\n", qPrintable(why));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzsupport::CpuClock clock;
    const ComPtr<IPersistStreamInit> card = newCard();
    const ComPtr<IStream> in = createMemoryStream(fuzzsupport::bytesOf(data, size));
    if (failed(card->Load(in.get()))) {
        FUZZ_REQUIRE(clock.seconds() < fuzzsupport::mostDrawingSeconds);
        return 0;
    }
    const QByteArray first = saved(card.get());

    const ComPtr<IPersistStreamInit> again = newCard();
    FUZZ_REQUIRE(succeeded(again->Load(createMemoryStream(first).get())));
    FUZZ_REQUIRE(saved(again.get()) == first);
    FUZZ_REQUIRE(clock.seconds() < fuzzsupport::mostDrawingSeconds);
    return 0;
}
