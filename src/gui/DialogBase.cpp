#include "gui/DialogBase.h"

#include "gui/Icons.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace velkard::gui {

DialogBase::DialogBase(QWidget* parent)
    // A dialog border with a title and nothing else: no system menu and no
    // caption buttons.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(false);
    setSizeGripEnabled(false);
    // The namespace's icon in the sizes a window shows, not the widget's own
    // windowIcon().
    setWindowIcon(velkard::gui::windowIcon());
}

void DialogBase::finishSetup(bool centre)
{
    setFixedSize(size());
    clearDefaultButtons(this);
    if (centre)
        centreOnScreen(this);
}

void DialogBase::showDialog()
{
    show();
    raise();
    activateWindow();
}

void DialogBase::closeDialog()
{
    hide();
}

void DialogBase::giveWay()
{
    returnToParent_ = false;
    hide();
    returnToParent_ = true;
}

void DialogBase::answerKeys(QLineEdit* field, QPushButton* enter, QPushButton* escape)
{
    // The field passes Enter on to the dialog, which takes it below.
    connect(field, &QLineEdit::returnPressed, enter, &QPushButton::click);
    escape_ = escape;
}

void DialogBase::reject()
{
    if (escape_ && isVisible())
        escape_->click();
    else
        QDialog::reject();
}

void DialogBase::keyPressEvent(QKeyEvent* event)
{
    // QDialog closes on Escape and presses a default button on Enter; this
    // program's dialogs do neither, but the file dialogs' Escape presses
    // their Cancel.
    switch (event->key()) {
    case Qt::Key_Escape:
        if (escape_)
            escape_->click();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void DialogBase::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    QWidget* target = parentWidget();
    if (returnToParent_ && target && target->isVisible()) {
        target->raise();
        target->activateWindow();
    }
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size().expandedTo(window->size());
    window->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void clearDefaultButtons(QWidget* root)
{
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

} // namespace velkard::gui
