#pragma once

#include "controlcontainer.h"
#include "controlerror.h"
#include "controleventargs.h"
#include "variantconversion.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/stream.h"
#include "platform/com/comptr.h"

#include <QByteArray>
#include <QImage>
#include <QPicture>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform {

class ControlMetaObject;
class HostedControl;
class ControlWidget;

// The part of ControlWidget that Qt's moc describes: its signals. Not a
// widget to use on its own; ControlWidget is the one.
class ControlWidgetBase : public QWidget {
    Q_OBJECT

signals:
    // Every event of the control, by the name its event interface gives it.
    // A direct-connected slot may change by-reference arguments in `args`.
    void controlEvent(const QString& name, platform::ControlEventArgs& args);
    // The control's Click event.
    void clicked();
    // The control announced a changed property.
    void propertyChanged(int dispId, const QString& name);
    // A modal dialog of the control begins (true) or has ended (false).
    void modalStateChanged(bool modal);
    // A property or method call ended with an error.
    void exception(int scode, const QString& source, const QString& description);

private:
    friend class ControlWidget;
    explicit ControlWidgetBase(QWidget* parent);
};

// A widget that hosts one control: it creates the control by class id or
// ProgID through the class lookup (registry, else beside the program), starts
// it new or from stored bytes, is the control's site (ambient properties,
// property-change notices, resize requests, modal dialogs) and its event sink,
// shows it in place as a child window that fills the widget, and saves it back
// to bytes.
//
// The control's members are the widget's on Qt's meta-object, as a generic
// control container offers them: once a control is set, each property of its
// type library is a Qt property of the widget under the type library's name
// (of type QVariant; QObject::setProperty and property reach the control
// through any QObject pointer, and a refused value sets lastError() and
// emits exception() as below), each event a signal with typed arguments
// (Click(), MouseDown(short,short,int,int), KeyDown(short&,short), …) beside
// controlEvent, each method a slot for QMetaObject::invokeMethod, and each
// enumeration the properties take a Qt enumeration. They stay while the
// widget hosts controls of the same class (through load() and clear()), so
// connections to them do too; a control of another class replaces them,
// drops the connections to the old signals, and never lets a connection
// made to an old member (a slot, or a signal connected as one) reach a
// member of the new class (ControlMetaObject). A class of C++ generated from
// the type library by qvcontrolclass has them typed instead.
//
// The widget's own Qt property `index`, and the host's extended properties —
// Visible, Left, Top, Width, Height (pixels) and Index — are Qt properties of
// the widget too, answered by it; they never reach the control.
//
// Destroying the widget (or clear()) closes the control, disconnects from it
// and releases it, so that freeUnusedLibraries can unload its library.
//
// The control itself is a HostedControl (hostedcontrol.h), which does what
// every host does with its control; the control's site and event sink reach
// the widget through ControlContainer. The widget's meta-object is in
// controlwidgetmetaobject.cpp.
class ControlWidget : public ControlWidgetBase, private ControlContainer {
public:
    // The widget's own meta-object; once a control is set, metaObject() is
    // its class's, which derives from this one.
    static const QMetaObject staticMetaObject;
    const QMetaObject* metaObject() const override;
    void* qt_metacast(const char* className) override;
    int qt_metacall(QMetaObject::Call call, int id, void** argv) override;

    static constexpr int twipsPerPixel = 15;
    static constexpr int twipsFromPixels(int pixels) { return pixels * twipsPerPixel; }
    static constexpr int pixelsFromTwips(int twips) { return twips / twipsPerPixel; }

    explicit ControlWidget(QWidget* parent = nullptr);
    // Creates a new control at once; see setControl.
    explicit ControlWidget(const QString& clsidOrProgId, QWidget* parent = nullptr);
    ~ControlWidget() override;

    // Replaces the hosted control by a new one of the class (initialised new),
    // or restored from `stored`. False, with lastError() saying why and no
    // control hosted, when it cannot be created, loaded or activated.
    bool setControl(const QString& clsidOrProgId);
    bool setControl(const QString& clsidOrProgId, const QByteArray& stored);
    bool setControl(const CLSID& clsid, const QByteArray* stored = nullptr);
    // Replaces the hosted control by one of the same class restored from bytes.
    bool load(const QByteArray& stored);
    // The control's stored form; empty (with lastError set) on failure.
    QByteArray save();
    // Saves the control into a stream of the host's own (a form's file, a
    // document). False, with lastError() holding the control's or the
    // stream's failure, when the control could not be saved whole; the
    // control itself stays as it was, still modified.
    bool saveTo(IStream* stream);
    // Closes and releases the hosted control.
    void clear();

    bool isNull() const;
    CLSID classId() const;

