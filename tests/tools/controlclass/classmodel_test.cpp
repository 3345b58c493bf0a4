// qvcontrolclass's model and text: C++ names that no compiler reserves and
// that hide nothing of the widget, members it must leave out and why, the
// notices it is asked for, and the declarations it writes.

#include "tools/controlclass/classmodel.h"
#include "tools/controlclass/classwriter.h"

#include <gtest/gtest.h>

using namespace controlclass;
using platform::ControlTypeInfo;

namespace {

// A control with members whose names meet every rule.
ControlTypeInfo sampleControl()
{
    // The sample's members are laid out so that each naming rule the model applies meets at least
    // one member, and the tests below depend on the order of each list.
    ControlTypeInfo info;
    info.className = QStringLiteral("Sample");
    info.classId = platform::makeGuid("{11111111-2222-3333-4444-555555555555}");
    // KeyDown is the only event with arguments, so the notice test refuses it as a notifier. Its
    // first argument is VT_I2 | VT_BYREF, which the header must declare as short&.
    info.events = {
        {1, QStringLiteral("Change"), {}},
        {-600, QStringLiteral("Click"), {}},
        {-602,
         QStringLiteral("KeyDown"),
         {{QStringLiteral("KeyCode"), platform::VarType(platform::VT_I2 | platform::VT_BYREF), {}},
          {QStringLiteral("Shift"), platform::VT_I2, {}}}},
    };
    // "show" would hide QWidget::show() and so becomes ControlShow. Its parameter "delete" is a
    // keyword and so becomes arg1.
    info.methods = {
        {-550, QStringLiteral("Refresh"), {}, platform::VT_EMPTY, {}, 0},
        {5, QStringLiteral("show"), {{QStringLiteral("delete"), platform::VT_I4, {}}}, platform::VT_BSTR, {}, 0},
    };
    // Visible and objectName are left out because the widget answers them itself. _Value would
    // turn into Value, which is already taken, so it is left out too. The other six keep this
    // order in the model.
    info.properties = {
        {4, QStringLiteral("Value"), platform::VT_I2, QStringLiteral("enumValue"), 0},
        {-514, QStringLiteral("Enabled"), platform::VT_BOOL, {}, 0},
        {-501, QStringLiteral("BackColor"), platform::VT_I4, QStringLiteral("OLE_COLOR"), 0},
        {-515, QStringLiteral("hWnd"), platform::VT_I4, QStringLiteral("OLE_HANDLE"), 0},
        {6, QStringLiteral("Picture"), platform::VT_DISPATCH, QStringLiteral("Picture"), 0},
        {7, QStringLiteral("Style"), platform::VT_I4, {}, 0},
        {8, QStringLiteral("Visible"), platform::VT_BOOL, {}, 0},
        {9, QStringLiteral("objectName"), platform::VT_BSTR, {}, 0},
        {0, QStringLiteral("_Value"), platform::VT_I2, {}, 0},
    };
    // Both enumerations hold _CardBack, which is CardBack once the underscore goes. The first
    // keeps that name and the second must take Other_CardBack. _Click would become Click, the
    // event's name, so it is expected as enumValue_Click.
    info.enumerations = {
        {QStringLiteral("enumValue"), {{QStringLiteral("_CardBack"), 0}, {QStringLiteral("_Click"), 1}}},
        {QStringLiteral("__Other"), {{QStringLiteral("_CardBack"), 7}, {QStringLiteral("qvArrow"), 8}}},
    };
    return info;
}

// Returns the first property with that name, or nullptr when none matches. The callers dereference
// the result, so they only ask for names the model keeps.
const ClassModel::Property* findProperty(const ClassModel& m, const char* name)
{
    for (const auto& p : m.properties)
        if (p.name == QLatin1String(name)) return &p;
    return nullptr;
}

} // namespace

