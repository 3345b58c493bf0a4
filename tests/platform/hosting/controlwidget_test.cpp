// The host side with the framework's test control, libqvtestctl.so: created
// through the registry and registration-free, its properties, events, stored
// bytes and site, and the unloading of its library.

#include "eventrecorder.h"
#include "tempregistry.h"

#include "platform/automation/connection.h"
#include "platform/automation/picture.h"
#include "platform/graphics/syscolors.h"
#include "platform/hosting/classlookup.h"
#include "platform/hosting/controlwidget.h"
#include "platform/module/library.h"
#include "platform/ole/oleinterfaces.h"

#include "testcontrol_ids.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <vector>

using namespace platform;
using namespace qvtestctl;

namespace {

const QString testControlId = QString::fromStdString(CLSID_TestCtl.toString());
const std::filesystem::path testLibraryPath = TEST_CONTROL_PATH;

// The test control's size before anything sets one (its SetInitialSize).
const QSize initialSize(40, 60);

ComPtr<IOleClientSite> siteOf(const ControlWidget& widget)
{
    ComPtr<IOleClientSite> site;
    if (auto object = widget.queryControl<IOleObject>()) object->GetClientSite(site.put());
    return site;
}

QSize extentInPixels(const ControlWidget& widget)
{
    QSize himetric;
    widget.queryControl<IOleObject>()->GetExtent(&himetric);
    return {qRound(himetric.width() * widget.logicalDpiX() / 2540.0),
            qRound(himetric.height() * widget.logicalDpiY() / 2540.0)};
}

bool testLibraryLoaded()
{
    return bool(findLoadedModule(QString::fromLatin1(libraryFileName)));
}

class HostedTestControl : public ::testing::Test {
protected:
    // Each test starts with an empty registry (so the control is found
    // beside the program) and without the library loaded.
    void SetUp() override { freeUnusedLibraries(); }
    void TearDown() override { freeUnusedLibraries(); }

    TempRegistry registry;
};

} // namespace

TEST_F(HostedTestControl, CreatesTheControl_throughTheRegistryAndBesideTheProgram)
{
    // A copy of the library in a folder of its own, registered by its own
    // DllRegisterServer: only the registry leads there.
    QTemporaryDir dir;
    const std::filesystem::path copy = dir.filePath(QString::fromLatin1(libraryFileName)).toStdString();
    std::filesystem::copy_file(testLibraryPath, copy);
    {
        const ModuleHandle module = loadLibrary(copy);
        ASSERT_TRUE(module);
        const auto registerServer = procAddressAs<DllRegisterServerFn>(module, "DllRegisterServer");
        ASSERT_TRUE(registerServer);
        ASSERT_EQ(registerServer(), S_OK);
        freeLibrary(module);
    }
    const TempRegistry emptyRegistry; // each case below chooses the registry it runs with

    const struct {
        const char* what;
        QString registryFile;
        QString name;
        ClassLocation::Source source;
        std::filesystem::path library;
    } cases[] = {
        {"by class id through the registry", registry.file(), testControlId, ClassLocation::Source::Registry, copy},
        {"by ProgID through the registry", registry.file(), QString::fromLatin1(ProgId),
         ClassLocation::Source::Registry, copy},
        {"by class id beside the program", emptyRegistry.file(), testControlId, ClassLocation::Source::BesideProgram,
         testLibraryPath},
        {"by ProgID beside the program", emptyRegistry.file(), QString::fromLatin1(ProgId),
         ClassLocation::Source::BesideProgram, testLibraryPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("QVPLATFORM_REGISTRY", c.registryFile.toLocal8Bit());

        ClassLocation location;
        ASSERT_EQ(locateClass(CLSID_TestCtl, &location), S_OK);
        EXPECT_EQ(location.source, c.source);
        EXPECT_EQ(std::filesystem::canonical(location.library), std::filesystem::canonical(c.library));

        {
            ControlWidget widget;
            ASSERT_TRUE(widget.setControl(c.name)) << widget.lastError().description.toStdString();
            EXPECT_EQ(widget.classId(), CLSID_TestCtl);
            EXPECT_EQ(widget.size(), initialSize);
            // Shown in place: the control's window is a child that fills the widget.
            QWidget* window = widget.controlWindow();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->parentWidget(), &widget);
            EXPECT_EQ(window->geometry(), widget.rect());

            const auto loaded = loadedControlLibraries();
            EXPECT_NE(std::find(loaded.begin(), loaded.end(), std::filesystem::canonical(c.library)), loaded.end());
        }
        freeUnusedLibraries();
    }
}

