<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Corvane</name>
    <message>
        <source>This bookmark file was cut after %1 records</source>
        <extracomment>src/browser/bookmark_file.cpp</extracomment>
        <translation>Diese Lesezeichendatei wurde nach %1 Einträgen abgeschnitten</translation>
    </message>
    <message>
        <source>Could not open menu file: %1</source>
        <extracomment>src/browser/bookmark_list.cpp</extracomment>
        <translation>Die Menüdatei konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The file %1 was changed since the bookmarks were read from it or saved to it.
Do you wish to write over it?</source>
        <extracomment>src/browser/bookmark_list.cpp</extracomment>
        <translation>Die Datei %1 wurde geändert, seit die Lesezeichen aus ihr gelesen oder in ihr gespeichert wurden.
Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Gopher Book Marks (*.gbm)</source>
        <extracomment>src/browser/bookmark_list.cpp</extracomment>
        <translation>Gopher-Lesezeichen (*.gbm)</translation>
    </message>
    <message>
        <source>Menu not Saved</source>
        <extracomment>src/browser/bookmark_list.cpp</extracomment>
        <translation>Menü nicht gespeichert</translation>
    </message>
    <message>
        <source>Do you wish to save the menu %1</source>
        <extracomment>src/browser/bookmark_list.cpp</extracomment>
        <translation>Möchten Sie das Menü %1 speichern?</translation>
    </message>
    <message>
        <source>Could not open that file</source>
        <extracomment>src/browser/bookmark_list.cpp</extracomment>
        <translation>Diese Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>File Changed</source>
        <extracomment>src/browser/bookmark_list.h</extracomment>
        <translation>Datei geändert</translation>
    </message>
    <message>
        <source>The address %1 cannot be opened:
%2</source>
        <extracomment>src/browser/browser_state.cpp</extracomment>
        <translation>Die Adresse %1 kann nicht geöffnet werden:
%2</translation>
    </message>
    <message>
        <source>text document</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Textdokument</translation>
    </message>
    <message>
        <source>directory</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>phone book</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Telefonbuch</translation>
    </message>
    <message>
        <source>binary file</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Binärdatei</translation>
    </message>
    <message>
        <source>document</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>search</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Suche</translation>
    </message>
    <message>
        <source>telnet session</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Telnet-Sitzung</translation>
    </message>
    <message>
        <source>tn3270 session</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>tn3270-Sitzung</translation>
    </message>
    <message>
        <source>image</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Bild</translation>
    </message>
    <message>
        <source>movie</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Film</translation>
    </message>
    <message>
        <source>sound</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Klang</translation>
    </message>
    <message>
        <source>web page</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>item of unknown kind</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Eintrag unbekannter Art</translation>
    </message>
    <message>
        <source>information</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Information</translation>
    </message>
    <message>
        <source>error</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>web link</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Weblink</translation>
    </message>
    <message>
        <source>form</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Gopher+ views available</source>
        <extracomment>src/browser/line_description.cpp</extracomment>
        <translation>Gopher+-Ansichten verfügbar</translation>
    </message>
    <message>
        <source>This link uses the scheme %1, which Corvane does not open</source>
        <extracomment>src/browser/web_opener.cpp</extracomment>
        <translation>Dieser Link verwendet das Schema %1, das Corvane nicht öffnet</translation>
    </message>
    <message>
        <source>Could not exec %1
 return code was %2</source>
        <extracomment>src/browser/web_opener.cpp</extracomment>
        <translation>%1 konnte nicht gestartet werden
 Rückgabewert war %2</translation>
    </message>
    <message>
        <source>This ASK form is too large to be shown</source>
        <extracomment>src/gplus/ask_dialog_layout.cpp</extracomment>
        <translation>Dieses ASK-Formular ist zu groß, um angezeigt zu werden</translation>
    </message>
    <message>
        <source>Gopher Server Asks</source>
        <extracomment>src/gplus/ask_dialog_layout.h</extracomment>
        <translation>Der Gopher-Server fragt</translation>
    </message>
    <message>
        <source>This item requires ASK Block processing
Which is currently disabled</source>
        <extracomment>src/gplus/ask_form.cpp</extracomment>
        <translation>Dieser Eintrag erfordert die Verarbeitung von ASK-Blöcken,
die zurzeit ausgeschaltet ist</translation>
    </message>
    <message>
        <source>Size Error on file:%1</source>
        <extracomment>src/gplus/ask_form.cpp</extracomment>
        <translation>Größenfehler bei Datei:%1</translation>
    </message>
    <message>
        <source>Cannot read the file:%1</source>
        <extracomment>src/gplus/ask_form.cpp</extracomment>
        <translation>Die Datei kann nicht gelesen werden:%1</translation>
    </message>
    <message>
        <source>Send the local file
%1
to the server %2?</source>
        <extracomment>src/gplus/ask_form.cpp</extracomment>
        <translation>Die lokale Datei
%1
an den Server %2 senden?</translation>
    </message>
    <message>
        <source>Could not locate file:%1</source>
        <extracomment>src/gplus/ask_form.cpp</extracomment>
        <translation>Die Datei wurde nicht gefunden:%1</translation>
    </message>
    <message>
        <source>Cannot open the file:%1</source>
        <extracomment>src/gplus/ask_form.cpp</extracomment>
        <translation>Die Datei kann nicht geöffnet werden:%1</translation>
    </message>
    <message>
        <source>Bad gopher plus state machine</source>
        <extracomment>src/gplus/attribute_blocks.cpp</extracomment>
        <translation>Fehlerhafter Zustand der Gopher+-Verarbeitung</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>src/gplus/attribute_menus.cpp</extracomment>
        <translation>Info</translation>
    </message>
    <message>
        <source>Admin</source>
        <extracomment>src/gplus/attribute_menus.cpp</extracomment>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Abstract</source>
        <extracomment>src/gplus/attribute_menus.cpp</extracomment>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Copy URL</source>
        <extracomment>src/gplus/attribute_menus.cpp</extracomment>
        <translation>URL kopieren</translation>
    </message>
    <message>
        <source>Fetch Attributes</source>
        <extracomment>src/gplus/attribute_menus.cpp</extracomment>
        <translation>Attribute holen</translation>
    </message>
    <message>
        <source>Unparsable weight: %1
On Language:%2</source>
        <extracomment>src/gplus/view_weights.cpp</extracomment>
        <translation>Unlesbare Gewichtung: %1
Bei Sprache:%2</translation>
    </message>
    <message>
        <source>Unparsable weight: %1
