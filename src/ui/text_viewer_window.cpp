/*
 * Builds a document window around one text area: the constructor gives the mapped file's bytes to
 * the view, then adds the find bar, the menus and, for a file mapped only in part, a notice above
 * the text. The view refers to those bytes in place, so the mapping held through the base class
 * must last as long as the view does. Menu entries, buttons and the Enter key lead to the same few
 * methods, which leave searching, wrapping and copying to the view.
 */
#include "ui/text_viewer_window.h"

#include "browser/text_lines.h"
#include "platform/catalogue.h"
#include "platform/mapped_file.h"
#include "ui/text_view.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>

namespace corvane {

namespace {

// "512 MiB", "2.5 GiB": a size for a sentence.
QString SizeText(uint64_t bytes) {
    constexpr uint64_t kKiB = 1024;
    constexpr uint64_t kMiB = kKiB * 1024;
    constexpr uint64_t kGiB = kMiB * 1024;
    if (bytes >= kGiB)
        return QStringLiteral("%1 GiB").arg(double(bytes) / double(kGiB), 0, 'f', 1);
    // Whole MiB, rounded down: the copy limit of 268435456 bytes gives exactly "256 MiB".
    if (bytes >= kMiB)
        return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    // Rounded up, so that a single byte reads "1 KiB" rather than "0 KiB"; 1025 bytes read "2
    // KiB".
    return QStringLiteral("%1 KiB").arg((bytes + kKiB - 1) / kKiB);
}

// The part of a partly mapped file that is shown: up to its last line
// break, so that no line or character is shown cut.
std::string_view WholeLines(std::string_view part) {
    // Only the last kLongestLine bytes are searched, which bounds the work however large the part
    // is. The comparison also keeps the unsigned subtraction from wrapping when the part is
    // shorter than that.
    const size_t from =
        part.size() > TextLines::kLongestLine ? part.size() - TextLines::kLongestLine : 0;
    const void* found = memrchr(part.data() + from, '\n', part.size() - from);
    // With no line break in the searched range there is no good place to cut, so the part is shown
    // as it is.
    if (!found)
        return part;
    // The break itself is kept: in "ab\ncd" it is found at 2, so 3 bytes remain.
    return part.substr(0, size_t(static_cast<const char*>(found) - part.data()) + 1);
}

} // namespace

TextViewerWindow::TextViewerWindow(const DocumentToShow& document, std::unique_ptr<MappedFile> file,
                                   DocumentServices services)
    : DocumentWindow(document, std::move(file), std::move(services)) {
    setObjectName(QStringLiteral("TextViewerWindow"));

    view_ = new TextView;
    view_->setObjectName(QStringLiteral("text"));
    const bool partial = File()->status() == MappedFile::Status::Partial;
    // This comes before MakeNotice(), which takes the size it reports from the view's lines.
    view_->SetText(partial ? WholeLines(File()->Bytes()) : File()->Bytes());
    connect(view_, &TextView::CopyRefused, this, [this] {
        Sorry(CatalogueFormat("The selection is too large to copy: at most %1 go to the clipboard. "
                              "Save As keeps the whole document.",
                              {SizeText(TextView::kLargestCopy).toStdString()}));
    });

    findBar_ = new QWidget;
    auto* findLayout = new QHBoxLayout(findBar_);
    findLayout->setContentsMargins(4, 2, 4, 2);
    auto* findLabel = new QLabel(tr("Find:"));
    findLayout->addWidget(findLabel);
    findField_ = new QLineEdit;
    findLabel->setBuddy(findField_);
    findField_->setObjectName(QStringLiteral("find"));
    findLayout->addWidget(findField_, 1);
    auto* previous = new QPushButton(tr("&Previous"));
    auto* next = new QPushButton(tr("&Next"));
    findLayout->addWidget(previous);
    findLayout->addWidget(next);
    // Hidden explicitly, so that showing the window does not show the bar with it; ShowFindBar()
    // does that.
    findBar_->hide();
    connect(findField_, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
    connect(next, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(previous, &QPushButton::clicked, this, [this] { FindNext(true); });

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (partial)
        layout->addWidget(MakeNotice());
    // The stretch gives the text all the spare height, while the notice and the find bar keep
    // their own.
    layout->addWidget(view_, 1);
    layout->addWidget(findBar_);
    setCentralWidget(central);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(tr("&Copy"), QKeySequence::Copy, view_, &TextView::Copy);
    edit->addAction(tr("Select &All"), QKeySequence::SelectAll, view_, &TextView::SelectAll);
    edit->addSeparator();
    edit->addAction(tr("&Find..."), QKeySequence::Find, this, &TextViewerWindow::ShowFindBar);
    // With nothing to search for, F3 opens the find bar instead. Shift+F3 goes straight to
    // FindNext(), which does nothing on an empty field.
    edit->addAction(tr("Find &Next"), QKeySequence(Qt::Key_F3), this, [this] {
        if (findField_->text().isEmpty())
            ShowFindBar();
        else
            FindNext(false);
    });
    edit->addAction(tr("Find &Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3), this,
                    [this] { FindNext(true); });

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* wrap = view->addAction(tr("&Word Wrap"));
    wrap->setObjectName(QStringLiteral("wordWrap"));
    wrap->setCheckable(true);
    connect(wrap, &QAction::toggled, this, &TextViewerWindow::SetWordWrap);
    QAction* proportional = view->addAction(tr("&Proportional Font"));
    proportional->setObjectName(QStringLiteral("proportional"));
    proportional->setCheckable(true);
    connect(proportional, &QAction::toggled, this, &TextViewerWindow::SetProportional);

    // The new actions are unchecked and have sent no toggled signal, so the matching states are
    // applied by hand. The font must also be set before it is measured for the window size below.
    SetWordWrap(false);
    SetProportional(false);
    view_->setFocus();

    // Room for 80 columns and 30 lines, within the screen.
    const QFontMetrics metrics(view_->font());
    // The extra 4 columns and 2 lines leave room for what surrounds the text. A font 8 pixels wide
    // with 16 pixel lines asks for 672 by 512.
    QSize size(metrics.horizontalAdvance(QLatin1Char('M')) * 84, metrics.lineSpacing() * 32);
    // Width and height are limited separately, to nine tenths of the space panels leave free: 1920
    // by 1080 allows 1728 by 972.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
}

QWidget* TextViewerWindow::MakeNotice() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("noticeBar"));
    bar->setBackgroundRole(QPalette::ToolTipBase);
    bar->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    // The first size is that of the text given to the view, after the cut at a line break, not
    // that of the mapped part.
    notice_ =
        new QLabel(tr("This document is too large to show whole: only its first %1 of %2 "
                      "are shown. Save As keeps all of it.")
                       .arg(SizeText(view_->Lines().Bytes().size()), SizeText(File()->FileSize())));
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setForegroundRole(QPalette::ToolTipText);
    notice_->setWordWrap(true);
    row->addWidget(notice_, 1);
    auto* save = new QPushButton(tr("Save &As..."));
    save->setObjectName(QStringLiteral("noticeSaveAs"));
    connect(save, &QPushButton::clicked, this, [this] { SaveAs(); });
    row->addWidget(save);
    return bar;
}

bool TextViewerWindow::Loaded() const {
    return view_->Loaded();
}

void TextViewerWindow::ShowFindBar() {
    findBar_->show();
    findField_->setFocus();
    // Selecting the old words lets typing replace them, while Enter searches for them again.
    findField_->selectAll();
}

bool TextViewerWindow::FindNext(bool backwards) {
    const QString wanted = findField_->text();
    // An empty field is not a failed search, so there is no beep.
    if (wanted.isEmpty())
        return false;
    if (view_->Find(wanted, backwards))
        return true;
    QApplication::beep();
    return false;
}

void TextViewerWindow::SetWordWrap(bool on) {
    view_->SetWordWrap(on);
}

void TextViewerWindow::SetProportional(bool on) {
    view_->setFont(on ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                      : QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

bool TextViewerWindow::EscapeTaken() {
    // Escape is taken only while the user is in the find field. With the focus in the text it is
    // left to the caller, even if the bar is visible.
    if (findBar_->isVisible() && findField_->hasFocus()) {
        findBar_->hide();
        view_->setFocus();
        return true;
    }
    return false;
}

} // namespace corvane
