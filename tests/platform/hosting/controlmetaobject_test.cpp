// The hosted control's members on the widget's Qt meta-object, with the
// framework's test control: its properties through any QObject pointer, its
// events as signals with typed arguments, its methods through invokeMethod,
// and what becomes of them when the widget loads or changes its control.

#include "eventrecorder.h"
#include "tempregistry.h"

#include "platform/automation/connection.h"
#include "platform/hosting/classlookup.h"
#include "platform/hosting/controlwidget.h"

#include "testcontrol_ids.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaProperty>
#include <QPoint>
#include <QSignalSpy>
#include <QTest>

using namespace platform;
using namespace qvtestctl;

namespace {

const QString testControlId = QString::fromStdString(CLSID_TestCtl.toString());

// A receiver connected by signature strings, as a program that knows the
// control only at run time connects.
class KeyReceiver : public QObject {
    Q_OBJECT

public:
    QList<int> codes;
    QList<int> shifts;
    int changes = 0;

public slots:
    void onChange() { ++changes; }
    void onKeyDown(short& code, short shift)
    {
        codes << code;
        shifts << shift;
        if (code == 'A') code = 'Z';
    }
};

QStringList signatures(const QMetaObject* meta, QMetaMethod::MethodType type)
{
    QStringList list;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() != type) continue;
        QString text = QString::fromLatin1(m.typeName()) + QLatin1Char(' ') + QString::fromLatin1(m.methodSignature());
        if (m.parameterCount() > 0) {
            QStringList names;
            for (const QByteArray& n : m.parameterNames()) names << QString::fromLatin1(n);
            text += QLatin1Char(' ') + names.join(QLatin1Char(','));
        }
        list << text;
    }
    return list;
}

class ControlMembers : public ::testing::Test {
protected:
    void SetUp() override { freeUnusedLibraries(); }
    void TearDown() override { freeUnusedLibraries(); }

    TempRegistry registry;
};

} // namespace

TEST_F(ControlMembers, TypeLibrarysMembers_areTheWidgetsQtMembers)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull()) << widget.lastError().description.toStdString();
    const QMetaObject* meta = widget.metaObject();
    ASSERT_NE(meta, &ControlWidget::staticMetaObject);
    EXPECT_EQ(meta->superClass(), &ControlWidget::staticMetaObject);
    EXPECT_STREQ(meta->className(), "platform::ControlWidget");
    EXPECT_EQ(qobject_cast<ControlWidget*>(static_cast<QObject*>(&widget)), &widget);

    QStringList properties;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        EXPECT_TRUE(p.isReadable()) << p.name();
        // The stock hWnd is the control's to give, never the host's to set.
        EXPECT_EQ(p.isWritable(), std::string(p.name()) != "hWnd") << p.name();
        properties << QString::fromLatin1(p.name()) + QLatin1Char(' ') + QString::fromLatin1(p.typeName());
    }
    EXPECT_EQ(properties,
              (QStringList{"Value QVariant", "Flag QVariant", "Count QVariant", "Picture QVariant",
                           "BackColor QVariant", "Enabled QVariant", "hWnd QVariant"}));

    EXPECT_EQ(
        signatures(meta, QMetaMethod::Signal),
        (QStringList{"void Change()", "void Click()", "void DblClick()", "void KeyDown(short&,short) KeyCode,Shift",
                     "void KeyPress(short&) KeyAscii", "void KeyUp(short&,short) KeyCode,Shift",
                     "void MouseDown(short,short,int,int) Button,Shift,X,Y",
                     "void MouseMove(short,short,int,int) Button,Shift,X,Y",
                     "void MouseUp(short,short,int,int) Button,Shift,X,Y"}));
    EXPECT_EQ(signatures(meta, QMetaMethod::Slot), (QStringList{"int Bump()", "void Refresh()"}));

    // The widget's own members come first, unchanged.
    for (const char* property : {"Visible", "Left", "Top", "Width", "Height", "Index", "index", "geometry"})
        EXPECT_LT(meta->indexOfProperty(property), meta->propertyOffset()) << property;
    EXPECT_GE(meta->indexOfSignal("controlEvent(QString,platform::ControlEventArgs&)"), 0);
}

