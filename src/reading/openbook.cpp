// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a book and the start-up's restore: read aside, then shown at its place; a book read
// again in another encoding, or by a scan, at the same line; and what the status line says.
#include "reading/openbook.h"

#include "book/caption.h"
#include "bookview/bookview.h"
#include "commands/bookloader.h"
#include "commands/bookopening.h"
#include "commands/contentsfinder.h"
#include "commands/fileworkguard.h"
#include "commands/resultfinder.h"
#include "commands/resultssearch.h"
#include "reading/encodingchoice.h"
#include "settings/storedpositions.h"

#include <QFileInfo>
#include <QScrollBar>
#include <utility>

namespace reading {

OpenBook::OpenBook(bookview::BookView& view, QObject* parent)
    : QObject(parent)
    , view(view)
    , loader(new commands::BookLoader(this))
    , contentsFinder(new commands::ContentsFinder(this))
    , finder(new commands::ResultFinder(view, this))
    , resultsSearch(new commands::ResultsSearch(this))
{
    setObjectName(QStringLiteral("openBook"));
    connect(loader, &commands::BookLoader::loaded, this, &OpenBook::takeLoaded);
    connect(loader, &commands::BookLoader::failed, this, &OpenBook::reportFailed);
    connect(loader, &commands::BookLoader::progressed, this, &OpenBook::showReadingProgress);
    connect(loader, &commands::BookLoader::textUnreadable, this, &OpenBook::reportUnreadable);
    connect(loader, &commands::BookLoader::indexFailed, this, &OpenBook::rescan);
    // The rest of a book is decoded, and its chapters found, once its first screen is up, so
    // that the first screen has the processors to itself until then.
    connect(&view, &bookview::BookView::textFirstPainted, loader,
        &commands::BookLoader::decodeRestAside);
    connect(&view, &bookview::BookView::textFirstPainted, contentsFinder,
        &commands::ContentsFinder::findAside);
    connect(contentsFinder, &commands::ContentsFinder::headingsFound, this, [this] {
        emit headingsFound();
        emit statusChanged();
    });
    connect(&view, &bookview::BookView::joiningDone, this, &OpenBook::reportNothingJoined);

    // Whatever was found in the book before the reader edited it stays with its words.
    connect(&view, &bookview::BookView::textEdited, this, &OpenBook::edited);
    connect(this, &OpenBook::edited, contentsFinder, &commands::ContentsFinder::moveWith);
    connect(this, &OpenBook::edited, resultsSearch, &commands::ResultsSearch::moveWith);
    connect(this, &OpenBook::edited, this, [this](const book::TextEdit& edit) {
        jumps.moveWith(edit);
        editsSinceShown.push_back(edit);
        emit statusChanged();
    });

    connect(finder, &commands::ResultFinder::finished, this, &OpenBook::showFound);
    connect(finder, &commands::ResultFinder::progressed, this, &OpenBook::showSearchProgress);
    connect(finder, &commands::ResultFinder::cancelled, this, [this] {
        searchingMessage.clear();
        say(QString());
    });

    QScrollBar* bar = view.verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &OpenBook::statusChanged);
    connect(bar, &QScrollBar::rangeChanged, this, &OpenBook::statusChanged);
    connect(bar, &QScrollBar::sliderPressed, this, [this] { noteScrollBarDrag(true); });
    connect(bar, &QScrollBar::sliderReleased, this, [this] { noteScrollBarDrag(false); });
}

OpenBook::~OpenBook() = default;

void OpenBook::setReadAhead(
    QFuture<commands::ReadResult> reading, const QString& path, const QByteArray& encoding)
{
    readAhead = reading.isValid();
    loader->takeReadAhead(std::move(reading), path, encoding);
}

void OpenBook::setBookToOpen(const QString& path, const QByteArray& encoding)
{
    bookToOpen = path;
    bookToOpenEncoding = encoding;
}

bool OpenBook::isLoading() const { return loader->isLoading() || isRestoring(); }

// The settings bring back their values up to the book; the book they name is read aside, and
// its place shown once it is.
void OpenBook::restore(QWidget& window)
{
    const bool begun
        = guard([&] { restoring = settings::restoreUpToBook(view, window, readingState); });
    emit settingsRestored();
    if (begun && restoring->namesBook())
        startOpening(readingState.book, Opening::Restore, true);
    else
        finishRestore(begun);
}

