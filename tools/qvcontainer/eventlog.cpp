#include "eventlog.h"

#include "propertytext.h"

#include "platform/hosting/controleventargs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace qvcontainer {

namespace {

constexpr int maxLogLines = 5000;

} // namespace

EventLog::EventLog(QWidget* parent) : QWidget(parent)
{
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("eventLog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Events:")));
    header->addStretch();
    auto* clearButton = new QPushButton(QStringLiteral("Clear"));
    connect(clearButton, &QPushButton::clicked, this, &EventLog::clear);
    header->addWidget(clearButton);
    layout->addLayout(header);
    layout->addWidget(list_);
}

void EventLog::log(const QString& control, const QString& event, const platform::ControlEventArgs& args)
{
    QStringList arguments;
    for (qsizetype i = 0; i < args.count(); ++i) {
        const auto& a = args.at(i);
        arguments << QStringLiteral("%1=%2").arg(a.name.isEmpty() ? QString::number(i) : a.name, valueText(a.value));
    }
    const QString name = event.isEmpty() ? QStringLiteral("event %1").arg(args.dispId()) : event;
    const QString line = QStringLiteral("%1  %2  %3(%4)")
                             .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), control, name,
                                  arguments.join(QStringLiteral(", ")));
    list_->addItem(line);
    while (list_->count() > maxLogLines) delete list_->takeItem(0);
    list_->scrollToBottom();
}

QStringList EventLog::lines() const
{
    QStringList lines;
    for (int i = 0; i < list_->count(); ++i) lines << list_->item(i)->text();
    return lines;
}

void EventLog::clear()
{
    list_->clear();
}

} // namespace qvcontainer
