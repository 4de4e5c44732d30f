#include "mainpas/PageHelpers.h"

#include "gui/Icons.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace velkard::gui {

int selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

void selectRow(QListWidget* list, int row)
{
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void setPicture(QPushButton* button, const char* icon, QSize size)
{
    button->setIcon(velkard::gui::icon(icon));
    button->setIconSize(size);
}

// A page built after the window has its controls made last, so they would
// follow the tab strip in the focus chain. They go ahead of it instead,
// where a form of all the pages at once puts them: Tab reaches them before
// the tabs. An editable drop-down's field moves with it.
void chainBeforeTabs(QWidget* page, QWidget* tabs)
{
    QList<QWidget*> controls;
    for (QWidget* w = tabs->nextInFocusChain(); w != tabs->window(); w = w->nextInFocusChain()) {
        if (w->focusPolicy() == Qt::NoFocus || !page->isAncestorOf(w))
            continue;
        if (std::none_of(controls.cbegin(), controls.cend(), [w](QWidget* c) { return c->isAncestorOf(w); }))
            controls << w;
    }
    QWidget* previous = tabs->previousInFocusChain();
    while (previous->focusPolicy() == Qt::NoFocus)
        previous = previous->previousInFocusChain();
    for (QWidget* control : controls) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace velkard::gui