// The rest of the start-up: the lines after the book, unless the book could not be shown; then
// the book named on the command line opens, in the encoding named with it, which is remembered
// for it from then on.
bool OpenBook::finishRestore(bool applyRest)
{
    const bool applied
        = restoring && applyRest && guard([this] { settings::finishRestore(*restoring); });
    restoring.reset();
    emit restored();
    emit statusChanged();
    if (!bookToOpen.isEmpty())
        openNamedBook();
    return applied;
}

void OpenBook::openNamedBook()
{
    const QString path = commands::bookPathFromOutside(std::exchange(bookToOpen, QString()));
    const QByteArray encoding = std::exchange(bookToOpenEncoding, QByteArray());
    if (!encoding.isEmpty())
        stores.changeChoice(
            path, [&](settingsfile::BookChoice& choice) { choice.encoding = encoding; });
    startOpening(path, Opening::FromOutside, true, encoding);
}

bool OpenBook::guard(const std::function<void()>& work)
{
    if (commands::runFileWork(work))
        return true;
    emit fileWorkFailed();
    return false;
}

void OpenBook::open(const QString& path, Route route, bool named)
{
    startOpening(route == Route::Listed ? path : commands::bookPathFromOutside(path),
        route == Route::Listed ? Opening::Listed : Opening::FromOutside, named);
}

void OpenBook::cancel() { loader->cancel(); }

// A book is read aside while the view goes on; asking for another forgets the one being read.
// The book being read stays shown, and stays the current book, until the new one is read.
void OpenBook::startOpening(
    const QString& path, Opening route, bool named, const QByteArray& namedEncoding)
{
    // A book asked for while the restore's is read takes its place, and the command line's too.
    if (opening == Opening::Restore && loader->isLoading()) {
        bookToOpen.clear();
        finishRestore(false);
    }
    opening = route;
    openingNamed = named;
    stores.load();
    loader->load(path, encodingToRead(namedEncoding, stores.choiceOf(path)));
}

void OpenBook::takeLoaded(const QString& path, const book::BookText& text)
{
    // What a search of one book finds is nowhere in the next, nor in the same read again.
    finder->cancel();
    resultsSearch->clear();
    readingMessage.clear();
    if (opening == Opening::Restore)
        showRestored(text);
    else if (opening == Opening::Reload)
        showReloaded(text);
    else
        showOpened(path, text);
    emit statusChanged();
    emit settled();
}

// Every book shown starts a search of its chapters, and a history of jumps, of its own.
void OpenBook::showText(const QString& path, const book::BookText& text)
{
    commands::showBook(view, text);
    shownEncodingName = text.encoding.isUtf8 ? QString() : text.encoding.displayName;
    jumps.clear();
    textShown = std::make_shared<const book::BookText>(text);
    editsSinceShown.clear();
    const QRegularExpression chapterLines(stores.choiceOf(path).chapterLines);
    contentsFinder->setBook(
        textShown, chapterLines.isValid() ? chapterLines : QRegularExpression());
    emit shown();
    emit jumpsChanged();
}

void OpenBook::showRestored(const book::BookText& text)
{
    showText(readingState.book, text);
    joinLinesAsChosen();
    settings::showRestoredPlace(view, readingState, *restoring, stores.placeOf(readingState.book));
    // A restore stopped by a line after the book shows the book but not its name, as it stopped
    // before the caption.
    if (finishRestore(true))
        emit bookNamed(readingState.book);
}

// What follows a book that opened: it comes back at the place it was left, and one never seen
// opens at its top.
void OpenBook::showOpened(const QString& path, const book::BookText& text)
{
    const QString left = readingState.book;
    const bool leftShown = isShown();
    const std::optional<settingsfile::ReadingPlace> kept = readingState.keptPlace;
    const settingsfile::PlaceOnPage leftPlace = settings::placeOnPage(view);
    showText(path, text);
    if (opening == Opening::Listed)
        commands::takeListedBook(readingState, path);
    else
        commands::takeBookFromOutside(readingState, path);
    joinLinesAsChosen();
    // The book left is remembered at its place, so that a book opened again, the one shown
    // included, comes back where it was, as any book does.
    if (leftShown)
        stores.rememberPlace(left, leftPlace);
    if (left == readingState.book && kept)
        settings::showReadingPlace(view, *kept);
    else if (const auto place = stores.placeOf(readingState.book))
        settings::showReadingPlace(view, place->place, place->top);
    lastMessage.clear();
    if (opening == Opening::FromOutside)
        emit folderTaken(readingState.folder);
    emit bookNamed(readingState.book);
}

