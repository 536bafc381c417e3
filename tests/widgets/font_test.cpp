// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "platform/fontdialog.h"
#include "settings/storedpositions.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the font chooser through its real widgets and checks what reaches the book view, the next
// opening of the chooser and later windows. Most window tests prepare an answer first and then
// trigger the font action, since the dialog runs inside that trigger; the prepared callback notes
// what the chooser shows, applies a Choice and leaves. Other tests show the dialog directly and
// click or type in Qt's lists. Preferences are removed before each test row, because a confirmed
// font outlives its window.
struct Choice {
    QFont font;
    // The effects are kept apart from the font because they are set by ticking boxes after the
    // font has been picked.
    bool underline = false;
    bool strikeOut = false;
    QColor color;
};

// What the chooser offered on opening, noted before the answer changes anything in it.
struct ChooserSeen {
    // Stays false if no font chooser came up, so a test can tell that from a chooser with default
    // values.
    bool opened = false;
    QFont font;
    QColor color;
};

// Finds an effect's check box by its label without the mnemonic mark, so "&Underline" matches
// "Underline". The label is compared in English, and null comes back when no box matches.
QAbstractButton* effect(QFontDialog* fonts, const QString& name)
{
    for (QCheckBox* box : fonts->findChildren<QCheckBox*>()) {
        if (box->text().remove(QLatin1Char('&')) == name)
            return box;
    }
    return nullptr;
}

// Acts on the open font chooser as a person would: picks the font in Qt's lists, ticks the
// effects, picks the colour in the colour chooser, then leaves as asked.
void answerChooser(const std::optional<Choice>& choice, Leave how, ChooserSeen* seen)
{
    // The callback runs after this function has returned, so it holds the choice by value. The
    // object behind seen has to live until the dialog has closed.
    whenModalShows([choice, how, seen](QWidget* modal) {
        auto* chooser = qobject_cast<platform::FontDialog*>(modal);
        auto* fonts = modal->findChild<QFontDialog*>();
        // Qt's font dialog, embedded here, has a button box of its own; looking at direct children
        // only picks the outer dialog's.
        auto* buttons = modal->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        // A modal of another kind is closed at once, since the action that opened it would
        // otherwise wait for it without end.
        if (!chooser || !fonts || !buttons) {
            modal->close();
            return;
        }
        if (seen)
            *seen = { fonts->isVisible(), chooser->selectedFont(), chooser->selectedColor() };
        if (choice) {
            // The font goes in before the effects, because setting it also sets the two boxes from
            // the font's own flags.
            fonts->setCurrentFont(choice->font);
            QAbstractButton* underline = effect(fonts, QStringLiteral("Underline"));
            QAbstractButton* strikeOut = effect(fonts, QStringLiteral("Strikeout"));
            // Space toggles a box, so it is pressed only where the state differs: a box already
            // ticked and wanted ticked is left alone.
            if (underline && underline->isChecked() != choice->underline)
                QTest::keyClick(underline, Qt::Key_Space);
            if (strikeOut && strikeOut->isChecked() != choice->strikeOut)
                QTest::keyClick(strikeOut, Qt::Key_Space);
            const QColor color = choice->color;
            // The colour chooser is modal and opens inside the click below, so its answer has to
            // be waiting before the click.
            whenModalShows([color](QWidget* colors) {
                if (auto* dialog = qobject_cast<QColorDialog*>(colors)) {
                    dialog->setCurrentColor(color);
                    dialog->accept();
                } else {
                    colors->close();
                }
            });
            QTest::mouseClick(
                modal->findChild<QPushButton*>(QStringLiteral("ColorButton")), Qt::LeftButton);
        }
        // Leaving by a key needs the widget that a person's key press would reach; the chooser
        // itself stands in when nothing in it holds the focus.
        leaveDialog(modal, buttons, fonts->focusWidget() ? fonts->focusWidget() : fonts, how);
    });
}

