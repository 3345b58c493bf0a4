// A meta-object written at run time reads, through Qt's own API, exactly as
// the meta-object moc writes for the same class: names, signatures, types,
// argument names, flags, enumerations and the offsets between them.

#include "platform/hosting/metaobjectbuilder.h"

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

using platform::MetaObjectBuilder;

namespace {

// The class the builder copies, as moc sees it.
class Reference : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant Suit READ suit WRITE setSuit NOTIFY Change)
    Q_PROPERTY(QVariant Count READ count WRITE setCount)

public:
    enum enumSuit { _Clubs = 0, _Hearts = 2, _Spade = 3 };
    Q_ENUM(enumSuit)
    enum Pointer { qvDefault = 0, qvCustom = 99 };
    Q_ENUM(Pointer)

    QVariant suit() const { return {}; }
    void setSuit(const QVariant&) {}
    QVariant count() const { return {}; }
    void setCount(const QVariant&) {}

signals:
    void Change();
    void MouseDown(short Button, short Shift, int X, int Y);
    void KeyDown(short& KeyCode, short Shift);
    void Named(QString Text, bool On);

public slots:
    void Refresh() {}
    int Bump(int By, uint Colour) { return By + int(Colour); }
};

// The same members through the builder. Suit takes enumSuit's constants.
std::unique_ptr<platform::DynamicMetaObject> built()
{
    const auto shortType = QMetaType::fromType<short>();
    const auto intType = QMetaType::fromType<int>();
    MetaObjectBuilder b("Reference", &QObject::staticMetaObject);
    const int change = b.addSignal("Change", {});
    b.addSignal(
        "MouseDown",
        {{"short", shortType, "Button"}, {"short", shortType, "Shift"}, {"int", intType, "X"}, {"int", intType, "Y"}});
    b.addSignal("KeyDown", {{"short&", shortType, "KeyCode"}, {"short", shortType, "Shift"}});
    b.addSignal("Named",
                {{"QString", QMetaType::fromType<QString>(), "Text"}, {"bool", QMetaType::fromType<bool>(), "On"}});
    b.addSlot("Refresh", {});
    b.addSlot("Bump", {{"int", intType, "By"}, {"uint", QMetaType::fromType<uint>(), "Colour"}}, {"int", intType, {}});
    b.addProperty("Suit", "enumSuit", QMetaType::fromType<QVariant>(), true, change);
    b.addProperty("Count", "QVariant", QMetaType::fromType<QVariant>());
    b.addEnumeration("enumSuit", {{"_Clubs", 0}, {"_Hearts", 2}, {"_Spade", 3}});
    b.addEnumeration("Pointer", {{"qvDefault", 0}, {"qvCustom", 99}});
    return b.build();
}

QStringList describe(const QMetaMethod& m)
{
    QStringList d{QString::fromLatin1(m.methodSignature()), QString::number(int(m.methodType())),
                  QString::number(int(m.access())),         QString::fromLatin1(m.typeName()),
                  QString::number(m.returnMetaType().id()), QString::number(m.parameterCount())};
    for (int i = 0; i < m.parameterCount(); ++i) {
        d << QString::fromLatin1(m.parameterTypes().at(i)) << QString::fromLatin1(m.parameterNames().at(i))
          << QString::fromLatin1(m.parameterMetaType(i).name());
    }
    return d;
}

QStringList describe(const QMetaProperty& p)
{
    return {QString::fromLatin1(p.name()),        QString::fromLatin1(p.typeName()),
            QString::number(p.metaType().id()),   QString::number(p.isReadable()),
            QString::number(p.isWritable()),      QString::number(p.isDesignable()),
            QString::number(p.isScriptable()),    QString::number(p.isStored()),
            QString::number(p.isEnumType()),      QString::fromLatin1(p.enumerator().name()),
            QString::number(p.hasNotifySignal()), QString::fromLatin1(p.notifySignal().methodSignature())};
}

QStringList describe(const QMetaEnum& e)
{
    QStringList d{QString::fromLatin1(e.name()), QString::fromLatin1(e.enumName()), QString::number(e.isFlag()),
                  QString::number(e.isScoped())};
    for (int i = 0; i < e.keyCount(); ++i) d << QString::fromLatin1(e.key(i)) << QString::number(e.value(i));
    return d;
}

} // namespace

TEST(MetaObjectBuilder, BuiltMetaObject_readsAsMocsForTheSameClass)
{
    const auto dynamic = built();
    const QMetaObject* ours = dynamic->metaObject();
    const QMetaObject& moc = Reference::staticMetaObject;

    EXPECT_STREQ(ours->className(), "Reference");
    EXPECT_EQ(ours->superClass(), &QObject::staticMetaObject);
    EXPECT_TRUE(ours->inherits(&QObject::staticMetaObject));

    ASSERT_EQ(ours->methodCount(), moc.methodCount());
    EXPECT_EQ(ours->methodOffset(), moc.methodOffset());
    for (int i = moc.methodOffset(); i < moc.methodCount(); ++i) {
        SCOPED_TRACE(moc.method(i).methodSignature().toStdString());
        EXPECT_EQ(describe(ours->method(i)), describe(moc.method(i)));
    }
    ASSERT_EQ(ours->propertyCount(), moc.propertyCount());
    for (int i = moc.propertyOffset(); i < moc.propertyCount(); ++i) {
        SCOPED_TRACE(moc.property(i).name());
        // moc's Suit is a plain QVariant; the builder's names the enumeration it takes.
        QStringList expected = describe(moc.property(i));
        if (i == moc.indexOfProperty("Suit")) {
            expected[8] = QStringLiteral("1");
            expected[9] = QStringLiteral("enumSuit");
        }
        EXPECT_EQ(describe(ours->property(i)), expected);
    }
    ASSERT_EQ(ours->enumeratorCount(), moc.enumeratorCount());
    for (int i = moc.enumeratorOffset(); i < moc.enumeratorCount(); ++i) {
        SCOPED_TRACE(moc.enumerator(i).name());
        EXPECT_EQ(describe(ours->enumerator(i)), describe(moc.enumerator(i)));
    }

    // Lookups by signature and name find the same indexes as moc's.
    for (const char* signature : {"Change()", "MouseDown(short,short,int,int)", "KeyDown(short&,short)",
                                  "Named(QString,bool)", "Refresh()", "Bump(int,uint)"}) {
        SCOPED_TRACE(signature);
        EXPECT_EQ(ours->indexOfMethod(signature), moc.indexOfMethod(signature));
        EXPECT_GE(ours->indexOfMethod(signature), ours->methodOffset());
    }
    EXPECT_EQ(ours->indexOfSignal("MouseDown(short,short,int,int)"),
              moc.indexOfSignal("MouseDown(short,short,int,int)"));
    EXPECT_EQ(ours->indexOfSlot("Bump(int,uint)"), moc.indexOfSlot("Bump(int,uint)"));
    EXPECT_EQ(ours->indexOfSlot("MouseDown(short,short,int,int)"), -1);
    EXPECT_EQ(ours->indexOfProperty("Count"), moc.indexOfProperty("Count"));
    EXPECT_EQ(ours->indexOfEnumerator("Pointer"), moc.indexOfEnumerator("Pointer"));
    EXPECT_EQ(ours->enumerator(ours->indexOfEnumerator("Pointer")).keyToValue("qvCustom"), 99);
}

#include "metaobjectbuilder_test.moc"
