/*
 * Packs the rows into one byte string with a table of end offsets, and cuts a row out again when a
 * view asks for it. setRows swaps both, with the count of path rows, inside one model reset, so a
 * view never pairs old offsets with new bytes.
 */
#include "gui/NameListModel.h"

#include "text/DisplayText.h"

namespace velkard::gui {

void NameListModel::setRows(std::vector<std::string> bytes, int pathRows)
{
    beginResetModel();
    std::size_t size = 0;
    for (const std::string& row : bytes)
        size += row.size();
    std::string all;
    all.reserve(size);
    std::vector<std::size_t> ends;
    ends.reserve(bytes.size());
    // Rows "/" and "ab" give the string "/ab" and the ends 1 and 3.
    for (const std::string& row : bytes)
        ends.push_back(all.append(row).size());
    bytes_ = std::move(all);
    ends_ = std::move(ends);
    pathRows_ = pathRows;
    endResetModel();
}

QString NameListModel::text(int row) const
{
    const std::string_view path = bytes(row);
    // Without a "/" the search gives npos, and npos + 1 wraps to 0.
    const std::string_view name = path.substr(path.find_last_of('/') + 1); // all of it without a "/"
    return name.empty() ? QStringLiteral("/") : displayName(name);
}

void NameListModel::setIcons(QIcon open, QIcon closed)
{
    open_ = std::move(open);
    closed_ = std::move(closed);
    // An empty list has no last row to name in the signal.
    if (!ends_.empty())
        emit dataChanged(index(0), index(rowCount() - 1), { Qt::DecorationRole });
}

int NameListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ends_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return text(row);
    case Qt::DecorationRole: {
        const QIcon& icon = isOpen(row) ? open_ : closed_;
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case BytesRole:
        return QByteArray(bytes(row).data(), qsizetype(bytes(row).size()));
    case DepthRole:
        return depth(row);
    default:
        return {};
    }
}

} // namespace velkard::gui