On View Type:%2</source>
        <extracomment>src/gplus/view_weights.cpp</extracomment>
        <translation>Unlesbare Gewichtung: %1
Bei Ansichtstyp:%2</translation>
    </message>
    <message>
        <source>Bad attribute record</source>
        <extracomment>src/items/attribute_record.cpp</extracomment>
        <translation>Fehlerhafter Attributdatensatz</translation>
    </message>
    <message>
        <source>The path of the chosen file is too long</source>
        <extracomment>src/items/choose_save_file.cpp</extracomment>
        <translation>Der Pfad der gewählten Datei ist zu lang</translation>
    </message>
    <message>
        <source>Type:	%1
Host:	%2
Port:	%3
Selector:	%4</source>
        <extracomment>src/items/gopher_item.cpp</extracomment>
        <translation>Typ:	%1
Host:	%2
Port:	%3
Selektor:	%4</translation>
    </message>
    <message>
        <source>Info on %1</source>
        <extracomment>src/items/gopher_item.cpp</extracomment>
        <translation>Info zu %1</translation>
    </message>
    <message>
        <source>Cannot establish a network connection</source>
        <extracomment>src/net/connection_table.cpp</extracomment>
        <translation>Es kann keine Netzwerkverbindung aufgebaut werden</translation>
    </message>
    <message>
        <source>
(Max number of connections in use)</source>
        <extracomment>src/net/connection_table.cpp</extracomment>
        <translation>
(Höchstzahl an Verbindungen in Gebrauch)</translation>
    </message>
    <message>
        <source>
(could not set socket to nonblocking mode)</source>
        <extracomment>src/net/connection_table.cpp</extracomment>
        <translation>
(Socket konnte nicht auf nicht blockierend gestellt werden)</translation>
    </message>
    <message>
        <source>
(could not connect to remote computer &apos;%1&apos; at port %2)</source>
        <extracomment>src/net/connection_table.cpp</extracomment>
        <translation>
(keine Verbindung zum entfernten Rechner &apos;%1&apos; an Port %2)</translation>
    </message>
    <message>
        <source>
(could not connect to remote computer &apos;%1&apos;)</source>
        <extracomment>src/net/connection_table.cpp</extracomment>
        <translation>
(keine Verbindung zum entfernten Rechner &apos;%1&apos;)</translation>
    </message>
    <message>
        <source>
(because socket failed)</source>
        <extracomment>src/net/connection_table.cpp</extracomment>
        <translation>
(weil socket fehlschlug)</translation>
    </message>
    <message>
        <source>
(could not identify the remote host computer &apos;%1&apos;)</source>
        <extracomment>src/net/connection_table.cpp</extracomment>
        <translation>
(der entfernte Rechner &apos;%1&apos; konnte nicht ermittelt werden)</translation>
    </message>
    <message>
        <source>(Error 1)  Item is not available.
</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>(Fehler 1)  Eintrag ist nicht verfügbar.
</translation>
    </message>
    <message>
        <source>(Error 2)  Try again alter.
</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>(Fehler 2)  Später erneut versuchen.
</translation>
    </message>
    <message>
        <source>(Error 3)  Item has moved to:- 
</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>(Fehler 3)  Eintrag ist umgezogen nach:- 
</translation>
    </message>
    <message>
        <source>(Unknown Error %1)
</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>(Unbekannter Fehler %1)
</translation>
    </message>
    <message>
        <source>The document is larger than the limit of %1</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>Das Dokument ist größer als die Grenze von %1</translation>
    </message>
    <message>
        <source>There is not enough free space for the document: it is %1, and %2 are free where it goes:
%3</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>Für das Dokument ist nicht genug Platz frei: Es ist %1 groß, und %2 sind dort frei, wo es hinkommt:
%3</translation>
    </message>
    <message>
        <source>Could not write file: %1</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>Die Datei konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The transfer ended after %1 of %2 bytes</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>Die Übertragung endete nach %1 von %2 Bytes</translation>
    </message>
    <message>
        <source>The transfer broke off after %1 bytes</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>Die Übertragung brach nach %1 Bytes ab</translation>
    </message>
    <message>
        <source>Invalid Transfer type</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>Ungültige Übertragungsart</translation>
    </message>
    <message>
        <source>Cannot open tmp file, check tmp directory setting</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>Die temporäre Datei kann nicht geöffnet werden, bitte die Einstellung des temporären Verzeichnisses prüfen</translation>
    </message>
    <message>
        <source>The port given for %1 is not a port between 1 and 65535
Nothing was opened</source>
        <extracomment>src/net/item_request.cpp</extracomment>
        <translation>Der für %1 angegebene Port liegt nicht zwischen 1 und 65535
Es wurde nichts geöffnet</translation>
    </message>
    <message>
        <source>I&apos;m Sorry but</source>
        <extracomment>src/platform/desktop.h</extracomment>
        <translation>Leider</translation>
    </message>
    <message>
        <source>Internal Error</source>
        <extracomment>src/platform/desktop.h</extracomment>
        <translation>Interner Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <extracomment>src/platform/desktop.h</extracomment>
        <translation>Information</translation>
    </message>
    <message>
        <source>Could not read file: %1
Its settings are not used, and changes are not saved to it.</source>
        <extracomment>src/platform/ini_store.cpp</extracomment>
        <translation>Die Datei konnte nicht gelesen werden: %1
