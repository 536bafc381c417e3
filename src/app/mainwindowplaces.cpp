// SPDX-License-Identifier: GPL-3.0-or-later
// Opening books and keeping the reader's place: what follows a book that opened, the place of
// every book, reading a large book with the window still painting, and the status line.
#include "app/fileworkguard.h"
#include "app/mainwindow.h"
#include "book/caption.h"
#include "book/fileerror.h"
#include "book/readingprogress.h"
#include "bookview/bookview.h"
#include "commands/openbook.h"
#include "settings/historyfile.h"
#include "settings/storedpositions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace {
QString historyKey(const QString& book) { return QFileInfo(book).absoluteFilePath(); }
}

void MainWindow::openWith(
    const QString& path, const std::function<void(const book::ReadProgress&)>& open)
{
    if (loading)
        return;
    const QString left = state.book;
    const bool leftShown = isBookShown();
    const std::optional<settingsfile::ReadingPlace> kept = state.keptPlace;
    const settingsfile::ReadingPlace leftPlace = settings::readingPlace(*bookView);
    const bool opened = readBook(open, true, path);
    if (opened) {
        // A book comes back at the place it was left; one never seen opens at its top.
        if (left != state.book) {
            if (leftShown) {
                history().remember(
                    historyKey(left), leftPlace, QDateTime::currentMSecsSinceEpoch());
                settings::saveHistory(history());
            }
            if (const auto place = history().placeIn(historyKey(state.book)))
                settings::showReadingPlace(*bookView, *place);
        } else if (kept) {
            settings::showReadingPlace(*bookView, *kept);
        }
        lastMessage.clear();
        showCaption();
        markShownBook();
    }
    updateStatusLine();
    if (closeWhenLoaded)
        close();
}

// The file work of reading a book, under the one guard. A book that cannot be opened is also
// named in the status line with the reason, since the beep alone cannot say why; the book of the
// restore has no name to give, but for one too large. A window not painted
// yet paints the reading's progress only once the reading has taken a while: a book read by
// then is its first paint, rather than an empty page.
bool MainWindow::readBook(const std::function<void(const book::ReadProgress&)>& work,
    bool windowPainted, const QString& path)
{
    loading = true;
    if (windowPainted)
        sinceLastPaint.invalidate();
    else
        sinceLastPaint.start();
    const bool done = runFileWork([this, &work, &path] {
        try {
            work([this](qint64 read, qint64 size) { keepWindowPainting(read, size); });
        } catch (const book::BookTooLarge&) {
            lastMessage = path.isEmpty()
                ? tr("This book is too large: Tomelark reads books of up to 2 GB")
                : commands::cannotOpenMessage(path, book::FileError::Reason::TooLarge);
            throw;
        } catch (const book::FileError& error) {
            if (!path.isEmpty())
                lastMessage = commands::cannotOpenMessage(path, error.reason());
            throw;
        }
    });
    loading = false;
    readingMessage.clear();
    return done;
}

// Reading a large book takes a while: the window keeps painting and says how far it is, while
// the reader's keys and clicks wait for the book.
void MainWindow::keepWindowPainting(qint64 read, qint64 size)
{
    if (sinceLastPaint.isValid() && sinceLastPaint.elapsed() < 100)
        return;
    sinceLastPaint.start();
    readingMessage = tr("Reading the book… %1 %").arg(size > 0 ? read * 100 / size : 100);
    updateStatusLine();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A book's first screen is shown before the rest of it is decoded; when its file changes on
// disk meanwhile, the rest cannot be, and the reader hears so as of any book that cannot be read.
void MainWindow::reportUnreadableBook()
{
    runFileWork([this] { bookView->textBuffer().throwIfUnreadable(); });
    lastMessage = tr("The book changed on disk while it was read: open it again to read it whole");
    updateStatusLine();
}

bool MainWindow::isBookShown() const { return !state.book.isEmpty() && !state.keptPlace; }

// The place in the book being read goes into the history, for the day the book is opened again.
void MainWindow::rememberPlace()
{
    if (!isBookShown())
        return;
    history().remember(historyKey(state.book), settings::readingPlace(*bookView),
        QDateTime::currentMSecsSinceEpoch());
    settings::saveHistory(history());
}

settingsfile::ReadingHistory& MainWindow::history()
{
    if (!readingHistory)
        readingHistory = settings::loadHistory();
    return *readingHistory;
}

// The book shown is the list's current item, so that the keys move on from it.
void MainWindow::markShownBook()
{
    const QString prefix = state.folder + QLatin1Char('/');
    const QString name = state.book.startsWith(prefix) ? state.book.mid(prefix.size()) : QString();
    const QList<QListWidgetItem*> found = bookList->findItems(name, Qt::MatchExactly);
    if (!name.isEmpty() && !found.isEmpty())
        bookList->setCurrentItem(found.first());
    else
        bookList->setCurrentRow(-1);
}

// A message says what the last command did; once the reader moves on through the book by keys,
// the wheel, a click or the scroll bar (no event), it no longer speaks of where they are, and
// goes.
void MainWindow::clearMessageOnNavigation(QEvent* event)
{
    const bool moving = !event || event->type() == QEvent::KeyPress
        || event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress;
    if (lastMessage.isEmpty() || !moving)
        return;
    lastMessage.clear();
    updateStatusLine();
}

void MainWindow::updateStatusLine()
{
    QStringList parts;
    if (!readingMessage.isEmpty()) {
        parts.append(readingMessage);
    } else if (isBookShown()) {
        const bookview::TextBuffer& text = bookView->textBuffer();
        const qsizetype top = bookView->topPosition();
        parts.append(book::progressText(
            { top, text.size(), text.paragraphAt(top) + 1, text.paragraphCount() }));
    }
    if (bookView->isReadOnly())
        parts.append(tr("read only"));
    if (!lastMessage.isEmpty())
        parts.append(lastMessage);
    statusLine->setText(parts.join(QStringLiteral("   ")));
}
