/*
 * Searches the stored history as the user types and asks the owner to open the chosen hit. Each
 * change of the field restarts a one-shot timer; when it runs out, Search fills the list and
 * selects the first row. Enter in the field or the list, or activating a row, leads to
 * OpenCurrent, which emits OpenRequested with the address and title kept in the row. The event
 * filter on both widgets lets the user pick and open a hit without leaving the field.
 */
#include "ui/dialogs/history_search_dialog.h"

#include "history/history_store.h"
#include "ui/menu_view.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Typing pauses this long before the search runs.
constexpr int kSearchDelayMilliseconds = 150;
// The values are the column numbers, so their order must match the header labels. The width loop
// in Search also runs from the first to the last of them.
enum Column { TitleColumn, LineColumn, UrlColumn, TimeColumn };

} // namespace

HistorySearchDialog::HistorySearchDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HistorySearch"));
    setWindowTitle(tr("Search History"));
    auto* layout = new QVBoxLayout(this);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("HistorySearchField"));
    field_->setPlaceholderText(tr("Words, a title or part of an address"));
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    layout->addWidget(field_);
    hits_ = new QTreeWidget(this);
    hits_->setObjectName(QStringLiteral("HistoryHits"));
    hits_->setRootIsDecorated(false);
    hits_->setUniformRowHeights(true);
    hits_->setHeaderLabels({tr("Title"), tr("Line"), tr("Address"), tr("Last read")});
    // With the last section not stretched, the line column alone takes up spare width; Search fits
    // the others to their contents.
    hits_->header()->setStretchLastSection(false);
    hits_->header()->setSectionResizeMode(LineColumn, QHeaderView::Stretch);
    hits_->installEventFilter(this);
    layout->addWidget(hits_, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("HistoryStatus"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    resize(720, 420);

    delay_ = new QTimer(this);
    delay_->setSingleShot(true);
    delay_->setInterval(kSearchDelayMilliseconds);
    connect(delay_, &QTimer::timeout, this, &HistorySearchDialog::Search);
    // Starting a running timer begins its wait anew, so quick typing leads to one search after the
    // pause. The empty qOverload picks the start() without an interval.
    connect(field_, &QLineEdit::textChanged, delay_, qOverload<>(&QTimer::start));
    connect(hits_, &QTreeWidget::itemActivated, this, [this] { OpenCurrent(); });
}

HistorySearchDialog::~HistorySearchDialog() = default;

void HistorySearchDialog::FocusSearch() {
    field_->setFocus();
    // With the old words selected, typing replaces them.
    field_->selectAll();
}

void HistorySearchDialog::Search() {
    // OpenCurrent can call this ahead of the timer; stopping it keeps the same search from running
    // twice.
    delay_->stop();
    // Cleared before the early returns, so an empty query or an unusable store leaves no old hits
    // to open.
    hits_->clear();
    const std::string query = field_->text().trimmed().toStdString();
    if (query.empty()) {
        status_->clear();
        return;
    }
    // Its own connection, opened when first needed: the window never waits
    // on the history's writer.
    if (!store_)
        store_ = std::make_unique<HistoryStore>(DefaultHistoryPath());
    // The store is kept even when unusable, so later searches ask the same one again and show its
    // message.
    if (!store_->Usable()) {
        status_->setText(QString::fromLocal8Bit(store_->Failure().c_str()));
        return;
    }
    const std::vector<HistoryHit> found = store_->Search(query);
    for (const HistoryHit& hit : found) {
        // Naming the tree as parent appends the row and gives the tree ownership, so the hits stay
        // in the store's order.
        auto* row = new QTreeWidgetItem(hits_);
        row->setText(TitleColumn, MenuLineText(hit.title).trimmed());
        row->setText(LineColumn, MenuLineText(hit.line).trimmed());
        row->setText(UrlColumn, QString::fromUtf8(hit.url.c_str()));
        row->setText(TimeColumn, QDateTime::fromSecsSinceEpoch(hit.time).toString(
                                     QStringLiteral("yyyy-MM-dd hh:mm")));
        // The shown title has been through MenuLineText and trimmed, so the title as stored is
        // kept for opening. Mind the crossing: the title column carries the address and the
        // address column the title, and OpenCurrent reads them that way.
        row->setData(TitleColumn, Qt::UserRole, QString::fromUtf8(hit.url.c_str()));
        row->setData(UrlColumn, Qt::UserRole, QString::fromUtf8(hit.title.c_str()));
    }
    // Asked again because the search itself may fail on a store that opened well. Hits that came
    // back are listed all the same.
    if (!store_->Failure().empty())
        status_->setText(QString::fromLocal8Bit(store_->Failure().c_str()));
    else
        status_->setText(found.empty() ? tr("Nothing read holds that.")
                                       : tr("%1 found, newest first.").arg(found.size()));
    // A selected first row lets Enter in the field open it at once.
    if (hits_->topLevelItemCount() > 0)
        hits_->setCurrentItem(hits_->topLevelItem(0));
    for (int c = TitleColumn; c <= TimeColumn; ++c)
        if (c != LineColumn)
            hits_->resizeColumnToContents(c);
}

void HistorySearchDialog::OpenCurrent() {
    // A running timer means the hits belong to older text. Searching now makes Enter open a hit
    // for the words in the field; if there is none, nothing is emitted.
    if (delay_->isActive())
        Search();
    QTreeWidgetItem* row = hits_->currentItem();
    if (!row)
        return;
    emit OpenRequested(row->data(TitleColumn, Qt::UserRole).toString(),
                       row->data(UrlColumn, Qt::UserRole).toString());
}

bool HistorySearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenCurrent();
            // Enter ends here: passed on, it could make the list activate its row and request the
            // same item a second time.
            return true;
        }
        // Up and Down in the field walk the hits.
        if (watched == field_ && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            // The event comes through this filter again with the list as `watched`, so the test
            // for field_ is what stops it from being sent on endlessly. The focus stays in the
            // field and typing can go on.
            QCoreApplication::sendEvent(hits_, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvane
