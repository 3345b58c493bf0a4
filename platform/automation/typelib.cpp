/*
 * Wraps one parsed type library description in COM objects. loadTypeLib either pulls the
 * description out of a shared library's resource or reads the file itself, and then hands it to
 * loadTypeLibFromData. That function parses it into read-only data shared through a TypeLibrary.
 * TypeLibrary answers library-level queries and makes a fresh TypeInfo for each type request. Each
 * TypeInfo keeps its library and the type's index and looks every answer up again in the library's
 * data. Nothing is changed after parsing.
 */
#include "typelib.h"

#include "automationlog.h"
#include "typelibdescription.h"

#include "platform/com/comobject.h"
#include "platform/module/library.h"
#include "platform/module/resources.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

// A type library is described by a JSON text (docs/typelib-format.md): a
// module embeds it as its TypeLibrary resource 1, or it sits in a file of its
// own. The description is read once (typelibdescription.h); ITypeLib and
// ITypeInfo answer from what was read. Registration is typelibregistration.cpp's.

namespace platform {

namespace {

using typelib::LibraryData;
using typelib::MemberData;
using typelib::TypeData;

// Types are addressed by their position in data_->types; that position is the index each TypeInfo
// stores and GetDocumentation takes.
class TypeLibrary final : public ComObject<ITypeLib> {
public:
    explicit TypeLibrary(std::shared_ptr<const LibraryData> data) : data_(std::move(data)) {}

    const LibraryData& data() const { return *data_; }

    std::uint32_t GetTypeInfoCount() override { return static_cast<std::uint32_t>(data_->types.size()); }
    HRESULT GetTypeInfo(std::uint32_t index, ITypeInfo** info) override;
    HRESULT GetTypeInfoOfGuid(const Guid& guid, ITypeInfo** info) override;
    HRESULT GetLibAttr(LibAttr* attr) override
    {
        if (!attr) return E_POINTER;
        *attr = data_->attr;
        return S_OK;
    }
    HRESULT GetDocumentation(std::int32_t index, Documentation* doc) override
    {
        if (!doc) return E_POINTER;
        // Index -1 means the library itself; any other negative index, or one at or past the type
        // count, is not found. Types report the library's help file.
        if (index == -1) {
            *doc = {data_->name, data_->helpString, data_->helpContext, data_->helpFile};
            return S_OK;
        }
        if (index < 0 || std::size_t(index) >= data_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
        const TypeData& t = data_->types[std::size_t(index)];
        *doc = {t.name, t.helpString, t.helpContext, data_->helpFile};
        return S_OK;
    }

private:
    ~TypeLibrary() override = default;
    std::shared_ptr<const LibraryData> data_;
};

// One type of a library. It holds its library (never the other way round, so
// no reference cycle): each GetTypeInfo hands out a new, small object.
class TypeInfo final : public ComObject<ITypeInfo> {
public:
    TypeInfo(TypeLibrary* lib, std::uint32_t index) : lib_(lib), index_(index) {}

    HRESULT GetTypeAttr(TypeAttr* attr) override
    {
        if (!attr) return E_POINTER;
        const TypeData& t = type();
        *attr = TypeAttr{};
        // Member counts are narrowed to 16 bits, as TypeAttr holds them; the locale comes from the
        // library's attributes.
        attr->guid = t.guid;
        attr->typekind = t.kind;
        attr->cFuncs = static_cast<std::uint16_t>(t.funcs.size());
        attr->cVars = static_cast<std::uint16_t>(t.vars.size());
        attr->cImplTypes = static_cast<std::uint16_t>(t.impls.size());
        attr->wTypeFlags = t.flags;
        attr->wMajorVerNum = t.major;
        attr->wMinorVerNum = t.minor;
        attr->lcid = lib_->data().attr.lcid;
        return S_OK;
    }

    HRESULT GetVarDesc(std::uint32_t index, VarDesc* desc) override
    {
        if (!desc) return E_POINTER;
        const TypeData& t = type();
        if (index >= t.vars.size()) return TYPE_E_ELEMENTNOTFOUND;
        const MemberData& m = t.vars[index];
        *desc = VarDesc{};
        desc->memid = m.id;
        // Only enumeration constants get a value; for any other kind the value stays the empty
        // Variant left by the reset above.
        if (t.kind == TKIND_ENUM) desc->value = Variant::fromI4(m.value);
        desc->type = m.type;
        desc->typeName = m.typeName;
        desc->flags = m.flags;
        return S_OK;
    }

    HRESULT GetFuncDesc(std::uint32_t index, FuncDesc* desc) override
    {
        if (!desc) return E_POINTER;
        const TypeData& t = type();
        if (index >= t.funcs.size()) return TYPE_E_ELEMENTNOTFOUND;
        const MemberData& m = t.funcs[index];
        *desc = FuncDesc{};
        desc->memid = m.id;
        // Every function is reported as a plain method call; no property-accessor kind is produced
        // here.
        desc->invkind = INVOKE_FUNC;
        desc->params = m.params;
        desc->returnType = m.type;
        desc->returnTypeName = m.typeName;
        desc->flags = m.flags;
        return S_OK;
    }

