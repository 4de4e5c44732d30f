// What the main window's pages share: their lists' selection, their
// buttons' pictures and their place in the focus chain.
#pragma once

#include <QSize>

class QListWidget;
class QPushButton;
class QWidget;

namespace velkard::gui {

// The selected row of a single-selection list, -1 when none is selected.
int selectedRow(const QListWidget* list);
void selectRow(QListWidget* list, int row);
void setPicture(QPushButton* button, const char* icon, QSize size);
// Puts the controls of a page built after the window ahead of the tab
// strip in the focus chain.
void chainBeforeTabs(QWidget* page, QWidget* tabs);

} // namespace velkard::gui