TEST_F(HostedTestControl, UnknownClass_leavesTheWidgetEmpty_withClassNotRegistered)
{
    ControlWidget widget;
    for (const QString& name :
         {QStringLiteral("{00000000-1111-2222-3333-444444444444}"), QStringLiteral("No.Such.Control.1")}) {
        EXPECT_FALSE(widget.setControl(name));
        EXPECT_TRUE(widget.isNull());
        EXPECT_EQ(widget.lastError().result, REGDB_E_CLASSNOTREG);
        EXPECT_FALSE(widget.lastError().description.isEmpty());
        EXPECT_FALSE(widget.property("Value").isValid());
        EXPECT_TRUE(widget.lastError().isError());
    }
}

TEST_F(HostedTestControl, PropertiesByName_reachTheControl)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    QSignalSpy changed(&widget, &ControlWidget::propertyChanged);

    EXPECT_TRUE(widget.setProperty("Value", 7));
    EXPECT_EQ(widget.property("value"), QVariant(7));
    EXPECT_TRUE(widget.setProperty("Flag", true));
    EXPECT_EQ(widget.property("Flag"), QVariant(true));
    EXPECT_TRUE(widget.setProperty("Count", 100000));
    EXPECT_EQ(widget.property("Count"), QVariant(100000));
    EXPECT_FALSE(widget.lastError().isError());

    // The control names the property it announces.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toInt(), DISPID_Count);
    EXPECT_EQ(changed.last().at(1).toString(), QStringLiteral("Count"));

    // A picture goes over as the object itself, and none as none.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const ComPtr<IPicture> picture = createBitmapPicture(image);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(widget.setProperty("Picture", QVariant::fromValue(picture)));
    EXPECT_TRUE(sameObject(widget.property("Picture").value<ComPtr<IPicture>>().get(), picture.get()));
    EXPECT_TRUE(widget.setProperty("Picture", QVariant::fromValue(ComPtr<IPicture>())));
    EXPECT_FALSE(widget.property("Picture").value<ComPtr<IPicture>>());

    EXPECT_EQ(widget.dynamicCall(QStringLiteral("Bump")), QVariant(100001));
    EXPECT_EQ(widget.property("Count"), QVariant(100001));
    EXPECT_TRUE(widget.dispatch());
}

TEST_F(HostedTestControl, RefusedProperties_reportTheStatusAndDescription_andChangeNothing)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    ASSERT_TRUE(widget.setProperty("Value", 5));
    QSignalSpy exceptions(&widget, &ControlWidget::exception);

    const struct {
        const char* name;
        QVariant value;
        HRESULT result;
        HRESULT scode;
    } cases[] = {
        {"Value", 14, DISP_E_EXCEPTION, CTL_E_INVALIDPROPERTYVALUE},
        {"Value", -1, DISP_E_EXCEPTION, CTL_E_INVALIDPROPERTYVALUE},
        {"Value", 70000, DISP_E_OVERFLOW, DISP_E_OVERFLOW},
        {"Value", QPoint(1, 2), DISP_E_TYPEMISMATCH, DISP_E_TYPEMISMATCH},
        {"hWnd", 12, DISP_E_EXCEPTION, CTL_E_SETNOTSUPPORTED},
        {"NoSuchProperty", 1, DISP_E_UNKNOWNNAME, DISP_E_UNKNOWNNAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value.toString().toStdString());
        exceptions.clear();
        EXPECT_FALSE(widget.setProperty(c.name, c.value));
        EXPECT_EQ(widget.lastError().result, c.result);
        EXPECT_EQ(widget.lastError().scode, c.scode);
        EXPECT_FALSE(widget.lastError().description.isEmpty());
        ASSERT_EQ(exceptions.size(), 1);
        EXPECT_EQ(exceptions.first().at(0).toInt(), c.scode);
        EXPECT_EQ(widget.property("Value"), QVariant(5));
    }
    EXPECT_EQ(widget.lastError().result, S_OK); // the last read succeeded

    EXPECT_FALSE(widget.property("NoSuchProperty").isValid());
    EXPECT_EQ(widget.lastError().result, DISP_E_UNKNOWNNAME);
}

