/*
 * Turns a deselect or toggle on a valid item into ClearAndSelect; other commands, and those on no
 * item, pass unchanged.
 */
#include "gui/SingleSelectList.h"

namespace velkard::gui {

QItemSelectionModel::SelectionFlags SingleSelectList::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    const auto flags = QListWidget::selectionCommand(index, event);
    if (index.isValid() && (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}

} // namespace velkard::gui
