// How names from the file system are shown: in the file dialogs' lists and
// in the main window's caption, no byte or control character breaks a line.
#include "text/DisplayText.h"

#include <QtTest>

using namespace velkard::gui;

// Checks two text conversions against tables of expected results: raw file name bytes to shown
// text, and a file name to a window caption. Qt Test calls each slot ending in _data first to fill
// a table, then runs the slot of the same name once per row, fetching columns by the names given
// there.
class DisplayTextTest : public QObject
{
    Q_OBJECT

private slots:
    void displayName_data();
    void displayName();
    void caption_data();
    void caption();
};

void DisplayTextTest::displayName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("mine.cfg") << QStringLiteral("mine.cfg");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9.cfg") << QStringLiteral("caf\u00e9.cfg");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.cfg") << QStringLiteral("caf\uFFFD.cfg");
    QTest::newRow("newline and tab") << QByteArray("a\nb\tc") << QStringLiteral("a\uFFFDb\uFFFDc");
    QTest::newRow("escape and DEL") << QByteArray("\x1b[2J\x7f") << QStringLiteral("\uFFFD[2J\uFFFD");
    // C2 85 is valid UTF-8 for U+0085, so the mark here stands for a control character, not a
    // decoding error, and two bytes give one mark.
    QTest::newRow("C1 control") << QByteArray("a\xc2\x85z") << QStringLiteral("a\uFFFDz");
    QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8z") << QStringLiteral("a\uFFFDz");
    QTest::newRow("astral") << QByteArray("\xf0\x9f\x8e\xae.cfg") << QStringLiteral("\U0001F3AE.cfg");
}

void DisplayTextTest::displayName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // The qualified name is needed because plain displayName would find this test slot first.
    QCOMPARE(velkard::gui::displayName(std::string_view(bytes.constData(), size_t(bytes.size()))), shown);
}

void DisplayTextTest::caption_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("caption");
    // Only "*.cfg" turns into "New File"; the next row keeps "*.*" as it stands.
    QTest::newRow("the mask") << QStringLiteral("*.cfg") << QStringLiteral("Velkard - New File");
    QTest::newRow("the other mask") << QStringLiteral("*.*") << QStringLiteral("Velkard - *.*");
    QTest::newRow("a name") << QStringLiteral("mine.cfg") << QStringLiteral("Velkard - mine.cfg");
    QTest::newRow("a newline") << QStringLiteral("two\nlines.cfg")
                               << QStringLiteral("Velkard - two?lines.cfg");
    // Each control character becomes its own "?", so the adjacent escape and DEL give two.
    // Captions use "?" where displayName gives U+FFFD.
    QTest::newRow("CR, tab, escape, DEL")
        << QStringLiteral("a\rb\tc\x1b\x7f") << QStringLiteral("Velkard - a?b?c??");
    QTest::newRow("C1 and separators")
        << QStringLiteral("a\u0085b\u2028c\u2029") << QStringLiteral("Velkard - a?b?c?");
    // What a file dialog shows for bytes that are not UTF-8.
    QTest::newRow("replacement character")
        << QStringLiteral("caf\uFFFD.cfg") << QStringLiteral("Velkard - caf?.cfg");
}

void DisplayTextTest::caption()
{
    QFETCH(QString, fileName);
    QFETCH(QString, caption);
    QCOMPARE(captionFor(fileName), caption);
}

QTEST_APPLESS_MAIN(DisplayTextTest)
#include "tst_displaytext.moc"
