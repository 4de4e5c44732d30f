#include "text/NameOrder.h"

#include "text/DisplayText.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <optional>

namespace velkard::gui {
namespace {

// The order of a list's entries, given a key for each: by key, ties by the
// names' bytes.
template <class Key, class Compare>
QList<ListedName> sortedBy(QList<ListedName>& listed, std::vector<Key> keys, Compare compare)
{
    std::vector<qsizetype> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byKey = compare(keys[std::size_t(a)], keys[std::size_t(b)]);
        return byKey != 0 ? byKey < 0 : listed[a].bytes < listed[b].bytes;
    });
    QList<ListedName> sorted;
    sorted.reserve(listed.size());
    for (const qsizetype i : order)
        sorted.append(std::move(listed[i]));
    return sorted;
}

} // namespace

QList<ListedName> inListOrder(
    std::vector<std::string>& names, const std::function<bool(const QString&)>& keep)
{
    QList<ListedName> listed;
    listed.reserve(static_cast<qsizetype>(names.size()));
    for (std::string& name : names) {
        QString text = displayName(name);
        if (!keep || keep(text))
            listed.append({ std::move(text), std::move(name) });
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    if (collator.locale().language() != QLocale::C) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(std::size_t(listed.size()));
        for (const ListedName& name : std::as_const(listed))
            keys.push_back(collator.sortKey(name.text));
        return sortedBy(listed, std::move(keys),
            [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b); });
    }
    // The "C" language compares code points, letter case ignored: for two
    // texts of ASCII only, the order of their bytes in lower case.
    struct CKey
    {
        const QString* text;
        std::optional<std::string> lowerAscii;
    };
    std::vector<CKey> keys;
    keys.reserve(std::size_t(listed.size()));
    for (const ListedName& name : std::as_const(listed)) {
        CKey key { &name.text, std::string() };
        for (const QChar c : name.text) {
            if (c.unicode() >= 0x80) {
                key.lowerAscii.reset();
                break;
            }
            key.lowerAscii->push_back(char(c.toLower().unicode()));
        }
        keys.push_back(std::move(key));
    }
    return sortedBy(listed, std::move(keys), [&](const CKey& a, const CKey& b) {
        if (a.lowerAscii && b.lowerAscii)
            return a.lowerAscii->compare(*b.lowerAscii);
        return collator.compare(*a.text, *b.text);
    });
}

} // namespace velkard::gui
