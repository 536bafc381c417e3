<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <source>Tomelark MENU<byte value="xd"/>&quot;Folder&quot; lists all the .txt files in a selected folder.<byte value="xd"/>   Double click on a file name to open and view it.<byte value="xd"/>&quot;Book&quot; displays the .txt files, again.<byte value="xd"/>&quot;Font&quot; selects text display attributes.<byte value="xd"/>&quot;Find&quot; searches for text or chapter and verse reference.<byte value="xd"/>Tomelark %1, built with C++17 and Qt 6.<byte value="xd"/>Written by the Tomelark authors, December 2026.<byte value="xd"/>Free software under the GNU GPL 3 or later; the source is in the Tomelark git repository.</source>
        <translation>Tomelark MENÜ<byte value="xd"/>„Ordner“ listet alle .txt-Dateien eines gewählten Ordners auf.<byte value="xd"/>   Doppelklicken Sie auf einen Dateinamen, um ihn zu öffnen und zu lesen.<byte value="xd"/>„Bücher“ zeigt die .txt-Dateien erneut an.<byte value="xd"/>„Schrift“ wählt das Aussehen des Textes.<byte value="xd"/>„Suchen“ sucht einen Text oder eine Stelle nach Kapitel und Vers.<byte value="xd"/>Tomelark %1, erstellt mit C++17 und Qt 6.<byte value="xd"/>Geschrieben von den Tomelark-Autoren, Dezember 2026.<byte value="xd"/>Freie Software unter der GNU GPL 3 oder neuer; der Quelltext liegt im Git-Repository von Tomelark.</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>BookListBox</name>
    <message>
        <source>Books</source>
        <translation>Bücher</translation>
    </message>
</context>
<context>
    <name>BookStatus</name>
    <message>
        <source>joined lines</source>
        <translation>verbundene Zeilen</translation>
    </message>
    <message>
        <source>edited (the file is not changed)</source>
        <translation>bearbeitet (die Datei bleibt unverändert)</translation>
    </message>
    <message>
        <source>read only</source>
        <translation>schreibgeschützt</translation>
    </message>
    <message>
        <source>Choose a folder of books with Folder, or drop a book here</source>
        <translation>Wählen Sie mit Ordner einen Ordner mit Büchern, oder legen Sie ein Buch hier ab</translation>
    </message>
</context>
<context>
    <name>BookmarksPanel</name>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>(an empty line)</source>
        <translation>(eine leere Zeile)</translation>
    </message>
</context>
<context>
    <name>ChapterLinesDialog</name>
    <message>
        <source>Not a valid pattern: %1</source>
        <translation>Kein gültiges Muster: %1</translation>
    </message>
    <message>
        <source>No line matches</source>
        <translation>Keine Zeile passt</translation>
    </message>
    <message>
        <source>Lines that match: %1; the first: %2</source>
        <translation>Passende Zeilen: %1; die erste: %2</translation>
    </message>
    <message>
        <source>Chapter Lines</source>
        <translation>Kapitelzeilen</translation>
    </message>
    <message>
        <source>A regular expression that matches each chapter&apos;s heading line (empty: chapters are found by the rules):</source>
        <translation>Ein regulärer Ausdruck, der auf die Überschriftszeile jedes Kapitels passt (leer: Kapitel werden nach den Regeln gefunden):</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Chapters are found by the rules</source>
        <translation>Kapitel werden nach den Regeln gefunden</translation>
    </message>
    <message>
        <source>Looking for lines…</source>
        <translation>Zeilen werden gesucht…</translation>
    </message>
</context>
<context>
    <name>ContentsPanel</name>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Looking for chapters…</source>
        <translation>Kapitel werden gesucht …</translation>
    </message>
    <message>
        <source>No chapters found</source>
        <translation>Keine Kapitel gefunden</translation>
    </message>
</context>
<context>
    <name>EncodingMenu</name>
    <message>
        <source>&amp;Encoding</source>
        <translation>&amp;Kodierung</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
</context>
<context>
    <name>Find</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Passed the end of the book, went on from the top</source>
        <translation>Ende des Buches erreicht, weiter am Anfang</translation>
    </message>
    <message>
        <source>Passed the start of the book, went on from the end</source>
        <translation>Anfang des Buches erreicht, weiter am Ende</translation>
    </message>
    <message>
        <source>“%1” not found</source>
        <translation>„%1“ nicht gefunden</translation>
    </message>
</context>
<context>
    <name>Font</name>
    <message>
        <source>The night page has a text colour of its own; the colour is chosen by day</source>
        <translation>Die Nachtseite hat eine eigene Textfarbe; die Farbe wird bei Tag gewählt</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Book</source>
        <translation>Buch</translation>
    </message>
    <message>
        <source>Double-click on file name. Click outside of list to close it.</source>
        <translation>Doppelklicken Sie auf einen Dateinamen. Klicken Sie außerhalb der Liste, um sie zu schließen.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>&amp;Folder</source>
        <translation>&amp;Ordner</translation>
    </message>
    <message>
        <source>&amp;Books</source>
        <translation>&amp;Bücher</translation>
    </message>
    <message>
        <source>F&amp;ont</source>
        <translation>Sc&amp;hrift</translation>
    </message>
    <message>
        <source>Fi&amp;nd</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Übe&amp;r</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>Rückwärts suchen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Add or Remove Bookmark</source>
        <translation>Lesezeichen setzen oder entfernen</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Recent books</source>
        <translation>Zuletzt gelesene Bücher</translation>
    </message>
    <message>
        <source>Find All</source>
        <translation>Alle suchen</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Nächstes Kapitel</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Vorheriges Kapitel</translation>
    </message>
    <message>
        <source>Chapter Lines…</source>
        <translation>Kapitelzeilen…</translation>
    </message>