    HRESULT GetDocumentation(DISPID memid, Documentation* doc) override
    {
        if (!doc) return E_POINTER;
        const TypeData& t = type();
        const QString& helpFile = lib_->data().helpFile;
        // DISPID_UNKNOWN asks for the type itself; otherwise the member is found by id among
        // properties first, then functions, and the first match wins if ids repeat.
        if (memid == DISPID_UNKNOWN) {
            *doc = {t.name, t.helpString, t.helpContext, helpFile};
            return S_OK;
        }
        if (const MemberData* m = member(memid)) {
            *doc = {m->name, m->helpString, m->helpContext, helpFile};
            return S_OK;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override
    {
        if (!id) return E_POINTER;
        const TypeData& t = type();
        // Names match regardless of case, with properties searched before functions; e.g.
        // "caption" finds a member named "Caption". On no match *id is set to DISPID_UNKNOWN, so
        // the caller never sees a stale id.
        for (const auto* list : {&t.vars, &t.funcs})
            for (const MemberData& m : *list)
                if (m.name.compare(name, Qt::CaseInsensitive) == 0) {
                    *id = m.id;
                    return S_OK;
                }
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT GetImplTypeFlags(std::uint32_t index, std::int32_t* flags) override
    {
        if (!flags) return E_POINTER;
        const TypeData& t = type();
        if (index >= t.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
        *flags = t.impls[index].flags;
        return S_OK;
    }

    HRESULT GetImplTypeInfo(std::uint32_t index, ITypeInfo** info) override
    {
        if (!info) return E_POINTER;
        *info = nullptr;
        const TypeData& t = type();
        if (index >= t.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
        // The implemented interface is stored as an index into the same library, so the library
        // builds a fresh TypeInfo and applies its own range check.
        return lib_->GetTypeInfo(t.impls[index].typeIndex, info);
    }

    HRESULT GetContainingTypeLib(ITypeLib** lib, std::uint32_t* index) override
    {
        if (index) *index = index_;
        // A null lib lets a caller ask for the index alone.
        if (lib) return ComPtr<ITypeLib>(lib_.get()).copyTo(lib);
        return S_OK;
    }

private:
    ~TypeInfo() override = default;

    // index_ was checked against the type count when this object was made, and the data never
    // changes, so the lookup stays in range.
    const TypeData& type() const { return lib_->data().types[index_]; }
    const MemberData* member(DISPID id) const
    {
        const TypeData& t = type();
        for (const auto* list : {&t.vars, &t.funcs})
            for (const MemberData& m : *list)
                if (m.id == id) return &m;
        return nullptr;
    }

    ComPtr<TypeLibrary> lib_;
    std::uint32_t index_;
};

HRESULT TypeLibrary::GetTypeInfo(std::uint32_t index, ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index >= data_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *info = makeComObject<TypeInfo>(this, index).detach();
    return S_OK;
}

HRESULT TypeLibrary::GetTypeInfoOfGuid(const Guid& guid, ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    // A null guid is refused outright, so it never matches a type; otherwise the first type with
    // that guid is returned.
    if (guid.isNull()) return TYPE_E_ELEMENTNOTFOUND;
    for (std::uint32_t i = 0; i < data_->types.size(); ++i)
        if (data_->types[i].guid == guid) return GetTypeInfo(i, info);
    return TYPE_E_ELEMENTNOTFOUND;
}

} // namespace

HRESULT loadTypeLibFromData(const QByteArray& description, ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = nullptr;
    // Only allocation failure is caught, as E_OUTOFMEMORY; a description that does not parse comes
    // back as a null result with an error text, logged at debug level.
    try {
        QString error;
        auto data = typelib::readDescription(description, &error);
        if (!data) {
            qCDebug(lcAutomation) << "type library description rejected:" << error;
            return TYPE_E_INVDATAREAD;
        }
        *lib = makeComObject<TypeLibrary>(std::move(data)).detach();
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT loadTypeLib(const QString& path, ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return TYPE_E_CANTLOADLIBRARY;
    // The first four bytes choose the route: the ELF magic number means a shared library, and
    // anything else is read as description text.
    if (file.peek(4)
        == QByteArray("\x7f"
                      "ELF",
                      4)) {
        // A shared library: its embedded description, resource 1. Loaded by
        // absolute path only, never through a search path.
        file.close();
        if (QFileInfo(path).isRelative()) return TYPE_E_CANTLOADLIBRARY;
        QString error;
        const ModuleHandle module = loadLibrary(QFile::encodeName(path).toStdString(), &error);
        if (!module) {
            qCDebug(lcAutomation) << "cannot load" << path << ":" << error;
            return TYPE_E_CANTLOADLIBRARY;
        }
        const auto resource = loadResource(module, ResourceKind::TypeLibrary, 1);
        // A copy of our own: the resource's bytes go away with the library.
        const QByteArray description = resource ? QByteArray(resource->constData(), resource->size()) : QByteArray();
        // The library is freed on both the found and the not-found path, so it stays loaded only
        // while its resource is copied.
        freeLibrary(module);
        if (!resource) return TYPE_E_CANTLOADLIBRARY;
        return loadTypeLibFromData(description, lib);
    }
    // A file over the description cap is refused before readAll, so an oversized file is never
    // pulled into memory.
    if (file.size() > typelib::maxDescriptionSize) return TYPE_E_INVDATAREAD;
    return loadTypeLibFromData(file.readAll(), lib);
}

} // namespace platform
