/*
 * Turns a control's type-library description into a ClassModel whose members all carry C++ names
 * that clash neither with each other nor with a keyword or a member of ControlWidget, QWidget or
 * QObject. A Names registry, seeded from the two tables and from ControlWidget's meta-object
 * chain, hands each name out once. buildClassModel claims the class name, then events, methods,
 * enumerations, properties and finally constants, so an earlier kind wins any clash. Events,
 * methods and properties that cannot be named go to leftOut. An unnamable class, enumeration or
 * constant fails the whole build, as does a bad notify option, checked last once every signal and
 * property exists.
 */
#include "classmodel.h"

#include "platform/hosting/controlmetaobject.h"
#include "platform/hosting/controlwidget.h"

#include <QMetaMethod>
#include <QMetaProperty>

#include <algorithm>

namespace controlclass {

namespace {

using platform::ControlTypeInfo;

// Words a member of the generated class cannot be named: C++'s keywords and
// the macros Qt defines in lower case.
const char* const keywords[] = {
    "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
    "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
    "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
    "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
    "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
    "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
    "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
    "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
    "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
    "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
    "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
    "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
    "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
    "xor_eq",      "signals",   "slots",      "emit",      "foreach",  "forever"};

// Members of the base classes that Qt's meta-object does not list.
const char* const baseMembers[] = {
    // ControlWidget
    "setControl", "load", "save", "saveTo", "clear", "isNull", "classId", "dynamicCall", "propertyById",
    "setPropertyById", "callById", "lastError", "isExtendedProperty", "dispatch", "queryControl", "controlUnknown",
    "controlWindow", "geometryTwips", "setGeometryTwips", "ambientBackColor", "setAmbientBackColor", "userMode",
    "setUserMode", "displayName", "setDisplayName", "setPropertyFrameHandler", "doVerb", "metafile", "grabControl",
    "raiseEventSignal", "twipsPerPixel", "twipsFromPixels", "pixelsFromTwips",
    // QWidget
    "parentWidget", "setParent", "window", "nativeParentWidget", "topLevelWidget", "style", "setStyle", "layout",
    "setLayout", "winId", "effectiveWinId", "internalWinId", "windowHandle", "screen", "backingStore", "update",
    "repaint", "show", "hide", "close", "raise", "lower", "grab", "render", "scroll", "childAt", "actions", "addAction",
    "addActions", "insertAction", "removeAction", "focusWidget", "nextInFocusChain", "previousInFocusChain",
    "setAttribute", "testAttribute", "graphicsEffect", "setGraphicsEffect", "graphicsProxyWidget",
    "overrideWindowFlags", "setFixedSize", "setFixedWidth", "setFixedHeight", "setMinimumSize", "setMaximumSize",
    "setSizeIncrement", "setBaseSize", "mapTo", "mapFrom", "mapToGlobal", "mapFromGlobal", "mapToParent",
    "mapFromParent", "setFocus", "clearFocus", "activateWindow", "grabMouse", "releaseMouse", "grabKeyboard",
    "releaseKeyboard", "grabGesture", "ungrabGesture", "setContentsMargins", "contentsMargins", "contentsRect",
    "setBackgroundRole", "backgroundRole", "setForegroundRole", "foregroundRole", "fontMetrics", "fontInfo",
    "unsetCursor", "unsetLocale", "setMask", "clearMask", "mask", "move", "resize", "adjustSize", "visibleRegion",
    "event", "metric", "paintEngine", "find", "isVisibleTo", "isEnabledTo", "isAncestorOf", "isWindow",
    "isActiveWindow", "devType", "sizePolicy", "setSizePolicy", "heightForWidth", "hasHeightForWidth",
    "inputMethodQuery", "setWindowState", "windowState", "setWindowFlag", "windowType", "setEditFocus", "hasEditFocus",
    "setShortcutEnabled", "setShortcutAutoRepeat", "grabShortcut", "releaseShortcut", "stackUnder", "updateGeometry",
    "setWindowRole", "windowRole", "devicePixelRatio", "devicePixelRatioF", "logicalDpiX", "logicalDpiY",
    "physicalDpiX", "physicalDpiY", "depth", "colorCount", "widthMM", "heightMM", "painter", "paintingActive",
    // QObject
    "parent", "children", "findChild", "findChildren", "metaObject", "staticMetaObject", "property", "setProperty",
    "dynamicPropertyNames", "connect", "disconnect", "installEventFilter", "removeEventFilter", "eventFilter",
    "blockSignals", "signalsBlocked", "thread", "moveToThread", "startTimer", "killTimer", "deleteLater",
    "dumpObjectTree", "dumpObjectInfo", "tr", "sender", "senderSignalIndex", "receivers", "isSignalConnected",
    "inherits", "isWidgetType", "isWindowType", "isQuickItemType", "setObjectName", "bindableObjectName", "qt_metacast",
    "qt_metacall", "qt_static_metacall", "d_ptr", "timerEvent", "childEvent", "customEvent", "connectNotify",
    "disconnectNotify"};

// Only the first character changes: "backColor" becomes "BackColor", and an empty string comes
// back empty.
QString upperFirst(QString s)
{
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

QString lowerFirst(QString s)
{
    if (!s.isEmpty()) s[0] = s[0].toLower();
    return s;
}

// Names the class may not take: its bases' members and C++'s words.
std::set<QString> reservedNames()
{
    // A sorted set, so each lookup in Names costs a logarithmic search.
    std::set<QString> names;
    for (const char* k : keywords) names.insert(QString::fromLatin1(k));
    for (const char* m : baseMembers) names.insert(QString::fromLatin1(m));
    // methodOffset and propertyOffset skip what a class inherits, so each class on the chain adds
    // only its own members, and walking up to QObject covers them all.
    for (const QMetaObject* m = &platform::ControlWidget::staticMetaObject; m; m = m->superClass()) {
        for (int i = m->methodOffset(); i < m->methodCount(); ++i)
            names.insert(QString::fromLatin1(m->method(i).name()));
        for (int i = m->propertyOffset(); i < m->propertyCount(); ++i) {
            const QString p = QString::fromLatin1(m->property(i).name());
            // A Qt property also reserves its accessor names: "enabled" adds "enabled",
            // "setEnabled", "isEnabled", "hasEnabled" and "resetEnabled". The empty prefix, tested
            // by its first character, keeps the bare name unchanged.
            for (const char* prefix : {"", "set", "is", "has", "reset"})
                names.insert(*prefix ? QString::fromLatin1(prefix) + upperFirst(p) : p);
        }
    }
    return names;
}

// The names of Qt properties the widget has already, which a property of
// the class would hide.
std::set<QString> baseQtProperties()
{
    std::set<QString> names;
    // Unlike reservedNames, this walks no chain: propertyCount counts from index 0 and includes
    // inherited properties, and the names keep their own case to match the type library's property
    // names.
    const QMetaObject& m = platform::ControlWidget::staticMetaObject;
    for (int i = 0; i < m.propertyCount(); ++i) names.insert(QString::fromLatin1(m.property(i).name()));
    return names;
}

// Keeps the reserved names fixed and records every name the generated class has claimed, so no two
// members end up with the same name.
class Names {
public:
    Names() : reserved_(reservedNames()) {}

    bool isReserved(const QString& name) const { return reserved_.count(name) > 0; }
    bool isTaken(const QString& name) const { return isReserved(name) || taken_.count(name) > 0; }
    // A reserved name can never be claimed, even the first time, and an empty name always fails.
    bool claim(const QString& name)
    {
        if (name.isEmpty() || isTaken(name)) return false;
        taken_.insert(name);
        return true;
    }

private:
    std::set<QString> reserved_;
    std::set<QString> taken_;
};

// A member's name: its own, or with the prefix "control" where a base class
// has that name already; empty when the class has taken both.
QString memberName(Names& names, const QString& wanted, bool lowerCase)
{
    // An empty wanted name, as cppName gives for one with no usable characters, yields no member.
    if (wanted.isEmpty()) return {};
    if (names.claim(wanted)) return wanted;
    // The prefix is tried only when a base class or keyword blocks the name; a name another member
    // of this class already took stays refused.
    if (!names.isReserved(wanted)) return {};
    // For example, a method "update" becomes "ControlUpdate", and a property getter "update"
    // (lowerCase true) becomes "controlUpdate".
    const QString prefixed = (lowerCase ? QStringLiteral("control") : QStringLiteral("Control")) + upperFirst(wanted);
    return names.claim(prefixed) ? prefixed : QString();
}

// Parameters only need to be valid identifiers, so keywords are replaced but base-class members
// are not checked: "default" at index 0 becomes "arg1".
QString parameterName(const QString& name, int index)
{
    const QString cpp = cppName(name);
    for (const char* k : keywords)
        if (cpp == QLatin1String(k)) return QStringLiteral("arg%1").arg(index + 1);
    // An index-based name also covers a parameter whose name cppName empties, numbered from 1.
    return cpp.isEmpty() ? QStringLiteral("arg%1").arg(index + 1) : cpp;
}

std::vector<ClassModel::Parameter> parametersOf(const std::vector<ControlTypeInfo::Parameter>& parameters)
{
    std::vector<ClassModel::Parameter> result;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const auto& p = parameters[i];
        const platform::QtType t = platform::qtTypeFor(p.type, p.typeName);
        // A by-reference parameter is recognised only by the Qt type name ending in '&', such as
        // "short&".
        result.push_back({QString::fromLatin1(t.name), parameterName(p.name, int(i)), t.name.endsWith('&')});
    }
    return result;
}

// Only these plain types, with enumerations, are marked designable; any other type gets DESIGNABLE
// false in the generated Q_PROPERTY.
bool isDesignableType(const QString& type)
{
    for (const char* t : {"bool", "short", "int", "uint", "uchar", "QString"})
        if (type == QLatin1String(t)) return true;
    return false;
}

} // namespace

QString cppName(const QString& typeLibraryName)
{
    QString name;
    for (const QChar c : typeLibraryName) {
        // Keeps ASCII letters, digits and underscores only: "Back Color" becomes "BackColor" and
        // accented letters are dropped.
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_')) name += c;
    }
    while (name.contains(QStringLiteral("__"))) name.replace(QStringLiteral("__"), QStringLiteral("_"));
    // An underscore before a capital, or before nothing, may not begin a name.
    while (name.startsWith(QLatin1Char('_')) && (name.size() == 1 || name[1].isUpper() || name[1] == QLatin1Char('_')))
        name.remove(0, 1);
    // A leading digit gets an 'n' before it, so "3D" becomes "n3D".
    if (!name.isEmpty() && name[0].isDigit()) name.prepend(QLatin1Char('n'));
    return name;
}

bool buildClassModel(const ControlTypeInfo& info, const ClassOptions& options, ClassModel* model, QString* error)
{
    ClassModel& m = *model;
    // Resets the model first, so a model passed in again keeps nothing from an earlier build.
    m = ClassModel{};
    Names names;
    m.className = options.className.isEmpty() ? cppName(info.className) : options.className;
    // The name must already be its own cppName, so a name with a space, a leading digit or a
    // double underscore is refused rather than altered.
    if (m.className.isEmpty() || cppName(m.className) != m.className || !names.claim(m.className)) {
        *error = QStringLiteral("\"%1\" cannot name a class of C++").arg(m.className);
        return false;
    }
    names.claim(QStringLiteral("classId"));
    m.controlClass = info.className;
    m.classId = QString::fromStdString(info.classId.toString());

    // The events and methods keep the type library's names, which Qt's
    // signatures and invokeMethod use.
    for (const auto& event : info.events) {
        // Events are claimed before methods, so an event and a method with the same name leave the
        // method out.
        const QString name = memberName(names, cppName(event.name), false);
        if (name.isEmpty()) {
            m.leftOut << QStringLiteral("event %1: its name is taken").arg(event.name);
            continue;
        }
        m.signalList.push_back({event.id, name, QStringLiteral("void"), parametersOf(event.parameters)});
    }
    for (const auto& method : info.methods) {
        const QString name = memberName(names, cppName(method.name), false);
        if (name.isEmpty()) {
            m.leftOut << QStringLiteral("method %1: its name is taken").arg(method.name);
            continue;
        }
        // A method with VT_EMPTY as its return type becomes a void slot.
        const QString returned = method.returnType == platform::VT_EMPTY
            ? QStringLiteral("void")
            : QString::fromLatin1(platform::qtTypeFor(method.returnType, method.returnTypeName).name);
        m.slotList.push_back({method.id, name, returned, parametersOf(method.parameters)});
    }

    std::map<QString, QString> enumerationNames; // type library's -> C++
    for (const auto& e : info.enumerations) {
        // Unlike events and methods, an enumeration that cannot be named fails the build, because
        // the properties typed by it need its name.
        const QString name = memberName(names, cppName(e.name), false);
        if (name.isEmpty()) {
            *error = QStringLiteral("the enumeration %1 cannot be given a name of C++").arg(e.name);
            return false;
        }
        // Keyed by the type library's name, which is what a property's typeName holds, for the
        // lookup below.
        enumerationNames[e.name] = name;
        m.enumerations.push_back({name, e.name, {}});
    }

    const std::set<QString> qtProperties = baseQtProperties();
    for (const auto& p : info.properties) {
        // A Q_PROPERTY with the same name as one the widget already has would hide it, so such a
        // property is left to ControlWidget's calls by name.
        if (platform::ControlWidget::isExtendedProperty(p.name) || qtProperties.count(p.name)) {
            m.leftOut << QStringLiteral("property %1: the widget has a property of that name").arg(p.name);
            continue;
        }
        // Getters start in lower case: "Caption" gives the getter "caption" and the setter
        // "setCaption", while a blocked "update" gives "controlUpdate" and "setControlUpdate".
        const QString getter = memberName(names, lowerFirst(cppName(p.name)), true);
        // A property the control never lets a host set gets no setter.
        const QString setter = p.readOnly() ? QString() : QStringLiteral("set") + upperFirst(getter);
        // A read-only property needs only its getter; a writable one is left out when its setter's
        // name is already claimed.
        if (getter.isEmpty() || (!setter.isEmpty() && !names.claim(setter))) {
            m.leftOut << QStringLiteral("property %1: the names of its functions are taken").arg(p.name);
            continue;
        }
        const auto enumeration = enumerationNames.find(p.typeName);
        const bool isEnumeration = enumeration != enumerationNames.end();
        const QString type =
            isEnumeration ? enumeration->second : QString::fromLatin1(platform::qtTypeFor(p.type, p.typeName).name);
        // OLE_HANDLE properties are never designable, whatever the Qt type they map to.
        const bool designable = (isEnumeration || isDesignableType(type)) && p.typeName != QLatin1String("OLE_HANDLE");
        // notify stays empty here and is filled from the options after every signal exists.
        m.properties.push_back({p.id, p.name, type, getter, setter, {}, designable, isEnumeration});
    }

    // Constants last: they give way to everything else, with their
    // enumeration's name before them where their own is taken.
    for (std::size_t i = 0; i < info.enumerations.size(); ++i) {
        // Index i lines up with m.enumerations because every enumeration either was pushed above
        // or ended the build.
        for (const auto& [name, value] : info.enumerations[i].constants) {
            QString cpp = cppName(name);
            if (!names.claim(cpp)) {
                // A taken constant gets its enumeration's C++ name before it: "Red" in "Colors"
                // becomes "Colors_Red".
                cpp = m.enumerations[i].name + QLatin1Char('_') + cpp;
                if (!names.claim(cpp)) {
                    *error = QStringLiteral("the constant %1 of %2 cannot be given a name of C++")
                                 .arg(name, info.enumerations[i].name);
                    return false;
                }
            }
            m.enumerations[i].constants.emplace_back(cpp, value);
        }
    }

    for (const auto& notice : options.notify) {
        const QString& signal = notice.first;
        const QStringList& properties = notice.second;
        const auto event = std::find_if(m.signalList.begin(), m.signalList.end(),
                                        [&](const ClassModel::Method& s) { return s.name == signal; });
        // Signals are matched by their C++ name, as memberName gave it, not by the type library's
        // name, and only one without parameters may serve as NOTIFY.
        if (event == m.signalList.end() || !event->parameters.empty()) {
            *error = QStringLiteral("%1 is no event without arguments of %2").arg(signal, info.className);
            return false;
        }
        // Properties are matched by the type library's name, the Q_PROPERTY name, not by the
        // getter.
        for (const QString& name : properties) {
            const auto property = std::find_if(m.properties.begin(), m.properties.end(),
                                               [&](const ClassModel::Property& p) { return p.name == name; });
            if (property == m.properties.end()) {
                *error = QStringLiteral("%1 is no property of %2").arg(name, info.className);
                return false;
            }
            // When two signals name the same property, the one later in the map's key order is
            // kept.
            property->notify = signal;
        }
    }
    return true;
}

} // namespace controlclass
