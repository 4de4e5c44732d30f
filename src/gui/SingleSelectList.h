// A list box in which one item, once picked, stays picked: Ctrl+click on
// the selected item selects it again instead of leaving the list with no
// selection, which would leave the page's handlers without an item.
#pragma once

#include <QListWidget>

namespace velkard::gui {

class SingleSelectList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
};

} // namespace velkard::gui
