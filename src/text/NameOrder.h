// The order in which the file dialogs list names: by the text shown for
// each, letter case ignored and in the user's language, ties by the bytes.
#pragma once

#include "text/NameMask.h"

#include <QStringList>
#include <string>
#include <vector>

namespace velkard::gui {

// Names in list order, each as shown and as the file system holds it.
struct ListedNames
{
    QStringList texts;
    std::vector<std::string> bytes;
};

// The names whose shown text mask matches (all without it), in the order the
// lists show them: by their shown text, letter case ignored and in the
// user's language, ties by their bytes. A folder's names are ordered in
// the time of a few comparisons per name, and the strings of names are
// reused for the result rather than copied.
ListedNames inListOrder(std::vector<std::string> names, const NameMask* mask = nullptr);

} // namespace velkard::gui
