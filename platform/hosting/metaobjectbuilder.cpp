/*
 * Builds a Qt meta-object at run time from the members collected by the add calls. build lays out
 * the integer data in moc's order: header, method rows, parameters, properties, enumerations, then
 * constants. It also packs a string table and a meta-type array, and points a QMetaObject inside
 * the returned DynamicMetaObject at all three. Strings are stored once and referred to by index
 * everywhere. Every section offset is computed before anything is written, so the header can point
 * at sections that follow it.
 */
#include "metaobjectbuilder.h"

#include "metaobjectlayout.h"

#include <cstring>
#include <map>

namespace platform {

namespace {

using namespace metaobjectlayout;

// The class's strings, each stored once.
class StringTable {
public:
    // A repeated text returns its first index and a new text gets the next one, e.g. "a", "b", "a"
    // give 0, 1, 0.
    uint index(const QByteArray& text)
    {
        const auto [it, added] = indexes_.try_emplace(text, uint(texts_.size()));
        if (added) texts_.push_back(text);
        return it->second;
    }

    // Offsets and lengths first, two per string, counted from the table's
    // start; then the texts, each ending in a zero byte.
    std::vector<uint> pack() const
    {
        // Example with 4-byte uints and texts "ab" and "": the header is 16 bytes and the texts
        // need 3 + 1 more. The table is 5 uints, with "ab" at offset 16 (length 2) and "" at 19
        // (length 0).
        const std::size_t header = 2 * texts_.size() * sizeof(uint);
        std::size_t bytes = header;
        for (const QByteArray& t : texts_) bytes += std::size_t(t.size()) + 1;
        // The size is rounded up to whole uints and zero-filled, so terminators and padding need
        // no writes.
        std::vector<uint> table((bytes + sizeof(uint) - 1) / sizeof(uint), 0);
        auto* chars = reinterpret_cast<char*>(table.data());
        std::size_t offset = header;
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            table[2 * i] = uint(offset);
            table[2 * i + 1] = uint(texts_[i].size());
            std::memcpy(chars + offset, texts_[i].constData(), std::size_t(texts_[i].size()));
            offset += std::size_t(texts_[i].size()) + 1;
        }
        return table;
    }

private:
    std::vector<QByteArray> texts_;
    std::map<QByteArray, uint> indexes_;
};

bool isVoid(const MetaObjectBuilder::Argument& a)
{
    return a.type.isEmpty() || a.type == "void";
}

} // namespace

MetaObjectBuilder::MetaObjectBuilder(QByteArray className, const QMetaObject* superClass)
    : className_(std::move(className)), superClass_(superClass)
{
}

int MetaObjectBuilder::addSignal(QByteArray name, std::vector<Argument> arguments)
{
    // Slots follow every signal in the built table, so a slot's method index is signalCount() plus
    // the index returned here.
    signalList_.push_back({std::move(name), std::move(arguments), {}, false});
    return int(signalList_.size()) - 1;
}

int MetaObjectBuilder::addSlot(QByteArray name, std::vector<Argument> arguments, Argument result)
{
    slotList_.push_back({std::move(name), std::move(arguments), std::move(result)});
    return int(slotList_.size()) - 1;
}

int MetaObjectBuilder::addPrivateSlot(QByteArray name)
{
    // Empty arguments and an empty result make this a void slot without parameters.
    slotList_.push_back({std::move(name), {}, {}, true});
    return int(slotList_.size()) - 1;
}

int MetaObjectBuilder::addProperty(QByteArray name, QByteArray typeName, QMetaType metaType, bool isEnumeration,
                                   int notifySignal, bool writable)
{
    properties_.push_back({std::move(name), std::move(typeName), metaType, isEnumeration, notifySignal, writable});
    return int(properties_.size()) - 1;
}

int MetaObjectBuilder::addEnumeration(QByteArray name, std::vector<std::pair<QByteArray, int>> constants)
{
    enumerations_.push_back({std::move(name), std::move(constants)});
    return int(enumerations_.size()) - 1;
}

