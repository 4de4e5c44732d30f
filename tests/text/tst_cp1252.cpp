// The crossing between the document's Windows-1252 bytes and the widgets'
// text, checked against the code page's published table: each byte to its
// character and back, characters the code page lacks to "?".
#include "text/Cp1252.h"

#include <QtTest>

using namespace velkard::gui;

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The moc file included at the end supplies the code that Q_OBJECT needs.
class Cp1252Test : public QObject
{
    Q_OBJECT

private slots:
    void bothWays_data();
    void bothWays();
    void unmappedBecomesQuestionMark_data();
    void unmappedBecomesQuestionMark();
    void everyByteSurvivesARoundTrip();
};

void Cp1252Test::bothWays_data()
{
    // Both columns are int so that the rows can be written as plain hex numbers; the test narrows
    // them to a byte and a UTF-16 unit.
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");
    // 0x00-0x7F and 0xA0-0xFF are the same code points; 0x80-0x9F is the
    // code page's own range, whose five unassigned bytes keep the C1
    // control of their value.
    const std::pair<int, int> rows[] = {
        { 0x00, 0x0000 },
        { 0x09, 0x0009 },
        { 0x41, 0x0041 },
        { 0x7F, 0x007F },
        { 0x80, 0x20AC },
        { 0x81, 0x0081 },
        { 0x82, 0x201A },
        { 0x83, 0x0192 },
        { 0x84, 0x201E },
        { 0x85, 0x2026 },
        { 0x86, 0x2020 },
        { 0x87, 0x2021 },
        { 0x88, 0x02C6 },
        { 0x89, 0x2030 },
        { 0x8A, 0x0160 },
        { 0x8B, 0x2039 },
        { 0x8C, 0x0152 },
        { 0x8D, 0x008D },
        { 0x8E, 0x017D },
        { 0x8F, 0x008F },
        { 0x90, 0x0090 },
        { 0x91, 0x2018 },
        { 0x92, 0x2019 },
        { 0x93, 0x201C },
        { 0x94, 0x201D },
        { 0x95, 0x2022 },
        { 0x96, 0x2013 },
        { 0x97, 0x2014 },
        { 0x98, 0x02DC },
        { 0x99, 0x2122 },
        { 0x9A, 0x0161 },
        { 0x9B, 0x203A },
        { 0x9C, 0x0153 },
        { 0x9D, 0x009D },
        { 0x9E, 0x017E },
        { 0x9F, 0x0178 },
        { 0xA0, 0x00A0 },
        { 0xA9, 0x00A9 },
        { 0xBD, 0x00BD },
        { 0xC4, 0x00C4 },
        { 0xE9, 0x00E9 },
        { 0xFF, 0x00FF },
    };
    // The row's name is built from its values, such as "0x80 U+20AC", so a failure names the byte.
    for (const auto& [byte, codePoint] : rows)
        QTest::addRow("0x%02X U+%04X", byte, codePoint) << byte << codePoint;
}

void Cp1252Test::bothWays()
{
    QFETCH(int, byte);
    QFETCH(int, codePoint);
    const char b = static_cast<char>(byte);
    // The length is given explicitly because the byte may be 0x00, which would end a C string
    // before it began.
    QCOMPARE(fromCp1252(std::string_view(&b, 1)), QString(QChar(char16_t(codePoint))));
    QCOMPARE(toCp1252(QString(QChar(char16_t(codePoint)))), std::string(1, b));
}

void Cp1252Test::unmappedBecomesQuestionMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Latin Extended") << QStringLiteral("\u0100") << QByteArray("?");
    // U+2121 is the neighbour of U+2122, which does have a byte, 0x99.
    QTest::newRow("telephone sign beside the trade mark") << QStringLiteral("\u2121") << QByteArray("?");
    QTest::newRow("Cyrillic") << QStringLiteral("\u0416") << QByteArray("?");
    QTest::newRow("CJK") << QStringLiteral("\u4E2D") << QByteArray("?");
    // The character takes two UTF-16 units but must give one mark, not two.
    QTest::newRow("astral: one character, one mark") << QStringLiteral("a\U0001F3AEb") << QByteArray("a?b");
    QTest::newRow("lone surrogate") << QString(QChar(char16_t(0xD800))) << QByteArray("?");
    // The expected bytes are split after \x80 because a hex escape takes in every hex digit that
    // follows, and the 5 would become part of it.
    QTest::newRow("mixed") << QStringLiteral("caf\u00e9 \u20ac5 \u2122 \u0100")
                           << QByteArray("caf\xe9 \x80"
                                         "5 \x99 ?");
}

void Cp1252Test::unmappedBecomesQuestionMark()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(toCp1252(text)), bytes);
}

// Covers the bytes that the table above leaves out. The zero byte comes first, so a conversion
// that stopped at a terminator would return nothing.
void Cp1252Test::everyByteSurvivesARoundTrip()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = fromCp1252(all);
    // Each byte gives exactly one UTF-16 unit.
    QCOMPARE(text.size(), 256);
    QCOMPARE(toCp1252(text), all);
}

// Runs the tests without creating an application object, which these plain string conversions do
// not need.
QTEST_APPLESS_MAIN(Cp1252Test)
#include "tst_cp1252.moc"