// A face other than the desktop's default that has a bold italic style, at 23 points.
Choice boldItalicChoice(const QColor& color)
{
    // The default face is passed over so that a choice which never reached the view cannot look as
    // if it had.
    const QString defaultFamily = QApplication::font().family();
    for (const QString& family : QFontDatabase::families()) {
        if (family == defaultFamily || QFontDatabase::isPrivateFamily(family))
            continue;
        for (const QString& style : QFontDatabase::styles(family)) {
            // The first match wins, so the face depends on the fonts installed. Tests therefore
            // compare with the returned choice and not with a fixed name.
            if (QFontDatabase::bold(family, style) && QFontDatabase::italic(family, style))
                return { QFontDatabase::font(family, style, 23), true, true, color };
        }
    }
    return {};
}

QModelIndex itemOf(QListView* list, const QString& text)
{
    QAbstractItemModel* model = list->model();
    // Asks for one exact match from the first row on. With no match the list is empty and value(0)
    // gives an invalid index, which listHolding relies on.
    return model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly).value(0);
}

// One of the chooser's lists (faces, styles, sizes), found by an item that only it holds.
QListView* listHolding(QFontDialog* fonts, const QString& text)
{
    // The lists are told apart by content: "24" leads to the sizes and "Bold" to the styles. Null
    // means that no list holds the text.
    for (QListView* list : fonts->findChildren<QListView*>()) {
        if (itemOf(list, text).isValid())
            return list;
    }
    return nullptr;
}

void clickItem(QListView* list, const QString& text)
{
    const QModelIndex item = itemOf(list, text);
    // Scrolling comes before the rectangle is asked for, because an item out of sight has its
    // rectangle outside the viewport and the click would miss it.
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
}

QLineEdit* sizeFieldOf(QFontDialog* fonts, const QString& size)
{
    for (QLineEdit* field : fonts->findChildren<QLineEdit*>()) {
        // Qt's chooser has several line edits; the size field is recognised as one that can be
        // typed in and shows the current size.
        if (!field->isReadOnly() && field->text() == size)
            return field;
    }
    return nullptr;
}

void requireFamilies(const QStringList& families)
{
    // Tests that name fixed faces call this first, so that a machine without one reports its name
    // instead of an odd style mismatch.
    for (const QString& family : families)
        QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family + " is missing"));
}

} // namespace

// The book view is judged by its font and palette, so most tests need no book open. Those that
// name faces outright need the Liberation and DejaVu fonts installed.
class FontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { removeSettingsFile(); }
    // Runs before each data row too. Without it, a font confirmed in one test would be what the
    // next test's window starts with.
    void init() { QFile::remove(settings::preferencesFilePath()); }
    void opensOnTheTextsFontAndOkAloneChangesNothing_data();
    void opensOnTheTextsFontAndOkAloneChangesNothing();
    void okGivesTheViewTheChosenFontAndColour();
    void leavingWithoutOkChangesNothing_data();
    void leavingWithoutOkChangesNothing();
    void secondUseOpensOnTheFontConfirmedFirst();
    void returnConfirmsAndOkIsTheDefault();
    void returnAcceptsTheChoiceWhereverItWasMade_data();
    void returnAcceptsTheChoiceWhereverItWasMade();
    void anotherFaceKeepsTheNearestStyle_data();
    void anotherFaceKeepsTheNearestStyle();
    void aNewWindowShowsTheChosenFaceStyleAndColourAtItsOwnSize();
};

// The chooser opens on what the text shows, at any size, so that OK alone changes nothing.
void FontTest::opensOnTheTextsFontAndOkAloneChangesNothing_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("the design's size") << 18;
    QTest::newRow("another size") << 30;
}

void FontTest::opensOnTheTextsFontAndOkAloneChangesNothing()
{
    QFETCH(int, size);
    MainWindow form;
    // The size is changed in the view alone, so the chooser has to take its starting font from the
    // text and not from a stored preference.
    bookViewOf(form).setFontSize(size);
    const QFont font = bookViewOf(form).font();
    const QPalette colours = bookViewOf(form).palette();
    ChooserSeen seen;
    answerChooser(std::nullopt, Leave::Ok, &seen);
    actionOf(form, "fontAction").trigger();

    QVERIFY(seen.opened);
    // The view's font may ask for a family that the system replaces; the chooser lists real faces,
    // so the resolved family is the one to compare.
    QCOMPARE(seen.font.family(), QFontInfo(font).family());
    QCOMPARE(seen.font.pointSize(), size);
    QCOMPARE(seen.font.bold(), false);
    QCOMPARE(seen.font.italic(), false);
    QCOMPARE(seen.color, QColor(Qt::black));
    // The whole font and palette are compared, so a change in a property not listed above would
    // also be caught.
    QCOMPARE(bookViewOf(form).font(), font);
    QCOMPARE(bookViewOf(form).palette(), colours);
}

