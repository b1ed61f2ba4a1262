/*
 * Shows HTML pages from the program's resources in a single window, beside a list of keywords that
 * narrows as the user types. Choosing a language sets the folder that later lookups use. From that
 * folder's pages an index is built on first need and kept, and the search copies matching entries
 * out of it. The match list carries each entry's page address, so opening a match just hands that
 * address to the browser widget.
 */
#include "ui/help_window.h"

#include "ui/item_images.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

// The pages live in a static library: naming the initialiser keeps the
// linker from dropping them.
static void InitHelpResources() {
    // Stays outside the namespace, because the macro declares a function that lives in the global
    // one. SetHelpLanguage, HelpTopics and the window's constructor call this before they touch a
    // page.
    Q_INIT_RESOURCE(help);
}

namespace corvane {

namespace {

// Becomes null by itself when the window is deleted, which closing it does (WA_DeleteOnClose). The
// next Instance call then builds a new window.
QPointer<HelpWindow> helpWindow;

constexpr const char* kEnglishFolder = ":/help";

// The folder of the pages in the help book's language.
QString& ChosenFolder() {
    static QString folder = QString::fromLatin1(kEnglishFolder);
    return folder;
}

// "qrc:/help/de/" for ":/help/de".
QString FolderUrl(const QString& folder) {
    // The folder's own colon ends the "qrc" scheme, so the folder must begin with ":/".
    return QStringLiteral("qrc") + folder + QLatin1Char('/');
}

QString PageText(const QString& resource) {
    QFile file(resource);
    // A page that cannot be read counts as empty text.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QVector<HelpTopic> BuildTopics(const QString& folder) {
    // Matches only when name comes before content and both use double quotes; the keywords are one
    // comma-separated list.
    static const QRegularExpression keywordsPattern(
        QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression titlePattern(QStringLiteral("<title>([^<]*)</title>"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QVector<HelpTopic> topics;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        const QString text = PageText(dir.filePath(name));
        const QString page = FolderUrl(folder) + name;
        const QString title = titlePattern.match(text).captured(1).trimmed();
        // The title is an entry of its own, so a page without keywords can still be found.
        topics.push_back({title, page, title});
        const QString keywords = keywordsPattern.match(text).captured(1);
        for (const QString& keyword : keywords.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString trimmed = keyword.trimmed();
            // A keyword that repeats the title in any case is dropped: the title "Bookmarks" with
            // keywords "bookmarks, saving" gives the two entries "Bookmarks" and "saving".
            if (!trimmed.isEmpty() && trimmed.compare(title, Qt::CaseInsensitive) != 0)
                topics.push_back({trimmed, page, title});
        }
    }
    // Equal keywords from different pages are ordered by page title, also without regard to case.
    std::stable_sort(topics.begin(), topics.end(), [](const HelpTopic& a, const HelpTopic& b) {
        const int order = a.keyword.compare(b.keyword, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    return topics;
}

} // namespace

void SetHelpLanguage(const QString& language) {
    InitHelpResources();
    QString& chosen = ChosenFolder();
    chosen = QString::fromLatin1(kEnglishFolder);
    const QString base = language.section(QLatin1Char('_'), 0, 0);
    // The more exact name is tried first: "de_DE" looks for ":/help/de_DE/index.html", then
    // ":/help/de/index.html". The variable chosen keeps the English folder until a match ends the
    // loop, so both attempts start from ":/help" and a failure leaves English. An empty name is
    // skipped.
    for (const QString& tried : {language, base}) {
        const QString folder = chosen + QLatin1Char('/') + tried;
        if (!tried.isEmpty() && QFile::exists(folder + QStringLiteral("/index.html"))) {
            chosen = folder;
            break;
        }
    }
}

QString HelpFolder() {
    return ChosenFolder();
}

const QVector<HelpTopic>& HelpTopics() {
    InitHelpResources();
    // One index for each language asked for while the program runs; a map,
    // so an index handed out stays where it is when another is added.
    static std::map<QString, QVector<HelpTopic>> topics;
    const QString folder = HelpFolder();
    auto found = topics.find(folder);
    if (found == topics.end())
        found = topics.emplace(folder, BuildTopics(folder)).first;
    return found->second;
}

QVector<HelpTopic> FindHelpTopics(const QString& key) {
    // Outer spaces are ignored, so a key of spaces alone lists everything. Matches keep the sorted
    // order of the index.
    const QString wanted = key.trimmed();
    QVector<HelpTopic> found;
    for (const HelpTopic& topic : HelpTopics())
        if (wanted.isEmpty() || topic.keyword.contains(wanted, Qt::CaseInsensitive))
            found.push_back(topic);
    return found;
}

HelpWindow* HelpWindow::Instance(QWidget* parent) {
    // The parent counts only when a window is made; an existing one keeps the parent it has.
    if (!helpWindow)
        helpWindow = new HelpWindow(parent);
    return helpWindow;
}

HelpWindow* HelpWindow::Existing() {
    return helpWindow;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    InitHelpResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Corvane Help"));
    // Closed with Escape or Ctrl+W, as the document windows are.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* closing = new QAction(this);
        closing->setShortcut(key);
        connect(closing, &QAction::triggered, this, &QWidget::close);
        // A shortcut works only once its action belongs to a widget.
        addAction(closing);
    }
    setWindowIcon(ApplicationIcon());

    // Made without a parent, like the search panel; the splitter and layout below bring them under
    // this window, which then deletes them.
    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({HelpFolder()});
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Corvane Help") : tr("Corvane Help - %1").arg(title));
    });

    searchPanel_ = new QWidget;
    searchField_ = new QLineEdit;
    searchField_->setObjectName(QStringLiteral("helpSearchField"));
    searchField_->setPlaceholderText(tr("Type a word to look up"));
    searchField_->setClearButtonEnabled(true);
    matches_ = new QListWidget;
    matches_->setObjectName(QStringLiteral("helpMatches"));
    auto* searchLayout = new QVBoxLayout(searchPanel_);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchLabel = new QLabel(tr("&Search for:"));
    searchLabel->setBuddy(searchField_);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(searchField_);
    searchLayout->addWidget(matches_);
    connect(searchField_, &QLineEdit::textChanged, this, &HelpWindow::FillMatches);
    // Return opens the selected match, or the first if none is selected; with an empty list
    // OpenMatch does nothing.
    connect(searchField_, &QLineEdit::returnPressed, this,
            [this] { OpenMatch(matches_->currentRow() >= 0 ? matches_->currentRow() : 0); });
    connect(matches_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenMatch(matches_->row(item)); });
    searchPanel_->hide();

    auto* toolbar = new QToolBar;
    QAction* contents = toolbar->addAction(tr("&Contents"));
    connect(contents, &QAction::triggered, this, &HelpWindow::ShowContents);
    QAction* search = toolbar->addAction(tr("&Search"));
    connect(search, &QAction::triggered, this, [this] { ShowSearch(searchField_->text()); });
    QAction* back = toolbar->addAction(tr("&Back"));
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    // The browser signals only changes, so the starting state is set by hand.
    back->setEnabled(false);
    QAction* forward = toolbar->addAction(tr("&Forward"));
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    forward->setEnabled(false);

    splitter_ = new QSplitter;
    auto* splitter = splitter_;
    splitter->addWidget(searchPanel_);
    splitter->addWidget(browser_);
    // Extra width goes to the page, not to the search panel.
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(toolbar);
    layout->addWidget(splitter);
    resize(760, 560);
}

QString HelpWindow::ContentsPage() {
    return FolderUrl(HelpFolder()) + QStringLiteral("index.html");
}

void HelpWindow::OpenPage(const QString& page) {
    browser_->setSource(QUrl(page));
}

void HelpWindow::ShowContents() {
    OpenPage(ContentsPage());
    show();
    raise();
    activateWindow();
}

void HelpWindow::ShowSearch(const QString& key) {
    searchPanel_->show();
    const QList<int> sizes = splitter_->sizes();
    // A panel narrower than 120 pixels is widened to 240 and the page gets the rest, but at least
    // 240: sizes 0 and 750 become 240 and 510. A wider panel keeps the user's width.
    if (sizes.size() == 2 && sizes[0] < 120)
        splitter_->setSizes({240, std::max(240, sizes[0] + sizes[1] - 240)});
    searchField_->setText(key);
    // Setting the same text again sends no textChanged, so a new window searched with "" would
    // show an empty list without this call.
    FillMatches(key);
    // A page already open stays beside the search.
    if (browser_->source().isEmpty())
        OpenPage(ContentsPage());
    show();
    raise();
    activateWindow();
    searchField_->setFocus();
    searchField_->selectAll();
}

bool HelpWindow::SearchShown() const {
    // Asks for the panel's own state, so the answer does not depend on the window being on screen.
    return !searchPanel_->isHidden();
}

void HelpWindow::FillMatches(const QString& key) {
    matches_->clear();
    for (const HelpTopic& topic : FindHelpTopics(key)) {
        const QString text = topic.keyword == topic.title
                                 ? topic.title
                                 : QStringLiteral("%1  \u2014  %2").arg(topic.keyword, topic.title);
        auto* item = new QListWidgetItem(text, matches_);
        item->setData(Qt::UserRole, topic.page);
    }
    // Selects the first match for Return; the page does not change until a match is activated.
    if (matches_->count() > 0)
        matches_->setCurrentRow(0);
}

void HelpWindow::OpenMatch(int row) {
    // A row outside the list gives a null item and is ignored.
    if (QListWidgetItem* item = matches_->item(row))
        OpenPage(item->data(Qt::UserRole).toString());
}

void ShowHelpContents(QWidget* parent) {
    HelpWindow::Instance(parent)->ShowContents();
}

void ShowHelpSearch(QWidget* parent, const QString& key) {
    HelpWindow::Instance(parent)->ShowSearch(key);
}

} // namespace corvane
