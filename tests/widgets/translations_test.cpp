// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/mainwindow.h"
#include "commands/about.h"

#include "testsupport.h"

#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// The program started under a French desktop (CTest gives this test LANG=fr_FR.UTF-8): its
// own texts and Qt's in French.
class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of the test functions.
    void initTestCase() { removeSettingsFile(); }
    void theMenuSpeaksFrench();
    void theAboutTextAndQtsButtonsToo();
};

void TranslationsTest::theMenuSpeaksFrench()
{
    // The window is never shown, so it is not activated; the menu has its texts as soon as the
    // window is built.
    MainWindow window;
    QStringList menu;
    for (const QAction* item : window.menuBar()->actions())
        menu << item->text();
    // Comparing whole lists checks order and count too, and the ampersands are part of text(), so
    // a moved mnemonic also fails.
    QCOMPARE(menu,
        QStringList({ "&Dossier", "&Livres", "P&olice", "Reche&rcher", "&Affichage",
            QString::fromUtf8("À &propos") }));
    QCOMPARE(actionOf(window, "readOnlyAction").text(), QStringLiteral("&Lecture seule"));
}

void TranslationsTest::theAboutTextAndQtsButtonsToo()
{
    // A bare carriage return separates the lines, so value(1) is the second of nine.
    const QStringList about = commands::aboutText().split(QLatin1Char('\r'));
    QCOMPARE(about.size(), 9);
    QCOMPARE(about.value(1),
        QString::fromUtf8("« Dossier » liste tous les fichiers .txt d’un dossier choisi."));
    // Cancel's label is Qt's own text, so this fails if only the program's translation is loaded.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
}

int main(int argc, char* argv[])
{
    Application application(argc, argv);
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "translations_test.moc"
