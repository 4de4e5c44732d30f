// The rows of a file dialog's list: names or paths in list order, kept as
// the file system's bytes and shown decoded (see DisplayText.h), each text
// made when a view asks for it: a folder of many files costs its names'
// bytes, one after another, and no object or text per row.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <string>
#include <string_view>
#include <vector>

namespace velkard::gui {

class NameListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // A row's bytes: a file's name, or a directory's whole path.
    static constexpr int BytesRole = Qt::UserRole;
    // How far a row is drawn to the right, in steps.
    static constexpr int DepthRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    // The rows, each as its bytes; a row shows the last part of them
    // ("/" for the root). The first pathRows rows are a directory's path,
    // "/" first, each a step further right and shown open; the others a
    // step right of the last of them (not shifted without a path), shown
    // closed.
    void setRows(std::vector<std::string> bytes, int pathRows = 0);
    void clear() { setRows({}); }

    std::string_view bytes(int row) const
    {
        const std::size_t at = row == 0 ? 0 : ends_[std::size_t(row) - 1];
        return std::string_view(bytes_).substr(at, ends_[std::size_t(row)] - at);
    }
    QString text(int row) const;
    int depth(int row) const { return row < pathRows_ ? row : pathRows_; }
    bool isOpen(int row) const { return row < pathRows_; }
    int pathRows() const { return pathRows_; }

    // The pictures of open and closed rows, none until they are given.
    void setIcons(QIcon open, QIcon closed);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::string bytes_; // every row's, one after another
    std::vector<std::size_t> ends_; // where each row ends in them
    int pathRows_ = 0;
    QIcon open_;
    QIcon closed_;
};

} // namespace velkard::gui