void OpenBook::showReloaded(const book::BookText& text)
{
    showText(readingState.book, text);
    joinLinesAsChosen();
    showPlaceByLines(view, placeToKeep);
    lastMessage.clear();
}

// A book that cannot be opened leaves everything as it was: the failure convention's one beep.
// It is also named in the status line with the reason, since the beep alone cannot say why;
// below the last name of the list there is no book to name.
void OpenBook::reportFailed(const QString& path, book::FileError::Reason reason)
{
    readingMessage.clear();
    if (openingNamed)
        lastMessage = commands::cannotOpenMessage(path, reason);
    commands::reportFailedFileWork();
    emit fileWorkFailed();
    emit failed(path, reason);
    if (opening == Opening::Restore)
        finishRestore(false);
    emit statusChanged();
    emit settled();
}

// Reading a large book takes a while: the status line says how far it is.
void OpenBook::showReadingProgress(int percent)
{
    readingMessage = tr("Reading the book… %1 %").arg(percent);
    emit statusChanged();
}

// A book's first screen is shown before the rest of it is decoded; when its file changes on
// disk meanwhile, the rest cannot be, and the reader hears so as of any book that cannot be read.
void OpenBook::reportUnreadable()
{
    commands::reportFailedFileWork();
    emit fileWorkFailed();
    say(tr("The book changed on disk while it was read: open it again to read it whole"));
}

// An index that proved wrong is no fault of the book nor of the reader: the book is read again,
// by a scan, with no beep, the reader kept at the same line. A book opened meanwhile takes its
// place anyway.
void OpenBook::rescan()
{
    if (!isShown() || loader->isLoading())
        return;
    placeToKeep = placeByLines(view);
    opening = Opening::Reload;
    openingNamed = true;
    loader->rescan(readingState.book, chosenEncoding());
}

// The choice is the book's from now on, and the book is read again in it, the reader kept at
// the same line. With no book shown there is nothing to read in it.
void OpenBook::chooseEncoding(const QByteArray& encoding)
{
    if (!isShown())
        return;
    stores.changeChoice(
        readingState.book, [&](settingsfile::BookChoice& choice) { choice.encoding = encoding; });
    placeToKeep = placeByLines(view);
    startOpening(readingState.book, Opening::Reload, true);
}

QByteArray OpenBook::chosenEncoding()
{
    return isShown() ? stores.choiceOf(readingState.book).encoding : QByteArray();
}

void OpenBook::rememberPlace()
{
    if (isShown())
        stores.rememberPlace(readingState.book, settings::placeOnPage(view));
}

QStringList OpenBook::recentBooks()
{
    rememberPlace();
    constexpr qsizetype shown = 10;
    return stores.recentBooks(shown, [](const QString& book) { return QFileInfo(book).isFile(); });
}

void OpenBook::say(const QString& message)
{
    lastMessage = message;
    emit statusChanged();
}

void OpenBook::clearMessage()
{
    if (!lastMessage.isEmpty())
        say(QString());
}

BookStatus OpenBook::status() const
{
    BookStatus status;
    status.reading = readingMessage;
    if (isShown()) {
        const document::TextBuffer& text = view.textBuffer();
        const qsizetype top = view.topPosition();
        status.progress = book::ReadingProgress { top, text.size(), text.paragraphAt(top) + 1,
            text.paragraphCount() };
        status.chapter = chapterName();
        status.joinedLines = view.linesJoined();
        status.edited = view.isEdited();
        status.encoding = shownEncodingName;
    }
    status.readOnly = view.isReadOnly();
    status.searching = searchingMessage;
    status.message = lastMessage;
    status.empty = readingState.book.isEmpty() && !loader->isLoading();
    return status;
}

} // namespace reading
