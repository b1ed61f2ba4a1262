#include "ui/text_viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Characters put into the editor per turn of the event loop.
constexpr qsizetype kLoadStep = 256 * 1024;

} // namespace

QString DecodeDocumentText(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

TextViewerWindow::TextViewerWindow(const DocumentToShow& document, QByteArray bytes,
                                   DocumentServices services)
    : DocumentWindow(document, std::move(bytes), std::move(services)) {
    setObjectName(QStringLiteral("TextViewerWindow"));
    text_ = DecodeDocumentText(Bytes());

    editor_ = new QPlainTextEdit;
    editor_->setObjectName(QStringLiteral("text"));
    editor_->setReadOnly(true);
    editor_->setUndoRedoEnabled(false);
    editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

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
    findBar_->hide();
    connect(findField_, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
    connect(next, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(previous, &QPushButton::clicked, this, [this] { FindNext(true); });

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor_, 1);
    layout->addWidget(findBar_);
    setCentralWidget(central);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(tr("&Copy"), QKeySequence::Copy, editor_, &QPlainTextEdit::copy);
    edit->addAction(tr("Select &All"), QKeySequence::SelectAll, editor_,
                    &QPlainTextEdit::selectAll);
    edit->addSeparator();
    edit->addAction(tr("&Find..."), QKeySequence::Find, this, &TextViewerWindow::ShowFindBar);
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

    SetWordWrap(false);
    SetProportional(false);

    // Room for 80 columns and 30 lines, within the screen.
    const QFontMetrics metrics(editor_->font());
    QSize size(metrics.horizontalAdvance(QLatin1Char('M')) * 84, metrics.lineSpacing() * 32);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);

    loader_ = new QTimer(this);
    loader_->setInterval(0);
    connect(loader_, &QTimer::timeout, this, &TextViewerWindow::LoadMore);
    LoadMore();
    if (!Loaded())
        loader_->start();
}

void TextViewerWindow::LoadMore() {
    const qsizetype count = std::min(kLoadStep, text_.size() - inserted_);
    if (count > 0) {
        QTextCursor cursor(editor_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringView(text_).mid(inserted_, count).toString());
        inserted_ += count;
    }
    if (inserted_ >= text_.size()) {
        loaded_ = true;
        text_ = QString();
        loader_->stop();
        editor_->moveCursor(QTextCursor::Start);
    }
}

void TextViewerWindow::ShowFindBar() {
    findBar_->show();
    findField_->setFocus();
    findField_->selectAll();
}

bool TextViewerWindow::FindNext(bool backwards) {
    const QString wanted = findField_->text();
    if (wanted.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (editor_->find(wanted, flags))
        return true;
    // Once more from the other end.
    QTextCursor from(editor_->document());
    from.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    const QTextCursor found = editor_->document()->find(wanted, from, flags);
    if (found.isNull()) {
        QApplication::beep();
        return false;
    }
    editor_->setTextCursor(found);
    return true;
}

void TextViewerWindow::SetWordWrap(bool on) {
    editor_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TextViewerWindow::SetProportional(bool on) {
    editor_->setFont(on ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                        : QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

bool TextViewerWindow::EscapeTaken() {
    if (findBar_->isVisible() && findField_->hasFocus()) {
        findBar_->hide();
        editor_->setFocus();
        return true;
    }
    return false;
}

} // namespace corvane