Ihre Einstellungen werden nicht verwendet, und Änderungen werden nicht in ihr gespeichert.</translation>
    </message>
    <message>
        <source>Directory Item invalid alternative view</source>
        <extracomment>src/retrieval/fetch_menu.cpp</extracomment>
        <translation>Ungültige alternative Ansicht eines Verzeichniseintrags</translation>
    </message>
    <message>
        <source>There seems to be no information in this directory</source>
        <extracomment>src/retrieval/fetch_menu.cpp</extracomment>
        <translation>Dieses Verzeichnis scheint keine Informationen zu enthalten</translation>
    </message>
    <message>
        <source>Badly formed Gopher Item in Directory</source>
        <extracomment>src/retrieval/menu_readers.cpp</extracomment>
        <translation>Fehlerhaft aufgebauter Gopher-Eintrag im Verzeichnis</translation>
    </message>
    <message>
        <source>Could not create new Menu</source>
        <extracomment>src/retrieval/new_menu.cpp</extracomment>
        <translation>Neues Menü konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Please give me a string</source>
        <extracomment>src/retrieval/search_index.cpp</extracomment>
        <translation>Bitte geben Sie einen Suchtext ein</translation>
    </message>
    <message>
        <source>Index item invalid alternative view</source>
        <extracomment>src/retrieval/search_index.cpp</extracomment>
        <translation>Ungültige alternative Ansicht eines Indexeintrags</translation>
    </message>
    <message>
        <source>Could not read file: %1</source>
        <extracomment>src/ui/dialogs/network_setup_dialog.cpp</extracomment>
        <translation>Die Datei konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Could not open file: %1</source>
        <extracomment>src/ui/dialogs/network_setup_dialog.cpp</extracomment>
        <translation>Die Datei konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Could not rename resolv.tmp to resolv.cf</source>
        <extracomment>src/ui/dialogs/network_setup_dialog.cpp</extracomment>
        <translation>resolv.tmp konnte nicht in resolv.cf umbenannt werden</translation>
    </message>
    <message>
        <source>Port MUST be a whole number</source>
        <extracomment>src/ui/dialogs/setup_dialog.cpp</extracomment>
        <translation>Der Port MUSS eine ganze Zahl sein</translation>
    </message>
    <message>
        <source>Menu Retension MUST be a whole number</source>
        <extracomment>src/ui/dialogs/setup_dialog.cpp</extracomment>
        <translation>Die Aufbewahrungszeit der Menüs MUSS eine ganze Zahl sein</translation>
    </message>
    <message>
        <source>Save %1 As</source>
        <extracomment>src/ui/document_window.cpp</extracomment>
        <translation>%1 speichern unter</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <extracomment>src/ui/document_window.cpp</extracomment>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Cannot write the file
%1</source>
        <extracomment>src/ui/document_window.cpp</extracomment>
        <translation>Die Datei kann nicht geschrieben werden
%1</translation>
    </message>
    <message>
        <source>There is not enough memory to show the document
%1</source>
        <extracomment>src/ui/document_window.cpp</extracomment>
        <translation>Es ist nicht genug Speicher frei, um das Dokument anzuzeigen
%1</translation>
    </message>
    <message>
        <source>Cannot read the document
%1</source>
        <extracomment>src/ui/document_window.cpp</extracomment>
        <translation>Das Dokument kann nicht gelesen werden
%1</translation>
    </message>
    <message>
        <source>Internal error - OnFetchAttributes</source>
        <extracomment>src/ui/frame_commands.cpp</extracomment>
        <translation>Interner Fehler - OnFetchAttributes</translation>
    </message>
    <message>
        <source>Views</source>
        <extracomment>src/ui/frame_commands.cpp</extracomment>
        <translation>Ansichten</translation>
    </message>
    <message>
        <source>About Corvane</source>
        <extracomment>src/ui/frame_commands.cpp</extracomment>
        <translation>Über Corvane</translation>
    </message>
    <message>
        <source>Corvane
Version %1</source>
        <extracomment>src/ui/frame_commands.cpp</extracomment>
        <translation>Corvane
Version %1</translation>
    </message>
    <message>
        <source>Cannot allocate Timer - cannot continue</source>
        <extracomment>src/ui/gopher_frame.cpp</extracomment>
        <translation>Kein Zeitgeber verfügbar - Fortsetzen nicht möglich</translation>
    </message>
    <message>
        <source>Corvane has active connections
Shut them down first</source>
        <extracomment>src/ui/gopher_frame.cpp</extracomment>
        <translation>Corvane hat offene Verbindungen
Bitte beenden Sie diese zuerst</translation>
    </message>
    <message>
        <source>The selection is too large to copy: at most %1 go to the clipboard. Save As keeps the whole document.</source>
        <extracomment>src/ui/text_viewer_window.cpp</extracomment>
        <translation>Die Auswahl ist zu groß zum Kopieren: Höchstens %1 passen in die Zwischenablage. „Speichern unter“ bewahrt das ganze Dokument.</translation>
    </message>
    <message>
        <source>The Viewer: %1
For view type:%2
is disabled</source>
        <extracomment>src/viewers/open_item.cpp</extracomment>
        <translation>Der Betrachter: %1
Für Ansichtstyp:%2
ist ausgeschaltet</translation>
    </message>
    <message>
        <source>No Such View</source>
        <extracomment>src/viewers/open_item.cpp</extracomment>
        <translation>Diese Ansicht gibt es nicht</translation>
    </message>
    <message>
        <source>No Viewer for view type:
%1</source>
        <extracomment>src/viewers/open_item.cpp</extracomment>
        <translation>Kein Betrachter für Ansichtstyp:
%1</translation>
    </message>
    <message>
        <source>There is no window to show the document in</source>
        <extracomment>src/viewers/own_window.cpp</extracomment>
        <translation>Es gibt kein Fenster, in dem das Dokument angezeigt werden kann</translation>
    </message>
    <message>
        <source>Nothing was started for the host:
%1
It is neither a host name nor a dotted address</source>
        <extracomment>src/viewers/terminal_items.cpp</extracomment>
        <translation>Für den Host wurde nichts gestartet:
%1
Er ist weder ein Hostname noch eine Adresse mit Punkten</translation>
    </message>
    <message>
        <source>If a login name is required, try:
%1</source>
        <extracomment>src/viewers/terminal_items.cpp</extracomment>
        <translation>Falls ein Anmeldename verlangt wird, versuchen Sie:
%1</translation>
    </message>
    <message>
        <source>Could not exec %1 : code %2</source>
        <extracomment>src/viewers/terminal_items.cpp</extracomment>
        <translation>%1 konnte nicht gestartet werden : Code %2</translation>
    </message>
    <message>
        <source>Clear the whole history, and the text of every page it keeps?</source>
        <extracomment>src/ui/frame_history.cpp</extracomment>
        <translation>Den ganzen Verlauf löschen, und den Text jeder Seite, die er aufbewahrt?</translation>
    </message>
    <message>
        <source>Clear History</source>
        <extracomment>src/ui/frame_history.cpp</extracomment>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>Book Marks [Untitled]</source>
        <extracomment>src/browser/browser_shared.h</extracomment>
        <translation>Lesezeichen [Unbenannt]</translation>
    </message>
    <message>
        <source>Book Marks [%1]</source>
        <extracomment>src/browser/browser_state.cpp</extracomment>
        <translation>Lesezeichen [%1]</translation>
    </message>
    <message>
        <source>History</source>
        <extracomment>src/browser/browser_state.cpp</extracomment>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Untitled</source>
        <extracomment>src/browser/browser_state.cpp</extracomment>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Getting requested item</source>
        <extracomment>src/browser/browser_state.h</extracomment>
        <translation>Angeforderter Eintrag wird geholt</translation>
    </message>
    <message>
        <source>There is nothing to show here.</source>
        <extracomment>src/browser/empty_area_hint.cpp</extracomment>
        <translation>Hier gibt es nichts zu zeigen.</translation>
    </message>
    <message>
        <source>Type a gopher:// address in the address field (Ctrl+L) and press Enter,</source>
        <extracomment>src/browser/empty_area_hint.cpp</extracomment>
        <translation>Im Adressfeld (Strg+L) eine gopher://-Adresse eingeben, Enter drücken,</translation>
    </message>
    <message>
        <source>or choose Go Home in the Commands menu to try the home server again.</source>
        <extracomment>src/browser/empty_area_hint.cpp</extracomment>
        <translation>oder mit Befehle &gt; Zur Startseite den Startserver erneut versuchen.</translation>
    </message>
    <message>
        <source>The home server is set in Options, Gopher Set Up.</source>
        <extracomment>src/browser/empty_area_hint.cpp</extracomment>
        <translation>Der Startserver wird unter Optionen &gt; Gopher einrichten festgelegt.</translation>
    </message>
    <message>
        <source>This item has no URL:
%1</source>
        <extracomment>src/browser/menu_lines.cpp</extracomment>
        <translation>Dieser Eintrag hat keine URL:
%1</translation>
    </message>
    <message>
        <source>The history %1 cannot be opened (%2). Corvane goes on without history; the file is left as it is.</source>
        <extracomment>src/history/history_store.cpp</extracomment>
        <translation>Der Verlauf %1 kann nicht geöffnet werden (%2). Corvane arbeitet ohne Verlauf weiter; die Datei bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The history %1 cannot be written (%2). Corvane goes on without history; the file is left as it is.</source>
        <extracomment>src/history/history_store.cpp</extracomment>
        <translation>Der Verlauf %1 kann nicht geschrieben werden (%2). Corvane arbeitet ohne Verlauf weiter; die Datei bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The history %1 cannot be read (%2). Corvane goes on without history; the file is left as it is.</source>
        <extracomment>src/history/history_store.cpp</extracomment>
        <translation>Der Verlauf %1 kann nicht gelesen werden (%2). Corvane arbeitet ohne Verlauf weiter; die Datei bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The history %1 cannot be cleared (%2). Corvane goes on without history; the file is left as it is.</source>
        <extracomment>src/history/history_store.cpp</extracomment>
        <translation>Der Verlauf %1 kann nicht gelöscht werden (%2). Corvane arbeitet ohne Verlauf weiter; die Datei bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>its folder cannot be made</source>
        <extracomment>src/history/history_store.cpp</extracomment>
        <translation>sein Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>it cannot be opened</source>
        <extracomment>src/history/history_store.cpp</extracomment>
        <translation>er kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The history cannot be kept: there is no home folder.</source>
        <extracomment>src/history/history_store.cpp</extracomment>
        <translation>Der Verlauf kann nicht geführt werden: Es gibt keinen persönlichen Ordner.</translation>
    </message>
    <message>
        <source>The history %1 cannot be used: %2.</source>
        <extracomment>src/history/history_store.cpp</extracomment>
        <translation>Der Verlauf %1 kann nicht verwendet werden: %2.</translation>
    </message>
    <message>
        <source>another program holds it locked</source>
        <extracomment>src/history/history_store.cpp</extracomment>
        <translation>ein anderes Programm hält ihn gesperrt</translation>
    </message>
    <message>
        <source>unsupported host in URL</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>nicht unterstützter Host in der URL</translation>
    </message>
    <message>
        <source>bad IPv6 address in URL</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>fehlerhafte IPv6-Adresse in der URL</translation>
    </message>
    <message>
        <source>an IPv6 address in a URL needs brackets</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>eine IPv6-Adresse in einer URL braucht eckige Klammern</translation>
    </message>
    <message>
        <source>bad port in URL</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>fehlerhafter Port in der URL</translation>
    </message>
    <message>
        <source>no host in URL</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>kein Host in der URL</translation>
    </message>
    <message>
        <source>not a gopher:// URL</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>keine gopher://-URL</translation>
    </message>
    <message>
        <source>line break (%0D or %0A) in the URL&apos;s selector or search words</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>Zeilenumbruch (%0D oder %0A) im Selektor oder in den Suchwörtern der URL</translation>
    </message>
    <message>
        <source>it names no host</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>er nennt keinen Host</translation>
    </message>
    <message>
        <source>its host %1 cannot be written in a URL</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>sein Host %1 lässt sich nicht in einer URL schreiben</translation>
    </message>
    <message>
        <source>its port 0 cannot be written in a URL</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>sein Port 0 lässt sich nicht in einer URL schreiben</translation>
    </message>
    <message>
        <source>its selector holds a line break</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>sein Selektor enthält einen Zeilenumbruch</translation>
    </message>
    <message>
        <source>its selector holds more than one tab</source>
        <extracomment>src/items/gopher_url.cpp</extracomment>
        <translation>sein Selektor enthält mehr als einen Tabulator</translation>
    </message>
    <message>
        <source>%1 at port %2</source>
        <extracomment>src/net/certificate_trust.cpp</extracomment>
        <translation>%1 an Port %2</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be stored in
%2</source>
        <extracomment>src/net/certificate_trust.cpp</extracomment>
        <translation>Das Zertifikat von %1 konnte nicht gespeichert werden in
%2</translation>
    </message>
    <message>
        <source>The certificate of %1 has changed.

Stored SHA-256 fingerprint:
%2
Presented SHA-256 fingerprint:
%3

Nothing was sent to the server. The stored certificate is kept.</source>
        <extracomment>src/net/certificate_trust.cpp</extracomment>
        <translation>Das Zertifikat von %1 hat sich geändert.

Gespeicherter SHA-256-Fingerabdruck:
%2
Vorgelegter SHA-256-Fingerabdruck:
%3

An den Server wurde nichts gesendet. Das gespeicherte Zertifikat bleibt erhalten.</translation>
    </message>
    <message>
        <source>The certificate of %1 has changed.

Stored SHA-256 fingerprint:
%2
Presented SHA-256 fingerprint:
%3