</context>
<context>
    <name>OpenBook</name>
    <message>
        <source>no such file</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>too large, Tomelark reads books of up to 2 GB</source>
        <translation>zu groß, Tomelark liest Bücher bis 2 GB</translation>
    </message>
    <message>
        <source>it could not be read</source>
        <translation>es konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Select Directory</source>
        <translation>Ordner wählen</translation>
    </message>
</context>
<context>
    <name>ReadingActions</name>
    <message>
        <source>Larger text</source>
        <translation>Größerer Text</translation>
    </message>
    <message>
        <source>Smaller text</source>
        <translation>Kleinerer Text</translation>
    </message>
    <message>
        <source>Normal size</source>
        <translation>Normale Größe</translation>
    </message>
    <message>
        <source>Night page</source>
        <translation>Nachtseite</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Leave full screen</source>
        <translation>Vollbild verlassen</translation>
    </message>
    <message>
        <source>Join Wrapped Lines</source>
        <translation>Umbrochene Zeilen verbinden</translation>
    </message>
    <message>
        <source>&amp;Read Only</source>
        <translation>&amp;Schreibgeschützt</translation>
    </message>
</context>
<context>
    <name>ReadingProgress</name>
    <message>
        <source>%1 %   line %2 of %3</source>
        <translation>%1 %   Zeile %2 von %3</translation>
    </message>
</context>
<context>
    <name>RecentBooksMenu</name>
    <message>
        <source>Recent books</source>
        <translation>Zuletzt gelesene Bücher</translation>
    </message>
    <message>
        <source>No books read yet</source>
        <translation>Noch keine Bücher gelesen</translation>
    </message>
</context>
<context>
    <name>Results</name>
    <message>
        <source>%1 results shown; there are more</source>
        <translation>%1 Treffer angezeigt; es gibt weitere</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>1 result</source>
        <translation>1 Treffer</translation>
    </message>
    <message>
        <source>%1 results</source>
        <translation>%1 Treffer</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ResultsPanel</name>
    <message>
        <source>Results</source>
        <translation>Treffer</translation>
    </message>
    <message>
        <source>Find all</source>
        <translation>Alle suchen</translation>
    </message>
    <message>
        <source>Searching… %1</source>
        <translation>Suche … %1</translation>
    </message>
</context>
<context>
    <name>bookview::BookView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>A reader for plain-text books.</source>
        <translation>Ein Leseprogramm für Bücher als reiner Text.</translation>
    </message>
    <message>
        <source>A book to open once the remembered one is back.</source>
        <translation>Ein Buch, das geöffnet wird, sobald das gemerkte wieder da ist.</translation>
    </message>
    <message>
        <source>Opens the book in this encoding, and remembers it for the book: %1, or another name that Qt knows (see the manual page).</source>
        <translation>Öffnet das Buch in dieser Kodierung und merkt sie sich für das Buch: %1 oder ein anderer Name, den Qt kennt (siehe Handbuchseite).</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>platform::FontDialog</name>
    <message>
        <source>&amp;Colour...</source>
        <translation>&amp;Farbe …</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Textfarbe</translation>
    </message>
</context>
<context>
    <name>reading::OpenBook</name>
    <message>
        <source>Reading the book… %1 %</source>
        <translation>Das Buch wird gelesen … %1 %</translation>
    </message>
    <message>
        <source>The book changed on disk while it was read: open it again to read it whole</source>
        <translation>Das Buch wurde auf der Festplatte geändert, während es gelesen wurde: Öffnen Sie es erneut, um es ganz zu lesen</translation>
    </message>
    <message>
        <source>No wrapped lines to join</source>
        <translation>Keine umbrochenen Zeilen zu verbinden</translation>
    </message>
    <message>
        <source>Bookmark removed</source>
        <translation>Lesezeichen entfernt</translation>
    </message>
    <message>
        <source>Bookmark added</source>
        <translation>Lesezeichen gesetzt</translation>
    </message>
    <message>
        <source>Searching… %1 %</source>
        <translation>Suche … %1 %</translation>
    </message>
    <message>
        <source>No chapters found</source>
        <translation>Keine Kapitel gefunden</translation>
    </message>
    <message>
        <source>This is the last chapter</source>
        <translation>Dies ist das letzte Kapitel</translation>
    </message>
    <message>
        <source>This is the first chapter</source>
        <translation>Dies ist das erste Kapitel</translation>
    </message>
</context>
</TS>