TEST_F(ControlMembers, QObjectSetProperty_reachesTheControl_andARefusalSetsTheError)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    QObject* object = &widget;
    QSignalSpy exceptions(&widget, &ControlWidget::exception);

    EXPECT_TRUE(object->setProperty("Value", 7));
    EXPECT_EQ(widget.propertyById(DISPID_Value), QVariant(7));
    EXPECT_EQ(object->property("Value"), QVariant(7));
    EXPECT_TRUE(object->setProperty("Count", 100000));
    EXPECT_EQ(object->property("Count"), QVariant(100000));
    EXPECT_TRUE(object->setProperty("Flag", true));
    EXPECT_EQ(object->property("Flag"), QVariant(true));
    // A colour with its high bit set, as a uint: the button-face system colour.
    EXPECT_TRUE(object->setProperty("BackColor", 0x8000000Fu));
    EXPECT_EQ(object->property("BackColor").toUInt(), 0x8000000Fu);
    EXPECT_FALSE(widget.lastError().isError());
    EXPECT_TRUE(exceptions.isEmpty());

    const struct {
        const char* what;
        QVariant value;
        HRESULT scode;
    } refused[] = {
        {"above the range", 14, CTL_E_INVALIDPROPERTYVALUE},
        {"below the range", -1, CTL_E_INVALIDPROPERTYVALUE},
        {"too wide for a short", 70000, DISP_E_OVERFLOW},
        {"no automation type", QPoint(1, 2), DISP_E_TYPEMISMATCH},
        {"text that is no number", QStringLiteral("seven"), DISP_E_TYPEMISMATCH},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        exceptions.clear();
        EXPECT_FALSE(object->setProperty("Value", r.value));
        EXPECT_EQ(widget.lastError().scode, r.scode);
        ASSERT_EQ(exceptions.size(), 1);
        EXPECT_EQ(exceptions.first().at(0).toInt(), r.scode);
        EXPECT_EQ(widget.propertyById(DISPID_Value), QVariant(7));
    }
    // A refused value never lands as a dynamic property beside the control's.
    EXPECT_TRUE(object->dynamicPropertyNames().isEmpty());

    // The widget's own properties through the same pointer.
    EXPECT_TRUE(object->setProperty("index", 4));
    EXPECT_EQ(widget.index(), 4);
    EXPECT_EQ(object->property("Index"), QVariant(4));
    EXPECT_TRUE(object->setProperty("Left", 12));
    EXPECT_EQ(widget.x(), 12);
    EXPECT_EQ(object->property("Left"), QVariant(12));
    exceptions.clear();
    EXPECT_FALSE(object->setProperty("Left", QStringLiteral("far")));
    EXPECT_EQ(widget.lastError().result, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(exceptions.size(), 1);
    EXPECT_EQ(widget.x(), 12);
}

// A number goes to a property only as a number the property's type holds:
// the long Count takes 32 signed bits, the OLE_COLOR BackColor 32 bits either
// way. What does not fit is refused with the platform's overflow error and
// leaves the property as it was, never wrapped into another number.
TEST_F(ControlMembers, NumbersThatDoNotFitTheProperty_areRefusedAsOverflow_neverWrapped)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    QObject* object = &widget;
    ASSERT_TRUE(widget.setProperty("Count", 5));
    ASSERT_TRUE(widget.setProperty("Value", 6));
    ASSERT_TRUE(widget.setProperty("BackColor", 7));

    const struct {
        const char* what;
        const char* property;
        QVariant value;
        HRESULT result; // S_OK, or the scode of the refusal
        QVariant readBack;
    } rows[] = {
        {"long: 3e9, which wraps to -1294967296", "Count", 3e9, DISP_E_OVERFLOW, 5},
        {"long: UINT32_MAX, which wraps to -1", "Count", 4294967295u, DISP_E_OVERFLOW, 5},
        {"long: INT32_MAX + 1 as a long long", "Count", qlonglong(2147483648LL), DISP_E_OVERFLOW, 5},
        {"long: 2^40", "Count", qlonglong(1) << 40, DISP_E_OVERFLOW, 5},
        {"long: just below INT32_MIN", "Count", -2147483649.0, DISP_E_OVERFLOW, 5},
        {"long: a fraction", "Count", 2.5, DISP_E_TYPEMISMATCH, 5},
        {"long: INT32_MAX", "Count", 2147483647u, S_OK, 2147483647},
        {"long: INT32_MIN", "Count", -2147483648.0, S_OK, -2147483647 - 1},
        {"short: UINT32_MAX, which wraps to -1", "Value", 4294967295u, DISP_E_OVERFLOW, 6},
        {"short: 70000", "Value", 70000, DISP_E_OVERFLOW, 6},
        {"colour: the button face as a uint", "BackColor", 0x8000000Fu, S_OK, -2147483633},
        {"colour: the button face read back as an int", "BackColor", -2147483633, S_OK, -2147483633},
        {"colour: the button face as a double", "BackColor", 2147483663.0, S_OK, -2147483633},
        {"colour: 2^32", "BackColor", 4294967296.0, DISP_E_OVERFLOW, -2147483633},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QSignalSpy exceptions(&widget, &ControlWidget::exception);
        EXPECT_EQ(object->setProperty(row.property, row.value), row.result == S_OK);
        if (row.result == S_OK) {
            EXPECT_TRUE(exceptions.isEmpty());
        } else {
            EXPECT_EQ(widget.lastError().scode, row.result);
            ASSERT_EQ(exceptions.size(), 1);
            EXPECT_EQ(exceptions.first().at(0).toInt(), row.result);
        }
        EXPECT_EQ(widget.property(row.property), row.readBack);
        // The calls by name and by dispatch id answer the same.
        EXPECT_EQ(widget.setProperty(QString::fromLatin1(row.property), row.value), row.result == S_OK);
        if (row.result != S_OK) {
            EXPECT_EQ(widget.lastError().scode, row.result);
        }
    }
    EXPECT_TRUE(object->dynamicPropertyNames().isEmpty());
}

