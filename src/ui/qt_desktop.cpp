/*
 * Carries out the core's requests for boxes, dialogs, menus, file choices and network waits with
 * Qt, decoding the core's byte strings for display and giving the user's answers back as bytes.
 * Requests that put up a box first ask Unanswerable(), so an operation whose window is gone gets a
 * refusal at once. A network wait made inside a fiber registers itself in waits_, suspends, and is
 * woken by its socket, a tick, its own timer or the loss of the window; outside a fiber it polls.
 * mainWindow_ and quitting_ together decide whether the window counts as gone.
 */
#include "ui/qt_desktop.h"

#include "items/utf8_text.h"
#include "platform/catalogue.h"

#include "platform/fiber.h"
#include "ui/dialog_units.h"
#include "ui/dialogs/index_search_dialog.h"
#include "ui/document_window.h"
#include "ui/html_as_text.h"
#include "ui/modal_run.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <poll.h>

#include <algorithm>
#include <map>
#include <memory>

namespace corvane {

QString ToDisplayText(const std::string& bytes) {
    return QString::fromStdU16String(DecodeName(bytes));
}

namespace {

// A pass outside an operation polls for at most this long.
constexpr int kPollMilliseconds = 100;
// Rounds of resuming that a closing window gives its operations to end.
constexpr int kEndRounds = 1000;

// Answers go back as UTF-8 whatever the text came in as: a field filled from Latin-1 bytes returns
// UTF-8 ones.
std::string ToBytes(const QString& text) {
    return text.toStdString();
}

// A text of the core's in the user's language. The English text is the
// key; one the catalogue does not know (a server's, say) stays as it is.
QString CoreText(const std::string& text) {
    // The lookup takes a C string and would see a text with a NUL inside only up to that NUL, so
    // such a text is shown whole and untranslated.
    if (text.empty() || text.find('\0') != std::string::npos)
        return ToDisplayText(text);
    return ToDisplayText(CatalogueText(text.c_str()));
}

} // namespace

QString FileDialogFilter(const std::vector<std::pair<std::string, std::string>>& filters) {
    QStringList lines;
    for (const auto& [description, pattern] : filters) {
        QString patterns = ToDisplayText(pattern);
        // Qt parts patterns by blanks. "*.gif; *.jpg" first becomes "*.gif  *.jpg" with two
        // blanks, and simplified() leaves "*.gif *.jpg".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        // Trimmed so that a trailing blank cannot hide the closing bracket from the test below.
        QString text = CoreText(description).trimmed();
        // A pattern of nothing but semicolons or blanks is empty by now too, and then takes every
        // file instead of leaving an empty bracket.
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        // A description that already names its patterns is kept as it is.
        if (text.endsWith(QLatin1Char(')')) && text.contains(QStringLiteral("(*")))
            lines << text;
        else
            lines << QStringLiteral("%1 (%2)").arg(text, patterns);
    }
    return lines.join(QStringLiteral(";;"));
}

QtDesktop::QtDesktop() : previous_(GetDesktop()) {
    // previous_ was read in the initialiser, before this call replaces the installed desktop; the
    // destructor needs it to put the old one back.
    SetDesktop(this);
    if (auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            // Set before the waits are ended, so an operation that resumes finds WindowGone() true
            // and its next wait fails as well. Nothing sets it back.
            quitting_ = true;
            EndAllWaits(WaitEnd::Gone);
        });
    }
}

QtDesktop::~QtDesktop() {
    EndAllWaits(WaitEnd::Gone);
    CloseDocumentWindows();
    // Only a desktop that is still the installed one steps back; one installed later stays in
    // place.
    if (GetDesktop() == this)
        SetDesktop(previous_);
}

