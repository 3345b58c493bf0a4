#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

// Offers the card control in Qt Designer's widget box as "QvCardDeck card":
// the widget is a QvCardDeck, which hosts the control by class id, so the
// card draws on the form while it is designed. At design time the control is
// told so through its user-mode ambient property.
class QvCardDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit QvCardDesignerPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    bool initialized_ = false;
};
