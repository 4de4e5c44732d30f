// The file dialogs' lists against their plain definition: the files whose
// shown name the mask matches (QDir::match, letter case ignored), ordered
// by the user's language with letter case ignored and ties by the bytes,
// each picked as its own bytes. Names mix ASCII with letters beyond it,
// letters that match ASCII ones when case is ignored, and bytes that are
// not UTF-8, in the "C" language and in two others. A big folder is listed
// beside the dialog, or in place where no thread can be started.
#include "WindowTestSupport.h"
#include "gui/FileControls.h"
#include "gui/FolderListing.h"
#include "text/DisplayText.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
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

// A folder big enough to be listed on a thread: files "demo0000.cfg" on,
// a few others, and two subdirectories.
constexpr int kBigFiles = 2500;

bool makeBigFolder(const QString& path)
{
    QDir dir(path);
    if (!dir.mkpath(QStringLiteral("sub/b")) || !dir.mkpath(QStringLiteral("sub/a")))
        return false;
    for (int i = 0; i < kBigFiles; ++i)
        if (!velkard::test::writeFile(
                path + QStringLiteral("/sub/demo%1.cfg").arg(i, 4, 10, QLatin1Char('0')), {}))
            return false;
    return velkard::test::writeFile(path + QStringLiteral("/sub/notes.txt"), {});
}

QStringList bigFolderFiles()
{
    QStringList names;
    for (int i = 0; i < kBigFiles; ++i)
        names << QStringLiteral("demo%1.cfg").arg(i, 4, 10, QLatin1Char('0'));
    return names;
}

// The dialogs' four lists and their field, on a window of their own.
struct Controls
{
    explicit Controls(const QString& start)
        : files(new QListView(&window))
        , directories(new QListView(&window))
        , fileName(new QLineEdit(&window))
        , controls(std::make_unique<velkard::gui::FileControls>(new QComboBox(&window), directories,
              new QLabel(&window), files, new QComboBox(&window), fileName, nullptr,
              QFile::encodeName(start).toStdString()))
    { }

    QWidget window;
    QListView* files;
    QListView* directories;
    QLineEdit* fileName;
    std::unique_ptr<velkard::gui::FileControls> controls;
};

} // namespace

class FileListsTest : public QObject
{
    Q_OBJECT

private slots:
    void listedAsDefined_data();
    void listedAsDefined();
    void bigFolderFillsOnceRead();
    void folderLeftWhileReadShowsTheLastOne();
    void bigFolderWithoutAThreadIsReadInPlace();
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
    auto* files = new QListView(&window);
    auto* fileName = new QLineEdit(&window);
    velkard::gui::FileControls controls(new QComboBox(&window), new QListView(&window), new QLabel(&window),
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

    const QStringList shown = velkard::test::rowTexts(files);
    QCOMPARE(shown.size(), expected.size());
    for (int row = 0; row < shown.size(); ++row) {
        QCOMPARE(shown[row], expected[row].text);
        files->setCurrentIndex(files->model()->index(row, 0));
        const auto chosen = controls.chosenFile();
        QVERIFY(chosen);
        QCOMPARE(QByteArray::fromStdString(chosen->name), expected[row].bytes);
    }
    QLocale::setDefault(QLocale::system());
}

void FileListsTest::bigFolderFillsOnceRead()
{
    QTemporaryDir dir;
    QVERIFY(makeBigFolder(dir.path()));
    Controls lists(dir.path());
    QCOMPARE(velkard::test::rowTexts(lists.files), QStringList {});

    // The path and the field at once; the entries once read, and the field
    // as the user has typed it meanwhile.
    lists.controls->setDirectory(dir.filePath(QStringLiteral("sub")));
    QVERIFY(lists.controls->isListing());
    QCOMPARE(velkard::test::rowTexts(lists.directories).last(), QStringLiteral("sub"));
    QCOMPARE(lists.directories->currentIndex().data().toString(), QStringLiteral("sub"));
    QCOMPARE(velkard::test::rowTexts(lists.files), QStringList {});
    QCOMPARE(lists.fileName->text(), QStringLiteral("*.cfg"));
    lists.fileName->setText(QStringLiteral("typed.cfg"));
    QTRY_VERIFY(!lists.controls->isListing());
    QCOMPARE(velkard::test::rowTexts(lists.files), bigFolderFiles());
    const QStringList directories = velkard::test::rowTexts(lists.directories);
    QCOMPARE(directories.mid(directories.size() - 3),
        (QStringList { QStringLiteral("sub"), QStringLiteral("a"), QStringLiteral("b") }));
    QCOMPARE(lists.directories->currentIndex().data().toString(), QStringLiteral("sub"));
    QCOMPARE(lists.fileName->text(), QStringLiteral("typed.cfg"));

    // A new mask is read the same way.
    lists.controls->setMask(QStringLiteral("*.txt"));
    QCOMPARE(lists.fileName->text(), QStringLiteral("*.txt"));
    QTRY_VERIFY(!lists.controls->isListing());
    QCOMPARE(velkard::test::rowTexts(lists.files), QStringList { QStringLiteral("notes.txt") });
    lists.files->setCurrentIndex(lists.files->model()->index(0, 0));
    QCOMPARE(lists.controls->chosenFile()->path,
        QFile::encodeName(dir.filePath(QStringLiteral("sub/notes.txt"))).toStdString());

    // Gone with its reading still under way, the controls wait for it.
    lists.controls->setMask(QStringLiteral("*.cfg"));
    QVERIFY(lists.controls->isListing());
    lists.controls.reset();
}

void FileListsTest::folderLeftWhileReadShowsTheLastOne()
{
    QTemporaryDir dir;
    QVERIFY(makeBigFolder(dir.path()));
    QVERIFY(velkard::test::writeFile(dir.filePath(QStringLiteral("top.cfg")), {}));
    Controls lists(dir.filePath(QStringLiteral("sub")));
    QTRY_VERIFY(!lists.controls->isListing());
    lists.controls->setDirectory(dir.path());
    lists.controls->setDirectory(dir.filePath(QStringLiteral("sub")));
    lists.controls->setDirectory(dir.path());
    QCOMPARE(velkard::test::rowTexts(lists.files), QStringList { QStringLiteral("top.cfg") });
    // The readings given up end, and fill nothing.
    QTest::qWait(200);
    QVERIFY(!lists.controls->isListing());
    QCOMPARE(velkard::test::rowTexts(lists.files), QStringList { QStringLiteral("top.cfg") });
    QCOMPARE(velkard::test::rowTexts(lists.directories).last(), QStringLiteral("sub"));
}

void FileListsTest::bigFolderWithoutAThreadIsReadInPlace()
{
    QTemporaryDir dir;
    QVERIFY(makeBigFolder(dir.path()));
    const QString sub = dir.filePath(QStringLiteral("sub"));
    const int status = velkard::test::inProcessWithoutThreads([&] {
        Controls lists(dir.path());
        lists.controls->setDirectory(sub);
        if (lists.controls->isListing())
            return 1;
        if (velkard::test::rowTexts(lists.files) != bigFolderFiles())
            return 2;
        return velkard::test::rowTexts(lists.directories).endsWith(QStringLiteral("b")) ? 0 : 3;
    });
    QCOMPARE(status, 0);
    // With a thread, the same folder is read on it.
    velkard::gui::FolderListing listing(QFile::encodeName(sub).toStdString(), QStringLiteral("*.cfg"), [] {});
    QVERIFY(listing.besideCaller());
    QCOMPARE(listing.take().files.size(), std::size_t(kBigFiles));
}

QTEST_MAIN(FileListsTest)
#include "tst_filelists.moc"