void FontTest::okGivesTheViewTheChosenFontAndColour()
{
    MainWindow form;
    // Kept to show that the choice stays with the text and does not spread to the book list.
    const QFont listFont = bookListOf(form).font();
    const Choice choice = boldItalicChoice(QColor(0x80, 0x20, 0x10));
    QVERIFY(!choice.font.family().isEmpty());

    answerChooser(choice, Leave::Ok, nullptr);
    actionOf(form, "fontAction").trigger();

    const QFont shown = bookViewOf(form).font();
    QCOMPARE(shown.family(), choice.font.family());
    QCOMPARE(shown.pointSize(), 23);
    QVERIFY(shown.bold());
    QVERIFY(shown.italic());
    QVERIFY(shown.underline());
    QVERIFY(shown.strikeOut());
    // Both colour groups are checked, since the text has to keep its colour when the window loses
    // the focus.
    QCOMPARE(bookViewOf(form).palette().color(QPalette::Active, QPalette::Text), choice.color);
    QCOMPARE(bookViewOf(form).palette().color(QPalette::Inactive, QPalette::Text), choice.color);
    QCOMPARE(bookListOf(form).font(), listFont);
}

void FontTest::leavingWithoutOkChangesNothing_data() { addLeavingWithoutOkRows(); }

void FontTest::leavingWithoutOkChangesNothing()
{
    // The column is filled by the shared helper that supplies the ways of leaving; its name has to
    // match there.
    QFETCH(Leave, how);
    MainWindow form;
    const QFont font = bookViewOf(form).font();
    const QPalette colours = bookViewOf(form).palette();

    // A full choice is made before leaving, so that there is something to discard.
    answerChooser(boldItalicChoice(Qt::red), how, nullptr);
    actionOf(form, "fontAction").trigger();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(bookViewOf(form).font(), font);
    QCOMPARE(bookViewOf(form).palette(), colours);

    // The chooser is opened again to show that it did not keep the discarded choice for its next
    // use either.
    ChooserSeen next;
    answerChooser(std::nullopt, Leave::Cancel, &next);
    actionOf(form, "fontAction").trigger();
    QCOMPARE(next.font.family(), QFontInfo(font).family());
    QCOMPARE(next.font.pointSize(), font.pointSize());
    QCOMPARE(next.color, QColor(Qt::black));

    // A window made afterwards reads whatever was stored, so this shows that the discarded choice
    // was not saved.
    MainWindow later;
    QCOMPARE(bookViewOf(later).font(), font);
    QCOMPARE(bookViewOf(later).palette(), colours);
}

void FontTest::secondUseOpensOnTheFontConfirmedFirst()
{
    MainWindow form;
    const Choice choice = boldItalicChoice(QColor(0x10, 0x40, 0x90));
    answerChooser(choice, Leave::Ok, nullptr);
    actionOf(form, "fontAction").trigger();
    // Taken from the view after OK, so it includes the underline and strike-out that the choice
    // holds outside its font.
    const QFont confirmed = bookViewOf(form).font();

    ChooserSeen second;
    answerChooser(std::nullopt, Leave::Ok, &second);
    actionOf(form, "fontAction").trigger();

    // Comparing the whole font covers the effects as well: had the second opening lost them, OK
    // alone would have removed them from the text.
    QCOMPARE(second.font, confirmed);
    QCOMPARE(second.color, choice.color);
    QCOMPARE(bookViewOf(form).font(), confirmed);
    QCOMPARE(bookViewOf(form).palette().color(QPalette::Text), choice.color);
}