    // Properties by name. For a name that is a Qt property of the widget
    // (the control's, the extended ones, QWidget's) these are
    // QObject::property and setProperty, with what those leave out: a value
    // Qt cannot convert to the property's type is an error too. A name that
    // is no Qt property goes to the control's dispatch interface, which knows
    // its members in any case, where QObject would make a dynamic property of
    // it. A failure (unknown name, a refused value, an error raised by the
    // control) leaves lastError() set and emits exception().
    QVariant property(const char* name) const;
    QVariant property(const QString& name) const;
    bool setProperty(const char* name, const QVariant& value);
    bool setProperty(const QString& name, const QVariant& value);
    // Calls a method of the control by name.
    QVariant dynamicCall(const QString& name, const QVariantList& arguments = {});
    // The same by dispatch id, as the control's type library numbers its members.
    QVariant propertyById(DISPID id) const;
    bool setPropertyById(DISPID id, const QVariant& value);
    QVariant callById(DISPID id, const QVariantList& arguments = {});
    const ControlError& lastError() const;

    static bool isExtendedProperty(const QString& name);

    ComPtr<IDispatch> dispatch() const;
    // Another interface of the hosted control, or null.
    template <class T>
    ComPtr<T> queryControl() const
    {
        return controlUnknown().template query<T>();
    }
    ComPtr<IUnknown> controlUnknown() const;
    // The control's own window, while it is active in place.
    QWidget* controlWindow() const;

    // Whether the Tab key stops at the control, as it does by default. A
    // control that is no Tab stop still takes the focus when it is clicked.
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool tabStop);

    // The control-array index set by the host; -1 when the control is in no array.
    int index() const;
    void setIndex(int index);
    // Position and size in twips (15 per pixel), as forms store them.
    QRect geometryTwips() const;
    void setGeometryTwips(const QRect& twips);

    // Ambient properties offered to the control. The background colour is a
    // colour property value (default: the button-face system colour,
    // 0x8000000F); user mode is false while the host is designing; the display
    // name defaults to the widget's object name.
    std::uint32_t ambientBackColor() const override;
    void setAmbientBackColor(std::uint32_t oleColor);
    bool userMode() const;
    void setUserMode(bool userMode);
    QString displayName() const;
    void setDisplayName(const QString& name);

    // The control's property pages, when it asks its site to show them: with
    // no handler the site answers E_NOTIMPL and the control shows its own
    // frame; a handler returns whether it showed them.
    void setPropertyFrameHandler(std::function<bool(ControlWidget&)> handler);
    // Asks the control to carry out a verb (OLEIVERB_PROPERTIES, …).
    bool doVerb(int verb);

    // The control's drawing at the widget's size, recorded as a metafile does.
    QPicture metafile() const;
    // The control's drawing at the widget's size. ARGB32 premultiplied, the
    // painter's native format, cleared to transparent so what the control
    // left unpainted shows as such.
    QImage grabControl() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Each event of the control, after controlEvent() and before clicked():
    // emits the event's own signal of the class's meta-object. A subclass
    // with signals of its own (a generated class) emits those instead; a
    // by-reference argument a receiver changes goes back through `args`.
    virtual void raiseEventSignal(ControlEventArgs& args);

private:
    // ControlContainer: what the control's site and event sink ask.
    QWidget* containerWindow() override { return this; }
    QString ambientDisplayName() const override { return displayName(); }
    bool ambientUserMode() const override { return userMode(); }
    void onPosRectChange(const QRect& rect) override;
    void onEnableModeless(bool enable) override;
    HRESULT onShowPropertyFrame() override;
    void onPropertyChanged(DISPID id) override;
    void onControlEvent(DISPID id, DispParams& params) override;

    void fail(HRESULT result, const QString& description) const;
    void report(const ControlError& error) const;
    void clearError() const;
    bool resolveClass(const QString& clsidOrProgId, CLSID* clsid);
    void takeControlWindow();
    void syncControlRect();
    QSize pixelsFromHimetric(const QSize& himetric) const;
    QSize himetricFromPixels(const QSize& pixels) const;
    void notifyAmbientChange(DISPID id);
    bool readExtended(const QString& name, QVariant* value) const;
    bool writeExtended(const QString& name, const QVariant& value);
    bool hasOwnMetaObject() const;
    int writeSubclassProperty(int id, void** argv);
    void setClassMetaObject(const ControlMetaObject* classMeta);
    QVariant readProperty(const QString& name, DISPID id) const;
    bool writeProperty(const QString& name, DISPID id, const QVariant& value);
    QVariant call(const QString& name, DISPID id, const QVariantList& arguments);

    std::unique_ptr<HostedControl> control_;
    QPointer<QWidget> controlWindow_;
    QMetaObject::Connection windowGone_;
    const ControlMetaObject* classMeta_ = nullptr;
    CLSID clsid_;
    int index_ = -1;
    bool tabStop_ = true;
    std::uint32_t ambientBackColor_ = 0x8000000Fu;
    bool userMode_ = true;
    QString displayName_;
    std::function<bool(ControlWidget&)> propertyFrameHandler_;
    bool inPosRectChange_ = false;
    mutable ControlError lastError_;
};

} // namespace platform
