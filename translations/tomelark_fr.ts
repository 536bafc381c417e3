<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>About</name>
    <message>
        <source>Tomelark MENU<byte value="xd"/>&quot;Folder&quot; lists all the .txt files in a selected folder.<byte value="xd"/>   Double click on a file name to open and view it.<byte value="xd"/>&quot;Book&quot; displays the .txt files, again.<byte value="xd"/>&quot;Font&quot; selects text display attributes.<byte value="xd"/>&quot;Find&quot; searches for text or chapter and verse reference.<byte value="xd"/>Tomelark %1, built with C++17 and Qt 6.<byte value="xd"/>Written by the Tomelark authors, December 2026.<byte value="xd"/>Free software under the GNU GPL 3 or later; the source is in the Tomelark git repository.</source>
        <translation>Tomelark MENU<byte value="xd"/>« Dossier » liste tous les fichiers .txt d’un dossier choisi.<byte value="xd"/>   Double-cliquez sur un nom de fichier pour l’ouvrir et le lire.<byte value="xd"/>« Livres » affiche de nouveau les fichiers .txt.<byte value="xd"/>« Police » choisit l’apparence du texte.<byte value="xd"/>« Rechercher » cherche un texte ou une référence chapitre et verset.<byte value="xd"/>Tomelark %1, construit avec C++17 et Qt 6.<byte value="xd"/>Écrit par les auteurs de Tomelark, décembre 2026.<byte value="xd"/>Logiciel libre sous licence GNU GPL 3 ou ultérieure ; le code source est dans le dépôt git de Tomelark.</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>BookListBox</name>
    <message>
        <source>Books</source>
        <translation>Livres</translation>
    </message>
</context>
<context>
    <name>BookStatus</name>
    <message>
        <source>joined lines</source>
        <translation>lignes jointes</translation>
    </message>
    <message>
        <source>edited (the file is not changed)</source>
        <translation>modifié (le fichier reste inchangé)</translation>
    </message>
    <message>
        <source>read only</source>
        <translation>lecture seule</translation>
    </message>
    <message>
        <source>Choose a folder of books with Folder, or drop a book here</source>
        <translation>Choisissez un dossier de livres avec Dossier, ou déposez un livre ici</translation>
    </message>
</context>
<context>
    <name>BookmarksPanel</name>
    <message>
        <source>Bookmarks</source>
        <translation>Signets</translation>
    </message>
    <message>
        <source>(an empty line)</source>
        <translation>(une ligne vide)</translation>
    </message>
</context>
<context>
    <name>ChapterLinesDialog</name>
    <message>
        <source>Not a valid pattern: %1</source>
        <translation>Motif non valide : %1</translation>
    </message>
    <message>
        <source>No line matches</source>
        <translation>Aucune ligne ne correspond</translation>
    </message>
    <message>
        <source>Lines that match: %1; the first: %2</source>
        <translation>Lignes qui correspondent : %1 ; la première : %2</translation>
    </message>
    <message>
        <source>Chapter Lines</source>
        <translation>Lignes de chapitre</translation>
    </message>
    <message>
        <source>A regular expression that matches each chapter&apos;s heading line (empty: chapters are found by the rules):</source>
        <translation>Une expression régulière qui correspond à la ligne de titre de chaque chapitre (vide : les chapitres sont trouvés par les règles) :</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Motif</translation>
    </message>
    <message>
        <source>Chapters are found by the rules</source>
        <translation>Les chapitres sont trouvés par les règles</translation>
    </message>
    <message>
        <source>Looking for lines…</source>
        <translation>Recherche des lignes…</translation>
    </message>
</context>
<context>
    <name>ContentsPanel</name>
    <message>
        <source>Contents</source>
        <translation>Table des matières</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Chapitres</translation>
    </message>
    <message>
        <source>Looking for chapters…</source>
        <translation>Recherche des chapitres…</translation>
    </message>
    <message>
        <source>No chapters found</source>
        <translation>Aucun chapitre trouvé</translation>
    </message>
</context>
<context>
    <name>EncodingMenu</name>
    <message>
        <source>&amp;Encoding</source>
        <translation>&amp;Encodage</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
</context>
<context>
    <name>Find</name>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Saisie</translation>
    </message>
    <message>
        <source>Passed the end of the book, went on from the top</source>
        <translation>Fin du livre atteinte, suite depuis le début</translation>
    </message>
    <message>
        <source>Passed the start of the book, went on from the end</source>
        <translation>Début du livre atteint, suite depuis la fin</translation>
    </message>
    <message>
        <source>“%1” not found</source>
        <translation>« %1 » introuvable</translation>
    </message>