std::unique_ptr<DynamicMetaObject> MetaObjectBuilder::build() const
{
    // The constructor is private and reached through friendship, hence plain new.
    std::unique_ptr<DynamicMetaObject> result(new DynamicMetaObject);
    StringTable strings;
    std::vector<uint>& data = result->data_;
    std::vector<const QtPrivate::QMetaTypeInterface*>& types = result->types_;

    // Signals must come before slots, since the header's final field counts signals from the start
    // of the methods.
    std::vector<const Method*> methods;
    for (const Method& m : signalList_) methods.push_back(&m);
    for (const Method& m : slotList_) methods.push_back(&m);

    // A type Qt knows by number is stored as that number; any other (a
    // reference, a type of ours) by its name.
    const auto typeInfo = [&](const Argument& a) -> uint {
        if (isVoid(a)) return QMetaType::Void;
        const int id = a.metaType.id();
        // Only a built-in type whose Qt name matches the spelled type is stored by number. E.g.
        // "short" with a short meta-type gives its id, while "short&" gives unresolvedType
        // combined with the string index.
        if (id > QMetaType::UnknownType && id < QMetaType::User && a.type == a.metaType.name()) return uint(id);
        return unresolvedType | strings.index(a.type);
    };

    // The class name is indexed first, so it takes index 0 and the empty string the next one.
    strings.index(className_);
    const uint emptyString = strings.index(QByteArray());

    // Example: two signals and one slot, each with one argument. The methods start at 14, the
    // parameters at 14 + 3·6 = 32 (each method uses 1 + 2 = 3 ints), and the properties at 41.
    const int methodData = headerSize;
    int parameterData = methodData + int(methods.size()) * intsPerMethod;
    const auto parameterInts = [](const Method* m) { return 1 + 2 * int(m->arguments.size()); };
    int propertyData = parameterData;
    for (const Method* m : methods) propertyData += parameterInts(m);
    const int enumerationData = propertyData + int(properties_.size()) * intsPerProperty;
    int constantData = enumerationData + int(enumerations_.size()) * intsPerEnumeration;

    data = {contentRevision,
            strings.index(className_),
            0,
            0, // class information
            uint(methods.size()),
            methods.empty() ? 0u : uint(methodData),
            uint(properties_.size()),
            properties_.empty() ? 0u : uint(propertyData),
            uint(enumerations_.size()),
            enumerations_.empty() ? 0u : uint(enumerationData),
            0,
            0, // constructors
            0, // flags
            uint(signalList_.size())};

    // Meta-types: one per property, the class's own (none: it has no C++
    // type), then each method's return type and arguments.
    for (const Property& p : properties_) types.push_back(p.metaType.iface());
    // The class's own meta-type slot follows the properties and is null.
    types.push_back(nullptr);

    for (std::size_t i = 0; i < methods.size(); ++i) {
        const Method& m = *methods[i];
        const bool isSignal = i < signalList_.size();
        // A method row holds: name, argument count, parameter offset, an empty tag, access and
        // kind flags, and the index of its return type in the meta-type array.
        data.insert(data.end(),
                    {strings.index(m.name), uint(m.arguments.size()), uint(parameterData), emptyString,
                     (m.isPrivate ? methodPrivate : methodPublic) | (isSignal ? methodSignal : methodSlot),
                     uint(types.size())});
        parameterData += parameterInts(&m);
        types.push_back(isVoid(m.result) ? QMetaType::fromType<void>().iface() : m.result.metaType.iface());
        // moc stores no type for a reference; Qt then asks the object (RegisterMethodArgumentMetaType).
        for (const Argument& a : m.arguments) types.push_back(a.type.endsWith('&') ? nullptr : a.metaType.iface());
    }
    // Parameter blocks are written in the same order as the rows, so each row's offset lands on
    // its own block.
    for (const Method* m : methods) {
        data.push_back(typeInfo(m->result));
        for (const Argument& a : m->arguments) data.push_back(typeInfo(a));
        for (const Argument& a : m->arguments) data.push_back(strings.index(a.name));
    }
    for (const Property& p : properties_) {
        uint flags = propertyReadable | propertyDesignable | propertyScriptable | propertyStored;
        if (p.writable) flags |= propertyWritable;
        if (p.isEnumeration) flags |= propertyEnumOrFlag;
        // An enumeration property is typed by name so Qt can resolve it against this class's
        // enumerations; any other type goes through typeInfo.
        const uint type =
            p.isEnumeration ? unresolvedType | strings.index(p.typeName) : typeInfo({p.typeName, p.metaType, {}});
        data.insert(data.end(), {strings.index(p.name), type, flags, uint(p.notifySignal), 0});
    }
    for (const Enumeration& e : enumerations_) {
        const uint name = strings.index(e.name);
        // The enumeration's name doubles as its alias. constantData then advances by two ints per
        // constant to the next enumeration's block.
        data.insert(data.end(), {name, name, 0, uint(e.constants.size()), uint(constantData)});
        constantData += 2 * int(e.constants.size());
    }
    for (const Enumeration& e : enumerations_)
        for (const auto& [key, value] : e.constants) data.insert(data.end(), {strings.index(key), uint(value)});
    data.push_back(0); // end of data

    // Packing comes last because the loops above still add strings; anything indexed after this
    // point would be missing.
    result->strings_ = strings.pack();
    QMetaObject& object = result->object_;
    object.d.superdata = superClass_;
    // These point into vectors owned by the result, which are not resized after this, so the
    // pointers stay valid as long as the result lives.
    object.d.stringdata = result->strings_.data();
    object.d.data = data.data();
    object.d.static_metacall = nullptr;
    object.d.relatedMetaObjects = nullptr;
    object.d.metaTypes = types.data();
    object.d.extradata = nullptr;
    return result;
}

} // namespace platform
