// The Languages dialog: edits the weight expression of each language listed
// in CORVANE.INI.
#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvane {

class CGopherLanguagesDialog : public QDialog {
    Q_OBJECT
public:
    // Control ids.
    static constexpr int kLanguages = 706;
    static constexpr int kWeight = 705;
    static constexpr int kAccept = 702;
    static constexpr int kUndo = 703;
    static constexpr int kDone = 2;

    // Lists the display names of [Languages]; a language without one has
    // no name to show and no weight that could apply, so it is left out.
    explicit CGopherLanguagesDialog(QWidget* parent = nullptr);

    // Shows the stored weight of the selected language (selection change
    // and Undo).
    void ShowSelected();
    // Writes the weight of the selected language.
    void AcceptSelected();

private:
    QListWidgetItem* Selected() const;

    QListWidget* list_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* undo_ = nullptr;
};

void RunLanguagesDialog(QWidget* parent);

} // namespace corvane
