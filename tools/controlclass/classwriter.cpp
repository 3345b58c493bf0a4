#include "classwriter.h"

#include <QTextStream>

namespace controlclass {

namespace {

using Property = ClassModel::Property;
using Method = ClassModel::Method;
using Parameter = ClassModel::Parameter;

bool isOneOf(const QString& type, std::initializer_list<const char*> types)
{
    for (const char* t : types)
        if (type == QLatin1String(t)) return true;
    return false;
}

// A value of `type` from the QVariant `from` that the control gave.
QString fromVariant(const QString& type, bool isEnumeration, const QString& from)
{
    if (isEnumeration) return QStringLiteral("%1(%2.toInt())").arg(type, from);
    if (type == QLatin1String("bool")) return from + QStringLiteral(".toBool()");
    if (type == QLatin1String("int")) return from + QStringLiteral(".toInt()");
    if (isOneOf(type, {"short", "uint", "uchar"})) return QStringLiteral("%1(%2.toInt())").arg(type, from);
    if (type == QLatin1String("QString")) return from + QStringLiteral(".toString()");
    if (type == QLatin1String("QVariant")) return from;
    return QStringLiteral("%1.value<%2>()").arg(from, type);
}

// The QVariant that carries `value` of `type` to the control.
QString toVariant(const QString& type, bool isEnumeration, const QString& value)
{
    if (isEnumeration || isOneOf(type, {"short", "uchar"})) return QStringLiteral("QVariant(int(%1))").arg(value);
    if (isOneOf(type, {"bool", "int", "uint", "QString"})) return QStringLiteral("QVariant(%1)").arg(value);
    if (type == QLatin1String("QVariant")) return value;
    return QStringLiteral("QVariant::fromValue(%1)").arg(value);
}

// How a function takes a value of `type`.
QString argumentType(const QString& type, bool isEnumeration = false)
{
    if (isEnumeration || isOneOf(type, {"bool", "short", "int", "uint", "uchar"})) return type;
    if (type.endsWith(QLatin1Char('&'))) return type;
    return QStringLiteral("const %1&").arg(type);
}

bool isEnumerationType(const ClassModel& model, const QString& type)
{
    for (const auto& e : model.enumerations)
        if (e.name == type) return true;
    return false;
}

QString parameterList(const std::vector<Parameter>& parameters, bool forSignal)
{
    QStringList list;
    for (const auto& p : parameters) {
        const QString type = forSignal || p.byRef ? p.type : argumentType(p.type);
        list << type + QLatin1Char(' ') + p.name;
    }
    return list.join(QStringLiteral(", "));
}

QString argumentsOf(const Method& method)
{
    QStringList list;
    for (const auto& p : method.parameters) {
        const QString type = p.byRef ? p.type.chopped(1) : p.type;
        list << toVariant(type, false, p.name);
    }
    return list.join(QStringLiteral(", "));
}

} // namespace

QString classHeader(const ClassModel& m)
{
    QString text;
    QTextStream out(&text);
    out << "// " << m.className << ": the control class " << m.controlClass;
    if (!m.typeLibrary.isEmpty()) out << " of the type library " << m.typeLibrary;
    out << ",\n// as a Qt widget. Generated from the type library by qvcontrolclass; do not edit.\n";
    if (!m.leftOut.isEmpty()) {
        out << "//\n// Reached only through ControlWidget's calls by name or dispatch id:\n";
        for (const QString& why : m.leftOut) out << "//   " << why << '\n';
    }
    out << "#pragma once\n\n#include \"platform/hosting/controlwidget.h\"\n\n";
    out << "class " << m.className << " : public platform::ControlWidget {\n    Q_OBJECT\n";
    for (const Property& p : m.properties) {
        out << "    Q_PROPERTY(" << p.type << ' ' << p.name << " READ " << p.getter;
        if (!p.setter.isEmpty()) out << " WRITE " << p.setter;
        if (!p.notify.isEmpty()) out << " NOTIFY " << p.notify;
        if (!p.designable) out << " DESIGNABLE false";
        out << ")\n";
    }
    out << "\npublic:\n";
    if (!m.enumerations.empty()) {
        out << "    // The type library's enumerations with its constants' values. Each is int\n"
            << "    // underneath, so that a value outside its list still reaches the control,\n"
            << "    // which refuses it.\n";
    }
    for (const auto& e : m.enumerations) {
        out << "    enum " << e.name << " : int {\n";
        for (const auto& [name, value] : e.constants) out << "        " << name << " = " << value << ",\n";
        out << "    };\n    Q_ENUM(" << e.name << ")\n";
    }
    out << "\n    // The class id the widget creates its control by.\n"
        << "    static constexpr const char* classId = \"" << m.classId << "\";\n\n"
        << "    explicit " << m.className << "(QWidget* parent = nullptr);\n";
    if (!m.properties.empty()) out << '\n';
    for (const Property& p : m.properties) {
        out << "    " << p.type << ' ' << p.getter << "() const;\n";
        if (!p.setter.isEmpty())
            out << "    void " << p.setter << '(' << argumentType(p.type, p.isEnumeration) << " value);\n";
    }
    if (!m.slotList.empty()) {
        out << "\npublic slots:\n";
        for (const Method& s : m.slotList)
            out << "    " << s.returnType << ' ' << s.name << '(' << parameterList(s.parameters, false) << ");\n";
    }
    if (!m.signalList.empty()) {
        out << "\nsignals:\n";
        for (const Method& s : m.signalList)
            out << "    void " << s.name << '(' << parameterList(s.parameters, true) << ");\n";
    }
    out << "\nprotected:\n    void raiseEventSignal(platform::ControlEventArgs& args) override;\n};\n";
    return text;
}

QString classSource(const ClassModel& m, const QString& headerInclude)
{
    QString text;
    QTextStream out(&text);
    const QString& c = m.className;
    out << "// " << c << ", generated from the type library by qvcontrolclass; do not edit.\n"
        << "#include \"" << headerInclude << "\"\n\n";
    out << c << "::" << c << "(QWidget* parent) : platform::ControlWidget(parent)\n{\n"
        << "    setControl(QString::fromLatin1(classId));\n}\n";

    for (const Property& p : m.properties) {
        const QString read = QStringLiteral("propertyById(%1)").arg(p.id);
        // Outside the class, its own enumerations need its name before them.
        const QString returned = p.isEnumeration ? c + QStringLiteral("::") + p.type : p.type;
        out << '\n'
            << returned << ' ' << c << "::" << p.getter << "() const\n{\n"
            << "    return " << fromVariant(p.type, p.isEnumeration, read) << ";\n}\n";
        if (p.setter.isEmpty()) continue;
        out << "\nvoid " << c << "::" << p.setter << '(' << argumentType(p.type, p.isEnumeration) << " value)\n{\n"
            << "    setPropertyById(" << p.id << ", " << toVariant(p.type, p.isEnumeration, QStringLiteral("value"))
            << ");\n}\n";
    }
    for (const Method& s : m.slotList) {
        const QString returned =
            isEnumerationType(m, s.returnType) ? c + QStringLiteral("::") + s.returnType : s.returnType;
        out << '\n' << returned << ' ' << c << "::" << s.name << '(' << parameterList(s.parameters, false) << ")\n{\n";
        const QString call = QStringLiteral("callById(%1, {%2})").arg(s.id).arg(argumentsOf(s));
        if (s.returnType == QLatin1String("void")) out << "    " << call << ";\n";
        else out << "    return " << fromVariant(s.returnType, isEnumerationType(m, s.returnType), call) << ";\n";
        out << "}\n";
    }

    out << "\nvoid " << c << "::raiseEventSignal(platform::ControlEventArgs& args)\n{\n";
    if (!m.signalList.empty()) {
        out << "    switch (args.dispId()) {\n";
        for (const Method& s : m.signalList) {
            out << "    case " << s.id << ": {\n";
            QStringList arguments;
            for (std::size_t i = 0; i < s.parameters.size(); ++i) {
                const Parameter& p = s.parameters[i];
                const QString value = QStringLiteral("args.value(%1)").arg(i);
                if (p.byRef) {
                    const QString type = p.type.chopped(1);
                    out << "        " << type << ' ' << p.name << " = " << fromVariant(type, false, value) << ";\n";
                    arguments << p.name;
                } else {
                    arguments << fromVariant(p.type, false, value);
                }
            }
            out << "        emit " << s.name << '(' << arguments.join(QStringLiteral(", ")) << ");\n";
            // A receiver may have changed a by-reference argument: the control reads it back.
            for (std::size_t i = 0; i < s.parameters.size(); ++i) {
                const Parameter& p = s.parameters[i];
                if (!p.byRef) continue;
                const QString type = p.type.chopped(1);
                const QString before = fromVariant(type, false, QStringLiteral("args.value(%1)").arg(i));
                out << "        if (" << p.name << " != " << before << ") args.setValue(" << i << ", int(" << p.name
                    << "));\n";
            }
            out << "        break;\n    }\n";
        }
        out << "    default:\n        break;\n    }\n";
    } else {
        out << "    Q_UNUSED(args);\n";
    }
    out << "}\n";
    return text;
}

} // namespace controlclass