TEST(ControlClass, CppNames_dropOnlyWhatWouldBeReserved)
{
    // Each pair maps a raw name to its C++ name. A leading underscore before a capital goes
    // ("_Clubs" to "Clubs"), while "_lower" stays. Doubled underscores shrink ("a__b" to "a_b"),
    // spaces go, and a leading digit gets "n". A name made only of underscores comes out empty.
    const std::pair<const char*, const char*> rows[] = {
        {"_Clubs", "Clubs"},  {"_CardBack", "CardBack"}, {"qvCross", "qvCross"}, {"__x", "_x"},         {"a__b", "a_b"},
        {"_lower", "_lower"}, {"__Init", "Init"},        {"Size NE", "SizeNE"},  {"9Lives", "n9Lives"}, {"_", ""},
        {"___", ""},          {"Value_", "Value_"},
    };
    // Streaming `from` into the failure message names the row that failed.
    for (const auto& [from, to] : rows) EXPECT_EQ(cppName(QString::fromLatin1(from)), QString::fromLatin1(to)) << from;
}

TEST(ControlClass, Model_namesEveryMember_withoutHidingTheWidgets)
{
    ClassModel m;
    QString error;
    // The options give the class name and a map from each event to the properties it notifies.
    // Here Change notifies Value.
    ASSERT_TRUE(buildClassModel(sampleControl(), {QStringLiteral("SampleDeck"), {{"Change", {"Value"}}}}, &m, &error))
        << qPrintable(error);
    EXPECT_EQ(m.className, QStringLiteral("SampleDeck"));
    EXPECT_EQ(m.classId, QStringLiteral("{11111111-2222-3333-4444-555555555555}"));

    const struct {
        const char* name;
        const char* type;
        const char* getter;
        const char* setter;
        bool designable;
    } rows[] = {
        {"Value", "enumValue", "value", "setValue", true},
        {"Enabled", "bool", "controlEnabled", "setControlEnabled", true}, // QWidget has setEnabled
        {"BackColor", "uint", "backColor", "setBackColor", true},
        {"hWnd", "int", "hWnd", "", false}, // read-only: no setter
        {"Picture", "platform::ComPtr<platform::IPicture>", "picture", "setPicture", false},
        {"Style", "int", "controlStyle", "setControlStyle", true}, // QWidget has style()
    };
    // Asserting the size first stops the test before the loop could index past the model's list.
    ASSERT_EQ(m.properties.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const ClassModel::Property& p = m.properties[i];
        EXPECT_EQ(p.name, QLatin1String(rows[i].name));
        EXPECT_EQ(p.type, QLatin1String(rows[i].type));
        EXPECT_EQ(p.getter, QLatin1String(rows[i].getter));
        EXPECT_EQ(p.setter, QLatin1String(rows[i].setter));
        EXPECT_EQ(p.designable, rows[i].designable);
    }
    // Change becomes Value's NOTIFY signal because the options ask for it. Enabled was not named
    // there and so gets none.
    EXPECT_EQ(findProperty(m, "Value")->notify, QStringLiteral("Change"));
    EXPECT_TRUE(findProperty(m, "Enabled")->notify.isEmpty());
    // The widget answers Visible and objectName itself; _Value's functions would be Value's.
    ASSERT_EQ(m.leftOut.size(), 3);
    EXPECT_TRUE(m.leftOut[0].startsWith(QStringLiteral("property Visible")));
    EXPECT_TRUE(m.leftOut[1].startsWith(QStringLiteral("property objectName")));
    EXPECT_TRUE(m.leftOut[2].startsWith(QStringLiteral("property _Value")));

    ASSERT_EQ(m.slotList.size(), 2u);
    EXPECT_EQ(m.slotList[1].name, QStringLiteral("ControlShow")); // QWidget has show()
    EXPECT_EQ(m.slotList[1].returnType, QStringLiteral("QString"));
    EXPECT_EQ(m.slotList[1].parameters.at(0).name, QStringLiteral("arg1")); // "delete" is a keyword

    // Constants give way: one of each pair takes its enumeration's name before it.
    ASSERT_EQ(m.enumerations.size(), 2u);
    // The double underscore of "__Other" goes, as "__Init" does in the name table.
    EXPECT_EQ(m.enumerations[1].name, QStringLiteral("Other"));
    EXPECT_EQ(m.enumerations[0].constants,
              (std::vector<std::pair<QString, std::int32_t>>{{"CardBack", 0}, {"enumValue_Click", 1}}));
    EXPECT_EQ(m.enumerations[1].constants,
              (std::vector<std::pair<QString, std::int32_t>>{{"Other_CardBack", 7}, {"qvArrow", 8}}));
}