// hWnd is read-only: QObject finds no way to write it, and the widget's call
// by name hands the write to the control, which refuses it in its own words.
TEST_F(ControlMembers, HWnd_isReadOnly_throughEveryCall)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    QObject* object = &widget;
    const QMetaObject* meta = widget.metaObject();
    EXPECT_FALSE(meta->property(meta->indexOfProperty("hWnd")).isWritable());
    const QVariant before = object->property("hWnd");
    EXPECT_FALSE(object->setProperty("hWnd", 1234));
    EXPECT_FALSE(widget.setProperty("hWnd", 1234));
    EXPECT_EQ(widget.lastError().scode, CTL_E_SETNOTSUPPORTED);
    EXPECT_EQ(object->property("hWnd"), before);
    EXPECT_TRUE(object->dynamicPropertyNames().isEmpty());
}

TEST_F(ControlMembers, ControlWidgetsByNameCalls_agreeWithQObjects)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    QObject* object = &widget;

    // Qt's names, exact in case: the widget's property and the control's are both found.
    EXPECT_TRUE(widget.setProperty("Value", 3));
    EXPECT_EQ(object->property("Value"), QVariant(3));
    EXPECT_TRUE(object->setProperty("Value", 4));
    EXPECT_EQ(widget.property("Value"), QVariant(4));
    EXPECT_TRUE(widget.setProperty("enabled", false));
    EXPECT_FALSE(widget.isEnabled());
    EXPECT_EQ(widget.property("Enabled"), QVariant(true)); // the control's own, apart from the widget's
    widget.setEnabled(true);

    // Where QObject would make a dynamic property, the widget asks the control, in any case.
    EXPECT_TRUE(widget.setProperty(QStringLiteral("count"), 5));
    EXPECT_EQ(object->property("Count"), QVariant(5));
    EXPECT_FALSE(widget.setProperty("NoSuchProperty", 1));
    EXPECT_EQ(widget.lastError().result, DISP_E_UNKNOWNNAME);
    EXPECT_TRUE(widget.dynamicPropertyNames().isEmpty());

    // A Qt property the value cannot be converted to, and one that cannot be set.
    EXPECT_FALSE(widget.setProperty("geometry", QStringLiteral("wide")));
    EXPECT_EQ(widget.lastError().result, DISP_E_TYPEMISMATCH);
    EXPECT_FALSE(widget.setProperty("x", 10));
    EXPECT_EQ(widget.lastError().result, DISP_E_MEMBERNOTFOUND);
}

