#include "app/CommandLine.h"

#include "platform/Directory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

namespace velkard {
namespace {

// The toolkit's options, given with a single dash, that take a value, and
// those that do not; the application removes them from the arguments.
constexpr const char* kToolkitOptionsWithValue[]
    = { "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
          "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger" };
constexpr const char* kToolkitFlags[] = { "reverse", "widgetcount", "nograb", "dograb", "sync" };

// Usage only, for an error: the options and the argument.
QString usage(const QCommandLineParser& parser)
{
    // The parser names the program by the path it was started by, or by a
    // stand-in while there is no application object yet.
    QString text = parser.helpText();
    const qsizetype options = text.indexOf(QLatin1String(" [options]"));
    if (text.startsWith(QLatin1String("Usage: ")) && options > 0)
        text.replace(7, options - 7, QStringLiteral("velkard"));
    return text;
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments)
{
    // The usual start, from a menu or launcher: no options, no file; the
    // parser's code is not even paged in.
    if (arguments.size() <= 1)
        return {};
    // Each byte as one character, so that every argument parsed maps back
    // to its own bytes, however it would decode, and no two arguments
    // read the same unless their bytes are.
    QStringList decoded;
    for (const std::string& argument : arguments)
        decoded << QString::fromLatin1(argument.data(), static_cast<qsizetype>(argument.size()));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits the console configuration file (.cfg) of the game Quake."));
    // "-platform xcb" is one option with a value, not the letters p, l, a...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not the parser's own help option: it adds --help-all, for options
    // that are not this program's.
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption check(QStringLiteral("check"),
        QStringLiteral(
            "Prints what the game will make of each FILE, one finding a line "
            "(FILE:LINE:COLUMN: error|warning|note: TEXT), then \"FILE: N errors, N warnings (ENGINE)\" "
            "when there are any, and opens no window. "
            "Exit status 0: no errors or warnings, 1: some, 2: a file could not be read."));
    parser.addOption(check);
    const QCommandLineOption engine(QStringLiteral("engine"),
        QStringLiteral("With --check, the engine whose rules and names to check by: %1; original is the "
                       "1999 release. Without it, each file is checked by the engine that knows most of "
                       "its names.")
            .arg(QString::fromStdString(check::engineNameList())),
        QStringLiteral("NAME"));
    parser.addOption(engine);
    parser.addPositionalArgument(QStringLiteral("FILE"),
        QStringLiteral("The configuration file to open (with --check, the files to check)."),
        QStringLiteral("[FILE]"));
    for (const char* name : kToolkitOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLine line;
    const auto fail = [&](const QString& error) {
        line.errors = QStringLiteral("velkard: ") + error + QLatin1Char('\n') + usage(parser);
        line.exitStatus = 2;
        return line;
    };
    if (!parser.parse(decoded))
        return fail(QFile::decodeName(parser.errorText().toLatin1()));
    if (parser.isSet(help)) {
        line.out = usage(parser);
        line.exitStatus = 0;
        return line;
    }
    if (parser.isSet(version)) {
        line.out = QStringLiteral("velkard ") + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        line.exitStatus = 0;
        return line;
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(check)) {
        if (files.isEmpty())
            return fail(QStringLiteral("--check needs at least one FILE."));
        if (parser.isSet(engine)) {
            const auto named = check::engineNamed(parser.value(engine).toStdString());
            if (!named)
                return fail(QStringLiteral("--engine is one of %1, not '%2'.")
                                .arg(QString::fromStdString(check::engineNameList()), parser.value(engine)));
            line.engine = named;
        }
        for (const QString& file : files)
            line.checkFiles.push_back(file.toLatin1().toStdString());
        line.check = true;
        return line;
    }
    if (parser.isSet(engine))
        return fail(QStringLiteral("--engine works only with --check."));
    if (files.size() > 1)
        return fail(QStringLiteral("only one FILE can be opened."));
    if (files.size() == 1) {
        line.file = files.front().toLatin1().toStdString();
        // A relative name means nothing once the directory it is relative
        // to has gone.
        if (!line.file->starts_with('/') && currentDirectoryRemoved()) {
            line.errors = QStringLiteral("velkard: cannot open ")
                + QFile::decodeName(files.front().toLatin1())
                + QStringLiteral(": the current directory has been removed\n");
            line.exitStatus = 1;
            line.file.reset();
        }
    }
    return line;
}

} // namespace velkard