TEST(ControlClass, NoticesForWhatTheClassHasNot_areRefused)
{
    const struct {
        const char* what;
        std::map<QString, QStringList> notify;
    } rows[] = {
        {"no such event", {{"Changed", {"Value"}}}},
        {"an event with arguments", {{"KeyDown", {"Value"}}}},
        {"no such property", {{"Change", {"Suit"}}}},
        {"a property the class leaves out", {{"Change", {"_Value"}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ClassModel m;
        QString error;
        // Each row's map must fail and must leave a reason in error.
        EXPECT_FALSE(buildClassModel(sampleControl(), {QString(), row.notify}, &m, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    ClassModel m;
    QString error;
    // "class" is a C++ keyword, so it is refused as the class name.
    EXPECT_FALSE(buildClassModel(sampleControl(), {QStringLiteral("class"), {}}, &m, &error));
}

TEST(ControlClass, Text_declaresAndDefinesTheTypedMembers)
{
    ClassModel m;
    QString error;
    ASSERT_TRUE(buildClassModel(sampleControl(), {QStringLiteral("SampleDeck"), {{"Change", {"Value"}}}}, &m, &error));
    const QString header = classHeader(m);
    // Every fragment must appear verbatim, indentation and newlines included. hWnd has no WRITE
    // and is marked DESIGNABLE false. The enumeration is declared over int and registered with
    // Q_ENUM.
    for (const char* line : {
             "class SampleDeck : public platform::ControlWidget {",
             "    Q_PROPERTY(enumValue Value READ value WRITE setValue NOTIFY Change)\n",
             "    Q_PROPERTY(bool Enabled READ controlEnabled WRITE setControlEnabled)\n",
             "    Q_PROPERTY(int hWnd READ hWnd DESIGNABLE false)\n",
             "    enum enumValue : int {\n        CardBack = 0,\n        enumValue_Click = 1,\n    };\n"
             "    Q_ENUM(enumValue)\n",
             "    static constexpr const char* classId = \"{11111111-2222-3333-4444-555555555555}\";\n",
             "    void setPicture(const platform::ComPtr<platform::IPicture>& value);\n",
             "    QString ControlShow(int arg1);\n",
             "    void KeyDown(short& KeyCode, short Shift);\n",
             "//   property _Value: ",
         }) {
        EXPECT_TRUE(header.contains(QString::fromLatin1(line))) << line;
    }
    // A read-only property gets no setter at all.
    EXPECT_FALSE(header.contains(QStringLiteral("setHWnd")));
    // The header's file name is passed so the source can include it.
    const QString source = classSource(m, QStringLiteral("sampledeck.h"));
    // Enumerations travel as int and BackColor is read back as uint. The by-reference KeyCode is
    // copied into a local before the signal is emitted. It is written back into args only if a
    // handler changed it.
    for (const char* line : {
             "#include \"sampledeck.h\"\n",
             "    setControl(QString::fromLatin1(classId));\n",
             "    return enumValue(propertyById(4).toInt());\n",
             "    setPropertyById(4, QVariant(int(value)));\n",
             "    return uint(propertyById(-501).toInt());\n",
             "    return callById(5, {QVariant(arg1)}).toString();\n",
             "        short KeyCode = short(args.value(0).toInt());\n"
             "        emit KeyDown(KeyCode, short(args.value(1).toInt()));\n"
             "        if (KeyCode != short(args.value(0).toInt())) args.setValue(0, int(KeyCode));\n",
         }) {
        EXPECT_TRUE(source.contains(QString::fromLatin1(line))) << line;
    }
}
