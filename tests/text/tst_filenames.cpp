// What the file lists make of names, apart from the widgets: the masks
// that choose the files and the order they are listed in.
#include "text/NameMask.h"
#include "text/NameOrder.h"

#include <QLocale>
#include <QTest>

#include <algorithm>

using velkard::gui::NameMask;

// Checks which names a mask accepts and the order in which names are listed, with tables that Qt
// Test feeds to mask and order row by row. Masks are tried on the QString and, where the name
// allows it, on its bytes as well. The order rows run under two default locales and must come out
// the same in both.
class FileNamesTest : public QObject
{
    Q_OBJECT
private slots:
    void mask_data();
    void mask();
    void order_data();
    void order();
};

void FileNamesTest::mask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    const auto row = [](const char* what, const char* mask, const QString& name, bool matches) {
        QTest::newRow(what) << QString::fromLatin1(mask) << name << matches;
    };
    row("suffix", "*.cfg", "autoexec.cfg", true);
    row("suffix in capitals", "*.cfg", "AUTOEXEC.CFG", true);
    row("a mask in capitals", "*.CFG", "autoexec.cfg", true);
    row("another suffix", "*.cfg", "notes.txt", false);
    // The mask has to cover the whole name: ".cfg" is found in "a.cfg.bak", but ".bak" is left
    // over.
    row("suffix inside the name", "*.cfg", "a.cfg.bak", false);
    row("the suffix alone", "*.cfg", ".cfg", true);
    // Read literally, "*.*" would demand a dot and refuse "noext"; it is expected to accept it.
    row("*.* takes a name without a dot", "*.*", "noext", true);
    row("*", "*", "anything", true);
    row("question mark", "?.cfg", "a.cfg", true);
    row("question mark is one character", "?.cfg", "ab.cfg", false);
    row("a prefix", "a*", "Alpha.txt", true);
    row("several masks", "*.cfg;*.txt", "notes.txt", true);
    // The blanks around each part are not part of the pattern, so " *.rc " still accepts
    // "quake.rc".
    row("several masks, blanks around", " *.cfg ; *.rc ", "quake.rc", true);
    row("several masks, none", "*.cfg;*.txt", "pak0.pak", false);
    row("an empty mask matches nothing", "", "a.cfg", false);
    // Letter case ignored beyond ASCII too: the Kelvin sign is a "k".
    row("a letter whose case goes beyond ASCII", "*.sk", QStringLiteral("x.S\u212A"), true);
    row("a name beyond ASCII", "*.cfg", QStringLiteral("\u00e9t\u00e9.cfg"), true);
}

void FileNamesTest::mask()
{
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(NameMask(mask).matches(name), matches);
    // A name of printable ASCII is matched by its bytes alike.
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u' ' && c <= u'~'; });
    // Rows with the Kelvin sign or accented letters skip this check. For the others toLatin1 loses
    // nothing, as every character lies between blank and "~".
    if (ascii)
        QCOMPARE(NameMask(mask).matchesAscii(name.toLatin1().toStdString()), matches);
}

void FileNamesTest::order_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QList<QByteArray>>("listed");
    // The language goes into the row name too, so a failure tells which locale broke the order.
    for (const char* language : { "C", "en_US" }) {
        const auto row
            = [&](const char* what, const QList<QByteArray>& names, const QList<QByteArray>& listed) {
                  QTest::addRow("%s, %s", what, language) << QString::fromLatin1(language) << names << listed;
              };
        // Without regard to case; a name and its capital by their bytes.
        row("letter case ignored", { "b.cfg", "B.cfg", "a.cfg", "A.cfg" },
            { "A.cfg", "a.cfg", "B.cfg", "b.cfg" });
        // Plain byte order would put both capitals first: Alpha, Delta, beta, gamma.
        row("capitals among small letters", { "beta", "Alpha", "gamma", "Delta" },
            { "Alpha", "beta", "Delta", "gamma" });
        // Names shown alike ("\uFFFD.cfg") are kept apart by their bytes.
        row("not UTF-8, shown alike", { "\xff.cfg", "\xfe.cfg" }, { "\xfe.cfg", "\xff.cfg" });
    }
}

void FileNamesTest::order()
{
    QFETCH(QString, language);
    QFETCH(QList<QByteArray>, names);
    QFETCH(QList<QByteArray>, listed);
    // The default locale is process-wide, so it is set just before sorting.
    QLocale::setDefault(QLocale(language));
    std::vector<std::string> bytes;
    for (const QByteArray& name : names)
        bytes.push_back(name.toStdString());
    const velkard::gui::ListedNames sorted = velkard::gui::inListOrder(bytes);
    // Reset before the comparison, because a failing QCOMPARE returns at once and would leave the
    // row's locale set for later rows.
    QLocale::setDefault(QLocale::system());
    QList<QByteArray> order;
    for (const std::string& name : sorted.bytes)
        order << QByteArray::fromStdString(name);
    // Bytes are compared, not shown text, since FE and FF names look the same once decoded and a
    // wrong order would pass unnoticed.
    QCOMPARE(order, listed);
}

QTEST_MAIN(FileNamesTest)
#include "tst_filenames.moc"