</context>
<context>
    <name>Font</name>
    <message>
        <source>The night page has a text colour of its own; the colour is chosen by day</source>
        <translation>La page de nuit a sa propre couleur de texte ; la couleur se choisit de jour</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Book</source>
        <translation>Livre</translation>
    </message>
    <message>
        <source>Double-click on file name. Click outside of list to close it.</source>
        <translation>Double-cliquez sur un nom de fichier. Cliquez hors de la liste pour la fermer.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>&amp;Folder</source>
        <translation>&amp;Dossier</translation>
    </message>
    <message>
        <source>&amp;Books</source>
        <translation>&amp;Livres</translation>
    </message>
    <message>
        <source>F&amp;ont</source>
        <translation>P&amp;olice</translation>
    </message>
    <message>
        <source>Fi&amp;nd</source>
        <translation>Reche&amp;rcher</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Rechercher le suivant</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>Rechercher le précédent</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Signets</translation>
    </message>
    <message>
        <source>Add or Remove Bookmark</source>
        <translation>Ajouter ou retirer un signet</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Table des matières</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Recent books</source>
        <translation>Livres récents</translation>
    </message>
    <message>
        <source>Find All</source>
        <translation>Tout rechercher</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Chapitre suivant</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Chapitre précédent</translation>
    </message>
    <message>
        <source>Chapter Lines…</source>
        <translation>Lignes de chapitre…</translation>
    </message>
</context>
<context>
    <name>OpenBook</name>
    <message>
        <source>no such file</source>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>too large, Tomelark reads books of up to 2 GB</source>
        <translation>trop grand, Tomelark lit des livres jusqu’à 2 Go</translation>
    </message>
    <message>
        <source>it could not be read</source>
        <translation>il n’a pas pu être lu</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Impossible d’ouvrir %1 : %2</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Select Directory</source>
        <translation>Choisir un dossier</translation>
    </message>
</context>
<context>
    <name>ReadingActions</name>
    <message>
        <source>Larger text</source>
        <translation>Texte plus grand</translation>
    </message>
    <message>
        <source>Smaller text</source>
        <translation>Texte plus petit</translation>
    </message>
    <message>
        <source>Normal size</source>
        <translation>Taille normale</translation>
    </message>
    <message>
        <source>Night page</source>
        <translation>Page de nuit</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Leave full screen</source>
        <translation>Quitter le plein écran</translation>
    </message>
    <message>
        <source>Join Wrapped Lines</source>
        <translation>Joindre les lignes coupées</translation>
    </message>
    <message>
        <source>&amp;Read Only</source>
        <translation>&amp;Lecture seule</translation>
    </message>
</context>
<context>
    <name>ReadingProgress</name>
    <message>
        <source>%1 %   line %2 of %3</source>
        <translation>%1 %   ligne %2 sur %3</translation>
    </message>
</context>
<context>
    <name>RecentBooksMenu</name>
    <message>
        <source>Recent books</source>
        <translation>Livres récents</translation>
    </message>
    <message>
        <source>No books read yet</source>
        <translation>Aucun livre lu pour l’instant</translation>
    </message>
</context>
<context>
    <name>Results</name>
    <message>
        <source>%1 results shown; there are more</source>
        <translation>%1 résultats affichés ; il y en a d’autres</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>1 result</source>
        <translation>1 résultat</translation>
    </message>
    <message>
        <source>%1 results</source>
        <translation>%1 résultats</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>ResultsPanel</name>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>Find all</source>
        <translation>Tout rechercher</translation>
    </message>
    <message>
        <source>Searching… %1</source>
        <translation>Recherche… %1</translation>
    </message>
</context>
<context>
    <name>bookview::BookView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>A reader for plain-text books.</source>
        <translation>Un lecteur de livres en texte brut.</translation>
    </message>
    <message>
        <source>A book to open once the remembered one is back.</source>
        <translation>Un livre à ouvrir une fois le livre mémorisé rouvert.</translation>
    </message>
    <message>
        <source>Opens the book in this encoding, and remembers it for the book: %1, or another name that Qt knows (see the manual page).</source>
        <translation>Ouvre le livre dans cet encodage et le retient pour ce livre : %1, ou un autre nom connu de Qt (voir la page de manuel).</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
</context>
<context>
    <name>platform::FontDialog</name>
    <message>
        <source>&amp;Colour...</source>
        <translation>&amp;Couleur…</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Couleur du texte</translation>
    </message>
</context>
<context>
    <name>reading::OpenBook</name>
    <message>
        <source>Reading the book… %1 %</source>
        <translation>Lecture du livre… %1 %</translation>
    </message>
    <message>
        <source>The book changed on disk while it was read: open it again to read it whole</source>
        <translation>Le livre a changé sur le disque pendant sa lecture : ouvrez-le de nouveau pour le lire en entier</translation>
    </message>
    <message>
        <source>No wrapped lines to join</source>
        <translation>Aucune ligne coupée à joindre</translation>
    </message>
    <message>
        <source>Bookmark removed</source>
        <translation>Signet retiré</translation>
    </message>
    <message>
        <source>Bookmark added</source>
        <translation>Signet ajouté</translation>
    </message>
    <message>
        <source>Searching… %1 %</source>
        <translation>Recherche… %1 %</translation>
    </message>
    <message>
        <source>No chapters found</source>
        <translation>Aucun chapitre trouvé</translation>
    </message>
    <message>
        <source>This is the last chapter</source>
        <translation>C’est le dernier chapitre</translation>
    </message>
    <message>
        <source>This is the first chapter</source>
        <translation>C’est le premier chapitre</translation>
    </message>
</context>
</TS>
