/*
 * Each window keeps one zero-size label, found again by its object name, and its text doubles as
 * the record of the last announcement; a factory installed for the whole process gives that label
 * the notification role.
 */
#include "gui/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace velkard::gui {
namespace {

const QString kName = QStringLiteral("announcement");

// A notification whose text is its label's.
class NotificationAccessible : public QAccessibleWidget
{
public:
    explicit NotificationAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::Notification)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* notificationAccessible(const QString& className, QObject* object)
{
    // Null for other objects lets Qt go on to its remaining factories, so ordinary labels keep
    // their usual role.
    if (className == QLatin1String("QLabel") && object && object->objectName() == kName)
        return new NotificationAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

} // namespace

void announce(QWidget* widget, const QString& text)
{
    // Runs once, before the first label exists, since Qt caches the interface it makes for an
    // object.
    static const bool installed = (QAccessible::installFactory(notificationAccessible), true);
    Q_UNUSED(installed);
    QWidget* window = widget->window();
    // Direct children only, so a window never picks up the label of a dialog parented to it.
    auto* label = window->findChild<QLabel*>(kName, Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(window);
        label->setObjectName(kName);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(0, 0, 0, 0);
    }
    // Shown anew, so that the screen reader hears it again, the same text
    // too.
    label->hide();
    label->setText(text);
    label->show();
}

QString lastAnnouncement(const QWidget* widget)
{
    const auto* label = widget->window()->findChild<QLabel*>(kName, Qt::FindDirectChildrenOnly);
    return label ? label->text() : QString();
}

} // namespace velkard::gui