void QtDesktop::SetMainWindow(QWidget* window) {
    // Without this the old window's destruction would still end the waits made for the new one.
    // The QPointer is null if the old window is already destroyed, and there is nothing to
    // disconnect then.
    if (mainWindow_)
        disconnect(mainWindow_, nullptr, this, nullptr);
    // Qt clears a QPointer before it emits destroyed, so the operations that the connection below
    // wakes already find WindowGone() true.
    mainWindow_ = window;
    if (window)
        connect(window, &QObject::destroyed, this, [this] { EndAllWaits(WaitEnd::Gone); });
    else {
        EndAllWaits(WaitEnd::Gone);
        // The document windows go with the main window.
        CloseDocumentWindows();
    }
}

bool QtDesktop::WindowGone() const {
    return quitting_ || mainWindow_.isNull();
}

void QtDesktop::EndAllWaits(WaitEnd why) {
    // A copy: ending a wait never runs its operation here, but stays safe
    // if it did.
    const std::vector<ActiveWait> now = waits_;
    // Each wait keeps the first reason it is given. A Gone that follows a Tick before the
    // operation has run is not recorded, which is why OperationWaitPass asks WindowGone() again
    // after it wakes.
    for (const ActiveWait& wait : now)
        wait.end(why);
}

void QtDesktop::NotifyTick() {
    EndAllWaits(WaitEnd::Tick);
}

// The order matters: an open modal dialog comes first, so that a second box opens over it and not
// behind it. With no modal, document or main window the active window serves, and that may be
// null, which gives a box without a parent.
QWidget* QtDesktop::DialogParent() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // Save As of a text or image window opens over that window.
    if (auto* document = qobject_cast<DocumentWindow*>(QApplication::activeWindow()))
        return document;
    if (mainWindow_)
        return mainWindow_;
    return QApplication::activeWindow();
}

namespace {

// Room a title bar takes besides the caption: icon, buttons and padding.
constexpr int kTitleBarExtras = 140;

// A box at least as wide as its caption needs, so that the window manager
// shows the caption whole ("About Corvane" over a two-line text).
void KeepCaptionWhole(QMessageBox& box) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // A caption 100 pixels wide in bold asks for a box of at least 240.
    const int width =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    // QMessageBox lays itself out in a grid. A spacer of no height in a new last row, across all
    // columns, widens the box without moving anything, and the grid owns it. If the layout were of
    // another kind the cast gives null and the box keeps its natural width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

BoxAnswer QtDesktop::MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                                BoxButtons buttons) {
    // The asking operation must still get an answer to go on and end, so it gets the one for this
    // set of buttons without a box being shown.
    if (Unanswerable())
        return SafeAnswer(buttons);
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    switch (icon) {
    case BoxIcon::None:
        break;
    case BoxIcon::Information:
        qtIcon = QMessageBox::Information;
        break;
    case BoxIcon::Warning:
    case BoxIcon::Exclamation:
        qtIcon = QMessageBox::Warning;
        break;
    case BoxIcon::Question:
        qtIcon = QMessageBox::Question;
        break;
    }
    QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
    switch (buttons) {
    case BoxButtons::Ok:
        break;
    case BoxButtons::OkCancel:
        qtButtons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case BoxButtons::YesNo:
        qtButtons = QMessageBox::Yes | QMessageBox::No;
        break;
    case BoxButtons::YesNoCancel:
        qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case BoxButtons::SaveAsClose:
        // Only Close is a standard button here; Save As is added to the finished box below,
        // because its text and role are our own.
        qtButtons = QMessageBox::Close;
        break;
    }
    const QString title =
        caption.empty() ? QApplication::applicationDisplayName() : CoreText(caption);
    QMessageBox box(qtIcon, title, CoreText(text), qtButtons, DialogParent());
    QPushButton* saveAs = nullptr;
    if (buttons == BoxButtons::SaveAsClose) {
        saveAs = box.addButton(QCoreApplication::translate("QtDesktop", "Save &As\u2026"),
                               QMessageBox::AcceptRole);
        saveAs->setObjectName(QStringLiteral("SaveAs"));
        box.setDefaultButton(saveAs);
        // Escape and the title bar's close button then count as Close, which is returned as
        // Cancel.
        box.setEscapeButton(QMessageBox::Close);
    }
    // Server texts are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    KeepCaptionWhole(box);
    // A question without Cancel asks before something leaves the machine:
    // Enter must not say yes to it.
    if (buttons == BoxButtons::YesNo)
        box.setDefaultButton(QMessageBox::No);
    const int answer = ExecModal(box);
    // The number returned for a button added by hand does not identify it, so the clicked button
    // itself is compared. Whatever else closed the box counts as Cancel.
    if (saveAs)
        return box.clickedButton() == saveAs ? BoxAnswer::SaveAs : BoxAnswer::Cancel;
    switch (answer) {
    case QMessageBox::Ok:
        return BoxAnswer::Ok;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    default:
        // Closed from the title bar: the safe answer.
        return SafeAnswer(buttons);
    }
}

