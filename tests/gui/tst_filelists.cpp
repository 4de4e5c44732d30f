// The file dialogs' lists against their plain definition: the files whose
// shown name the mask matches (QDir::match, letter case ignored), ordered
// by the user's language with letter case ignored and ties by the bytes,
// each picked as its own bytes. Names mix ASCII with letters beyond it,
// letters that match ASCII ones when case is ignored, and bytes that are
// not UTF-8, in the "C" language and in two others.
#include "TestSupport.h"
#include "gui/FileControls.h"
#include "text/DisplayText.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

const QList<QByteArray> kNames
    = { "b.cfg", "A.CFG", "a.cfg", "_x.cfg", "Zeta.cfg", "\xc3\xa9.cfg", "\xc3\x89.cfg", "\xc3\xa4.cfg",
          "\xc5\xbf.cfg", "K.cfg", "\xe2\x84\xaa.cfg", "10.cfg", "9.cfg", "a b.cfg", "a-b.cfg", "a.b.cfg",
          "caf\xe9.cfg", "notes.txt", "noext", "x.CfG", "y.cfgx", "\xf0\x9f\x98\x80.cfg", "ss.cfg",
          "\xc3\x9f.cfg", "i.cfg", "I.cfg", "\xc4\xb0.cfg", "\xc4\xb1.cfg", "x.\xc5\xbfk", "x.sk", "x.SK" };
// ASCII alone, which is ordered by its characters' ranks first: punctuation,
// digits, and letters that some languages sort as one (Czech "ch", Danish
// "aa") or apart from their capitals (Turkish "i").
const QList<QByteArray> kAsciiNames = { "ch.cfg", "Ch.cfg", "h.cfg", "ci.cfg", "cz.cfg", "aa.cfg", "ab.cfg",
    "z.cfg", "i2.cfg", "I2.cfg", "a_b.cfg", "a~b.cfg", "a=b.cfg", "A-B.cfg", "A1.cfg", "a10.cfg", "a9.cfg",
    "a^b.cfg", "[x].cfg", "x!.cfg", "x.cfg" };

} // namespace

class FileListsTest : public QObject
{
    Q_OBJECT

private slots:
    void listedAsDefined_data();
    void listedAsDefined();
};

void FileListsTest::listedAsDefined_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QList<QByteArray>>("names");
    for (const char* language : { "C", "en_US", "sv_SE" })
        for (const char* mask : { "*.cfg", "*.*", "*.sk", "a*", "*.?fg;*.txt" })
            QTest::addRow("%s %s", language, mask)
                << QString::fromLatin1(language) << QString::fromLatin1(mask) << kNames;
    for (const char* language : { "C", "en_US", "cs_CZ", "da_DK", "tr_TR" }) {
        QTest::addRow("%s ASCII", language)
            << QString::fromLatin1(language) << QStringLiteral("*.*") << kAsciiNames;
        QTest::addRow("%s ASCII and beyond", language)
            << QString::fromLatin1(language) << QStringLiteral("*.*") << kAsciiNames + kNames;
    }
}

void FileListsTest::listedAsDefined()
{
    QFETCH(QString, language);
    QFETCH(QString, mask);
    QFETCH(QList<QByteArray>, names);
    QLocale::setDefault(QLocale(language));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // By bytes: QDir cannot remove names that are not UTF-8.
    const std::unique_ptr<QTemporaryDir, void (*)(QTemporaryDir*)> removal(&dir, [](QTemporaryDir* made) {
        std::filesystem::remove_all(QFile::encodeName(made->path()).toStdString());
    });
    for (const QByteArray& name : names)
        QVERIFY2(velkard::test::writeBytes(QFile::encodeName(dir.path()) + '/' + name, {}), name.constData());

    QWidget window;
    auto* files = new QListWidget(&window);
    auto* fileName = new QLineEdit(&window);
    velkard::gui::FileControls controls(new QComboBox(&window), new QListWidget(&window), new QLabel(&window),
        files, new QComboBox(&window), fileName, nullptr, QFile::encodeName(dir.path()).toStdString());
    controls.setMask(mask);

    struct Entry
    {
        QString text;
        QByteArray bytes;
    };
    QList<Entry> expected;
    QStringList patterns;
    for (const QString& part : mask.split(QLatin1Char(';')))
        patterns << (part == QLatin1String("*.*") ? QStringLiteral("*") : part);
    for (const QByteArray& name : names) {
        const QString text = velkard::gui::displayName(name.toStdString());
        if (QDir::match(patterns, text))
            expected.append({ text, name });
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(expected.begin(), expected.end(), [&](const Entry& a, const Entry& b) {
        const int order = collator.compare(a.text, b.text);
        return order != 0 ? order < 0 : a.bytes < b.bytes;
    });

    QCOMPARE(files->count(), expected.size());
    for (int row = 0; row < files->count(); ++row) {
        QCOMPARE(files->item(row)->text(), expected[row].text);
        files->setCurrentRow(row);
        const auto chosen = controls.chosenFile();
        QVERIFY(chosen);
        QCOMPARE(QByteArray::fromStdString(chosen->name), expected[row].bytes);
    }
    QLocale::setDefault(QLocale::system());
}

QTEST_MAIN(FileListsTest)
#include "tst_filelists.moc"
