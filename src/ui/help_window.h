// The help book: HTML pages compiled in as resources, shown in one help
// window with a contents page and a keyword search.
#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QSplitter;

namespace corvane {

// Opens the help window at its contents page (command 113).
void ShowHelpContents(QWidget* parent);
// Opens the help window's keyword search with `key` typed in (command 114).
void ShowHelpSearch(QWidget* parent, const QString& key);

// The help book's language: its pages in `language` ("de", or "de_DE"
// tried whole, then as "de") where they exist, else in English ("").
void SetHelpLanguage(const QString& language);
// The folder of the pages shown: ":/help" or one of its language folders.
QString HelpFolder();

// One entry of the keyword index: a keyword and the page it leads to.
struct HelpTopic {
    QString keyword;
    QString page; // resource path, e.g. "qrc:/help/bookmarks.html" or "qrc:/help/de/..."
    QString title;
};

// The index of every page's keywords (its <meta name="keywords">) and title
// in the help book's language, sorted by keyword without regard to case.
const QVector<HelpTopic>& HelpTopics();
// The topics whose keyword contains `key` (any case); all for "". Every
// page's title is one of its keywords.
QVector<HelpTopic> FindHelpTopics(const QString& key);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The contents page in the help book's language.
    static QString ContentsPage();

    // The one help window, made on first use.
    static HelpWindow* Instance(QWidget* parent);
    static HelpWindow* Existing();

    void ShowContents();
    void ShowSearch(const QString& key);
    void OpenPage(const QString& page);

    QTextBrowser* Browser() const { return browser_; }
    QLineEdit* SearchField() const { return searchField_; }
    QListWidget* Matches() const { return matches_; }
    bool SearchShown() const;

private:
    explicit HelpWindow(QWidget* parent);
    void FillMatches(const QString& key);
    void OpenMatch(int row);

    QTextBrowser* browser_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* searchPanel_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QListWidget* matches_ = nullptr;
};

} // namespace corvane
