// The classes the container offers: registered controls (and only those the
// registry marks as controls), then the ones the manifests announce, each
// class once.

#include "tools/qvcontainer/controlcatalog.h"

#include "platform/hosting/classlookup.h"
#include "platform/registry/classregistry.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace qvcontainer;

TEST(ControlCatalog, ListsRegisteredControlsFirst_andEachClassOnce)
{
    QTemporaryDir dir;
    platform::ClassRegistry registry(dir.filePath(QStringLiteral("registry.ini")));
    const QString control = QStringLiteral("CLSID\\{0A0B0C0D-0000-4000-8000-000000000001}");
    registry.setDefaultValue(control, QStringLiteral("Dial Control"));
    registry.setDefaultValue(control + QStringLiteral("\\InprocServer32"), QStringLiteral("/opt/dials/libdial.so"));
    registry.createKey(control + QStringLiteral("\\Control"));
    // A registered class that is no control, such as a property page.
    registry.setDefaultValue(QStringLiteral("CLSID\\{0A0B0C0D-0000-4000-8000-000000000002}\\InprocServer32"),
                             QStringLiteral("/opt/dials/libdial.so"));
    // The card registered too: the registry's entry wins over its manifest.
    const QString card = QStringLiteral("CLSID\\{42674AEA-87BE-101C-ABBC-00AA00A25549}");
    registry.setDefaultValue(card, QStringLiteral("QvCardDeck Control"));
    registry.setDefaultValue(card + QStringLiteral("\\InprocServer32"), QStringLiteral("/opt/cards/libqvdeck32.so"));
    registry.createKey(card + QStringLiteral("\\Control"));

    const auto list = knownControls(registry, {QString::fromStdString(platform::registrationFreeFolder().string())});
    QStringList seen;
    for (const KnownControl& k : list)
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(QString::fromStdString(k.clsid.toString()), k.name, k.library, k.origin);
    ASSERT_GE(seen.size(), 2) << seen.join('\n').toStdString();
    EXPECT_EQ(seen.at(0), "{0A0B0C0D-0000-4000-8000-000000000001} Dial Control /opt/dials/libdial.so registry");
    EXPECT_EQ(seen.at(1),
              "{42674AEA-87BE-101C-ABBC-00AA00A25549} QvCardDeck Control /opt/cards/libqvdeck32.so registry");
    EXPECT_EQ(seen.filter(QStringLiteral("{42674AEA")).size(), 1) << seen.join('\n').toStdString();
    EXPECT_EQ(seen.filter(QStringLiteral("-000000000002}")).size(), 0);
}
