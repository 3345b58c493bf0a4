#pragma once

#include "platform/automation/variant.h"
#include "platform/com/guid.h"
#include "platform/module/library.h"

#include <QString>

#include <cstdint>

namespace platform {

class ClassRegistry;

// Flags of a class registration.
enum RegFlags : std::uint32_t {
    afxRegDefault = 0,
    // The class may be offered in an "insert object" list (writes "Insertable").
    afxRegInsertable = 0x1,
    // Objects live on the thread that created them (ThreadingModel=Apartment).
    afxRegApartmentThreading = 0x2,
};

// Registers a control class. Under "CLSID\{clsid}": the user type name
// (string `typeNameId` of `instance`) as default value; "ProgID"; the
// in-process server's absolute path under "InprocServer32" (with
// "ThreadingModel"="Apartment" for afxRegApartmentThreading);
// "ToolboxBitmap32" = "<path>, <bitmapId>"; "MiscStatus" = "0" with
// "MiscStatus\1" = the status in decimal; the empty "Control" key; "TypeLib" =
// "{libid}"; "Version" = "<major>.<minor>". Under "<progId>": the type name
// and "CLSID". Earlier entries of the class are replaced, so registering
// twice leaves what registering once does. False if the type name is missing
// or a write failed.
bool AfxOleRegisterControlClass(ModuleHandle instance, const CLSID& clsid, const QString& progId, int typeNameId,
                                int bitmapId, std::uint32_t regFlags, std::uint32_t miscStatus, const Guid& libid,
                                std::uint16_t verMajor, std::uint16_t verMinor);
bool AfxOleRegisterControlClass(ClassRegistry& registry, ModuleHandle instance, const CLSID& clsid,
                                const QString& progId, int typeNameId, int bitmapId, std::uint32_t regFlags,
                                std::uint32_t miscStatus, const Guid& libid, std::uint16_t verMajor,
                                std::uint16_t verMinor);

// Registers a property page class: under "CLSID\{clsid}" the type name
// (string `typeNameId`) and the in-process server's path; no ProgID.
bool AfxOleRegisterPropertyPageClass(ModuleHandle instance, const CLSID& clsid, int typeNameId,
                                     std::uint32_t regFlags = afxRegDefault);
bool AfxOleRegisterPropertyPageClass(ClassRegistry& registry, ModuleHandle instance, const CLSID& clsid, int typeNameId,
                                     std::uint32_t regFlags = afxRegDefault);

// Removes "CLSID\{clsid}" with everything below it, and the ProgID's key when
// one is given. Entries that are not there are no failure.
bool AfxOleUnregisterClass(const CLSID& clsid, const QString& progId = {});
bool AfxOleUnregisterClass(ClassRegistry& registry, const CLSID& clsid, const QString& progId = {});

// Registers the type library embedded in `fileName` (the module's own file
// when empty), after checking that it is the library `libid`, with `helpDir`
// as its help folder.
bool AfxOleRegisterTypeLib(ModuleHandle instance, const Guid& libid, const QString& fileName = {},
                           const QString& helpDir = {});
// Removes a registered type library. Version 0.0 stands for whichever
// version is registered.
bool AfxOleUnregisterTypeLib(const Guid& libid, std::uint16_t verMajor = 0, std::uint16_t verMinor = 0, LCID lcid = 0);

} // namespace platform