void FontTest::returnConfirmsAndOkIsTheDefault()
{
    MainWindow form;
    const Choice choice = boldItalicChoice(Qt::darkGreen);
    bool okIsDefault = false;
    // Capturing by reference works here because the dialog opens and closes inside the trigger
    // below, while both variables are alive.
    whenModalShows([&choice, &okIsDefault](QWidget* modal) {
        auto* fonts = modal->findChild<QFontDialog*>();
        auto* buttons = modal->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (!fonts || !buttons) {
            modal->close();
            return;
        }
        // Has to be read while the dialog is up, before Return closes it.
        okIsDefault = buttons->button(QDialogButtonBox::Ok)->isDefault();
        fonts->setCurrentFont(choice.font);
        // Return is sent to the widget with the focus, as the keyboard would send it, so the path
        // from inside Qt's chooser to the OK button is tested.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : modal, Qt::Key_Return);
    });
    actionOf(form, "fontAction").trigger();

    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(okIsDefault);
    QCOMPARE(bookViewOf(form).font().family(), choice.font.family());
    QVERIFY(bookViewOf(form).font().bold());
}

// A click in a list or a size typed, then Return: the dialog closes with that choice, whatever
// part of Qt's chooser holds the focus, and the chooser never hides itself inside it.
void FontTest::returnAcceptsTheChoiceWhereverItWasMade_data()
{
    // The dialog starts at Liberation Sans Regular, 18 points; each row changes one part of that,
    // and the expected font differs from the start in just that part.
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QFont>("expected");
    QTest::newRow("face list") << "Liberation Serif" << false
                               << QFontDatabase::font("Liberation Serif", "Regular", 18);
    QTest::newRow("style list") << "Bold" << false
                                << QFontDatabase::font("Liberation Sans", "Bold", 18);
    QTest::newRow("size list") << "24" << false
                               << QFontDatabase::font("Liberation Sans", "Regular", 24);
    QTest::newRow("size field") << "27" << true
                                << QFontDatabase::font("Liberation Sans", "Regular", 27);
}

void FontTest::returnAcceptsTheChoiceWhereverItWasMade()
{
    QFETCH(QString, clicked);
    QFETCH(bool, typed);
    QFETCH(QFont, expected);
    requireFamilies({ "Liberation Sans", "Liberation Serif" });
    // Shown directly and not run as a modal, so the test can act on it step by step without a
    // prepared callback.
    platform::FontDialog dialog(
        nullptr, QFontDatabase::font("Liberation Sans", "Regular", 18), Qt::black);
    auto* fonts = dialog.findChild<QFontDialog*>();
    dialog.show();
    // The window has to be active, or there would be no focus widget to send Return to.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    if (typed) {
        QLineEdit* field = sizeFieldOf(fonts, "18");
        QVERIFY(field);
        QTest::mouseClick(field, Qt::LeftButton);
        // Selecting the old text makes the typed 27 replace the 18 instead of joining it.
        field->selectAll();
        QTest::keyClicks(field, clicked);
    } else {
        QListView* list = listHolding(fonts, clicked);
        QVERIFY(list);
        clickItem(list, clicked);
    }
    QWidget* focused = QApplication::focusWidget();
    // Return has to start from within Qt's chooser, the case under test; a focus elsewhere in the
    // dialog would prove nothing.
    QVERIFY(focused && fonts->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_Return);

    // isHidden tells whether the chooser itself was hidden. isVisible would not do, being false
    // for any child once the dialog around it has closed.
    QVERIFY(!fonts->isHidden());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFont().family(), expected.family());
    // Styles are compared by name, so "Bold" picked in the list has to come back as Bold and not
    // merely as a heavier weight.
    QCOMPARE(
        QFontDatabase::styleString(dialog.selectedFont()), QFontDatabase::styleString(expected));
    QCOMPARE(dialog.selectedFont().pointSize(), expected.pointSize());
}