TEST_F(HostedTestControl, EventHandlers_changeByReferenceArguments_andTheControlSeesIt)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    const RecordedEvents recorder(widget, DIID_DTestCtlEvents);
    ASSERT_TRUE(recorder.advised());

    QStringList names;
    bool shiftChangeRefused = false;
    QObject::connect(&widget, &ControlWidget::controlEvent, [&](const QString& name, ControlEventArgs& args) {
        names << name;
        if (name == QLatin1String("KeyDown")) {
            EXPECT_EQ(args.value("KeyCode"), QVariant(int('A')));
            args.setValue("KeyCode", 0);
            shiftChangeRefused = !args.setValue("Shift", 4);
        } else if (name == QLatin1String("KeyPress")) {
            EXPECT_EQ(args.value(0), QVariant(int('a')));
            args.setValue(0, int('B'));
        }
    });
    QSignalSpy clicked(&widget, &ControlWidget::clicked);

    QTest::keyClick(widget.controlWindow(), Qt::Key_A);
    ASSERT_TRUE(recorder.find(DISPID_KEYDOWN));
    EXPECT_EQ(recorder.find(DISPID_KEYDOWN)->values.at(0), 0);
    ASSERT_TRUE(recorder.find(DISPID_KEYPRESS));
    EXPECT_EQ(recorder.find(DISPID_KEYPRESS)->values.at(0), int('B'));
    EXPECT_TRUE(shiftChangeRefused);

    QTest::mouseClick(widget.controlWindow(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_TRUE(widget.setProperty("Value", 3));
    for (const char* name : {"KeyDown", "KeyPress", "KeyUp", "MouseDown", "MouseUp", "Click", "Change"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}

TEST_F(HostedTestControl, ExtendedProperties_stayWithTheHost)
{
    QWidget form;
    auto* widget = new ControlWidget(testControlId, &form);
    ASSERT_FALSE(widget->isNull());
    const ComPtr<IDispatch> control = widget->dispatch();

    const struct {
        const char* name;
        QVariant value;
    } cases[] = {{"Left", 10}, {"Top", 20}, {"Width", 80}, {"Height", 90}, {"Index", 3}, {"Visible", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ControlWidget::isExtendedProperty(QString::fromLatin1(c.name)));
        EXPECT_TRUE(widget->setProperty(c.name, c.value));
        EXPECT_EQ(widget->property(c.name), c.value);
        // The control has no such member: the value cannot have reached it.
        DISPID id = 0;
        EXPECT_EQ(control->GetIDsOfNames(QString::fromLatin1(c.name), &id), DISP_E_UNKNOWNNAME);
    }
    EXPECT_EQ(widget->geometry(), QRect(10, 20, 80, 90));
    EXPECT_TRUE(widget->isHidden());
    EXPECT_EQ(widget->index(), 3);
    EXPECT_TRUE(widget->setProperty("Visible", true));
    EXPECT_EQ(widget->property("Visible"), QVariant(true));

    // The control follows the widget's size even while the form is hidden.
    EXPECT_EQ(extentInPixels(*widget), QSize(80, 90));
    EXPECT_EQ(widget->controlWindow()->geometry(), QRect(0, 0, 80, 90));

    // Forms keep places in twips, 15 to the pixel.
    EXPECT_EQ(widget->geometryTwips(), QRect(150, 300, 1200, 1350));
    widget->setGeometryTwips(QRect(300, 150, 1065, 1425));
    EXPECT_EQ(widget->geometry(), QRect(20, 10, 71, 95));
    EXPECT_EQ(extentInPixels(*widget), QSize(71, 95));

    EXPECT_FALSE(widget->setProperty("Width", -5));
    EXPECT_EQ(widget->lastError().scode, CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_FALSE(widget->setProperty("Left", QStringLiteral("far")));
    EXPECT_EQ(widget->lastError().result, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(widget->geometry(), QRect(20, 10, 71, 95));
}

TEST_F(HostedTestControl, SaveThenLoad_givesIdenticalBytes_andFiresNoEvent)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    widget.setAmbientBackColor(0x00336699);
    ASSERT_TRUE(widget.setProperty("Value", 9));
    ASSERT_TRUE(widget.setProperty("Flag", true));
    ASSERT_TRUE(widget.setProperty("Count", -123456));
    ASSERT_TRUE(widget.setProperty("BackColor", int(0x00112233)));
    ASSERT_TRUE(widget.setProperty("Width", 71));
    ASSERT_TRUE(widget.setProperty("Height", 95));
    const QByteArray stored = widget.save();
    ASSERT_FALSE(stored.isEmpty()) << widget.lastError().description.toStdString();

    ControlWidget restored;
    QSignalSpy events(&restored, &ControlWidget::controlEvent);
    ASSERT_TRUE(restored.setControl(testControlId, stored)) << restored.lastError().description.toStdString();
    EXPECT_EQ(restored.size(), QSize(71, 95));
    EXPECT_EQ(restored.property("Value"), QVariant(9));
    EXPECT_EQ(restored.property("Flag"), QVariant(true));
    EXPECT_EQ(restored.property("Count"), QVariant(-123456));
    EXPECT_EQ(restored.property("BackColor"), QVariant(0x00112233));
    EXPECT_EQ(restored.save(), stored);
    EXPECT_TRUE(events.isEmpty());

    // load() restores the same class in place of the hosted control.
    ASSERT_TRUE(widget.setProperty("Value", 1));
    ASSERT_TRUE(widget.load(stored));
    EXPECT_EQ(widget.property("Value"), QVariant(9));
    EXPECT_EQ(widget.save(), stored);
}

TEST_F(HostedTestControl, ControlsResizeRequest_resizesTheWidget)
{
    QWidget form;
    auto* widget = new ControlWidget(testControlId, &form);
    ASSERT_FALSE(widget->isNull());
    widget->move(30, 40);
    const auto site = siteOf(*widget).query<IOleInPlaceSite>();
    ASSERT_TRUE(site);

    // What an autosizing control asks its site for: a new size at its place.
    EXPECT_EQ(site->OnPosRectChange(QRect(0, 0, 71, 95)), S_OK);
    EXPECT_EQ(widget->geometry(), QRect(30, 40, 71, 95));
    EXPECT_EQ(widget->controlWindow()->geometry(), QRect(0, 0, 71, 95));
    EXPECT_EQ(extentInPixels(*widget), QSize(71, 95));
    EXPECT_EQ(widget->sizeHint(), QSize(71, 95));
}

TEST_F(HostedTestControl, SizesNoBitmapMayHave_areNotTaken_fromStoredDataTheControlOrTheHost)
{
    // The stored form's version and an extent of 18180 x 24324 pixels at 96
    // per inch: the widget once grew to it, and a grab took gigabytes.
    QByteArray stored;
    for (std::uint32_t v : {0x00010000u, 481013u, 643573u})
        for (int i = 0; i < 4; ++i) stored.append(char(v >> (8 * i) & 0xFF));
    ControlWidget restored;
    ASSERT_TRUE(restored.setControl(testControlId, stored)) << restored.lastError().description.toStdString();
    EXPECT_EQ(restored.size(), initialSize);
    EXPECT_EQ(extentInPixels(restored), initialSize);
    EXPECT_EQ(restored.sizeHint(), initialSize);
    EXPECT_EQ(restored.grabControl().size(), initialSize);

    // A resize request past the limits from the control, or from the host's
    // extended properties, leaves the size as it was.
    const auto site = siteOf(restored).query<IOleInPlaceSite>();
    ASSERT_TRUE(site);
    site->OnPosRectChange(QRect(0, 0, 18180, 24324));
    EXPECT_EQ(restored.size(), initialSize);
    EXPECT_FALSE(restored.setProperty("Width", 16385));
    EXPECT_EQ(restored.lastError().result, CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_FALSE(restored.setProperty("Height", 24324));
    EXPECT_EQ(restored.size(), initialSize);
    // Within the limits the host still sizes the control as it likes.
    EXPECT_TRUE(restored.setProperty("Width", 4000));
    EXPECT_EQ(restored.size(), QSize(4000, initialSize.height()));
    EXPECT_EQ(extentInPixels(restored), QSize(4000, initialSize.height()));
}

TEST_F(HostedTestControl, Site_offersAmbientProperties_andPassesOnModalAndPageRequests)
{
    ControlWidget widget;
    widget.setObjectName(QStringLiteral("Card1"));
    ASSERT_TRUE(widget.setControl(testControlId));
    const auto site = siteOf(widget);
    ASSERT_TRUE(site);
    const auto ambients = site.query<IDispatch>();
    ASSERT_TRUE(ambients);

    Variant value;
    ASSERT_EQ(getProperty(ambients.get(), DISPID_AMBIENT_BACKCOLOR, value), S_OK);
    EXPECT_EQ(std::uint32_t(value.i4()), 0x8000000Fu);
    ASSERT_EQ(getProperty(ambients.get(), DISPID_AMBIENT_USERMODE, value), S_OK);
    EXPECT_TRUE(value.boolean());
    widget.setUserMode(false);
    ASSERT_EQ(getProperty(ambients.get(), QStringLiteral("UserMode"), value), S_OK);
    EXPECT_FALSE(value.boolean());
    ASSERT_EQ(getProperty(ambients.get(), DISPID_AMBIENT_DISPLAYNAME, value), S_OK);
    EXPECT_EQ(value.string(), QStringLiteral("Card1"));
    EXPECT_EQ(getProperty(ambients.get(), DISPID_AMBIENT_FORECOLOR, value), DISP_E_MEMBERNOTFOUND);

    QSignalSpy modal(&widget, &ControlWidget::modalStateChanged);
    const auto inPlaceSite = site.query<IOleInPlaceSite>();
    inPlaceSite->EnableModeless(false);
    inPlaceSite->EnableModeless(true);
    ASSERT_EQ(modal.size(), 2);
    EXPECT_TRUE(modal.at(0).at(0).toBool());
    EXPECT_FALSE(modal.at(1).at(0).toBool());

    // Without a frame of its own the host lets the control show its pages.
    const auto controlSite = site.query<IOleControlSite>();
    EXPECT_EQ(controlSite->ShowPropertyFrame(), E_NOTIMPL);
    int framesShown = 0;
    widget.setPropertyFrameHandler([&](ControlWidget& w) {
        EXPECT_EQ(&w, &widget);
        ++framesShown;
        return true;
    });
    EXPECT_TRUE(widget.doVerb(OLEIVERB_PROPERTIES));
    EXPECT_EQ(framesShown, 1);
}

TEST_F(HostedTestControl, AmbientBackColor_isANewControlsBackColor_inItsDrawing)
{
    const struct {
        std::uint32_t ambient;
        QRgb painted;
    } cases[] = {
        {0x8000000Fu, systemColor(COLOR_BTNFACE)},
        {0x00336699u, qRgb(0x99, 0x66, 0x33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ambient);
        ControlWidget widget;
        widget.setAmbientBackColor(c.ambient);
        ASSERT_TRUE(widget.setControl(testControlId));
        EXPECT_EQ(std::uint32_t(widget.property("BackColor").toInt()), c.ambient);

        const QImage image = widget.grabControl();
        ASSERT_EQ(image.size(), initialSize);
        EXPECT_EQ(image.pixel(1, 1), c.painted);
        const QPicture metafile = widget.metafile();
        EXPECT_GT(metafile.size(), 0u);
        EXPECT_EQ(metafile.boundingRect().intersected(QRect(QPoint(0, 0), initialSize)),
                  QRect(QPoint(0, 0), initialSize));
    }
}

TEST_F(HostedTestControl, FreeUnusedLibraries_keepsTheLibraryWhileAControlLives)
{
    ASSERT_FALSE(testLibraryLoaded());
    auto widget = std::make_unique<ControlWidget>(testControlId);
    ASSERT_FALSE(widget->isNull());
    ASSERT_TRUE(testLibraryLoaded());

    EXPECT_EQ(freeUnusedLibraries(), 0);
    EXPECT_TRUE(testLibraryLoaded());

    // A reference held past the widget keeps the control, and so its library.
    ComPtr<IOleObject> kept = widget->queryControl<IOleObject>();
    widget.reset();
    ComPtr<IOleClientSite> site;
    kept->GetClientSite(site.put());
    EXPECT_FALSE(site); // the widget closed the control and took its site back
    EXPECT_EQ(freeUnusedLibraries(), 0);
    EXPECT_TRUE(testLibraryLoaded());

    kept = nullptr;
    EXPECT_EQ(freeUnusedLibraries(), 1);
    EXPECT_FALSE(testLibraryLoaded());
    EXPECT_TRUE(loadedControlLibraries().empty());

    // The next control loads it again.
    ControlWidget again(testControlId);
    EXPECT_FALSE(again.isNull());
    EXPECT_TRUE(testLibraryLoaded());
}