TEST_F(ControlMembers, Events_areSignalsWithTypedArguments_connectedBySignature)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    const RecordedEvents recorder(widget, DIID_DTestCtlEvents);
    ASSERT_TRUE(recorder.advised());

    QSignalSpy click(&widget, SIGNAL(Click()));
    QSignalSpy mouseDown(&widget, SIGNAL(MouseDown(short, short, int, int)));
    QSignalSpy change(&widget, SIGNAL(Change()));
    QSignalSpy clicked(&widget, &ControlWidget::clicked);
    QStringList generic;
    QObject::connect(&widget, &ControlWidget::controlEvent,
                     [&](const QString& name, ControlEventArgs&) { generic << name; });
    KeyReceiver receiver;
    ASSERT_TRUE(QObject::connect(&widget, SIGNAL(KeyDown(short&, short)), &receiver, SLOT(onKeyDown(short&, short))));
    // And through QMetaObject, as a container that lists the signals connects.
    const QMetaObject* meta = widget.metaObject();
    ASSERT_TRUE(QObject::connect(&widget, meta->method(meta->indexOfSignal("Change()")), &receiver,
                                 receiver.metaObject()->method(receiver.metaObject()->indexOfSlot("onChange()"))));

    QTest::mouseClick(widget.controlWindow(), Qt::LeftButton, Qt::ShiftModifier, QPoint(6, 9));
    ASSERT_EQ(click.size(), 1);
    EXPECT_EQ(clicked.size(), 1);
    ASSERT_EQ(mouseDown.size(), 1);
    const QList<QVariant> args = mouseDown.first();
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(args.at(0).metaType(), QMetaType::fromType<short>());
    EXPECT_EQ(args.at(3).metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(args.at(0).toInt(), 1); // the left button
    EXPECT_EQ(args.at(1).toInt(), 1); // Shift
    EXPECT_EQ(args.at(2).toInt(), 6);
    EXPECT_EQ(args.at(3).toInt(), 9);

    // A receiver's change to a by-reference argument reaches the control.
    QTest::keyClick(widget.controlWindow(), Qt::Key_A);
    EXPECT_EQ(receiver.codes, QList<int>{'A'});
    EXPECT_EQ(receiver.shifts, QList<int>{0});
    ASSERT_TRUE(recorder.find(DISPID_KEYDOWN));
    EXPECT_EQ(recorder.find(DISPID_KEYDOWN)->values.at(0), int('Z'));

    EXPECT_TRUE(widget.setProperty("Value", 2));
    EXPECT_EQ(change.size(), 1);
    EXPECT_EQ(receiver.changes, 1);
    // The generic signal still carries every event.
    for (const char* name : {"MouseDown", "MouseUp", "Click", "KeyDown", "Change"})
        EXPECT_TRUE(generic.contains(QLatin1String(name))) << name;
}

TEST_F(ControlMembers, Methods_answerInvokeMethod)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    ASSERT_TRUE(widget.setProperty("Count", 41));

    int bumped = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(&widget, "Bump", Q_RETURN_ARG(int, bumped)));
    EXPECT_EQ(bumped, 42);
    EXPECT_EQ(widget.property("Count"), QVariant(42));
    EXPECT_TRUE(QMetaObject::invokeMethod(&widget, "Bump"));
    EXPECT_EQ(widget.property("Count"), QVariant(43));
    EXPECT_TRUE(QMetaObject::invokeMethod(&widget, "Refresh"));
    EXPECT_FALSE(widget.lastError().isError());
    EXPECT_FALSE(QMetaObject::invokeMethod(&widget, "NoSuchMethod"));

    // A signal connected to the control's method calls it.
    QObject::connect(&widget, SIGNAL(Change()), &widget, SLOT(Bump()));
    EXPECT_TRUE(widget.setProperty("Value", 1));
    EXPECT_EQ(widget.property("Count"), QVariant(44));
}

TEST_F(ControlMembers, Connections_lastThroughLoadAndClear)
{
    ControlWidget widget(testControlId);
    ASSERT_FALSE(widget.isNull());
    widget.setProperty("Value", 9);
    const QMetaObject* meta = widget.metaObject();
    QSignalSpy change(&widget, SIGNAL(Change()));

    const QByteArray stored = widget.save();
    ASSERT_TRUE(widget.load(stored));
    EXPECT_EQ(widget.metaObject(), meta);
    EXPECT_TRUE(widget.setProperty("Value", 4));
    EXPECT_EQ(change.size(), 1);

    // With no control, the class's properties are still there, and say so when used.
    widget.clear();
    EXPECT_EQ(widget.metaObject(), meta);
    QSignalSpy exceptions(&widget, &ControlWidget::exception);
    EXPECT_FALSE(static_cast<QObject&>(widget).setProperty("Value", 3));
    EXPECT_EQ(widget.lastError().result, OLE_E_NOTRUNNING);
    EXPECT_FALSE(static_cast<QObject&>(widget).property("Value").isValid());
    EXPECT_EQ(exceptions.size(), 2);
    EXPECT_TRUE(widget.dynamicPropertyNames().isEmpty());

    ASSERT_TRUE(widget.setControl(testControlId));
    EXPECT_TRUE(widget.setProperty("Value", 5));
    EXPECT_EQ(change.size(), 2);
}

#include "controlmetaobject_test.moc"
