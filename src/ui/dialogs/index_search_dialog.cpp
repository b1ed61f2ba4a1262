/*
 * Asks for one line of search words in a small modal dialog and returns them as bytes. The
 * caller's bytes become display text for the field, and on Okay the field is compared with that
 * text to decide whether the original bytes or a fresh UTF-8 encoding goes back. Both ways out cut
 * the result to kSearchWordsLimit bytes.
 */
#include "ui/dialogs/index_search_dialog.h"

#include "retrieval/search_index.h"
#include "ui/dialog_units.h"
#include "ui/modal_run.h"
#include "ui/qt_desktop.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace corvane {

namespace {

// UTF-8 bytes, cut at a character boundary to the byte limit.
std::string Bytes(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    qsizetype size = std::min<qsizetype>(utf8.size(), kSearchWordsLimit);
    // utf8[size] is the first byte left out. If it is a continuation byte (10xxxxxx), the cut
    // would split a character, so size moves back to that character's lead byte. With a limit of
    // 254, 253 ASCII letters and a two-byte letter make 255 bytes: byte 254 is a continuation,
    // byte 253 a lead byte, so 253 bytes remain.
    while (size > 0 && size < utf8.size() &&
           (static_cast<unsigned char>(utf8[size]) & 0xC0) == 0x80)
        --size;
    return std::string(utf8.constData(), static_cast<size_t>(size));
}

} // namespace

std::optional<std::string> RunIndexSearchDialog(QWidget* parent, const std::string& initialText) {
    QDialog dialog(parent);
    dialog.setObjectName("INDEX");
    dialog.setWindowTitle(QCoreApplication::translate("IndexSearchDialog", "Index Search"));
    const DialogUnits units(dialog.font());
    dialog.setFixedSize(units.X(225), units.Y(76));

    auto* label =
        new QLabel(QCoreApplication::translate("IndexSearchDialog", "Search strings"), &dialog);
    label->setObjectName(QString::number(kIndexSearchLabelId));
    label->setGeometry(units.Rect(10, 14, 47, 8));
    // Never clip the caption when the font runs wider than its units.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QString::number(kIndexSearchEditId));
    edit->setGeometry(units.Rect(20, 29, 190, 12));
    // The field counts UTF-16 units, not bytes, so accented text within this length can still
    // exceed the limit; Bytes() makes the real cut.
    edit->setMaxLength(static_cast<int>(kSearchWordsLimit));
    label->setBuddy(edit);
    const QString initial = ToDisplayText(initialText);
    edit->setText(initial);
    edit->selectAll();

    auto* okay = new QPushButton(QCoreApplication::translate("IndexSearchDialog", "Okay"), &dialog);
    okay->setObjectName("1");
    okay->setGeometry(units.Rect(65, 56, 40, 14));
    okay->setDefault(true);
    QObject::connect(okay, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto* cancel =
        new QPushButton(QCoreApplication::translate("IndexSearchDialog", "Cancel"), &dialog);
    cancel->setObjectName("2");
    cancel->setGeometry(units.Rect(120, 56, 40, 14));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    edit->setFocus();
    if (ExecModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Unchanged text keeps its bytes exactly, whatever their encoding.
    if (edit->text() == initial)
        return initialText.substr(0, kSearchWordsLimit);
    return Bytes(edit->text());
}

} // namespace corvane
