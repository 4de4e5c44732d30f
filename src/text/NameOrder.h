// The order in which the file dialogs list names: by the text shown for
// each, letter case ignored and in the user's language, ties by the bytes.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace velkard::gui {

// A name as the file system holds it, and as it is shown.
struct ListedName
{
    QString text;
    std::string bytes;
};

// Names in the order the lists show them: by their shown text, letter case
// ignored and in the user's language, ties by their bytes. Only the names
// whose shown text is kept are sorted, each by a key made once rather than
// collated anew in every comparison of the sort. The names are moved out
// of names.
QList<ListedName> inListOrder(
    std::vector<std::string>& names, const std::function<bool(const QString&)>& keep = {});

} // namespace velkard::gui
