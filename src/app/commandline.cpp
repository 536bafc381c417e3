// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "book/bookfile.h"
#include "book/encodings.h"
#include "platform/translations.h"
#include "platform/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// The options the application object takes for itself (the GUI's, the widgets' and the X11
// platform's), known here only so that they are not taken for mistakes; it removes them from
// the arguments before the window sees them.
const char* const qtOptionsWithValue[] = { "platform", "platformpluginpath", "platformtheme",
    "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle", "qmljsdebugger", "session",
    "display", "name", "title", "geometry", "style", "stylesheet", "visual", "font", "fn", "bg",
    "background", "fg", "foreground", "btn", "button", "ncols", "cmap", "im", "inputstyle" };
const char* const qtFlags[] = { "reverse", "widgetcount", "nograb", "dograb", "sync" };

void addQtOptions(QCommandLineParser& parser)
{
    for (const char* name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Tomelark's own options and arguments, described in the language of the translations installed.
void describe(QCommandLineParser& parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "A reader for plain-text books."));
    parser.addHelpOption();
    parser.addVersionOption();
    QStringList names;
    for (const book::ChoosableEncoding& encoding : book::choosableEncodings())
        names.append(QString::fromLatin1(encoding.name));
    parser.addOption(QCommandLineOption(QStringLiteral("encoding"),
        QCoreApplication::translate("main",
            "Opens the book in this encoding, and remembers it for the book: %1, or another name "
            "that Qt knows (see the manual page).")
            .arg(names.join(QStringLiteral(", "))),
        QCoreApplication::translate("main", "name")));
    // "tomelark BOOK", as a file manager's "Open with" or a desktop entry's %f calls it.
    parser.addPositionalArgument(QStringLiteral("book"),
        QCoreApplication::translate("main", "A book to open once the remembered one is back."),
        QStringLiteral("[book]"));
    addQtOptions(parser);
}

// Help, or what is wrong with the command line, as the user reads it. The usage names the
// program as it was called and speaks the user's language, which takes an application object;
// a core one needs no window system.
int answerOnTerminal(int argc, char* argv[], const QStringList& arguments)
{
    QCoreApplication core(argc, argv);
    platform::installTranslations(core);
    QCommandLineParser parser;
    describe(parser);
    if (parser.parse(arguments)) {
        print(stdout, parser.helpText());
        return 0;
    }
    print(stderr, QStringLiteral("tomelark: %1\n\n%2").arg(parser.errorText(), parser.helpText()));
    return 1;
}

// The order of UTF-16 named without one, as the book's own bytes tell it; a book that cannot be
// read fails to open later, with its reason.
QByteArray utf16NameOfBook(const QString& path)
{
    try {
        return book::utf16NameFor(book::readFileStart(path, 4096));
    } catch (...) {
        return "UTF-16LE";
    }
}

// The encoding named, for the book named with it; an unknown name ends the program before any
// window shows, as does an encoding with no book to open in it.
void readEncoding(const QString& typed, CommandLine& read)
{
    const std::optional<QByteArray> name = book::encodingNamed(typed);
    if (!name) {
        print(stderr,
            QStringLiteral("tomelark: unknown encoding '%1' (see 'man tomelark' for the names)\n")
                .arg(typed));
        read.exitStatus = 2;
    } else if (read.book.isEmpty()) {
        print(stderr, QStringLiteral("tomelark: --encoding needs a book to open\n"));
        read.exitStatus = 2;
    } else if (*name == "UTF-16") {
        read.encoding = utf16NameOfBook(read.book);
    } else {
        read.encoding = *name;
    }
}

} // namespace

CommandLine readCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    describe(parser);
    CommandLine read;
    const bool understood = parser.parse(arguments);
    if (understood && parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("Tomelark %1\n").arg(platform::tomelarkVersion()));
        read.exitStatus = 0;
    } else if (!understood || parser.isSet(QStringLiteral("help"))
        || parser.isSet(QStringLiteral("help-all"))) {
        read.exitStatus = answerOnTerminal(argc, argv, arguments);
    } else {
        if (!parser.positionalArguments().isEmpty())
            read.book = parser.positionalArguments().first();
        if (parser.isSet(QStringLiteral("encoding")))
            readEncoding(parser.value(QStringLiteral("encoding")), read);
    }
    return read;
}