Nothing was sent to the server.
Replace the stored certificate and go on?</source>
        <extracomment>src/net/certificate_trust.cpp</extracomment>
        <translation>Das Zertifikat von %1 hat sich geändert.

Gespeicherter SHA-256-Fingerabdruck:
%2
Vorgelegter SHA-256-Fingerabdruck:
%3

An den Server wurde nichts gesendet.
Das gespeicherte Zertifikat ersetzen und fortfahren?</translation>
    </message>
    <message>
        <source>%1 presented no certificate
Nothing was sent</source>
        <extracomment>src/net/certificate_trust.cpp</extracomment>
        <translation>%1 hat kein Zertifikat vorgelegt
Es wurde nichts gesendet</translation>
    </message>
    <message>
        <source>The known-hosts file
%1
cannot be read, so the certificate of %2 cannot be checked
Nothing was sent</source>
        <extracomment>src/net/certificate_trust.cpp</extracomment>
        <translation>Die Datei der bekannten Hosts
%1
kann nicht gelesen werden, daher kann das Zertifikat von %2 nicht geprüft werden
Es wurde nichts gesendet</translation>
    </message>
    <message>
        <source>%1 presents a certificate not seen before.

SHA-256 fingerprint:
%2

Nothing was sent to the server.</source>
        <extracomment>src/net/certificate_trust.cpp</extracomment>
        <translation>%1 legt ein Zertifikat vor, das bisher nicht gesehen wurde.

SHA-256-Fingerabdruck:
%2

An den Server wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>Cannot establish a secure connection
(the TLS handshake with &apos;%1&apos; at port %2 failed: %3)</source>
        <extracomment>src/net/connection_table.cpp</extracomment>
        <translation>Es kann keine sichere Verbindung aufgebaut werden