// Another face, picked in the list, keeps the text's style as nearly as that face has it: upright
// or slanted, its weight, its width, whatever the face calls it. Typed, the face's name passes
// other faces on the way, which must not wear the style away.
void FontTest::anotherFaceKeepsTheNearestStyle_data()
{
    QTest::addColumn<QFont>("from");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("typed");
    // All starting fonts have the same size, so a row differs only in face and style.
    const auto font = [](const char* family, const char* style) {
        return QFontDatabase::font(family, style, 18);
    };
    QTest::newRow("Regular to Book") << font("Liberation Sans", "Regular") << "DejaVu Serif"
                                     << "Book" << false;
    QTest::newRow("Book to Regular") << font("DejaVu Serif", "Book") << "Liberation Serif"
                                     << "Regular" << false;
    QTest::newRow("Italic to Oblique") << font("Liberation Serif", "Italic") << "DejaVu Sans"
                                       << "Oblique" << false;
    QTest::newRow("Bold Italic to Bold Oblique")
        << font("Liberation Sans", "Bold Italic") << "DejaVu Sans"
        << "Bold Oblique" << false;
    // Where the new face has no condensed style, the width is given up and the weight kept.
    QTest::newRow("Condensed Bold to Bold")
        << font("DejaVu Serif", "Condensed Bold") << "Liberation Serif"
        << "Bold" << false;
    QTest::newRow("Condensed to Condensed") << font("DejaVu Serif", "Condensed") << "DejaVu Sans"
                                            << "Condensed" << false;
    QTest::newRow("Italic to Oblique, typed") << font("Liberation Serif", "Italic") << "DejaVu Sans"
                                              << "Oblique" << true;
    // Here the narrow width lies in the starting face's name and not in its style, yet it has to
    // come out as a condensed style of the new face.
    QTest::newRow("Condensed Bold to Condensed Bold, typed")
        << font("Liberation Sans Narrow", "Bold") << "DejaVu Serif"
        << "Condensed Bold" << true;
}

void FontTest::anotherFaceKeepsTheNearestStyle()
{
    QFETCH(QFont, from);
    QFETCH(QString, family);
    QFETCH(QString, style);
    QFETCH(bool, typed);
    requireFamilies({ from.family(), family });
    platform::FontDialog dialog(nullptr, from, Qt::black);
    auto* fonts = dialog.findChild<QFontDialog*>();
    dialog.show();
    // Being exposed is enough, as clicks and keys go straight to the list and the focus is not
    // asked for.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QListView* faces = listHolding(fonts, family);
    QVERIFY(faces);
    // Typed letters make the list search as they come, so "DejaVu Sans" may select other faces
    // before the name is complete. The style has to be measured against the starting font, not
    // against one of those.
    if (typed)
        QTest::keyClicks(faces, family);
    else
        clickItem(faces, family);

    QCOMPARE(dialog.selectedFont().family(), family);
    QCOMPARE(QFontDatabase::styleString(dialog.selectedFont()), style);
    // Looked up after the face has changed, because the style list is refilled for each face.
    QListView* styles = listHolding(fonts, style);
    QVERIFY(styles);
    // The highlighted style has to agree with the font returned, or the reader would see one style
    // and get another.
    QCOMPARE(styles->currentIndex().data().toString(), style);
}

void FontTest::aNewWindowShowsTheChosenFaceStyleAndColourAtItsOwnSize()
{
    const Choice choice = boldItalicChoice(QColor(0x20, 0x50, 0x30));
    {
        // This window is gone before the next one is made, so the choice can reach the next only
        // through what was stored.
        MainWindow form;
        answerChooser(choice, Leave::Ok, nullptr);
        actionOf(form, "fontAction").trigger();
        QCOMPARE(bookViewOf(form).font().pointSize(), 23);
    }
    MainWindow next;
    const QFont shown = bookViewOf(next).font();
    QCOMPARE(shown.family(), choice.font.family());
    QVERIFY(shown.bold());
    QVERIFY(shown.italic());
    // The size is not carried over: the first window showed 23 points, and the new one is back at
    // 18.
    QCOMPARE(shown.pointSize(), 18);
    QCOMPARE(bookViewOf(next).palette().color(QPalette::Text), choice.color);
    // Only the text colour was chosen, so the page behind it keeps its own.
    QCOMPARE(bookViewOf(next).palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xD5));
    // No settings file has been written by now, so the font came to the new window without one.
    QVERIFY(!QFile::exists(settings::settingsFilePath()));
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FontTest)
#include "font_test.moc"
