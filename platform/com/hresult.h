/*
 * Defines the call result as a signed 32-bit integer, with success tested by sign, and names codes
 * grouped by the area that returns them. Each code is written in its unsigned hex form and passed
 * through hresultFrom, so its bit pattern stays exactly as written. controlError builds the
 * control codes from an error number.
 */
#pragma once

#include <cstdint>

namespace platform {

// A call's result: 0 and positive values succeed, values with the top bit set fail.
// The codes keep the component model's numbers, since hosts, stored data and
// error messages are written in terms of them.
using HRESULT = std::int32_t;

constexpr HRESULT hresultFrom(std::uint32_t code)
{
    // Since C++20 this conversion wraps modulo 2^32, so 0x80004005 becomes a negative value and
    // 0x00040180 stays positive.
    return static_cast<HRESULT>(code);
}
constexpr bool succeeded(HRESULT hr)
{
    // Only the sign counts, so S_FALSE (1) succeeds just like S_OK; telling them apart takes a
    // direct comparison with S_OK.
    return hr >= 0;
}
constexpr bool failed(HRESULT hr)
{
    // Any code with the top bit set is negative, so every 0x8… constant below fails.
    return hr < 0;
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

// Every code is a constexpr value, so the codes can serve as case labels and in other constant
// expressions.
constexpr HRESULT E_NOTIMPL = hresultFrom(0x80004001);
constexpr HRESULT E_NOINTERFACE = hresultFrom(0x80004002);
constexpr HRESULT E_POINTER = hresultFrom(0x80004003);
constexpr HRESULT E_ABORT = hresultFrom(0x80004004);
constexpr HRESULT E_FAIL = hresultFrom(0x80004005);
constexpr HRESULT E_UNEXPECTED = hresultFrom(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = hresultFrom(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = hresultFrom(0x8007000E);
constexpr HRESULT E_INVALIDARG = hresultFrom(0x80070057);

// Class objects and registration.
constexpr HRESULT CLASS_E_NOAGGREGATION = hresultFrom(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresultFrom(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = hresultFrom(0x80040154);
constexpr HRESULT REGDB_E_WRITEREGDB = hresultFrom(0x80040151);
constexpr HRESULT SELFREG_E_TYPELIB = hresultFrom(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = hresultFrom(0x80040201);
constexpr HRESULT CO_E_DLLNOTFOUND = hresultFrom(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = hresultFrom(0x800401F9);

// Connection points share their numbers with the registration codes above;
// which is meant follows from the call that returned it.
constexpr HRESULT CONNECT_E_NOCONNECTION = hresultFrom(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = hresultFrom(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = hresultFrom(0x80040202);

// Dispatch.
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresultFrom(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresultFrom(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = hresultFrom(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = hresultFrom(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = hresultFrom(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = hresultFrom(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = hresultFrom(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = hresultFrom(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = hresultFrom(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = hresultFrom(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = hresultFrom(0x8002000E);

// Type libraries.
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = hresultFrom(0x8002802B);
constexpr HRESULT TYPE_E_REGISTRYACCESS = hresultFrom(0x8002801C);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = hresultFrom(0x8002801D);
constexpr HRESULT TYPE_E_INVDATAREAD = hresultFrom(0x80028018);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = hresultFrom(0x80029C4A);

// Storage and streams.
constexpr HRESULT STG_E_INVALIDFUNCTION = hresultFrom(0x80030001);
constexpr HRESULT STG_E_READFAULT = hresultFrom(0x8003001E);
constexpr HRESULT STG_E_WRITEFAULT = hresultFrom(0x8003001D);
constexpr HRESULT STG_E_MEDIUMFULL = hresultFrom(0x80030070);
constexpr HRESULT STG_E_DOCFILECORRUPT = hresultFrom(0x80030109);

// Objects and controls.
constexpr HRESULT OLE_E_NOCONNECTION = hresultFrom(0x80040004);
constexpr HRESULT OLE_E_NOTRUNNING = hresultFrom(0x80040005);
// The top bit is clear, so succeeded() returns true for this code, unlike the other codes in its
// group.
constexpr HRESULT OLEOBJ_S_INVALIDVERB = hresultFrom(0x00040180);
constexpr HRESULT OLEOBJ_E_NOVERBS = hresultFrom(0x80040180);
constexpr HRESULT DV_E_DVASPECT = hresultFrom(0x8004006B);
constexpr HRESULT VIEW_E_DRAW = hresultFrom(0x80040140);

// Automation errors raised by controls: 0x800A0000 | error number.
constexpr HRESULT controlError(std::uint16_t number)
{
    // The number fills the low 16 bits: 380 is 0x17C, which gives 0x800A017C, and 70 gives
    // 0x800A0046.
    return hresultFrom(0x800A0000u | number);
}
constexpr HRESULT CTL_E_PERMISSIONDENIED = controlError(70);
constexpr HRESULT CTL_E_INVALIDPROPERTYVALUE = controlError(380);
constexpr HRESULT CTL_E_SETNOTSUPPORTEDATRUNTIME = controlError(382);
constexpr HRESULT CTL_E_SETNOTSUPPORTED = controlError(383);
constexpr HRESULT CTL_E_GETNOTSUPPORTEDATRUNTIME = controlError(393);
constexpr HRESULT CTL_E_GETNOTSUPPORTED = controlError(394);
constexpr HRESULT CTL_E_INVALIDPICTURE = controlError(481);

} // namespace platform