(der TLS-Handshake mit „%1“ an Port %2 ist gescheitert: %3)</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <extracomment>src/net/document_transfer.cpp</extracomment>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>Security:	%1</source>
        <extracomment>src/net/known_hosts.cpp</extracomment>
        <translation>Sicherheit:	%1</translation>
    </message>
    <message>
        <source>Certificate SHA-256:	%1</source>
        <extracomment>src/net/known_hosts.cpp</extracomment>
        <translation>Zertifikat SHA-256:	%1</translation>
    </message>
    <message>
        <source>This menu was cut after %1 entries</source>
        <extracomment>src/retrieval/menu_readers.cpp</extracomment>
        <translation>Dieses Menü wurde nach %1 Einträgen abgeschnitten</translation>
    </message>
    <message>
        <source>none (%1)</source>
        <extracomment>src/ui/frame_commands.cpp</extracomment>
        <translation>keine (%1)</translation>
    </message>
    <message>
        <source>URL:	%1</source>
        <extracomment>src/ui/frame_commands.cpp</extracomment>
        <translation>URL:	%1</translation>
    </message>
    <message>
        <source>a program</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Programm</translation>
    </message>
    <message>
        <source>an installer</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Installationspaket</translation>
    </message>
    <message>
        <source>a script</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Skript</translation>
    </message>
    <message>
        <source>a desktop entry</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Desktop-Eintrag</translation>
    </message>
    <message>
        <source>a program (a Windows executable)</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Programm (eine ausführbare Windows-Datei)</translation>
    </message>
    <message>
        <source>a program (an ELF executable)</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Programm (eine ausführbare ELF-Datei)</translation>
    </message>
    <message>
        <source>a script (it starts with #!)</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Skript (es beginnt mit #!)</translation>
    </message>
    <message>
        <source>an installer (a Windows installer package)</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Installationspaket (ein Windows-Installer-Paket)</translation>
    </message>
    <message>
        <source>a program (a Java or Android archive)</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Programm (ein Java- oder Android-Archiv)</translation>
    </message>
    <message>
        <source>an installer (a Debian package)</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>ein Installationspaket (ein Debian-Paket)</translation>
    </message>
    <message>
        <source>the document is %1</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>das Dokument ist %1</translation>
    </message>
    <message>
        <source>the desktop could not tell the document&apos;s type</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>der Desktop konnte den Typ des Dokuments nicht bestimmen</translation>
    </message>
    <message>
        <source>the document is %1 (%2)</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>das Dokument ist %1 (%2)</translation>
    </message>
    <message>
        <source>the document is %1 (.%2)</source>
        <extracomment>src/viewers/document_safety.cpp</extracomment>
        <translation>das Dokument ist %1 (.%2)</translation>
    </message>
    <message>
        <source>The viewer
%1
ended with status %2</source>
        <extracomment>src/viewers/launched_viewers.cpp</extracomment>
        <translation>Der Betrachter
%1
endete mit Status %2</translation>
    </message>
    <message>
        <source>Not opened: %1. Save it as</source>
        <extracomment>src/viewers/open_item.cpp</extracomment>
        <translation>Nicht geöffnet: %1. Speichern unter</translation>
    </message>
    <message>
        <source>No application on this desktop opens documents of the type
%1</source>
        <extracomment>src/viewers/open_item.cpp</extracomment>
        <translation>Keine Anwendung auf diesem Desktop öffnet Dokumente des Typs
%1</translation>
    </message>
    <message>
        <source>The temporary directory
%1
is not your own; documents are not fetched into it.
Set TmpDir to a directory of yours</source>
        <extracomment>src/viewers/temp_files.cpp</extracomment>
        <translation>Das temporäre Verzeichnis
%1
gehört nicht Ihnen; Dokumente werden nicht hineingeholt.
Setzen Sie TmpDir auf ein eigenes Verzeichnis</translation>
    </message>
    <message>
        <source>The temporary directory
%1
can be written by other users; documents are not fetched into it.
Set TmpDir to a directory only you can write</source>
        <extracomment>src/viewers/temp_files.cpp</extracomment>
        <translation>In das temporäre Verzeichnis
%1
können andere Benutzer schreiben; Dokumente werden nicht hineingeholt.
Setzen Sie TmpDir auf ein Verzeichnis, in das nur Sie schreiben können</translation>
    </message>
    <message>
        <source>Nothing was started: the value
%1
would begin an argument with &quot;-&quot; and be taken as an option</source>
        <extracomment>src/viewers/viewer_command.cpp</extracomment>
        <translation>Nichts wurde gestartet: Der Wert
%1
würde ein Argument mit „-“ beginnen und als Option genommen</translation>
    </message>
</context>
<context>
    <name>ImageChecks</name>
    <message>
        <source>decoding took too long</source>
        <translation>das Dekodieren dauerte zu lange</translation>
    </message>
    <message>
        <source>it refers to something outside the picture: %1</source>
        <translation>es verweist auf etwas außerhalb des Bildes: %1</translation>
    </message>
    <message>
        <source>its compressed SVG cannot be unpacked</source>
        <translation>sein komprimiertes SVG lässt sich nicht entpacken</translation>
    </message>
    <message>
        <source>its compressed SVG unpacks to more than %1 MiB</source>
        <translation>sein komprimiertes SVG entpackt sich zu mehr als %1 MiB</translation>
    </message>
    <message>
        <source>its compressed SVG is damaged</source>
        <translation>sein komprimiertes SVG ist beschädigt</translation>
    </message>
    <message>
        <source>its compressed SVG is packed too many times</source>
        <translation>sein komprimiertes SVG ist zu oft gepackt</translation>
    </message>
    <message>
        <source>it nests pictures more than %1 deep</source>
        <translation>es verschachtelt Bilder mehr als %1 Ebenen tief</translation>
    </message>
    <message>
        <source>its JPEG data has %1 scans, more than %2</source>
        <translation>seine JPEG-Daten haben %1 Scans, mehr als %2</translation>
    </message>
    <message>
        <source>it declares XML entities</source>
        <translation>es deklariert XML-Entitäten</translation>
    </message>
    <message>
        <source>it uses XML entities</source>
        <translation>es verwendet XML-Entitäten</translation>
    </message>
    <message>
        <source>it is not well-formed SVG: %1 (line %2)</source>
        <translation>es ist kein wohlgeformtes SVG: %1 (Zeile %2)</translation>
    </message>
    <message>
        <source>at %1 × %2 pixels it needs more than the %3 MiB of memory an image may take</source>
        <translation>bei %1 × %2 Pixeln braucht es mehr als die %3 MiB Speicher, die ein Bild belegen darf</translation>
    </message>
    <message>
        <source>unknown format</source>
        <translation>unbekanntes Format</translation>
    </message>
    <message>
        <source>decoding took longer than %1 seconds</source>
        <translation>das Dekodieren dauerte länger als %1 Sekunden</translation>
    </message>
    <message>
        <source>its animation needs more than the %1 MiB of memory an image may take</source>
        <translation>seine Animation braucht mehr als die %1 MiB Speicher, die ein Bild belegen darf</translation>
    </message>
</context>
<context>
    <name>IndexSearchDialog</name>
    <message>
        <source>Index Search</source>
        <translation>Indexsuche</translation>
    </message>
    <message>
        <source>Search strings</source>
        <translation>Suchbegriffe</translation>
    </message>
    <message>
        <source>Okay</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;Commands</source>
        <translation>&amp;Befehle</translation>
    </message>
    <message>
        <source>&amp;Go Home</source>
        <translation>Zur &amp;Startseite</translation>
    </message>
    <message>
        <source>&amp;Fetch Item</source>
        <translation>Eintrag &amp;holen</translation>
    </message>
    <message>
        <source>&amp;Info on Item</source>
        <translation>&amp;Info zum Eintrag</translation>
    </message>
    <message>
        <source>&amp;Previous Menu</source>
        <translation>&amp;Vorheriges Menü</translation>
    </message>
    <message>
        <source>F&amp;orward</source>
        <translation>V&amp;orwärts</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>Verl&amp;auf</translation>
    </message>
    <message>
        <source>F&amp;lip</source>
        <translation>&amp;Umschalten</translation>
    </message>
    <message>
        <source>Go to &amp;Address...</source>
        <translation>&amp;Gehe zu Adresse...</translation>
    </message>
    <message>
        <source>Fin&amp;d in Menu...</source>
        <translation>Im Menü such&amp;en...</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Copy &amp;URL</source>
        <translation>URL &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Flush Cache</source>
        <translation>&amp;Cache leeren</translation>
    </message>
    <message>
        <source>&amp;Copy Mode</source>
        <translation>&amp;Kopiermodus</translation>
    </message>
    <message>
        <source>Fi&amp;xed-pitch Font</source>
        <translation>&amp;Feste Schriftbreite</translation>
    </message>
    <message>
        <source>&amp;Menu Font...</source>
        <translation>&amp;Menüschrift...</translation>
    </message>
    <message>
        <source>&amp;Gopher Set Up...</source>
        <translation>&amp;Gopher einrichten...</translation>
    </message>
    <message>
        <source>&amp;Network Set Up...</source>
        <translation>&amp;Netzwerk einrichten...</translation>
    </message>
    <message>
        <source>&amp;Viewer Set up...</source>
        <translation>&amp;Betrachter einrichten...</translation>
    </message>
    <message>
        <source>&amp;Language Set up...</source>
        <translation>&amp;Sprachen einrichten...</translation>
    </message>
    <message>
        <source>&amp;Server Set up...</source>
        <translation>Se&amp;rver einrichten...</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation>&amp;Lesezeichen</translation>
    </message>
    <message>
        <source>&amp;Mark Item</source>
        <translation>Eintrag &amp;merken</translation>
    </message>
    <message>
        <source>Mark Men&amp;u</source>
        <translation>Men&amp;ü merken</translation>
    </message>
    <message>
        <source>Show &amp;Bookmarks </source>
        <translation>Lesezeichen &amp;zeigen </translation>
    </message>
    <message>
        <source>&amp;Hide Bookmarks </source>
        <translation>Lesezeichen &amp;verbergen </translation>
    </message>
    <message>
        <source>&amp;Remove Bookmark</source>
        <translation>Lesezeichen &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Clear All Bookmarks</source>
        <translation>&amp;Alle Lesezeichen löschen</translation>
    </message>
    <message>
        <source>Crea&amp;te Bookmark...</source>
        <translation>Lesezeichen an&amp;legen...</translation>
    </message>
    <message>
        <source>&amp;Edit Bookmark...</source>
        <translation>Lesezeichen &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Load Bookmarks... </source>
        <translation>Lesezeichen la&amp;den... </translation>
    </message>
    <message>
        <source>A&amp;ppend Bookmarks... </source>
        <translation>Lesezeichen &amp;hinzuladen... </translation>
    </message>
    <message>
        <source>&amp;Save Bookmarks... </source>
        <translation>Lesezeichen &amp;speichern... </translation>
    </message>
    <message>
        <source>Save Bookmarks &amp;As ... </source>
        <translation>Lesezeichen speichern &amp;unter ... </translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents </source>
        <translation>&amp;Inhalt </translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;About Corvane...</source>
        <translation>Ü&amp;ber Corvane...</translation>
    </message>
    <message>
        <source>Search Hi&amp;story...</source>
        <translation>Im &amp;Verlauf suchen...</translation>
    </message>
    <message>
        <source>New &amp;Tab</source>
        <translation>Neuer &amp;Tab</translation>
    </message>
    <message>
        <source>Open in New Ta&amp;b</source>
        <translation>In neuem Ta&amp;b öffnen</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>Tab schließen</translation>
    </message>
    <message>
        <source>&amp;Remember History</source>
        <translation>Verlauf &amp;merken</translation>
    </message>
    <message>
        <source>Clear &amp;History...</source>
        <translation>&amp;Verlauf löschen...</translation>
    </message>
    <message>
        <source>Reopen &amp;Tabs at Start</source>
        <translation>&amp;Tabs beim Start wieder öffnen</translation>
    </message>
</context>
<context>
    <name>MenuLines</name>
    <message>
        <source> Previous Menu ( %1 )</source>
        <translation> Vorheriges Menü ( %1 )</translation>
    </message>
</context>
<context>
    <name>QtDesktop</name>
    <message>
        <source>Save &amp;As…</source>
        <translation>Speichern &amp;unter…</translation>
    </message>
    <message>
        <source>Copy &amp;URL</source>
        <translation>URL &amp;kopieren</translation>
    </message>
</context>
<context>
    <name>corvane::CGopherAddServerDialog</name>
    <message>
        <source>Add a Server</source>
        <translation>Server hinzufügen</translation>
    </message>
    <message>
        <source>Enter Fully Qualified Server Name</source>
        <translation>Vollständigen Servernamen eingeben</translation>
    </message>
    <message>
        <source>&amp;Okay</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvane::CGopherBookmarkEdit</name>
    <message>
        <source>Create / Edit Bookmark</source>
        <translation>Lesezeichen anlegen / bearbeiten</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Selector</source>
        <translation>Selektor</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Gopher+</source>
        <translation>Gopher+</translation>
    </message>
    <message>
        <source>ASK item</source>
        <translation>ASK-Eintrag</translation>
    </message>
    <message>
        <source>Okay</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvane::CGopherFrame</name>
    <message>
        <source>Gopher</source>
        <translation>Gopher</translation>
    </message>
    <message>
        <source>Menu Font</source>
        <translation>Menüschrift</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>Tabs</translation>
    </message>
</context>
<context>
    <name>corvane::CGopherLanguagesDialog</name>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Sprache wählen</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Gewichtung</translation>
    </message>
    <message>
        <source>&amp;Accept</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Fertig</translation>
    </message>
</context>
<context>
    <name>corvane::CGopherNetworkSetUp</name>
    <message>
        <source>Network Setup</source>
        <translation>Netzwerk einrichten</translation>
    </message>
    <message>
        <source>Name Sevices</source>
        <translation>Namensdienste</translation>
    </message>
    <message>
        <source>Use DNS</source>
        <translation>DNS verwenden</translation>
    </message>
    <message>
        <source>Use Vendor provided</source>
        <translation>Vom Anbieter bereitgestellte verwenden</translation>
    </message>
    <message>
        <source>DNS Setup</source>
        <translation>DNS-Einstellungen</translation>
    </message>
    <message>
        <source>First Name Server</source>
        <translation>Erster Nameserver</translation>
    </message>
    <message>
        <source>Second Name Server</source>
        <translation>Zweiter Nameserver</translation>
    </message>
    <message>
        <source>Third Name Server</source>
        <translation>Dritter Nameserver</translation>
    </message>
    <message>
        <source>Local Domain</source>
        <translation>Lokale Domäne</translation>
    </message>
    <message>
        <source>&amp;Okay</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvane::CGopherServersDialog</name>
    <message>
        <source>Servers</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Fast Servers</source>
        <translation>Schnelle Server</translation>
    </message>
    <message>
        <source>Slow Servers</source>
        <translation>Langsame Server</translation>
    </message>
    <message>
        <source>Default Fast</source>
        <translation>Standard schnell</translation>
    </message>
    <message>
        <source>Default Slow</source>
        <translation>Standard langsam</translation>
    </message>
    <message>
        <source>Add &amp;Fast</source>
        <translation>&amp;Schnell hinzufügen</translation>
    </message>
    <message>
        <source>Add &amp;Slow</source>
        <translation>&amp;Langsam hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Okay</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvane::CGopherSetUpBox</name>
    <message>
        <source>Gopher Set Up Options</source>
        <translation>Gopher-Einstellungen</translation>
    </message>
    <message>
        <source>Initial Connection</source>
        <translation>Erste Verbindung</translation>
    </message>
    <message>
        <source>Gopher Server</source>
        <translation>Gopher-Server</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Selector</source>
        <translation>Selektor</translation>
    </message>
    <message>
        <source>Top Menu Title</source>
        <translation>Titel des obersten Menüs</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Tmp Directory</source>
        <translation>Temporäres Verzeichnis</translation>
    </message>
    <message>
        <source>Menus</source>
        <translation>Menüs</translation>
    </message>
    <message>
        <source>Secs</source>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>Retention Time</source>
        <translation>Aufbewahrungszeit</translation>
    </message>
    <message>
        <source>Initial
Bookmark File</source>
        <translation>Erste
Lesezeichendatei</translation>
    </message>
    <message>
        <source>Gopher+ Options</source>
        <translation>Gopher+-Optionen</translation>
    </message>
    <message>
        <source>Prefetch Gopher+ attributes</source>
        <translation>Gopher+-Attribute vorab holen</translation>
    </message>
    <message>
        <source>Prefetch and refetch Gopher+ attributes</source>
        <translation>Gopher+-Attribute vorab und erneut holen</translation>
    </message>
    <message>
        <source>Don&apos;t prefetch Gopher+ Attributes</source>
        <translation>Gopher+-Attribute nicht vorab holen</translation>
    </message>
    <message>
        <source>Process ASK items</source>
        <translation>ASK-Einträge verarbeiten</translation>
    </message>
    <message>
        <source>Send ASK files as binary</source>
        <translation>ASK-Dateien binär senden</translation>
    </message>
    <message>
        <source>Send ASK files as text</source>
        <translation>ASK-Dateien als Text senden</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Factory</source>
        <translation>&amp;Werkseinstellung</translation>
    </message>
    <message>
        <source>Prefer TLS</source>
        <translation>TLS bevorzugen</translation>
    </message>
    <message>
        <source>Try every gopher:// server over TLS first; plain when it has no TLS</source>
        <translation>Jeden gopher://-Server zuerst über TLS versuchen; unverschlüsselt, wenn er kein TLS hat</translation>
    </message>
</context>
<context>
    <name>corvane::CGopherStatusArea</name>
    <message>
        <source>aborted</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>frei</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>verbindet</translation>
    </message>
    <message>
        <source>resolving</source>
        <translation>löst Namen auf</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>wartet</translation>
    </message>
    <message>
        <source>receiving</source>
        <translation>empfängt</translation>
    </message>
    <message>
        <source>securing</source>
        <translation>sichert</translation>
    </message>
    <message>
        <source>falling back to plain</source>
        <translation>weicht auf unverschlüsselt aus</translation>
    </message>
    <message>
        <source>ended</source>
        <translation>beendet</translation>
    </message>
    <message>
        <source>Copy Mode</source>
        <translation>Kopiermodus</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Go Home</source>
        <translation>Zur Startseite</translation>
    </message>
    <message>
        <source>Previous Menu</source>
        <translation>Vorheriges Menü</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinde</translation>
    </message>
    <message>
        <source>Resolve</source>
        <translation>Auflösen</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Connection %1: %2</source>
        <translation>Verbindung %1: %2</translation>
    </message>
    <message>
        <source> from %1</source>
        <translation> von %1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>Plain</source>
        <translation>Klar</translation>
    </message>
    <message>
        <source>Secure</source>
        <translation>Sicher</translation>
    </message>
</context>
<context>
    <name>corvane::CGopherViewersDialog</name>
    <message>
        <source>Viewers</source>
        <translation>Betrachter</translation>
    </message>
    <message>
        <source>Viewer details</source>
        <translation>Angaben zum Betrachter</translation>
    </message>
    <message>
        <source>Transfer mode</source>
        <translation>Übertragungsart</translation>
    </message>
    <message>
        <source>Select View type</source>
        <translation>Ansichtstyp wählen</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>Betrachter</translation>
    </message>
    <message>
        <source>Working directory</source>
        <translation>Arbeitsverzeichnis</translation>
    </message>
    <message>
        <source>Extension guesses</source>
        <translation>Vermutete Endungen</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Gewichtung</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Ausgeschaltet</translation>
    </message>
    <message>
        <source>Slow Weight</source>
        <translation>Gewichtung langsam</translation>
    </message>
    <message>
        <source>Fast Weight</source>
        <translation>Gewichtung schnell</translation>
    </message>
    <message>
        <source>Binary</source>
        <translation>Binär</translation>
    </message>
    <message>
        <source>Ascii</source>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>UNIX</source>
        <translation>UNIX</translation>
    </message>
    <message>
        <source>&amp;Accept</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Fertig</translation>
    </message>
</context>
<context>
    <name>corvane::DocumentWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>corvane::FrameToolbar</name>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Previous Menu (Alt+Left)</source>
        <translation>Vorheriges Menü (Alt+Links)</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Forward (Alt+Right)</source>
        <translation>Vorwärts (Alt+Rechts)</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Reload (F5)</source>
        <translation>Neu laden (F5)</translation>
    </message>
    <message>
        <source>Find in menu</source>
        <translation>Im Menü suchen</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Fetched over TLS</source>
        <translation>Über TLS geholt</translation>
    </message>
</context>
<context>
    <name>corvane::HelpWindow</name>
    <message>
        <source>Corvane Help</source>
        <translation>Corvane-Hilfe</translation>
    </message>
    <message>
        <source>Corvane Help - %1</source>
        <translation>Corvane-Hilfe - %1</translation>
    </message>
    <message>
        <source>Type a word to look up</source>
        <translation>Gesuchtes Wort eingeben</translation>
    </message>
    <message>
        <source>&amp;Search for:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>V&amp;orwärts</translation>
    </message>
</context>
<context>
    <name>corvane::HistorySearchDialog</name>
    <message>
        <source>Search History</source>
        <translation>Verlauf durchsuchen</translation>
    </message>
    <message>
        <source>Words, a title or part of an address</source>
        <translation>Wörter, ein Titel oder ein Teil einer Adresse</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Last read</source>
        <translation>Zuletzt gelesen</translation>
    </message>
    <message>
        <source>Nothing read holds that.</source>
        <translation>Nichts Gelesenes enthält das.</translation>
    </message>
    <message>
        <source>%1 found, newest first.</source>
        <translation>%1 gefunden, neueste zuerst.</translation>
    </message>
</context>
<context>
    <name>corvane::ImageViewerWindow</name>
    <message>
        <source>Loading the picture…</source>
        <translation>Das Bild wird geladen…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Fit to Window</source>
        <translation>An &amp;Fenster anpassen</translation>
    </message>
    <message>
        <source>&amp;Actual Size (1:1)</source>
        <translation>&amp;Originalgröße (1:1)</translation>
    </message>
    <message>
        <source>unknown format</source>
        <translation>unbekanntes Format</translation>
    </message>
    <message>
        <source>This image cannot be shown: %1</source>
        <translation>Dieses Bild kann nicht angezeigt werden: %1</translation>
    </message>
</context>
<context>
    <name>corvane::TextView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
</context>
<context>
    <name>corvane::TextViewerWindow</name>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Vorheriges</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Nächstes</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Word Wrap</source>
        <translation>&amp;Zeilenumbruch</translation>
    </message>
    <message>
        <source>&amp;Proportional Font</source>
        <translation>&amp;Proportionalschrift</translation>
    </message>
    <message>
        <source>This document is too large to show whole: only its first %1 of %2 are shown. Save As keeps all of it.</source>
        <translation>Dieses Dokument ist zu groß, um es ganz anzuzeigen: Nur die ersten %1 von %2 werden gezeigt. „Speichern unter“ bewahrt alles.</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
</context>
<context>
    <name>corvane::TransferTerminateDialog</name>
    <message>
        <source>Transfer Terminate</source>
        <translation>Übertragung beenden</translation>
    </message>
    <message>
        <source>Transfering:</source>
        <translation>Übertrage:</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>You can Abort the transfer or
End it and view what has already been
fetched</source>
        <translation>Sie können die Übertragung abbrechen
oder beenden und ansehen, was bereits
geholt wurde</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>Ab&amp;brechen</translation>
    </message>
    <message>
        <source>&amp;End</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
</TS>
