#pragma once

#include "platform/com/comptr.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

#include <QString>

namespace platform {

// Holds a class's class object for as long as it lives, as a host that
// creates many objects of one class keeps the class object instead of asking
// for it each time. A host about to place many controls of one class (a hand
// of cards, a form's controls) holds the class while it creates them: the
// class is looked up and its library loaded once, and every object of the
// class created on this thread meanwhile (ControlWidget::setControl,
// createInstance, getClassObject) comes from the held class object, whatever
// the registry or a manifest says in between. The held class object keeps its
// library loaded, as any live class object does.
//
//     const platform::ClassObjectHold hold(clsid);
//     for (int k = 0; k < 52; ++k) new QvCardDeck(&window);
//
// Holds nest; the innermost of a class serves it. A hold that could not get
// the class object holds nothing: creation then looks the class up as usual,
// and fails as usual.
class ClassObjectHold {
public:
    explicit ClassObjectHold(const CLSID& clsid);
    // "{…}" text or a ProgID; a name that is neither holds nothing.
    explicit ClassObjectHold(const QString& clsidOrProgId);
    ~ClassObjectHold();
    ClassObjectHold(const ClassObjectHold&) = delete;
    ClassObjectHold& operator=(const ClassObjectHold&) = delete;

    // How getting the class object ended (as getClassObject answers), and why
    // it failed.
    HRESULT result() const { return result_; }
    const QString& error() const { return error_; }

private:
    void hold(const CLSID& clsid);

    CLSID clsid_;
    ComPtr<IClassFactory> factory_;
    HRESULT result_ = E_UNEXPECTED;
    QString error_;
};

} // namespace platform