void QtDesktop::InfoBox(const std::string& text, const std::string& caption,
                        const std::string& copyText) {
    if (Unanswerable())
        return;
    QMessageBox box(QMessageBox::Information, CoreText(caption), CoreText(text), QMessageBox::Ok,
                    DialogParent());
    box.setTextFormat(Qt::PlainText);
    // The mouse can then mark part of the text to copy, besides what the button offers.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setWindowModality(Qt::ApplicationModal);
    // Nothing to copy, no button for it.
    QPushButton* copy = nullptr;
    if (!copyText.empty()) {
        copy = box.addButton(QCoreApplication::translate("QtDesktop", "Copy &URL"),
                             QMessageBox::ActionRole);
        copy->setObjectName(QStringLiteral("CopyUrl"));
    }
    box.setDefaultButton(QMessageBox::Ok);
    ExecModal(box);
    // A click on any button closes a QMessageBox, so the copying is done once the box is gone. The
    // clipboard gets the decoded text, not the raw bytes.
    if (copy && box.clickedButton() == copy)
        QGuiApplication::clipboard()->setText(ToDisplayText(copyText));
}

void QtDesktop::Note(const std::string& text, const std::string& caption) {
    if (Unanswerable())
        return;
    // Made on the heap because the call returns while the box is still up. It deletes itself when
    // closed, or goes with the main window if that is destroyed first.
    auto* box = new QMessageBox(QMessageBox::Warning, CoreText(caption), CoreText(text),
                                QMessageBox::Ok, mainWindow_ ? mainWindow_.data() : nullptr);
    box->setObjectName(QStringLiteral("Note"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void QtDesktop::Beep() {
    QApplication::beep();
}

std::vector<std::pair<std::string, std::string>>
FiltersWithAllFiles(std::vector<std::pair<std::string, std::string>> filters) {
    // Only a pattern that is exactly "*" or "*.*" counts. With "*.txt;*" the extra line is still
    // added.
    for (const auto& filter : filters)
        if (filter.second == "*" || filter.second == "*.*")
            return filters;
    // The text already ends in "(*)", so FileDialogFilter keeps it as it stands and adds no second
    // bracket. It is translated there too, and is stored here only as a key.
    filters.emplace_back(CatalogueKey("All files (*)"), "*");
    return filters;
}

std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.title.empty())
        dialog.setWindowTitle(CoreText(request.title));
    // A request without filters gets none at all, not even the line for all files.
    if (!request.filters.empty())
        dialog.setNameFilter(FileDialogFilter(FiltersWithAllFiles(request.filters)));
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(ToDisplayText(request.defaultExtension));
    // Paths use QFile's file name coding both here and on the way out, not ToDisplayText, so that
    // the bytes returned name the chosen file on disk.
    if (!request.initialDirectory.empty())
        dialog.setDirectory(QFile::decodeName(request.initialDirectory.c_str()));
    if (!request.suggestedName.empty())
        dialog.selectFile(QFile::decodeName(request.suggestedName.c_str()));
    // Qt's option is the negative of the request's: overwritePrompt set to true clears it, and the
    // dialog asks before an existing file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // There is no read-only switch to hide: Qt's dialog has none.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

std::optional<std::string> QtDesktop::ChooseFile(const FileDialogRequest& request) {
    if (Unanswerable())
        return std::nullopt;
    return RunFileDialog(DialogParent(), request);
}

bool QtDesktop::ShowDocument(const DocumentToShow& document) {
    // Told first, so the listener knows of the document even when no window opens for it.
    if (documentShown)
        documentShown(document);
    DocumentServices services;
    // The desktop is looked up at the time of the call. A document window therefore holds no
    // pointer to this object, and a choice made while no desktop is installed simply gives
    // nothing.
    services.chooseFile = [](const FileDialogRequest& request) {
        Desktop* desktop = GetDesktop();
        return desktop ? desktop->ChooseFile(request) : std::nullopt;
    };
    services.showSorry = [](const std::string& text) { ShowSorry(text); };
    if (document.kind == DocumentKind::Html)
        return OpenPageAsText(document, services);
    return OpenDocumentWindow(document, services);
}

std::optional<std::string> QtDesktop::IndexSearchDialog(const std::string& initialText) {
    if (Unanswerable())
        return std::nullopt;
    return RunIndexSearchDialog(DialogParent(), initialText);
}

namespace {

// What a described control is built as. The kind also settles whether it can take the focus and
// whether it gives a value: push buttons, group boxes and static texts give none.
enum class ControlKind { PushButton, CheckBox, Radio, GroupBox, Static, LineEdit, TextEdit };

// A control of the running dialog, kept in the order of the description so the values come out in
// that order. The widget belongs to the form. kind must match the widget's real type, because the
// values are read through static casts chosen by it.
struct BuiltControl {
    int id;
    ControlKind kind;
    QWidget* widget;
};

// Check boxes and radio buttons answer clicks anywhere in their rectangle,
// not only on the mark and the text.
template <class Button> class WholeAreaButton : public Button {
public:
    using Button::Button;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// Class names are compared without regard to case, and one that is neither "static" nor "edit" is
// taken as a button. "EDIT" with MultiLine becomes a TextEdit, without it a LineEdit.
ControlKind KindOf(const DialogControl& control) {
    const QString name = QString::fromStdString(control.className).toLower();
    if (name == QLatin1String("static"))
        return ControlKind::Static;
    if (name == QLatin1String("edit"))
        return (control.style & DialogStyle::MultiLine) ? ControlKind::TextEdit
                                                        : ControlKind::LineEdit;
    // The button kind is a number in the masked bits, not a set of flags, so it is compared whole.
    // A default push button ends in the last case; RunDialog reads its style again to tell it
    // apart.
    switch (control.style & DialogStyle::ButtonKindMask) {
    case DialogStyle::AutoCheckBox:
        return ControlKind::CheckBox;
    case DialogStyle::AutoRadioButton:
        return ControlKind::Radio;
    case DialogStyle::GroupBox:
        return ControlKind::GroupBox;
    default:
        return ControlKind::PushButton;
    }
}

// The form at its own size, or, when it is taller or wider than the work
// area of the dialog's screen, in a scroll area as large as that allows.
void PlaceFormInDialog(QDialog& dialog, QWidget* form) {
    auto* scroll = new QScrollArea(&dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    // The form was made without a parent; from here the scroll area owns it, and the dialog owns
    // both.
    scroll->setWidget(form);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    QWidget* parent = dialog.parentWidget();
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Room for the window manager's frame around the dialog.
    const QSize room = screen ? screen->availableGeometry().size() - QSize(40, 80) : form->size();
    QSize size = form->size();
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each cut makes room for the scroll bar it causes. With that room and a 16 pixel bar, a form
    // of 500 by 700 gives a dialog of 516 by 648, and one of 1000 by 300 gives 984 by 316. The
    // lower bound of 1 keeps the size positive on a tiny screen.
    if (size.height() > room.height()) {
        size.setHeight(std::max(1, room.height()));
        size.rwidth() += bar;
    }
    if (size.width() > room.width()) {
        size.setWidth(std::max(1, room.width()));
        size.rheight() = std::min(size.height() + bar, std::max(1, room.height()));
    }
    scroll->setHorizontalScrollBarPolicy(size.width() < form->width() ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
    dialog.setFixedSize(size);
}

} // namespace

std::optional<DialogValues> QtDesktop::RunDialog(const RuntimeDialog& description) {
    if (Unanswerable())
        return std::nullopt;
    QDialog dialog(DialogParent());
    dialog.setWindowTitle(CoreText(description.caption));

    const DialogUnits units(dialog.font());
    // The controls sit on a form of the described size, which scrolls when
    // it is taller than the screen.
    auto* form = new QWidget;
    form->setFixedSize(units.Size(description.width, description.height));

    std::vector<BuiltControl> built;
    std::map<int, QButtonGroup*> radioGroups;
    // Counts the controls with the Group style so far; radio buttons under the same count exclude
    // each other. With A (Group), B and C (Group), A and B share set 1 while C is alone in set 2
    // and can be chosen beside either.
    int group = 0;
    QWidget* firstFocus = nullptr;
    QLabel* caption = nullptr; // the text before a field names it to readers
    for (const DialogControl& control : description.controls) {
        if (control.style & DialogStyle::Group)
            ++group;
        const ControlKind kind = KindOf(control);
        const QString text = ToDisplayText(control.text);
        QWidget* widget = nullptr;
        switch (kind) {
        case ControlKind::PushButton: {
            // The form's own buttons; the server's texts are the others.
            auto* button = new QPushButton(CoreText(control.text), form);
            const bool isDefault =
                (control.style & DialogStyle::ButtonKindMask) == DialogStyle::DefaultPushButton;
            // Auto-default is set along with it, since Qt would otherwise let whichever button has
            // the focus in a dialog take Enter from the described default one.
            button->setDefault(isDefault);
            button->setAutoDefault(isDefault);
            const int id = control.id;
            QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, id] {
                // Id 1 makes RunDialog return the values and id 2 makes it return nothing. A
                // button with another id leaves the dialog open.
                if (id == 1)
                    dialog.accept();
                else if (id == 2)
                    dialog.reject();
            });
            widget = button;
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = new WholeAreaButton<QCheckBox>(text, form);
            box->setChecked(control.style & DialogStyle::Checked);
            widget = box;
            break;
        }
        case ControlKind::Radio: {
            auto* radio = new WholeAreaButton<QRadioButton>(text, form);
            // Qt's automatic exclusion goes by parent, and all the radio buttons share the form.
            // The button groups made below decide instead.
            radio->setAutoExclusive(false);
            // A reference into the map: a count seen for the first time starts as null, and the
            // set made for it is stored for the radio buttons that follow.
            QButtonGroup*& set = radioGroups[group];
            if (!set) {
                set = new QButtonGroup(form);
                set->setExclusive(true);
            }
            set->addButton(radio);
            // Checked only after it has joined its set, so if the form marks two of a set the
            // later one clears the earlier.
            radio->setChecked(control.style & DialogStyle::Checked);
            widget = radio;
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(text, form);
            // Only a frame: clicks go to the controls inside.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            box->setFocusPolicy(Qt::NoFocus);
            widget = box;
            break;
        }
        case ControlKind::Static: {
            auto* label = new QLabel(text, form);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(
                ((control.style & DialogStyle::RightAligned) ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignTop);
            widget = label;
            // Kept until the next field takes it as its name. That field then clears it, so a
            // second field without a text of its own is not read out under the first one's.
            caption = label;
            break;
        }
        case ControlKind::LineEdit: {
            auto* edit = new QLineEdit(text, form);
            if (control.style & DialogStyle::Password)
                edit->setEchoMode(QLineEdit::Password);
            if (caption)
                caption->setBuddy(edit);
            caption = nullptr;
            widget = edit;
            break;
        }
        case ControlKind::TextEdit: {
            auto* edit = new QPlainTextEdit(form);
            QString plain = text;
            // Line ends are LF while editing and CRLF in the form: "a\r\nb" is shown as two lines
            // and goes back as it came. A lone LF also goes back as CRLF.
            plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            edit->setPlainText(plain);
            // Tab would otherwise be typed into the text, and the keyboard could not leave the
            // field with it.
            edit->setTabChangesFocus(true);
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            if (caption)
                caption->setBuddy(edit);
            caption = nullptr;
            widget = edit;
            break;
        }
        }
        SetControlId(widget, control.id);
        widget->setGeometry(units.Rect(control.x, control.y, control.width, control.height));
        if (kind != ControlKind::GroupBox && kind != ControlKind::Static) {
            // Choices are reached with Tab and moved between with the arrow
            // keys, whatever the form says of tab stops.
            const bool tab = (control.style & DialogStyle::TabStop) || kind == ControlKind::Radio;
            widget->setFocusPolicy(tab ? Qt::StrongFocus : Qt::ClickFocus);
            if (tab && !firstFocus)
                firstFocus = widget;
        }
        built.push_back({control.id, kind, widget});
    }
    // Frames stay behind the controls they surround.
    for (const BuiltControl& control : built)
        if (control.kind == ControlKind::GroupBox)
            control.widget->lower();
    PlaceFormInDialog(dialog, form);
    // Done once the form is inside the dialog. A widget's focus is remembered by its window, and
    // until then the form was a window of its own.
    if (firstFocus)
        firstFocus->setFocus();

    if (ExecModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    DialogValues values;
    for (const BuiltControl& control : built) {
        switch (control.kind) {
        case ControlKind::CheckBox:
        case ControlKind::Radio:
            // Each radio button reports for itself, so a set of three with the second chosen gives
            // "0", "1", "0" under three ids.
            values.emplace_back(
                control.id, static_cast<QAbstractButton*>(control.widget)->isChecked() ? "1" : "0");
            break;
        case ControlKind::LineEdit:
            values.emplace_back(control.id,
                                ToBytes(static_cast<QLineEdit*>(control.widget)->text()));
            break;
        case ControlKind::TextEdit: {
            QString plain = static_cast<QPlainTextEdit*>(control.widget)->toPlainText();
            plain.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            values.emplace_back(control.id, ToBytes(plain));
            break;
        }
        default:
            break;
        }
    }
    return values;
}

namespace {

// Fills the menu in order, going into submenus by recursion; the id of an entry with a submenu is
// not used. An entry with neither text nor id is a separator. One with text but an id of 0 or less
// is shown disabled, so it cannot be chosen and 0 stays free to mean that nothing was.
void AddEntries(QMenu& menu, const std::vector<PopupEntry>& entries) {
    for (const PopupEntry& entry : entries) {
        if (!entry.submenu.empty()) {
            QMenu* sub = menu.addMenu(CoreText(entry.text));
            AddEntries(*sub, entry.submenu);
        } else if (entry.text.empty() && entry.id == 0) {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(CoreText(entry.text));
            action->setData(entry.id);
            action->setEnabled(entry.id > 0);
        }
    }
}

} // namespace

int QtDesktop::PopupMenu(int x, int y, const std::vector<PopupEntry>& entries) {
    if (Unanswerable())
        return 0;
    if (entries.empty())
        return 0;
    QMenu menu(DialogParent());
    AddEntries(menu, entries);
    QAction* chosen = ExecMenu(menu, QPoint(x, y));
    return chosen ? chosen->data().toInt() : 0;
}

bool QtDesktop::NetworkWaitPass(int fd, short events) {
    // The reason is recorded on this path too, so LastWaitEnd() does not go on reporting how an
    // earlier pass ended.
    if (WindowGone()) {
        lastWaitEnd_ = WaitEnd::Gone;
        return false;
    }
    return Fiber::Current() ? OperationWaitPass(fd, events) : PollPass(fd, events);
}

bool QtDesktop::OperationWaitPass(int fd, short events) {
    if (operationWaits)
        operationWaits();
    Fiber* self = Fiber::Current();
    WaitEnd end = WaitEnd::None;
    // Ends this pass from whichever source comes first; later ones are ignored, so the fiber is
    // woken once per pass. It refers to end on this fiber's stack, so nothing may call it after
    // the function returns: the entry in waits_ is erased and the notifiers and the timer are
    // destroyed before that.
    auto finish = [this, self, &end](WaitEnd why) {
        if (end != WaitEnd::None)
            return;
        end = why;
        operations_.Wake(self);
    };
    std::unique_ptr<QSocketNotifier> readable, writable;
    auto watch = [&finish, fd](std::unique_ptr<QSocketNotifier>& notifier,
                               QSocketNotifier::Type type) {
        notifier = std::make_unique<QSocketNotifier>(fd, type);
        QSocketNotifier* raw = notifier.get();
        QObject::connect(raw, &QSocketNotifier::activated, raw, [raw, &finish] {
            // A notifier fires again and again while the socket stays ready, and the operation has
            // not read from it yet, so it is switched off at its first signal.
            raw->setEnabled(false);
            finish(WaitEnd::Ready);
        });
    };
    // With a negative fd nothing is watched, and the pass lasts until a tick, the timer or the end
    // of the window.
    if (fd >= 0 && (events & (POLLIN | POLLPRI)))
        watch(readable, QSocketNotifier::Read);
    if (fd >= 0 && (events & POLLOUT))
        watch(writable, QSocketNotifier::Write);
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, &operations_,
                     [&finish] { finish(WaitEnd::Fallback); });
    fallback.start(kFallbackMilliseconds);

    // Other operations add and remove their own entries while this one is suspended, so positions
    // in the vector shift and the entry is found again by its id.
    const int id = nextWaitId_++;
    waits_.push_back({id, finish});
    // A resume that brings no reason does not end the pass; the fiber suspends again until finish
    // has run.
    while (end == WaitEnd::None)
        Fiber::Suspend();
    waits_.erase(std::find_if(waits_.begin(), waits_.end(),
                              [id](const ActiveWait& wait) { return wait.id == id; }));
    lastWaitEnd_ = end;
    return end != WaitEnd::Gone && !WindowGone();
}

bool QtDesktop::PollPass(int fd, short events) {
    pollfd p{fd, events, 0};
    // For a negative fd the count is 0 and poll just sleeps for the time given.
    const int r = poll(&p, fd >= 0 ? 1 : 0, kPollMilliseconds);
    // An error or a hang-up on the socket also counts as Ready, so the caller's next read or write
    // meets it. A timeout and a failed poll, one broken off by a signal for instance, both count
    // as a Tick.
    lastWaitEnd_ = r > 0 ? WaitEnd::Ready : WaitEnd::Tick;
    return !WindowGone();
}

void QtDesktop::DispatchPendingEvents() {
    Fiber* self = Fiber::Current();
    if (!self || WindowGone())
        return;
    // Asked for before suspending, as nothing else is bound to resume this operation.
    operations_.Wake(self);
    Fiber::Suspend();
}

bool QtDesktop::EndOperations() {
    return operations_.Drain(
        [this] {
            // An operation can stand still in a network wait or in an open dialog, so both are
            // ended. One may go from the first straight into the second, which is why Drain is
            // given a number of rounds.
            EndAllWaits(WaitEnd::Gone);
            CancelOperationDialogs();
        },
        kEndRounds);
}

// Both parts are needed: code outside an operation may still show a box without a main window, for
// example before one has been set.
bool QtDesktop::Unanswerable() const {
    return Fiber::Current() && WindowGone();
}

} // namespace corvane
